// TJGdata's private state and operations, for the library's own sources and
// its tests: the working attributes, the command writer's line, the
// object-level and numbering operations, and one entity written as the bulk
// re-emission writes it. Never installed.
#pragma once

#include "exchange/EntityStore.h"
#include <JwwGaibu/JwwGaibu.h>

#include <string>
#include <string_view>

namespace jww::detail {

struct Access {
    // The working attributes, by reference, under their names without "w_".
    struct Working {
        bool &FlgLGrp, &FlgLay, &FlgCol, &FlgLtp, &FlgWid, &FlgMjs, &FlgMbs, &FlgFont, &FlgPCol, &FlgSCol;
        int& IPNo;
        int& LGrp;
        int& Lay;
        int& Col;
        int& Ltp;
        int& Wid;
        int& Mjs;
        double &MjsW, &MjsH, &MjsD;
        int& MjsC;
        int& Mbs;
        std::u16string& Font;
        int& Attr;
        int& CrvNo;
        bool& CrvFl;
        bool& DimFl;
        int& PtCol;
        int& SlCol;
    };
    static Working working(TJGdata& d)
    {
        return Working{d.w_FlgLGrp, d.w_FlgLay,  d.w_FlgCol,  d.w_FlgLtp,  d.w_FlgWid, d.w_FlgMjs,
                       d.w_FlgMbs,  d.w_FlgFont, d.w_FlgPCol, d.w_FlgSCol, d.w_IPNo,   d.w_LGrp,
                       d.w_Lay,     d.w_Col,     d.w_Ltp,     d.w_Wid,     d.w_Mjs,    d.w_MjsW,
                       d.w_MjsH,    d.w_MjsD,    d.w_MjsC,    d.w_Mbs,     d.w_Font,   d.w_Attr,
                       d.w_CrvNo,   d.w_CrvFl,   d.w_DimFl,   d.w_PtCol,   d.w_SlCol};
    }
    static void AddEntNo(TJGdata& d, int yn, int no) { d.AddEntNo(yn, no); }
    static void GetWorkAttr(TJGdata& d, TJwwEntAttr& att) { d.GetWorkAttr(att); }
    static int ConvColNo(TJGdata& d, int col) { return d.ConvColNo(col); }
    static int ConvLtpNo(TJGdata& d, int ltp) { return d.ConvLtpNo(ltp); }
    // Reads one line of an exchange file into d, as OpenTempFile does.
    static void ParseTempLine(TJGdata& d, std::u16string_view line);
    static void SetReadReport(TJGdata& d, const TJwwReadReport& report) { d.readReport_ = report; }
    // The command writer's line (CommandLine.h).
    static std::u16string& line(TJGdata& d) { return d.line_; }
};

// Writes the entity at drawing-order position as S_EntAll writes it, with
// the overrides o (Reemit.cpp).
void SendEntity(TJGdata& d, int position, const TJwwOverrides& o);

} // namespace jww::detail
