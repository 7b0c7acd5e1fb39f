// The program's arguments and the exchange file beside the program.
#include <JwwGaibu/MyFunc.h>

#include "platform/Platform.h"

#include <vector>

namespace {

// The arguments do not change while the program runs: asked once.
const std::vector<std::u16string>& arguments()
{
    static const std::vector<std::u16string> args = [] {
        try {
            return platform::CommandLineArguments();
        } catch (...) {
            return std::vector<std::u16string>();
        }
    }();
    return args;
}

} // namespace

int ParamCount()
{
    const auto& args = arguments();
    return args.empty() ? 0 : static_cast<int>(args.size() - 1);
}

std::u16string ParamStr(int i)
{
    if (i == 0) {
        // The program's own file, not the name it was started by.
        static const std::u16string self = [] {
            try {
                return platform::ExecutablePath();
            } catch (...) {
                return std::u16string();
            }
        }();
        return self;
    }
    const auto& args = arguments();
    if (i < 0 || static_cast<std::size_t>(i) >= args.size())
        return {};
    return args[static_cast<std::size_t>(i)];
}

std::u16string ExchangeFilePath()
{
    return platform::ExtractFilePath(ParamStr(0)) + u"JWC_TEMP.TXT";
}
