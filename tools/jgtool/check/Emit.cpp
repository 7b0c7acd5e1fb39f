// The re-emission of a loaded model, as the bytes that SaveTempFile would
// write (TJGdata::SaveTempBytes).
#include "check/Check.h"

namespace jgtool {

std::string emitCommands(TJGdata& jg, const EmitOptions& o)
{
    if (o.init)
        jg.S_Init();
    if (o.polylines)
        jg.S_EntAllp(o.overrides);
    else
        jg.S_EntAll(o.overrides);
    return jg.SaveTempBytes();
}

} // namespace jgtool
