// What each platform's implementation gives the shared platform files.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::detail {

extern const std::u16string_view kPathDelimiters;
bool RealEscKeyDown();
// True when a test has made the next block write fail.
bool WriteFaultInjected();
// The atomic writer writes in blocks of this size.
inline constexpr std::size_t kWriteBlock = 1 << 20;

} // namespace platform::detail
