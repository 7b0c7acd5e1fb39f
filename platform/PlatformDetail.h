// What each platform's implementation gives the shared platform files.
#pragma once

#include <string_view>

namespace platform::detail {

extern const std::u16string_view kPathDelimiters;
bool RealEscKeyDown();

} // namespace platform::detail
