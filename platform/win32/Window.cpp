// The window framework on Win32: a form and a panel of their own window
// classes, system BUTTON and EDIT controls, and a dialog-style message loop
// (IsDialogMessage) that gives Tab, access keys and the default button their
// usual meaning. Esc is taken before the dialog manager sees it, so that it
// clicks the cancel button even while the multi-line memo has the focus.
#include "platform/Window.h"
#include "platform/Platform.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <unordered_map>

namespace platform {

// Ties each control object to a system window and routes window messages back to it. Form::Show
// creates the windows from the stored state, and a map from handle to control lets the window
// procedures find the object again. Notifications go through dispatchCommand to
// HandleNotification, whichever parent window receives them. Until a window exists, setters only
// store values for its creation. The form owns the brush, font and icons that its windows use, so
// they are released after those windows are gone.
struct Control::Native {
    HWND hwnd = nullptr;
    // Form only.
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    HWND lastFocus = nullptr; // restored when the form is activated again
};

namespace {

constexpr wchar_t kFormClass[] = L"PlatformForm";
constexpr wchar_t kPanelClass[] = L"PlatformPanel";
// Posted when the focus has moved: the default-button look follows it.
constexpr UINT kMsgFixDefault = WM_APP + 1;
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// A wchar_t has 16 bits on Windows, so the text passes without conversion. The pointer lasts only
// as long as the string stays alive and unchanged.
const wchar_t* wide(const std::u16string& s)
{
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

HINSTANCE instance()
{
    return ::GetModuleHandleW(nullptr);
}

// Every window that belongs to a control, for the messages that name only a
// window handle.
std::unordered_map<HWND, Control*>& controls()
{
    static std::unordered_map<HWND, Control*> map;
    return map;
}

// Null for a window that is not a control's, and for a null handle.
Control* controlOf(HWND hwnd)
{
    auto it = controls().find(hwnd);
    return it == controls().end() ? nullptr : it->second;
}

LRESULT CALLBACK formProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK panelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

void registerClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = instance();
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = formProc;
    wc.lpszClassName = kFormClass;
    ::RegisterClassExW(&wc);
    // The structure is reused, so only what differs is set again. The panel needs a full repaint
    // on resizing because its edge is drawn along the border and would otherwise stay behind at
    // the old place.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = panelProc;
    wc.lpszClassName = kPanelClass;
    ::RegisterClassExW(&wc);
}

DWORD formExStyle(const Form& form)
{
    // Lets the dialog manager step into the form's child windows when it looks for the next tab
    // stop. The taskbar style is read when the window is created, so the main form and its taskbar
    // setting must be known before the first Show.
    DWORD ex = WS_EX_CONTROLPARENT;
    if (App().MainForm() == &form && App().MainFormOnTaskBar())
        ex |= WS_EX_APPWINDOW;
    return ex;
}

// The size of the frame around a form's client area.
SIZE frameSize(const Form& form)
{
    // Around an empty client area the result is the frame alone: a rectangle of -8, -31, 8, 8
    // gives 16 by 39.
    RECT r{0, 0, 0, 0};
    ::AdjustWindowRectEx(&r, kFormStyle, FALSE, formExStyle(form));
    return {r.right - r.left, r.bottom - r.top};
}

} // namespace

// Reaches the framework's private parts from the window procedures.
struct NativeAccess {
    static Control::Native& native(const Control& c) { return *c.native_; }
    static HWND hwnd(const Control& c) { return c.native_->hwnd; }
    static void notify(Control& c, int code) { c.HandleNotification(code); }
    static void placeClient(Form& f) { f.PlaceClient(); }
    static void close(Form& f) { f.Close(); }

    // Forgets the windows of a control and everything inside it, once the
    // system has destroyed them.
    static void forgetWindows(Control& c)
    {
        // Goes down the whole tree because destroying a window destroys its child windows too; a
        // handle left behind would be used again by a later setter or destructor.
        for (Control* child : c.children_)
            forgetWindows(*child);
        if (c.native_->hwnd)
            controls().erase(c.native_->hwnd);
        c.native_->hwnd = nullptr;
    }

    static void createChildren(Control& parent, Form& form);
    static void fixDefaultButton(Form& form);
    static void collectButtons(Control& c, std::vector<Button*>& out)
    {
        for (Control* child : c.children_) {
            if (auto* b = dynamic_cast<Button*>(child))
                out.push_back(b);
            collectButtons(*child, out);
        }
    }
};

namespace {

void setButtonType(HWND hwnd, LONG type)
{
    // The message goes out only when the type really changes, which spares the button a needless
    // repaint. The other style bits in the low word are kept.
    const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
    if ((style & BS_TYPEMASK) != type)
        ::SendMessageW(hwnd, BM_SETSTYLE, static_cast<WPARAM>((style & 0xFFFF & ~BS_TYPEMASK) | type), TRUE);
}

// A command or notification from a control, to the control's object.
void dispatchCommand(Form& form, WPARAM wParam, LPARAM lParam)
{
    // With a window handle the sender itself is meant. Without one, only the dialog manager's IDOK
    // and IDCANCEL are understood: IDOK with a high word of 0, which is BN_CLICKED, clicks the
    // default button. A sender that is not in the map is ignored.
    Control* c = nullptr;
    if (lParam != 0) {
        c = controlOf(reinterpret_cast<HWND>(lParam));
    } else if (LOWORD(wParam) == IDOK) {
        c = form.DefaultButton();
    } else if (LOWORD(wParam) == IDCANCEL) {
        c = form.CancelButton();
    }
    if (c)
        NativeAccess::notify(*c, HIWORD(wParam));
}

Form* formOf(HWND hwnd)
{
    return dynamic_cast<Form*>(controlOf(hwnd));
}

void focusFirst(HWND form)
{
    if (HWND first = ::GetNextDlgTabItem(form, nullptr, FALSE))
        ::SetFocus(first);
}

LRESULT CALLBACK formProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // This message brings the pointer given to CreateWindowExW. Storing the handle here lets the
    // messages that follow during creation find the form; earlier ones fall through to
    // DefWindowProcW. The cast names Form because CreateNative passes a Form pointer.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* form = static_cast<Form*>(cs->lpCreateParams);
        NativeAccess::native(*form).hwnd = hwnd;
        controls()[hwnd] = form;
    }
    Form* form = formOf(hwnd);
    if (!form)
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    Control::Native& n = NativeAccess::native(*form);

    switch (msg) {
    case WM_CLOSE:
        // Returning without DefWindowProcW matters, since that would destroy the window. Close may
        // be refused by OnClose, and otherwise only hides the form, so it can be shown again.
        NativeAccess::close(*form);
        return 0;
    case WM_COMMAND:
        dispatchCommand(*form, wParam, lParam);
        return 0;
    case DM_GETDEFID:
        // The dialog manager asks this when Enter is pressed, to learn which identifier to send as
        // a command.
        if (Button* b = form->DefaultButton())
            return MAKELRESULT(::GetDlgCtrlID(NativeAccess::hwnd(*b)), DC_HASDEFID);
        return 0;
    case WM_NEXTDLGCTL: {
        // A nonzero low word of lParam means that wParam is the window to focus. Otherwise wParam
        // gives the direction, nonzero for the previous tab stop.
        HWND target =
            LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : ::GetNextDlgTabItem(hwnd, ::GetFocus(), wParam != 0);
        if (target)
            ::SetFocus(target);
        ::PostMessageW(hwnd, kMsgFixDefault, 0, 0);
        return 0;
    }
    case kMsgFixDefault:
        NativeAccess::fixDefaultButton(*form);
        return 0;
    case WM_ACTIVATE:
        // Keep the focused control across deactivation, as dialogs do.
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Only a window inside this form is remembered; the focus may already be elsewhere.
            HWND focus = ::GetFocus();
            if (focus && ::IsChild(hwnd, focus))
                n.lastFocus = focus;
        } else if (!HIWORD(wParam)) {
            // The remembered window may have been destroyed since, so it is checked before it gets
            // the focus. This branch is skipped while the form is minimised, which the high word
            // tells.
            if (n.lastFocus && ::IsWindow(n.lastFocus) && ::IsChild(hwnd, n.lastFocus))
                ::SetFocus(n.lastFocus);
            else
                focusFirst(hwnd);
        }
        return 0;
    case WM_SETFOCUS:
        // The form itself has no use for the keyboard, so a focus that lands on it is handed on to
        // a control.
        if (n.lastFocus && ::IsWindow(n.lastFocus) && ::IsChild(hwnd, n.lastFocus))
            ::SetFocus(n.lastFocus);
        else
            focusFirst(hwnd);
        return 0;
    case WM_SIZE:
        NativeAccess::placeClient(*form);
        return 0;
    case WM_ERASEBKGND: {
        RECT r;
        ::GetClientRect(hwnd, &r);
        ::FillRect(reinterpret_cast<HDC>(wParam), &r, n.brush ? n.brush : ::GetSysColorBrush(COLOR_BTNFACE));
        // Nonzero tells the system that the background is done.
        return 1;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        if (n.brush) {
            ::SetBkColor(reinterpret_cast<HDC>(wParam), static_cast<COLORREF>(form->GetColor()));
            // The brush stays the form's property; the system only paints with it. The background
            // colour set above fills the space behind the text to match.
            return reinterpret_cast<LRESULT>(n.brush);
        }
        break;
    case WM_DESTROY:
        // Ends the message loop also when the main window is destroyed without going through
        // Form::Close.
        if (App().MainForm() == form)
            ::PostQuitMessage(0);
        break;
    case WM_NCDESTROY:
        // The last message a window gets, when its child windows are already gone. Clearing the
        // handles here keeps the destructors from destroying them a second time.
        NativeAccess::forgetWindows(*form);
        break;
    default:
        break;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK panelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // The cast names Control, not Panel, because createChildren passes a Control pointer, and
        // a void pointer must be cast back to the type it came from.
        auto* panel = static_cast<Control*>(cs->lpCreateParams);
        NativeAccess::native(*panel).hwnd = hwnd;
        controls()[hwnd] = panel;
    }
    Control* panel = controlOf(hwnd);
    if (!panel)
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    Form& form = panel->OwnerForm();
    HBRUSH brush = NativeAccess::native(form).brush;

    switch (msg) {
    case WM_COMMAND:
        // Controls notify their direct parent window, so commands from inside a panel arrive here
        // and take the same way as the form's own.
        dispatchCommand(form, wParam, lParam);
        return 0;
    case WM_ERASEBKGND: {
        // The panel shows its form's colour.
        RECT r;
        ::GetClientRect(hwnd, &r);
        ::FillRect(reinterpret_cast<HDC>(wParam), &r, brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint mark the area as drawn; without them the system would keep
        // sending WM_PAINT.
        HDC dc = ::BeginPaint(hwnd, &ps);
        RECT r;
        ::GetClientRect(hwnd, &r);
        ::DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RECT);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        if (brush) {
            ::SetBkColor(reinterpret_cast<HDC>(wParam), static_cast<COLORREF>(form.GetColor()));
            return reinterpret_cast<LRESULT>(brush);
        }
        break;
    case WM_NCDESTROY:
        controls().erase(hwnd);
        NativeAccess::native(*panel).hwnd = nullptr;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

std::u16string joinLines(const std::vector<std::u16string>& lines)
{
    std::u16string text;
    for (const auto& line : lines) {
        // Comparing addresses finds the first element even if its text is empty. The lines "a" and
        // "b" give a, a break and b, with no break at the end, while an empty line followed by "b"
        // starts with the break.
        if (&line != &lines.front())
            text += u"\r\n";
        text += line;
    }
    return text;
}

std::u16string windowText(HWND hwnd)
{
    const int len = ::GetWindowTextLengthW(hwnd);
    if (len <= 0)
        return {};
    // One unit more than the length makes room for the terminator, and the text is then cut to
    // what was copied: 5 characters use a buffer of 6 and end as 5. The reported length can be
    // larger than the real one, which the cut also covers.
    std::u16string text(static_cast<std::size_t>(len) + 1, u'\0');
    const int got = ::GetWindowTextW(hwnd, reinterpret_cast<wchar_t*>(text.data()), len + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

} // namespace

void NativeAccess::createChildren(Control& parent, Form& form)
{
    // The windows are created in tab order because the dialog manager walks siblings in the order
    // of their creation. Plain identifiers start at 100 again in each parent, so they are unique
    // only among siblings. A button that is both default and cancel gets IDOK.
    HWND parentHwnd = parent.native_->hwnd;
    int nextId = 100;
    for (Control* c : parent.ChildrenInTabOrder()) {
        const Bounds& b = c->bounds_;
        HWND h = nullptr;
        if (auto* button = dynamic_cast<Button*>(c)) {
            // The dialog manager knows the default and cancel buttons by
            // these identifiers.
            const int id = button->Default() ? IDOK : button->Cancel() ? IDCANCEL : nextId++;
            // BS_NOTIFY makes the button report focus changes, which Button::HandleNotification
            // needs to keep the default look up to date.
            const DWORD style =
                WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_NOTIFY | (button->Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            h = ::CreateWindowExW(0, WC_BUTTONW, wide(button->Caption()), style, b.Left, b.Top, b.Width, b.Height,
                                  parentHwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance(), nullptr);
        } else if (auto* memo = dynamic_cast<Memo*>(c)) {
            // ES_WANTRETURN lets Enter start a new line instead of clicking the default button.
            // Without the horizontal scroll style below, long lines wrap.
            DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_NOHIDESEL;
            const ScrollBars bars = memo->GetScrollBars();
            if (bars == ScrollBars::Vertical || bars == ScrollBars::Both)
                style |= WS_VSCROLL | ES_AUTOVSCROLL;
            if (bars == ScrollBars::Horizontal || bars == ScrollBars::Both)
                style |= WS_HSCROLL | ES_AUTOHSCROLL;
            h = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"", style, b.Left, b.Top, b.Width, b.Height, parentHwnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)), instance(), nullptr);
            // Lines added before the window existed move into it now. From here on Append and
            // Lines work on the window's text.
            if (h) {
                ::SendMessageW(h, EM_SETLIMITTEXT, 0, 0); // no limit but the system's
                ::SetWindowTextW(h, wide(joinLines(memo->lines_)));
            }
        } else {
            h = ::CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"",
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, b.Left, b.Top, b.Width,
                                  b.Height, parentHwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)),
                                  instance(), c);
        }
        // A window that could not be created is left out together with everything inside it; its
        // siblings still get theirs.
        if (!h)
            continue;
        c->native_->hwnd = h;
        // Buttons and memos are of system classes, whose procedures know nothing of the map, so
        // they are entered here. A panel has already entered itself.
        controls()[h] = c;
        if (form.native_->font)
            ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(form.native_->font), FALSE);
        createChildren(*c, form);
    }
}

void NativeAccess::fixDefaultButton(Form& form)
{
    // The focused push button looks like the default one while it has the
    // focus (Enter clicks it); otherwise the form's default button does.
    std::vector<Button*> buttons;
    collectButtons(form, buttons);
    // A focused control that is no button, or that belongs to another form, leaves the look to the
    // default button. With no default button either, all of them become plain.
    Button* target = dynamic_cast<Button*>(controlOf(::GetFocus()));
    if (!target || &target->OwnerForm() != &form)
        target = form.DefaultButton();
    for (Button* b : buttons)
        if (HWND h = b->native_->hwnd)
            setButtonType(h, b == target ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

// Control

Control::Control(Control* parent) : native_(std::make_unique<Native>()), parent_(parent)
{
    if (parent_)
        parent_->children_.push_back(this);
}

Control::~Control()
{
    // The windows are forgotten before they are destroyed, so the messages sent on the way find no
    // control and never reach a half-destroyed object. For a form this is already done: its own
    // destructor has run and cleared the handle.
    if (HWND h = native_->hwnd) {
        NativeAccess::forgetWindows(*this);
        ::DestroyWindow(h);
    }
    // Children are not owned here, so those still alive only lose their link to this parent.
    for (Control* c : children_)
        c->parent_ = nullptr;
    if (parent_)
        std::erase(parent_->children_, this);
}

void Control::SetBounds(int left, int top, int width, int height)
{
    bounds_ = {left, top, width, height};
    ApplyBounds();
}

Bounds Control::GetBounds() const
{
    HWND h = native_->hwnd;
    // Child controls, and a form without a window, answer from the stored bounds. A form with a
    // window asks the system, since the user can move and size it.
    if (!h || parent_)
        return bounds_;
    // A form: its frame on the screen; while minimised or maximised, the
    // frame it returns to, so that a saved placement brings it back there.
    RECT r{};
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if ((::IsIconic(h) || ::IsZoomed(h)) && ::GetWindowPlacement(h, &wp)) {
        // With a 40 pixel taskbar at the top of the screen, a normal top of 100 becomes 140 on the
        // screen.
        r = wp.rcNormalPosition;
        // The normal position counts from the work area, not the screen.
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        if (::GetMonitorInfoW(::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi))
            ::OffsetRect(&r, mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top);
    } else if (!::GetWindowRect(h, &r)) {
        return bounds_;
    }
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Control::SetAlign(Align align)
{
    align_ = align;
    // A parent without a parent of its own is taken to be a Form, the one kind built that way
    // here. Deeper down the value is only stored.
    if (parent_ && !parent_->parent_)
        static_cast<Form*>(parent_)->PlaceClient();
}

void Control::ApplyBounds()
{
    HWND h = native_->hwnd;
    if (!parent_) {
        if (h)
            ::SetWindowPos(h, nullptr, bounds_.Left, bounds_.Top, bounds_.Width, bounds_.Height,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        // Also needed with a window: a call that leaves the size unchanged brings no WM_SIZE, and
        // without a window there is no message at all.
        static_cast<Form*>(this)->PlaceClient();
        return;
    }
    if (h)
        ::MoveWindow(h, bounds_.Left, bounds_.Top, bounds_.Width, bounds_.Height, TRUE);
    LayOutChildren(bounds_.Width, bounds_.Height);
}

void Control::HandleNotification(int) {}

// Panel

Panel::Panel(Control& parent) : Control(&parent) {}
Panel::~Panel() = default;

// Button

Button::Button(Control& parent) : Control(&parent) {}
Button::~Button() = default;

void Button::SetCaption(std::u16string caption)
{
    caption_ = std::move(caption);
    if (native_->hwnd)
        ::SetWindowTextW(native_->hwnd, wide(caption_));
}

void Button::SetDefault(bool isDefault)
{
    default_ = isDefault;
    // Goes through the form instead of setting the style directly, because a focused button keeps
    // the default look ahead of this one.
    if (native_->hwnd)
        NativeAccess::fixDefaultButton(OwnerForm());
}

void Button::SetCancel(bool isCancel)
{
    cancel_ = isCancel;
}

void Button::HandleNotification(int code)
{
    if (code == BN_CLICKED) {
        Click();
    } else if (code == BN_SETFOCUS || code == BN_KILLFOCUS) {
        // Posted, not called, so the look is worked out after the focus change is over and
        // GetFocus names the new holder.
        if (HWND form = NativeAccess::hwnd(OwnerForm()))
            ::PostMessageW(form, kMsgFixDefault, 0, 0);
    }
}

// Memo

Memo::Memo(Control& parent) : Control(&parent) {}
Memo::~Memo() = default;

void Memo::SetScrollBars(ScrollBars bars)
{
    // Taken when the window is created.
    scrollBars_ = bars;
}

void Memo::Clear()
{
    lines_.clear();
    if (native_->hwnd)
        ::SetWindowTextW(native_->hwnd, L"");
}

void Memo::Append(std::u16string_view line)
{
    HWND h = native_->hwnd;
    // Before the window exists the line is kept for createChildren. Afterwards the window holds
    // the only current text and lines_ is not touched.
    if (!h) {
        lines_.emplace_back(line);
        return;
    }
    // Setting the whole text leaves the caret and the view at the top.
    std::u16string text = windowText(h);
    // The break goes in front of the new line, so the text never ends with one that Append put
    // there for a line still to come.
    if (!text.empty())
        text += u"\r\n";
    text += line;
    ::SetWindowTextW(h, wide(text));
}

std::vector<std::u16string> Memo::Lines() const
{
    HWND h = native_->hwnd;
    if (!h)
        return lines_;
    std::vector<std::u16string> lines;
    const std::u16string text = windowText(h);
    std::size_t start = 0;
    // Splits at each break and keeps empty lines between: a, two breaks and b give "a", "" and
    // "b". A break at the very end adds no empty line, so a and one break give just "a", and an
    // empty text gives no lines.
    while (start <= text.size()) {
        std::size_t end = text.find(u"\r\n", start);
        if (end == std::u16string::npos) {
            if (start < text.size())
                lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

void Memo::HandleNotification(int code)
{
    // Gaining the focus is enough here; when it moves on to a button, that button reports it.
    if (code == EN_SETFOCUS)
        if (HWND form = NativeAccess::hwnd(OwnerForm()))
            ::PostMessageW(form, kMsgFixDefault, 0, 0);
}

// Form

Form::Form() : Control(nullptr) {}

Form::~Form()
{
    // Done here and not left to the base destructor, because formProc finds the form by
    // dynamic_cast, which works only while the object is still a Form. The brush and the fonts
    // follow once no window uses them.
    if (HWND h = native_->hwnd)
        ::DestroyWindow(h); // forgets the windows on its way out
    if (native_->brush)
        ::DeleteObject(native_->brush);
    if (native_->font)
        ::DeleteObject(native_->font);
    if (native_->bigIcon)
        ::DestroyIcon(native_->bigIcon);
    if (native_->smallIcon)
        ::DestroyIcon(native_->smallIcon);
}

void Form::SetCaption(std::u16string caption)
{
    caption_ = std::move(caption);
    ApplyCaption();
}

void Form::ApplyCaption()
{
    if (native_->hwnd)
        ::SetWindowTextW(native_->hwnd, wide(caption_));
}

void Form::SetClientSize(int width, int height)
{
    const SIZE frame = frameSize(*this);
    // Takes over the place the user may have moved the form to, so only the size changes. With a
    // frame of 16 by 39, a client area of 400 by 300 makes a window of 416 by 339.
    bounds_ = GetBounds();
    bounds_.Width = width + frame.cx;
    bounds_.Height = height + frame.cy;
    ApplyBounds();
}

int Form::ClientWidth() const
{
    RECT r;
    // A client rectangle starts at 0, so its right edge is the width. Without a window the width
    // is worked out from the stored bounds and never falls below 0.
    if (native_->hwnd && ::GetClientRect(native_->hwnd, &r))
        return r.right;
    return std::max<int>(0, bounds_.Width - frameSize(*this).cx);
}

int Form::ClientHeight() const
{
    RECT r;
    if (native_->hwnd && ::GetClientRect(native_->hwnd, &r))
        return r.bottom;
    return std::max<int>(0, bounds_.Height - frameSize(*this).cy);
}

void Form::SetColor(Color color)
{
    color_ = color;
    ApplyAppearance();
}

void Form::SetFont(FontSpec font)
{
    font_ = std::move(font);
    ApplyAppearance();
}

void Form::SetIcon(int resourceId)
{
    icon_ = resourceId;
    ApplyAppearance();
}

void Form::ApplyAppearance()
{
    HWND h = native_->hwnd;
    // Nothing is lost by returning: the settings are stored, and CreateNative calls this again
    // once there is a window.
    if (!h)
        return;
    Native& n = *native_;
    if (n.brush)
        ::DeleteObject(n.brush);
    n.brush = ::CreateSolidBrush(static_cast<COLORREF>(color_));

    // The old font is kept until every window has the new one, since deleting it earlier would
    // leave them drawing with a dead handle.
    HFONT oldFont = n.font;
    n.font = nullptr;
    if (!font_.Name.empty()) {
        LOGFONTW lf{};
        lf.lfHeight = font_.Height;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        // At most 31 characters are copied, so the last element of the zeroed array stays as the
        // terminator.
        const std::size_t len = std::min<std::size_t>(font_.Name.size(), LF_FACESIZE - 1);
        for (std::size_t i = 0; i < len; ++i)
            lf.lfFaceName[i] = static_cast<wchar_t>(font_.Name[i]);
        n.font = ::CreateFontIndirectW(&lf);
    }
    // The stock font belongs to the system and is not stored in n.font, where it would later be
    // deleted as the form's own.
    HFONT font = n.font ? n.font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The list is collected first and the messages are sent afterwards, so no window handles a
    // message in the middle of the enumeration. It includes windows inside panels.
    std::vector<HWND> windows;
    ::EnumChildWindows(
        h,
        [](HWND child, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    for (HWND child : windows)
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (oldFont)
        ::DeleteObject(oldFont);

    // Zero means no icon. The large and the small one are loaded separately, each at the size the
    // system asks for, and either may be missing without harm to the other.
    if (icon_ != 0 && !n.bigIcon) {
        const auto id = MAKEINTRESOURCEW(icon_);
        n.bigIcon = static_cast<HICON>(::LoadImageW(instance(), id, IMAGE_ICON, ::GetSystemMetrics(SM_CXICON),
                                                    ::GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
        n.smallIcon = static_cast<HICON>(::LoadImageW(instance(), id, IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                      ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        if (n.bigIcon)
            ::SendMessageW(h, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(n.bigIcon));
        if (n.smallIcon)
            ::SendMessageW(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(n.smallIcon));
    }
    ::InvalidateRect(h, nullptr, TRUE);
}

void Form::PlaceClient()
{
    LayOutChildren(ClientWidth(), ClientHeight());
}

void Form::CreateNative()
{
    // Closing only hides the window, so a later Show finds it still there and uses it again.
    if (native_->hwnd)
        return;
    registerClasses();
    const Bounds b = bounds_;
    HWND h = ::CreateWindowExW(formExStyle(*this), kFormClass, wide(caption_), kFormStyle, b.Left, b.Top, b.Width,
                               b.Height, nullptr, nullptr, instance(), this);
    if (!h)
        return;
    // Must come before createChildren, which gives each new window the font made here. The handle
    // is already in native_, stored by formProc during the call above.
    ApplyAppearance();
    NativeAccess::createChildren(*this, *this);
    PlaceClient();
}

void Form::Show()
{
    if (visible_)
        return;
    // The windows exist before OnShow, so the handler can work on them while nothing is on the
    // screen yet. Since visible_ is still false, a Close called from the handler does nothing.
    CreateNative();
    if (OnShow)
        OnShow(*this);
    visible_ = true;
    HWND h = native_->hwnd;
    if (!h)
        return;
    ::ShowWindow(h, SW_SHOW);
    focusFirst(h);
    NativeAccess::fixDefaultButton(*this);
    ::UpdateWindow(h);
}

void Form::Close()
{
    if (!visible_ || closing_)
        return;
    // Keeps a Close called from inside OnClose from entering the handler again. None leaves the
    // form as it was; any other action hides it.
    closing_ = true;
    CloseAction action = CloseAction::Close;
    if (OnClose)
        OnClose(*this, action);
    closing_ = false;
    if (action == CloseAction::None)
        return;
    visible_ = false;
    if (native_->hwnd)
        ::ShowWindow(native_->hwnd, SW_HIDE);
    // Hiding the main form destroys nothing, so the message loop has to be told to end.
    if (App().MainForm() == this)
        ::PostQuitMessage(0);
}

Control* Form::FocusedControl()
{
    Control* c = controlOf(::GetFocus());
    // Null when the focus is in another program, in another form or on a window that is no
    // control.
    return c && &c->OwnerForm() == this ? c : nullptr;
}

// Application

Application::Application() = default;
Application::~Application() = default;

void Application::Initialize()
{
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_STANDARD_CLASSES;
    ::InitCommonControlsEx(&icc);
    registerClasses();
}

std::u16string Application::ExeName() const
{
    return ExecutablePath();
}

namespace {

// Esc clicks the cancel button of the form that has the key, whichever of
// its controls has the focus.
bool handleDialogKey(const MSG& msg)
{
    // True means that the key is used up and must not be dispatched. In every other case, such as
    // a disabled or hidden cancel button, the message goes on its normal way.
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE || !msg.hwnd)
        return false;
    Form* form = formOf(::GetAncestor(msg.hwnd, GA_ROOT));
    if (!form)
        return false;
    Button* cancel = form->CancelButton();
    if (!cancel)
        return false;
    HWND h = NativeAccess::hwnd(*cancel);
    if (!h || !::IsWindowEnabled(h) || !::IsWindowVisible(h))
        return false;
    cancel->Click();
    return true;
}

} // namespace

int Application::Run()
{
    if (!mainForm_)
        return 0;
    mainForm_->Show();
    if (!mainForm_->Visible())
        return 0;
    MSG msg;
    for (;;) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        // Zero is the quit message posted by Form::Close or WM_DESTROY, and -1 an error; testing
        // only for nonzero would loop on the error.
        if (got == 0 || got == -1)
            break;
        if (handleDialogKey(msg))
            continue;
        // Messages to the thread have no window and go straight to the normal dispatch.
        HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        // IsDialogMessageW has already translated and dispatched whatever it accepts, so
        // dispatching again would handle the message twice.
        if (root && formOf(root) && ::IsDialogMessageW(root, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // Closed forms still have their hidden windows. They are destroyed while the control objects
    // are alive, and WM_NCDESTROY clears the handles, so the destructors find nothing left to
    // destroy.
    for (auto& form : forms_)
        if (HWND h = NativeAccess::hwnd(*form))
            ::DestroyWindow(h);
    return 0;
}

} // namespace platform
