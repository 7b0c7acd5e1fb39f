// Sequences of builder and writer calls decoded from the input, then both
// re-emissions; the model's invariants must hold throughout.
#include <JwwGaibu/JwwGaibu.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

double number(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return in.ConsumeIntegralInRange(-20, 20) / 2.0;
    case 1:
        return in.ConsumeFloatingPoint<double>();
    case 2:
        return in.ConsumeIntegralInRange(-3, 3) * 1e-10;
    default:
        return in.ConsumeProbability<double>() * 1e6;
    }
}

int integer(FuzzedDataProvider& in)
{
    return in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 120) : in.ConsumeIntegral<int>();
}

std::u16string text(FuzzedDataProvider& in)
{
    std::u16string s;
    const auto n = in.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < n; ++i)
        s.push_back(in.ConsumeIntegral<char16_t>());
    return s;
}

void checkInvariants(const TJGdata& d)
{
    const int sum = d.EntLineN + d.EntCircN + d.EntArcN + d.EntTextN + d.EntPntN + d.EntMarkN + d.EntDimN + d.EntBlkN +
                    d.EntSld2N + d.EntSld3N + d.EntSld4N + d.EntSldCN + d.EntSldEN + d.EntSldON + d.EntSldGN;
    if (sum != d.EntN || d.EntN > static_cast<int>(d.EntNo.size()) || d.t_MemN > static_cast<int>(d.t_Mem.size()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    TJGdata d;
    d.WidF = in.ConsumeBool();
    d.Zusun = in.ConsumeBool();
    while (in.remaining_bytes() > 0) {
        // One call a line: the table reads better than the formatter's layout.
        // clang-format off
        switch (in.ConsumeIntegralInRange(0, 40)) {
        case 0: d.A_LGrp(integer(in)); break;
        case 1: d.A_Lay(integer(in)); break;
        case 2: d.A_Col(integer(in), integer(in)); break;
        case 3: d.A_Ltp(integer(in), integer(in)); break;
        case 4: d.A_Wid(integer(in)); break;
        case 5: d.A_Mjs(integer(in), number(in), number(in), number(in), integer(in), integer(in)); break;
        case 6: d.A_Mbs(integer(in)); break;
        case 7: d.A_Font(text(in)); break;
        case 8: d.A_PCol(integer(in), integer(in)); break;
        case 9: d.A_SCol(integer(in)); break;
        case 10: d.A_SColRGB(integer(in), integer(in), integer(in)); break;
        case 11: d.A_Attr(integer(in)); break;
        case 12: d.A_Line(number(in), number(in), number(in), number(in)); break;
        case 13: d.A_Ten(number(in), number(in)); break;
        case 14: d.A_Mark(number(in), number(in), number(in), number(in), integer(in)); break;
        case 15: d.A_Circle(number(in), number(in), number(in)); break;
        case 16: d.A_Arc(number(in), number(in), number(in), number(in), number(in), number(in), number(in)); break;
        case 17: d.A_Text(integer(in), number(in), number(in), number(in), number(in), text(in)); break;
        case 18:
            d.A_Dim(number(in), number(in), number(in), number(in), number(in), number(in), number(in), number(in),
                    text(in));
            break;
        case 19: d.A_Solid2(number(in), number(in), number(in), number(in)); break;
        case 20: d.A_Solid3(number(in), number(in), number(in), number(in), number(in), number(in)); break;
        case 21:
            d.A_Solid4(number(in), number(in), number(in), number(in), number(in), number(in), number(in),
                       number(in));
            break;
        case 22:
            d.A_SolidC(number(in), number(in), number(in), number(in), number(in), number(in), number(in),
                       integer(in));
            break;
        case 23:
            d.A_SolidO(number(in), number(in), number(in), number(in), number(in), number(in), number(in),
                       number(in));
            break;
        case 24: d.S_Init(); break;
        case 25: d.S_LGrp(integer(in)); d.S_Lay(integer(in)); break;
        case 26: d.S_Col(integer(in), integer(in)); d.S_Ltp(integer(in), integer(in)); break;
        case 27: d.S_Wid(integer(in)); break;
        case 28: d.S_Mjs(integer(in), number(in), number(in), number(in), integer(in), integer(in)); break;
        case 29: d.S_Font(text(in)); d.S_Mbs(integer(in)); break;
        case 30: d.S_SCol(integer(in)); d.S_SColRGB(integer(in), integer(in), integer(in)); break;
        case 31: d.S_Attr(integer(in)); break;
        case 32: d.S_Text(integer(in), number(in), number(in), number(in), number(in), text(in)); break;
        case 33:
            d.S_Dim(number(in), number(in), number(in), number(in), number(in), number(in), number(in), number(in),
                    text(in));
            break;
        case 34:
            d.S_Solid4(number(in), number(in), number(in), number(in), number(in), number(in), number(in),
                       number(in));
            break;
        case 35: d.S_PLineSet(number(in), number(in), number(in), number(in)); break;
        case 36: d.S_PLine(); break;
        case 37: d.S_PLineReset(); break;
        case 38:
            if (d.EntLineN > 0)
                d.EntLine[static_cast<std::size_t>(in.ConsumeIntegralInRange(0, d.EntLineN - 1))].CrvNo =
                    in.ConsumeIntegralInRange(-1, 1000);
            break;
        case 39: d.S_EntAll(integer(in), integer(in), integer(in), integer(in), integer(in), integer(in), integer(in), integer(in)); break;
        default: d.S_EntAllp(integer(in), integer(in), integer(in), integer(in), integer(in), integer(in), integer(in), integer(in)); break;
        }
        // clang-format on
        checkInvariants(d);
    }
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    checkInvariants(d);
    return 0;
}
