// A transformation program that misbehaves on purpose, for the tests of
// "jgtool run": run_probe crash | hang | delete | garbage.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char** argv)
{
    const char* what = argc > 1 ? argv[1] : "";
    if (std::strcmp(what, "crash") == 0) {
        volatile int* nowhere = nullptr;
        return *nowhere; // an access violation, a segmentation fault
    }
    if (std::strcmp(what, "hang") == 0) {
        std::this_thread::sleep_for(std::chrono::hours(1));
        return 0;
    }
    if (std::strcmp(what, "delete") == 0) // as a failed save leaves it
        return std::remove("JWC_TEMP.TXT") == 0 ? 0 : 1;
    if (std::strcmp(what, "garbage") == 0) { // commands the library never writes
        std::FILE* f = std::fopen("JWC_TEMP.TXT", "wb");
        const bool written = f && std::fputs("lc 3\r\nci 0 0 5\r\n", f) >= 0;
        return f && std::fclose(f) == 0 && written ? 0 : 1;
    }
    std::fprintf(stderr, "usage: run_probe crash | hang | delete | garbage\n");
    return 2;
}
