// Pipe axis clipping: the cylinders and centre lines of a straight segment or a pipe are cut
// along their axis against the view's cut and keep solids, redrawn piece by piece, and marked
// with a pipe-end or pipe-break symbol where a solid cut them.
#include <array>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/clipping_solids.h"
#include "host/extract/connector_symbols.h"
#include "host/extract/framework.h"
#include "host/kernel/vectors_3d.h"
#include "host/lists/lists.h"
#include "host/model/generated_graphics.h"
#include "host/model/graphic_values.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace {

namespace hm = host::model;

// The last of these separates host codes from those that go out unchanged: rtaxclp replaces a code
// below 20000 by 36200 and passes the original along as a parameter.
constexpr int kAxisHostFailed = 36200, kAxisBadElement = 31234, kAxisHostCodeLimit = 20000;
// Tell what made the end of a piece: the element itself, the cut solid or the keep solid. The
// first must stay 0, because the code below tests for a cut end with a plain comparison to zero.
constexpr int kAxisOwnEnd = 0, kAxisCut = 1, kAxisKept = 2;
constexpr std::size_t kAxisMostPoints = 6;
constexpr std::string_view kAxisCentreValue = "NHR_CENTERLI_PIP";

using Axis3 = std::array<double, 3>;

// A stretch of the axis running from p to q, with one flag for each end. For a sloped cylinder, p
// goes with X3 and X4, and q with X5 and X6.
struct AxisPiece {
    Axis3 p, q;
    int fp = kAxisOwnEnd, fq = kAxisOwnEnd;
};

// What the call holds, released on every path with the error action off.
struct AxisScratch {
    // A handle of 0 means nothing is held. Code that frees one of these itself must set it back to
    // 0, or the destructor would free it again.
    const int* model;
    int points = 0, drawn = 0, array = 0;
    std::vector<int> made;  // point elements made for the piece being drawn
    explicit AxisScratch(const int* m) : model(m) {}
    AxisScratch(const AxisScratch&) = delete;
    AxisScratch& operator=(const AxisScratch&) = delete;
    ~AxisScratch() {
        const int off = 0;
        // The release calls report into own, so the ier of the failure that led here is not
        // overwritten.
        int previous = 0, ignored = 0, own = 0;
        gueact(&off, &previous);
        for (int* h : {&points, &drawn})
            if (*h != 0) gusend(h, &own);
        if (array != 0) giares(&array, &own);
        gueact(&previous, &ignored);
    }
};

// Appends a list's entries to out without clearing it. As in the other bool helpers here that take
// an ier, true means failure, with the code in ier.
bool axis_handles(int list, std::vector<int>* out, int* ier) {
    int width = 0, count = 0;
    if (gusinf(&list, &width, &count, ier)) return true;
    for (int i = 1; i <= count; ++i) {
        host::be_i32 w;
        if (gusrea(&list, &i, &w, ier)) return true;
        out->push_back(w);
    }
    return false;
}

// The coordinates of a space point element; 31234 for anything else.
bool axis_point(const int* model, int elem, Axis3* p, int* ier) {
    int type = 0, form = 0;
    if (girtps(model, &elem, &type, &form, ier)) return true;
    if (type != hm::kind::kPoint || form != 1) return host::fail(ier, kAxisBadElement) != 0;
    hm::Word w[3];
    const int three = 3;
    if (girmat(model, &elem, &three, w, ier)) return true;
    *p = {hm::get_real(w[0]), hm::get_real(w[1]), hm::get_real(w[2])};
    return false;
}

// Entries are zeroed as they go, so calling again after a failure does not erase an element twice.
// Zero entries are skipped.
bool axis_erase(const int* model, std::vector<int>& elems, int* ier) {
    for (int& e : elems) {
        if (e != 0 && gieras(model, &e, ier)) return true;
        e = 0;
    }
    elems.clear();
    return false;
}

// Applies a solid to the wire P-Q: the pieces that remain, or inside true when the host says the
// wire lies wholly in the solid (no pieces then).
bool axis_wire_pass(const int* model, AxisScratch& s, const Axis3& p, const Axis3& q, int mode, int solid,
                    std::vector<std::pair<Axis3, Axis3>>* out, bool* inside, int* ier) {
    *inside = false;
    const double ends[6] = {p[0], p[1], p[2], q[0], q[1], q[2]};
    const int two = 2, options[4] = {0, 1, 1, 0};
    int scratch = 0, wire = 0;
    if (gcwslo(model, &two, ends, options, &scratch, &wire, ier)) return true;
    if (wire == 0) return host::fail(ier, kAxisBadElement) != 0;
    // The host reports a wire lying wholly inside as an error, so this one code is cleared and
    // turned into a flag. The wire was made only for this test and is erased here as well.
    if (giwslp(model, &mode, &two, &wire, &solid, ier)) {
        if (*ier != host::extract::kWireInside) return true;
        gj0rjo();
        *ier = 0;
        *inside = true;
        return gieras(model, &wire, ier) != 0;
    }
    int words = 0, index = 0;
    if (girsiz(model, &wire, &words, ier)) return true;
    if (words < 1) return host::fail(ier, kAxisBadElement) != 0;
    // The array is addressed as an index of 8-byte words from the table anchor. Its handle is kept
    // in s, so the early returns below need no release of their own.
    if (gialr8(host::table_anchor(), &words, &s.array, &index, ier)) return true;
    auto* data = reinterpret_cast<hm::Word*>(const_cast<unsigned char*>(
        static_cast<const unsigned char*>(host::table_anchor())) + std::ptrdiff_t(8) * index);
    if (girmat(model, &wire, &words, data, ier)) return true;
    // The wire result's words counted from 1.
    auto v = [data](long i) -> const hm::Word& { return data[i - 1]; };
    // The first word holds two 16-bit counts: points in bytes 0-1 and chains in bytes 2-3. Going
    // through uint16_t keeps counts above 32767 from turning negative.
    const int np = std::uint16_t(hm::get16(v(1), 0)), nc = std::uint16_t(hm::get16(v(1), 2));
    // Every offset below is computed from counts stored in the data, so it is checked against the
    // size of the result before the word is read.
    auto fits = [&](long word) { return word >= 1 && word <= words; };
    if (!fits(3L * np + 1)) return host::fail(ier, kAxisBadElement) != 0;
    // Points fill words 2 to 3 * np + 1, and the first chain record starts four words after them.
    // With 4 points that is words 2 to 13, then a record at word 18.
    long record = 3L * np + 6;
    for (int c = 0; c < nc; ++c) {
        if (!fits(record)) return host::fail(ier, kAxisBadElement) != 0;
        const int k = std::uint16_t(hm::get16(v(record), 0));
        if (!fits(record + k / 4)) return host::fail(ier, kAxisBadElement) != 0;
        int previous = 0;
        for (int i = 1; i <= k; ++i) {
            // A record is a row of 16-bit numbers: the count k, then k point numbers. Entry i lies
            // in word i / 4 at byte 2 * (i % 4), so the fifth is in the second word at byte 2.
            const int n = std::uint16_t(hm::get16(v(record + i / 4), 2 * (i % 4)));
            if (n < 1 || n > np) return host::fail(ier, kAxisBadElement) != 0;
            // Neighbouring points in a chain bound one piece, so k points give k - 1 pieces.
            // previous starts at 0 for each chain, which keeps separate chains from being joined.
            if (previous != 0) {
                auto at = [&](int m) {
                    return Axis3{hm::get_real(v(3L * m - 1)), hm::get_real(v(3L * m)), hm::get_real(v(3L * m + 1))};
                };
                out->push_back({at(previous), at(n)});
            }
            previous = n;
        }
        // A record takes k / 4 + 1 words and the next starts four words later; for k = 2 the step
        // is 5.
        record += k / 4 + 5;
    }
    if (giares(&s.array, ier)) return true;
    s.array = 0;
    return gieras(model, &wire, ier) != 0;
}

// Y = X - ((X - P) . u) u: a defining point moved along the axis into the plane square to it at P.
Axis3 axis_into_plane(const Axis3& x, const Axis3& p, const Axis3& u) {
    // u must have length 1. With P (10,0,0), u (1,0,0) and X (4,3,0) the distance along the axis
    // is -6, so X moves by +6 to (10,3,0). Reversing u gives the same point.
    Axis3 d{}, y{};
    uv3sub(x.data(), p.data(), d.data());
    const double along = -uv3dot(d.data(), u.data());
    uv3mult(&along, u.data(), d.data());
    uv3add(x.data(), d.data(), y.data());
    return y;
}

// What must be read from the old element so that its pieces can be drawn with the same layer,
// colour, width, text and centre value.
struct AxisElement {
    int elem = 0, layer = 0, colour = 0, width = 0, text = 0, centre = 0;
    host::Fixed<8> kind;
    std::vector<int> extra;  // X3 .. X6
};

bool axis_make_point(const int* model, AxisScratch& s, const Axis3& p, int* ier) {
    int e = 0, at = 0;
    if (giwpt(model, p.data(), &e, ier)) return true;
    // Recorded before it is listed, because axis_redraw erases the points in made once the piece
    // is drawn.
    s.made.push_back(e);
    const host::be_i32 w(e);
    return guspus(&s.points, &w, &at, ier) != 0;
}

// Lists an existing point without recording it in made, so it outlives this piece and can serve
// the next one of the same element.
bool axis_push_point(AxisScratch& s, int e, int* ier) {
    int at = 0;
    const host::be_i32 w(e);
    return guspus(&s.points, &w, &at, ier) != 0;
}

// Draws one final piece as an element of the element's kind and appends it to the new drawn list.
bool axis_redraw(const int* model, AxisScratch& s, const AxisElement& e, const AxisPiece& piece,
                 bool* drew, int* ier) {
    const int four = 4;
    if (gusini(&four, &s.points, ier)) return true;
    // The order in the list matters: P, then Q, then the further points, as in the definition the
    // element was read from.
    if (axis_make_point(model, s, piece.p, ier) || axis_make_point(model, s, piece.q, ier)) return true;
    const std::string_view kind = e.kind.text();
    auto extra = [&](std::size_t i) { return i < e.extra.size() ? e.extra[i] : 0; };
    host::Fixed<8> made_kind(kind);
    // A centre line needs only its two ends. A sloped cylinder cut at both ends has neither of its
    // own ends left, so it is drawn as a plain C_CYL with X3 as its one further point.
    if (kind == "L_LIN") {
    } else if (kind == "C_CYL" || (piece.fp != 0 && piece.fq != 0)) {
        made_kind = host::Fixed<8>("C_CYL");
        if (extra(0) != 0 && axis_push_point(s, extra(0), ier)) return true;
    } else {
        // A cylinder cut at one end: that end's two points go square to the axis at the cut.
        const bool at_start = piece.fp != 0, at_end = piece.fq != 0;
        Axis3 u{};
        if (at_start || at_end) {
            Axis3 d{};
            double len = 0;
            uv3sub(piece.q.data(), piece.p.data(), d.data());
            const double none = 0;
            uv3norm(d.data(), u.data(), &none, &len);
            // A piece of no length has no axis to measure along. It is dropped without an error,
            // and drew is not set for it.
            if (len == 0) {
                if (axis_erase(model, s.made, ier) || gusend(&s.points, ier)) return true;
                s.points = 0;
                return false;
            }
        }
        for (std::size_t i = 0; i < 4; ++i) {
            const int x = extra(i);
            // The first two further points belong to the start and the last two to the end. If the
            // piece is cut at the start, X3 and X4 move and X5 and X6 are reused as they are.
            const bool moved = (at_start && i < 2) || (at_end && i >= 2);
            // A cut end needs its two end points to carry into the cut plane.
            if (x == 0 && moved) return host::fail(ier, kAxisBadElement) != 0;
            if (x == 0) continue;
            if (!moved) {
                if (axis_push_point(s, x, ier)) return true;
                continue;
            }
            Axis3 xp{};
            if (axis_point(model, x, &xp, ier)) return true;
            if (axis_make_point(model, s, axis_into_plane(xp, at_start ? piece.p : piece.q, u), ier)) return true;
        }
    }
    int made = 0, at = 0;
    const host::Fixed<16> value_name(kAxisCentreValue);
    if (gj0dcg(model, made_kind.data(), &s.points, &made, ier, made_kind.size())) return true;
    if (giclay(model, &made, &e.layer, ier) || giccol(model, &made, &e.colour, ier) ||
        gictxt(model, &made, &e.text, ier) || gicthk(model, &made, &e.width, ier) ||
        gicgvs(model, &made, value_name.data(), &e.centre, ier, value_name.size()))
        return true;
    const host::be_i32 w(made);
    // The new element goes into the drawn list, not into the member's own list; axis_clip copies
    // it over once the whole member is done.
    if (guspus(&s.drawn, &w, &at, ier)) return true;
    *drew = true;
    // The points served only to define the element and go now; the next piece starts with an empty
    // made and a new list.
    if (axis_erase(model, s.made, ier) || gusend(&s.points, ier)) return true;
    s.points = 0;
    return false;
}

bool axis_near(const Axis3& a, const Axis3& b, double tolerance) {
    return uv3dupp(a.data(), b.data(), &tolerance) != 0;
}

// One drawn element of a member; changed is set when it was replaced or marked.
bool axis_element(const int* model, AxisScratch& s, int object, const host::Fixed<8>& type, int elem, int cutsolid,
                  int keepsolid, int symbols, double size, double tolerance, bool* changed, bool* drew, int* ier) {
    // Puts the element back unchanged. It still counts as drawn, so a member holding only such
    // elements keeps the object shown.
    auto pass_through = [&]() {
        int at = 0;
        const host::be_i32 w(elem);
        *drew = true;
        return guspus(&s.drawn, &w, &at, ier) != 0;
    };
    int etype = 0, form = 0;
    if (girtps(model, &elem, &etype, &form, ier)) return true;
    if (etype != hm::kind::kGraphicPrimitive || form != 1) return pass_through();
    AxisElement e;
    e.elem = elem;
    char kind[8];
    if (gj0drt(model, &elem, kind, ier, sizeof kind)) return true;
    e.kind = host::Fixed<8>(std::string_view(kind, sizeof kind));
    const std::string_view k = e.kind.text();
    if (k != "C_CYL" && k != "C_CYL_SB" && k != "L_LIN") return pass_through();
    int show = 0, pick = 0, reserved = 0;
    const host::Fixed<16> value_name(kAxisCentreValue);
    if (girlay(model, &elem, &e.layer, ier) ||
        girvis(model, &elem, &show, &pick, &e.colour, &reserved, &e.width, &e.text, ier) ||
        girgvs(model, &elem, value_name.data(), &e.centre, ier, value_name.size()))
        return true;
    if (gj0drg(model, &elem, &s.points, ier)) return true;
    std::vector<int> defining;
    if (axis_handles(s.points, &defining, ier)) return true;
    if (gusend(&s.points, ier)) return true;
    s.points = 0;
    // Points past the sixth are not used: they go at once.
    std::vector<int> unused(defining.begin() + std::ptrdiff_t(std::min(defining.size(), kAxisMostPoints)), defining.end());
    if (defining.size() > kAxisMostPoints) defining.resize(kAxisMostPoints);
    if (axis_erase(model, unused, ier)) return true;
    // Without two points there is no axis. The points already obtained are erased first, and ier
    // is then set to the element error whatever the erasing reported.
    if (defining.size() < 2) {
        axis_erase(model, defining, ier);
        return host::fail(ier, kAxisBadElement) != 0;
    }
    e.extra.assign(defining.begin() + 2, defining.end());
    Axis3 a{}, b{}, u{};
    if (axis_point(model, defining[0], &a, ier) || axis_point(model, defining[1], &b, ier)) return true;
    // From here on the coordinates in a and b are enough, so the two end point elements are
    // erased. X3 to X6 are still needed for the redraw.
    std::vector<int> ends{defining[0], defining[1]};
    if (axis_erase(model, ends, ier)) return true;
    {
        Axis3 d{};
        double len = 0;
        const double none = 0;
        uv3sub(b.data(), a.data(), d.data());
        uv3norm(d.data(), u.data(), &none, &len);
    }
    std::vector<AxisPiece> pieces;
    if (cutsolid == 0) {
        pieces.push_back({a, b, kAxisOwnEnd, kAxisOwnEnd});
    } else {
        std::vector<std::pair<Axis3, Axis3>> out;
        bool inside = false;
        // A wire wholly inside the cut solid returns no pieces, so pieces stays empty and the
        // element disappears.
        if (axis_wire_pass(model, s, a, b, 2, cutsolid, &out, &inside, ier)) return true;
        for (const auto& [p, q] : out) {
            // An end that coincides with A or B is the element's own. With an axis from 0 to 100
            // cut between 40 and 60, piece 0-40 is flagged at 40 only and piece 60-100 at 60 only.
            auto flag = [&](const Axis3& x) {
                return axis_near(x, a, tolerance) || axis_near(x, b, tolerance) ? kAxisOwnEnd : kAxisCut;
            };
            pieces.push_back({p, q, flag(p), flag(q)});
        }
    }
    // Works on what the cut solid left, so the two solids combine. Here lying wholly inside is the
    // good case: the piece stays as it is, flags included.
    if (keepsolid != 0) {
        std::vector<AxisPiece> kept;
        for (const AxisPiece& piece : pieces) {
            std::vector<std::pair<Axis3, Axis3>> out;
            bool inside = false;
            if (axis_wire_pass(model, s, piece.p, piece.q, 3, keepsolid, &out, &inside, ier)) return true;
            if (inside) {
                kept.push_back(piece);
                continue;
            }
            for (const auto& [p, q] : out) {
                // An end that did not move keeps the flag it had. If piece 60-100 was cut at 60
                // and the keep solid ends at 80, the result 60-80 is flagged as cut at 60 and as
                // kept at 80.
                auto flag = [&](const Axis3& x) {
                    return axis_near(x, piece.p, tolerance) ? piece.fp
                           : axis_near(x, piece.q, tolerance) ? piece.fq
                                                              : kAxisKept;
                };
                kept.push_back({p, q, flag(p), flag(q)});
            }
        }
        pieces = std::move(kept);
    }
    // No pieces left is also a change: nothing is redrawn, and the member's list must be rewritten
    // without this element.
    bool element_changed = pieces.empty();
    for (const AxisPiece& piece : pieces) {
        // Each end is paired with the opposite one, so that the difference taken below points out
        // of the piece.
        const std::pair<const Axis3*, const Axis3*> marks[2] = {{&piece.p, &piece.q}, {&piece.q, &piece.p}};
        const int flags[2] = {piece.fp, piece.fq};
        for (int i = 0; i < 2; ++i) {
            if (flags[i] == 0) continue;
            Axis3 d{}, direction = u;
            uv3sub(marks[i].first->data(), marks[i].second->data(), d.data());
            // The symbol faces outward along the axis. For piece 0-40 the end at 40 uses u as it
            // is; for piece 60-100 the end at 60 uses u reversed.
            if (uv3dot(u.data(), d.data()) < 0) {
                const double minus = -1;
                uv3mult(&minus, u.data(), direction.data());
            }
            const host::Fixed<8> name(flags[i] == kAxisCut ? "PIPE_END" : "PIPE_BRK");
            const double dimensions[2] = {size, 0};
            if (rtsymmk(model, &object, type.data(), marks[i].first->data(), direction.data(), dimensions, name.data(),
                        &symbols, ier, type.size(), name.size()))
                return true;
            element_changed = true;
        }
    }
    // If any end was marked, all the pieces are drawn anew. If the single piece still has both its
    // own ends, the original element is kept.
    if (element_changed) {
        for (const AxisPiece& piece : pieces)
            if (axis_redraw(model, s, e, piece, drew, ier)) return true;
    } else if (pass_through()) {
        return true;
    }
    *changed = *changed || element_changed;
    // Erased last, because the redraw of any piece may use these points again.
    return axis_erase(model, e.extra, ier);
}

// Rebuilds each member's list of drawn elements. The new content is gathered in s.drawn first and
// copied over only if something in the member changed.
bool axis_clip(const int* model, int object, const host::Fixed<8>& type, int members, int cutsolid, int keepsolid,
               int symbols, int* shown, AxisScratch& s, int* ier) {
    double t1 = 0, tolerance = 0, t3 = 0, t4 = 0, t5 = 0, size = 0;
    if (girtol(model, &t1, &tolerance, &t3, &t4, &t5, ier)) return true;
    if (rtobsiz(model, &object, type.data(), &size, ier, type.size())) return true;
    const int four = 4;
    if (gusini(&four, &s.drawn, ier)) return true;
    bool drew = false;
    int width = 0, count = 0;
    if (gusinf(&members, &width, &count, ier)) return true;
    for (int m = 1; m <= count; ++m) {
        plntextr::MemberRecord rec{};
        if (gusrea(&members, &m, &rec, ier)) return true;
        const int drawn = rec.drawn;
        if (drawn == 0) continue;
        std::vector<int> elements;
        // The handles are copied out first, since the list they come from may be emptied and
        // refilled further down.
        if (axis_handles(drawn, &elements, ier)) return true;
        bool changed = false;
        for (int elem : elements)
            if (axis_element(model, s, object, type, elem, cutsolid, keepsolid, symbols, size, tolerance, &changed,
                             &drew, ier))
                return true;
        if (changed) {
            std::vector<int> replaced;
            // The member's list is emptied and refilled in place, so the handle in its record
            // stays valid. Untouched elements were also gathered in s.drawn, so they return in
            // their old order among the new ones.
            if (axis_handles(s.drawn, &replaced, ier) || gusemp(&drawn, ier)) return true;
            for (int e : replaced) {
                int at = 0;
                const host::be_i32 w(e);
                if (guspus(&drawn, &w, &at, ier)) return true;
            }
        }
        // Emptied even when nothing changed; otherwise this member's elements would turn up in the
        // next member's list.
        if (gusemp(&s.drawn, ier)) return true;
    }
    if (gusend(&s.drawn, ier)) return true;
    s.drawn = 0;
    // Looks at all members together: shown becomes 0 only if not one of them has an element left,
    // which includes an empty member list.
    if (!drew) *shown = 0;
    return false;
}

}  // namespace

// Clips one object's drawn members. With neither solid given it returns at once with shown 1.
// Errors are passed to g6auerr, whose answer decides whether the call as a whole succeeds.
extern "C" int rtaxclp(const int* model, const int* object, const char* type, const int* members, const int* cutsolid,
                       const int* keepsolid, const int* symbols, int* shown, int* ier, std::size_t type_len) {
    *ier = 0;
    *shown = 1;
    if (*cutsolid == 0 && *keepsolid == 0) return host::kOk;
    const host::Fixed<8> t(host::CharArg(type, type_len < 8 ? type_len : 8).raw());
    bool failed = false;
    {
        // The inner block ends the life of s before errors are cleared and reported, so its lists
        // and array are released first.
        AxisScratch s(model);
        failed = axis_clip(model, *object, t, *members, *cutsolid, *keepsolid, *symbols, shown, s, ier);
    }
    if (!failed) return host::succeed(ier);
    gj0rjo();
    plntextr::ErrorRecord rec;
    std::memset(rec.text, ' ', sizeof rec.text);
    // A host code of 150 goes out as 36200 with 150 as its integer parameter, while 31234 is above
    // the limit and goes out as it is.
    if (*ier < kAxisHostCodeLimit) {
        rec.nint = 1;
        rec.ipar[0] = *ier;
        *ier = kAxisHostFailed;
    }
    const host::Fixed<8> name("rtaxclp");
    // A return of 0 turns the failure into a success for the caller; any other value lets it
    // stand.
    if (g6auerr(model, ier, name.data(), &rec.nint, rec.ipar, &rec.nreal, rec.rpar, &rec.ntext, rec.ltext,
                &rec.text[0][0], name.size(), plntextr::kTextLen) == 0)
        return host::succeed(ier);
    return host::kFailed;
}
