// What native tests set in the headless window stand-in beyond the common
// window interface.
#pragma once

#include <string>

namespace platform::headless {

// The path that Application::ExeName reports; empty restores the real one.
void SetExeName(std::u16string path);

// The notional frame around a form's client area: a captioned, sizeable
// window at 96 dots per inch.
inline constexpr int kFrameWidth = 16;
inline constexpr int kFrameHeight = 39;

} // namespace platform::headless
