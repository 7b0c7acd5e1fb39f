/*
 * Produces synthetic exchange files for the benchmarks. GenerateExchangeText writes a fixed
 * header, then draws entities at random in set proportions, with attribute lines in between, until
 * the requested number is reached. All of it goes through one Writer, which holds both the growing
 * text and the random engine. EncodeExchangeFile then turns the UTF-8 text into the bytes of a
 * file in either encoding.
 */
#include "Generator.h"

#include "platform/Platform.h"

#include <cstdio>
#include <random>

namespace jwwbench {

namespace {

// The seed fixes the engine's sequence, and every draw advances it, so adding, removing or
// reordering a draw changes the text that follows.
class Writer {
  public:
    explicit Writer(std::uint32_t seed) : rng_(seed) {}

    std::string text;

    void line(const std::string& s)
    {
        text += s;
        text += "\r\n";
    }
    // Gives 0 to n - 1; n must be positive, since it is the divisor.
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    // A coordinate as drawings hold them: millimetres with a few decimals.
    std::string coord()
    {
        double v = std::uniform_real_distribution<double>(-50000, 50000)(rng_);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.*f", below(4), v);
        return buf;
    }
    // Keeps three significant digits: 3.14159 becomes 3.14, and 1234 becomes 1.23e+03.
    std::string num(double lo, double hi)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3g", std::uniform_real_distribution<double>(lo, hi)(rng_));
        return buf;
    }
    std::string pt() { return coord() + " " + coord(); }

  private:
    std::mt19937 rng_;
};

// Ten entries, matching the below(10) that picks one; a change in their number must be made there
// too.
const char* const kTexts[] = {"日本語の文字列", "ABC-123",  "図面 タイトル",      "通り芯 X1", "ｶﾀｶﾅ 半角",
                              "寸法線の説明",   "Room 101", "鉄筋コンクリート造", "W=1200",    "①②③"};

// Draws nothing at random, so the header is the same for every seed.
void header(Writer& w)
{
    w.line("file=C:\\jww\\sample drawing 図面.jww");
    w.line("hk 0");
    w.line("hs 100 100 50 50 20 10 1 1 1 1 1 1 1 1 1 1");
    w.line("hzs 841 594");
    w.line("hcw 2 2.5 3 3.5 4 5 6 7 8 10");
    w.line("hch 2 2.5 3 3.5 4 5 6 7 8 10");
    w.line("hcd 0 0 0.5 0.5 0.5 1 1 1 1 1");
    w.line("hcc 1 2 3 4 5 6 7 8 9 2");
    w.line("hrgb 0 65280 16711680 255 65535 16711935 16776960 8421504");
    w.line("hn -50000 -50000 50000 50000");
    for (int g = 0; g < 16; ++g) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "lg%X 2", g);
        w.line(buf);
        w.line("lgnグループ" + std::to_string(g));
    }
    w.line("lg0 2");
    w.line("lynレイヤ");
    w.line("hp1 0 0");
    w.line("hp2ln 100 100");
}

// Nine lines that set the state for the entities after them; none counts as an entity. The text
// style is either one of 1 to 10 or 0 with its own measures.
void attributes(Writer& w)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "lg%X", w.below(16));
    w.line(buf);
    std::snprintf(buf, sizeof buf, "ly%X", w.below(16));
    w.line(buf);
    w.line("lc" + std::to_string(1 + w.below(9)));
    w.line("lt" + std::to_string(1 + w.below(9)));
    w.line("lw" + std::to_string(w.below(4)));
    if (w.chance(0.5))
        w.line("cn" + std::to_string(1 + w.below(10)));
    else
        w.line("cn0 " + w.num(1, 10) + " " + w.num(1, 10) + " 0 " + std::to_string(1 + w.below(9)));
    w.line("cc" + std::to_string(w.below(9)));
    w.line(w.chance(0.5) ? "cn\"$ＭＳ ゴシック" : "cn\"$Arial");
    w.line("pn" + std::to_string(1 + w.below(9)));
}

} // namespace

std::string GenerateExchangeText(const GeneratorOptions& options)
{
    Writer w(options.seed);
    header(w);
    // A polyline holds 26 lines on average: start one often enough that the
    // given share of all lines lies in polylines, and draw lines less often
    // than 55 % of the time, so that they still make 55 % of the entities.
    const double polylineStart = options.polylineShare / (26 - 25 * options.polylineShare);
    // The formula above solves share = 26p / (1 + 25p) for the chance p that a line draw starts a
    // polyline. A share of 0.5 gives p = 0.037, and so about 1.93 lines per draw.
    const double linesPerDraw = 1 + 25 * polylineStart;
    // With 1.93 lines per draw this is about 0.388: 0.388 * 1.93 lines against 0.612 other
    // entities is again 55 %. Without polylines it is plainly 0.55.
    const double lineDraw = 0.55 / (0.55 + 0.45 * linesPerDraw);
    int written = 0;
    int untilAttributes = 0;
    while (written < options.entities) {
        // Starts at 0, so the first entity already has attributes. A reset to 2 lets two more
        // draws pass before the next block, so a block serves 3 to 8 draws, a whole polyline being
        // one.
        if (untilAttributes-- <= 0) {
            attributes(w);
            untilAttributes = 2 + w.below(6);
        }
        if (w.chance(0.02))
            w.line("z" + std::to_string(1 + w.below(5)));
        if (w.chance(0.01))
            w.line("hhp" + std::to_string(1 + w.below(2)) + "ln");
        if (w.chance(lineDraw)) {
            // Lines; some of them as polylines of 2 to 50 lines.
            if (w.chance(polylineStart)) {
                // Each line of a polyline counts as an entity, so the length is cut to what is
                // left and the total comes out exact.
                const int n = std::min(2 + w.below(49), options.entities - written);
                w.line("pl");
                for (int k = 0; k < n; ++k)
                    w.line(w.pt() + " " + w.pt());
                w.line("#");
                written += n;
            } else {
                w.line(w.pt() + " " + w.pt());
                ++written;
            }
            continue;
        }
        // The other 45 %: texts 10, circles 8, arcs 7, points 3, marks 2,
        // dimensions 5, solids 5, blocks 5. Another share of texts takes
        // its part from the others, which keep their proportions.
        int roll = 0;
        // Exact comparison is enough to recognise an untouched default. Otherwise textShare is of
        // all entities, so it is divided by the 0.45 that are not lines: 0.18 gives a chance of
        // 0.4. Above 0.45 it can have no further effect.
        if (options.textShare == GeneratorOptions{}.textShare)
            roll = 55 + w.below(45);
        else
            roll = w.chance(options.textShare / 0.45) ? 55 : 65 + w.below(35);
        // Each limit is the previous one plus that kind's percentage, from 55 up to 100.
        if (roll < 65) {
            static const char* const kinds[] = {"ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"};
            w.line(std::string(kinds[w.below(10)]) + " " + w.pt() + " 1 0 \"" + kTexts[w.below(10)]);
        } else if (roll < 73) {
            w.line("ci " + w.pt() + " " + w.num(1, 500));
        } else if (roll < 80) {
            // The two angle ranges meet at 180, so the end is never below the start.
            w.line("ci " + w.pt() + " " + w.num(1, 500) + " " + w.num(0, 180) + " " + w.num(180, 360) + " 1 0");
        } else if (roll < 83) {
            w.line("pt " + w.pt());
        } else if (roll < 85) {
            w.line("pt " + w.pt() + " 1 0 " + std::to_string(1 + w.below(9)));
        } else if (roll < 90) {
            // Three lines, but one entity in the count.
            w.line("msg");
            w.line(w.pt() + " " + w.pt());
            w.line("cs " + w.pt() + " 1 0 \"" + w.num(100, 9000));
        } else if (roll < 95) {
            if (w.chance(0.3))
                w.line("lc10 " + std::to_string(w.below(16777216)));
            // The default takes only 6, so the seven shapes are equally likely.
            switch (w.below(7)) {
            case 0:
                w.line("sl " + w.pt() + " " + w.pt());
                break;
            case 1:
                w.line("sl " + w.pt() + " " + w.pt() + " " + w.pt());
                break;
            case 2:
                w.line("sl " + w.pt() + " " + w.pt() + " " + w.pt() + " " + w.pt());
                break;
            case 3:
                w.line("sc " + w.pt() + " " + w.num(1, 100) + " 1 0 0 360 0");
                break;
            case 4:
                w.line("se " + w.pt() + " " + w.num(1, 100) + " 1 0 0 360 100");
                break;
            case 5:
                w.line("so " + w.pt() + " 100 1 0 0 360 " + w.num(1, 90));
                break;
            default:
                w.line("sg " + w.pt() + " 100 1 0 0 360 " + w.num(1, 90));
                break;
            }
        } else {
            // Only 100 names exist, so large files repeat them.
            w.line("BL " + w.pt() + " \"部品" + std::to_string(w.below(100)));
        }
        ++written;
    }
    // A member of a local object is not moved implicitly on return; without the move the whole
    // text would be copied.
    return std::move(w.text);
}

std::string EncodeExchangeFile(const std::string& utf8Text, bool utf8)
{
    // The byte order mark in front identifies the text as UTF-8; the other branch converts by way
    // of UTF-16 and writes no mark.
    if (utf8)
        return "\xEF\xBB\xBF" + utf8Text;
    std::string out;
    platform::AppendUtf16AsAnsi(platform::FromUtf8(utf8Text), out);
    return out;
}

} // namespace jwwbench
