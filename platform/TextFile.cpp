// Text files as line lists: byte-order mark detection, line splitting and
// encoding, over the platform's byte-level file access.
//
// Both directions stream: a file is read and written in blocks, so that a
// large exchange file is never held whole, neither as bytes nor as text.
#include "platform/Lines.h"
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

namespace platform {

namespace {

constexpr std::size_t kReadBlock = detail::kBlock;
constexpr std::size_t kWriteBlock = detail::kBlock;

// Splits a stream of units, handed over chunk by chunk, into lines that end
// at CR LF, a lone CR or a lone LF. A line that lies within one chunk is
// handed to emit in place; one that spans chunks is gathered first. Text
// after the last line end forms a last line (finish).
template <typename Unit> class LineSplitter {
  public:
    template <typename Emit> void feed(const Unit* p, std::size_t n, Emit&& emit)
    {
        std::size_t i = 0;
        if (skipLF_ && n > 0) {
            // The previous chunk ended with a CR: an LF here belongs to it.
            if (p[0] == Unit('\n'))
                i = 1;
            skipLF_ = false;
        }
        std::size_t start = i;
        for (; i < n; ++i) {
            const Unit c = p[i];
            // Most units lie above CR; one comparison passes them.
            if (static_cast<std::make_unsigned_t<Unit>>(c) > 0x0D || (c != Unit('\r') && c != Unit('\n')))
                continue;
            if (carry_.empty()) {
                emit(p + start, i - start);
            } else {
                carry_.append(p + start, i - start);
                emit(carry_.data(), carry_.size());
                carry_.clear();
            }
            if (c == Unit('\r')) {
                if (i + 1 == n)
                    skipLF_ = true;
                else if (p[i + 1] == Unit('\n'))
                    ++i;
            }
            start = i + 1;
        }
        carry_.append(p + start, n - start);
    }

    template <typename Emit> void finish(Emit&& emit)
    {
        if (!carry_.empty())
            emit(carry_.data(), carry_.size());
        carry_.clear();
    }

  private:
    std::basic_string<Unit> carry_; // the start of a line that the next chunk ends
    bool skipLF_ = false;
};

} // namespace

// UTF-8 goes to its decoder whole. Of an ANSI text, the ASCII start is
// widened in a tight loop and only the rest, from the first other byte on,
// goes to the code page's decoder (on Windows, a call into the system): an
// ASCII byte is a whole character, so the bytes may be cut there. No byte
// yields more than one unit.
bool AppendDecoded(std::string_view raw, bool utf8, std::u16string& text)
{
    if (utf8)
        return AppendUtf8AsUtf16(raw, text);
    const std::size_t at = text.size();
    const std::size_t n = raw.size();
    text.resize(at + n);
    char16_t* out = text.data() + at;
    std::size_t i = 0;
    while (i < n && static_cast<unsigned char>(raw[i]) < 0x80) {
        out[i] = static_cast<char16_t>(raw[i]);
        ++i;
    }
    if (i == n)
        return true;
    text.resize(at + i);
    return AppendAnsiAsUtf16(raw.substr(i), text);
}

namespace {

// A file handed over block by block.
class FileSource {
  public:
    explicit FileSource(FileReader& file) : file_(file), block_(new char[kReadBlock]) {}

    // The next bytes: false on a read error, n == 0 at the end. The first
    // block holds the three bytes that a mark may take when the file has them.
    bool next(const char*& p, std::size_t& n)
    {
        std::size_t have = 0;
        for (;;) {
            const std::ptrdiff_t got = file_.read(block_.get() + have, kReadBlock - have);
            if (got < 0)
                return false;
            have += static_cast<std::size_t>(got);
            if (got == 0 || have >= 3 || !first_)
                break;
        }
        first_ = false;
        p = block_.get();
        n = have;
        return true;
    }

  private:
    FileReader& file_;
    std::unique_ptr<char[]> block_;
    bool first_ = true;
};

// A whole file's bytes in memory, handed over at once.
class MemorySource {
  public:
    explicit MemorySource(std::string_view bytes) : rest_(bytes) {}
    bool next(const char*& p, std::size_t& n)
    {
        p = rest_.data();
        n = rest_.size();
        rest_ = {};
        return true;
    }

  private:
    std::string_view rest_;
};

// Reads the text that source hands over (next(p, n) as FileSource's).
template <typename Source> bool readText(Source& source, TextReadInfo& info, const TextLineSink& sink)
{
    TextEncoding& encoding = info.encoding;
    info.undecodable = false;

    const char* p = nullptr;
    std::size_t n = 0;
    if (!source.next(p, n))
        return false;
    auto startsWith = [&](std::string_view mark) {
        return n >= mark.size() && std::memcmp(p, mark.data(), mark.size()) == 0;
    };
    std::size_t skip = 0;
    encoding = TextEncoding::Ansi;
    if (startsWith("\xEF\xBB\xBF")) {
        encoding = TextEncoding::Utf8, skip = 3;
    } else if (startsWith("\xFF\xFE")) {
        encoding = TextEncoding::Utf16LE, skip = 2;
    } else if (startsWith("\xFE\xFF")) {
        encoding = TextEncoding::Utf16BE, skip = 2;
    }
    p += skip;
    n -= skip;

    // Hands every block, the first from the mark on, to consume; false when
    // a read fails.
    auto forEachBlock = [&](auto consume) {
        for (;;) {
            if (n > 0)
                consume(p, n);
            if (!source.next(p, n))
                return false;
            if (n == 0)
                return true;
        }
    };

    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        const int hi = encoding == TextEncoding::Utf16BE ? 0 : 1;
        LineSplitter<char16_t> lines;
        auto emit = [&](const char16_t* p, std::size_t n) { sink.units(std::u16string_view(p, n)); };
        std::u16string units;
        unsigned char pending[2];
        bool odd = false; // a unit's first byte ended the last block
        const bool ok = forEachBlock([&](const char* p, std::size_t n) {
            units.clear();
            std::size_t k = 0;
            if (odd) {
                pending[1] = static_cast<unsigned char>(p[0]);
                units.push_back(static_cast<char16_t>((pending[hi] << 8) | pending[1 - hi]));
                k = 1;
                odd = false;
            }
            for (; k + 1 < n; k += 2) {
                const auto b0 = static_cast<unsigned char>(p[k + static_cast<std::size_t>(hi)]);
                const auto b1 = static_cast<unsigned char>(p[k + static_cast<std::size_t>(1 - hi)]);
                units.push_back(static_cast<char16_t>((b0 << 8) | b1));
            }
            if (k < n) {
                pending[0] = static_cast<unsigned char>(p[k]);
                odd = true;
            }
            lines.feed(units.data(), units.size(), emit);
        });
        if (!ok)
            return false;
        if (odd) {
            const char16_t dangling = u'\uFFFD'; // half a unit at the end
            lines.feed(&dangling, 1, emit);
            info.undecodable = true;
        }
        lines.finish(emit);
        return true;
    }

    // CR and LF never occur inside a multi-byte character of UTF-8 or of
    // code page 932, so the bytes are cut into runs of whole lines before
    // anything is decoded. A line that spans blocks is gathered in carry.
    const bool utf8 = encoding == TextEncoding::Utf8;
    // Without a mark, whether the bytes read so far would also be valid
    // UTF-8; checked only until a run is not, which in a code page 932 file
    // with any Japanese in it is the first such run.
    bool maybeUtf8 = !utf8, multiByte = false;
    std::u16string asUtf8;
    auto emit = [&](std::string_view run) {
        if (maybeUtf8) {
            std::size_t i = 0;
            while (i < run.size() && static_cast<unsigned char>(run[i]) < 0x80)
                ++i;
            if (i < run.size()) {
                multiByte = true;
                asUtf8.clear();
                maybeUtf8 = AppendUtf8AsUtf16(run.substr(i), asUtf8);
            }
        }
        sink.bytes(run);
    };
    std::string carry;
    const bool read = forEachBlock([&](const char* p, std::size_t n) {
        const std::size_t whole = WholeLinesLength(p, n);
        if (whole == 0) {
            carry.append(p, n);
            return;
        }
        std::size_t from = 0;
        if (!carry.empty()) {
            from = FirstLineLength(p, n);
            carry.append(p, from);
            emit(carry);
            carry.clear();
        }
        if (from < whole)
            emit(std::string_view(p + from, whole - from));
        carry.assign(p + whole, n - whole);
    });
    if (!read)
        return false;
    if (!carry.empty()) {
        // Every run ends with a line end, so that a reader of its lines may
        // read the byte after each line's last.
        if (carry.back() != '\n' && carry.back() != '\r')
            carry += '\n';
        emit(carry);
    }
    info.utf8WithoutMark = maybeUtf8 && multiByte;
    return true;
}

// The sink of the readers that take decoded lines: every line of bytes is
// decoded into one reused text.
struct DecodingSink {
    TextReadInfo& info;
    const std::function<void(std::u16string_view)>& onLine;
    std::u16string line;
    TextLineSink sink{[this](std::string_view run) {
                          ForEachLine(run, [this](std::string_view raw) {
                              line.clear();
                              if (!AppendDecoded(raw, info.encoding == TextEncoding::Utf8, line))
                                  info.undecodable = true;
                              onLine(line);
                          });
                      },
                      [this](std::u16string_view units) { onLine(units); }};
    DecodingSink(TextReadInfo& i, const std::function<void(std::u16string_view)>& f) : info(i), onLine(f) {}
};

} // namespace

bool ReadTextLines(std::u16string_view fileName, TextReadInfo& info, const TextLineSink& sink)
{
    info = TextReadInfo{};
    FileReader file(fileName);
    if (!file.isOpen())
        return false;
    FileSource source(file);
    return readText(source, info, sink);
}

bool ReadTextBytes(std::string_view bytes, TextReadInfo& info, const TextLineSink& sink)
{
    info = TextReadInfo{};
    MemorySource source(bytes);
    return readText(source, info, sink);
}

bool ReadTextLines(std::u16string_view fileName, TextReadInfo& info,
                   const std::function<void(std::u16string_view)>& onLine)
{
    DecodingSink decoding(info, onLine);
    return ReadTextLines(fileName, info, decoding.sink);
}

bool ReadTextLines(std::u16string_view fileName, TextEncoding& encoding,
                   const std::function<void(std::u16string_view)>& onLine)
{
    TextReadInfo info;
    const bool ok = ReadTextLines(fileName, info, onLine);
    encoding = info.encoding;
    return ok;
}

bool ReadTextBytes(std::string_view bytes, TextReadInfo& info, const std::function<void(std::u16string_view)>& onLine)
{
    DecodingSink decoding(info, onLine);
    return ReadTextBytes(bytes, info, decoding.sink);
}

// Encodes lines into a block of bytes, each followed by CR LF. Most lines
// are ASCII, which both encodings write unit for unit, with two plain loops
// that compilers turn into vector code (is the line ASCII; its units as
// bytes); any other line goes through the encoder.
class TextLineEncoder::Block {
  public:
    Block(bool utf8, std::size_t capacity) : utf8_(utf8), capacity_(capacity), bytes_(new char[capacity]) {}

    bool utf8() const { return utf8_; }
    std::string_view bytes() const { return std::string_view(bytes_.get(), size_); }
    void clear() { size_ = 0; }
    void append(std::string_view raw)
    {
        reserve(raw.size());
        std::memcpy(bytes_.get() + size_, raw.data(), raw.size());
        size_ += raw.size();
    }

    void appendLine(std::u16string_view line)
    {
        const std::size_t n = line.size();
        const char16_t* const src = line.data();
        char16_t any = 0;
        for (std::size_t i = 0; i < n; ++i)
            any |= src[i];
        if (any >= 0x80) {
            other_.clear();
            if (utf8_) {
                AppendUtf16AsUtf8(line, other_);
            } else {
                AppendUtf16AsAnsi(line, other_);
                countUnencodable(line);
            }
            other_ += "\r\n";
            append(other_);
            return;
        }
        reserve(n + 2);
        char* const dst = bytes_.get() + size_;
        for (std::size_t i = 0; i < n; ++i)
            dst[i] = static_cast<char>(src[i]);
        dst[n] = '\r';
        dst[n + 1] = '\n';
        size_ += n + 2;
    }

    std::int64_t unencodable() const { return unencodable_; }

  private:
    // The characters of line that the code page wrote as "?". No code page
    // of Windows has "?" (0x3F) as the second byte of a character, so every
    // "?" encoded stands for a "?" of the line or for a unit it could not
    // hold; a character outside the BMP, where the code page cannot hold it,
    // is two "?", one for each of its units, and counts once.
    void countUnencodable(std::u16string_view line)
    {
        const auto questionMarks = [](auto text, auto mark) {
            return static_cast<std::int64_t>(std::count(text.begin(), text.end(), mark));
        };
        const std::int64_t units = questionMarks(std::string_view(other_), '?') - questionMarks(line, u'?');
        std::int64_t pairs = 0;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            if (line[i] >= 0xD800 && line[i] <= 0xDBFF && line[i + 1] >= 0xDC00 && line[i + 1] <= 0xDFFF)
                ++pairs, ++i;
        }
        unencodable_ += units >= 2 * pairs ? units - pairs : units;
    }

    void reserve(std::size_t more)
    {
        if (capacity_ - size_ >= more)
            return;
        // Only a line longer than the block ever needs this.
        const std::size_t capacity = std::max(capacity_ * 2, size_ + more);
        std::unique_ptr<char[]> bytes(new char[capacity]);
        std::memcpy(bytes.get(), bytes_.get(), size_);
        bytes_ = std::move(bytes);
        capacity_ = capacity;
    }

    bool utf8_;
    std::size_t capacity_;
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::string other_; // a line that is not ASCII, encoded
    std::int64_t unencodable_ = 0;
};

TextLineEncoder::TextLineEncoder(std::span<const std::u16string> lines, bool utf8)
    // A block of about what the lines need, up to a quarter above the block
    // size (a block ends with the line that fills it).
    : block_(std::make_unique<Block>(
          utf8, std::clamp<std::size_t>(lines.size() * 32 + 64, 4096, kWriteBlock + kWriteBlock / 4))),
      lines_(lines)
{
}

TextLineEncoder::~TextLineEncoder() = default;

bool TextLineEncoder::next(std::string_view& out)
{
    Block& block = *block_;
    block.clear();
    if (first_ && block.utf8())
        block.append("\xEF\xBB\xBF");
    first_ = false;
    while (next_ < lines_.size() && block.bytes().size() < kWriteBlock) {
#if defined(__GNUC__)
        // Each line's text lies in storage of its own: ask for the text of a
        // line a little ahead while this one is encoded.
        if (next_ + 16 < lines_.size())
            __builtin_prefetch(lines_[next_ + 16].data());
#endif
        block.appendLine(lines_[next_++]);
    }
    out = block.bytes();
    return next_ < lines_.size();
}

std::int64_t TextLineEncoder::unencodable() const
{
    return block_->unencodable();
}

bool WriteTextLines(std::u16string_view fileName, std::span<const std::u16string> lines, bool utf8,
                    std::int64_t* unencodable)
{
    TextLineEncoder encoder(lines, utf8);
    const bool written = WriteFileAtomically(fileName, [&](std::string_view& out) { return encoder.next(out); });
    if (unencodable)
        *unencodable = encoder.unencodable();
    return written;
}

} // namespace platform
