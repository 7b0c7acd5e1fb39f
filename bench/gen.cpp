// Writes a synthetic exchange file.
// Usage: gen ENTITIES SEED OUT [utf8|cp932 [POLYLINE_SHARE TEXT_SHARE]]
// The shares default to 0.10 of the lines in polylines and 0.10 of the
// entities texts.
#include "Generator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 7 || argc == 6) {
        std::fprintf(stderr, "usage: gen ENTITIES SEED OUT [utf8|cp932 [POLYLINE_SHARE TEXT_SHARE]]\n");
        return 2;
    }
    jwwbench::GeneratorOptions options;
    options.entities = std::atoi(argv[1]);
    options.seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    if (argc == 7) {
        options.polylineShare = std::atof(argv[5]);
        options.textShare = std::atof(argv[6]);
        if (!(options.polylineShare >= 0 && options.polylineShare < 1 && options.textShare >= 0 &&
              options.textShare <= 0.45)) {
            std::fprintf(stderr, "gen: POLYLINE_SHARE must lie in [0, 1) and TEXT_SHARE in [0, 0.45]\n");
            return 2;
        }
    }
    const bool utf8 = argc < 5 || std::string(argv[4]) != "cp932";
    const std::string bytes = jwwbench::EncodeExchangeFile(jwwbench::GenerateExchangeText(options), utf8);
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << bytes;
    return out ? 0 : 1;
}
