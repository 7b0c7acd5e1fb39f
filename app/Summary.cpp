/*
 * Turns the drawing data into lines of text for display, in a fixed order: the drawing's own
 * values, its layer group scales and text styles, the export range, then the current writing
 * attributes. The data is only read, and a lambda binds the decimal symbol so that each real
 * number is written with the same one.
 */
#include "app/Summary.h"

#include <JwwGaibu/MyFunc.h>

std::vector<std::u16string> SummaryLines(const TJGdata& jg, char16_t decimalSymbol)
{
    auto dbl = [decimalSymbol](double x) { return DblToText(x, decimalSymbol); };
    std::vector<std::u16string> lines;
    // 2 lines, 16 groups, 2 sizes, 10 styles of 2 lines and 11 more make 51, whatever the data
    // holds.
    lines.reserve(51);
    lines.push_back(u"図面ファイル名：" + jg.ZumenFile);
    lines.push_back(u"軸角：" + dbl(jg.Jikukaku) + u"°");
    for (int i = 0; i < 16; ++i)
        lines.push_back(u"レイヤグループ[" + IntToHex(i) + u"]：1/" + dbl(jg.LGrpScale[static_cast<std::size_t>(i)]));
    lines.push_back(u"図面Ｘサイズ：" + dbl(jg.ZumenXsize) + u"[mm]");
    lines.push_back(u"図面Ｙサイズ：" + dbl(jg.ZumenYsize) + u"[mm]");
    for (int i = 1; i <= 10; ++i) {
        const TextStyle& s = jg.Mojisyu[static_cast<std::size_t>(i)];
        lines.push_back(u"文字種" + IntToText(i));
        lines.push_back(u"　W:" + dbl(s.W) + u"mm " + u"H:" + dbl(s.H) + u"mm " + u"D:" + dbl(s.D) + u"mm " + u"色No." +
                        IntToText(s.C));
    }
    lines.push_back(jg.Zusun ? u"書き出しデータ：【図寸】" : u"書き出しデータ：【実寸】");
    lines.push_back(u"選択範囲：");
    lines.push_back(u"　左下点：" + dbl(jg.AreaX1) + u"，" + dbl(jg.AreaY1) + u"[mm]");
    lines.push_back(u"　右上点：" + dbl(jg.AreaX2) + u"，" + dbl(jg.AreaY2) + u"[mm]");
    lines.push_back(u"書込みレイヤグループ：" + IntToText(jg.CurLGrp) + u"(" + IntToHex(jg.CurLGrp) + u")");
    lines.push_back(u"書込みレイヤ：" + IntToText(jg.CurLay) + u"(" + IntToHex(jg.CurLay) + u")");
    lines.push_back(u"書込み線色　：" + IntToText(jg.CurCol));
    lines.push_back(u"書込み線種　：" + IntToText(jg.CurLtp));
    lines.push_back(u"書込み線幅　：" + IntToText(jg.CurWid));
    std::u16string mjs = u"書込み文字種：" + IntToText(jg.CurMjs);
    // Number 0 is not among the styles listed above, so its measures and colour come from the
    // CurMjs fields; they join this line, which keeps the total.
    if (jg.CurMjs == 0)
        mjs += u" W:" + dbl(jg.CurMjsW) + u" H:" + dbl(jg.CurMjsH) + u" D:" + dbl(jg.CurMjsD) + u" 色No." +
               IntToText(jg.CurMjsC);
    lines.push_back(mjs);
    lines.push_back(u"書込み文字フォント：" + jg.CurFont);
    return lines;
}
