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
// The arguments and the program's folder are read as UTF-16 (ParamStr), so
// the program works in a folder of any name.
#include <JwwGaibu/JwwGaibu.h>
#include <JwwGaibu/MyFunc.h>

#include <cstdio>
#include <string>

namespace {

// A whole decimal number of at most four digits, or false.
bool parseNumber(const std::u16string& text, int& value)
{
    if (text.empty() || text.size() > 4)
        return false;
    value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
    }
    return true;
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

} // namespace

int main()
{
    int group = 0;
    int colour = 0;
    if (ParamCount() < 2 || ParamCount() > 3 || !parseNumber(ParamStr(1), group) || !isLayerGroup(group) ||
        !parseNumber(ParamStr(2), colour) || !isHostColour(colour)) {
        std::fprintf(stderr, "usage: move_selection GROUP(0-15) COLOUR(1-9, 101-116) [FILE]\n");
        return 2;
    }
    const std::u16string file = ParamCount() == 3 ? ParamStr(3) : ExchangeFilePath();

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
    // else kept as each entity has it. Blocks are not written back.
    jg.S_EntAllp({.LGrp = group, .Col = colour, .TextCol = colour});
    if (!jg.SaveTempFile(file)) { // the commands the host carries out
        std::fprintf(stderr, "move_selection: cannot write the exchange file\n");
        return 1;
    }
    return 0;
}
