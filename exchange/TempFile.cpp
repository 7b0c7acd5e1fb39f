// The exchange file at file level.
#include <JwwGaibu/JwwGaibu.h>

#include "exchange/Encoding.h"
#include "exchange/Internal.h"
#include "exchange/Reader.h"
#include "platform/Platform.h"
#include <JwwGaibu/MyFunc.h>

#include <filesystem>
#include <span>
#include <string>

namespace {

using jww::detail::TempReader;

// The lines that SaveTempFile writes: the queued commands, or, when there
// are none, the single line "hq" that stands for no command.
std::span<const std::u16string> savedLines(const TJGdata& jg)
{
    static const std::u16string kEmptyBuffer[] = {u"hq"};
    const std::span<const std::u16string> lines = jg.Commands();
    return lines.empty() ? std::span<const std::u16string>(kEmptyBuffer) : lines;
}

// Reads the exchange file into d and fills its read report: readLines(info,
// sink) reads the whole text, as platform::ReadTextLines does with a sink;
// size is the text's size in bytes, 0 when unknown.
template <typename ReadLines>
bool readExchange(TJGdata& d, TJwwReadReport& report, std::uint64_t size, ReadLines&& readLines)
{
    d.MojiCode = false;
    report = TJwwReadReport{};
    platform::TextReadInfo info;
    bool ok = false;
    TempReader reader(d, size);
    // UTF-8 and ANSI lines are parsed from their bytes, UTF-16 lines from
    // their units.
    const platform::TextLineSink sink{
        [&](std::string_view run) { reader.ParseTempRun(run, info.encoding == platform::TextEncoding::Utf8, report); },
        [&](std::u16string_view line) {
            reader.advance(2 * line.size() + 4);
            TempReader::Count(reader.ParseTempLine(line), report);
        }};
    try {
        ok = readLines(info, sink);
    } catch (...) {
        // Out of memory on a huge file: keep what was read, report failure.
        ok = false;
    }
    report.Encoding = jww::EncodingOf(info.encoding);
    report.Undecodable = info.undecodable || reader.undecodable();
    report.Utf8WithoutMark = info.utf8WithoutMark;
    report.Read = ok;
    if (ok)
        d.MojiCode = info.encoding == platform::TextEncoding::Utf8;
    return ok;
}

} // namespace

void jww::detail::Access::ParseTempLine(TJGdata& d, std::u16string_view line)
{
    TempReader(d).ParseTempLine(line);
}

bool TJGdata::OpenTempFile(std::u16string_view fn)
{
    if (!FileExistsSafe(fn)) {
        MojiCode = false;
        readReport_ = TJwwReadReport{};
        return false;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(fn), error);
    return readExchange(*this, readReport_, error ? 0 : static_cast<std::uint64_t>(size),
                        [fn](auto& info, const auto& sink) { return platform::ReadTextLines(fn, info, sink); });
}

bool TJGdata::OpenTempBytes(std::string_view bytes)
{
    return readExchange(*this, readReport_, bytes.size(),
                        [bytes](auto& info, const auto& sink) { return platform::ReadTextBytes(bytes, info, sink); });
}

bool TJGdata::SaveTempFile(std::u16string_view fn)
{
    bool ok = false;
    saveReport_ = TJwwSaveReport{};
    saveReport_.Encoding = MojiCode ? TJwwEncoding::Utf8 : TJwwEncoding::Ansi;
    try {
        const auto lines = savedLines(*this);
        saveReport_.Lines = static_cast<std::int64_t>(lines.size());
        ok = platform::WriteTextLines(fn, lines, MojiCode, &saveReport_.Unencodable);
    } catch (...) {
        ok = false;
    }
    saveReport_.Saved = ok;
    if (!ok && FileExistsSafe(fn))
        DeleteFileSafe(fn);
    return ok;
}

std::string TJGdata::SaveTempBytes() const
{
    std::string bytes;
    try {
        platform::TextLineEncoder encoder(savedLines(*this), MojiCode);
        for (bool more = true; more;) {
            std::string_view block;
            more = encoder.next(block);
            bytes += block;
        }
    } catch (...) {
        bytes.clear(); // out of memory: none of the bytes rather than a part
    }
    return bytes;
}
