// The re-emission of a loaded model, as the bytes that SaveTempFile would
// write: the queued lines or "hq", CR LF after each, in UTF-8 with the mark
// when the file was read as UTF-8, otherwise in the ANSI code page.
#include "Jgtool.h"
#include "exchange/Encoding.h"

namespace jgtool {

std::string emitCommands(TJGdata& jg, const EmitOptions& o)
{
    if (o.init)
        jg.S_Init();
    if (o.polylines)
        jg.S_EntAllp(o.overrides);
    else
        jg.S_EntAll(o.overrides);

    return savedBytes(jg);
}

std::string savedBytes(const TJGdata& jg)
{
    platform::TextLineEncoder encoder(jww::SavedLines(jg), jg.MojiCode);
    std::string bytes;
    for (bool more = true; more;) {
        std::string_view block;
        more = encoder.next(block);
        bytes += block;
    }
    return bytes;
}

} // namespace jgtool
