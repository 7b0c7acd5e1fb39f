// Counts of an exchange file: its lines, the entities per kind, polylines
// and the layers in use.
#include "Jgtool.h"
#include "RecordCheck.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

namespace jgtool {

namespace {

// Loads one exchange file and boils it down to a JSON summary. While the loader runs, a callback
// classifies the lines one by one; after that, the filled drawing is walked in drawing order for
// kinds and layers, and its line list is scanned separately for polylines. The drawing's own
// counts are not taken on trust: both walks stop at the shorter of the declared count and the real
// list size.
constexpr std::size_t kListedUnmatched = 20;

template <typename T> const TJwwEntAttr* attIn(const std::vector<T>& list, int count, int index)
{
    // The sign test has to come before the cast, which would turn -1 into a huge index. Both the
    // declared count and the list size are tested because they may differ; a bad index gives a
    // null that fileStats skips.
    if (index < 0 || index >= count || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return &list[static_cast<std::size_t>(index)].att;
}

// The common attributes of the entity at a drawing-order entry; for a
// dimension those of the dimension itself.
const TJwwEntAttr* attributesOf(const TJGdata& jg, const TJwwEntNo& e)
{
    switch (e.yn) {
    case 1:
        return attIn(jg.EntLine, jg.EntLineN, e.no);
    case 2:
        return attIn(jg.EntCirc, jg.EntCircN, e.no);
    case 3:
        return attIn(jg.EntArc, jg.EntArcN, e.no);
    case 4:
        return attIn(jg.EntText, jg.EntTextN, e.no);
    case 5:
        return attIn(jg.EntPnt, jg.EntPntN, e.no);
    case 6:
        return attIn(jg.EntMark, jg.EntMarkN, e.no);
    case 7:
        return attIn(jg.EntDim, jg.EntDimN, e.no);
    case 8:
        return attIn(jg.EntBlk, jg.EntBlkN, e.no);
    case 9:
        return attIn(jg.EntSld2, jg.EntSld2N, e.no);
    case 10:
        return attIn(jg.EntSld3, jg.EntSld3N, e.no);
    case 11:
        return attIn(jg.EntSld4, jg.EntSld4N, e.no);
    case 12:
        return attIn(jg.EntSldC, jg.EntSldCN, e.no);
    case 13:
        return attIn(jg.EntSldE, jg.EntSldEN, e.no);
    case 14:
        return attIn(jg.EntSldO, jg.EntSldON, e.no);
    case 15:
        return attIn(jg.EntSldG, jg.EntSldGN, e.no);
    default:
        return nullptr;
    }
}

} // namespace

Json fileStats(const std::string& path)
{
    int lines = 0, blank = 0, unmatched = 0;
    Json firstUnmatched = Json::array();
    auto onLine = [&](std::u16string_view line) {
        // Counting comes before classifying, so the listed line numbers start at 1.
        ++lines;
        switch (classifyLine(line)) {
        case LineKind::Blank:
            ++blank;
            break;
        case LineKind::Unmatched:
            ++unmatched;
            // The list stops at 20 line numbers, but unmatched goes on counting past it.
            if (firstUnmatched.size() < kListedUnmatched)
                firstUnmatched.push_back(lines);
            break;
        case LineKind::Record:
            break;
        }
    };
    TJGdata jg;
    platform::TextEncoding encoding = platform::TextEncoding::Ansi;
    loadExchangeFile(path, jg, encoding, onLine);

    std::array<int, 16> perKind{}; // by kind code; 0 gathers unknown codes
    std::map<std::pair<int, int>, int> perLayer;
    const std::size_t n = jg.EntN > 0 ? std::min(static_cast<std::size_t>(jg.EntN), jg.EntNo.size()) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TJwwEntNo& entry = jg.EntNo[i];
        // A kind code outside 1 to 15 lands in slot 0: code 17 raises perKind[0] instead of
        // indexing past the array.
        ++perKind[entry.yn >= 1 && entry.yn <= 15 ? static_cast<std::size_t>(entry.yn) : 0];
        // An entry whose index points nowhere still counts towards its kind but towards no layer,
        // so the layer totals can be lower than the kind totals.
        if (const TJwwEntAttr* att = attributesOf(jg, entry))
            ++perLayer[{att->LGrp, att->Lay}];
    }

    Json kinds = Json::object();
    for (int yn = 1; yn <= 15; ++yn)
        kinds[kindName(yn)] = perKind[static_cast<std::size_t>(yn)];
    if (perKind[0] > 0)
        kinds["unknown"] = perKind[0];

    std::set<int> polylines;
    int polylineLines = 0;
    for (int i = 0; i < jg.EntLineN && static_cast<std::size_t>(i) < jg.EntLine.size(); ++i) {
        const int crv = jg.EntLine[static_cast<std::size_t>(i)].CrvNo;
        // Lines with CrvNo 3, 3, 5 and 0 give two polylines and three polyline lines.
        if (crv > 0) {
            polylines.insert(crv);
            ++polylineLines;
        }
    }

    Json layersUsed = Json::array();
    // The map's key order sorts the output by group, then by layer.
    for (const auto& [layer, count] : perLayer)
        layersUsed.push_back({{"group", layer.first}, {"layer", layer.second}, {"entities", count}});

    return {{"encoding", encodingName(encoding)},
            {"lines", lines},
            {"blankLines", blank},
            {"unmatchedLines", unmatched},
            {"firstUnmatchedLines", firstUnmatched},
            {"EntN", jg.EntN},
            {"kinds", kinds},
            {"polylines", {{"count", polylines.size()}, {"lines", polylineLines}}},
            {"layersUsed", layersUsed}};
}

} // namespace jgtool
