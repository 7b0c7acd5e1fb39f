// Arbitrary bytes as an exchange file: read, re-emit both ways, write back.
#include "JwwGaibu.h"
#include "platform/Platform.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {
std::u16string tempName(const char* suffix)
{
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return platform::FromUtf8(std::string(dir) + "/jww-fuzz-" + std::to_string(getpid()) + suffix);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::u16string in = tempName(".in");
    static const std::u16string out = tempName(".out");
    if (!platform::WriteFileAtomically(in, std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    TJGdata d;
    d.OpenTempFile(in);
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    d.S_EntAllp(1, 2, 10, 3, 4, 5, 6, 255);
    d.SaveTempFile(out);
    return 0;
}
