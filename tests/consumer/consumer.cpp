// Uses the installed library as a transformation program would: its
// arguments through ParamStr, entities appended and written as commands into
// an exchange file, that file read back and walked with ForEachEntity, and
// its commands replayed as the host carries them out. Also uses the
// installed text helpers. It includes the headers by their plain names, as
// programs written before the headers had their JwwGaibu/ folder do; the
// examples built beside it use <JwwGaibu/JwwGaibu.h>.
#include "JwwCommands.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

#include <cstdio>
#include <filesystem>

namespace {

int failures = 0;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "consumer: %s\n", what);
        ++failures;
    }
}

} // namespace

int main()
{
    if (ParamCount() != 1) {
        std::fprintf(stderr, "usage: consumer WORK-FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(ParamStr(1));
    std::filesystem::create_directories(folder);
    const std::u16string file = (folder / "JWC_TEMP.TXT").u16string();

    check(DblToText(0.1 + 0.2) == u"0.3", "DblToText");
    check(StrToIntSafe(u"$1F") == 31 && StrToIntSafe(u"x") == 0, "StrToIntSafe");
    check(FileExistsSafe(ParamStr(0)), "ParamStr(0) is the program's file");
    const std::u16string beside = ExchangeFilePath();
    check(beside.size() > 12 && beside.substr(beside.size() - 12) == u"JWC_TEMP.TXT", "ExchangeFilePath");

    {
        TJGdata jg;
        jg.A_LGrp(2);
        jg.A_Col(3, 0);
        jg.A_Line(0, 0, 10, 0);
        jg.A_Circle(5, 5, 2.5);
        jg.A_Text(0, 1, 1, 1, 0, u"A text");
        check(jg.EntN == 3, "three entities appended");
        jg.S_Init();
        jg.S_EntAll(TJwwOverrides{.Lay = 4});
        check(jg.Commands().size() > 3, "commands queued");
        check(jg.SaveTempFile(file), "SaveTempFile");
    }
    {
        // The line and circle commands read as records give them back. (A
        // text command spans two lines and reads back as no text.)
        TJGdata jg;
        check(jg.OpenTempFile(file), "OpenTempFile");
        check(jg.ReadReport().Read && jg.ReadReport().Encoding == TJwwEncoding::Ansi, "read report");
        int lines = 0, circles = 0, layer4 = 0;
        jg.ForEachEntity([&](TJwwEntKind kind, const auto& e) {
            lines += kind == TJwwEntKind::Line;
            circles += kind == TJwwEntKind::Circ;
            layer4 += e.att.Lay == 4;
        });
        check(lines == 1 && circles == 1 && layer4 >= 2, "line and circle read back in layer 4");
        check(jg.Lines().size() == 1 && jg.Lines()[0].att.LGrp == 2 && jg.Lines()[0].att.Col == 3 &&
                  jg.Lines()[0].x2 == 10,
              "the line's attributes and end point");
    }
    {
        // The commands as the host carries them out, the text included.
        TJGdata drawing;
        TJwwCommandScan scan;
        check(ReplayCommandFile(file, drawing, TJwwHostAttr{}, scan) && scan.ProblemCount == 0, "ReplayCommandFile");
        check(drawing.EntN == 3 && drawing.Texts().size() == 1 && drawing.Texts()[0].st == u"A text" &&
                  drawing.Lines()[0].att.Lay == 4,
              "the replayed drawing");
    }
    if (failures == 0)
        std::printf("consumer: ok\n");
    return failures == 0 ? 0 : 1;
}
