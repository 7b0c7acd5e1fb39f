/*
 * Checks how TJGdata keeps its state: the values of a fresh object, what DataInit puts back, how
 * the lists grow, and what StopJwwGaibu and DataFree leave behind. Each test builds its own object
 * and shares nothing with the others. The public members are read directly, the working attributes
 * through the handle from Access::working. The lists are storage that may be longer than its
 * contents, with the used length in a separate count such as t_MemN or EntN, so the tests compare
 * both.
 */
#include "TestSupport.h"
#include "exchange/ListGrowth.h"

#include <gtest/gtest.h>

using testing_support::U;

TEST(DataObject, FreshObjectHoldsTheDefaults)
{
    TJGdata d;
    auto p = Access::working(d);
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(d.Jikukaku, 0.0);
    EXPECT_TRUE(d.ZumenFile.empty());
    for (double s : d.LGrpScale)
        EXPECT_EQ(s, 1.0);
    EXPECT_EQ(d.ZumenXsize, 1189.0);
    EXPECT_EQ(d.ZumenYsize, 841.0);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(d.Mojisyu[i].W, 3.0);
        EXPECT_EQ(d.Mojisyu[i].H, 3.0);
        EXPECT_EQ(d.Mojisyu[i].D, 0.0);
        EXPECT_EQ(d.Mojisyu[i].C, 2);
    }
    for (int v : d.RGB)
        EXPECT_EQ(v, 0);
    EXPECT_FALSE(d.Zusun);
    EXPECT_EQ(d.CurLGrp, 0);
    EXPECT_EQ(d.CurLay, 0);
    EXPECT_EQ(d.CurCol, 1);
    EXPECT_EQ(d.CurLtp, 1);
    EXPECT_EQ(d.CurWid, 0);
    EXPECT_EQ(d.CurMjs, 1);
    EXPECT_EQ(d.CurMjsW, 2.0);
    EXPECT_EQ(d.CurMjsH, 2.0);
    EXPECT_EQ(d.CurMjsD, 0.0);
    EXPECT_EQ(d.CurMjsC, 1);
    EXPECT_TRUE(d.CurFont.empty());
    ASSERT_EQ(d.IPoints.size(), 100u);
    EXPECT_FALSE(d.IPoints[99].flg);
    EXPECT_EQ(d.LGrpStat.size(), 16u);
    EXPECT_EQ(d.LGrpName.size(), 16u);
    EXPECT_EQ(d.LayStat.size(), 256u);
    EXPECT_EQ(d.LayName.size(), 256u);
    EXPECT_EQ(d.EntN, 0);
    EXPECT_TRUE(d.EntNo.empty());
    EXPECT_EQ(d.EntSunLine.att.Col, 1);
    EXPECT_EQ(d.EntSunLine.att.Ltp, 1);
    EXPECT_EQ(d.EntSunLine.x2, 1.0);
    EXPECT_EQ(d.EntSunLine.y2, 0.0);
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_FALSE(d.WidF);

    EXPECT_TRUE(p.FlgLGrp && p.FlgLay && p.FlgCol && p.FlgLtp && p.FlgWid);
    EXPECT_TRUE(p.FlgMjs && p.FlgMbs && p.FlgFont && p.FlgPCol && p.FlgSCol);
    EXPECT_EQ(p.Col, 1);
    EXPECT_EQ(p.Ltp, 1);
    EXPECT_EQ(p.Mjs, 1);
    EXPECT_EQ(p.MjsW, 2.0);
    EXPECT_EQ(p.MjsC, 1);
    EXPECT_EQ(p.PtCol, 1);
    EXPECT_EQ(p.SlCol, 0);
    EXPECT_EQ(p.Font, U("<ＭＳ ゴシック>"));
}

TEST(DataObject, DataInitResetsAllButRgb)
{
    TJGdata d;
    // The handle is taken before DataInit and read after it. It must therefore refer to the
    // object's live members: a copy would still show 9 for Col at the end.
    auto p = Access::working(d);
    d.RGB[355] = 7;
    d.ZumenFile = u"x";
    d.CurCol = 5;
    // 255 is the last of the 256 names, so a reset that stopped short of the end would leave it.
    d.LayName[255] = u"n";
    p.Col = 9;
    p.FlgCol = false;
    d.SendMem(u"lg1");
    Access::AddEntNo(d, static_cast<int>(TJwwEntKind::Line), 0);
    d.DataInit();
    EXPECT_EQ(d.RGB[355], 7);
    EXPECT_TRUE(d.ZumenFile.empty());
    EXPECT_EQ(d.CurCol, 1);
    EXPECT_TRUE(d.LayName[255].empty());
    EXPECT_EQ(p.Col, 1);
    EXPECT_TRUE(p.FlgCol);
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_TRUE(d.t_Mem.empty());
    EXPECT_EQ(d.EntN, 0);
    EXPECT_TRUE(d.EntNo.empty());
}

TEST(DataObject, ListsGrowInChunksOfAThousand)
{
    TJGdata d;
    for (int i = 0; i < 1000; ++i)
        d.SendMem(u"x");
    // A thousand lines fill the first chunk exactly. The next one makes the storage 2000 long
    // while the count goes to 1001, so the size of t_Mem says nothing of how many lines are
    // buffered.
    EXPECT_EQ(d.t_MemN, 1000);
    EXPECT_EQ(d.t_Mem.size(), 1000u);
    d.SendMem(u"last");
    EXPECT_EQ(d.t_MemN, 1001);
    EXPECT_EQ(d.t_Mem.size(), 2000u);
    EXPECT_EQ(d.t_Mem[1000], u"last");

    Access::AddEntNo(d, static_cast<int>(TJwwEntKind::Line), 0);
    EXPECT_EQ(d.EntN, 1);
    EXPECT_EQ(d.EntNo.size(), 1000u);
    EXPECT_EQ(d.EntNo[0].yn, static_cast<int>(TJwwEntKind::Line));

    int count = 0;
    std::vector<TJwwEntLine> lines;
    // 2001 records need three chunks: the storage grows at the 1st, the 1001st and the 2001st,
    // which ends at index 2000.
    for (int i = 0; i < 2001; ++i)
        jww::AppendElement(lines, count).x1 = i;
    EXPECT_EQ(count, 2001);
    EXPECT_EQ(lines.size(), 3000u);
    EXPECT_EQ(lines[2000].x1, 2000);
    EXPECT_EQ(lines[2001].x1, 0); // new storage is zero
}

TEST(DataObject, OutputBufferAndAttributes)
{
    TJGdata d;
    auto p = Access::working(d);
    d.SendMem(u"a");
    d.SendMem(u"b\"");
    EXPECT_EQ(d.t_Mem[1], u"b\"");
    d.StopJwwGaibu();
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_TRUE(d.t_Mem.empty());
    d.SendMem(u"c");
    EXPECT_EQ(d.t_MemN, 1);
    // A buffered line sent again, also where the buffer grows and moves its
    // lines (short lines live inside the moved objects).
    while (d.t_MemN < 1000)
        d.SendMem(d.t_Mem[static_cast<std::size_t>(d.t_MemN) - 1]);
    // The storage is exactly full here, so the argument lies in the very block that this call has
    // to replace.
    d.SendMem(d.t_Mem[999]);
    EXPECT_EQ(d.t_MemN, 1001);
    EXPECT_EQ(d.t_Mem[1000], u"c");

    TJwwEntAttr a{}, b{1, 2, 3, 4, 5, 6, 7};
    d.CopyEntAttr(a, b);
    EXPECT_EQ(a.IPNo, 1);
    EXPECT_EQ(a.Attr, 7);

    // Seven different values, so that two fields crossed in the copy would show.
    p.IPNo = 11;
    p.LGrp = 12;
    p.Lay = 13;
    p.Col = 14;
    p.Ltp = 15;
    p.Wid = 16;
    p.Attr = 17;
    TJwwEntAttr w{};
    Access::GetWorkAttr(d, w);
    EXPECT_EQ(w.IPNo, 11);
    EXPECT_EQ(w.LGrp, 12);
    EXPECT_EQ(w.Lay, 13);
    EXPECT_EQ(w.Col, 14);
    EXPECT_EQ(w.Ltp, 15);
    EXPECT_EQ(w.Wid, 16);
    EXPECT_EQ(w.Attr, 17);
}

TEST(DataObject, DataFreeReleasesStorageAndKeepsCounts)
{
    TJGdata d;
    d.SendMem(u"a");
    d.DataFree();
    // The count stays at 1 over empty storage, so after DataFree it no longer bounds the list and
    // must not be used to index it. DataInit, by contrast, clears both.
    EXPECT_EQ(d.t_MemN, 1);
    EXPECT_TRUE(d.t_Mem.empty());
    EXPECT_TRUE(d.IPoints.empty());
    EXPECT_TRUE(d.LayName.empty());
}
