// Arbitrary bytes as an exchange file: read, re-emit both ways, and encode
// the commands as SaveTempFile writes them (in memory: no file per input).
//
// Most inputs reuse one object, emptied by DataInit, whose lists keep their
// storage: a fresh object's lists grow by a thousand elements on their first
// entity, and allocating, zeroing and returning that storage for every input
// cost most of the time. Every sixteenth input takes a fresh object, so that
// the first growth of every list stays exercised. Every fourth input is also
// read as every line decoded first, which must give the same model.
#include "platform/Platform.h"
#include "tests/ModelText.h"
#include <JwwGaibu/JwwGaibu.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace {

void exercise(TJGdata& d, std::string_view bytes)
{
    d.OpenTempBytes(bytes);
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    d.S_EntAllp(1, 2, 10, 3, 4, 5, 6, 255);
    platform::TextLineEncoder encoder(d.Commands(), d.MojiCode);
    std::string_view block;
    while (encoder.next(block)) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static unsigned inputs = 0;
    static const auto fresh = std::make_unique<TJGdata>(); // the colour table as created
    static const auto reused = std::make_unique<TJGdata>();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (inputs % 4 == 1 && testing_support::ModelTextOfRead(bytes) != testing_support::ModelTextOfDecodedRead(bytes))
        __builtin_trap();
    if (inputs++ % 16 == 0) {
        TJGdata d;
        exercise(d, bytes);
        return 0;
    }
    exercise(*reused, bytes);
    // Emptied before the next input (every field as created but the colour
    // table, which DataInit keeps), and here rather than at that input's
    // start: what this input allocated is freed within it, so libFuzzer sees
    // as many frees as allocations and does not run its leak check again.
    reused->DataInit();
    reused->RGB = fresh->RGB;
    return 0;
}
