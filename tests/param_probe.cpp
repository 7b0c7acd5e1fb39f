// What a transformation program reads of its arguments and its folder:
// ParamCount(), each ParamStr(i) and ExchangeFilePath(), one a line in
// UTF-8, for the tests of names that the ANSI code page cannot hold.
#include "platform/Platform.h"
#include <JwwGaibu/MyFunc.h>

#include <cstdio>

int main()
{
    std::printf("%d\n", ParamCount());
    for (int i = 1; i <= ParamCount(); ++i)
        std::printf("%s\n", platform::ToUtf8(ParamStr(i)).c_str());
    std::printf("%s\n", platform::ToUtf8(ExchangeFilePath()).c_str());
    return 0;
}
