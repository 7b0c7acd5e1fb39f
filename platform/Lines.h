// The lines of a text: each ends at CR LF, a lone CR or a lone LF, and the
// text's last line may end without one. The one rule, for bytes and for
// UTF-16 units alike. CR and LF never occur inside a multi-byte character
// of UTF-8 or of code page 932, so bytes are split before anything is
// decoded.
#pragma once

#include <bit>
#include <cstddef>
#include <string>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define JWW_LINES_SSE2 1
#endif

namespace platform {

template <typename Unit> constexpr bool IsLineEnd(Unit c)
{
    return c == Unit('\r') || c == Unit('\n');
}

// The first CR or LF in [p, end), or end.
template <typename Unit> const Unit* FindLineEnd(const Unit* p, const Unit* end)
{
#if defined(JWW_LINES_SSE2)
    if constexpr (sizeof(Unit) == 1) {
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
    }
#endif
    while (p < end && !IsLineEnd(*p))
        ++p;
    return p;
}

// Hands every line of the run to f, without its line end.
template <typename Unit, typename F> void ForEachLine(std::basic_string_view<Unit> run, F&& f)
{
    const Unit* p = run.data();
    const Unit* const end = p + run.size();
    while (p < end) {
        const Unit* const q = FindLineEnd(p, end);
        f(std::basic_string_view<Unit>(p, static_cast<std::size_t>(q - p)));
        if (q == end)
            return;
        p = q + 1;
        if (*q == Unit('\r') && p < end && *p == Unit('\n'))
            ++p;
    }
}

// The length of the whole lines at the start of a block of [p, p + n): the
// position after the last line end, 0 when there is none. A CR at the very
// end may be the first half of a CR LF, so the line that it ends is left to
// the next block.
template <typename Unit> std::size_t WholeLinesLength(const Unit* p, std::size_t n)
{
    std::size_t i = n;
    if (i > 0 && p[i - 1] == Unit('\r'))
        --i;
    while (i > 0 && !IsLineEnd(p[i - 1]))
        --i;
    return i;
}

// The position after the first line end in [p, p + n), which holds one.
template <typename Unit> std::size_t FirstLineLength(const Unit* p, std::size_t n)
{
    const Unit* q = FindLineEnd(p, p + n);
    if (*q == Unit('\r') && static_cast<std::size_t>(q + 1 - p) < n && q[1] == Unit('\n'))
        ++q;
    return static_cast<std::size_t>(q + 1 - p);
}

// Cuts a text handed over block by block into runs of whole lines, each
// with its line end: a line that spans blocks is gathered first, and the
// text after the last line end is the last run, given an LF when it has no
// line end (so that a reader of a run's lines may read the unit after each
// line's last).
template <typename Unit> class WholeLines {
  public:
    template <typename Emit> void feed(const Unit* p, std::size_t n, Emit&& emit)
    {
        using View = std::basic_string_view<Unit>;
        const std::size_t whole = WholeLinesLength(p, n);
        if (whole == 0) {
            carry_.append(p, n);
            return;
        }
        std::size_t from = 0;
        if (!carry_.empty()) {
            from = FirstLineLength(p, n);
            carry_.append(p, from);
            emit(View(carry_));
            carry_.clear();
        }
        if (from < whole)
            emit(View(p + from, whole - from));
        carry_.assign(p + whole, n - whole);
    }

    template <typename Emit> void finish(Emit&& emit)
    {
        if (carry_.empty())
            return;
        if (!IsLineEnd(carry_.back()))
            carry_ += Unit('\n');
        emit(std::basic_string_view<Unit>(carry_));
        carry_.clear();
    }

  private:
    std::basic_string<Unit> carry_;
};

} // namespace platform
