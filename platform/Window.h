// The window framework that the program is built on, and only what it needs:
// an application object with its message loop, a form with show and close
// events, a bottom-aligned panel, push buttons with access keys and default
// and cancel flags, and a multi-line memo.
//
// platform/win32 builds these on Win32 controls with a dialog-style message
// loop. platform/posix is a headless stand-in that keeps the same state, so
// that native tests can show a form, click its buttons and close it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An RGB value: red + green * 256 + blue * 65536.
using Color = int;

struct Bounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const Bounds&) const = default;
};

struct FontSpec {
    std::u16string Name;
    int Height = 0; // negative: character height in pixels
};

enum class Align { None, Bottom, Client };

// What a form's close handler decides: None keeps the window open.
enum class CloseAction { None, Close };

enum class ScrollBars { None, Horizontal, Vertical, Both };

class Form;
class Button;

class Control {
  public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // A form: its outer frame on the screen. Other controls: their place in
    // the parent's client area.
    void SetBounds(int left, int top, int width, int height);
    Bounds GetBounds() const;
    int Left() const { return GetBounds().Left; }
    int Top() const { return GetBounds().Top; }
    int Width() const { return GetBounds().Width; }
    int Height() const { return GetBounds().Height; }

    // Bottom: the full width of the parent at its bottom edge, keeping the
    // height. Client: the rest of the parent's client area.
    void SetAlign(Align align);
    Align GetAlign() const { return align_; }

    // Keyboard order among the siblings, lowest first.
    void SetTabOrder(int order) { tabOrder_ = order; }
    int TabOrder() const { return tabOrder_; }

    Control* Parent() const { return parent_; }
    const std::vector<Control*>& Children() const { return children_; }
    Form& OwnerForm();

    struct Native; // what the platform keeps for a control

  protected:
    explicit Control(Control* parent);

    // The controls with their tab order applied.
    std::vector<Control*> ChildrenInTabOrder() const;
    // Places the aligned children inside a client area of the given size.
    void LayOutChildren(int clientWidth, int clientHeight);

    // Platform side.
    void ApplyBounds();
    virtual void HandleNotification(int code);

    Bounds bounds_;
    std::unique_ptr<Native> native_;

  private:
    friend struct NativeAccess;

    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    Align align_ = Align::None;
    int tabOrder_ = 0;
};

class Panel : public Control {
  public:
    explicit Panel(Control& parent);
    ~Panel() override;
};

class Button : public Control {
  public:
    explicit Button(Control& parent);
    ~Button() override;

    // "&" marks the access key; "&&" is a plain ampersand.
    void SetCaption(std::u16string caption);
    const std::u16string& Caption() const { return caption_; }
    // Enter clicks the default button unless the focused control takes it.
    void SetDefault(bool isDefault);
    bool Default() const { return default_; }
    // Esc clicks the cancel button.
    void SetCancel(bool isCancel);
    bool Cancel() const { return cancel_; }

    std::function<void(Control& sender)> OnClick;
    // As when the user clicks it.
    void Click();

  protected:
    void HandleNotification(int code) override;

  private:
    std::u16string caption_;
    bool default_ = false;
    bool cancel_ = false;
};

class Memo : public Control {
  public:
    explicit Memo(Control& parent);
    ~Memo() override;

    void SetScrollBars(ScrollBars bars);
    ScrollBars GetScrollBars() const { return scrollBars_; }
    void Clear();
    void Append(std::u16string_view line);
    // The lines as they stand now, the user's edits included.
    std::vector<std::u16string> Lines() const;

  protected:
    void HandleNotification(int code) override;

  private:
    friend struct NativeAccess;

    ScrollBars scrollBars_ = ScrollBars::None;
    std::vector<std::u16string> lines_; // the text until the platform holds it
};

class Form : public Control {
  public:
    Form();
    ~Form() override;

    void SetCaption(std::u16string caption);
    const std::u16string& Caption() const { return caption_; }
    // Sets the outer size so that the client area has this size.
    void SetClientSize(int width, int height);
    int ClientWidth() const;
    int ClientHeight() const;
    void SetColor(Color color);
    Color GetColor() const { return color_; }
    // The form's controls use the form's font.
    void SetFont(FontSpec font);
    const FontSpec& Font() const { return font_; }
    // An icon resource of the executable.
    void SetIcon(int resourceId);
    int Icon() const { return icon_; }

    std::function<void(Control& sender)> OnShow;
    std::function<void(Control& sender, CloseAction& action)> OnClose;

    // Calls OnShow, then makes the window visible, the first control in tab
    // order holding the keyboard focus.
    void Show();
    // Calls OnClose; unless that answers CloseAction::None the window
    // closes, and closing the application's main form ends its message loop.
    // Does nothing while the window is not shown.
    void Close();
    bool Visible() const { return visible_; }

    Button* DefaultButton();
    Button* CancelButton();
    // The control that has the keyboard focus, if any.
    Control* FocusedControl();

  private:
    friend class Control;
    friend struct NativeAccess;

    void CreateNative();
    void ApplyCaption();
    void ApplyAppearance();
    void PlaceClient();

    std::u16string caption_;
    Color color_ = 0xF0F0F0;
    FontSpec font_;
    int icon_ = 0;
    bool visible_ = false;
    bool closing_ = false;
    Control* focused_ = nullptr; // the stand-in's focus
};

class Application {
  public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void Initialize();
    // The main form has the task-bar button of its own.
    void SetMainFormOnTaskBar(bool onTaskBar) { mainFormOnTaskBar_ = onTaskBar; }
    bool MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    void SetTitle(std::u16string title) { title_ = std::move(title); }
    const std::u16string& Title() const { return title_; }
    // The executable's full path.
    std::u16string ExeName() const;

    // Creates a form that the application owns; the first one becomes the
    // main form.
    template <class F> void CreateForm(F*& ref)
    {
        auto form = std::make_unique<F>();
        ref = form.get();
        if (!mainForm_)
            mainForm_ = form.get();
        forms_.push_back(std::move(form));
    }
    Form* MainForm() const { return mainForm_; }

    // Shows the main form and runs the message loop until it closes.
    // Returns the program's exit code, 0.
    int Run();

  private:
    bool mainFormOnTaskBar_ = false;
    std::u16string title_;
    Form* mainForm_ = nullptr;
    std::vector<std::unique_ptr<Form>> forms_;
};

// The program's application object.
Application& App();

} // namespace platform
