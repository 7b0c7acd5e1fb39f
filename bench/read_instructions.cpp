// The instructions of one OpenTempFile, counted by callgrind: the program
// runs uninstrumented (callgrind's --instr-atstart=no) except for the read
// itself, so that start-up, the model's construction and its destruction
// stay out of the count and the run is quick.
//
// Usage: valgrind --tool=callgrind --instr-atstart=no read_instructions FILE
// Outside valgrind the requests do nothing and the program just reads FILE.
#include "platform/Platform.h"
#include <JwwGaibu/JwwGaibu.h>

#include <valgrind/callgrind.h>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_instructions FILE\n");
        return 2;
    }
    const std::u16string name = platform::FromUtf8(argv[1]);
    auto jg = std::make_unique<TJGdata>();
    CALLGRIND_START_INSTRUMENTATION;
    const bool read = jg->OpenTempFile(name);
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("OpenTempFile: %s, %d entities\n", read ? "read" : "failed", jg->EntN);
    return read ? 0 : 1;
}
