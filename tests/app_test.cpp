// The main window through the headless window stand-in: its design, the
// listing, the window-placement file, and what OK, Cancel and closing do to
// the exchange file.
#include "TestSupport.h"
#include "app/Summary.h"
#include "app/Unit1.h"
#include "platform/posix/Headless.h"

#include <gtest/gtest.h>

#include <optional>

using namespace testing_support;

namespace {

const std::string kBom = "\xEF\xBB\xBF";

std::string joined(const std::vector<std::u16string>& lines)
{
    std::string out;
    for (const auto& line : lines)
        out += Utf8(line) + "\n";
    return out;
}

std::string fixture(const std::string& name)
{
    return readBytes(fs::path(JWW_FIXTURES) / "app" / name);
}

// A folder that stands for the program's own: the stand-in reports an
// executable k318.exe in it.
class ProgramFolder : public ::testing::Test {
  protected:
    ProgramFolder() { platform::headless::SetExeName(u16(dir / "k318.exe")); }
    ~ProgramFolder() override { platform::headless::SetExeName({}); }

    fs::path temp() const { return dir / "JWC_TEMP.TXT"; }
    fs::path dat() const { return dir / "k318.dat"; }

    TempDir dir;
};

} // namespace

TEST(Summary, FreshObjectListsTheDefaults)
{
    TJGdata jg;
    EXPECT_EQ(joined(SummaryLines(jg, u'.')), fixture("summary_fresh.txt"));
}

TEST(Summary, FilledObjectListsEveryField)
{
    TJGdata jg;
    jg.ZumenFile = U("C:\\jww\\サンプル 図面.jww");
    jg.Jikukaku = 30.5;
    jg.LGrpScale = {100, 100, 50, 50, 20, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.0 / 3, 2.5};
    jg.ZumenXsize = 420;
    jg.ZumenYsize = 297;
    const double size[10] = {2, 2.5, 3, 3.5, 4, 5, 6, 7, 8, 10};
    const double descent[10] = {0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1, 1};
    const int colour[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 2};
    for (std::size_t i = 0; i < 10; ++i)
        jg.Mojisyu[i + 1] = {size[i], size[i], descent[i], colour[i]};
    jg.Zusun = true;
    jg.AreaX1 = -10;
    jg.AreaY1 = 20;
    jg.AreaX2 = 400;
    jg.AreaY2 = 280.25;
    jg.CurLGrp = 10;
    jg.CurLay = 15;
    jg.CurCol = 3;
    jg.CurLtp = 2;
    jg.CurWid = 3;
    jg.CurMjs = 0;
    jg.CurMjsW = 2.5;
    jg.CurMjsH = 2.5;
    jg.CurMjsD = 0;
    jg.CurMjsC = 4;
    jg.CurFont = U("ＭＳ 明朝");
    EXPECT_EQ(joined(SummaryLines(jg, u'.')), fixture("summary_filled.txt"));

    // The regional decimal symbol shows in reals only.
    const auto lines = SummaryLines(jg, u',');
    EXPECT_EQ(Utf8(lines[17]), "レイヤグループ[F]：1/2,5");
    EXPECT_EQ(Utf8(lines[43]), "\u3000右上点：400，280,25[mm]");
    EXPECT_EQ(Utf8(lines[44]), "書込みレイヤグループ：10(A)");
}

TEST(MainWindow, DesignedControls)
{
    TForm1 form;
    EXPECT_EQ(Utf8(form.Caption()), "k318 - 取り込みテスト（１）");
    EXPECT_EQ(form.ClientWidth(), 464);
    EXPECT_EQ(form.ClientHeight(), 337);
    EXPECT_EQ(form.GetColor(), 192 + 220 * 256 + 192 * 65536);
    EXPECT_EQ(Utf8(form.Font().Name), "Tahoma");
    EXPECT_EQ(form.Font().Height, -13);
    EXPECT_NE(form.Icon(), 0);

    EXPECT_EQ(form.Panel1.GetAlign(), platform::Align::Bottom);
    EXPECT_EQ(form.Panel1.GetBounds(), (platform::Bounds{0, 296, 464, 41}));
    EXPECT_EQ(form.Memo1.GetAlign(), platform::Align::Client);
    EXPECT_EQ(form.Memo1.GetBounds(), (platform::Bounds{0, 0, 464, 296}));
    EXPECT_EQ(form.Memo1.GetScrollBars(), platform::ScrollBars::Both);
    EXPECT_EQ(form.Memo1.Lines(), std::vector<std::u16string>{u"Memo1"});

    EXPECT_EQ(form.Button1.Parent(), &form.Panel1);
    EXPECT_EQ(form.Button1.GetBounds(), (platform::Bounds{4, 4, 85, 35}));
    EXPECT_EQ(Utf8(form.Button1.Caption()), "ＯＫ (&Y)");
    EXPECT_EQ(form.Button2.Parent(), &form.Panel1);
    EXPECT_EQ(form.Button2.GetBounds(), (platform::Bounds{100, 4, 130, 35}));
    EXPECT_EQ(Utf8(form.Button2.Caption()), "キャンセル (&N)");
    EXPECT_EQ(form.DefaultButton(), &form.Button1);
    EXPECT_EQ(form.CancelButton(), &form.Button2);

    EXPECT_LT(form.Memo1.TabOrder(), form.Panel1.TabOrder());
    EXPECT_LT(form.Button1.TabOrder(), form.Button2.TabOrder());

    // A resized window keeps the panel at the bottom and the memo above it.
    form.SetBounds(10, 10, 600, 400);
    const int clientHeight = form.ClientHeight();
    EXPECT_EQ(form.Panel1.GetBounds(), (platform::Bounds{0, clientHeight - 41, form.ClientWidth(), 41}));
    EXPECT_EQ(form.Memo1.GetBounds(), (platform::Bounds{0, 0, form.ClientWidth(), clientHeight - 41}));
}

TEST_F(ProgramFolder, FirstRunListsTheDefaultsAtTheDefaultPlace)
{
    TForm1 form;
    form.Show();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.GetBounds(), (platform::Bounds{50, 50, 320, 240}));
    EXPECT_EQ(form.FocusedControl(), &form.Memo1);
    ASSERT_NE(form.JG, nullptr);
    EXPECT_EQ(joined(form.Memo1.Lines()), fixture("summary_fresh.txt"));
    EXPECT_EQ(Utf8(form.Memo1.Lines()[0]), "図面ファイル名：");
}

TEST_F(ProgramFolder, PlacementFileSetsTheBounds)
{
    struct Case {
        const char* name;
        std::optional<std::string> file; // nothing: no file
        platform::Bounds expected;
    };
    const Case cases[] = {
        {"none", std::nullopt, {50, 50, 320, 240}},
        {"four lines", kBom + "100\r\n120\r\n640\r\n480\r\n", {100, 120, 640, 480}},
        {"two lines", kBom + "100\r\n120\r\n", {100, 120, 320, 240}},
        {"six lines", kBom + "1\r\n2\r\n300\r\n400\r\n5\r\n6\r\n", {1, 2, 300, 400}},
        {"not a number", kBom + "100\r\n120\r\nwide\r\n480\r\n", {100, 120, 0, 480}},
        {"empty line", kBom + "100\r\n\r\n640\r\n480\r\n", {100, 0, 640, 480}},
        {"empty file", "", {50, 50, 320, 240}},
        {"no mark, LF, no last line end", "-8\n-8\n1936\n1056", {-8, -8, 1936, 1056}},
        {"UTF-16 with CR",
         std::string("\xFF\xFE"
                     "7\0\r\0"
                     "8\0\r\0"
                     "9\0"
                     "9\0\r\0"
                     "6\0"
                     "6\0\r\0",
                     20),
         {7, 8, 99, 66}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dat());
        if (c.file)
            writeBytes(dat(), *c.file);
        TForm1 form;
        form.Show();
        EXPECT_EQ(form.GetBounds(), c.expected);
    }
}

TEST_F(ProgramFolder, PlacementIsWrittenBackOnClose)
{
    writeBytes(dat(), kBom + "100\r\n120\r\n640\r\n480\r\n");
    {
        TForm1 form;
        form.Show();
        form.Close();
    }
    EXPECT_EQ(readBytes(dat()), kBom + "100\r\n120\r\n640\r\n480\r\n");

    // Where the window was when it closed, in UTF-8 with the mark and CR LF.
    TForm1 form;
    form.Show();
    form.SetBounds(-4, 7, 1000, 700);
    form.Close();
    EXPECT_EQ(readBytes(dat()), kBom + "-4\r\n7\r\n1000\r\n700\r\n");
    EXPECT_EQ(countEntries(dir.path()), 1);
}

TEST_F(ProgramFolder, UnwritablePlacementLeavesNoPartialFile)
{
    fs::create_directory(dat()); // a folder where the file should be
    TForm1 form;
    form.Show();
    form.Close();
    EXPECT_TRUE(fs::is_directory(dat()));
    EXPECT_EQ(countEntries(dir.path()), 1);
}

TEST_F(ProgramFolder, PlacementWriteFailingMidWayLeavesNoFile)
{
    // The disk fails while the placement is written: the old placement file
    // goes too, so that no half-written one is read at the next start.
    writeBytes(dat(), kBom + "100\r\n120\r\n640\r\n480\r\n");
    TForm1 form;
    form.Show();
    platform::SetWriteFaultProbe([] { return true; });
    form.Close();
    platform::SetWriteFaultProbe({});
    EXPECT_FALSE(fs::exists(dat()));
    EXPECT_EQ(countEntries(dir.path()), 0);

    // The next start falls back to the default placement.
    TForm1 next;
    next.Show();
    EXPECT_EQ(next.GetBounds(), (platform::Bounds{50, 50, 320, 240}));
}

TEST_F(ProgramFolder, OkWritesHqInTheEncodingRead)
{
    struct Case {
        const char* name;
        std::optional<std::string> before;
        std::string after;
    };
    const std::string sample = readBytes(fs::path(JWW_FIXTURES) / ".." / ".." / "samples" / "JWC_TEMP.TXT");
    ASSERT_FALSE(sample.empty());
    const Case cases[] = {
        {"code page 932", sample, "hq\r\n"},
        {"UTF-8 with the mark", kBom + "hk 0\r\nfile=C:\\\xE5\x9B\xB3.jww\r\n", kBom + "hq\r\n"},
        {"UTF-16",
         std::string("\xFF\xFE"
                     "h\0k\0 \0"
                     "0\0\r\0\n\0",
                     14),
         "hq\r\n"},
        {"no file", std::nullopt, "hq\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(temp());
        if (c.before)
            writeBytes(temp(), *c.before);
        TForm1 form;
        form.Show();
        form.Button1.Click();
        EXPECT_FALSE(form.Visible());
        EXPECT_EQ(form.JG, nullptr);
        EXPECT_EQ(readBytes(temp()), c.after);
        EXPECT_TRUE(fs::exists(dat()));
    }
}

TEST_F(ProgramFolder, CancelAndClosingLeaveTheExchangeFile)
{
    const std::string before = kBom + "hk 0\r\nhzs 420 297\r\n";
    const std::function<void(TForm1&)> ways[] = {
        [](TForm1& f) { f.Button2.Click(); }, [](TForm1& f) { f.Close(); }, // close box, Alt+F4
    };
    for (const auto& close : ways) {
        writeBytes(temp(), before);
        fs::remove(dat());
        TForm1 form;
        form.Show();
        close(form);
        EXPECT_FALSE(form.Visible());
        EXPECT_EQ(form.JG, nullptr);
        EXPECT_EQ(readBytes(temp()), before);
        EXPECT_EQ(readBytes(dat()), kBom + "50\r\n50\r\n320\r\n240\r\n");
    }

    // Without an exchange file, Cancel creates none.
    fs::remove(temp());
    TForm1 form;
    form.Show();
    form.Button2.Click();
    EXPECT_FALSE(fs::exists(temp()));
}

TEST_F(ProgramFolder, ClosedWindowIgnoresFurtherClicks)
{
    const std::string before = "hk 0\r\n";
    writeBytes(temp(), before);
    TForm1 form;
    form.Show();
    form.Button2.Click();
    form.Button1.Click(); // the window is gone: nothing more happens
    form.Close();
    EXPECT_EQ(readBytes(temp()), before);
}

TEST_F(ProgramFolder, ApplicationRunsTheMainWindowToItsEnd)
{
    const std::string before = "hk 0\r\n";
    writeBytes(temp(), before);
    platform::Application app;
    app.Initialize();
    app.SetMainFormOnTaskBar(true);
    app.SetTitle(U("k318 - 取り込みテスト（１）"));
    TForm1* form = nullptr;
    app.CreateForm(form);
    ASSERT_EQ(app.MainForm(), form);
    // The stand-in has no user: its loop ends by closing the window.
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(readBytes(temp()), before);
    EXPECT_EQ(readBytes(dat()), kBom + "50\r\n50\r\n320\r\n240\r\n");
}
