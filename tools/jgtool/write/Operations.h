// The operations that "write" knows: each published operation of TJGdata
// that a script may call, its parameters by name in the order of the
// declaration, and the call that carries it out.
#pragma once

#include <JwwGaibu/JwwGaibu.h>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jgtool {

enum class ParamType { Int, Real, Text, Overrides };

struct Arg {
    int i = 0;
    double r = 0;
    std::u16string t;
    TJwwOverrides o;
};
using Args = std::array<Arg, 9>;

struct Param {
    const char* name;
    ParamType type;
};

struct Operation {
    const char* name;
    std::vector<Param> params;
    void (*call)(TJGdata&, const Args&);
};

const std::vector<Operation>& operations();

// The overrides by their field names, in the order of S_EntAll's integers.
inline constexpr std::pair<const char*, int TJwwOverrides::*> kOverrideFields[] = {
    {"LGrp", &TJwwOverrides::LGrp},         {"Lay", &TJwwOverrides::Lay},
    {"Col", &TJwwOverrides::Col},           {"Ltp", &TJwwOverrides::Ltp},
    {"Wid", &TJwwOverrides::Wid},           {"TextCol", &TJwwOverrides::TextCol},
    {"TextCode", &TJwwOverrides::TextCode}, {"SolidCol", &TJwwOverrides::SolidCol},
};
inline constexpr int kOverrideCount = 8;

// Overrides with colour 10 give solids the RGB value SolidCol and every
// other kind colour number 10; without SolidCol the solids would lose their
// colours, so that is refused (Text::WriteSolidColourNeeded), as "jgtool
// emit" refuses it.
bool entAllOverridesSound(const Operation& op, const Args& args);

// The number of values of a plain line: the overrides count one each.
int valueCount(const Operation& op);
// "S_Col col mode"
std::string signature(const Operation& op);
// "col, mode", or "none", in the user's language
std::string fieldList(const Operation& op);
// The forms of the operation of that name, in the table's order; none when
// there is no such operation. Found by a search in the names, once per
// line of a script.
std::span<const Operation* const> operationsNamed(std::string_view name);

// The operations, one a line for the help text and the documents:
// "S_Col col mode" ...
std::vector<std::string> operationSignatures();

} // namespace jgtool
