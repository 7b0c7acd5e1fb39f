// The ANSI code page on POSIX systems: code page 932 (Shift_JIS as Windows
// writes it) through iconv.
#include "platform/Platform.h"

#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            ::iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Runs iconv over in, calling onOutput with each converted chunk. On an
// invalid or incomplete sequence it calls onError with the remaining input
// and expects the number of bytes to skip.
template <typename Output, typename Error>
void convert(iconv_t cd, const char* in, std::size_t inLeft, Output onOutput, Error onError)
{
    char buf[4096];
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        char* outPtr = buf;
        std::size_t outLeft = sizeof buf;
        char* inPtr = const_cast<char*>(in);
        std::size_t r = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        int err = errno;
        in = inPtr;
        onOutput(buf, static_cast<std::size_t>(outPtr - buf));
        if (r == static_cast<std::size_t>(-1) && err != E2BIG) {
            std::size_t skip = onError(in, inLeft, err);
            if (skip > inLeft)
                skip = inLeft;
            in += skip;
            inLeft -= skip;
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

} // namespace

bool AppendAnsiAsUtf16(std::string_view bytes, std::u16string& out)
{
    thread_local Converter cd("UTF-16LE", "CP932");
    bool clean = true;
    if (!cd.valid()) {
        for (char c : bytes) {
            const bool ascii = static_cast<unsigned char>(c) < 0x80;
            out.push_back(ascii ? static_cast<char16_t>(c) : u'\uFFFD');
            clean = clean && ascii;
        }
        return clean;
    }
    convert(
        cd.get(), bytes.data(), bytes.size(),
        [&](const char* p, std::size_t n) {
            for (std::size_t k = 0; k + 1 < n; k += 2)
                out.push_back(static_cast<char16_t>(static_cast<unsigned char>(p[k]) |
                                                    (static_cast<unsigned char>(p[k + 1]) << 8)));
        },
        [&](const char*, std::size_t, int) {
            out.push_back(u'\uFFFD'); // one undecodable byte
            clean = false;
            return std::size_t{1};
        });
    return clean;
}

void AppendUtf16AsAnsi(std::u16string_view text, std::string& out)
{
    thread_local Converter cd("CP932", "UTF-16LE");
    std::string le;
    le.reserve(text.size() * 2);
    for (char16_t c : text) {
        le.push_back(static_cast<char>(c & 0xFF));
        le.push_back(static_cast<char>(c >> 8));
    }
    if (!cd.valid()) {
        for (char16_t c : text)
            out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        return;
    }
    convert(
        cd.get(), le.data(), le.size(), [&](const char* p, std::size_t n) { out.append(p, n); },
        [&](const char* p, std::size_t left, int) {
            // A character the code page cannot hold: one "?" for it, a
            // surrogate pair counting as one character.
            out.push_back('?');
            if (left >= 4) {
                auto unit = [p](int k) {
                    return static_cast<char16_t>(static_cast<unsigned char>(p[k]) |
                                                 (static_cast<unsigned char>(p[k + 1]) << 8));
                };
                if (unit(0) >= 0xD800 && unit(0) <= 0xDBFF && unit(2) >= 0xDC00 && unit(2) <= 0xDFFF)
                    return std::size_t{4};
            }
            return std::size_t{2};
        });
}

} // namespace platform
