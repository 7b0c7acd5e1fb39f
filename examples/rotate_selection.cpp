// rotate_selection: a transformation program that turns the whole selection
// about the centre of the selection area.
//
// Usage: rotate_selection [ANGLE]
//   ANGLE  degrees, counter-clockwise; 90 when not given. A Japanese input
//          method's full-width digits and signs are read too ("４５", "－３０").
//
// The exchange file is JWC_TEMP.TXT beside the program, where the host puts
// it. Every entity comes back with its own attributes, turned: texts turn
// with the drawing, dimension texts stay upright. Blocks cannot be written
// back by any command, so they are left out, and the program says how many
// on standard error: what the host does with the selection it sent is the
// host's setting.
//
// Exit codes: 0 done; 1 the file could not be read or written; 2 a bad
// argument, after which the file stays as the host wrote it, as after Cancel.
#include <JwwGaibu/JwwGaibu.h>
#include <JwwGaibu/JwwGeometry.h>
#include <JwwGaibu/MyFunc.h>

#include <cstdio>
#include <optional>
#include <string>

int main()
{
    // The arguments are read as UTF-16 (ParamStr), so that a full-width
    // number typed in Japanese arrives whole.
    std::optional<double> angle = 90.0;
    if (ParamCount() == 1)
        angle = TryStrToDbl(ParamStr(1));
    if (ParamCount() > 1 || !angle) {
        std::fprintf(stderr, "usage: rotate_selection [ANGLE (degrees, 90 when not given)]\n");
        return 2;
    }
    const std::u16string file = ExchangeFilePath();

    TJGdata jg;
    if (!jg.OpenTempFile(file)) {
        std::fprintf(stderr, "rotate_selection: cannot read the exchange file\n");
        return 1;
    }
    // The centre of the selection area ("hn"); when the host sent none, the
    // middle of what was selected.
    TJwwPoint centre{(jg.AreaX1 + jg.AreaX2) / 2, (jg.AreaY1 + jg.AreaY2) / 2};
    if (jg.AreaX1 == jg.AreaX2 && jg.AreaY1 == jg.AreaY2) {
        const TJwwExtent extent = jg.Extent();
        centre = {(extent.X1 + extent.X2) / 2, (extent.Y1 + extent.Y2) / 2};
    }
    const TJwwTransformReport report = TransformEntities(jg, TJwwMatrix::Rotate(*angle, centre));

    // Forget what the reader left in the working attributes, so that the
    // first entity writes all of its attributes for the host.
    jg.S_Init();
    jg.S_EntAll();
    if (!jg.SaveTempFile(file)) {
        std::fprintf(stderr, "rotate_selection: cannot write the exchange file\n");
        return 1;
    }
    if (report.BlocksLeftOut > 0)
        std::fprintf(stderr, "rotate_selection: %d block(s) left out: no command writes a block back\n",
                     report.BlocksLeftOut);
    return 0;
}
