// Counts of an exchange file: its lines, the entities per kind, polylines
// and the layers in use.
#include "check/Check.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

namespace jgtool {

namespace {

// Bounds only the list in the result; unmatchedLines still gives the full count.
constexpr std::size_t kListedUnmatched = 20;

} // namespace

Json fileStats(const std::string& path)
{
    TJGdata jg;
    loadExchangeFile(path, jg);
    const TJwwReadReport& report = jg.ReadReport();
    Json firstUnmatched = Json::array();
    for (std::size_t k = 0; k < report.Unmatched.size() && k < kListedUnmatched; ++k)
        firstUnmatched.push_back(report.Unmatched[k]);

    // Per kind code, and per layer; a dimension counts in its own layer.
    std::array<int, 16> perKind{};
    // The map's order, by group and then by layer, is the order of layersUsed in the result.
    std::map<std::pair<int, int>, int> perLayer;
    // One pass fills both tables. The kind code is used directly as an index, so it must stay
    // below the array's 16 places.
    jg.ForEachEntity([&](TJwwEntKind kind, const auto& e) {
        ++perKind[static_cast<std::size_t>(kind)];
        ++perLayer[{e.att.LGrp, e.att.Lay}];
    });

    Json kinds = Json::object();
    // Kinds that do not occur are listed with 0, so the keys are the same for every file. Place 0
    // of the array is not reported.
    for (int yn = 1; yn <= 15; ++yn)
        kinds[kindName(static_cast<TJwwEntKind>(yn))] = perKind[static_cast<std::size_t>(yn)];

    // The set keeps each polyline number once: lines numbered 1, 1, 2 and 0 give a count of 2
    // polylines and 3 lines, as a number of 0 or less marks no polyline.
    std::set<int> polylines;
    int polylineLines = 0;
    for (const TJwwEntLine& line : jg.Lines()) {
        if (line.CrvNo > 0) {
            polylines.insert(line.CrvNo);
            ++polylineLines;
        }
    }

    Json layersUsed = Json::array();
    for (const auto& [layer, count] : perLayer)
        layersUsed.push_back({{"group", layer.first}, {"layer", layer.second}, {"entities", count}});

    return {{"encoding", encodingName(report.Encoding)},
            {"lines", report.Lines},
            {"blankLines", report.BlankLines},
            {"unmatchedLines", report.UnmatchedLines},
            {"firstUnmatchedLines", firstUnmatched},
            {"EntN", jg.EntN},
            {"kinds", kinds},
            {"polylines", {{"count", polylines.size()}, {"lines", polylineLines}}},
            {"layersUsed", layersUsed}};
}

} // namespace jgtool
