// Helpers shared by the tests: temporary folders, byte-level file access,
// text conversions and a look at TJGdata's private working state.
#pragma once

#include "exchange/Internal.h"
#include "exchange/Reader.h"
#include "platform/Platform.h"
#include "platform/TestHooks.h"
#include <JwwGaibu/JwwGaibu.h>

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

// The private working state and operations (exchange/Internal.h).
using jww::detail::Access;

// The output buffer's valid lines.
inline std::vector<std::u16string> outputLines(const TJGdata& d)
{
    return std::vector<std::u16string>(d.t_Mem.begin(), d.t_Mem.begin() + d.t_MemN);
}
