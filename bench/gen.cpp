// Writes a synthetic exchange file. Usage: gen ENTITIES SEED OUT [utf8|cp932]
#include "Generator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: gen ENTITIES SEED OUT [utf8|cp932]\n");
        return 2;
    }
    jwwbench::GeneratorOptions options;
    options.entities = std::atoi(argv[1]);
    options.seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const bool utf8 = argc < 5 || std::string(argv[4]) != "cp932";
    const std::string bytes = jwwbench::EncodeExchangeFile(jwwbench::GenerateExchangeText(options), utf8);
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << bytes;
    return out ? 0 : 1;
}
