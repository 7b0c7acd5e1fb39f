// The drawing as JSON, all but its entities: the names are the model's
// field names, texts are UTF-8.
#include "read/Read.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace jgtool {

namespace {

// Gathers a drawing's settings into one JSON object. drawingSettings puts together the parts built
// by the other functions here, each of which only reads the TJGdata it is given. Of the entities,
// only their count, EntN, goes in. Layer groups and layers are written in full even when their
// tables are short.
Json header(const TJGdata& jg)
{
    Json styles = Json::array();
    // The style number is itself the index into Mojisyu, so slot 0 is not written.
    for (int k = 1; k <= 10; ++k) {
        const TextStyle& s = jg.Mojisyu[static_cast<std::size_t>(k)];
        styles.push_back({{"no", k}, {"W", s.W}, {"H", s.H}, {"D", s.D}, {"C", s.C}});
    }
    // The colour values up to the last one that is not 0: the host gives
    // them from the first slot on, and the slots after them are all 0.
    std::size_t rgbCount = jg.RGB.size();
    // Only trailing zeros go: 5, 0, 7, 0, 0 leaves a count of 3 and writes 5, 0, 7. All zeros give
    // an empty array. The test for 0 must come first, since rgbCount is unsigned and rgbCount - 1
    // would wrap.
    while (rgbCount > 0 && jg.RGB[rgbCount - 1] == 0)
        --rgbCount;
    return {{"ZumenFile", platform::ToUtf8(jg.ZumenFile)},
            {"Jikukaku", jg.Jikukaku},
            {"LGrpScale", jg.LGrpScale},
            {"ZumenXsize", jg.ZumenXsize},
            {"ZumenYsize", jg.ZumenYsize},
            {"Mojisyu", styles},
            {"RGB", std::vector<int>(jg.RGB.begin(), jg.RGB.begin() + static_cast<std::ptrdiff_t>(rgbCount))},
            {"Zusun", jg.Zusun},
            {"AreaX1", jg.AreaX1},
            {"AreaY1", jg.AreaY1},
            {"AreaX2", jg.AreaX2},
            {"AreaY2", jg.AreaY2}};
}

Json writingAttributes(const TJGdata& jg)
{
    // Each inner pair begins with a string, which is what makes the braces an object and not an
    // array.
    return {{"CurLGrp", jg.CurLGrp},
            {"CurLay", jg.CurLay},
            {"CurCol", jg.CurCol},
            {"CurLtp", jg.CurLtp},
            {"CurWid", jg.CurWid},
            {"CurMjs", jg.CurMjs},
            {"CurMjsW", jg.CurMjsW},
            {"CurMjsH", jg.CurMjsH},
            {"CurMjsD", jg.CurMjsD},
            {"CurMjsC", jg.CurMjsC},
            {"CurFont", platform::ToUtf8(jg.CurFont)}};
}

// An index past the end gives 0 or an empty string, so a short or empty table is no error. The
// result is a copy, because a reference to the temporary T{} would dangle.
template <typename T> T tableEntry(const std::vector<T>& table, std::size_t index)
{
    return index < table.size() ? table[index] : T{};
}

Json layerGroups(const TJGdata& jg)
{
    Json groups = Json::array();
    for (std::size_t g = 0; g < 16; ++g)
        groups.push_back({{"group", g},
                          {"state", tableEntry(jg.LGrpStat, g)},
                          {"name", platform::ToUtf8(tableEntry(jg.LGrpName, g))}});
    return groups;
}

Json layers(const TJGdata& jg)
{
    Json result = Json::array();
    for (std::size_t g = 0; g < 16; ++g) {
        for (std::size_t l = 0; l < 16; ++l) {
            // The layer tables are flat, sixteen layers to a group: group 2, layer 3 is entry 35.
            const std::size_t at = g * 16 + l;
            result.push_back({{"group", g},
                              {"layer", l},
                              {"state", tableEntry(jg.LayStat, at)},
                              {"name", platform::ToUtf8(tableEntry(jg.LayName, at))}});
        }
    }
    return result;
}

// The indicated points the host gave, by point number.
Json indicatedPoints(const TJGdata& jg)
{
    Json points = Json::array();
    // Slot 0 is passed over, and an empty table ends the loop at once. Points whose flg is not set
    // are left out, so the numbers in "no" can have gaps and a reader must go by them, not by the
    // place in the array.
    for (std::size_t k = 1; k < jg.IPoints.size(); ++k) {
        const TJwwIndPoint& p = jg.IPoints[k];
        if (p.flg)
            points.push_back({{"no", k}, {"x", p.x}, {"y", p.y}, {"sta", p.sta}});
    }
    return points;
}

} // namespace

Json drawingSettings(const TJGdata& jg)
{
    // Uses the report that jg itself holds; the other overload lets a caller put a different one
    // beside the same drawing.
    return drawingSettings(jg, jg.ReadReport());
}

Json drawingSettings(const TJGdata& jg, const TJwwReadReport& report)
{
    // IPointN is written as stored and not counted from the IPoints array, so the two can differ.
    return {{"format", kReadFormat},
            {"kind", "drawing"},
            {"report", readReport(report)},
            {"MojiCode", jg.MojiCode},
            {"header", header(jg)},
            {"writingAttributes", writingAttributes(jg)},
            {"WidF", jg.WidF},
            {"layerGroups", layerGroups(jg)},
            {"layers", layers(jg)},
            {"IPointN", jg.IPointN},
            {"IPoints", indicatedPoints(jg)},
            {"EntN", jg.EntN}};
}

} // namespace jgtool
