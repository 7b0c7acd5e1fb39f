// The lines in a run of bytes: each ends at CR LF, a lone CR or a lone LF,
// and the run's last line may end without one. CR and LF never occur inside
// a multi-byte character of UTF-8 or of code page 932, so the bytes are
// split before anything is decoded.
#pragma once

#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define JWW_LINES_SSE2 1
#endif

namespace platform {

// The first CR or LF in [p, end), or end.
inline const char* FindLineEnd(const char* p, const char* end)
{
#if defined(JWW_LINES_SSE2)
    // Sixteen bytes at a time: lines are some twenty bytes long.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto mask =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        if (mask != 0)
            return p + std::countr_zero(mask);
        p += 16;
    }
#endif
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

// Hands every line of the run to f, without its line end.
template <typename F> void ForEachLine(std::string_view run, F&& f)
{
    const char* p = run.data();
    const char* const end = p + run.size();
    while (p < end) {
        const char* const q = FindLineEnd(p, end);
        f(std::string_view(p, static_cast<std::size_t>(q - p)));
        if (q == end)
            return;
        p = q + 1;
        if (*q == '\r' && p < end && *p == '\n')
            ++p;
    }
}

// The length of the whole lines at the start of a block of [p, p + n): the
// position after the last line end, 0 when there is none. A CR at the very
// end may be the first half of a CR LF, so the line that it ends is left to
// the next block.
inline std::size_t WholeLinesLength(const char* p, std::size_t n)
{
    std::size_t i = n;
    if (i > 0 && p[i - 1] == '\r')
        --i;
    while (i > 0 && p[i - 1] != '\n' && p[i - 1] != '\r')
        --i;
    return i;
}

// The position after the first line end in [p, p + n), which holds one.
inline std::size_t FirstLineLength(const char* p, std::size_t n)
{
    const char* q = FindLineEnd(p, p + n);
    if (*q == '\r' && static_cast<std::size_t>(q + 1 - p) < n && q[1] == '\n')
        ++q;
    return static_cast<std::size_t>(q + 1 - p);
}

} // namespace platform
