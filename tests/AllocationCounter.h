// Counts the allocations that go through the global operator new, which the
// test program replaces (AllocationCounter.cpp), so that a test can show that
// an operation allocates nothing.
#pragma once

namespace testing_support {

// Counts allocations from its construction on.
class AllocationCounter {
  public:
    AllocationCounter();
    // Allocations since construction (or the last reset).
    long count() const;
    void reset();

  private:
    long start_;
};

} // namespace testing_support
