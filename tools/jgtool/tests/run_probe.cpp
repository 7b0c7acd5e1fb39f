// A transformation program that misbehaves on purpose, for the tests of
// "jgtool run": run_probe crash | hang | delete | garbage; and one that
// prints the exchange file it was given: run_probe cat.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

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
    if (std::strcmp(what, "cat") == 0) {
#if defined(_WIN32)
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        std::FILE* f = std::fopen("JWC_TEMP.TXT", "rb");
        char buffer[4096];
        for (std::size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            std::fwrite(buffer, 1, n, stdout);
        return f && std::fclose(f) == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "usage: run_probe crash | hang | delete | garbage | cat\n");
    return 2;
}
