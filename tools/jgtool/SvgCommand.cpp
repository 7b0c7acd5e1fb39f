// "svg": a picture of the selection in an exchange file, and beside it what
// a command file adds to the drawing.
#include "Jgtool.h"
#include "JwwCommands.h"
#include "Svg.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

namespace jgtool {

namespace {

// Keeps only the last part of the path, so labels and title show "plan.txt" for "jobs/plan.txt".
// The detour over UTF-16 keeps names outside ASCII independent of the system's narrow encoding.
std::string baseName(const std::string& path)
{
    return platform::ToUtf8(std::filesystem::path(platform::FromUtf8(path)).filename().u16string());
}

// Only 1 takes the singular: 0 gives "0 entities".
std::string entities(int n)
{
    return std::to_string(n) + (n == 1 ? " entity" : " entities");
}

// Reads the host's exchange file. Whether it gave the paper size and the
// selection area shows in the fields the reader leaves untouched otherwise.
SvgPanel loadSelection(const std::string& path, TJGdata& jg)
{
    // NaN marks a field as not given, because 0 could be a real value in the file. It compares
    // unequal even to itself, hence std::isnan in the tests below.
    constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();
    // Kept so that a file without a paper size leaves the drawing with the size it came in with.
    const double paperX = jg.ZumenXsize, paperY = jg.ZumenYsize;
    jg.ZumenXsize = kUnset;
    jg.AreaX1 = kUnset;
    loadExchangeFile(path, jg);
    const TJwwReadReport& report = jg.ReadReport();
    if (report.Lines == 0)
        throw Failure{path + " is empty: no exchange file of the host", kExitUsage};
    // The host writes nothing but records; a file of mostly other lines is
    // something else, whatever few lines happen to read as records.
    const std::int64_t filled = report.Lines - report.BlankLines;
    const std::string unmatched = std::to_string(report.UnmatchedLines) + " of " + std::to_string(filled) + " lines";
    // Strictly more than half must fail to match: 6 of 10 filled lines are refused, 5 of 10 are
    // drawn with the warning below.
    if (report.UnmatchedLines * 2 > filled)
        throw Failure{path + " holds no record of the host (" + unmatched + " fit none): no exchange file of the host",
                      kExitUsage};
    // Goes to stderr because standard output may be carrying the picture itself.
    if (report.UnmatchedLines > 0)
        std::fprintf(stderr, "jgtool: %s: %s fit no record and are not drawn (jgtool stats lists them)\n", path.c_str(),
                     unmatched.c_str());
    SvgPanel panel;
    // The panel only points at the caller's drawing, which must outlive every copy of the panel.
    panel.drawing = &jg;
    panel.paper = !std::isnan(jg.ZumenXsize);
    // The mark must not stay behind: emptyLike copies these fields into the second drawing, and a
    // NaN would spread through any arithmetic on them.
    if (!panel.paper)
        jg.ZumenXsize = paperX, jg.ZumenYsize = paperY;
    panel.area = !std::isnan(jg.AreaX1);
    if (!panel.area)
        jg.AreaX1 = 0;
    return panel;
}

// Uses the picture up, as next hands out each block once.
void writeStandardOutput(SvgPicture& picture)
{
    std::string_view block;
    while (picture.next(block)) {
        if (std::fwrite(block.data(), 1, block.size(), stdout) != block.size())
            throw Failure{"cannot write standard output", kExitOutput};
    }
    // Output is buffered, so a full disk may show only here, after every fwrite has reported
    // success.
    if (std::fflush(stdout) != 0)
        throw Failure{"cannot write standard output", kExitOutput};
}

} // namespace

void drawSvg(const std::string& in, const std::string& result, const std::string& out)
{
    auto selection = std::make_unique<TJGdata>();
    SvgPanel before = loadSelection(in, *selection);
    std::vector<SvgPanel> panels;
    std::string title = baseName(in);
    std::unique_ptr<TJGdata> added;
    if (result.empty()) {
        before.label = baseName(in) + ": the selection, " + entities(selection->EntN);
        panels.push_back(before);
    } else {
        // What the host adds: the commands carried out from the host's
        // writing attributes, on the same sheet and scales.
        added = std::make_unique<TJGdata>();
        added->LGrpScale = selection->LGrpScale;
        added->ZumenXsize = selection->ZumenXsize;
        added->ZumenYsize = selection->ZumenYsize;
        added->CurLGrp = selection->CurLGrp;
        added->AreaX1 = selection->AreaX1, added->AreaY1 = selection->AreaY1;
        added->AreaX2 = selection->AreaX2, added->AreaY2 = selection->AreaY2;
        TJwwCommandScan scan;
        if (!ReplayCommandFile(existingFile(result), *added, HostAttrOf(*selection), scan))
            throw Failure{"cannot read " + result, kExitUsage};
        if (scan.Commands == 0 && scan.ProblemCount > 0)
            throw Failure{result + " holds no command the library writes (jgtool check " + result + " tells why)",
                          kExitUsage};
        if (scan.ProblemCount > 0)
            std::fprintf(stderr,
                         "jgtool: %s: %lld problems; lines that are no command are not drawn (see jgtool check)\n",
                         result.c_str(), static_cast<long long>(scan.ProblemCount));
        before.label = "Before: the selection in " + baseName(in) + ", " + entities(selection->EntN);
        SvgPanel after = before;
        after.drawing = added.get();
        after.label = "After: what " + baseName(result) + " adds, " + entities(added->EntN);
        panels = {before, after};
        title += " and " + baseName(result);
    }
    SvgPicture picture(std::move(panels), title);
    if (out.empty())
        writeStandardOutput(picture);
    else if (!WriteSvgFile(picture, platform::FromUtf8(out)))
        throw Failure{"cannot write " + out, kExitOutput};
}

} // namespace jgtool
