// k318: the CAD host's external transformation that lists the exchange
// file's drawing settings and writes the file back when the user confirms.
#include "Unit1.h"
#include "platform/Window.h"

int main()
{
    platform::Application& app = platform::App();
    app.Initialize();
    app.SetMainFormOnTaskBar(true);
    app.SetTitle(u"k318 - 取り込みテスト（１）");
    app.CreateForm(Form1);
    app.Run();
    return 0;
}
