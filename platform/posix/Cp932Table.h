// The code page 932 decode table (generated into Cp932Table.cpp by
// scripts/gen-cp932-table.py). The sizes are fixed here, so that a table
// of another size does not compile.
#pragma once

namespace platform::cp932 {

inline constexpr int kLeadCount = 60; // 0x81-0x9F, 0xE0-0xFC
inline constexpr unsigned kTrailFirst = 0x40;
inline constexpr unsigned kTrailCount = 189; // 0x40-0xFC

extern const char16_t kSingle[256];
extern const unsigned char kLeadRow[256];
extern const char16_t kDouble[kLeadCount * kTrailCount];

} // namespace platform::cp932
