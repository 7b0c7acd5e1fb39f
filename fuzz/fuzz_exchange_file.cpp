// Arbitrary bytes as an exchange file: read, re-emit both ways, and encode
// the commands as SaveTempFile writes them (in memory: no file per input).
#include "JwwGaibu.h"
#include "platform/Platform.h"

#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TJGdata d;
    d.OpenTempBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    d.S_EntAllp(1, 2, 10, 3, 4, 5, 6, 255);
    platform::TextLineEncoder encoder(std::span(d.t_Mem.data(), static_cast<std::size_t>(d.t_MemN)), d.MojiCode);
    std::string_view block;
    while (encoder.next(block)) {
    }
    return 0;
}
