// The host services of a section cut (see sections.h).
#include "host/drafting/sections.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/internal.h"
#include "host/drafting/record_tables.h"
#include "host/drafting/resources.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;
using host::drafting::kIntegers;
using host::drafting::view_model;

namespace {

// The key under which a10ccu stores a cut with its view and cut_integers reads it back. Writer and
// reader must keep the same name, or a stored cut reads as none.
constexpr const char* kCutRecord = "A10CU";
// Refusal of gumsel when the filter is valid but no body in the current workspace matches it.
constexpr int kNothingSelected = 188;
// Refusal of gdlcoo for two end points with equal coordinates, through which no single line runs.
constexpr int kPointsCoincide = 5347;
// Refusal of gdoxll for lines that are parallel or too nearly so to have a usable meeting point.
constexpr int kNoIntersection = 5348;
constexpr int kPlaneForm = 1;
// The section builders work on the current model.
constexpr int kSectionModel = 1;

using Vec3 = std::array<double, 3>;

double dot3(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// The order of the arguments sets the sign: x cross y gives +z, y cross x gives -z. In gslxpp it
// decides which way the line of two planes runs.
Vec3 cross3(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
bool finite3(const double* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// A plane element's origin and axes: its data are three rows of (origin, first, second axis).
struct SectionPlane {
    Vec3 o{}, u{}, v{};
};
bool plane_of(const Word* r, SectionPlane* p) {
    // The nine words go coordinate by coordinate: words 0, 1, 2 are the x of the origin, first and
    // second axis, words 3, 4, 5 their y. The origin is thus in words 0, 3 and 6. A background
    // plane, as gso3pt reads it, has the origin in words 0 to 2 instead, so the two readers cannot
    // be exchanged.
    const auto b = block(r);
    if (b.size() < 9) return false;
    for (std::size_t row = 0; row < 3; ++row) {
        p->o[row] = get_real(b[3 * row]);
        p->u[row] = get_real(b[3 * row + 1]);
        p->v[row] = get_real(b[3 * row + 2]);
    }
    return true;
}

// A space line's point and unit direction (data: two parameters, direction, point).
bool line_of(const Word* r, Vec3* point, Vec3* direction) {
    // The first two words, the parameters of the ends, are skipped: the feet worked out from this
    // line may lie beyond its ends.
    const auto b = block(r);
    if (b.size() < 8) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        (*direction)[i] = get_real(b[2 + i]);
        (*point)[i] = get_real(b[5 + i]);
    }
    return true;
}

bool space_point_of(const Word* r, Vec3* p) {
    const auto b = block(r);
    if (b.size() < 3) return false;
    for (std::size_t i = 0; i < 3; ++i) (*p)[i] = get_real(b[i]);
    return true;
}

// The foot of a point on a line element, with its parameter along the line.
bool foot_on_line(const Word* line, const Vec3& p, Vec3* foot, double* t) {
    Vec3 o{}, d{};
    if (!line_of(line, &o, &d)) return false;
    // Dividing by the squared length makes t right for a direction of any length. With point
    // (1,0,0), direction (2,0,0) and p (5,3,0): dd is 4, t is (10 - 2) / 4 = 2 and the foot is
    // (5,0,0).
    const double dd = dot3(d, d);
    // Written as a negation so that a NaN length is refused along with a zero one; the plain test
    // dd <= 0 would let NaN through.
    if (!(dd > 0.0)) return false;
    *t = (dot3(p, d) - dot3(o, d)) / dd;
    for (std::size_t i = 0; i < 3; ++i) (*foot)[i] = o[i] + *t * d[i];
    return true;
}

// The foot of a space point element on a plane or line element as a new point, with its two values.
int section_foot(const int* n, const int* point, const int* target, int* foot, double* values, bool planes,
                 int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* pr = kind_arg(*m, *point, kind::kPoint, 0, ier);
    if (!pr) return host::kFailed;
    const Word* tr = element_arg(*m, *target, ier);
    if (!tr) return host::kFailed;
    Vec3 p{}, f{};
    if (!space_point_of(pr, &p)) return refuse(ier, err::kBadValue, {}, {*point});
    const Header h = header(tr);
    // For a line the first value is the parameter of the foot along the line's direction and the
    // second has no meaning, so it is 0.
    if (h.type == kind::kLine) {
        if (!foot_on_line(tr, p, &f, &values[0])) return refuse(ier, err::kBadValue, {}, {*target});
        values[1] = 0.0;
    } else if (planes && h.type == kind::kPlane && h.form == kPlaneForm) {
        // Reached for gsopop, which passes planes as true; gsopol passes false, and a plane given
        // to it falls through to the wrong-kind refusal below.
        SectionPlane pl;
        if (!plane_of(tr, &pl)) return refuse(ier, err::kBadValue, {}, {*target});
        // The normal keeps the length that the axes give it. Dividing by nn, its squared length,
        // in s makes up for that, so s * nrm is the offset from the plane. With axes (2,0,0) and
        // (0,1,0) at the origin and p (3,4,5): nrm is (0,0,2), nn 4, s 10 / 4 = 2.5 and the foot
        // (3,4,0).
        const Vec3 nrm = cross3(pl.u, pl.v);
        const double nn = dot3(nrm, nrm);
        if (!(nn > 0.0)) return refuse(ier, err::kBadValue, {}, {*target});
        const Vec3 d{p[0] - pl.o[0], p[1] - pl.o[1], p[2] - pl.o[2]};
        const double s = dot3(d, nrm) / nn;
        for (std::size_t i = 0; i < 3; ++i) f[i] = p[i] - s * nrm[i];
        // Coordinates of the foot in the plane's axes (a 2 x 2 solve, as the axes need not be
        // orthonormal).
        const Vec3 w{f[0] - pl.o[0], f[1] - pl.o[1], f[2] - pl.o[2]};
        const double uu = dot3(pl.u, pl.u), uv = dot3(pl.u, pl.v), vv = dot3(pl.v, pl.v);
        // Apart from rounding, det equals nn (Lagrange's identity), so parallel axes have been
        // refused before this division. For the foot (3,4,0) on axes (2,0,0) and (0,1,0): uu 4, uv
        // 0, vv 1, det 4, wu 6, wv 4, which gives the values 1.5 and 4.
        const double det = uu * vv - uv * uv, wu = dot3(w, pl.u), wv = dot3(w, pl.v);
        values[0] = (wu * vv - wv * uv) / det;
        values[1] = (wv * uu - wu * uv) / det;
    } else {
        return refuse(ier, err::kWrongKind, {}, {*target, h.type});
    }
    if (const int code = make_point(*m, f.data(), foot)) return refuse(ier, code);
    return host::succeed(ier);
}

// The classes of bodies that the selection knows, by their filter names.
struct BodyClass {
    std::string_view name;
    // The element types that the class covers; a 0 fills the place of a class with one type and
    // gumsel leaves it out, so 0 cannot be used as a type here.
    int types[2];
};
// gumsel compares whole names, with the star and in capitals, so a new class must be entered here
// exactly as callers write it in the filter.
constexpr BodyClass kBodyClasses[] = {
    {"*SOL", {16, 17}}, {"*POL", {5, 0}},  {"*PIP", {13, 0}}, {"*STR", {6, 0}},  {"*DIT", {28, 0}},
    {"*GPR", {64, 0}},  {"*SUR", {18, 0}}, {"*FAC", {35, 0}}, {"*SKI", {63, 0}},
};

// The cut record's integers: the case, the normal's three doubles as two words each, the count
// and elements of the first list (type, form, word count, then each word as two integers), the
// count and integers of the second.
void push_real(std::vector<int>& out, double v) {
    // The word is split by copying its bits, not by converting its value, so a real comes back
    // from the integer record without rounding. word_of must join the halves in this same order.
    const Word w = real_word(v);
    std::uint32_t halves[2];
    std::memcpy(halves, &w, sizeof halves);
    out.push_back(int(halves[0]));
    out.push_back(int(halves[1]));
}
// The inverse of push_real: a is the half pushed first. The conversions between int and the
// unsigned halves keep all 32 bits, negative integers included.
Word word_of(int a, int b) {
    const std::uint32_t halves[2] = {std::uint32_t(a), std::uint32_t(b)};
    Word w;
    std::memcpy(&w, halves, sizeof w);
    return w;
}

// The stored cut record's integers: false when it is damaged; empty when there is none.
bool cut_integers(const Model& m, int view, std::vector<int>* out) {
    out->clear();
    std::span<const Word> b;
    // A true result with an empty block means that the view has no cut; callers must test for the
    // empty vector before walking it.
    if (!host::drafting::stored(m, kCutRecord, false, &b, view, 1)) return false;
    if (b.empty()) return true;
    const int count = get32(b[1], 4);
    // The case, the six halves of the normal and the first count already fill 8 integers. This is
    // a first sieve; walk_cut does the exact check, and the shortest record it accepts, with both
    // lists empty, has 9.
    if (count < 8) return false;
    out->resize(std::size_t(count));
    read_parameter_values(b, kIntegers, count, out->data());
    return true;
}

// Walks the stored record: the case and normal, each stored element, then the second list;
// false when its counts do not hold together.
struct CutWalk {
    int kase = 0;
    double normal[3] = {};
    struct Stored {
        int type, form;
        // The element's data block, one word for each pair of stored integers, ready to be handed
        // to add_element as it is.
        std::vector<Word> words;
    };
    std::vector<Stored> elements;
    // Plain integers, kept and given back without being interpreted here.
    std::vector<int> second;
};
// The order of reading must match the order in which a10ccu pushes. A cut with one point and two
// values in the second list takes 1 + 6 + 1 + 3 + 6 + 1 + 2 = 20 integers. On false, w may be
// partly filled and must not be used.
bool walk_cut(const std::vector<int>& v, CutWalk* w) {
    std::size_t at = 0;
    // Each single integer is read through this bounds check, so a wrong count ends the walk with
    // false instead of reading past the vector.
    auto take = [&](int* x) {
        if (at >= v.size()) return false;
        *x = v[at++];
        return true;
    };
    if (!take(&w->kase)) return false;
    for (double& c : w->normal) {
        int a = 0, b = 0;
        if (!take(&a) || !take(&b)) return false;
        c = get_real(word_of(a, b));
    }
    int count = 0;
    // Every element takes at least three integers, so a count above the record's whole length can
    // be refused at once, before the loop starts.
    if (!take(&count) || count < 0 || std::size_t(count) > v.size()) return false;
    for (int k = 0; k < count; ++k) {
        CutWalk::Stored s{};
        int words = 0;
        if (!take(&s.type) || !take(&s.form) || !take(&words) || words < 0 || std::size_t(words) > v.size())
            return false;
        for (int i = 0; i < words; ++i) {
            int a = 0, b = 0;
            if (!take(&a) || !take(&b)) return false;
            s.words.push_back(word_of(a, b));
        }
        w->elements.push_back(std::move(s));
    }
    int second = 0;
    // Since take never moves at past the end, the subtraction cannot wrap below zero. The bound
    // must hold before assign, which takes the range without checks of its own.
    if (!take(&second) || second < 0 || std::size_t(second) > v.size() - at) return false;
    w->second.assign(v.begin() + std::ptrdiff_t(at), v.begin() + std::ptrdiff_t(at) + second);
    // Integers left over after the second list count as damage too: the two lists must use up the
    // record exactly.
    return at + std::size_t(second) == v.size();
}

// The kinds a cut record keeps, those whose data are all reals, each with the least data its
// kind has: a stored element of another is damaged.
bool cut_kind(int type, int form, std::size_t words) {
    // The least sizes are those that space_point_of, line_of and plane_of ask for. a10ccu applies
    // the test before storing and a10rcu before making elements, so a kind added here must hold
    // for both directions. The form matters for planes alone.
    if (type == kind::kPoint) return words >= 3;
    if (type == kind::kLine) return words >= 8;
    return type == kind::kPlane && form == kPlaneForm && words >= 9;
}

void end_list(int* list) {
    // gusend gets an error word of its own, so that ending a list during a clean-up does not
    // overwrite the error that the caller is about to report. A handle of 0 stands for no list,
    // which lets the clean-ups call this for lists not yet made.
    int ignored = 0;
    if (*list != 0) gusend(list, &ignored);
    *list = 0;
}

// A typed reader: answer 1 with the count and position of the element's doubles when it is of
// the type (a count of 0 marks a curve: answer 2), else 0.
int typed_reader(const int* ref, int type, int doubles, int* answer, int* count, int* position) {
    *answer = *count = *position = 0;
    // These readers take no model number: the reference belongs to whichever model is current at
    // the call. A missing model, a missing element and a wrong type all come back as answer 0 with
    // the result kOk, so callers must test the answer and not the result.
    const int n = current();
    Model* m = slot(n);
    const Word* r = m ? record(*m, *ref) : nullptr;
    if (!r || header(r).type != type) return host::kOk;
    if (doubles == 0) {
        *answer = 2;
        return host::kOk;
    }
    const int data_block = 2;
    int index = 0, size = 0;
    // A block with fewer doubles than the type needs leaves the answer at 0, so a caller that sees
    // 1 can read the full count from the position.
    if (adres1(ref, &data_block, &index, &size) != 1 || size < doubles) return host::kOk;
    *answer = 1;
    *count = doubles;
    *position = index;
    return host::kOk;
}

// A drafting line or meeting that is not made ends a temporary mode set for it (gictem), or the
// next lasting element of the model would be made temporary.
int end_unused_temporary(const int* n, const int* made, int result) {
    // The slot is looked up just when nothing was made; after a success the function touches
    // nothing. The result passes through unchanged, so the caller still sees why the routine
    // failed.
    Model* m = *made == 0 ? slot(*n) : nullptr;
    if (m && !m->ges.empty() && m->g(ges::kTempMode) == ges::kTemporaryNext) m->set_g(ges::kTempMode, 0);
    return result;
}

// A table read into section records holds records of that size.
bool section_records(int table) {
    // Must hold before yutrea is handed the address of a SectionRecord, as the table's own record
    // size is set by whoever made the table.
    return host::drafting::record_table_size(table) == int(sizeof(host::drafting::SectionRecord));
}

}  // namespace

namespace host::drafting {
bool cut_record(const Model& m, int view, CutRecord* out) {
    std::vector<int> v;
    CutWalk w;
    // The walk is tried when there is something to walk, so a view without a cut gives false with
    // damaged off, and a broken record gives false with damaged on. Callers that must tell the two
    // apart have to read damaged. In both cases the case and the normal in out are left as they
    // were.
    out->damaged = !cut_integers(m, view, &v) || (!v.empty() && !walk_cut(v, &w));
    if (out->damaged || v.empty()) return false;
    out->kase = w.kase;
    std::copy(w.normal, w.normal + 3, out->normal);
    return true;
}
}  // namespace host::drafting

extern "C" {

int gsopop(const int* n, const int* point, const int* target, int* foot, double* values, int* ier) {
    *foot = 0;
    values[0] = values[1] = 0.0;
    // A nonzero code from the journal ends the routine before the model is looked at. The outputs
    // are cleared ahead of it so that this exit, too, leaves zeros and not the caller's old
    // values.
    if (int e = host::journal::enter("GSOPOP")) return host::fail(ier, e);
    return section_foot(n, point, target, foot, values, true, ier);
}

int gsopol(const int* n, const int* point, const int* line, int* foot, int* ier) {
    *foot = 0;
    if (int e = host::journal::enter("GSOPOL")) return host::fail(ier, e);
    // gsopol has no outputs for the parameter of the foot, so the shared body writes it here and
    // it is dropped.
    double values[2] = {};
    return section_foot(n, point, line, foot, values, false, ier);
}

int gcwpln(const int* n, const double* origin, const double* u, const double* v, int* plane, int* ier) {
    *plane = 0;
    if (int e = host::journal::enter("GCWPLN")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!finite3(origin) || !finite3(u) || !finite3(v)) return refuse(ier, err::kBadValue);
    // The axes may have any length and need not be at right angles, and they are stored as given;
    // that is why section_foot solves for plane coordinates instead of using plain dot products.
    // Only parallel or zero axes, whose cross product vanishes, are refused.
    const Vec3 nrm = cross3({u[0], u[1], u[2]}, {v[0], v[1], v[2]});
    if (!(dot3(nrm, nrm) > 0.0)) return refuse(ier, err::kBadValue);
    std::array<Word, 9> w;
    // The row-by-row order must stay the one that plane_of reads.
    for (std::size_t row = 0; row < 3; ++row) {
        w[3 * row] = real_word(origin[row]);
        w[3 * row + 1] = real_word(u[row]);
        w[3 * row + 2] = real_word(v[row]);
    }
    if (const int code = add_element(*m, kind::kPlane, kPlaneForm, w, plane)) return refuse(ier, code);
    return host::succeed(ier);
}

int gslxpp(const int* n, const int* first, const int* second, int* line, int* ier) {
    *line = 0;
    if (int e = host::journal::enter("GSLXPP")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    SectionPlane a, b;
    const Word* ra = kind_arg(*m, *first, kind::kPlane, kPlaneForm, ier);
    if (!ra) return host::kFailed;
    const Word* rb = kind_arg(*m, *second, kind::kPlane, kPlaneForm, ier);
    if (!rb) return host::kFailed;
    if (!plane_of(ra, &a) || !plane_of(rb, &b)) return refuse(ier, err::kBadValue, {}, {*first});
    Vec3 na = cross3(a.u, a.v), nb = cross3(b.u, b.v);
    // With both normals brought to unit length, the squared length of their cross product below is
    // the squared sine of the angle between the planes. The limit 1e-20 is therefore a sine of
    // 1e-10, whatever the lengths of the stored axes.
    const double la = std::sqrt(dot3(na, na)), lb = std::sqrt(dot3(nb, nb));
    if (!(la > 0.0) || !(lb > 0.0)) return refuse(ier, err::kBadValue, {}, {*first});
    for (std::size_t i = 0; i < 3; ++i) {
        na[i] /= la;
        nb[i] /= lb;
    }
    const Vec3 d = cross3(na, nb);
    const double dd = dot3(d, d);
    // Planes closer to parallel than this meet, if at all, beyond any model.
    if (!(dd > 1e-20)) return refuse(ier, err::kBadValue, {}, {*second});
    // Each plane is now written as normal · x = constant. The point p solves both equations and is
    // the point of the common line nearest the origin. For z = 2 and x = 3: d is (0,1,0), s
    // (0,0,1), t (1,0,0), and p is 2 * s + 3 * t = (3,0,2).
    const double ca = dot3(na, a.o), cb = dot3(nb, b.o);
    const Vec3 s = cross3(nb, d), t = cross3(d, na);
    Vec3 p{}, q{};
    for (std::size_t i = 0; i < 3; ++i) {
        p[i] = (ca * s[i] + cb * t[i]) / dd;
        // The second point lies along na cross nb from the first, so exchanging the two planes
        // gives the same line with the opposite sense.
        q[i] = p[i] + d[i];
    }
    const int runs_on = 0;
    if (const int code = make_line(*m, p.data(), runs_on, q.data(), runs_on, line)) return refuse(ier, code);
    return host::succeed(ier);
}

// Cuts a line with an axis-parallel box: each axis gives the parameter range in which the line is
// between its two faces, and the overlap of the ranges is the answer. The parameters count in
// lengths of direction and may be negative. For a box from 0 to 10 on each axis, point (-5,5,5)
// and direction (1,0,0), enter is 5 and leave 15.
int a1elim(const int* n, const double* lower, const double* upper, const double* point, const double* direction,
           double* enter, double* leave, int* ier) {
    *enter = *leave = 0.0;
    if (int e = host::journal::enter("A1ELIM")) return host::fail(ier, e);
    if (!model_arg(n, ier)) return host::kFailed;
    double t0 = -HUGE_VAL, t1 = HUGE_VAL;
    bool moves = false;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(point[i]) || !std::isfinite(direction[i])) return refuse(ier, err::kBadValue);
        // A line that does not move along this axis has no crossing with its faces, and dividing
        // would give infinities or NaN. It is either between the faces all along, faces included,
        // and sets no limit, or it misses the box.
        if (direction[i] == 0.0) {
            if (point[i] < lower[i] || point[i] > upper[i]) return refuse(ier, err::kBadValue);
            continue;
        }
        moves = true;
        double a = (lower[i] - point[i]) / direction[i], b = (upper[i] - point[i]) / direction[i];
        // A negative component meets the upper face first, so the two parameters change places.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    // Equal parameters pass, so a line that just touches an edge or a corner is accepted with
    // enter equal to leave. A direction of all zeros gives no range and is refused.
    if (!moves || t0 > t1) return refuse(ier, err::kBadValue);
    *enter = t0;
    *leave = t1;
    return host::succeed(ier);
}

int gdopol(const int* n, const int* point, const int* line, int* foot, int* ier) {
    *foot = 0;
    if (int e = host::journal::enter("GDOPOL")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* pr = kind_arg(*m, *point, kind::kDrawPoint, 0, ier);
    if (!pr) return host::kFailed;
    const Word* lr = kind_arg(*m, *line, kind::kDrawLine, 0, ier);
    if (!lr) return host::kFailed;
    const auto pb = block(pr);
    const auto lb = block(lr);
    if (pb.size() < 2 || lb.size() < 3) return refuse(ier, err::kBadValue, {}, {*line});
    const double x = get_real(pb[0]), y = get_real(pb[1]);
    const double a = get_real(lb[0]), b = get_real(lb[1]), c = get_real(lb[2]);
    // The stored line is a * x + b * y = c with (a, b) of unit length, so s is the signed distance
    // and no division is needed. For x = 2 (a 1, b 0, c 2) and the point (5,3), s is 3 and the
    // foot (2,3).
    const double s = a * x + b * y - c;
    const double f[2] = {x - s * a, y - s * b};
    if (const int code = make_draw_point(*m, f, foot)) return refuse(ier, code);
    return host::succeed(ier);
}

int gso3pt(const int* n, const int* point, int* space_point, int* ier) {
    *space_point = 0;
    if (int e = host::journal::enter("GSO3PT")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* pr = kind_arg(*m, *point, kind::kDrawPoint, 0, ier);
    if (!pr) return host::kFailed;
    // The plane of the current view, whose coordinates the point is given in; without a current
    // view, the current background plane.
    int bplane = int(m->g(ges::kBplane));
    if (const Word* vr = record(*m, int(m->g(ges::kView))); vr && header(vr).type == kind::kView)
        bplane = get32(block(vr)[0], 0);
    // The kind is checked here for either source of the number, the view's or the model's current
    // one, since both come from stored data.
    const Word* br = kind_arg(*m, bplane, kind::kPlane, kind::kBplaneForm, ier);
    if (!br) return host::kFailed;
    const auto pb = block(pr);
    const auto bb = block(br);
    if (pb.size() < 2 || bb.size() < 9) return refuse(ier, err::kBadValue, {}, {*point});
    const double x = get_real(pb[0]), y = get_real(pb[1]);
    double p[3];
    // Here the nine words are the origin, then the first axis, then the second. With origin
    // (0,0,5) and axes (1,0,0) and (0,1,0), the drafting point (2,3) becomes (2,3,5).
    for (std::size_t i = 0; i < 3; ++i) p[i] = get_real(bb[i]) + x * get_real(bb[3 + i]) + y * get_real(bb[6 + i]);
    if (const int code = make_point(*m, p, space_point)) return refuse(ier, code);
    return host::succeed(ier);
}

}  // extern "C"

namespace {

// The bodies of gdlcoo and gdoxll.
int draft_line_between(const int* n, const int* first, const int* second, const int* f1, const int* f2, int* line,
                       int* ier) {
    if (int e = host::journal::enter("GDLCOO")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    double p[2][2];
    for (int k = 0; k < 2; ++k) {
        const int elem = k == 0 ? *first : *second;
        const Word* r = kind_arg(*m, elem, kind::kDrawPoint, 0, ier);
        if (!r) return host::kFailed;
        const auto b = block(r);
        if (b.size() < 2) return refuse(ier, err::kBadValue, {}, {elem});
        p[k][0] = get_real(b[0]);
        p[k][1] = get_real(b[1]);
    }
    // An exact comparison: points that differ by the smallest amount go on to make_draw_line.
    if (p[0][0] == p[1][0] && p[0][1] == p[1][1]) return refuse(ier, kPointsCoincide);
    if (const int code = make_draw_line(*m, p[0], *f1, p[1], *f2, line)) return refuse(ier, code);
    return host::succeed(ier);
}

int draft_lines_meeting(const int* n, const int* first, const int* second, int* point, int* status, int* ier) {
    if (int e = host::journal::enter("GDOXLL")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    // Five reals for each line: the unit normal a and b, the constant c, then the lower and upper
    // parameter of its ends.
    double l[2][5];
    for (int k = 0; k < 2; ++k) {
        const int elem = k == 0 ? *first : *second;
        const Word* r = kind_arg(*m, elem, kind::kDrawLine, 0, ier);
        if (!r) return host::kFailed;
        const auto b = block(r);
        if (b.size() < 5) return refuse(ier, err::kBadValue, {}, {elem});
        for (std::size_t i = 0; i < 5; ++i) l[k][i] = get_real(b[i]);
    }
    const double det = l[0][0] * l[1][1] - l[1][0] * l[0][1];
    // Unit normals: the determinant is the sine of the angle between the lines.
    if (!(std::fabs(det) > 1e-12)) return refuse(ier, kNoIntersection);
    // Cramer's rule on the two equations a * x + b * y = c. For x = 2 and y = 3, that is (1,0,2)
    // and (0,1,3), det is 1 and the point (2,3).
    const double p[2] = {(l[0][2] * l[1][1] - l[1][2] * l[0][1]) / det, (l[0][0] * l[1][2] - l[1][0] * l[0][2]) / det};
    const double tol = m->gr(ges::kTolerances + 1);
    for (const auto& line : l) {
        // The parameter of the meeting point along the direction (b, -a), the measure in which the
        // two ends are taken. On the line x = 2 with normal (1,0), the point (2,3) has u = -3.
        // Outside either line's ends by more than the tolerance, status becomes 1, but the point
        // is still made.
        const double u = p[0] * line[1] - p[1] * line[0];
        if (u < line[3] - tol || u > line[4] + tol) *status = 1;
    }
    if (const int code = make_draw_point(*m, p, point)) return refuse(ier, code);
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int gdlcoo(const int* n, const int* first, const int* second, const int* f1, const int* f2, int* line, int* ier) {
    *line = 0;
    // The inner call is finished before end_unused_temporary starts, and line is handed over as a
    // pointer, so the check sees whether that call made an element.
    return end_unused_temporary(n, line, draft_line_between(n, first, second, f1, f2, line, ier));
}

int gdoxll(const int* n, const int* first, const int* second, int* point, int* status, int* ier) {
    *point = 0;
    *status = 0;
    return end_unused_temporary(n, point, draft_lines_meeting(n, first, second, point, status, ier));
}

int giriti(const int* n, const int* elem, int* item, int* ier) {
    *item = 0;
    if (int e = host::journal::enter("GIRITI")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    // The item of an element is the element itself in this host; the lookup is there to refuse a
    // number that names no element.
    if (!m || !element_arg(*m, *elem, ier)) return host::kFailed;
    *item = *elem;
    return host::succeed(ier);
}

int adrpnt(const int* ref, int* answer, int* count, int* position) {
    return typed_reader(ref, kind::kPoint, 3, answer, count, position);
}
int adrlne(const int* ref, int* answer, int* count, int* position) {
    return typed_reader(ref, kind::kLine, 8, answer, count, position);
}
// A curve has no fixed number of doubles, so the 0 passed here makes typed_reader answer 2 and
// leave count and position at 0.
int adrcrv(const int* ref, int* answer, int* count, int* position) {
    return typed_reader(ref, kind::kCurve, 0, answer, count, position);
}
int a2rpnt(const int* ref, int* answer, int* count, int* position) {
    return typed_reader(ref, kind::kDrawPoint, 2, answer, count, position);
}
int a2rlne(const int* ref, int* answer, int* count, int* position) {
    return typed_reader(ref, kind::kDrawLine, 5, answer, count, position);
}
int a2rcir(const int* ref, int* answer, int* count, int* position) {
    return typed_reader(ref, kind::kDrawCircle, 5, answer, count, position);
}
int a2rcrv(const int* ref, int* answer, int* count, int* position) {
    return typed_reader(ref, kind::kDrawCurve, 0, answer, count, position);
}

int gumsel(const int* n, const int* len, const char* filter, const int*, const int*, const int*, const int*,
           int* list, int* ier, std::size_t filter_len) {
    *list = 0;
    if (int e = host::journal::enter("GUMSEL")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    // A negative length counts as 0, and the length never goes beyond the characters that the
    // caller really passed.
    const std::size_t used = std::min<std::size_t>(std::size_t(std::max(*len, 0)), filter_len);
    const std::string_view text = host::rtrim(std::string_view(filter, used));
    std::vector<int> types;
    // The loop runs on while from equals the length, so an empty filter or one ending in a plus
    // yields an empty name, which matches no class and is refused. For "*SOL+*FAC" from goes 0, 5,
    // 10, and 10 is past the length 9.
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t plus = std::min(text.find('+', from), text.size());
        const std::string_view name = text.substr(from, plus - from);
        const auto c = std::find_if(std::begin(kBodyClasses), std::end(kBodyClasses),
                                    [name](const BodyClass& k) { return k.name == name; });
        if (c == std::end(kBodyClasses)) return refuse(ier, err::kBadValue, {name});
        for (int t : c->types)
            if (t != 0) types.push_back(t);
        from = plus + 1;
    }
    const int ws = int(m->g(ges::kWorkspace));
    std::vector<int> found;
    // Elements are taken by rising number, which is then the order of the list. A class named
    // twice in the filter does not enter a body twice, as the search runs over elements and not
    // over types.
    for (int e = 1; e <= m->elements(); ++e) {
        const Word* r = record(*m, e);
        if (!r) continue;
        const Header h = header(r);
        if (h.workspace == ws && std::find(types.begin(), types.end(), h.type) != types.end()) found.push_back(e);
    }
    // Tested before the list is made, so this refusal leaves nothing to free.
    if (found.empty()) return refuse(ier, kNothingSelected);
    const int four = 4;
    if (gusini(&four, list, ier)) return host::kFailed;
    for (int e : found) {
        int at = 0;
        if (host::push_handle(*list, e, ier, &at)) {
            // A half-filled list is ended here, as the caller gets 0 on failure and could not free
            // it.
            end_list(list);
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int a1eens(const int* n, const int* elem, const int*, const int*, double* lower, double* upper, int* ier) {
    if (int e = host::journal::enter("A1EENS")) return host::fail(ier, e);
    return girenc(n, elem, lower, upper, ier);
}

int a10ccu(const int* n, const int* view, const int* first, const int* second, const int* kase, const double* normal,
           int* ier) {
    if (int e = host::journal::enter("A10CCU", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    if (!finite3(normal)) return refuse(ier, err::kBadValue, {}, {*view});
    // Everything is gathered in v first and stored by one call at the end, so a refusal on the way
    // leaves a cut already stored for the view as it was. The order of the pushes is the format
    // that walk_cut reads.
    std::vector<int> v{*kase};
    for (int i = 0; i < 3; ++i) push_real(v, normal[i]);
    int size = 0, count = 0;
    if (gusinf(first, &size, &count, ier)) return host::kFailed;
    // The entries are read as 4-byte integers, so a list with another entry size is refused with
    // that size in the message.
    if (size != 4) return refuse(ier, err::kBadValue, {}, {size});
    v.push_back(count);
    for (int k = 1; k <= count; ++k) {
        int elem = 0;
        if (host::read_handle(*first, k, &elem, ier)) return host::kFailed;
        const Word* r = element_arg(*m, elem, ier);
        if (!r) return host::kFailed;
        const Header h = header(r);
        // Only elements whose data are all reals are copied word for word.
        const auto b = block(r);
        if (!cut_kind(h.type, h.form, b.size())) return refuse(ier, err::kWrongKind, {}, {elem, h.type});
        v.push_back(h.type);
        v.push_back(h.form);
        v.push_back(int(b.size()));
        // Each data word becomes two integers, so with its three leading integers a point of 3
        // words takes 9 places, a line of 8 words 19 and a plane of 9 words 21.
        for (const Word& w : b) push_real(v, get_real(w));
    }
    if (gusinf(second, &size, &count, ier)) return host::kFailed;
    if (size != 4) return refuse(ier, err::kBadValue, {}, {size});
    v.push_back(count);
    for (int k = 1; k <= count; ++k) {
        int value = 0;
        if (host::read_handle(*second, k, &value, ier)) return host::kFailed;
        v.push_back(value);
    }
    if (v.size() > std::size_t(kMaxParameterValues)) return refuse(ier, err::kModelFull);
    if (const int e = set_parameter(*m, kCutRecord, kIntegers, int(v.size()), v.data(), *view)) return refuse(ier, e);
    return host::succeed(ier);
}

int a10rcu(const int* n, const int* view, int* first, int* second, int* values, int* ier) {
    *first = *second = 0;
    values[0] = values[1] = 0;
    if (int e = host::journal::enter("A10RCU", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    std::vector<int> v;
    CutWalk w;
    const auto kept = [](const CutWalk::Stored& s) { return cut_kind(s.type, s.form, s.words.size()); };
    // The whole record is checked before a list or an element is made. A view without a cut passes
    // with w empty and gives two empty lists and the case 0, as a success.
    if (!cut_integers(*m, *view, &v) || (!v.empty() && !walk_cut(v, &w)) ||
        !std::all_of(w.elements.begin(), w.elements.end(), kept))
        return refuse(ier, err::kBadValue, {kCutRecord}, {*view});
    const int four = 4;
    std::vector<int> made;
    // Takes back the elements made so far and both lists. It leaves ier alone, so the cause has to
    // be written there before it is called.
    auto undo = [&] {
        for (int e : made) erase_element(*m, e);
        end_list(first);
        end_list(second);
        return host::kFailed;
    };
    if (gusini(&four, first, ier) || gusini(&four, second, ier)) return undo();
    for (const auto& s : w.elements) {
        int e = 0, at = 0;
        if (const int code = add_element(*m, s.type, s.form, s.words, &e)) {
            refuse(ier, code);
            return undo();
        }
        // Noted before the push, so that an element whose push fails is erased with the others.
        made.push_back(e);
        if (host::push_handle(*first, e, ier, &at)) return undo();
    }
    for (int x : w.second) {
        int at = 0;
        if (host::push_handle(*second, x, ier, &at)) return undo();
    }
    values[0] = w.kase;
    return host::succeed(ier);
}

int a10mem(const int* n, const int* view, int* flag, int* mark, int* third, int* indicator, int* date, int* ier) {
    *flag = *mark = *third = *indicator = *date = 0;
    if (int e = host::journal::enter("A10MEM", std::to_string(*view))) return host::fail(ier, e);
    // View 0: the needs of updating every view (resources.h).
    if (*view == 0) return host::drafting::all_views_needs(n, flag, mark, third, indicator, date, ier);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    int d = 0, ws = 0, filter = 0, bplane = 0, axis = 0, mirror = 0;
    double scale = 0, angle = 0, origin[2], frame[4];
    // girvie fills the flag, and its other outputs are dropped. The calls run from left to right
    // and the first failure stops the rest, so after a failure the later outputs are still 0. For
    // a single view third stays 0.
    if (girvie(n, view, &d, &ws, &filter, &bplane, &axis, &scale, &mirror, &angle, origin, frame, flag, ier) ||
        a10rlu(n, view, mark, ier) || a10rvi(n, view, indicator, date, ier))
        return host::kFailed;
    return host::succeed(ier);
}

int a10mvs(const int* n, const int* view, const int* mark, const int* due, const int* indicator, const int* date,
           int* ier) {
    if (int e = host::journal::enter("A10MVS", std::to_string(*view))) return host::fail(ier, e);
    if (!view_model(n, *view, ier)) return host::kFailed;
    // Checked ahead of the two calls that write, so a bad value changes nothing in the view.
    if (*due != 0 && *due != 1) return refuse(ier, err::kBadValue, {}, {*due});
    // A due view gets 1 whatever the indicator says; otherwise the indicator is written as given.
    // Due 1 with indicator 0 writes 1, due 0 with indicator 7 writes 7.
    const int written = *due == 1 ? 1 : *indicator;
    if (a10mlu(n, view, mark, ier) || a10mvi(n, view, &written, date, ier)) return host::kFailed;
    return host::succeed(ier);
}

int a1iuc1(const int* table, const double* reference, int* path, int* ier) {
    *path = 0;
    if (int e = host::journal::enter("A1IUC1", std::to_string(*table))) return host::fail(ier, e);
    Model* m = model_arg(&kSectionModel, ier);
    if (!m) return host::kFailed;
    int count = 0;
    if (yutinf(table, &count, ier)) return host::kFailed;
    if (!section_records(*table)) return refuse(ier, err::kBadValue, {}, {*table});
    if (count < 2) return refuse(ier, err::kBadValue, {}, {count});
    const double rl = std::hypot(reference[0], reference[1]);
    if (!(rl > 0.0) || !std::isfinite(rl)) return refuse(ier, err::kBadValue, {}, {*table});
    const double r[2] = {reference[0] / rl, reference[1] / rl};
    std::vector<host::drafting::SectionRecord> in(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k)
        if (yutrea(table, &k, &in[std::size_t(k - 1)], ier)) return host::kFailed;
    const double a[2] = {in.front().point[0], in.front().point[1]};
    const double b[2] = {in.back().point[0], in.back().point[1]};
    const double span = std::hypot(b[0] - a[0], b[1] - a[1]);
    // The tolerance grows with the length of the cut and does not fall below 1e-6: a span of 99
    // allows 1e-4.
    const double tol = 1.0e-6 * (1.0 + span);
    for (int k = 1; k <= count; ++k) {
        const auto& rec = in[std::size_t(k - 1)];
        if (int(rec.kind) == 3) return refuse(ier, err::kWrongKind, {}, {k, 36});
        // Off the straight line through the first end along the cut: a stepped cut.
        const double dx = double(rec.point[0]) - a[0], dy = double(rec.point[1]) - a[1];
        // As r has unit length, the cross product is the distance from the line through the first
        // point. With r (1,0), the first point at the origin and a record at (4,0.5), it is -0.5
        // and the record is refused. The negated test refuses NaN coordinates too.
        if (!(std::fabs(dx * r[1] - dy * r[0]) <= tol)) return refuse(ier, err::kBadValue, {}, {k});
    }
    if (!(span > tol)) return refuse(ier, err::kBadValue, {}, {count});
    const int size = int(sizeof(host::drafting::SectionRecord)), two = 2;
    if (yutini(&size, &two, path, ier)) return host::kFailed;
    int made[2] = {};
    for (int k = 0; k < 2; ++k) {
        // Each end starts as a full copy of its input record; the element and the role are then
        // replaced and the other fields carried over. Records between the two ends are dropped,
        // which loses nothing of a straight cut's course.
        host::drafting::SectionRecord out = k == 0 ? in.front() : in.back();
        const double p[2] = {out.point[0], out.point[1]};
        const int at = k + 1;
        int code = make_draw_point(*m, p, &made[k]);
        out.element = made[k];
        out.role = 1;
        if (code) refuse(ier, code);
        // When the point could not be made, the write is skipped and the same clean-up runs.
        // made[k] is already set by now, so a point whose write fails is erased as well.
        if (code || yutwri(path, &at, &out, ier)) {
            for (int e : made)
                if (e) erase_element(*m, e);
            int ignored = 0;
            yutend(path, &ignored);
            *path = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int a1iuc2(const int* path, const double* reference, const double* arrow, int* points, int* spatial, int* flags,
           double* c, double* s, int* ier) {
    *points = *spatial = *flags = 0;
    *c = *s = 0.0;
    if (int e = host::journal::enter("A1IUC2", std::to_string(*path))) return host::fail(ier, e);
    Model* m = model_arg(&kSectionModel, ier);
    if (!m) return host::kFailed;
    const double rl = std::hypot(reference[0], reference[1]);
    if (!(rl > 0.0) || !std::isfinite(rl)) return refuse(ier, err::kBadValue, {}, {*path});
    // The arrow is taken across the cut: only that part says from which side the section is seen.
    const double r[2] = {reference[0] / rl, reference[1] / rl};
    // Removes the part of the arrow along the cut. With r (1,0) and the arrow (3,4), along is 3,
    // across is (0,4) and its length 4, so c becomes 0 and s 1.
    const double along = arrow[0] * r[0] + arrow[1] * r[1];
    const double across[2] = {arrow[0] - along * r[0], arrow[1] - along * r[1]};
    const double al = std::hypot(across[0], across[1]);
    // An arrow along the cut, or of zero length, names no side. The limit is relative to the
    // arrow's length for long arrows, so that rounding left over from the subtraction is not taken
    // for a side.
    if (!(al > 1.0e-10 * (1.0 + std::hypot(arrow[0], arrow[1]))) || !std::isfinite(al))
        return refuse(ier, err::kBadValue, {}, {*path});
    int count = 0;
    if (yutinf(path, &count, ier)) return host::kFailed;
    if (!section_records(*path)) return refuse(ier, err::kBadValue, {}, {*path});
    std::vector<int> made;
    auto undo = [&] {
        for (int e : made) erase_element(*m, e);
        end_list(points);
        end_list(spatial);
        end_list(flags);
        return host::kFailed;
    };
    const int four = 4, none = 0;
    // The three lists run in parallel: entry k of each belongs to record k of the path. All pushes
    // for one record must therefore stay together, and spatial and flags get a 0 for each point.
    if (gusini(&four, points, ier) || gusini(&four, spatial, ier) || gusini(&four, flags, ier)) return undo();
    for (int k = 1; k <= count; ++k) {
        host::drafting::SectionRecord rec{};
        if (yutrea(path, &k, &rec, ier)) return undo();
        const double p[2] = {rec.point[0], rec.point[1]};
        int e = 0, at = 0;
        if (const int code = make_draw_point(*m, p, &e)) {
            refuse(ier, code);
            return undo();
        }
        made.push_back(e);
        if (host::push_handle(*points, e, ier, &at) || host::push_handle(*spatial, none, ier, &at) || host::push_handle(*flags, none, ier, &at))
            return undo();
    }
    *c = across[0] / al;
    *s = across[1] / al;
    return host::succeed(ier);
}

}  // extern "C"
