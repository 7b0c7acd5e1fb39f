// Arbitrary bytes as the operations of "jgtool write": plain lines, JSON
// lines and entity lines, carried out by the code write uses on a drawing
// read from a small exchange file and started with S_Init. For every input
// write accepts, the same steps are made again directly on a second drawing
// prepared the same way, and the saved bytes must be the same.
//
// Operations are replayed by their names and values through a dispatch of
// this file's own, written from the public header: a parameter the table
// decodes into the wrong value, or an operation it calls under the wrong
// name or overload, gives other bytes. A run of entity lines is replayed
// as write documents it: the run's records stand in for the drawing's own
// entities while S_EntAll (S_EntAllp) writes them. The records themselves
// come from write's decoding, so the fields of an entity line are checked
// only for not crashing; the comparison covers where and with which
// attributes the run lands among the operations.
#include "write/Write.h"

#include <JwwGaibu/JwwGaibu.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Small, but with a layer group and layer set, settings to change and a
// few entities of the selection that must stay where they are.
constexpr std::string_view kExchangeFile = "hq\r\n"
                                           "hk 0\r\n"
                                           "hs 100 100 50 100 100 100 100 100 100 100 100 100 100 100 100 1\r\n"
                                           "hzs 420 297\r\n"
                                           "hcw 2 2.5 3 3.5 4 5 6 7 8 10\r\n"
                                           "hch 2 2.5 3 3.5 4 5 6 7 8 10\r\n"
                                           "hcd 0 0 0.5 0.5 0.5 0.5 1 1 1 1\r\n"
                                           "hcc 1 2 2 2 2 2 2 2 2 2\r\n"
                                           "lg2 1\r\n"
                                           "ly3 2\r\n"
                                           "lc2\r\n"
                                           "lt1\r\n"
                                           "lw1\r\n"
                                           "0 0 100 0\r\n"
                                           "ci 50 50 10\r\n"
                                           "pt 5 5\r\n"
                                           "sl 0 0 10 0 10 10 0 10\r\n";

constexpr std::size_t kMaxSize = 8192;
constexpr int kMaxLines = 64;

// What write told of, in order.
struct Step {
    std::string name; // empty for a run of entities
    std::size_t params = 0;
    jgtool::Args args;
    TJGdata run; // the run's entities
    bool polylines = false;
};

// The entity lists of two drawings exchanged, with their counts and drawing
// orders, field by field as the header declares them.
void swapEntities(TJGdata& a, TJGdata& b)
{
    std::swap(a.EntN, b.EntN);
    std::swap(a.EntNo, b.EntNo);
#define JGFUZZ_SWAP(list) std::swap(a.list, b.list), std::swap(a.list##N, b.list##N)
    JGFUZZ_SWAP(EntLine);
    JGFUZZ_SWAP(EntCirc);
    JGFUZZ_SWAP(EntArc);
    JGFUZZ_SWAP(EntText);
    JGFUZZ_SWAP(EntPnt);
    JGFUZZ_SWAP(EntMark);
    JGFUZZ_SWAP(EntDim);
    JGFUZZ_SWAP(EntBlk);
    JGFUZZ_SWAP(EntSld2);
    JGFUZZ_SWAP(EntSld3);
    JGFUZZ_SWAP(EntSld4);
    JGFUZZ_SWAP(EntSldC);
    JGFUZZ_SWAP(EntSldE);
    JGFUZZ_SWAP(EntSldO);
    JGFUZZ_SWAP(EntSldG);
#undef JGFUZZ_SWAP
}

void copyEntities(const TJGdata& from, TJGdata& to)
{
    to.EntN = from.EntN;
    to.EntNo = from.EntNo;
#define JGFUZZ_COPY(list) to.list = from.list, to.list##N = from.list##N
    JGFUZZ_COPY(EntLine);
    JGFUZZ_COPY(EntCirc);
    JGFUZZ_COPY(EntArc);
    JGFUZZ_COPY(EntText);
    JGFUZZ_COPY(EntPnt);
    JGFUZZ_COPY(EntMark);
    JGFUZZ_COPY(EntDim);
    JGFUZZ_COPY(EntBlk);
    JGFUZZ_COPY(EntSld2);
    JGFUZZ_COPY(EntSld3);
    JGFUZZ_COPY(EntSld4);
    JGFUZZ_COPY(EntSldC);
    JGFUZZ_COPY(EntSldE);
    JGFUZZ_COPY(EntSldO);
    JGFUZZ_COPY(EntSldG);
#undef JGFUZZ_COPY
}

// Calls the published operation of that name and number of parameters
// with the values write decoded; false for one this dispatch does not know.
bool call(TJGdata& d, std::string_view n, std::size_t count, const jgtool::Args& a)
{
    const auto i = [&](std::size_t k) { return a[k].i; };
    const auto r = [&](std::size_t k) { return a[k].r; };
    const auto t = [&](std::size_t k) { return std::u16string_view(a[k].t); };
    // clang-format off
    if (n == "SendMem") d.SendMem(t(0));
    else if (n == "StopJwwGaibu") d.StopJwwGaibu();
    else if (n == "S_Init") d.S_Init();
    else if (n == "S_Comment") d.S_Comment(t(0));
    else if (n == "S_Area") d.S_Area();
    else if (n == "S_LGrp") d.S_LGrp(i(0));
    else if (n == "S_Lay") d.S_Lay(i(0));
    else if (n == "S_Col") d.S_Col(i(0), i(1));
    else if (n == "S_Ltp") d.S_Ltp(i(0), i(1));
    else if (n == "S_Wid") d.S_Wid(i(0));
    else if (n == "S_Mjs") d.S_Mjs(i(0), r(1), r(2), r(3), i(4), i(5));
    else if (n == "S_Mbs") d.S_Mbs(i(0));
    else if (n == "S_Font") d.S_Font(t(0));
    else if (n == "S_PCol") d.S_PCol(i(0), i(1));
    else if (n == "S_SCol") d.S_SCol(i(0));
    else if (n == "S_SColRGB") d.S_SColRGB(i(0), i(1), i(2));
    else if (n == "S_Attr" && count == 1) d.S_Attr(i(0));
    else if (n == "S_Attr" && count == 5) d.S_Attr(i(0), i(1), i(2), i(3), i(4));
    else if (n == "S_Line") d.S_Line(r(0), r(1), r(2), r(3));
    else if (n == "S_PLineStart") d.S_PLineStart();
    else if (n == "S_PLineEnd") d.S_PLineEnd();
    else if (n == "S_PLineSet") d.S_PLineSet(r(0), r(1), r(2), r(3));
    else if (n == "S_PLine") d.S_PLine();
    else if (n == "S_PLineReset") d.S_PLineReset();
    else if (n == "S_Ten") d.S_Ten(r(0), r(1));
    else if (n == "S_Mark") d.S_Mark(r(0), r(1), r(2), r(3), i(4));
    else if (n == "S_Circle") d.S_Circle(r(0), r(1), r(2));
    else if (n == "S_Arc") d.S_Arc(r(0), r(1), r(2), r(3), r(4), r(5), r(6));
    else if (n == "S_Text") d.S_Text(i(0), r(1), r(2), r(3), r(4), t(5));
    else if (n == "S_Dim") d.S_Dim(r(0), r(1), r(2), r(3), r(4), r(5), r(6), r(7), t(8));
    else if (n == "S_Solid2") d.S_Solid2(r(0), r(1), r(2), r(3));
    else if (n == "S_Solid3") d.S_Solid3(r(0), r(1), r(2), r(3), r(4), r(5));
    else if (n == "S_Solid4") d.S_Solid4(r(0), r(1), r(2), r(3), r(4), r(5), r(6), r(7));
    else if (n == "S_SolidC") d.S_SolidC(r(0), r(1), r(2), r(3), r(4), r(5), r(6), i(7));
    else if (n == "S_SolidD") d.S_SolidD(r(0), r(1), r(2), r(3), r(4), r(5), r(6), i(7));
    else if (n == "S_SolidO") d.S_SolidO(r(0), r(1), r(2), r(3), r(4), r(5), r(6), r(7));
    else if (n == "S_SolidG") d.S_SolidG(r(0), r(1), r(2), r(3), r(4), r(5), r(6), r(7));
    else if ((n == "S_EntAll" || n == "S_EntAllp") && count == 0) {
        if (n == "S_EntAll") d.S_EntAll(); else d.S_EntAllp();
    } else if ((n == "S_EntAll" || n == "S_EntAllp") && count == 1) {
        // The overloads of eight numbers, in the order the header gives.
        const TJwwOverrides& o = a[0].o;
        if (n == "S_EntAll")
            d.S_EntAll(o.LGrp, o.Lay, o.Col, o.Ltp, o.Wid, o.TextCol, o.TextCode, o.SolidCol);
        else
            d.S_EntAllp(o.LGrp, o.Lay, o.Col, o.Ltp, o.Wid, o.TextCol, o.TextCode, o.SolidCol);
    }
    else if (n == "A_LGrp") d.A_LGrp(i(0));
    else if (n == "A_Lay") d.A_Lay(i(0));
    else if (n == "A_Col") d.A_Col(i(0), i(1));
    else if (n == "A_Ltp") d.A_Ltp(i(0), i(1));
    else if (n == "A_Wid") d.A_Wid(i(0));
    else if (n == "A_Mjs") d.A_Mjs(i(0), r(1), r(2), r(3), i(4), i(5));
    else if (n == "A_Mbs") d.A_Mbs(i(0));
    else if (n == "A_Font") d.A_Font(t(0));
    else if (n == "A_PCol") d.A_PCol(i(0), i(1));
    else if (n == "A_SCol") d.A_SCol(i(0));
    else if (n == "A_SColRGB") d.A_SColRGB(i(0), i(1), i(2));
    else if (n == "A_Attr") d.A_Attr(i(0));
    else if (n == "A_Line") d.A_Line(r(0), r(1), r(2), r(3));
    else if (n == "A_Ten") d.A_Ten(r(0), r(1));
    else if (n == "A_Mark") d.A_Mark(r(0), r(1), r(2), r(3), i(4));
    else if (n == "A_Circle") d.A_Circle(r(0), r(1), r(2));
    else if (n == "A_Arc") d.A_Arc(r(0), r(1), r(2), r(3), r(4), r(5), r(6));
    else if (n == "A_Text") d.A_Text(i(0), r(1), r(2), r(3), r(4), t(5));
    else if (n == "A_Dim") d.A_Dim(r(0), r(1), r(2), r(3), r(4), r(5), r(6), r(7), t(8));
    else if (n == "A_Solid2") d.A_Solid2(r(0), r(1), r(2), r(3));
    else if (n == "A_Solid3") d.A_Solid3(r(0), r(1), r(2), r(3), r(4), r(5));
    else if (n == "A_Solid4") d.A_Solid4(r(0), r(1), r(2), r(3), r(4), r(5), r(6), r(7));
    else if (n == "A_SolidC") d.A_SolidC(r(0), r(1), r(2), r(3), r(4), r(5), r(6), i(7));
    else if (n == "A_SolidD") d.A_SolidD(r(0), r(1), r(2), r(3), r(4), r(5), r(6), i(7));
    else if (n == "A_SolidO") d.A_SolidO(r(0), r(1), r(2), r(3), r(4), r(5), r(6), r(7));
    else if (n == "A_SolidG") d.A_SolidG(r(0), r(1), r(2), r(3), r(4), r(5), r(6), r(7));
    else return false;
    // clang-format on
    return true;
}

void prepare(TJGdata& d)
{
    if (!d.OpenTempBytes(kExchangeFile) || d.EntN == 0)
        std::abort(); // the fixed file itself must read
    d.S_Init();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxSize)
        return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    int lines = 0;
    for (const char c : input)
        lines += c == '\n' || c == '\r';
    if (lines > kMaxLines)
        return 0;

    // A first byte 1..3 picks the options: 1 polylines, 2 the ANSI code
    // page for input without a mark, 3 both.
    jgtool::WriteOptions options;
    if (!input.empty() && input[0] >= 1 && input[0] <= 3) {
        options.polylines = (input[0] & 1) != 0;
        options.ansi = (input[0] & 2) != 0;
        input.remove_prefix(1);
    }

    std::deque<Step> steps; // a drawing neither copies nor moves
    jgtool::WriteObserver observer;
    observer.operation = [&](const jgtool::Operation& op, const jgtool::Args& args) {
        Step& s = steps.emplace_back();
        s.name = op.name;
        s.params = op.params.size();
        s.args = args;
    };
    observer.entities = [&](const TJGdata& run, bool polylines) {
        Step& s = steps.emplace_back();
        copyEntities(run, s.run);
        s.polylines = polylines;
    };
    options.observer = &observer;

    TJGdata jg;
    prepare(jg);
    // In pieces of a size the input picks, so that lines cross the reads.
    const std::size_t piece = 1 + size % 64;
    std::size_t at = 0;
    try {
        jgtool::runOperations(
            jg,
            [&](char* buffer, std::size_t room) {
                const std::size_t n = std::min({room, piece, input.size() - at});
                input.copy(buffer, n, at);
                at += n;
                return static_cast<std::ptrdiff_t>(n);
            },
            "fuzz", options);
    } catch (const jgtool::Failure&) {
        return 0; // a rejected input
    }

    TJGdata direct;
    prepare(direct);
    for (Step& s : steps) {
        if (!s.name.empty()) {
            if (!call(direct, s.name, s.params, s.args))
                __builtin_trap(); // an operation the header does not declare
            continue;
        }
        swapEntities(direct, s.run);
        if (s.polylines)
            direct.S_EntAllp();
        else
            direct.S_EntAll();
        swapEntities(direct, s.run);
    }
    if (jg.SaveTempBytes() != direct.SaveTempBytes())
        __builtin_trap();
    // The drawing's own entities are where they were.
    if (jg.EntN != direct.EntN || jg.EntLineN != direct.EntLineN || jg.EntCircN != direct.EntCircN ||
        jg.EntPntN != direct.EntPntN || jg.EntSld4N != direct.EntSld4N)
        __builtin_trap();
    return 0;
}
