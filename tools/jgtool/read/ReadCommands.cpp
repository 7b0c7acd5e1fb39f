// "read --commands": what a command file adds when the host carries it out,
// as a drawing that "read" prints as it prints a selection.
#include "read/Read.h"
#include <JwwGaibu/JwwCommands.h>

#include <cstdio>

namespace jgtool {

namespace {

// A drawing as the host holds it before the commands: the header, layer
// tables and writing attributes of its exchange file, without entities or
// indicated points, which are the selection's. Zusun stays off: the
// commands' coordinates are in paper units only after their own "bz".
std::unique_ptr<TJGdata> startLike(const TJGdata* host)
{
    auto d = std::make_unique<TJGdata>();
    if (host == nullptr)
        return d;
    const TJGdata& h = *host;
    d->ZumenFile = h.ZumenFile;
    d->Jikukaku = h.Jikukaku;
    d->LGrpScale = h.LGrpScale;
    d->ZumenXsize = h.ZumenXsize, d->ZumenYsize = h.ZumenYsize;
    d->Mojisyu = h.Mojisyu;
    d->RGB = h.RGB;
    d->AreaX1 = h.AreaX1, d->AreaY1 = h.AreaY1;
    d->AreaX2 = h.AreaX2, d->AreaY2 = h.AreaY2;
    d->CurLGrp = h.CurLGrp, d->CurLay = h.CurLay, d->CurCol = h.CurCol;
    d->CurLtp = h.CurLtp, d->CurWid = h.CurWid, d->CurMjs = h.CurMjs;
    d->CurMjsW = h.CurMjsW, d->CurMjsH = h.CurMjsH, d->CurMjsD = h.CurMjsD;
    d->CurMjsC = h.CurMjsC;
    d->CurFont = h.CurFont;
    d->WidF = h.WidF;
    d->LGrpStat = h.LGrpStat, d->LGrpName = h.LGrpName;
    d->LayStat = h.LayStat, d->LayName = h.LayName;
    return d;
}

// The command file in the terms of a read report: its empty lines are the
// blank ones, every other line that is no command fits no record. The
// findings about the bytes say what the report's flags say. Findings past
// the listed ones are all about lines: those of the bytes are made first.
TJwwReadReport reportOf(const TJwwCommandScan& scan)
{
    TJwwReadReport r;
    r.Read = scan.Read;
    r.Encoding = scan.Encoding;
    r.Lines = scan.Lines;
    r.UnmatchedLines = scan.ProblemCount - static_cast<std::int64_t>(scan.Problems.size());
    for (const TJwwCmdProblem& p : scan.Problems) {
        switch (p.Issue) {
        case TJwwCmdIssue::EmptyLine:
            ++r.BlankLines;
            break;
        case TJwwCmdIssue::BadUtf8:
        case TJwwCmdIssue::BadAnsi:
            r.Undecodable = true;
            break;
        case TJwwCmdIssue::Utf8WithoutMark:
            r.Utf8WithoutMark = true;
            break;
        case TJwwCmdIssue::EmptyFile:
        case TJwwCmdIssue::Utf16:
        case TJwwCmdIssue::NoFinalLineBreak:
            break;
        default:
            ++r.UnmatchedLines;
            if (r.Unmatched.size() < TJwwReadReport::MaxUnmatched)
                r.Unmatched.push_back(p.Line);
            break;
        }
    }
    return r;
}

} // namespace

ReplayedCommands replayCommandFile(const std::string& commands, const std::string* selection)
{
    std::unique_ptr<TJGdata> host;
    if (selection != nullptr) {
        host = std::make_unique<TJGdata>();
        loadExchangeFile(*selection, *host);
    }
    ReplayedCommands result;
    result.drawing = startLike(host.get());
    bool stored = true;
    CommandFileRead read;
    {
        TJwwReplay replay(*result.drawing, HostAttrOf(*result.drawing));
        read = readCommandFile(commands, [&](const TJwwCommand& c) { stored = replay.Apply(c) && stored; });
    }
    const TJwwCommandScan& scan = read.scan;
    if (!stored)
        throw Failure{say(Text::CannotReadOutOfMemory, commands), kExitUsage};
    if (read.hostRecords) {
        // Its records read as commands would add the selection again, and
        // its "hn" and "bz" would change the drawing.
        result.drawing = startLike(host.get());
        printNote(say(Text::CommandFileHostRecords, commands));
    } else if (scan.Commands == 0) {
        throw Failure{say(Text::ReadCommandsNone, commands), kExitUsage};
    } else if (scan.ProblemCount > 0) {
        printNote(sayCount(scan.ProblemCount, Text::ReadCommandsProblemOne, Text::ReadCommandsProblemMany, commands));
    }
    result.drawing->MojiCode = scan.Encoding == TJwwEncoding::Utf8;
    result.report = reportOf(scan);
    return result;
}

} // namespace jgtool
