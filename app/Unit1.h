// The main window's form: the program's state and the handlers that the
// dialog procedure calls. The form reaches its window only through
// TFormWindow, so that tests can stand in for the window.
#pragma once

#include <JwwGaibu/JwwGaibu.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A rectangle in pixels: the window's outer frame on the screen, or a
// control's place in the window's client area.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TRect&) const = default;
};

// What the form asks of its window.
class TFormWindow {
  public:
    // The outer frame; while minimised or maximised, the frame that the
    // window returns to.
    virtual TRect GetBounds() const = 0;
    virtual void SetBounds(const TRect& bounds) = 0;
    // Replaces the lines of the text box.
    virtual void SetLines(const std::vector<std::u16string>& lines) = 0;
    // Closes the window; the form's FormClose runs on the way.
    virtual void Close() = 0;

  protected:
    ~TFormWindow() = default;
};

class TForm1 {
  public:
    // exeName: the executable's full path; the exchange file and the
    // placement file are found beside it.
    TForm1(TFormWindow& window, std::u16string exeName);

    void FormShow();
    void FormClose();
    void Button1Click();
    void Button2Click();

  private:
    std::u16string AppPath; // the executable's folder, ending in the separator
    std::u16string DatFile; // the window-placement file: the executable's path with ".dat"
    bool OKflag = false;    // the user chose OK: the exchange file is written back

  public:
    std::unique_ptr<TJGdata> JG; // alive from FormShow to FormClose

    void OpenDatFile();
    void SaveDatFile();

  private:
    TFormWindow& window_;
    std::u16string exeName_;
};

extern TForm1* Form1;

// The window-placement file: left, top, width and height of the outer frame,
// one a line. Reading starts from 50, 50, 320, 240; a missing file or a
// failed read keeps those, missing lines keep theirs, a line that is not a
// number is 0 and further lines are ignored.
TRect ReadPlacement(std::u16string_view datFile);
// Writes the four lines in UTF-8 with the mark, CR LF after each. When that
// fails, the file is deleted, so that no half-written placement is read at
// the next start.
bool WritePlacement(std::u16string_view datFile, const TRect& bounds);

// Where the controls go in a client area of the given size: the panel of the
// buttons along the bottom edge, 41 pixels high, and the text box above it.
struct TLayout {
    TRect Memo1;
    TRect Panel1;
    TRect Button1;
    TRect Button2;
};
TLayout LayOut(int clientWidth, int clientHeight);
