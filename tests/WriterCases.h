// The writer's tests as tables: calls made on a fresh TJGdata, and the
// command lines they leave in its buffer.
#pragma once

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

using Lines = std::vector<std::string>;

// The buffer's valid lines as UTF-8.
inline Lines lines(const TJGdata& d)
{
    Lines out;
    for (const std::u16string& line : outputLines(d))
        out.push_back(Utf8(line));
    return out;
}

struct CallCase {
    const char* what;
    std::function<void(TJGdata&)> calls;
    Lines expected;
};

inline void runCases(const std::vector<CallCase>& cases)
{
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.what);
        TJGdata d;
        c.calls(d);
        EXPECT_EQ(lines(d), c.expected);
    }
}

} // namespace testing_support
