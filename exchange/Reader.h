// The reader of the host's records: one object per file read, holding the
// tokenizer's fields of the line being read and how far the file has been
// read, and storing what the records say in the TJGdata it reads into.
#pragma once

#include <JwwGaibu/JwwGaibu.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jww::detail {

class TempReader {
  public:
    // size: the file's size in bytes, 0 when unknown; it sizes the lists
    // ahead of the records (ListGrowth.h).
    explicit TempReader(TJGdata& d, std::uint64_t size = 0) : d_(d), readTotal_(size) {}

    enum class LineRead { Blank, Record, Unmatched };
    // Reads one line of the file into the TJGdata.
    LineRead ParseTempLine(std::u16string_view line);
    // Counts a line read (units, about as many bytes) towards the share of
    // the file read so far.
    void advance(std::size_t units) { readDone_ += units; }

    // The tokenizer alone: splits the line into fields and returns their
    // count; field(k) is the kth field of the last line.
    int tokenizeLine(std::u16string_view line);
    std::u16string_view field(int k) const { return fields_.at(static_cast<std::size_t>(k)); }

  private:
    TJGdata& d_;

    // The size of the file and how much of it has been read (in units, about
    // as many bytes). From them a list about to outgrow its storage estimates
    // its final length and reserves that much at once, so that a large
    // file's lists are moved once or twice instead of at every doubling.
    std::uint64_t readTotal_ = 0;
    std::uint64_t readDone_ = 0;
    template <typename T> void reserveAhead(std::vector<T>& list, int count);
    // Stores a new entity of kind K, sizing its list and the drawing order
    // ahead from the share of the file read.
    template <TJwwEntKind K> auto& append();

    // The fields of the line being read: views into the line itself, or into
    // joined_ for a field that the tokenizer put together from pieces of the
    // line (around a dropped quotation mark or control code). Nothing is
    // allocated per line or per field.
    static constexpr int kMaxFields = 400;
    std::array<std::u16string_view, kMaxFields> fields_;
    std::u16string joined_;
    int fieldsUsed_ = 0; // fields that may still hold text of the last line
    // A line of a keyword and numbers is split and its numbers read in one
    // pass: fields 1 to numbersRead_ - 1 then have their values here.
    static constexpr int kMaxNumbers = 16;
    std::array<double, kMaxNumbers> numbers_{};
    int numbersRead_ = 0;

    bool tokenizeKeywordAndNumbers(std::u16string_view line);
    double fieldNumber(int k) const;
    bool readHeaderRecord(int n);
    bool readAttributeRecord(int n);
    bool readStateRecord(int n);
    bool readEntityRecord(int n);
    void readLineRecord(double x1, double y1, double x2, double y2);
    bool readCoordinateLine(std::u16string_view line);
    void storeSolid2(double x1, double y1, double x2, double y2);
    void storeSolid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void storeSolid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
    void endEntity();
};

} // namespace jww::detail
