// Host routines on dimensions: made from drafting points, lines and circles and the current state,
// their value text changed and moved, and the components of any annotation read back.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/model/annotation_data.h"
#include "host/model/routines.h"

using namespace host::model;

namespace {

// Bounds what one gyadwc call may add. The test is on that call's length argument, before any text
// is joined.
inline constexpr std::size_t kMaxAddedText = 255;

// A point or a vector of the drafting plane, whichever the formula needs. The operators below do
// no checking, so values that are not finite pass through them and must be stopped by the callers
// with finite().
struct P2 {
    double x = 0.0, y = 0.0;
};
P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
P2 operator*(double s, P2 a) { return {s * a.x, s * a.y}; }
double dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
double norm(P2 a) { return std::hypot(a.x, a.y); }
// A vector of length 0, or one whose length is not a number, gives the fallback exactly as passed.
// The fallback is not normalised, so callers must hand in a vector that already has length 1.
P2 unit(P2 a, P2 fallback) {
    const double l = norm(a);
    return l > 0.0 ? (1.0 / l) * a : fallback;
}
// A quarter turn counter-clockwise that keeps the length: (1, 0) becomes (0, 1), and (0, 1)
// becomes (-1, 0).
P2 turned(P2 a) { return {-a.y, a.x}; }
bool finite(P2 a) { return std::isfinite(a.x) && std::isfinite(a.y); }

// What the current state gives a new dimension.
struct Style {
    // The gap parts an extension line from the measured point and the overshoot carries it past
    // the dimension line. text_gap is the clearance between the dimension line and the near side
    // of the value text.
    double gap, overshoot, arrow, height, text_gap, precision;
    int arrow_type, dim_colour, ext_colour, text_colour, symbol_colour;
    const Graphism* graphism;
    bool framed;
};
Style style_of(const Model& m) {
    Style s{};
    s.gap = state_real(m, "SPELRB", 0.0);
    s.overshoot = state_real(m, "SDEPLR", 0.0);
    s.arrow = state_real(m, "SSYLO1", 2.5);
    s.height = state_real(m, "UGEHAU", 3.5);
    // The height scales the text's width and its distance from the dimension line, so a state
    // value that is zero, negative or not a number is replaced before anything is derived from it.
    if (!(s.height > 0.0)) s.height = 3.5;
    s.text_gap = state_real(m, "SPLCLB", 1.0);
    s.precision = state_real(m, "UVAPRE", 0.01);
    s.arrow_type = state_int(m, "SCHOA2", 2);
    s.dim_colour = state_int(m, "SLDCCO", 1);
    s.ext_colour = state_int(m, "SLDRCO", 1);
    s.text_colour = state_int(m, "STEXCO", 1);
    s.symbol_colour = state_int(m, "ICOSYM", 1);
    // UGRAPH is asked first, with the value of UNMGEC handed in as its default.
    s.graphism = graphism_by_number(state_int(m, "UGRAPH", state_int(m, "UNMGEC", 1)));
    // value_text reads through this pointer without testing it, so a number that names no graphism
    // has to fall back to graphism 1 here.
    if (!s.graphism) s.graphism = graphism_by_number(1);
    s.framed = state_int(m, "UJFRAC", 1) == 2;
    return s;
}

// The value text of a dimension, centred at c along direction u (turned to read from below or the
// right).
TextLine value_text(const Style& s, double value, P2 c, P2 u) {
    TextLine t;
    t.kind = kValueText;
    t.text = format_value(value, s.precision);
    t.graphism = std::string(s.graphism->name);
    t.height = s.height;
    // The character width follows from the height and the graphism's spacing factor.
    // set_value_text applies the same formula, and the two must stay in step.
    t.width = s.height * s.graphism->spacing;
    t.colour = s.text_colour;
    double a = std::atan2(u.y, u.x) / kDegree;
    // Brings the angle into the range above -90 up to 90, so that the text is not upside down: 135
    // becomes -45, 180 becomes 0 and -90 becomes 90. The 1e-9 keeps a vertical text at 90 when
    // rounding puts atan2 a hair above it, where it would otherwise flip to -90.
    if (a > 90.0 + 1e-9) a -= 180.0;
    if (a <= -90.0 + 1e-9) a += 180.0;
    t.rotation = a;
    // The centre and the anchor start at the same point; gymdvp also moves them together.
    t.cx = t.ax = c.x;
    t.cy = t.ay = c.y;
    // Measured last, since box_length is given the whole text line and needs its text and sizes
    // already set.
    t.length = box_length(t);
    return t;
}

// Runs from the measured point `from` to the dimension line at `to`. The fallback gives the
// direction when the two coincide, which happens when the dimension line passes through the
// measured point.
ExtLine ext_line(const Style& s, P2 from, P2 to, P2 fallback) {
    const P2 e = unit(to - from, fallback);
    // With from (0, 0), to (0, 10), gap 1 and overshoot 2, the line is drawn from (0, 1) to (0,
    // 12). The third point stays at (0, 10), where it meets the dimension line.
    const P2 a = from + s.gap * e, b = to + s.overshoot * e;
    return {s.ext_colour, 1, {a.x, a.y, b.x, b.y, to.x, to.y}};
}

// `dir` is the way the arrow points, outward from the dimension line at its end. The symbol's
// outline and interior both take the one symbol colour of the state.
Symbol arrow_at(const Style& s, P2 tip, P2 dir) {
    Symbol y = arrow_symbol(s.arrow_type, tip.x, tip.y, dir.x, dir.y, s.arrow);
    y.outline = y.interior = s.symbol_colour;
    return y;
}

// A new dimension of an annotation type with its value and components; the model is left as it
// was on failure.
int make_dimension(Model& m, int type, double value, AnnotationData a, int* dim, int* ier) {
    std::array<Word, 3> b{};
    set32(b[0], 0, type);
    set32(b[1], 0, 1);
    set_real(b[2], value);
    // Framing reads state by element number, which is not known here before the element is made,
    // so it is handed to make_annotation as a callback instead of being called on `a` first.
    const auto framed = [](Model& mm, int e, AnnotationData& x) { frame_value_text(mm, e, x); };
    if (const int code = make_annotation(m, 2, b, a, dim, framed))
        return refuse(ier, code);
    return host::succeed(ier);
}

// Drafting geometry a dimension measures; each posts kNoSuchElement or kWrongKind, and kBadValue
// for a record (read from a file) too short for its geometry or holding a value that is no number.
const Word* parent_arg(Model& m, int elem, int type, int* ier) {
    const Word* r = kind_arg(m, elem, type, 0, ier);
    if (!r) return nullptr;
    const auto b = block(r);
    // A point needs its two coordinates. A line needs its normal, its distance and two end
    // parameters; a circle its centre, radius, start and end. point_of, line_ends and circle_of
    // index these words without a size test, so a record must pass through here first.
    const std::size_t words = type == kind::kDrawPoint ? 2 : 5;
    if (b.size() < words ||
        !std::all_of(b.begin(), b.begin() + words, [](const Word& w) { return std::isfinite(get_real(w)); })) {
        // kind_arg has posted its own error for a missing or wrong element; this one covers a
        // record of the right kind whose numbers cannot be used.
        refuse(ier, err::kBadValue, {}, {elem, type});
        return nullptr;
    }
    return r;
}
// Returns the coordinates by value, so the result stays usable after the model changes, unlike the
// record pointer.
P2 point_of(const Word* r) {
    const auto b = block(r);
    return {get_real(b[0]), get_real(b[1])};
}
// A drafting line's two ends (an end that runs on lies at the model's infinity length).
void line_ends(const Word* r, P2& a, P2& b) {
    const auto w = block(r);
    const P2 nv{get_real(w[0]), get_real(w[1])};
    // The direction is the normal turned clockwise, and the last two words are positions along it
    // from the foot of the normal. Normal (0, 1), distance 5 and positions 2 and 8 give the ends
    // (2, 5) and (8, 5).
    const P2 d{nv.y, -nv.x};
    const double dist = get_real(w[2]);
    a = dist * nv + get_real(w[3]) * d;
    b = dist * nv + get_real(w[4]) * d;
}
// The start and end angles are in degrees, as the record holds them; gycdac converts them to
// radians before it calls angular().
struct Circle {
    P2 c;
    double r, start, end;
};
Circle circle_of(const Word* r) {
    const auto w = block(r);
    return {{get_real(w[0]), get_real(w[1])}, get_real(w[2]), get_real(w[3]), get_real(w[4])};
}

// A linear dimension between p1 and p2 measured along u, its line through p. The feet its caller
// gives, when it gives them, stay as the third points of the two extension lines; otherwise these
// hold where the extension lines meet the dimension line.
int linear(Model& m, int type, P2 p1, P2 p2, P2 u, P2 p, std::initializer_list<Parent> parents, int* dim,
           int* ier, const P2* feet = nullptr) {
    // `u` must have length 1, because the projections below use it and its normal without dividing
    // by a length. Only its finiteness is tested here.
    if (!finite(p) || !finite(u)) return refuse(ier, err::kBadValue, {}, {type});
    if (feet && !(finite(feet[0]) && finite(feet[1]))) return refuse(ier, err::kBadValue, {}, {type});
    // Coincident points are refused, yet two distinct points may still measure 0 along u, such as
    // one straight above the other measured horizontally.
    if (norm(p2 - p1) <= 0.0) return refuse(ier, err::kBadValue, {}, {type});
    const Style s = style_of(m);
    const P2 nv = turned(u);
    // Moves each point along the normal onto the line through p. With p1 (0, 0), p2 (10, 4), u (1,
    // 0) and p (3, 9), the ends are (0, 9) and (10, 9), so p sets the height of the dimension line
    // and its own position along u has no effect.
    const P2 d1 = p1 + dot(p - p1, nv) * nv, d2 = p2 + dot(p - p2, nv) * nv;
    // Tells on which side of p1 the dimension line lies, so that the text goes on the side away
    // from that point. A line through p1 itself counts as the positive side.
    const double side = dot(p - p1, nv) < 0.0 ? -1.0 : 1.0;
    AnnotationData a;
    a.ext.push_back(ext_line(s, p1, d1, side * nv));
    a.ext.push_back(ext_line(s, p2, d2, side * nv));
    // Only the third point of each extension line is replaced. The drawn part keeps the ends
    // computed from gap and overshoot, so feet do not alter the picture.
    if (feet) {
        for (std::size_t k = 0; k < 2; ++k) {
            a.ext[k].d[4] = feet[k].x;
            a.ext[k].d[5] = feet[k].y;
        }
    }
    // A straight dimension line repeats its second end as the third point; angular() puts the
    // arc's centre there instead.
    a.dim.push_back({1, s.dim_colour, 1, {d1.x, d1.y, d2.x, d2.y, d2.x, d2.y}});
    // Points from the first end to the second, so it is -u when p2 lies behind p1, and both arrows
    // still point outward. When the two ends coincide there is no direction between them and u
    // itself is used.
    const P2 w = unit(d2 - d1, u);
    a.symbols.push_back(arrow_at(s, d1, -1.0 * w));
    a.symbols.push_back(arrow_at(s, d2, w));
    // The text centre stands half a height plus the clearance off the line: with height 3.5 and
    // clearance 1 that is 2.75.
    const P2 mid = 0.5 * (d1 + d2) + (side * (s.height / 2 + s.text_gap)) * nv;
    // The value is the distance along u, not the distance between the points: (0, 0) and (3, 4)
    // measured along (1, 0) give 3. The text and the stored value must come from the same
    // expression.
    a.texts.push_back(value_text(s, std::abs(dot(p2 - p1, u)), mid, w));
    a.parents = parents;
    return make_dimension(m, type, std::abs(dot(p2 - p1, u)), std::move(a), dim, ier);
}

// An angle dimension about c from angle s0 counter-clockwise by sweep (radians) on radius rr.
int angular(Model& m, P2 c, double rr, double s0, double sweep, P2 leg1, P2 leg2,
            std::initializer_list<Parent> parents, int* dim, int* ier) {
    // Written as negated comparisons so that a radius or sweep that is not a number is refused
    // too.
    if (!(rr > 0.0) || !(sweep > 0.0) || !std::isfinite(s0)) return refuse(ier, err::kBadValue, {}, {3});
    const Style s = style_of(m);
    const double e0 = s0 + sweep;
    const P2 a0 = c + rr * P2{std::cos(s0), std::sin(s0)}, a1 = c + rr * P2{std::cos(e0), std::sin(e0)};
    AnnotationData a;
    // Each extension line runs from a leg's starting point to the arc. When the leg already ends
    // on the arc, the fallback makes the overshoot run outward from the centre.
    a.ext.push_back(ext_line(s, leg1, a0, unit(a0 - c, {1, 0})));
    a.ext.push_back(ext_line(s, leg2, a1, unit(a1 - c, {1, 0})));
    a.dim.push_back({1, s.dim_colour, 2, {a0.x, a0.y, a1.x, a1.y, c.x, c.y}});
    // The arrows lie along the tangent and point out of the sweep: clockwise at the start,
    // counter-clockwise at the end. For a start at angle 0 the first one points to (0, -1).
    a.symbols.push_back(arrow_at(s, a0, {std::sin(s0), -std::cos(s0)}));
    a.symbols.push_back(arrow_at(s, a1, {-std::sin(e0), std::cos(e0)}));
    const double mid = s0 + sweep / 2;
    // The text sits on the bisector outside the arc, at the radius plus the clearance and half its
    // height.
    const P2 at = c + (rr + s.text_gap + s.height / 2) * P2{std::cos(mid), std::sin(mid)};
    // The geometry works in radians, but the text and the stored value are in degrees.
    const double deg = sweep / kDegree;
    a.texts.push_back(value_text(s, deg, at, {-std::sin(mid), std::cos(mid)}));
    a.parents = parents;
    return make_dimension(m, 3, deg, std::move(a), dim, ier);
}

// The 1-based component i of a list; nullptr (kBadValue posted) when there is none.
template <class T>
const T* item(const std::vector<T>& v, int i, int* ier) {
    // The test for less than 1 comes before the cast, since a negative index would turn into a
    // huge unsigned one. The pointer returned is into the list itself and lasts only as long as
    // that list is unchanged.
    if (i < 1 || static_cast<std::size_t>(i) > v.size()) {
        refuse(ier, err::kBadValue, {}, {i});
        return nullptr;
    }
    return &v[static_cast<std::size_t>(i) - 1];
}

// The caller's array must have room for all six doubles, whatever the point type says about how
// many of them matter.
void put(const Points6& d, double* out) { std::copy(d.begin(), d.end(), out); }

// Reads one component of an annotation: f(components) gives 0 or fails with the error posted.
template <class F>
int read_item(const int* n, const int* elem, int* ier, F&& f) {
    // Passes 0 where the routines that change a dimension pass 2, so reading is not limited to
    // dimensions.
    const auto [m, r] = annotation_arg(n, *elem, 0, ier);
    if (!r) return host::kFailed;
    // The components are loaded into a local object, so a pointer that f takes from them must not
    // outlive the call. f posts its own error before it returns non-zero, and none is added here.
    const AnnotationData a = load_annotation(*m, *elem);
    return f(a) ? host::kFailed : host::succeed(ier);
}

// Segment j of component i of a list (symbols, frames, masks), read by the routines of each.
template <class T>
int read_segment(const int* n, const int* elem, const int* i, const int* j, int* pnt_type, double* d, int* ier,
                 std::vector<T> AnnotationData::*list) {
    return read_item(n, elem, ier, [&](const AnnotationData& x) {
        // The second lookup runs only when the first succeeded, so a bad component index posts one
        // error and the segment index is not looked at.
        const T* c = item(x.*list, *i, ier);
        const Segment* g = c ? item(c->segs, *j, ier) : nullptr;
        if (!g) return 1;
        *pnt_type = g->pnt_type;
        put(g->d, d);
        return 0;
    });
}

// Sets the graphism and height of a dimension's value text, the dimension's own state saying the
// same for those that read them from it, and what `more` sets of its components (false: a value
// it refuses): the routine's result.
template <class F>
int set_value_text(const int* n, int dim, const char* graphism, std::size_t graphism_len, const double* height,
                   int* ier, F&& more) {
    const std::string_view gname(graphism, graphism_len);
    const Graphism* g = graphism_by_name(gname);
    if (!g) {
        // With an unknown graphism the dimension is still checked first, so that a wrong element
        // is reported as such and not hidden behind the missing graphism.
        if (!annotation_arg(n, dim, 2, ier)) return host::kFailed;
        return refuse(ier, err::kNoSuchResource, {host::rtrim(gname)});
    }
    if (!(*height > 0.0) || !std::isfinite(*height)) return refuse(ier, err::kBadValue, {}, {dim});
    return change_annotation(n, dim, 2, ier, [&](Model& m, AnnotationData& a) {
        // `more` runs before the text or any parameter is touched, so a value it refuses leaves
        // those steps undone.
        if (a.texts.empty() || !more(a)) return err::kBadValue;
        TextLine& t = a.texts.front();
        t.graphism = std::string(g->name);
        t.height = *height;
        t.width = *height * g->spacing;
        // Has to follow the new graphism, height and width, as the length of the box depends on
        // the size of the characters.
        t.length = box_length(t);
        // UGRAPH is stored as twelve numbers, all set to this graphism, while UNMGEC takes only
        // the first. They are the names style_of reads, here set on this dimension alone.
        std::array<std::int32_t, 12> numbers;
        numbers.fill(g->number);
        if (const int code = set_parameter(m, "UGRAPH", 4, 12, numbers.data(), dim)) return code;
        if (const int code = set_parameter(m, "UNMGEC", 4, 1, numbers.data(), dim)) return code;
        if (const int code = set_parameter(m, "UGEHAU", 8, 1, height, dim)) return code;
        // Comes last because the added texts copy the value's new size and the frame is built
        // around its new length.
        frame_value_text(m, dim, a);
        return 0;
    });
}

}  // namespace

namespace host::model {

// Lays the texts before and after the value out along its direction. It relies on the value being
// the first text, and does nothing for an annotation without texts.
static void place_value_parts(AnnotationData& a) {
    if (a.texts.empty()) return;
    const TextLine& v = a.texts.front();
    const P2 u{std::cos(v.rotation * kDegree), std::sin(v.rotation * kDegree)};
    for (std::size_t k = 1; k < a.texts.size(); ++k) {
        TextLine& t = a.texts[k];
        // Texts of other kinds keep their own place and style.
        if (t.kind != kTextBefore && t.kind != kTextAfter) continue;
        const int kind = t.kind;
        // The text is taken out before the assignment below overwrites it. Everything else, such
        // as graphism, height, colour and rotation, is then copied from the value, so a change to
        // the value reaches the added texts too.
        std::string text = std::move(t.text);
        t = v;
        t.kind = kind;
        t.text = std::move(text);
        t.length = box_length(t);
        // Beside the value, one character gap apart.
        const double off = v.length / 2 + v.spacing * v.height + t.length / 2;
        // The offset runs from centre to centre: half the value, one character gap, half the added
        // text. A value of length 10 and height 5 with spacing 0.8 and an added text of length 6
        // give 5 + 4 + 3 = 12, so around x = 50 the centres fall at 38 and 62.
        const P2 c = P2{v.cx, v.cy} + (t.kind == kTextBefore ? -off : off) * u;
        t.cx = c.x;
        t.cy = c.y;
    }
}

// Rebuilds what depends on the value text, so it must be called after each change to its content,
// size or place. The added texts are placed even when no frame is wanted.
void frame_value_text(const Model& m, int elem, AnnotationData& a) {
    place_value_parts(a);
    // Old frames and masks are dropped before the tests below, so that repeated calls do not pile
    // them up and a text that has become empty loses its frame.
    a.frames.clear();
    a.masks.clear();
    // The state is read for this element, so a dimension's own setting counts. Only the value 2
    // asks for a frame.
    if (a.texts.empty() || state_int(m, "UJFRAC", 1, 0, elem) != 2 || a.texts.front().text.empty()) return;
    // A negative clearance would draw the box inside the text, so it is taken as 0.
    const double gap = std::max(0.0, state_real(m, "SPLCLB", 1.0, 0, elem));
    Frame f;
    // The box goes round the first text only; texts added before or after the value stay outside
    // it. The mask takes the same outline.
    f.segs = box_segments(a.texts.front(), gap);
    a.frames.push_back(f);
    Mask k;
    k.segs = f.segs;
    a.masks.push_back(k);
}

}  // namespace host::model

extern "C" {

// ---- Reading components --------------------------------------------------------------------------

int gyganl(const int* n, const int* elem, int* texts, int* ext_lines, int* dim_lines, int* symbols, int* frames,
           int* comps, int* masks, int* curve_doubles, int* ier) {
    // These counts are the upper limits of the 1-based indices the other reading routines accept.
    // The last one counts doubles of the curve, not points, and is the largest count gygddc takes.
    return read_item(n, elem, ier, [&](const AnnotationData& a) {
        *texts = static_cast<int>(a.texts.size());
        *ext_lines = static_cast<int>(a.ext.size());
        *dim_lines = static_cast<int>(a.dim.size());
        *symbols = static_cast<int>(a.symbols.size());
        *frames = static_cast<int>(a.frames.size());
        *comps = static_cast<int>(a.comps.size());
        *masks = static_cast<int>(a.masks.size());
        *curve_doubles = static_cast<int>(a.curve.size());
        return 0;
    });
}

int gygalg(const int* n, const int* elem, const int* i, int* a, int* b, int* colour, int* c, int* pnt_type,
           double* d, int* ier) {
    // The six doubles are the two drawn ends and then the third point, which is where the line
    // meets the dimension line or, for gycdbe, the foot its caller gave.
    return read_item(n, elem, ier, [&](const AnnotationData& x) {
        const ExtLine* e = item(x.ext, *i, ier);
        if (!e) return 1;
        *a = *b = *c = 0;
        *colour = e->colour;
        *pnt_type = e->pnt_type;
        // Outputs are written only once the component is found, so a refused index leaves the
        // caller's variables as they were.
        put(e->d, d);
        return 0;
    });
}

int gygadk(const int* n, const int* elem, const int* i, int* comp_type, int* a, int* colour, int* b,
           int* pnt_type, double* d, int* ier) {
    // The third point in d is the arc's centre for an angle dimension and a repeat of the second
    // end for a straight one made here.
    return read_item(n, elem, ier, [&](const AnnotationData& x) {
        const DimLine* e = item(x.dim, *i, ier);
        if (!e) return 1;
        *a = *b = 0;
        *comp_type = e->comp_type;
        *colour = e->colour;
        *pnt_type = e->pnt_type;
        put(e->d, d);
        return 0;
    });
}

int gygayi(const int* n, const int* elem, const int* i, int* symbol_type, double* thickness, int* outline_colour,
           int* interior_colour, int* contour, double* v, int* segments, int* comp_type, int* comp_num, int* ier) {
    // The segment count returned is the limit for index j of gygayg, which reads the outline one
    // segment at a time.
    return read_item(n, elem, ier, [&](const AnnotationData& x) {
        const Symbol* s = item(x.symbols, *i, ier);
        if (!s) return 1;
        *symbol_type = s->type;
        *thickness = s->thickness;
        *outline_colour = s->outline;
        *interior_colour = s->interior;
        *contour = s->contour;
        // v must hold four doubles: vertex, implant, then the symbol's position.
        v[0] = s->vertex;
        v[1] = s->implant;
        v[2] = s->x;
        v[3] = s->y;
        *segments = static_cast<int>(s->segs.size());
        *comp_type = s->comp_type;
        *comp_num = s->comp_num;
        return 0;
    });
}

int gygayg(const int* n, const int* elem, const int* i, const int* j, int* pnt_type, double* d, int* ier) {
    return read_segment(n, elem, i, j, pnt_type, d, ier, &AnnotationData::symbols);
}

int gygafi(const int* n, const int* elem, const int* i, int* frame_type, double* thickness, int* contour_colour,
           int* interior_colour, int* texture, int* segments, int* text, int* ier) {
    // As with symbols, the outline itself is read apart: the count returned here bounds index j of
    // gygafg.
    return read_item(n, elem, ier, [&](const AnnotationData& x) {
        const Frame* f = item(x.frames, *i, ier);
        if (!f) return 1;
        *frame_type = f->type;
        *thickness = f->thickness;
        *contour_colour = f->contour;
        *interior_colour = f->interior;
        *texture = f->texture;
        *segments = static_cast<int>(f->segs.size());
        *text = f->text;
        return 0;
    });
}

int gygafg(const int* n, const int* elem, const int* i, const int* j, int* pnt_type, double* d, int* ier) {
    return read_segment(n, elem, i, j, pnt_type, d, ier, &AnnotationData::frames);
}

int gygami(const int* n, const int* elem, const int* i, int* mask_type, int* segments, int* text, int* ier) {
    // A mask made by frame_value_text has the same segments as the frame at the same index, but it
    // is read on its own through gygamg.
    return read_item(n, elem, ier, [&](const AnnotationData& x) {
        const Mask* k = item(x.masks, *i, ier);
        if (!k) return 1;
        *mask_type = k->type;
        *segments = static_cast<int>(k->segs.size());
        *text = k->text;
        return 0;
    });
}

int gygamg(const int* n, const int* elem, const int* i, const int* j, int* pnt_type, double* d, int* ier) {
    return read_segment(n, elem, i, j, pnt_type, d, ier, &AnnotationData::masks);
}

int gygagg(const int* n, const int* elem, const int* i, int* comp_type, double* thickness, int* colour,
           int* texture, int* pnt_type, double* d, int* ier) {
    return read_item(n, elem, ier, [&](const AnnotationData& x) {
        const GeomComp* c = item(x.comps, *i, ier);
        if (!c) return 1;
        *comp_type = c->comp_type;
        *thickness = c->thickness;
        *colour = c->colour;
        *texture = c->texture;
        *pnt_type = c->pnt_type;
        put(c->d, d);
        return 0;
    });
}

int gygddc(const int* n, const int* elem, const int* count, int* a, int* b, int* c, double* d, int* ier) {
    return read_item(n, elem, ier, [&](const AnnotationData& x) {
        // A smaller count reads just the first doubles and 0 copies nothing; a count beyond the
        // curve is refused rather than cut down. The sign is tested before the cast to unsigned.
        if (*count < 0 || static_cast<std::size_t>(*count) > x.curve.size()) {
            refuse(ier, err::kBadValue, {}, {*count});
            return 1;
        }
        *a = *b = *c = 0;
        std::copy(x.curve.begin(), x.curve.begin() + *count, d);
        return 0;
    });
}

int gygaxg(const int* n, const int* elem, const int* i, int* kind, int* count, char* text, char* font,
           int* pnt_type, double* refs, double* geometry, int* ints, int* more, int* colour, int* a, int* ier,
           std::size_t text_len, std::size_t font_len) {
    return read_item(n, elem, ier, [&](const AnnotationData& x) {
        const TextLine* t = item(x.texts, *i, ier);
        if (!t) return 1;
        *kind = t->kind;
        // The text is cut to the caller's buffer, and the count tells how many of its characters
        // fit: a text of 12 in a buffer of 8 gives 8.
        host::copy_out(t->text, text, text_len);
        *count = static_cast<int>(std::min(t->text.size(), text_len));
        // The text holds a graphism's name, not its font, so the font is looked up on each read. A
        // name no longer known is reported as ISO1 and the read still succeeds.
        const Graphism* g = graphism_by_name(t->graphism);
        host::copy_out(g ? g->font : std::string_view("ISO1"), font, font_len);
        *pnt_type = 1;
        // refs receives the centre and then the anchor, four doubles; geometry takes five, and
        // ints and more take four each. The order in these arrays is what callers index by.
        const double r[4] = {t->cx, t->cy, t->ax, t->ay};
        std::copy(r, r + 4, refs);
        const double gm[5] = {t->length, t->height, t->slant, t->spacing, t->rotation};
        std::copy(gm, gm + 5, geometry);
        const int iv[4] = {t->font_spacing, t->hmirror, t->vmirror, t->direction};
        std::copy(iv, iv + 4, ints);
        const int mv[4] = {t->scoring, t->first, t->last, t->fit};
        std::copy(mv, mv + 4, more);
        *colour = t->colour;
        *a = 0;
        return 0;
    });
}

int gynanl(const int* n, const int* elem, int* a, int* b, int* c, int* d, int* parents, int* ier) {
    // The parent count is the full length of the list, whereas gyxapa hands back five at most.
    return read_item(n, elem, ier, [&](const AnnotationData& x) {
        *a = *b = *c = *d = 0;
        *parents = static_cast<int>(x.parents.size());
        return 0;
    });
}

int gyxapa(const int* n, const int* elem, int* parents, int* types, int* ier) {
    return read_item(n, elem, ier, [&](const AnnotationData& x) {
        // Both arrays must hold five entries. Those past the last parent are set to 0, so a caller
        // can stop at the first zero element.
        for (std::size_t k = 0; k < 5; ++k) {
            parents[k] = k < x.parents.size() ? x.parents[k].elem : 0;
            types[k] = k < x.parents.size() ? x.parents[k].type : 0;
        }
        return 0;
    });
}

// ---- Making dimensions ---------------------------------------------------------------------------

int gycdbe(const int* n, const int*, const int* kind, const int*, const double* angle, const int*, const double* p,
           const double*, const int*, const int* point1, const int* point2, const double* foot1, const double* foot2,
           int* dim, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* a = parent_arg(*m, *point1, kind::kDrawPoint, ier);
    // The second point is looked up only when the first is good, so that just one error is posted.
    const Word* b = a ? parent_arg(*m, *point2, kind::kDrawPoint, ier) : nullptr;
    if (!b) return host::kFailed;
    // `kind` is an array of two: 4, then the direction code. The angle must be finite even for
    // codes 3 and 4, which do not use it.
    if (kind[0] != 4 || kind[1] < 3 || kind[1] > 5 || !std::isfinite(*angle))
        return refuse(ier, err::kBadValue, {}, {kind[1]});
    // Code 3 measures along x, 4 along y and 5 along the angle, given in degrees. Each choice has
    // length 1, as linear() requires.
    const P2 u = kind[1] == 3 ? P2{1, 0} : kind[1] == 4 ? P2{0, 1} : P2{std::cos(*angle * kDegree), std::sin(*angle * kDegree)};
    const P2 feet[2] = {{foot1[0], foot1[1]}, {foot2[0], foot2[1]}};
    // The coordinates are taken out of the records before linear() adds anything to the model, so
    // the record pointers are not used after that.
    return linear(*m, 1, point_of(a), point_of(b), u, {p[0], p[1]},
                  {{*point1, kind::kDrawPoint}, {*point2, kind::kDrawPoint}}, dim, ier, feet);
}

int gycdln(const int* n, const int*, const int*, const double* p, const double*, const int*, const int* line,
           const int*, const int*, const int*, int* dim, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    // The work is in a function of the model namespace, so that it can be called with a model
    // already resolved.
    return make_line_dimension(*m, p, *line, dim, ier);
}

int gycdrc(const int* n, const int*, const double* p, const double*, const int* circle, int* dim, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = parent_arg(*m, *circle, kind::kDrawCircle, ier);
    if (!r) return host::kFailed;
    if (!finite({p[0], p[1]})) return refuse(ier, err::kBadValue, {}, {*circle});
    const Circle c = circle_of(r);
    const Style s = style_of(*m);
    // p gives only the direction from the centre; how far away it lies is not used. A p on the
    // centre takes the positive x axis.
    const P2 v = unit(P2{p[0], p[1]} - c.c, {1, 0});
    const P2 q = c.c + c.r * v;
    AnnotationData a;
    a.dim.push_back({1, s.dim_colour, 1, {c.c.x, c.c.y, q.x, q.y, q.x, q.y}});
    // A radius has one arrow, at the circle, and none at the centre.
    a.symbols.push_back(arrow_at(s, q, v));
    const P2 nv = turned(v);
    // For centre (0, 0), radius 5 and p (0, 20), the line ends at (0, 5). With height 3.5 and
    // clearance 1 the text is centred at (-2.75, 2.5), beside the middle of the line.
    a.texts.push_back(value_text(s, c.r, 0.5 * (c.c + q) + (s.height / 2 + s.text_gap) * nv, v));
    a.parents = {{*circle, kind::kDrawCircle}};
    return make_dimension(*m, 4, c.r, std::move(a), dim, ier);
}

int gycddc(const int* n, const int*, const double* p, const int* circle, int* dim, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = parent_arg(*m, *circle, kind::kDrawCircle, ier);
    if (!r) return host::kFailed;
    if (!finite({p[0], p[1]})) return refuse(ier, err::kBadValue, {}, {*circle});
    const Circle c = circle_of(r);
    const Style s = style_of(*m);
    const P2 v = unit(P2{p[0], p[1]} - c.c, {1, 0});
    // The line crosses the whole circle through its centre, from the side opposite p to the side
    // of p.
    const P2 q1 = c.c + c.r * v, q2 = c.c - c.r * v;
    AnnotationData a;
    a.dim.push_back({1, s.dim_colour, 1, {q2.x, q2.y, q1.x, q1.y, q1.x, q1.y}});
    a.symbols.push_back(arrow_at(s, q2, -1.0 * v));
    a.symbols.push_back(arrow_at(s, q1, v));
    // The middle of the line is the centre itself, so the text is offset from there. The value is
    // twice the radius, in the text and in the stored value alike.
    a.texts.push_back(value_text(s, 2 * c.r, c.c + (s.height / 2 + s.text_gap) * turned(v), v));
    a.parents = {{*circle, kind::kDrawCircle}};
    return make_dimension(*m, 5, 2 * c.r, std::move(a), dim, ier);
}

int gycdac(const int* n, const int*, const int*, const double* p, const double*, const int*, const int* arc,
           int* dim, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = parent_arg(*m, *arc, kind::kDrawCircle, ier);
    if (!r) return host::kFailed;
    if (!finite({p[0], p[1]})) return refuse(ier, err::kBadValue, {}, {*arc});
    const Circle c = circle_of(r);
    // fmod keeps the sign of the difference, so an arc across zero needs a turn added: from 350 to
    // 10 gives -340 and then 20. Equal angles, or ones a full turn apart, give 0 and so count as
    // 360.
    double sweep = std::fmod(c.end - c.start, 360.0);
    if (sweep <= 0.0) sweep += 360.0;
    // The dimension arc passes through p; when p is on the centre, the measured arc's own radius
    // is used instead.
    double rr = norm(P2{p[0], p[1]} - c.c);
    if (!(rr > 0.0)) rr = c.r;
    // The end is taken from the corrected sweep, not from the record, so that it lies after the
    // start.
    const double s0 = c.start * kDegree, e0 = (c.start + sweep) * kDegree;
    return angular(*m, c.c, rr, s0, sweep * kDegree, c.c + c.r * P2{std::cos(s0), std::sin(s0)},
                   c.c + c.r * P2{std::cos(e0), std::sin(e0)}, {{*arc, kind::kDrawCircle}}, dim, ier);
}

int gycdal(const int* n, const int*, const int*, const double* p, const double*, const int*, const int* line1,
           const int* line2, const double* q1, const double* q2, const int* sweep, int* dim, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r1 = parent_arg(*m, *line1, kind::kDrawLine, ier);
    const Word* r2 = r1 ? parent_arg(*m, *line2, kind::kDrawLine, ier) : nullptr;
    if (!r2) return host::kFailed;
    const P2 a{q1[0], q1[1]}, b{q2[0], q2[1]};
    // The sweep code is 1 or 2 and picks which of the two arcs between q1 and q2 is measured.
    if (!finite(a) || !finite(b) || !finite({p[0], p[1]}) || (*sweep != 1 && *sweep != 2))
        return refuse(ier, err::kBadValue, {}, {*sweep});
    // The lines meet where both normal forms hold; parallel lines have no angle.
    const auto w1 = block(r1), w2 = block(r2);
    // Each line is held as a x + b y = c, with (a, b) its normal and c its distance.
    const double a1 = get_real(w1[0]), b1 = get_real(w1[1]), c1 = get_real(w1[2]);
    const double a2 = get_real(w2[0]), b2 = get_real(w2[1]), c2 = get_real(w2[2]);
    const double det = a1 * b2 - a2 * b1;
    // For normals of length 1 this determinant is the sine of the angle between the lines, so a
    // tiny value means parallel or the same line. The division below depends on this test.
    if (std::abs(det) < 1e-12) return refuse(ier, err::kBadValue, {}, {*line2});
    // Cramer's rule: the lines x = 3 and y = 2 give determinant 1 and the point (3, 2). It may lie
    // beyond the drawn ends of both lines.
    const P2 c{(c1 * b2 - c2 * b1) / det, (a1 * c2 - a2 * c1) / det};
    double s0 = std::atan2(a.y - c.y, a.x - c.x), e0 = std::atan2(b.y - c.y, b.x - c.x);
    // The arc is always handed on counter-clockwise, so code 1 swaps its ends. With q1 at 0 and q2
    // at 90 degrees, code 2 measures 90 and code 1 measures 270.
    if (*sweep == 1) std::swap(s0, e0);
    // Brought above 0 by whole turns, because angular() refuses a sweep that is not positive. Two
    // equal directions become a full turn.
    double sw = e0 - s0;
    while (sw <= 0.0) sw += 2 * std::numbers::pi;
    // Each leg's extension line starts at the end of its line nearer the arc.
    P2 l1a, l1b, l2a, l2b;
    line_ends(r1, l1a, l1b);
    line_ends(r2, l2a, l2b);
    const P2 from1 = norm(a - l1a) < norm(a - l1b) ? l1a : l1b, from2 = norm(b - l2a) < norm(b - l2b) ? l2a : l2b;
    // The starting points of the extension lines must follow the same swap as the angles, or each
    // would run to the wrong end of the arc.
    const bool ccw = *sweep == 2;
    // The radius is the distance of q1 from the meeting point, while q2 gives only a direction. If
    // q1 lies on the meeting point, the radius is 0 and angular() refuses it.
    return angular(*m, c, norm(a - c), s0, sw, ccw ? from1 : from2, ccw ? from2 : from1,
                   {{*line1, kind::kDrawLine}, {*line2, kind::kDrawLine}}, dim, ier);
}

// ---- Changing a dimension's text -----------------------------------------------------------------

// A dimension of a circle takes its own copy of it, off every plane and hidden, so that its export
// still finds the circle it measures once the one it was made on is erased.
int gydapa(const int* n, const int* dim, int* ier) {
    return change_annotation(n, *dim, 2, ier, [&](Model& m, AnnotationData& a) {
        // Several parents may be copied in turn, so a failure on a later one has to take back the
        // copies already made.
        const Snapshot before(m);
        for (Parent& p : a.parents) {
            const Word* r = record(m, p.elem);
            // A circle already owned by this dimension is passed over, so calling the routine
            // again makes no second copy. Parents that no longer exist or are not circles keep
            // their link as it is.
            if (!r || header(r).type != kind::kDrawCircle || header(r).owner == *dim) continue;
            const Header h = header(r);
            const auto b = block(r);
            // The words are copied out first, since adding an element changes the model's storage
            // that b looks into. The header is held by value for the same reason.
            const std::vector<Word> w(b.begin(), b.end());
            int copy = 0;
            if (const int code = add_element_in(m, h.type, h.form, w, h.workspace, *dim, &copy)) {
                before.restore(m);
                return code;
            }
            // Hidden and out of reach of a pick: the dimension draws it, not the model.
            set_state(record(m, copy), 0);
            // From here on the dimension refers to its own copy, while the circle it was made on
            // is left unchanged.
            p.elem = copy;
        }
        frame_value_text(m, *dim, a);
        return 0;
    });
}

int gymdvp(const int* n, const int* dim, const int*, const double* point, int* ier) {
    // Tested before the comparison with the model dimension below, which a value that is not a
    // number would pass.
    if (!std::isfinite(point[0]) || !std::isfinite(point[1])) return refuse(ier, err::kBadValue, {}, {*dim});
    return change_annotation(n, *dim, 2, ier, [&](Model& m, AnnotationData& a) {
        if (a.texts.empty()) return err::kBadValue;
        const double dim_len = m.gr(ges::kDimension);
        if (std::abs(point[0]) > dim_len || std::abs(point[1]) > dim_len) return err::kOutsideDimension;
        TextLine& t = a.texts.front();
        // Only the value text moves. The dimension and extension lines stay where they are, and
        // the rotation is kept.
        t.cx = t.ax = point[0];
        t.cy = t.ay = point[1];
        // Brings the added texts and the frame along to the new place.
        frame_value_text(m, *dim, a);
        return 0;
    });
}

int gybmte(const int* n, const int* dim, const int*, int* ier) {
    return change_annotation(n, *dim, 2, ier, [&](Model& m, AnnotationData& a) {
        if (a.texts.empty()) return err::kBadValue;
        // The whole text goes, what was added to the value with it; the blank left is no longer
        // the measure, nor is it with what may be added to it later.
        a.texts.resize(1);
        // The emptied text stays in the list as its first entry, because the other routines that
        // change texts refuse a dimension without one and take style and position from it.
        a.texts.front().kind = kOwnText;
        a.texts.front().text.clear();
        a.texts.front().length = 0.0;
        // With the text empty, this call removes the frame and the mask.
        frame_value_text(m, *dim, a);
        return 0;
    });
}

int gyadwc(const int* n, const int* dim, const int*, const int* position, const int* length, const char* text,
           int* ier, std::size_t text_len) {
    // The length argument must fit both the caller's buffer and the limit. A negative one is
    // refused before the casts, which would make it huge; 0 is accepted and adds nothing to the
    // text.
    if ((*position != 1 && *position != 2) || *length < 0 || static_cast<std::size_t>(*length) > text_len ||
        static_cast<std::size_t>(*length) > kMaxAddedText)
        return refuse(ier, err::kBadValue, {}, {*position});
    const std::string_view add(text, static_cast<std::size_t>(*length));
    return change_annotation(n, *dim, 2, ier, [&](Model& m, AnnotationData& a) {
        if (a.texts.empty()) return err::kBadValue;
        // The value stays a text of its own, so that it still reads as the measure; what is added
        // before or after it is a text of kind 7 or 8 beside it.
        const int kind = *position == 1 ? kTextBefore : kTextAfter;
        // The search starts after the value, which is always first. There is one text of each kind
        // at most through this routine, so a second call extends the first one's text.
        auto part = std::find_if(a.texts.begin() + 1, a.texts.end(), [&](const TextLine& t) { return t.kind == kind; });
        if (part == a.texts.end()) {
            // A new part starts as a copy of the value with its text cleared. The iterator is
            // taken from insert, since growing the list can invalidate the ones held before.
            TextLine t = a.texts.front();
            t.kind = kind;
            t.text.clear();
            part = a.texts.insert(a.texts.end(), t);
        }
        // New characters go on the side away from the value: adding "2x" before an existing "R"
        // gives "2xR", and adding "B" after "A" gives "AB".
        part->text = *position == 1 ? std::string(add) + part->text : part->text + std::string(add);
        frame_value_text(m, *dim, a);
        return 0;
    });
}

int gymdva(const int* n, const int* dim, const int*, const int*, const int*, const char* graphism, const char*,
           const double* height, const double*, const int*, const char*, const int*, const char*, int* ier,
           std::size_t graphism_len, std::size_t, std::size_t, std::size_t) {
    // Nothing beyond the graphism and height is changed here, so the extra step accepts every
    // dimension.
    return set_value_text(n, *dim, graphism, graphism_len, height, ier, [](AnnotationData&) { return true; });
}

int gymdvd(const int* n, const int* elem, const int*, const int*, const char* graphism, const int*, const int*,
           const double* scale, const double* height, int* ier, std::size_t graphism_len) {
    return set_value_text(n, *elem, graphism, graphism_len, height, ier, [&](AnnotationData& a) {
        // A refusal comes back as kBadValue from set_value_text, before the text is altered.
        if (!(*scale > 0.0) || !std::isfinite(*scale)) return false;
        // The scale is only recorded with the components; the value's characters are not formatted
        // again here, and the height is set as given.
        a.value_scale = *scale;
        return true;
    });
}

}  // extern "C"

// Measures a whole drafting line along its own direction, so the value is its true length. p sets
// how far off the dimension line stands.
int host::model::make_line_dimension(Model& m, const double* p, int line, int* dim, int* ier) {
    const Word* r = parent_arg(m, line, kind::kDrawLine, ier);
    if (!r) return host::kFailed;
    P2 a, b;
    line_ends(r, a, b);
    // A line that runs on has no length to measure.
    const double inf = m.gr(ges::kTolerances + 2);
    // An end at the infinity length along the line is at least that far from the origin, whatever
    // the line's own distance, so comparing the ends' distances from the origin finds it.
    if (norm(a) >= inf || norm(b) >= inf) return refuse(ier, err::kBadValue, {}, {line});
    // The fallback direction only keeps u valid for a line of length 0, which linear() then
    // refuses because its ends coincide.
    return linear(m, 2, a, b, unit(b - a, {1, 0}), {p[0], p[1]}, {{line, kind::kDrawLine}}, dim, ier);
}
