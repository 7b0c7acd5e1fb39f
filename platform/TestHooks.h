// Hooks for tests, never installed: a simulated failing disk and a
// simulated Esc key. Programs built on the library never need them.
#pragma once

#include <functional>

namespace platform {

// The probe is asked before each block that the atomic writer writes and
// fails the write when it returns true. An empty function removes it.
void SetWriteFaultProbe(std::function<bool()> probe);

// Replaces the Esc key's state; an empty function restores the real key.
void SetEscKeyProbe(std::function<bool()> probe);

} // namespace platform
