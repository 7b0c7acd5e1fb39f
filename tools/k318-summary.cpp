// Reads an exchange file and prints the listing that the window shows, in
// UTF-8. Usage: k318-summary FILE
#include "app/Summary.h"
#include "platform/Platform.h"
#include <JwwGaibu/JwwGaibu.h>
#include <JwwGaibu/MyFunc.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: k318-summary FILE\n");
        return 2;
    }
    const std::u16string file = platform::FromUtf8(argv[1]);
    if (!FileExistsSafe(file)) {
        std::fprintf(stderr, "k318-summary: cannot read %s\n", argv[1]);
        return 2;
    }
    TJGdata jg;
    jg.OpenTempFile(file);
    for (const auto& line : SummaryLines(jg, u'.'))
        std::printf("%s\n", platform::ToUtf8(line).c_str());
    return 0;
}
