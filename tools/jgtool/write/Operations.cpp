// The operations that "write" knows: every published operation of TJGdata
// a script may call, with its parameters, and how a line names them.
#include "write/Operations.h"

#include "common/Texts.h"

#include <algorithm>

namespace jgtool {

namespace {

// One-letter names keep the rows of the table short. Overrides is spelled out where it is needed,
// in the second forms of S_EntAll and S_EntAllp.
constexpr ParamType I = ParamType::Int, R = ParamType::Real, T = ParamType::Text;

} // namespace

// The appenders take the parameter names of the matching S_ command.
const std::vector<Operation>& operations()
{
    static const std::vector<Operation> kOperations = {
        {"SendMem", {{"s", T}}, [](TJGdata& d, const Args& a) { d.SendMem(a[0].t); }},
        {"StopJwwGaibu", {}, [](TJGdata& d, const Args&) { d.StopJwwGaibu(); }},
        {"S_Init", {}, [](TJGdata& d, const Args&) { d.S_Init(); }},
        {"S_Comment", {{"s", T}}, [](TJGdata& d, const Args& a) { d.S_Comment(a[0].t); }},
        {"S_Area", {}, [](TJGdata& d, const Args&) { d.S_Area(); }},
        {"S_LGrp", {{"lgrp", I}}, [](TJGdata& d, const Args& a) { d.S_LGrp(a[0].i); }},
        {"S_Lay", {{"lay", I}}, [](TJGdata& d, const Args& a) { d.S_Lay(a[0].i); }},
        {"S_Col", {{"col", I}, {"mode", I}}, [](TJGdata& d, const Args& a) { d.S_Col(a[0].i, a[1].i); }},
        {"S_Ltp", {{"ltp", I}, {"mode", I}}, [](TJGdata& d, const Args& a) { d.S_Ltp(a[0].i, a[1].i); }},
        {"S_Wid", {{"wid", I}}, [](TJGdata& d, const Args& a) { d.S_Wid(a[0].i); }},
        {"S_Mjs",
         {{"mjs", I}, {"mw", R}, {"mh", R}, {"md", R}, {"col", I}, {"mode", I}},
         [](TJGdata& d, const Args& a) { d.S_Mjs(a[0].i, a[1].r, a[2].r, a[3].r, a[4].i, a[5].i); }},
        {"S_Mbs", {{"mbs", I}}, [](TJGdata& d, const Args& a) { d.S_Mbs(a[0].i); }},
        {"S_Font", {{"fnt", T}}, [](TJGdata& d, const Args& a) { d.S_Font(a[0].t); }},
        {"S_PCol", {{"col", I}, {"mode", I}}, [](TJGdata& d, const Args& a) { d.S_PCol(a[0].i, a[1].i); }},
        {"S_SCol", {{"col", I}}, [](TJGdata& d, const Args& a) { d.S_SCol(a[0].i); }},
        {"S_SColRGB",
         {{"r", I}, {"g", I}, {"b", I}},
         [](TJGdata& d, const Args& a) { d.S_SColRGB(a[0].i, a[1].i, a[2].i); }},
        {"S_Attr", {{"att", I}}, [](TJGdata& d, const Args& a) { d.S_Attr(a[0].i); }},
        {"S_Attr",
         {{"at1", I}, {"at2", I}, {"at3", I}, {"at4", I}, {"at5", I}},
         [](TJGdata& d, const Args& a) { d.S_Attr(a[0].i, a[1].i, a[2].i, a[3].i, a[4].i); }},
        {"S_Line",
         {{"x1", R}, {"y1", R}, {"x2", R}, {"y2", R}},
         [](TJGdata& d, const Args& a) { d.S_Line(a[0].r, a[1].r, a[2].r, a[3].r); }},
        {"S_PLineStart", {}, [](TJGdata& d, const Args&) { d.S_PLineStart(); }},
        {"S_PLineEnd", {}, [](TJGdata& d, const Args&) { d.S_PLineEnd(); }},
        {"S_PLineSet",
         {{"px1", R}, {"py1", R}, {"px2", R}, {"py2", R}},
         [](TJGdata& d, const Args& a) { d.S_PLineSet(a[0].r, a[1].r, a[2].r, a[3].r); }},
        {"S_PLine", {}, [](TJGdata& d, const Args&) { d.S_PLine(); }},
        {"S_PLineReset", {}, [](TJGdata& d, const Args&) { d.S_PLineReset(); }},
        {"S_Ten", {{"x", R}, {"y", R}}, [](TJGdata& d, const Args& a) { d.S_Ten(a[0].r, a[1].r); }},
        {"S_Mark",
         {{"x", R}, {"y", R}, {"bai", R}, {"ang", R}, {"cod", I}},
         [](TJGdata& d, const Args& a) { d.S_Mark(a[0].r, a[1].r, a[2].r, a[3].r, a[4].i); }},
        {"S_Circle",
         {{"x", R}, {"y", R}, {"r", R}},
         [](TJGdata& d, const Args& a) { d.S_Circle(a[0].r, a[1].r, a[2].r); }},
        {"S_Arc",
         {{"x", R}, {"y", R}, {"r", R}, {"sa", R}, {"ea", R}, {"h", R}, {"ka", R}},
         [](TJGdata& d, const Args& a) { d.S_Arc(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r, a[6].r); }},
        {"S_Text",
         {{"no", I}, {"x1", R}, {"y1", R}, {"x2", R}, {"y2", R}, {"m", T}},
         [](TJGdata& d, const Args& a) { d.S_Text(a[0].i, a[1].r, a[2].r, a[3].r, a[4].r, a[5].t); }},
        {"S_Dim",
         {{"lx1", R}, {"ly1", R}, {"lx2", R}, {"ly2", R}, {"tx1", R}, {"ty1", R}, {"tx2", R}, {"ty2", R}, {"m", T}},
         [](TJGdata& d, const Args& a) {
             // S_Dim and A_Dim are the widest rows: eight coordinates in slots 0 to 7 and the text
             // in slot 8 fill all nine slots of Args. A row with a tenth parameter needs a larger
             // Args first, because the readers in Script.cpp index it by parameter position
             // without a check.
             d.S_Dim(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r, a[6].r, a[7].r, a[8].t);
         }},
        {"S_Solid2",
         {{"x1", R}, {"y1", R}, {"x2", R}, {"y2", R}},
         [](TJGdata& d, const Args& a) { d.S_Solid2(a[0].r, a[1].r, a[2].r, a[3].r); }},
        {"S_Solid3",
         {{"x1", R}, {"y1", R}, {"x2", R}, {"y2", R}, {"x3", R}, {"y3", R}},
         [](TJGdata& d, const Args& a) { d.S_Solid3(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r); }},
        {"S_Solid4",
         {{"x1", R}, {"y1", R}, {"x2", R}, {"y2", R}, {"x3", R}, {"y3", R}, {"x4", R}, {"y4", R}},
         [](TJGdata& d, const Args& a) { d.S_Solid4(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r, a[6].r, a[7].r); }},
        {"S_SolidC",
         {{"x", R}, {"y", R}, {"r", R}, {"h", R}, {"ka", R}, {"sa", R}, {"da", R}, {"cod", I}},
         [](TJGdata& d, const Args& a) { d.S_SolidC(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r, a[6].r, a[7].i); }},
        {"S_SolidD",
         {{"x", R}, {"y", R}, {"r", R}, {"h", R}, {"ka", R}, {"sa", R}, {"da", R}, {"cod", I}},
         [](TJGdata& d, const Args& a) { d.S_SolidD(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r, a[6].r, a[7].i); }},
        {"S_SolidO",
         {{"x", R}, {"y", R}, {"r", R}, {"h", R}, {"ka", R}, {"sa", R}, {"da", R}, {"ri", R}},
         [](TJGdata& d, const Args& a) { d.S_SolidO(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r, a[6].r, a[7].r); }},
        {"S_SolidG",
         {{"x", R}, {"y", R}, {"r", R}, {"h", R}, {"ka", R}, {"sa", R}, {"da", R}, {"ri", R}},
         [](TJGdata& d, const Args& a) { d.S_SolidG(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r, a[6].r, a[7].r); }},
        {"S_EntAll", {}, [](TJGdata& d, const Args&) { d.S_EntAll(); }},
        {"S_EntAll", {{"overrides", ParamType::Overrides}}, [](TJGdata& d, const Args& a) { d.S_EntAll(a[0].o); }},
        {"S_EntAllp", {}, [](TJGdata& d, const Args&) { d.S_EntAllp(); }},
        {"S_EntAllp", {{"overrides", ParamType::Overrides}}, [](TJGdata& d, const Args& a) { d.S_EntAllp(a[0].o); }},
        {"A_LGrp", {{"lgrp", I}}, [](TJGdata& d, const Args& a) { d.A_LGrp(a[0].i); }},
        {"A_Lay", {{"lay", I}}, [](TJGdata& d, const Args& a) { d.A_Lay(a[0].i); }},
        {"A_Col", {{"col", I}, {"mode", I}}, [](TJGdata& d, const Args& a) { d.A_Col(a[0].i, a[1].i); }},
        {"A_Ltp", {{"ltp", I}, {"mode", I}}, [](TJGdata& d, const Args& a) { d.A_Ltp(a[0].i, a[1].i); }},
        {"A_Wid", {{"wid", I}}, [](TJGdata& d, const Args& a) { d.A_Wid(a[0].i); }},
        {"A_Mjs",
         {{"mjs", I}, {"mw", R}, {"mh", R}, {"md", R}, {"col", I}, {"mode", I}},
         [](TJGdata& d, const Args& a) { d.A_Mjs(a[0].i, a[1].r, a[2].r, a[3].r, a[4].i, a[5].i); }},
        {"A_Mbs", {{"mbs", I}}, [](TJGdata& d, const Args& a) { d.A_Mbs(a[0].i); }},
        {"A_Font", {{"fnt", T}}, [](TJGdata& d, const Args& a) { d.A_Font(a[0].t); }},
        {"A_PCol", {{"col", I}, {"mode", I}}, [](TJGdata& d, const Args& a) { d.A_PCol(a[0].i, a[1].i); }},
        {"A_SCol", {{"col", I}}, [](TJGdata& d, const Args& a) { d.A_SCol(a[0].i); }},
        {"A_SColRGB",
         {{"r", I}, {"g", I}, {"b", I}},
         [](TJGdata& d, const Args& a) { d.A_SColRGB(a[0].i, a[1].i, a[2].i); }},
        {"A_Attr", {{"att", I}}, [](TJGdata& d, const Args& a) { d.A_Attr(a[0].i); }},
        {"A_Line",
         {{"x1", R}, {"y1", R}, {"x2", R}, {"y2", R}},
         [](TJGdata& d, const Args& a) { d.A_Line(a[0].r, a[1].r, a[2].r, a[3].r); }},
        {"A_Ten", {{"x", R}, {"y", R}}, [](TJGdata& d, const Args& a) { d.A_Ten(a[0].r, a[1].r); }},
        {"A_Mark",
         {{"x", R}, {"y", R}, {"bai", R}, {"ang", R}, {"cod", I}},
         [](TJGdata& d, const Args& a) { d.A_Mark(a[0].r, a[1].r, a[2].r, a[3].r, a[4].i); }},
        {"A_Circle",
         {{"x", R}, {"y", R}, {"r", R}},
         [](TJGdata& d, const Args& a) { d.A_Circle(a[0].r, a[1].r, a[2].r); }},
        {"A_Arc",
         {{"x", R}, {"y", R}, {"r", R}, {"sa", R}, {"ea", R}, {"h", R}, {"ka", R}},
         [](TJGdata& d, const Args& a) { d.A_Arc(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r, a[6].r); }},
        {"A_Text",
         {{"no", I}, {"x1", R}, {"y1", R}, {"x2", R}, {"y2", R}, {"m", T}},
         [](TJGdata& d, const Args& a) { d.A_Text(a[0].i, a[1].r, a[2].r, a[3].r, a[4].r, a[5].t); }},
        {"A_Dim",
         {{"lx1", R}, {"ly1", R}, {"lx2", R}, {"ly2", R}, {"tx1", R}, {"ty1", R}, {"tx2", R}, {"ty2", R}, {"m", T}},
         [](TJGdata& d, const Args& a) {
             d.A_Dim(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r, a[6].r, a[7].r, a[8].t);
         }},
        {"A_Solid2",
         {{"x1", R}, {"y1", R}, {"x2", R}, {"y2", R}},
         [](TJGdata& d, const Args& a) { d.A_Solid2(a[0].r, a[1].r, a[2].r, a[3].r); }},
        {"A_Solid3",
         {{"x1", R}, {"y1", R}, {"x2", R}, {"y2", R}, {"x3", R}, {"y3", R}},
         [](TJGdata& d, const Args& a) { d.A_Solid3(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r); }},
        {"A_Solid4",
         {{"x1", R}, {"y1", R}, {"x2", R}, {"y2", R}, {"x3", R}, {"y3", R}, {"x4", R}, {"y4", R}},
         [](TJGdata& d, const Args& a) { d.A_Solid4(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r, a[6].r, a[7].r); }},
        {"A_SolidC",
         {{"x", R}, {"y", R}, {"r", R}, {"h", R}, {"ka", R}, {"sa", R}, {"da", R}, {"cod", I}},
         [](TJGdata& d, const Args& a) { d.A_SolidC(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r, a[6].r, a[7].i); }},
        {"A_SolidD",
         {{"x", R}, {"y", R}, {"r", R}, {"h", R}, {"ka", R}, {"sa", R}, {"da", R}, {"cod", I}},
         [](TJGdata& d, const Args& a) { d.A_SolidD(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r, a[6].r, a[7].i); }},
        {"A_SolidO",
         {{"x", R}, {"y", R}, {"r", R}, {"h", R}, {"ka", R}, {"sa", R}, {"da", R}, {"ri", R}},
         [](TJGdata& d, const Args& a) { d.A_SolidO(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r, a[6].r, a[7].r); }},
        {"A_SolidG",
         {{"x", R}, {"y", R}, {"r", R}, {"h", R}, {"ka", R}, {"sa", R}, {"da", R}, {"ri", R}},
         [](TJGdata& d, const Args& a) { d.A_SolidG(a[0].r, a[1].r, a[2].r, a[3].r, a[4].r, a[5].r, a[6].r, a[7].r); }},
    };
    return kOperations;
}

// Both line readers ask this once args is filled and before the call, so a refused line changes
// nothing in the drawing. Col 10 with SolidCol 255 passes, Col 10 with SolidCol at Keep is
// refused, and Col 3 passes whatever SolidCol is.
bool entAllOverridesSound(const Operation& op, const Args& args)
{
    // Testing the first parameter is enough, because in the table the overrides stand alone in
    // their row. The test for an empty list must come first: front() of an empty vector is
    // undefined, and forms such as S_Init have no parameters.
    if (op.params.empty() || op.params.front().type != ParamType::Overrides)
        return true;
    const TJwwOverrides& o = args[0].o;
    return o.Col != 10 || o.SolidCol != TJwwOverrides::Keep;
}

// A plain line picks its form by this number: S_Init needs 0, S_Col 2, S_Attr 1 or 5, S_EntAll 0
// or 8. It must equal the number of tokens that plainLine then consumes. plainLine takes one token
// for each entry of kOverrideFields, so that array and kOverrideCount have to change together.
int valueCount(const Operation& op)
{
    int n = 0;
    for (const Param& p : op.params)
        n += p.type == ParamType::Overrides ? kOverrideCount : 1;
    return n;
}

// Each name is preceded by exactly one blank, so an operation without parameters gives its bare
// name, "S_Init". plainLine relies on this when it cuts off the name and one more character to get
// the parameters alone.
std::string signature(const Operation& op)
{
    std::string s = op.name;
    for (const Param& p : op.params) {
        if (p.type == ParamType::Overrides) {
            // The overrides are written out as their eight field names, in the order in which
            // plainLine reads them: "S_EntAll LGrp Lay Col Ltp Wid TextCol TextCode SolidCol".
            for (const auto& [name, member] : kOverrideFields)
                s += std::string(" ") + name;
        } else {
            s += std::string(" ") + p.name;
        }
    }
    return s;
}

// This list serves the messages about JSON lines. There the overrides are a single member that
// holds an object, so they appear under their parameter name, "overrides", and are not expanded as
// in signature.
std::string fieldList(const Operation& op)
{
    if (op.params.empty())
        return say(Text::WriteNoFields);
    // The separator is fetched once, ahead of the loop, and put before each name but the first, so
    // a single parameter comes out without one.
    const Said separator = say(Text::WriteFieldSeparator);
    std::string s;
    for (const Param& p : op.params)
        s += (s.empty() ? "" : separator.text) + std::string(p.name);
    return s;
}

// The result is a view into a static list whose pointers lead into the static table, so it stays
// valid after the call and nobody has to free anything.
std::span<const Operation* const> operationsNamed(std::string_view name)
{
    // The table sorted by name, each name's forms in the table's order.
    static const std::vector<const Operation*> kByName = [] {
        // The lambda runs once, on the first call. It collects pointers, not copies, since an
        // Operation owns a vector of parameters; they stay good because the table is const and
        // static.
        std::vector<const Operation*> v;
        for (const Operation& op : operations())
            v.push_back(&op);
        // The sort must be stable to keep the forms of one name in the table's order: jsonLine
        // falls back on the first of them, which for S_Attr is the form with "att". Making one
        // side a string_view compares the characters; two bare const char* would compare their
        // addresses.
        std::stable_sort(v.begin(), v.end(),
                         [](const Operation* a, const Operation* b) { return std::string_view(a->name) < b->name; });
        return v;
    }();
    // The binary search gives the first entry whose name is not less than the one sought. For an
    // unknown name that is merely the place where it would stand, possibly the end, so the loop
    // below still has to compare.
    const auto first = std::lower_bound(kByName.begin(), kByName.end(), name,
                                        [](const Operation* op, std::string_view n) { return op->name < n; });
    // The range grows over the entries with exactly this name. For S_EntAll it covers two forms
    // and stops before S_EntAllp, as whole names are compared. For an unknown name it does not
    // grow, and the span is empty.
    auto last = first;
    while (last != kByName.end() && (*last)->name == name)
        ++last;
    return {first, last};
}

// The lines follow the table, not the sorted list, and an operation with two forms gets a line for
// each: "S_Attr att" and "S_Attr at1 at2 at3 at4 at5".
std::vector<std::string> operationSignatures()
{
    std::vector<std::string> lines;
    for (const Operation& op : operations())
        lines.push_back(signature(op));
    return lines;
}

} // namespace jgtool
