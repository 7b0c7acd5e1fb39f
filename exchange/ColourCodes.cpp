// Colour and line-type numbers: the short numbering and RGB values.
#include "exchange/Records.h"
#include <JwwGaibu/JwwGaibu.h>
#include <JwwGaibu/MyFunc.h>

#include <array>

namespace {

struct Rgb {
    int r, g, b;
};

// Basic colours 1..9.
constexpr std::array<Rgb, 9> kBasic = {{
    {0, 192, 192},
    {0, 0, 0},
    {0, 192, 0},
    {192, 192, 0},
    {192, 0, 192},
    {0, 0, 255},
    {0, 128, 128},
    {255, 0, 128},
    {255, 128, 255},
}};

// Extended colours 101..116.
constexpr std::array<Rgb, 16> kExtended = {{
    {0, 0, 0},
    {255, 0, 0},
    {0, 255, 0},
    {0, 0, 255},
    {255, 255, 0},
    {255, 0, 255},
    {0, 255, 255},
    {0, 0, 0},
    {192, 0, 128},
    {192, 128, 64},
    {255, 128, 0},
    {128, 192, 128},
    {0, 128, 255},
    {128, 64, 255},
    {192, 192, 192},
    {128, 128, 128},
}};

static_assert(jww::records::kMaxFixedColour == 100 + static_cast<int>(kExtended.size()));

} // namespace

int jww::records::ColourRgb(int colour)
{
    if (!IsFixedColour(colour))
        return 0;
    const Rgb& c =
        colour <= 9 ? kBasic[static_cast<std::size_t>(colour - 1)] : kExtended[static_cast<std::size_t>(colour - 101)];
    return MakeRGB(c.r, c.g, c.b);
}

int TJGdata::ConvColNo(int col)
{
    // 0 or below: the host's current colour, as the host gave it.
    return col <= 0 ? CurCol : jww::records::HostColour(col);
}

int TJGdata::ConvLtpNo(int ltp)
{
    return ltp <= 0 ? CurLtp : jww::records::HostLineType(ltp);
}
