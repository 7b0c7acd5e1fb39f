// k318: the CAD host's external transformation that lists the exchange
// file's drawing settings and writes the file back when the user confirms.
//
// The main window is the dialog IDD_K318 of k318.rc, and this file's dialog
// procedure hands its events to TForm1. The dialog manager gives Tab, the
// access keys, Enter on the focused or default button, Esc for Cancel, and
// Alt+F4; the text box posts the close request itself when Esc is pressed in
// it. Every way of closing goes through WM_CLOSE, where FormClose runs.
#include "app/Unit1.h"
#include "app/resource.h"
#include "platform/Platform.h"

#include <windows.h>

#include <commctrl.h>

#include <utility>

namespace {

constexpr COLORREF clMoneyGreen = RGB(192, 220, 192);

// What the dialog draws with: made before it opens, freed after it closes.
HBRUSH background = nullptr;
HFONT font = nullptr;
HICON bigIcon = nullptr;
HICON smallIcon = nullptr;

RECT toRect(const TRect& r)
{
    return {r.Left, r.Top, r.Left + r.Width, r.Top + r.Height};
}

// The dialog as the form sees it.
class Window final : public TFormWindow {
  public:
    HWND dlg = nullptr;

    TRect GetBounds() const override
    {
        RECT r{};
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        if ((::IsIconic(dlg) || ::IsZoomed(dlg)) && ::GetWindowPlacement(dlg, &wp)) {
            r = wp.rcNormalPosition;
            // The normal position counts from the work area, not the screen.
            MONITORINFO mi{};
            mi.cbSize = sizeof mi;
            if (::GetMonitorInfoW(::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi))
                ::OffsetRect(&r, mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top);
        } else {
            ::GetWindowRect(dlg, &r);
        }
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }

    void SetBounds(const TRect& b) override
    {
        ::SetWindowPos(dlg, nullptr, b.Left, b.Top, b.Width, b.Height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void SetLines(const std::vector<std::u16string>& lines) override
    {
        std::u16string text;
        for (const std::u16string& line : lines) {
            if (!text.empty())
                text += u"\r\n";
            text += line;
        }
        ::SetDlgItemTextW(dlg, IDC_MEMO, reinterpret_cast<const wchar_t*>(text.c_str()));
    }

    void Close() override { ::SendMessageW(dlg, WM_CLOSE, 0, 0); }
};

Window window;

// Places the controls in the client area as it is now.
void layOut(HWND dlg)
{
    RECT client;
    ::GetClientRect(dlg, &client);
    const TLayout l = LayOut(client.right, client.bottom);
    const std::pair<int, TRect> places[] = {{IDC_MEMO, l.Memo1}, {IDOK, l.Button1}, {IDCANCEL, l.Button2}};
    for (const auto& [id, r] : places)
        ::MoveWindow(::GetDlgItem(dlg, id), r.Left, r.Top, r.Width, r.Height, FALSE);
    // Everything afresh: the panel's edge moves with the size, and a moved
    // control may have taken the old picture of where its neighbour was.
    ::RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HICON loadIcon(int metricX, int metricY)
{
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_K318), IMAGE_ICON,
                                           ::GetSystemMetrics(metricX), ::GetSystemMetrics(metricY), 0));
}

// The text box keeps its caret and selection when it gets the focus: the
// dialog manager would select all of the listing.
LRESULT CALLBACK memoProc(HWND memo, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    const LRESULT result = ::DefSubclassProc(memo, msg, wParam, lParam);
    return msg == WM_GETDLGCODE ? result & ~DLGC_HASSETSEL : result;
}

INT_PTR CALLBACK dialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        window.dlg = dlg;
        ::SendMessageW(dlg, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
        ::SendMessageW(dlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
        for (int id : {IDC_MEMO, IDOK, IDCANCEL})
            ::SendDlgItemMessageW(dlg, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ::SendDlgItemMessageW(dlg, IDC_MEMO, EM_SETLIMITTEXT, 0, 0); // no limit but the system's
        ::SetWindowSubclass(::GetDlgItem(dlg, IDC_MEMO), memoProc, 0, 0);
        Form1->FormShow();
        layOut(dlg); // also when the placement left the size as it was
        // Shown before the focus goes to the text box: Wine draws a window
        // that was activated while hidden with an inactive caption.
        ::ShowWindow(dlg, SW_SHOWNORMAL);
        return TRUE; // the focus to the first control, the text box
    }
    case WM_SIZE:
        layOut(dlg);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            Form1->Button1Click();
        else if (LOWORD(wParam) == IDCANCEL)
            Form1->Button2Click();
        return TRUE;
    case WM_CLOSE:
        Form1->FormClose();
        ::EndDialog(dlg, 0);
        return TRUE;
    case WM_PAINT: {
        // The panel of the buttons stands out with a raised edge.
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(dlg, &ps);
        RECT client;
        ::GetClientRect(dlg, &client);
        RECT panel = toRect(LayOut(client.right, client.bottom).Panel1);
        ::DrawEdge(dc, &panel, BDR_RAISEDOUTER, BF_RECT);
        ::EndPaint(dlg, &ps);
        return TRUE;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        ::SetBkColor(reinterpret_cast<HDC>(wParam), clMoneyGreen);
        return reinterpret_cast<INT_PTR>(background);
    default:
        return FALSE;
    }
}

} // namespace

int main()
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    background = ::CreateSolidBrush(clMoneyGreen);
    // Tahoma 13 pixels high whatever the screen: a dialog template's font
    // would be given in points.
    font = ::CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
    bigIcon = loadIcon(SM_CXICON, SM_CYICON);
    smallIcon = loadIcon(SM_CXSMICON, SM_CYSMICON);

    TForm1 form(window, platform::ExecutablePath());
    Form1 = &form;
    ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_K318), nullptr, dialogProc, 0);
    Form1 = nullptr;

    ::DestroyIcon(smallIcon);
    ::DestroyIcon(bigIcon);
    ::DeleteObject(font);
    ::DeleteObject(background);
    return 0;
}
