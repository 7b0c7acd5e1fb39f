// "svg": a picture of the selection in an exchange file, and what a command
// file adds to it, beside it or over it in colour.
#include "svg/SvgCommand.h"

#include "common/Jgtool.h"
#include <JwwGaibu/JwwCommands.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

namespace jgtool {

namespace {

std::string baseName(const std::string& path)
{
    return platform::ToUtf8(std::filesystem::path(platform::FromUtf8(path)).filename().u16string());
}

std::string entities(int n)
{
    return std::to_string(n) + (n == 1 ? " entity" : " entities");
}

// Reads the host's exchange file. Whether it gave the paper size and the
// selection area shows in the fields the reader leaves untouched otherwise.
SvgPanel loadSelection(const std::string& path, TJGdata& jg)
{
    constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();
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
    if (report.UnmatchedLines * 2 > filled)
        throw Failure{path + " holds no record of the host (" + unmatched + " fit none): no exchange file of the host",
                      kExitUsage};
    if (report.UnmatchedLines > 0)
        printNote(path + ": " + unmatched + " fit no record and are not drawn (jgtool stats lists them)");
    SvgPanel panel;
    panel.drawing = &jg;
    panel.paper = !std::isnan(jg.ZumenXsize);
    if (!panel.paper)
        jg.ZumenXsize = paperX, jg.ZumenYsize = paperY;
    panel.area = !std::isnan(jg.AreaX1);
    if (!panel.area)
        jg.AreaX1 = 0;
    return panel;
}

void writeStandardOutput(SvgPicture& picture)
{
    std::string_view block;
    while (picture.next(block)) {
        if (std::fwrite(block.data(), 1, block.size(), stdout) != block.size())
            throw Failure{"cannot write standard output", kExitOutput};
    }
    if (std::fflush(stdout) != 0)
        throw Failure{"cannot write standard output", kExitOutput};
}

// An empty drawing on the selection's sheet, scales and area, which the
// host adds the commands to.
std::unique_ptr<TJGdata> emptyLike(const TJGdata& selection)
{
    auto d = std::make_unique<TJGdata>();
    d->LGrpScale = selection.LGrpScale;
    d->ZumenXsize = selection.ZumenXsize;
    d->ZumenYsize = selection.ZumenYsize;
    d->CurLGrp = selection.CurLGrp;
    d->AreaX1 = selection.AreaX1, d->AreaY1 = selection.AreaY1;
    d->AreaX2 = selection.AreaX2, d->AreaY2 = selection.AreaY2;
    return d;
}

} // namespace

void drawSvg(const SvgRequest& request)
{
    auto selection = std::make_unique<TJGdata>();
    SvgPanel before = loadSelection(request.in, *selection);
    const std::string in = baseName(request.in);
    const std::string chosen = "the selection in " + in + ", " + entities(selection->EntN);
    std::vector<SvgPanel> panels;
    SvgLayout layout;
    layout.width = request.width;
    std::string title = in;
    std::unique_ptr<TJGdata> added;
    if (request.result.empty()) {
        before.label = in + ": the selection, " + entities(selection->EntN);
        panels.push_back(before);
    } else {
        // What the host adds: the commands carried out from the host's
        // writing attributes, on the same sheet and scales.
        added = emptyLike(*selection);
        TJwwReplay replay(*added, HostAttrOf(*selection));
        bool stored = true;
        const CommandFileRead read =
            readCommandFile(request.result, [&](const TJwwCommand& c) { stored = replay.Apply(c) && stored; });
        const TJwwCommandScan& scan = read.scan;
        const std::string result = baseName(request.result);
        title += " and " + result;
        if (!stored)
            throw Failure{"cannot read " + request.result + ": out of memory", kExitUsage};
        if (read.hostRecords) {
            // The records read as commands would draw the selection again.
            added = emptyLike(*selection);
            printNote(request.result + " is the exchange file as the host wrote it, not commands: nothing is added "
                                       "(the host treats it as cancelled)");
        } else if (scan.Commands == 0 && scan.ProblemCount > 0) {
            throw Failure{request.result + " holds no command the library writes (jgtool check " + request.result +
                              " tells why)",
                          kExitUsage};
        } else if (scan.ProblemCount > 0) {
            printNote(request.result + ": " + std::to_string(scan.ProblemCount) +
                      " problems; lines that are no command are not drawn (see jgtool check)");
        }
        const std::string adds = "what " + result + " adds when the host carries it out, " + entities(added->EntN);
        const std::string cancelled = result + " is the exchange file as the host wrote it, not commands: the "
                                               "program wrote nothing back, and the host treats it as cancelled.";
        if (request.overlay) {
            before.grey = true;
            if (read.hostRecords) {
                before.label =
                    "The selection in " + in + " (grey). Nothing added: the host treats " + result + " as cancelled";
                layout.note = "Grey: " + chosen + ". Nothing in colour: " + cancelled;
            } else {
                before.overlay = added.get();
                before.label = "The selection in " + in + " (grey) and what " + result + " adds (colour)";
                layout.note = "Grey: " + chosen + ". Colour: " + adds + ".";
            }
            panels = {before};
        } else {
            before.label = "Before: " + chosen;
            SvgPanel after = before;
            after.drawing = added.get();
            if (read.hostRecords) {
                after.label = "After: nothing added; the host treats " + result + " as cancelled";
                after.message = "Nothing added. " + cancelled;
                layout.note = "Left: " + chosen + ". Right: nothing, because " + cancelled;
            } else {
                after.label = "After: what " + result + " adds, " + entities(added->EntN);
                layout.note = "Left: " + chosen + ". Right, at the same scale: " + adds + ".";
            }
            panels = {before, after};
        }
    }
    SvgPicture picture(std::move(panels), title, std::move(layout));
    if (request.out.empty())
        writeStandardOutput(picture);
    else if (!WriteSvgFile(picture, platform::FromUtf8(request.out)))
        throw Failure{"cannot write " + request.out, kExitOutput};
}

Command addSvgCommand(CLI::App& app)
{
    struct Arguments {
        SvgRequest request;
        std::string width;
    };
    auto a = std::make_shared<Arguments>();
    auto* svg = app.add_subcommand("svg", "Draw the selection of an exchange file as SVG");
    svg->add_option("IN", a->request.in, "The exchange file as the host wrote it")->required()->type_name("");
    auto* resultOption = svg->add_option("--result", a->request.result,
                                         "A command file: draw what it adds, beside the selection or over it")
                             ->type_name("CMDFILE");
    svg->add_flag("--overlay", a->request.overlay,
                  "With --result: one panel, the selection in light grey and what CMDFILE adds over it in colour")
        ->needs(resultOption);
    svg->add_option("--width", a->width,
                    "The picture's width in pixels, 200 to 100000 (default " + std::to_string(kSvgDefaultWidth) +
                        ": it fits a browser window of 1200)")
        ->type_name("PX");
    svg->add_option("-o,--output", a->request.out, "Write to OUT, replaced atomically, instead of standard output")
        ->type_name("OUT.svg");
    svg->footer("Draws every entity of IN with y up: lines and polylines, circles, arcs (flattened and tilted), "
                "texts at their size and direction in their font, dimensions, points, marks, solids filled with "
                "their colour, blocks as a square with their name; colours as the host shows them on a white "
                "sheet, line types as dashes, widths; the paper outline and the selection area when IN gives "
                "them. The frame holds the selection area and the entities; texts are as large as the host draws "
                "them (size on paper times their layer group's scale) and stand out of the frame rather than "
                "shrink the drawing. With --result, what the commands of CMDFILE add when the host carries them "
                "out: in a second panel at the same scale (before and after side by side), or with --overlay in "
                "colour over the selection in grey, so that a moved or replaced entity shows where it was and "
                "where it is. When CMDFILE is the exchange file as the host wrote it (the program wrote nothing "
                "back), the picture says that nothing is added and that the host treats the file as cancelled.");
    return {svg, [svg, a] {
                if (svg->count("--output") > 0 && a->request.out.empty())
                    throw Failure{"--output: the file name is empty", kExitUsage};
                if (svg->count("--result") > 0 && a->request.result.empty())
                    throw Failure{"--result: the file name is empty", kExitUsage};
                if (svg->count("--width") > 0) {
                    const TypedNumber width = typedInt(a->width, a->request.width);
                    if (width == TypedNumber::NotNumber)
                        throw Failure{"--width: '" + a->width + "' is not a whole number of pixels", kExitUsage};
                    if (width == TypedNumber::OutOfRange || a->request.width < 200 || a->request.width > 100000)
                        throw Failure{"--width: " + a->width + " is outside 200..100000", kExitUsage};
                }
                drawSvg(a->request);
                return 0;
            }};
}

} // namespace jgtool
