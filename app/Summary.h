// The listing of the drawing's settings and the host's writing attributes
// that the main window shows.
#pragma once

#include <JwwGaibu/JwwGaibu.h>

#include <string>
#include <vector>

// The 51 lines of the listing; reals use the given decimal symbol.
std::vector<std::u16string> SummaryLines(const TJGdata& jg, char16_t decimalSymbol);
