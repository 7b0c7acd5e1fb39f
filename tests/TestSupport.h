// Helpers shared by the tests: temporary folders, byte-level file access,
// text conversions and a look at TJGdata's private working state.
#pragma once

#include "JwwGaibu.h"
#include "platform/Platform.h"
#include "platform/TestHooks.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

// A fresh folder that is removed with everything in it.
class TempDir {
  public:
    TempDir()
    {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("jwwtest-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

inline std::u16string u16(const fs::path& p)
{
    return p.u16string();
}

inline std::string readBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// UTF-8 source text to UTF-16 and back (the tests' literals are UTF-8).
inline std::u16string U(std::string_view utf8)
{
    return platform::FromUtf8(utf8);
}
inline std::string Utf8(std::u16string_view text)
{
    return platform::ToUtf8(text);
}

// The number of entries (files and folders) in the folder.
inline int countEntries(const fs::path& dir)
{
    int n = 0;
    for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it)
        ++n;
    return n;
}

} // namespace testing_support

// Read access to the private working state, and the private operations.
struct TJGdataProbe {
    TJGdata& d;
    bool& FlgLGrp() { return d.w_FlgLGrp; }
    bool& FlgLay() { return d.w_FlgLay; }
    bool& FlgCol() { return d.w_FlgCol; }
    bool& FlgLtp() { return d.w_FlgLtp; }
    bool& FlgWid() { return d.w_FlgWid; }
    bool& FlgMjs() { return d.w_FlgMjs; }
    bool& FlgMbs() { return d.w_FlgMbs; }
    bool& FlgFont() { return d.w_FlgFont; }
    bool& FlgPCol() { return d.w_FlgPCol; }
    bool& FlgSCol() { return d.w_FlgSCol; }
    int& IPNo() { return d.w_IPNo; }
    int& LGrp() { return d.w_LGrp; }
    int& Lay() { return d.w_Lay; }
    int& Col() { return d.w_Col; }
    int& Ltp() { return d.w_Ltp; }
    int& Wid() { return d.w_Wid; }
    int& Mjs() { return d.w_Mjs; }
    double& MjsW() { return d.w_MjsW; }
    double& MjsH() { return d.w_MjsH; }
    double& MjsD() { return d.w_MjsD; }
    int& MjsC() { return d.w_MjsC; }
    int& Mbs() { return d.w_Mbs; }
    std::u16string& Font() { return d.w_Font; }
    int& Attr() { return d.w_Attr; }
    int& CrvNo() { return d.w_CrvNo; }
    bool& CrvFl() { return d.w_CrvFl; }
    bool& DimFl() { return d.w_DimFl; }
    int& PtCol() { return d.w_PtCol; }
    int& SlCol() { return d.w_SlCol; }

    void AddEntNo(int yn, int no) { d.AddEntNo(yn, no); }
    void GetWorkAttr(TJwwEntAttr& att) { d.GetWorkAttr(att); }
    void ParseTempLine(std::u16string_view line) { d.ParseTempLine(line); }
    // The reader's tokenizer alone: the field count, and the fields it left.
    int Tokenize(std::u16string_view line) { return d.tokenizeLine(line); }
    std::u16string_view Field(int k) { return d.fields_.at(static_cast<std::size_t>(k)); }
    int ConvColNo(int col) { return d.ConvColNo(col); }
    int ConvLtpNo(int ltp) { return d.ConvLtpNo(ltp); }
    int ColNoToRGB(int col) { return d.ColNoToRGB(col); }
    void SendEntity(int position, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8)
    {
        d.sendEntity(position, TJwwOverrides{a1, a2, a3, a4, a5, a6, a7, a8});
    }
};

// The output buffer's valid lines.
inline std::vector<std::u16string> outputLines(const TJGdata& d)
{
    return std::vector<std::u16string>(d.t_Mem.begin(), d.t_Mem.begin() + d.t_MemN);
}
