// The main window: lists the drawing's settings and the host's writing
// attributes from the exchange file, and writes the file back on OK.
#pragma once

#include "JwwGaibu.h"
#include "platform/Window.h"

#include <memory>
#include <string>

class TForm1 : public platform::Form {
  public:
    platform::Panel Panel1;
    platform::Button Button1;
    platform::Button Button2;
    platform::Memo Memo1;

    void FormShow(platform::Control& Sender);
    void FormClose(platform::Control& Sender, platform::CloseAction& Action);
    void Button1Click(platform::Control& Sender);
    void Button2Click(platform::Control& Sender);

  private:
    std::u16string AppPath; // the executable's folder, ending in the separator
    std::u16string DatFile; // the window-placement file: the executable's path with ".dat"
    bool OKflag = false;    // the user chose OK: the exchange file is written back

  public:
    std::unique_ptr<TJGdata> JG; // alive from FormShow to FormClose

    TForm1();
    void OpenDatFile();
    void SaveDatFile();
};

extern TForm1* Form1;
