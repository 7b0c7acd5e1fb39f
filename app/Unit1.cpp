/*
 * Drives the program from the opening of its window to the closing. Showing the form restores the
 * window's place, reads the exchange file into JG and lists it. A button records the choice in
 * OKflag and asks the window to close, which leads back to FormClose. There the exchange file is
 * written only after OK, while the window's place is saved either way.
 */
#include "app/Unit1.h"

#include "app/Summary.h"
#include "platform/Platform.h"
#include <JwwGaibu/MyFunc.h>

#include <algorithm>
#include <array>

TForm1* Form1 = nullptr;

namespace {

// The exchange file's name, in the program's own folder.
constexpr std::u16string_view kTempFile = u"JWC_TEMP.TXT";

} // namespace

TForm1::TForm1(TFormWindow& window, std::u16string exeName) : window_(window), exeName_(std::move(exeName)) {}

void TForm1::FormShow()
{
    // Both paths must be set before the two files are opened below.
    AppPath = platform::ExtractFilePath(exeName_);
    DatFile = platform::ChangeFileExt(exeName_, u".dat");
    OpenDatFile();
    // Closing without a button then counts as not confirmed.
    OKflag = false;
    JG = std::make_unique<TJGdata>();
    JG->OpenTempFile(AppPath + std::u16string(kTempFile));
    window_.SetLines(SummaryLines(*JG, platform::DecimalSymbol()));
}

void TForm1::FormClose()
{
    if (!JG)
        return; // closed already: the exchange file is written at most once
    if (OKflag)
        JG->SaveTempFile(AppPath + std::u16string(kTempFile));
    JG.reset();
    SaveDatFile();
}

void TForm1::Button1Click()
{
    // Set before Close, because FormClose reads it on the way.
    OKflag = true;
    window_.Close();
}

void TForm1::Button2Click()
{
    OKflag = false;
    window_.Close();
}

void TForm1::OpenDatFile()
{
    window_.SetBounds(ReadPlacement(DatFile));
}

void TForm1::SaveDatFile()
{
    WritePlacement(DatFile, window_.GetBounds());
}

TRect ReadPlacement(std::u16string_view datFile)
{
    const TRect defaults = {50, 50, 320, 240};
    if (!FileExistsSafe(datFile))
        return defaults;
    std::array<int, 4> b = {defaults.Left, defaults.Top, defaults.Width, defaults.Height};
    std::size_t n = 0;
    platform::TextEncoding encoding{};
    const bool read = platform::ReadTextLines(datFile, encoding, [&](std::u16string_view line) {
        if (n < b.size())
            b[n] = StrToIntSafe(line);
        ++n;
    });
    return read ? TRect{b[0], b[1], b[2], b[3]} : defaults;
}

bool WritePlacement(std::u16string_view datFile, const TRect& bounds)
{
    const std::array<std::u16string, 4> lines = {IntToText(bounds.Left), IntToText(bounds.Top), IntToText(bounds.Width),
                                                 IntToText(bounds.Height)};
    if (platform::WriteTextLines(datFile, lines, true))
        return true;
    if (FileExistsSafe(datFile))
        DeleteFileSafe(datFile);
    return false;
}

TLayout LayOut(int clientWidth, int clientHeight)
{
    constexpr int kPanelHeight = 41;
    // A client area 200 high puts the panel at 159 and the buttons at 163; one only 30 high gives
    // -11, hence the text box's height is held at 0.
    const int panelTop = clientHeight - kPanelHeight;
    return {
        {0, 0, clientWidth, std::max(0, panelTop)},
        {0, panelTop, clientWidth, kPanelHeight},
        {4, panelTop + 4, 85, 35},
        {100, panelTop + 4, 130, 35},
    };
}
