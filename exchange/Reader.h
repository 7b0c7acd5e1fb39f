// The reader of the host's records: one object per file read, holding the
// tokenizer's fields of the line being read and how far the file has been
// read, and storing what the records say in the TJGdata it reads into.
#pragma once

#include "exchange/LineFields.h"
#include <JwwGaibu/JwwGaibu.h>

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
    // Reads every line of a run of whole lines of a UTF-8 (utf8) or ANSI
    // file as its bytes (platform::TextLineSink), of which only the texts
    // are decoded, and counts each in the report.
    void ParseTempRun(std::string_view run, bool utf8, TJwwReadReport& report);
    // Counts a line read in the report: lines, blank lines, lines that fit
    // no record.
    static void Count(LineRead read, TJwwReadReport& report);
    // Counts a line read (bytes or units) towards the share of the file read
    // so far.
    void advance(std::size_t units) { readDone_ += units; }
    // Some bytes of a line read by ParseTempRun made no character.
    bool undecodable() const { return undecodable_ || bytes_.undecodable(); }

    // The tokenizer alone: splits the line into fields and returns their
    // count; field(k) is the kth field of the last line.
    int tokenizeLine(std::u16string_view line) { return units_.tokenize(line).count; }
    std::u16string_view field(int k) const { return units_.field(k); }

  private:
    TJGdata& d_;

    // The size of the file and how much of it has been read. From them a
    // list about to outgrow its storage estimates its final length and
    // reserves that much at once, so that a large file's lists are moved
    // once or twice instead of at every doubling.
    std::uint64_t readTotal_ = 0;
    std::uint64_t readDone_ = 0;
    template <typename T> void reserveAhead(std::vector<T>& list, int count);
    // Stores a new entity of kind K, sizing its list and the drawing order
    // ahead from the share of the file read.
    template <TJwwEntKind K> auto& append();

    LineFields<char16_t> units_;
    LineFields<char> bytes_;
    std::u16string decodedLine_; // a byte line decoded whole
    bool undecodable_ = false;

    // One line of a run (utf8 as ParseTempRun's); in memory the line's end
    // (a CR or LF) follows it.
    LineRead ParseTempBytes(std::string_view line, bool utf8);
    template <typename Unit> bool readFourNumbers(std::basic_string_view<Unit> line);
    template <typename Unit> LineRead recognise(const LineFields<Unit>& f, int n);
    template <typename Unit> bool readHeaderRecord(const LineFields<Unit>& f, int n);
    template <typename Unit> bool readAttributeRecord(const LineFields<Unit>& f, int n);
    template <typename Unit> bool readStateRecord(const LineFields<Unit>& f, int n);
    template <typename Unit> bool readEntityRecord(const LineFields<Unit>& f, int n);
    void readLineRecord(double x1, double y1, double x2, double y2);
    void storeSolid2(double x1, double y1, double x2, double y2);
    void storeSolid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void storeSolid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
    void endEntity();
};

} // namespace jww::detail
