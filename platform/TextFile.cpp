// Text files as line lists: byte-order mark detection, line splitting and
// encoding, over the platform's byte-level file access.
//
// Both directions stream: a file is read and written in blocks, so that a
// large exchange file is never held whole, neither as bytes nor as text.
#include "platform/Lines.h"
#include "platform/Platform.h"
#include "platform/PlatformDetail.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr std::size_t kReadBlock = detail::kBlock;
constexpr std::size_t kWriteBlock = detail::kBlock;

constexpr TextMark kMarks[] = {
    {kUtf8Mark, TextEncoding::Utf8},
    {kUtf16LEMark, TextEncoding::Utf16LE},
    {kUtf16BEMark, TextEncoding::Utf16BE},
};

} // namespace

TextMark MarkOf(std::string_view start)
{
    for (const TextMark& mark : kMarks)
        if (start.starts_with(mark.bytes))
            return mark;
    return {};
}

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

// A text handed over block by block from a byte source.
class BlockSource {
  public:
    explicit BlockSource(const ByteSource& read) : read_(read), block_(new char[kReadBlock]) {}

    // The next bytes: false on a read error, n == 0 at the end. The first
    // block holds the three bytes that a mark may take when the text has them.
    bool next(const char*& p, std::size_t& n)
    {
        std::size_t have = 0;
        for (;;) {
            const std::ptrdiff_t got = read_(block_.get() + have, kReadBlock - have);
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
    const ByteSource& read_;
    std::unique_ptr<char[]> block_;
    bool first_ = true;
};

// A whole text's bytes in memory, handed over at once.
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

// Reads the text that source hands over (next(p, n) as BlockSource's); a
// text without a mark is in withoutMark.
template <typename Source>
bool readText(Source& source, TextEncoding withoutMark, TextReadInfo& info, const TextLineSink& sink)
{
    TextEncoding& encoding = info.encoding;
    info.undecodable = false;

    const char* p = nullptr;
    std::size_t n = 0;
    if (!source.next(p, n))
        return false;
    const TextMark mark = MarkOf(std::string_view(p, n));
    encoding = mark.bytes.empty() ? withoutMark : mark.encoding;
    p += mark.bytes.size();
    n -= mark.bytes.size();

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
        WholeLines<char16_t> lines;
        auto emit = [&](std::u16string_view run) { ForEachLine(run, sink.units); };
        std::u16string units;
        unsigned char pending[2];
        bool odd = false; // a unit's first byte ended the last block
        const bool ok = forEachBlock([&](const char* block, std::size_t size) {
            units.clear();
            std::size_t k = 0;
            if (odd) {
                pending[1] = static_cast<unsigned char>(block[0]);
                units.push_back(static_cast<char16_t>((pending[hi] << 8) | pending[1 - hi]));
                k = 1;
                odd = false;
            }
            for (; k + 1 < size; k += 2) {
                const auto b0 = static_cast<unsigned char>(block[k + static_cast<std::size_t>(hi)]);
                const auto b1 = static_cast<unsigned char>(block[k + static_cast<std::size_t>(1 - hi)]);
                units.push_back(static_cast<char16_t>((b0 << 8) | b1));
            }
            if (k < size) {
                pending[0] = static_cast<unsigned char>(block[k]);
                odd = true;
            }
            lines.feed(units.data(), units.size(), emit);
        });
        if (!ok)
            return false;
        if (odd) {
            // Half a unit at the end. Two units of room, though one is fed:
            // GCC 12 cannot see that the line splitter reads the unit after
            // a CR only within the length, and warns of reading past one.
            const char16_t dangling[2] = {u'\uFFFD', u'\0'};
            lines.feed(dangling, 1, emit);
            info.undecodable = true;
        }
        lines.finish(emit);
        return true;
    }

    // CR and LF never occur inside a multi-byte character of UTF-8 or of
    // code page 932, so the bytes are cut into runs of whole lines before
    // anything is decoded.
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
    WholeLines<char> lines;
    if (!forEachBlock([&](const char* block, std::size_t size) { lines.feed(block, size, emit); }))
        return false;
    lines.finish(emit);
    info.utf8WithoutMark = maybeUtf8 && multiByte;
    return true;
}

} // namespace

// Each line of bytes is checked, and decoded when its text is asked for or
// its check needs it, into buffers that every line reuses.
class TextInput {
  public:
    TextInput(TextReadInfo& info, const std::function<void(const TextInputLine&)>& onLine)
        : info_(info), onLine_(onLine)
    {
        line_.decodeInto_ = &decoded_;
        line_.encodeInto_ = &encoded_;
    }

    const TextLineSink sink{
        [this](std::string_view run) { ForEachLine(run, [this](std::string_view raw) { bytes(raw); }); },
        [this](std::u16string_view units) { this->units(units); }};

  private:
    void bytes(std::string_view raw)
    {
        TextInputLine& l = line_;
        l.number_ = ++lines_;
        l.utf8Text_ = info_.encoding == TextEncoding::Utf8;
        l.bytes_ = raw;
        l.decoded_ = false;
        std::size_t ascii = 0;
        while (ascii < raw.size() && static_cast<unsigned char>(raw[ascii]) < 0x80)
            ++ascii;
        if (ascii < raw.size() && info_.firstNonAsciiLine == 0)
            info_.firstNonAsciiLine = l.number_;
        if (l.utf8Text_) {
            l.valid_ = ascii == raw.size() ? ascii : ascii + ValidUtf8Length(raw.substr(ascii));
        } else {
            // Only the code page's decoder tells whether its bytes make characters.
            decoded_.clear();
            l.valid_ = AppendDecoded(raw, false, decoded_) ? raw.size() : 0;
            l.units_ = decoded_;
            l.decoded_ = true;
        }
        if (l.undecodable()) {
            info_.undecodable = true;
            if (info_.firstUndecodableLine == 0)
                info_.firstUndecodableLine = l.number_;
        }
        onLine_(l);
    }

    void units(std::u16string_view units)
    {
        TextInputLine& l = line_;
        l.number_ = ++lines_;
        l.utf8Text_ = false;
        l.bytes_ = {};
        l.valid_ = 0;
        l.units_ = units;
        l.decoded_ = true;
        onLine_(l);
    }

    TextReadInfo& info_;
    const std::function<void(const TextInputLine&)>& onLine_;
    TextInputLine line_;
    std::int64_t lines_ = 0;
    std::u16string decoded_;
    std::string encoded_;
};

std::u16string_view TextInputLine::text() const
{
    if (!decoded_) {
        decodeInto_->clear();
        AppendDecoded(bytes_, utf8Text_, *decodeInto_);
        units_ = *decodeInto_;
        decoded_ = true;
    }
    return units_;
}

std::string_view TextInputLine::utf8() const
{
    if (utf8Text_ && !undecodable())
        return bytes_;
    encodeInto_->clear();
    AppendUtf16AsUtf8(text(), *encodeInto_);
    return *encodeInto_;
}

std::size_t TextInputLine::charactersBeforeUndecodable() const
{
    return utf8Text_ ? Utf8Characters(bytes_.substr(0, valid_)) : 0;
}

bool ReadTextInput(const ByteSource& source, TextEncoding withoutMark, TextReadInfo& info,
                   const std::function<void(const TextInputLine&)>& onLine)
{
    info = TextReadInfo{};
    TextInput input(info, onLine);
    BlockSource blocks(source);
    return readText(blocks, withoutMark, info, input.sink);
}

bool ReadTextInput(std::string_view bytes, TextEncoding withoutMark, TextReadInfo& info,
                   const std::function<void(const TextInputLine&)>& onLine)
{
    info = TextReadInfo{};
    TextInput input(info, onLine);
    MemorySource memory(bytes);
    return readText(memory, withoutMark, info, input.sink);
}

bool ReadTextLines(std::u16string_view fileName, TextReadInfo& info, const TextLineSink& sink)
{
    info = TextReadInfo{};
    FileReader file(fileName);
    if (!file.isOpen())
        return false;
    const ByteSource read = [&file](char* buffer, std::size_t size) { return file.read(buffer, size); };
    BlockSource blocks(read);
    return readText(blocks, TextEncoding::Ansi, info, sink);
}

bool ReadTextBytes(std::string_view bytes, TextReadInfo& info, const TextLineSink& sink)
{
    info = TextReadInfo{};
    MemorySource memory(bytes);
    return readText(memory, TextEncoding::Ansi, info, sink);
}

bool ReadTextLines(std::u16string_view fileName, TextReadInfo& info,
                   const std::function<void(std::u16string_view)>& onLine)
{
    info = TextReadInfo{};
    FileReader file(fileName);
    if (!file.isOpen())
        return false;
    return ReadTextInput([&file](char* buffer, std::size_t size) { return file.read(buffer, size); },
                         TextEncoding::Ansi, info, [&onLine](const TextInputLine& line) { onLine(line.text()); });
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
    return ReadTextInput(bytes, TextEncoding::Ansi, info,
                         [&onLine](const TextInputLine& line) { onLine(line.text()); });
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
        block.append(kUtf8Mark);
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
