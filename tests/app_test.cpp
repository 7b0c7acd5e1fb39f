// The main window's form without a window: the listing, the window-placement
// file, the controls' layout, and what OK, Cancel and closing do to the
// exchange file.
#include "TestSupport.h"
#include "app/Summary.h"
#include "app/Unit1.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace testing_support;

namespace {

const std::string kBom = "\xEF\xBB\xBF";
const std::string kDefaultPlacement = kBom + "50\r\n50\r\n320\r\n240\r\n";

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

// The window as the form sees it: it keeps what the form sets, and closing
// runs FormClose, as the dialog's close request does.
class FakeWindow final : public TFormWindow {
  public:
    TRect bounds;
    std::vector<std::u16string> lines = {u"Memo1"};
    int closeRequests = 0;
    TForm1* form = nullptr;

    TRect GetBounds() const override { return bounds; }
    void SetBounds(const TRect& b) override { bounds = b; }
    void SetLines(const std::vector<std::u16string>& l) override { lines = l; }
    void Close() override
    {
        ++closeRequests;
        form->FormClose();
    }
};

// The program in a folder of its own: an executable k318.exe there, its
// form and its window.
struct Program {
    explicit Program(const fs::path& dir) : form(window, u16(dir / "k318.exe")) { window.form = &form; }
    FakeWindow window;
    TForm1 form;
};

class ProgramFolder : public ::testing::Test {
  protected:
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

TEST(MainWindow, ControlsFollowTheClientArea)
{
    // The panel keeps its 41 pixels at the bottom with the buttons at 4, 4
    // and 100, 4 in it; the text box takes the rest, and none of it when
    // the window is too low.
    struct Case {
        int width, height;
        TLayout expected;
    };
    const Case cases[] = {
        {464, 337, {{0, 0, 464, 296}, {0, 296, 464, 41}, {4, 300, 85, 35}, {100, 300, 130, 35}}},
        {1000, 700, {{0, 0, 1000, 659}, {0, 659, 1000, 41}, {4, 663, 85, 35}, {100, 663, 130, 35}}},
        {120, 30, {{0, 0, 120, 0}, {0, -11, 120, 41}, {4, -7, 85, 35}, {100, -7, 130, 35}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const TLayout got = LayOut(c.width, c.height);
        EXPECT_EQ(got.Memo1, c.expected.Memo1);
        EXPECT_EQ(got.Panel1, c.expected.Panel1);
        EXPECT_EQ(got.Button1, c.expected.Button1);
        EXPECT_EQ(got.Button2, c.expected.Button2);
    }
}

TEST_F(ProgramFolder, FirstRunListsTheDefaultsAtTheDefaultPlace)
{
    Program p(dir.path());
    p.form.FormShow();
    EXPECT_EQ(p.window.bounds, (TRect{50, 50, 320, 240}));
    ASSERT_NE(p.form.JG, nullptr);
    EXPECT_EQ(joined(p.window.lines), fixture("summary_fresh.txt"));
    EXPECT_EQ(Utf8(p.window.lines[0]), "図面ファイル名：");
    EXPECT_EQ(p.window.closeRequests, 0);
}

TEST_F(ProgramFolder, PlacementFileSetsTheBounds)
{
    struct Case {
        const char* name;
        std::optional<std::string> file; // nothing: no file
        TRect expected;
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
        EXPECT_EQ(ReadPlacement(u16(dat())), c.expected);
        // The form places its window by the file when it is shown.
        Program p(dir.path());
        p.form.FormShow();
        EXPECT_EQ(p.window.bounds, c.expected);
    }
    // A folder of the placement file's name is no placement file.
    fs::remove(dat());
    fs::create_directory(dat());
    EXPECT_EQ(ReadPlacement(u16(dat())), (TRect{50, 50, 320, 240}));
}

TEST_F(ProgramFolder, PlacementIsWrittenBackOnClose)
{
    writeBytes(dat(), kBom + "100\r\n120\r\n640\r\n480\r\n");
    {
        Program p(dir.path());
        p.form.FormShow();
        p.window.Close();
    }
    EXPECT_EQ(readBytes(dat()), kBom + "100\r\n120\r\n640\r\n480\r\n");

    // Where the window was when it closed, in UTF-8 with the mark and CR LF.
    Program p(dir.path());
    p.form.FormShow();
    p.window.bounds = {-4, 7, 1000, 700};
    p.window.Close();
    EXPECT_EQ(readBytes(dat()), kBom + "-4\r\n7\r\n1000\r\n700\r\n");
    EXPECT_EQ(countEntries(dir.path()), 1);
}

TEST_F(ProgramFolder, UnwritablePlacementLeavesNoPartialFile)
{
    fs::create_directory(dat()); // a folder where the file should be
    EXPECT_FALSE(WritePlacement(u16(dat()), {1, 2, 3, 4}));
    EXPECT_TRUE(fs::is_directory(dat()));
    EXPECT_EQ(countEntries(dir.path()), 1);

    // Closing the window does the same, and the program goes on to its end.
    Program p(dir.path());
    p.form.FormShow();
    p.window.Close();
    EXPECT_EQ(p.form.JG, nullptr);
    EXPECT_TRUE(fs::is_directory(dat()));
    EXPECT_EQ(countEntries(dir.path()), 1);
}

TEST_F(ProgramFolder, PlacementWriteFailingMidWayLeavesNoFile)
{
    // The disk fails while the placement is written: the old placement file
    // goes too, so that no half-written one is read at the next start.
    writeBytes(dat(), kBom + "100\r\n120\r\n640\r\n480\r\n");
    Program p(dir.path());
    p.form.FormShow();
    platform::SetWriteFaultProbe([] { return true; });
    p.window.Close();
    platform::SetWriteFaultProbe({});
    EXPECT_FALSE(fs::exists(dat()));
    EXPECT_EQ(countEntries(dir.path()), 0);

    // The next start falls back to the default placement.
    Program next(dir.path());
    next.form.FormShow();
    EXPECT_EQ(next.window.bounds, (TRect{50, 50, 320, 240}));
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
        fs::remove(dat());
        if (c.before)
            writeBytes(temp(), *c.before);
        Program p(dir.path());
        p.form.FormShow();
        p.form.Button1Click();
        EXPECT_EQ(p.window.closeRequests, 1);
        EXPECT_EQ(p.form.JG, nullptr);
        EXPECT_EQ(readBytes(temp()), c.after);
        EXPECT_EQ(readBytes(dat()), kDefaultPlacement);
    }
}

TEST_F(ProgramFolder, CancelAndClosingLeaveTheExchangeFile)
{
    const std::string before = kBom + "hk 0\r\nhzs 420 297\r\n";
    const std::function<void(Program&)> ways[] = {
        [](Program& p) { p.form.Button2Click(); }, // Cancel, Alt+N, Esc
        [](Program& p) { p.window.Close(); },      // close box, Alt+F4
    };
    for (const auto& close : ways) {
        writeBytes(temp(), before);
        fs::remove(dat());
        Program p(dir.path());
        p.form.FormShow();
        close(p);
        EXPECT_EQ(p.window.closeRequests, 1);
        EXPECT_EQ(p.form.JG, nullptr);
        EXPECT_EQ(readBytes(temp()), before);
        EXPECT_EQ(readBytes(dat()), kDefaultPlacement);
    }

    // Without an exchange file, Cancel creates none.
    fs::remove(temp());
    Program p(dir.path());
    p.form.FormShow();
    p.form.Button2Click();
    EXPECT_FALSE(fs::exists(temp()));
}

TEST_F(ProgramFolder, ClosedWindowIgnoresFurtherClicks)
{
    const std::string before = "hk 0\r\n";
    writeBytes(temp(), before);
    Program p(dir.path());
    p.form.FormShow();
    p.form.Button2Click();
    fs::remove(dat());
    p.form.Button1Click(); // the window is gone: nothing more happens
    p.window.Close();
    EXPECT_EQ(readBytes(temp()), before);
    EXPECT_FALSE(fs::exists(dat()));
}
