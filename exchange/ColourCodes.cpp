// Colour and line-type numbers: the short numbering and RGB values.
#include <JwwGaibu/JwwGaibu.h>
#include <JwwGaibu/MyFunc.h>

#include <array>
#include <cstdint>

namespace {

// n + k with 32-bit wrap-around: a short number near the top of the range
// must not overflow on its way into the host's numbering.
int addWrapping(int n, int k)
{
    return static_cast<int>(static_cast<std::uint32_t>(n) + static_cast<std::uint32_t>(k));
}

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

} // namespace

int TJGdata::ConvColNo(int col)
{
    if (col <= 0)
        return CurCol; // the host's current colour, as the host gave it
    if (col <= 9)
        return col;
    return addWrapping(col, 91); // 10 is host colour 101
}

int TJGdata::ConvLtpNo(int ltp)
{
    if (ltp <= 0)
        return CurLtp;
    if (ltp <= 9)
        return ltp;
    if (ltp <= 18)
        return ltp + 1;          // host line types 11..19
    return addWrapping(ltp, 12); // host line types 31 and above
}

int TJGdata::ColNoToRGB(int col)
{
    const Rgb* c = nullptr;
    if (col >= 1 && col <= 9)
        c = &kBasic[static_cast<std::size_t>(col - 1)];
    else if (col >= 101 && col <= 116)
        c = &kExtended[static_cast<std::size_t>(col - 101)];
    return c ? MakeRGB(c->r, c->g, c->b) : 0;
}
