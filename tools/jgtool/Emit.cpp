// The re-emission of a loaded model, as the bytes that SaveTempFile would
// write: the queued lines or "hq", CR LF after each, in UTF-8 with the mark
// when the file was read as UTF-8, otherwise in the ANSI code page.
#include "Jgtool.h"

#include <algorithm>

namespace jgtool {

std::string emitCommands(TJGdata& jg, const EmitOptions& o)
{
    if (o.init)
        jg.S_Init();
    if (o.polylines)
        jg.S_EntAllp(o.overrides);
    else
        jg.S_EntAll(o.overrides);

    static const std::u16string kEmptyBuffer[] = {u"hq"};
    const std::size_t count = jg.t_MemN > 0 ? std::min(static_cast<std::size_t>(jg.t_MemN), jg.t_Mem.size()) : 0;
    const std::span<const std::u16string> lines = count > 0 ? std::span<const std::u16string>(jg.t_Mem.data(), count)
                                                            : std::span<const std::u16string>(kEmptyBuffer);
    std::string bytes = jg.MojiCode ? "\xEF\xBB\xBF" : "";
    for (const auto& line : lines) {
        if (jg.MojiCode)
            platform::AppendUtf16AsUtf8(line, bytes);
        else
            platform::AppendUtf16AsAnsi(line, bytes);
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace jgtool
