// The headless window stand-in: every control keeps its state in memory, the
// form's outer frame is the client area plus a notional frame, and the
// keyboard focus is a pointer. Tests show a form, click its buttons and close
// it; the message loop has no user to wait for and ends by closing the main
// form as its close box would.
#include "platform/Window.h"
#include "platform/Platform.h"
#include "platform/posix/Headless.h"

#include <algorithm>

namespace platform {

// Drives the show and close cycle of a form over a tree of controls that live only as objects, so
// Native has nothing to hold. Controls add themselves to their parent when built, and a size
// change runs through ApplyBounds to LayOutChildren. Show lays out the client area, calls OnShow
// and then picks the focus; Close asks OnClose first and drops the focus only if the handler lets
// the form go.
struct Control::Native {};

namespace {

// Shared by SetExeName, which writes it, and Application::ExeName, which falls back to
// ExecutablePath while it is empty.
std::u16string& exeNameOverride()
{
    static std::u16string name;
    return name;
}

// The first control in tab order that takes the keyboard focus.
Control* firstFocusable(const std::vector<Control*>& controls)
{
    // Depth first: a panel's contents are searched before the panel's next sibling. The caller
    // passes the outer list already in tab order; inner lists are sorted here, on a copy, and
    // equal tab orders keep their order in the list. Null means there is no button or memo.
    for (Control* c : controls) {
        if (dynamic_cast<Button*>(c) || dynamic_cast<Memo*>(c))
            return c;
        std::vector<Control*> inner = c->Children();
        std::stable_sort(inner.begin(), inner.end(),
                         [](const Control* a, const Control* b) { return a->TabOrder() < b->TabOrder(); });
        if (Control* f = firstFocusable(inner))
            return f;
    }
    return nullptr;
}

} // namespace

void headless::SetExeName(std::u16string path)
{
    exeNameOverride() = std::move(path);
}

// Control

Control::Control(Control* parent) : native_(std::make_unique<Native>()), parent_(parent)
{
    if (parent_)
        parent_->children_.push_back(this);
}

Control::~Control()
{
    // Children are not owned. Clearing their link keeps a child that outlives its parent from
    // reaching back into a dead object.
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
    return bounds_;
}

void Control::SetAlign(Align align)
{
    align_ = align;
    // The constructors give every control but a Form a parent, so a parent without one is cast to
    // Form. Under a panel the new value is only stored.
    if (parent_ && !parent_->parent_)
        static_cast<Form*>(parent_)->PlaceClient();
}

void Control::ApplyBounds()
{
    if (!parent_)
        static_cast<Form*>(this)->PlaceClient();
    else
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
}

void Button::SetDefault(bool isDefault)
{
    default_ = isDefault;
}

void Button::SetCancel(bool isCancel)
{
    cancel_ = isCancel;
}

void Button::HandleNotification(int) {}

// Memo

Memo::Memo(Control& parent) : Control(&parent) {}
Memo::~Memo() = default;

void Memo::SetScrollBars(ScrollBars bars)
{
    scrollBars_ = bars;
}

void Memo::Clear()
{
    lines_.clear();
}

void Memo::Append(std::u16string_view line)
{
    lines_.emplace_back(line);
}

std::vector<std::u16string> Memo::Lines() const
{
    return lines_;
}

void Memo::HandleNotification(int) {}

// Form

Form::Form() : Control(nullptr) {}
Form::~Form() = default;

void Form::SetCaption(std::u16string caption)
{
    caption_ = std::move(caption);
}

void Form::SetClientSize(int width, int height)
{
    // ClientWidth and ClientHeight take the same frame off again, so a client width of 300 reads
    // back as 300.
    bounds_.Width = width + headless::kFrameWidth;
    bounds_.Height = height + headless::kFrameHeight;
    PlaceClient();
}

int Form::ClientWidth() const
{
    return std::max(0, bounds_.Width - headless::kFrameWidth);
}

int Form::ClientHeight() const
{
    return std::max(0, bounds_.Height - headless::kFrameHeight);
}

void Form::SetColor(Color color)
{
    color_ = color;
}

void Form::SetFont(FontSpec font)
{
    font_ = std::move(font);
}

void Form::SetIcon(int resourceId)
{
    icon_ = resourceId;
}

void Form::PlaceClient()
{
    LayOutChildren(ClientWidth(), ClientHeight());
}

void Form::Show()
{
    if (visible_)
        return;
    PlaceClient();
    if (OnShow)
        OnShow(*this);
    // Set after OnShow, so a Close called from that handler finds the form not yet visible and
    // does nothing. The focus is chosen last, from the controls as the handler left them.
    visible_ = true;
    focused_ = firstFocusable(ChildrenInTabOrder());
}

void Form::Close()
{
    if (!visible_ || closing_)
        return;
    // Stops a Close called inside OnClose from running the handler again. A handler that sets None
    // keeps the form visible and its focus unchanged.
    closing_ = true;
    CloseAction action = CloseAction::Close;
    if (OnClose)
        OnClose(*this, action);
    closing_ = false;
    if (action == CloseAction::None)
        return;
    visible_ = false;
    focused_ = nullptr;
}

Control* Form::FocusedControl()
{
    return focused_;
}

// Application

Application::Application() = default;
Application::~Application() = default;

void Application::Initialize() {}

std::u16string Application::ExeName() const
{
    return exeNameOverride().empty() ? ExecutablePath() : exeNameOverride();
}

int Application::Run()
{
    if (!mainForm_)
        return 0;
    mainForm_->Show();
    mainForm_->Close();
    return 0;
}

} // namespace platform
