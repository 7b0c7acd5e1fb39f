// The exchange file at file level.
#include "JwwGaibu.h"

#include "Encoding.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

#include <filesystem>

// readLines(info, onLine) reads the whole text, as platform::ReadTextLines
// does; size is the text's size in bytes, 0 when unknown.
template <typename ReadLines> bool TJGdata::readExchange(std::uint64_t size, ReadLines&& readLines)
{
    // Cleared before reading and set again only after success, so a failed read leaves the flag
    // that SaveTempFile goes by at false.
    MojiCode = false;
    readReport_ = TJwwReadReport{};
    TJwwReadReport& report = readReport_;
    platform::TextReadInfo info;
    bool ok = false;
    readTotal_ = size;
    readDone_ = 0;
    try {
        ok = readLines(info, [this, &report](std::u16string_view line) {
            // Counts UTF-16 units plus 2 for the line end, while readTotal_ is in bytes, so the
            // two compare only roughly: ten characters of two bytes each add 12, not 22.
            readDone_ += line.size() + 2;
            ++report.Lines;
            switch (ParseTempLine(line)) {
            case LineRead::Record:
                break;
            case LineRead::Blank:
                ++report.BlankLines;
                break;
            case LineRead::Unmatched:
                // The list stops growing at MaxUnmatched while UnmatchedLines counts on. Its
                // numbers start at 1 because Lines is raised before the line is parsed.
                if (report.Unmatched.size() < TJwwReadReport::MaxUnmatched)
                    report.Unmatched.push_back(report.Lines);
                ++report.UnmatchedLines;
                break;
            }
        });
    } catch (...) {
        // Out of memory on a huge file: keep what was read, report failure.
        ok = false;
    }
    // Reached after an exception too, so the total is nonzero only while a read is running.
    readTotal_ = 0;
    report.Encoding = jww::EncodingOf(info.encoding);
    report.Undecodable = info.undecodable;
    report.Utf8WithoutMark = info.utf8WithoutMark;
    report.Read = ok;
    if (ok)
        MojiCode = info.encoding == platform::TextEncoding::Utf8;
    return ok;
}

bool TJGdata::OpenTempFile(std::u16string_view fn)
{
    // A missing file still resets the report, so that the result of an earlier read is not taken
    // for this one.
    if (!FileExistsSafe(fn)) {
        MojiCode = false;
        readReport_ = TJwwReadReport{};
        return false;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(fn), error);
    // A size that cannot be read is passed as 0, meaning unknown, and the read goes ahead.
    return readExchange(error ? 0 : static_cast<std::uint64_t>(size),
                        [fn](auto& info, const auto& onLine) { return platform::ReadTextLines(fn, info, onLine); });
}

bool TJGdata::OpenTempBytes(std::string_view bytes)
{
    return readExchange(
        bytes.size(), [bytes](auto& info, const auto& onLine) { return platform::ReadTextBytes(bytes, info, onLine); });
}

bool TJGdata::SaveTempFile(std::u16string_view fn)
{
    bool ok = false;
    saveReport_ = TJwwSaveReport{};
    saveReport_.Encoding = MojiCode ? TJwwEncoding::Utf8 : TJwwEncoding::Ansi;
    try {
        // Building the lines can run out of memory as well, so it stands inside the try.
        const auto lines = jww::SavedLines(*this);
        saveReport_.Lines = static_cast<std::int64_t>(lines.size());
        ok = platform::WriteTextLines(fn, lines, MojiCode, &saveReport_.Unencodable);
    } catch (...) {
        ok = false;
    }
    saveReport_.Saved = ok;
    // After a failure whatever stands under fn is removed, so that a half-written file is not
    // taken for a complete one.
    if (!ok && FileExistsSafe(fn))
        DeleteFileSafe(fn);
    return ok;
}
