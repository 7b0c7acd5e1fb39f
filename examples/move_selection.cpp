// move_selection: a transformation program that writes the whole selection
// back in another layer group and colour, polylines kept whole.
//
// Usage: move_selection GROUP COLOUR [FILE]
//   GROUP   layer group 0..15
//   COLOUR  host colour number: 1..9 (basic) or 101..116 (extended)
//   FILE    the exchange file; by default JWC_TEMP.TXT beside the program
//
// The host's batch file passes GROUP and COLOUR. On a bad argument the
// program leaves the exchange file as the host wrote it, as Cancel would.
#include "JwwGaibu.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace {

// A whole decimal number, or false.
bool parseNumber(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool isLayerGroup(int n)
{
    return n >= 0 && n <= 15;
}

// Colour 10 is left out on purpose: for solids it means "the RGB value
// given separately", which this program does not take.
bool isHostColour(int n)
{
    return (n >= 1 && n <= 9) || (n >= 101 && n <= 116);
}

std::filesystem::path exchangeFile(int argc, char** argv)
{
    if (argc > 3)
        return std::filesystem::path(argv[3]);
    return std::filesystem::absolute(argv[0]).parent_path() / "JWC_TEMP.TXT";
}

} // namespace

int main(int argc, char** argv)
{
    int group = 0;
    int colour = 0;
    if (argc < 3 || argc > 4 || !parseNumber(argv[1], group) || !isLayerGroup(group) || !parseNumber(argv[2], colour) ||
        !isHostColour(colour)) {
        std::fprintf(stderr, "usage: move_selection GROUP(0-15) COLOUR(1-9, 101-116) [FILE]\n");
        return 2;
    }
    const std::u16string file = exchangeFile(argc, argv).u16string();

    TJGdata jg;
    if (!jg.OpenTempFile(file)) { // what the host sent
        std::fprintf(stderr, "move_selection: cannot read the exchange file\n");
        return 1;
    }
    // Forget what the reader left in the working attributes, so that the
    // first entity writes all of its attributes for the host.
    jg.S_Init();
    // Every entity in drawing order, polylines gathered: layer group, colour
    // and text colour overridden (texts keep their sizes as style 0), all
    // else (-1) kept as each entity has it. Blocks are not written back.
    jg.S_EntAllp(group, -1, colour, -1, -1, colour, -1, -1);
    if (!jg.SaveTempFile(file)) { // the commands the host carries out
        std::fprintf(stderr, "move_selection: cannot write the exchange file\n");
        return 1;
    }
    return 0;
}
