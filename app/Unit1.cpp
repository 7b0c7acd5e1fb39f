#include "Unit1.h"

#include "MyFunc.h"
#include "Summary.h"
#include "platform/Platform.h"

#include <array>

TForm1* Form1 = nullptr;

namespace {

// The exchange file's name, in the program's own folder.
constexpr std::u16string_view kTempFile = u"JWC_TEMP.TXT";

constexpr platform::Color clMoneyGreen = 192 + 220 * 256 + 192 * 65536;
constexpr int kIconResource = 1;

} // namespace

TForm1::TForm1() : Panel1(*this), Button1(Panel1), Button2(Panel1), Memo1(*this)
{
    SetCaption(u"k318 - 取り込みテスト（１）");
    SetClientSize(464, 337);
    SetColor(clMoneyGreen);
    SetFont({u"Tahoma", -13});
    SetIcon(kIconResource);
    OnShow = [this](platform::Control& sender) { FormShow(sender); };
    OnClose = [this](platform::Control& sender, platform::CloseAction& action) { FormClose(sender, action); };

    Panel1.SetBounds(0, 296, 464, 41);
    Panel1.SetAlign(platform::Align::Bottom);
    Panel1.SetTabOrder(1);

    Button1.SetBounds(4, 4, 85, 35);
    Button1.SetCaption(u"ＯＫ (&Y)");
    Button1.SetDefault(true);
    Button1.SetTabOrder(0);
    Button1.OnClick = [this](platform::Control& sender) { Button1Click(sender); };

    Button2.SetBounds(100, 4, 130, 35);
    Button2.SetCaption(u"キャンセル (&N)");
    Button2.SetCancel(true);
    Button2.SetTabOrder(1);
    Button2.OnClick = [this](platform::Control& sender) { Button2Click(sender); };

    Memo1.SetAlign(platform::Align::Client);
    Memo1.SetScrollBars(platform::ScrollBars::Both);
    Memo1.SetTabOrder(0);
    Memo1.Append(u"Memo1");
}

void TForm1::FormShow(platform::Control&)
{
    const std::u16string exeName = platform::App().ExeName();
    AppPath = platform::ExtractFilePath(exeName);
    DatFile = platform::ChangeFileExt(exeName, u".dat");
    OpenDatFile();
    OKflag = false;
    JG = std::make_unique<TJGdata>();
    JG->OpenTempFile(AppPath + std::u16string(kTempFile));
    Memo1.Clear();
    for (const std::u16string& line : SummaryLines(*JG, platform::DecimalSymbol()))
        Memo1.Append(line);
}

void TForm1::FormClose(platform::Control&, platform::CloseAction&)
{
    if (OKflag && JG)
        JG->SaveTempFile(AppPath + std::u16string(kTempFile));
    JG.reset();
    SaveDatFile();
}

void TForm1::Button1Click(platform::Control&)
{
    OKflag = true;
    Close();
}

void TForm1::Button2Click(platform::Control&)
{
    OKflag = false;
    Close();
}

void TForm1::OpenDatFile()
{
    std::array<int, 4> b = {50, 50, 320, 240};
    SetBounds(b[0], b[1], b[2], b[3]);
    if (!FileExistsSafe(DatFile))
        return;
    // Left, top, width and height, one a line; further lines are ignored and
    // missing ones keep the values above. A line that is not a number is 0.
    std::size_t n = 0;
    platform::TextEncoding encoding{};
    const bool read = platform::ReadTextLines(DatFile, encoding, [&](std::u16string_view line) {
        if (n < b.size())
            b[n] = StrToIntSafe(line);
        ++n;
    });
    if (read)
        SetBounds(b[0], b[1], b[2], b[3]);
}

void TForm1::SaveDatFile()
{
    const platform::Bounds b = GetBounds();
    const std::array<std::u16string, 4> lines = {IntToText(b.Left), IntToText(b.Top), IntToText(b.Width),
                                                 IntToText(b.Height)};
    if (!platform::WriteTextLines(DatFile, lines, true) && FileExistsSafe(DatFile))
        DeleteFileSafe(DatFile);
}
