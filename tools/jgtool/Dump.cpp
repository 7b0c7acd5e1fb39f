// The model as JSON: the names are the model's field names, texts are UTF-8,
// entities come in drawing order.
#include "Jgtool.h"

#include <algorithm>
#include <cstddef>
#include <utility>

// Entity records to JSON; found by argument-dependent lookup, so they live
// beside the records in the global namespace.

void to_json(jgtool::Json& j, const TJwwEntAttr& a)
{
    // A braced list of pairs that each start with a string becomes a JSON object. An element of
    // another shape would turn the whole list into an array.
    j = {{"IPNo", a.IPNo}, {"LGrp", a.LGrp}, {"Lay", a.Lay},  {"Col", a.Col},
         {"Ltp", a.Ltp},   {"Wid", a.Wid},   {"Attr", a.Attr}};
}

void to_json(jgtool::Json& j, const TJwwEntLine& e)
{
    // e.att goes through the overload for TJwwEntAttr, so the attributes form a nested object and
    // cannot collide with the entity's own keys.
    j = {{"att", e.att}, {"CrvNo", e.CrvNo}, {"x1", e.x1}, {"y1", e.y1}, {"x2", e.x2}, {"y2", e.y2}};
}

void to_json(jgtool::Json& j, const TJwwEntCircle& e)
{
    j = {{"att", e.att}, {"cx", e.cx}, {"cy", e.cy}, {"cr", e.cr}};
}

void to_json(jgtool::Json& j, const TJwwEntArc& e)
{
    j = {{"att", e.att}, {"cx", e.cx}, {"cy", e.cy}, {"cr", e.cr},
         {"sa", e.sa},   {"ea", e.ea}, {"he", e.he}, {"ka", e.ka}};
}

void to_json(jgtool::Json& j, const TJwwEntText& e)
{
    // The JSON library keeps strings as UTF-8, hence the conversion of the two text fields; the
    // numbers go in as they are.
    j = {{"att", e.att},
         {"no", e.no},
         {"cc", e.cc},
         {"cn", e.cn},
         {"mw", e.mw},
         {"mh", e.mh},
         {"md", e.md},
         {"x1", e.x1},
         {"y1", e.y1},
         {"x2", e.x2},
         {"y2", e.y2},
         {"fo", platform::ToUtf8(e.fo)},
         {"st", platform::ToUtf8(e.st)}};
}

void to_json(jgtool::Json& j, const TJwwEntPnt& e)
{
    j = {{"att", e.att}, {"px", e.px}, {"py", e.py}};
}

void to_json(jgtool::Json& j, const TJwwEntMark& e)
{
    j = {{"att", e.att}, {"px", e.px}, {"py", e.py}, {"bai", e.bai}, {"ang", e.ang}, {"cod", e.cod}};
}

void to_json(jgtool::Json& j, const TJwwEntDim& e)
{
    j = {{"att", e.att}, {"lin", e.lin}, {"txt", e.txt}};
}

void to_json(jgtool::Json& j, const TJwwEntBlk& e)
{
    j = {{"att", e.att}, {"px", e.px}, {"py", e.py}, {"nam", platform::ToUtf8(e.nam)}};
}

void to_json(jgtool::Json& j, const TJwwEntSld2& e)
{
    j = {{"att", e.att}, {"Color", e.Color}, {"x1", e.x1}, {"y1", e.y1}, {"x2", e.x2}, {"y2", e.y2}};
}

void to_json(jgtool::Json& j, const TJwwEntSld3& e)
{
    j = {{"att", e.att}, {"Color", e.Color}, {"x1", e.x1}, {"y1", e.y1},
         {"x2", e.x2},   {"y2", e.y2},       {"x3", e.x3}, {"y3", e.y3}};
}

void to_json(jgtool::Json& j, const TJwwEntSld4& e)
{
    j = {{"att", e.att}, {"Color", e.Color}, {"x1", e.x1}, {"y1", e.y1}, {"x2", e.x2},
         {"y2", e.y2},   {"x3", e.x3},       {"y3", e.y3}, {"x4", e.x4}, {"y4", e.y4}};
}

void to_json(jgtool::Json& j, const TJwwEntSldC& e)
{
    j = {{"att", e.att}, {"Color", e.Color}, {"cx", e.cx}, {"cy", e.cy}, {"cr", e.cr},
         {"he", e.he},   {"ka", e.ka},       {"sa", e.sa}, {"da", e.da}, {"fl", e.fl}};
}

void to_json(jgtool::Json& j, const TJwwEntSldD& e)
{
    // The same keys as for TJwwEntSldC up to "da"; the last one is "ri" here instead of "fl".
    j = {{"att", e.att}, {"Color", e.Color}, {"cx", e.cx}, {"cy", e.cy}, {"cr", e.cr},
         {"he", e.he},   {"ka", e.ka},       {"sa", e.sa}, {"da", e.da}, {"ri", e.ri}};
}

namespace jgtool {

namespace {

// Gathers the drawing-wide values into one object. Two tables are reshaped first: the text styles
// get their number as a field, and the colour table loses its trailing zeros.
Json header(const TJGdata& jg)
{
    Json styles = Json::array();
    // Styles are numbered from 1, so slot 0 of Mojisyu is left out and style 1 lands at array
    // position 0; "no" carries the real number.
    for (int k = 1; k <= 10; ++k) {
        const TextStyle& s = jg.Mojisyu[static_cast<std::size_t>(k)];
        styles.push_back({{"no", k}, {"W", s.W}, {"H", s.H}, {"D", s.D}, {"C", s.C}});
    }
    // The colour values up to the last one that is not 0: the host gives
    // them from the first slot on, and the slots after them are all 0.
    std::size_t rgbCount = jg.RGB.size();
    // The test for 0 must come first: with an unsigned count, rgbCount - 1 would wrap around in an
    // all-zero table. Values 5, 0, 7, 0, 0 give a count of 3, so the zero between colours is kept;
    // a table of zeros gives an empty array.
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

// Reads a table that may be shorter than the caller's fixed range: past the end it gives a default
// value, 0 for a number or an empty text. It returns by value because that default is a temporary.
template <typename T> T tableEntry(const std::vector<T>& table, std::size_t index)
{
    return index < table.size() ? table[index] : T{};
}

Json layerGroups(const TJGdata& jg)
{
    Json groups = Json::array();
    // The range is fixed at 16 rather than taken from the tables, so the output has the same shape
    // even when no names or states were read.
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
            // The layer tables are flat, 16 entries to a group: layer 3 of group 2 is at 2 * 16 +
            // 3 = 35.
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
    // Slot 0 is no point. Slots without flg are skipped, so the array may be shorter than the
    // table: with points 1 and 3 given it holds two entries, and only "no" tells which they are.
    for (std::size_t k = 1; k < jg.IPoints.size(); ++k) {
        const TJwwIndPoint& p = jg.IPoints[k];
        if (p.flg)
            points.push_back({{"no", k}, {"x", p.x}, {"y", p.y}, {"sta", p.sta}});
    }
    return points;
}

} // namespace

// Builds the whole document from a model that has already been read, without changing it.
Json dumpModel(const TJGdata& jg)
{
    // Each entity with its kind name, kind code and list index in front of
    // its own fields.
    Json entities = Json::array();
    for (int i = 0, n = static_cast<int>(jg.Order().size()); i < n; ++i) {
        // The generic lambda is compiled for each record type that VisitEntity passes, so a new
        // entity type needs its own to_json above or this does not build.
        jg.VisitEntity(i, [&](TJwwEntKind kind, const auto& e) {
            Json entity = {{"kind", kindName(kind)}, {"yn", static_cast<int>(kind)}, {"index", jg.Order()[i].no}};
            // update overwrites keys that already exist, so a record must not have a field called
            // "kind", "yn" or "index". The number of a text or mark field can still be "no", as in
            // TJwwEntText.
            entity.update(Json(e));
            entities.push_back(std::move(entity));
        });
    }

    // IPointN and EntN are the model's own fields, not counts of the arrays beside them; IPoints
    // in particular leaves out the slots without flg.
    return {{"encoding", encodingName(jg.ReadReport().Encoding)},
            {"MojiCode", jg.MojiCode},
            {"header", header(jg)},
            {"writingAttributes", writingAttributes(jg)},
            {"WidF", jg.WidF},
            {"layerGroups", layerGroups(jg)},
            {"layers", layers(jg)},
            {"IPointN", jg.IPointN},
            {"IPoints", indicatedPoints(jg)},
            {"EntN", jg.EntN},
            {"entities", entities}};
}

} // namespace jgtool
