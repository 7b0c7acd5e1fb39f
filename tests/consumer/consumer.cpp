// Uses the installed library as a transformation program would: appends
// entities, writes them as commands into an exchange file, reads that file
// back and checks what arrived. Also uses the installed text helpers.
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

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: consumer WORK-FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::u16string file = (folder / "JWC_TEMP.TXT").u16string();

    check(DblToText(0.1 + 0.2) == u"0.3", "DblToText");
    check(StrToIntSafe(u"$1F") == 31 && StrToIntSafe(u"x") == 0, "StrToIntSafe");

    {
        TJGdata jg;
        jg.A_LGrp(2);
        jg.A_Col(3, 0);
        jg.A_Line(0, 0, 10, 0);
        jg.A_Circle(5, 5, 2.5);
        jg.A_Text(0, 1, 1, 1, 0, u"A text");
        check(jg.EntN == 3, "three entities appended");
        jg.S_Init();
        jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
        check(jg.t_MemN > 3, "commands queued");
        check(jg.SaveTempFile(file), "SaveTempFile");
    }
    {
        // The line and circle commands read as records give them back. (A
        // text command spans two lines and reads back as no text.)
        TJGdata jg;
        check(jg.OpenTempFile(file), "OpenTempFile");
        check(jg.EntLineN == 1 && jg.EntCircN == 1, "line and circle read back");
        check(jg.EntLineN == 1 && jg.EntLine[0].att.LGrp == 2 && jg.EntLine[0].att.Col == 3 && jg.EntLine[0].x2 == 10,
              "the line's attributes and end point");
    }
    if (failures == 0)
        std::printf("consumer: ok\n");
    return failures == 0 ? 0 : 1;
}
