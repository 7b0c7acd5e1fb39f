// TJGdata: defaults, lifecycle, the drawing-order index and the output buffer.
#include "exchange/ListGrowth.h"
#include <JwwGaibu/JwwGaibu.h>

TJGdata::TJGdata()
{
    // Room for any command but a long text, so that building one does not
    // reallocate.
    line_.reserve(256);
    DataInit();
}

TJGdata::~TJGdata()
{
    DataFree();
}

void TJGdata::DataInit()
{
    S_Init(); // the send flags and the working attributes
    w_IPNo = 0;
    w_Attr = 0;
    w_CrvNo = 0;
    w_CrvFl = false;
    w_DimFl = false;

    MojiCode = false;
    Jikukaku = 0.0;
    ZumenFile.clear();
    LGrpScale.fill(1.0);
    ZumenXsize = 1189.0;
    ZumenYsize = 841.0;
    for (std::size_t i = 1; i < Mojisyu.size(); ++i)
        Mojisyu[i] = TJwwDefaultTextStyle;
    // RGB keeps its values.
    Zusun = false;
    AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;
    CurLGrp = 0;
    CurLay = 0;
    CurCol = 1;
    CurLtp = 1;
    CurWid = 0;
    CurMjs = 1;
    CurMjsW = 2.0;
    CurMjsH = 2.0;
    CurMjsD = 0.0;
    CurMjsC = 1;
    CurFont.clear();
    IPoints.assign(100, TJwwIndPoint{});
    IPointN = 0;
    WidF = false;
    LGrpStat.assign(16, 0);
    LGrpName.assign(16, std::u16string());
    LayStat.assign(256, 0);
    LayName.assign(256, std::u16string());

    EntN = 0;
    EntNo.clear();
    jww::detail::ForEachKind([this](auto kind) {
        jww::detail::CountOfKind<decltype(kind)::value>(*this) = 0;
        jww::detail::ListOfKind<decltype(kind)::value>(*this).clear();
    });
    EntSunLine = TJwwEntLine{};
    EntSunLine.att.Col = 1;
    EntSunLine.att.Ltp = 1;
    EntSunLine.x2 = 1.0;
    t_MemN = 0;
    t_Mem.clear();
    t_PLineN = 0;
    t_PLine.clear();
    aCol = 0;
    aSCol = 0;
}

namespace {
template <typename... Lists> void release(Lists&... lists)
{
    ((lists.clear(), lists.shrink_to_fit()), ...);
}
} // namespace

void TJGdata::DataFree()
{
    // Releases the storage; the counts stay as they are.
    release(LGrpStat, LGrpName, LayStat, LayName, IPoints, EntNo, t_Mem, t_PLine);
    jww::detail::ForEachKind([this](auto kind) { release(jww::detail::ListOfKind<decltype(kind)::value>(*this)); });
}

void TJGdata::StopJwwGaibu()
{
    t_MemN = 0;
    t_Mem.clear();
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2)
{
    a1 = a2;
}

void TJGdata::SendMem(std::u16string_view s)
{
    // The line's text replaces whatever the slot held, so the slot needs no
    // reset first (jww::AppendElement would make it empty).
    const int newCount = t_MemN + 1;
    const auto needed = static_cast<std::size_t>(newCount);
    if (jww::NeedsChunk(t_Mem, newCount)) {
        // The line may be one of the buffer's own (a caller repeating a
        // line): keep a copy, since growing moves the buffer's lines.
        std::u16string line(s);
        jww::GrowToChunk(t_Mem, newCount);
        t_MemN = newCount;
        t_Mem[needed - 1] = std::move(line);
        return;
    }
    t_MemN = newCount;
    t_Mem[needed - 1].assign(s);
}
