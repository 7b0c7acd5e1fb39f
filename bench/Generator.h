// A seeded generator of synthetic exchange files, for benchmarks and
// stress tests: the full header, attribute records changing every few
// entities, and a realistic mix of entities.
#pragma once

#include <cstdint>
#include <string>

namespace jwwbench {

struct GeneratorOptions {
    int entities = 1000;
    std::uint32_t seed = 1;
    double polylineShare = 0.10; // share of the lines that lie in polylines
    double textShare = 0.10;     // share of the entities that are texts (at most 0.45)
};

// The file's text as UTF-8 lines with CR LF, without a byte-order mark.
std::string GenerateExchangeText(const GeneratorOptions& options);

// The same text encoded as the host writes it: UTF-8 with the mark, or the
// ANSI code page (932) without one.
std::string EncodeExchangeFile(const std::string& utf8Text, bool utf8);

} // namespace jwwbench
