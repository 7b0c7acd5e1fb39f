// The replay of commands: the entities the host adds, each with the
// attributes in force at its command, stored in a TJGdata as the reader
// stores the host's records.
#include <JwwGaibu/JwwCommands.h>

#include "exchange/EntityStore.h"
#include "exchange/Records.h"

namespace {

// Stores a new element of kind at the end of its list and of the drawing
// order. When the drawing order cannot grow, the list is left as it was.
template <TJwwEntKind K> auto& store(TJGdata& d)
{
    // A reference into the drawing, so the append below moves the drawing's own count. The old
    // value kept in no is the new element's zero-based index, and also the count to go back to.
    int& count = jww::detail::CountOfKind<K>(d);
    const int no = count;
    auto& e = jww::AppendElement(jww::detail::ListOfKind<K>(d), count);
    try {
        // The drawing order holds kind and index, not a pointer, so it stays valid when a list
        // grows: the third line of a drawing is entered as Line with 2.
        jww::AppendElement(d.EntNo, d.EntN) = TJwwEntNo{static_cast<int>(K), no};
    } catch (...) {
        // Without this the list would hold an element that the drawing order doesn't name. The
        // exception goes on to Apply, which turns it into false.
        count = no;
        throw;
    }
    return e;
}

} // namespace

// Takes over the current values the drawing carries. Mbs, PtCol and SlCol are not set here and
// keep the defaults of TJwwHostAttr, as does Font when the drawing names none.
TJwwHostAttr HostAttrOf(const TJGdata& jg)
{
    TJwwHostAttr a;
    a.LGrp = jg.CurLGrp;
    a.Lay = jg.CurLay;
    a.Col = jg.CurCol;
    a.Ltp = jg.CurLtp;
    a.Wid = jg.CurWid;
    a.Mjs = jg.CurMjs;
    a.MjsW = jg.CurMjsW;
    a.MjsH = jg.CurMjsH;
    a.MjsD = jg.CurMjsD;
    a.MjsC = jg.CurMjsC;
    if (!jg.CurFont.empty())
        a.Font = jg.CurFont;
    a.Mojisyu = jg.Mojisyu;
    return a;
}

// The start attributes are copied, so later commands change the replay's own set and leave the
// caller's alone. The drawing is written in place and must outlive the replay.
TJwwReplay::TJwwReplay(TJGdata& drawing, const TJwwHostAttr& start) : drawing_(drawing), attr_(start) {}

// Commands that only change state return from inside the switch; those that store an entity break
// out of it and so reach the reset of the attribute bits at the end. A new entity case must
// therefore break, and a new attribute case must return.
bool TJwwReplay::Apply(const TJwwCommand& c)
{
    TJGdata& d = drawing_;
    TJwwHostAttr& a = attr_;
    const auto& n = c.Num;
    // The attributes an entity takes; its bits are used up by it.
    const auto attributes = [&](TJwwEntAttr& att) {
        // The bits are not cleared here because a dimension calls this three times, for itself,
        // its line and its text, and all three need the same bits.
        att = TJwwEntAttr{0, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, attrBits_};
    };
    // A text: the drawing's style rule, from the host's text attributes.
    const auto text = [&](TJwwEntText& t, int no, double x1, double y1, double x2, double y2) {
        attributes(t.att);
        jww::FillTextStyle(t, a.Mojisyu, a.Mjs, a.MjsW, a.MjsH, a.MjsD, a.MjsC, a.Mbs, a.Font);
        jww::PlaceText(t, no, x1, y1, x2, y2, c.Text);
    };
    try {
        switch (c.Kind) {
        case TJwwCmdKind::LGrp:
            a.LGrp = c.Value;
            return true;
        case TJwwCmdKind::Lay:
            a.Lay = c.Value;
            return true;
        case TJwwCmdKind::Col:
            a.Col = c.Value;
            return true;
        case TJwwCmdKind::SCol:
            // "lc10 255" gives Col 10 and SlCol 255. A later "lc3" changes Col alone, so SlCol
            // stays 255 for the solids that follow.
            a.Col = 10;
            a.SlCol = c.Value;
            return true;
        case TJwwCmdKind::Ltp:
            a.Ltp = c.Value;
            return true;
        case TJwwCmdKind::Wid:
            a.Wid = c.Value;
            return true;
        case TJwwCmdKind::Mjs:
            a.Mjs = c.Value;
            // The reader delivers style 0 with four numbers and other styles with none, so "cn3"
            // switches the style and leaves the last free sizes in place. The count guards against
            // commands built elsewhere without the numbers.
            if (c.Value == 0 && c.Count >= 4) {
                a.MjsW = n[0];
                a.MjsH = n[1];
                a.MjsD = n[2];
                // Exact for commands from the reader, which accepts only an int here; a double
                // holds every int without loss.
                a.MjsC = static_cast<int>(n[3]);
            }
            return true;
        case TJwwCmdKind::Mbs:
            a.Mbs = c.Value;
            return true;
        case TJwwCmdKind::Font:
            a.Font = c.Text;
            return true;
        case TJwwCmdKind::PCol:
            a.PtCol = c.Value;
            return true;
        case TJwwCmdKind::Attr:
            // Bits add up until an entity takes them: "z2" and "z4" give 2 | 8 = 10 on the next
            // entity, even with a colour or layer change in between.
            attrBits_ |= c.Value;
            return true;
        case TJwwCmdKind::Area:
            d.AreaX1 = n[0];
            d.AreaY1 = n[1];
            d.AreaX2 = n[2];
            d.AreaY2 = n[3];
            return true;
        case TJwwCmdKind::PaperUnits:
            d.Zusun = true;
            return true;
        case TJwwCmdKind::PLineStart:
            // Counted up at each start and not set back at the end, so two polylines never share a
            // number. Lines outside one get 0.
            ++polyline_;
            inPolyline_ = true;
            return true;
        case TJwwCmdKind::PLineEnd:
            inPolyline_ = false;
            return true;
        case TJwwCmdKind::Comment:
        case TJwwCmdKind::Empty:
            return true;
        case TJwwCmdKind::Line: {
            TJwwEntLine& e = store<TJwwEntKind::Line>(d);
            attributes(e.att);
            e.CrvNo = inPolyline_ ? polyline_ : 0;
            e.x1 = n[0];
            e.y1 = n[1];
            e.x2 = n[2];
            e.y2 = n[3];
            break;
        }
        case TJwwCmdKind::Point: {
            TJwwEntPnt& e = store<TJwwEntKind::Pnt>(d);
            attributes(e.att);
            // Must follow attributes(), which has just filled in the line colour.
            e.att.Col = a.PtCol;
            e.px = n[0];
            e.py = n[1];
            break;
        }
        case TJwwCmdKind::Mark: {
            TJwwEntMark& e = store<TJwwEntKind::Mark>(d);
            attributes(e.att);
            e.att.Col = a.PtCol;
            e.px = n[0];
            e.py = n[1];
            e.bai = n[2];
            e.ang = n[3];
            e.cod = c.Value;
            break;
        }
        case TJwwCmdKind::Circle: {
            TJwwEntCircle& e = store<TJwwEntKind::Circ>(d);
            attributes(e.att);
            e.cx = n[0];
            e.cy = n[1];
            e.cr = n[2];
            break;
        }
        case TJwwCmdKind::Arc: {
            TJwwEntArc& e = store<TJwwEntKind::Arc>(d);
            attributes(e.att);
            e.cx = n[0];
            e.cy = n[1];
            e.cr = n[2];
            e.sa = n[3];
            e.ea = n[4];
            e.he = n[5];
            e.ka = n[6];
            break;
        }
        case TJwwCmdKind::Text: {
            TJwwEntText& e = store<TJwwEntKind::Text>(d);
            text(e, c.Value, n[0], n[1], n[2], n[3]);
            break;
        }
        case TJwwCmdKind::Dim: {
            TJwwEntDim& e = store<TJwwEntKind::Dim>(d);
            attributes(e.att);
            // Numbers 0 to 3 are the dimension line and 4 to 7 its text position, as CommandParser
            // gathers them from two lines. The line gets curve number 0 even between "pl" and "#".
            attributes(e.lin.att);
            e.lin.CrvNo = 0;
            e.lin.x1 = n[0];
            e.lin.y1 = n[1];
            e.lin.x2 = n[2];
            e.lin.y2 = n[3];
            text(e.txt, jww::records::kDimensionTextKind, n[4], n[5], n[6], n[7]);
            break;
        }
        case TJwwCmdKind::Solid:
            // Value is the number of corners, half the count of reals: six reals give 3. Anything
            // but 2 or 3 is stored as four corners.
            if (c.Value == 2) {
                TJwwEntSld2& e = store<TJwwEntKind::Sld2>(d);
                attributes(e.att);
                // The right side is built in full before the assignment, so the attributes just
                // set in e.att survive it.
                e = TJwwEntSld2{e.att, a.SlCol, n[0], n[1], n[2], n[3]};
            } else if (c.Value == 3) {
                TJwwEntSld3& e = store<TJwwEntKind::Sld3>(d);
                attributes(e.att);
                e = TJwwEntSld3{e.att, a.SlCol, n[0], n[1], n[2], n[3], n[4], n[5]};
            } else {
                TJwwEntSld4& e = store<TJwwEntKind::Sld4>(d);
                attributes(e.att);
                e = TJwwEntSld4{e.att, a.SlCol, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]};
            }
            break;
        case TJwwCmdKind::SolidC:
        case TJwwCmdKind::SolidD: {
            const bool sc = c.Kind == TJwwCmdKind::SolidC;
            // SolidD goes to the SldE list; both lists share one element type, which lets a single
            // reference serve either. The form code the reader has checked goes into fl.
            TJwwEntSldC& e = sc ? store<TJwwEntKind::SldC>(d) : store<TJwwEntKind::SldE>(d);
            attributes(e.att);
            jww::FillCircularSolid(e, a.SlCol, n[0], n[1], n[2], n[3], n[4], n[5], n[6]);
            e.fl = c.Value;
            break;
        }
        case TJwwCmdKind::SolidO:
        case TJwwCmdKind::SolidG: {
            const bool so = c.Kind == TJwwCmdKind::SolidO;
            TJwwEntSldD& e = so ? store<TJwwEntKind::SldO>(d) : store<TJwwEntKind::SldG>(d);
            attributes(e.att);
            jww::FillCircularSolid(e, a.SlCol, n[0], n[1], n[2], n[3], n[4], n[5], n[6]);
            // The eighth number is a real here, where the SolidC and SolidD forms carry an integer
            // code in Value.
            e.ri = n[7];
            break;
        }
        }
    } catch (...) {
        return false; // out of memory: the entity was not stored
    }
    // Reached only once an entity is stored, so the bits apply to that one entity.
    attrBits_ = 0;
    return true;
}

// Adds to what the drawing already holds. Lines that are no command don't make the result false;
// they are listed in scan.Problems, which the caller has to look at as well.
bool ReplayCommandBytes(std::string_view bytes, TJGdata& drawing, const TJwwHostAttr& start, TJwwCommandScan& scan)
{
    TJwwReplay replay(drawing, start);
    bool stored = true;
    // Apply stands before stored so that it runs for every command; the other way round, one
    // failure would skip all later ones.
    const bool read = ReadCommandBytes(bytes, scan, [&](const TJwwCommand& c) { stored = replay.Apply(c) && stored; });
    return read && stored;
}

// When the file cannot be read no command arrives, and the drawing stays as it was.
bool ReplayCommandFile(std::u16string_view fileName, TJGdata& drawing, const TJwwHostAttr& start, TJwwCommandScan& scan)
{
    TJwwReplay replay(drawing, start);
    bool stored = true;
    const bool read =
        ReadCommandFile(fileName, scan, [&](const TJwwCommand& c) { stored = replay.Apply(c) && stored; });
    return read && stored;
}
