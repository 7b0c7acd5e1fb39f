// What each platform's implementation gives the shared platform files: a few
// primitives per system, over which the shared files write each multi-step
// sequence once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::detail {

extern const std::u16string_view kPathDelimiters;
bool RealEscKeyDown();
// True when a test has made the next block write fail.
bool WriteFaultInjected();

inline constexpr std::size_t kBlock = kFileBlock;

// A file of the system's, open for writing; kNoFile when none.
using NativeFile = std::intptr_t;
inline constexpr NativeFile kNoFile = -1;

// A regular file that must be neither replaced nor deleted: one with the
// read-only attribute on Windows, one without any write permission bit
// elsewhere.
bool IsReadOnlyFile(std::u16string_view name);
enum class CreateResult { Created, Exists, Failed };
// Creates name, which must not exist yet, for writing; where the system has
// permissions, with those of the file it will replace (model), if any.
CreateResult CreateNewFile(std::u16string_view name, std::u16string_view model, NativeFile& file);
// Writes some of the bytes: how many, or -1 on an error.
std::ptrdiff_t WriteSome(NativeFile file, const char* bytes, std::size_t size);
// Makes what was written durable, then closes the file; false when either fails.
bool FlushAndClose(NativeFile file);
// Renames from over to, replacing it.
bool RenameOver(std::u16string_view from, std::u16string_view to);
// A number of this process, to keep temporary names of processes apart.
unsigned ProcessNumber();

#if defined(_WIN32)
// Appends text in a code page of the system's, a "?" for a character that
// it cannot hold (no best-fit look-alikes); nothing when the system cannot
// convert into that code page at all.
void AppendUtf16InCodePage(unsigned codePage, std::u16string_view text, std::string& out);
#endif

} // namespace platform::detail
