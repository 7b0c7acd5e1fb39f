/*
 * Checks how short colour and line type numbers turn into host numbers and which RGB value a
 * colour number gives. The conversions run on a fresh TJGdata, then again with a current colour or
 * line type set, since zero and below fall back to it. ColourRgb is asked for numbers in its table
 * and beyond it.
 */
#include "TestSupport.h"
#include "exchange/Records.h"
#include <JwwGaibu/MyFunc.h>

#include <gtest/gtest.h>

#include <climits>

TEST(ColourCodes, ShortColourNumbers)
{
    struct Case {
        int in, out;
    };
    // From 10 on 91 is added, so INT_MAX - 91 is the last number that does not wrap.
    const Case cases[] = {
        {1, 1},
        {9, 9},
        {10, 101},
        {25, 116},
        {26, 117},
        {100, 191},
        {0, 1},
        {-5, 1},
        {INT_MIN, 1},
        {INT_MAX - 91, INT_MAX},
        {INT_MAX, INT_MIN + 90}, // wraps, never overflows
    };
    TJGdata d;
    for (const Case& c : cases)
        EXPECT_EQ(Access::ConvColNo(d, c.in), c.out) << c.in;
}

TEST(ColourCodes, ShortColourZeroAndBelowGiveTheHostsColourUnconverted)
{
    TJGdata d;
    d.CurCol = 12; // a host colour, not a short number: no further conversion
    EXPECT_EQ(Access::ConvColNo(d, 0), 12);
    EXPECT_EQ(Access::ConvColNo(d, -1), 12);
    EXPECT_EQ(Access::ConvColNo(d, 1), 1);
}

TEST(ColourCodes, ShortLineTypeNumbers)
{
    struct Case {
        int in, out;
    };
    // Two steps here: 10 to 18 gain 1, 19 and above gain 12.
    const Case cases[] = {
        {1, 1},   {9, 9}, {10, 11}, {18, 19},     {19, 31},
        {20, 32}, {0, 1}, {-3, 1},  {INT_MIN, 1}, {INT_MAX, INT_MIN + 11}, // wraps, never overflows
    };
    TJGdata d;
    for (const Case& c : cases)
        EXPECT_EQ(Access::ConvLtpNo(d, c.in), c.out) << c.in;

    d.CurLtp = 15;
    EXPECT_EQ(Access::ConvLtpNo(d, 0), 15);
    EXPECT_EQ(Access::ConvLtpNo(d, -7), 15);
}

TEST(ColourCodes, RgbTable)
{
    struct Case {
        int col, r, g, b;
    };
    const Case cases[] = {
        {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},     {5, 192, 0, 192},
        {6, 0, 0, 255},       {7, 0, 128, 128},   {8, 255, 0, 128},    {9, 255, 128, 255},   {101, 0, 0, 0},
        {102, 255, 0, 0},     {103, 0, 255, 0},   {104, 0, 0, 255},    {105, 255, 255, 0},   {106, 255, 0, 255},
        {107, 0, 255, 255},   {108, 0, 0, 0},     {109, 192, 0, 128},  {110, 192, 128, 64},  {111, 255, 128, 0},
        {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192}, {116, 128, 128, 128},
    };
    // Colour 111 is 255 + 128 * 256 = 33023.
    for (const Case& c : cases)
        EXPECT_EQ(jww::records::ColourRgb(c.col), c.r + c.g * 256 + c.b * 65536) << c.col;
    EXPECT_EQ(jww::records::ColourRgb(6), 255 * 65536);
    EXPECT_EQ(jww::records::ColourRgb(102), 255); // red in the lowest byte
}

TEST(ColourCodes, NumbersOutsideTheTableHaveNoColour)
{
    TJGdata d;
    // Black gives 0 as well, so the result alone cannot tell black from a number without a colour.
    for (int col : {0, -1, 10, 11, 50, 100, 117, 1000, INT_MIN, INT_MAX})
        EXPECT_EQ(jww::records::ColourRgb(col), 0) << col;
    // The highest short colour number maps to a number without a colour.
    EXPECT_EQ(jww::records::ColourRgb(Access::ConvColNo(d, 26)), 0);
}
