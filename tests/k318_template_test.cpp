// The main window's dialog template as the built k318.exe holds it: the
// caption, and the controls in tab order with the texts and styles that make
// the text box scroll and take Enter, and the buttons OK and Cancel.
#include "TestSupport.h"
#include "app/resource.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace testing_support;

namespace {

// Reads a DLGTEMPLATEEX and its items.
class TemplateReader {
  public:
    explicit TemplateReader(const BYTE* data) : base_(data), p_(data) {}

    WORD word() { return take<WORD>(); }
    DWORD dword() { return take<DWORD>(); }
    void skip(std::size_t n) { p_ += n; }
    void alignToDword() { p_ = base_ + ((p_ - base_ + 3) & ~3); }

    std::u16string text()
    {
        std::u16string s;
        while (const WORD c = word())
            s += static_cast<char16_t>(c);
        return s;
    }

    // A name, or 0xFFFF and a number: the number as "#n".
    std::u16string nameOrNumber()
    {
        if (p_[0] != 0xFF || p_[1] != 0xFF)
            return text();
        skip(2);
        std::u16string number = u"#";
        for (const char digit : std::to_string(word()))
            number += static_cast<char16_t>(digit);
        return number;
    }

  private:
    template <typename T> T take()
    {
        T v;
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }

    const BYTE* base_;
    const BYTE* p_;
};

struct Control {
    DWORD id;
    std::u16string className;
    std::u16string text;
    DWORD style;
};

// A system class, whether the template names it or gives its number.
std::u16string systemClass(const std::u16string& name)
{
    return name == u"#128" ? u"BUTTON" : name == u"#129" ? u"EDIT" : name;
}

} // namespace

TEST(MainWindowTemplate, CaptionAndControlsInTabOrder)
{
    const HMODULE exe = ::LoadLibraryExW(fs::path(K318_EXE).wstring().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    const HRSRC res = ::FindResourceW(exe, MAKEINTRESOURCEW(IDD_K318), MAKEINTRESOURCEW(5)); // RT_DIALOG
    ASSERT_NE(res, nullptr);
    TemplateReader r(static_cast<const BYTE*>(::LockResource(::LoadResource(exe, res))));

    ASSERT_EQ(r.word(), 1);      // version
    ASSERT_EQ(r.word(), 0xFFFF); // extended template
    r.dword();                   // help id
    EXPECT_EQ(r.dword() & WS_EX_APPWINDOW, DWORD{WS_EX_APPWINDOW}) << "a task-bar button of its own";
    const DWORD style = r.dword();
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, DWORD{WS_OVERLAPPEDWINDOW}) << "caption, sizing frame, boxes";
    ASSERT_FALSE(style & DS_SETFONT) << "the program sets the font in pixels";
    const WORD count = r.word();
    r.skip(8); // place and size: set in pixels when the window opens
    EXPECT_EQ(r.nameOrNumber(), u"");
    EXPECT_EQ(r.nameOrNumber(), u"");
    EXPECT_EQ(Utf8(r.text()), "k318 - 取り込みテスト（１）");

    const Control expected[] = {
        {IDC_MEMO, u"EDIT", u"Memo1",
         WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL},
        {IDOK, u"BUTTON", U("ＯＫ (&Y)"), WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, u"BUTTON", U("キャンセル (&N)"), WS_TABSTOP | BS_PUSHBUTTON},
    };
    ASSERT_EQ(count, std::size(expected));
    for (const Control& want : expected) {
        SCOPED_TRACE(want.id);
        r.alignToDword();
        r.dword(); // help id
        r.dword(); // extended style
        const DWORD itemStyle = r.dword();
        r.skip(8);
        EXPECT_EQ(r.dword(), want.id);
        EXPECT_EQ(systemClass(r.nameOrNumber()), want.className);
        EXPECT_EQ(Utf8(r.nameOrNumber()), Utf8(want.text));
        r.skip(r.word()); // creation data
        EXPECT_EQ(itemStyle & want.style, want.style);
        if (want.className == u"BUTTON") {
            EXPECT_EQ(itemStyle & BS_TYPEMASK, want.style & BS_TYPEMASK);
        }
    }
    ::FreeLibrary(exe);
}
