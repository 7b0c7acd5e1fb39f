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

// Turns the arguments of the svg subcommand into one or two panels and has SvgPicture write them
// out block by block. addSvgCommand binds the options and, when the command runs, checks their
// values before calling drawSvg. That loads the selection, replays a command file, if one is
// given, into a second drawing, and picks the panels, labels and note to suit. Panels only point
// at drawings, so drawSvg owns both until the last block is written. Errors leave as Failure,
// which carries the message and the exit code.
std::string baseName(const std::string& path)
{
    return platform::ToUtf8(std::filesystem::path(platform::FromUtf8(path)).filename().u16string());
}

std::string entities(int n)
{
    return sayCount(n, Text::SvgEntitiesOne, Text::SvgEntitiesMany);
}

// Reads the host's exchange file. Whether it gave the paper size and the
// selection area shows in the fields the reader leaves untouched otherwise.
SvgPanel loadSelection(const std::string& path, TJGdata& jg)
{
    // NaN is the mark because an ordinary number such as 0 could also come from the file.
    constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();
    // Kept because the mark overwrites the width; both go back below when the file gives no paper
    // size.
    const double paperX = jg.ZumenXsize, paperY = jg.ZumenYsize;
    jg.ZumenXsize = kUnset;
    jg.AreaX1 = kUnset;
    loadExchangeFile(path, jg);
    const TJwwReadReport& report = jg.ReadReport();
    // Must come before the ratio test, which zero lines would pass, since 0 * 2 > 0 is false.
    if (report.Lines == 0)
        throw Failure{say(Text::SvgEmptyFile, path), kExitUsage};
    // The host writes nothing but records; a file of mostly other lines is
    // something else, whatever few lines happen to read as records.
    const std::int64_t filled = report.Lines - report.BlankLines;
    const std::string unmatched = std::to_string(report.UnmatchedLines), lines = std::to_string(filled);
    // More than half must be unmatched: of 10 filled lines, 6 fail (12 > 10), while 5 pass (10 >
    // 10 is false) and get only the note below.
    if (report.UnmatchedLines * 2 > filled)
        throw Failure{say(Text::SvgNoRecords, path, unmatched, lines), kExitUsage};
    if (report.UnmatchedLines > 0)
        printNote(say(Text::SvgUnmatchedLines, path, unmatched, lines));
    SvgPanel panel;
    // Borrowed, not copied: jg must outlive the panel.
    panel.drawing = &jg;
    panel.paper = !std::isnan(jg.ZumenXsize);
    if (!panel.paper)
        jg.ZumenXsize = paperX, jg.ZumenYsize = paperY;
    panel.area = !std::isnan(jg.AreaX1);
    // Only AreaX1 was overwritten, so only it is replaced; otherwise emptyLike would copy the NaN
    // into the second drawing.
    if (!panel.area)
        jg.AreaX1 = 0;
    return panel;
}

void writeStandardOutput(SvgPicture& picture)
{
    std::string_view block;
    // Each block is written before the next call, which ends its validity.
    while (picture.next(block)) {
        if (std::fwrite(block.data(), 1, block.size(), stdout) != block.size())
            throw Failure{say(Text::CannotWriteStdout), kExitOutput};
    }
    // fwrite may leave bytes in the stream's buffer, so a failed write can first show here.
    if (std::fflush(stdout) != 0)
        throw Failure{say(Text::CannotWriteStdout), kExitOutput};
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

// What the marks of the picture mean, in the user's language.
SvgLegend legend()
{
    SvgLegend l;
    l.area = say(Text::SvgLegendArea);
    l.paper = say(Text::SvgLegendPaper);
    l.block = say(Text::SvgLegendBlock);
    return l;
}

} // namespace

void drawSvg(const SvgRequest& request)
{
    auto selection = std::make_unique<TJGdata>();
    SvgPanel before = loadSelection(request.in, *selection);
    const std::string in = baseName(request.in);
    const std::string selectedCount = entities(selection->EntN);
    std::vector<SvgPanel> panels;
    SvgLayout layout;
    layout.width = request.width;
    layout.legend = legend();
    layout.spacedWords = language() != Language::Japanese;
    std::string title = in;
    std::unique_ptr<TJGdata> added;
    if (request.result.empty()) {
        before.label = say(Text::SvgSelectionLabel, in, selectedCount);
        panels.push_back(before);
    } else {
        // What the host adds: the commands carried out from the host's
        // writing attributes, on the same sheet and scales.
        added = emptyLike(*selection);
        TJwwReplay replay(*added, HostAttrOf(*selection));
        bool stored = true;
        // Apply stands before stored so that a failure does not short-circuit the commands after
        // it; stored stays false once any of them has failed.
        const CommandFileRead read =
            readCommandFile(request.result, [&](const TJwwCommand& c) { stored = replay.Apply(c) && stored; });
        const TJwwCommandScan& scan = read.scan;
        const std::string result = baseName(request.result);
        title = say(Text::SvgTitleWithResult, in, result);
        if (!stored)
            throw Failure{say(Text::CannotReadOutOfMemory, request.result), kExitUsage};
        if (read.hostRecords) {
            // The records read as commands would draw the selection again.
            added = emptyLike(*selection);
            printNote(say(Text::CommandFileHostRecords, request.result));
        } else if (scan.Commands == 0 && scan.ProblemCount > 0) {
            // With no command and 3 problems it stops here; 5 commands and 3 problems get only the
            // note below; none of either goes on and draws an empty addition.
            throw Failure{say(Text::SvgNoCommand, request.result), kExitUsage};
        } else if (scan.ProblemCount > 0) {
            printNote(sayCount(scan.ProblemCount, Text::SvgProblem, Text::SvgProblems, request.result));
        }
        const std::string addedCount = entities(added->EntN);
        const std::string cancelled = say(Text::SvgCancelled, result);
        if (request.overlay) {
            before.grey = true;
            // With nothing to lay over it, the selection stays alone in grey, and label and note
            // tell of the cancelling.
            if (read.hostRecords) {
                before.label = say(Text::SvgOverlayCancelledLabel, in, result);
                layout.note = say(Text::SvgOverlayCancelledNote, in, selectedCount, cancelled);
            } else {
                before.overlay = added.get();
                before.label = say(Text::SvgOverlayLabel, in, result);
                layout.note = say(Text::SvgOverlayNote, in, selectedCount, result, addedCount);
            }
            panels = {before};
        } else {
            before.label = say(Text::SvgBeforeLabel, in, selectedCount);
            // The copy takes over the paper and area flags, so both panels show the same outlines;
            // the drawing and label are replaced below.
            SvgPanel after = before;
            after.drawing = added.get();
            if (read.hostRecords) {
                after.label = say(Text::SvgAfterCancelledLabel, result);
                after.message = say(Text::SvgAfterCancelledMessage, cancelled);
                layout.note = say(Text::SvgSideCancelledNote, in, selectedCount, cancelled);
            } else {
                after.label = say(Text::SvgAfterLabel, result, addedCount);
                layout.note = say(Text::SvgSideNote, in, selectedCount, result, addedCount);
            }
            panels = {before, after};
        }
    }
    SvgPicture picture(std::move(panels), title, std::move(layout));
    if (request.out.empty())
        writeStandardOutput(picture);
    else if (!WriteSvgFile(picture, platform::FromUtf8(request.out)))
        throw Failure{say(Text::CannotWrite, request.out), kExitOutput};
}

Command addSvgCommand(CLI::App& app)
{
    struct Arguments {
        SvgRequest request;
        std::string width;
    };
    // Shared because the options keep references to these fields and parsing happens after this
    // function has returned; the callback's copy keeps them alive.
    auto a = std::make_shared<Arguments>();
    auto* svg = app.add_subcommand("svg", say(Text::SvgDescription));
    svg->add_option("IN", a->request.in, say(Text::SvgInOption))->required()->type_name("");
    auto* resultOption =
        svg->add_option("--result", a->request.result, say(Text::SvgResultOption))->type_name("CMDFILE");
    // The parser itself refuses --overlay without --result, so drawSvg looks at overlay only where
    // there is a result.
    svg->add_flag("--overlay", a->request.overlay, say(Text::SvgOverlayOption))->needs(resultOption);
    svg->add_option("--width", a->width, say(Text::SvgWidthOption, std::to_string(kSvgDefaultWidth)))->type_name("PX");
    svg->add_option("-o,--output", a->request.out, say(Text::OutputOption))->type_name("OUT.svg");
    svg->footer(say(Text::SvgFooter));
    return {svg, [svg, a] {
                // An empty name means standard output to drawSvg, so one typed as empty is refused
                // here and not taken for a missing option.
                if (svg->count("--output") > 0 && a->request.out.empty())
                    throw Failure{say(Text::EmptyFileName, "--output"), kExitUsage};
                // Likewise, an empty result would quietly draw the selection alone.
                if (svg->count("--result") > 0 && a->request.result.empty())
                    throw Failure{say(Text::EmptyFileName, "--result"), kExitUsage};
                // Width is bound as text so that a bad value gets this command's own messages;
                // without the option the request keeps its default.
                if (svg->count("--width") > 0) {
                    const TypedNumber width = typedInt(a->width, a->request.width);
                    if (width == TypedNumber::NotNumber)
                        throw Failure{say(Text::SvgWidthNotNumber, a->width), kExitUsage};
                    // Both ends are allowed: 200 and 100000 pass, 199 and 100001 do not.
                    if (width == TypedNumber::OutOfRange || a->request.width < 200 || a->request.width > 100000)
                        throw Failure{say(Text::SvgWidthRange, a->width), kExitUsage};
                }
                drawSvg(a->request);
                return 0;
            }};
}

} // namespace jgtool
