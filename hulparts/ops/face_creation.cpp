// The face of a stiffened web: a profile member along the web's free edge, or a flame-burnt strip
// plate across it, made or brought up to date and connected to the web.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/sections.h"
#include "host/drafting/unit_vectors.h"
#include "host/endian.h"
#include "host/kernel/curve_ends.h"
#include "host/kernel/distances.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/drafting/services.h"
#include "host/ship/face_services.h"
#include "host/ship/member_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/section_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/ops/plate_limits.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {
// Named apart: the batches of this module build several files together.
namespace faces {

using Vec = std::array<double, 3>;
// The caller's mode is compared with these two. The mode also decides how connect() finds the
// objects that it ties to the web.
constexpr int kProfile = 298, kFlameBurnt = 299;
// Compared with the element type read by type_of(). They steer how a contour element is
// straightened, replaced by an arc or has its end points taken.
constexpr int kLine = 2, kCircular = 3, kGeneral = 24;
// A web whose contour or ends are not there to read.
constexpr int kErrMissing = 4;

Vec add(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec scale(const Vec& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }

// What one call works with; everything made here is released by release().
struct Face {
    const int* model = nullptr;
    // A stack of element ids to be erased: sh2cfac empties it once the face is made, and release()
    // does so on a failing exit. Nothing pushed here may be needed by turn() or connect().
    int temporaries = 0;
    int contour = 0, contour_limits = 0;  // the web's (or face's) contour copies and limits
    int trace = 0;                        // the moved trace curve, until it is the face's
    // Three handles for each end of a kept profile face: end 1 uses entries 0 to 2 and end 2
    // entries 3 to 5.
    std::array<int, 6> end_stacks{};
    int lines = 0;                        // the flame-burnt contour lines not yet the plate's
    // Set once the plate has taken the four lines. Until then release() erases the lines
    // themselves; afterwards it frees just the list that names them.
    bool lines_given = false;
    int existing_limits = 0, existing_geometry = 0;
    host::Name8 cls, face_cls;
    host::Name8 edge_kind;
    // Meaningful only when curved() is true, as the straight cases work from p1 and p2 and may
    // leave a dead element or 0 here.
    int edge = 0;
    // p1 and p2 are the ends of the free edge, and f minus s points across the web towards that
    // edge. n is the direction in which thickness and offset are measured. s and f stay zero for a
    // curved plate edge, because just the straight profile branch reads them.
    Vec p1{}, p2{}, s{}, f{}, n{};
    // The web's thickness; every face position adds it to the offset before moving along n.
    double t = 0;
};

// A temporary onto the stack that erases it; one the stack could not take goes at once.
int push(Face& w, int element, int* ier) {
    // Element 0 means that nothing was made and counts as success, so callers can push an optional
    // result without testing it first. The erasure below reports into scratch to leave the stack's
    // own error in ier.
    if (element == 0 || !hulparts::push_word(w.temporaries, element, ier)) return host::kOk;
    int scratch = 0;
    gieras(w.model, &element, &scratch);
    return host::kFailed;
}

// Several temporaries made by one call: after a refusal the rest go as well.
int push(Face& w, std::initializer_list<int> elements, int* ier) {
    // The elements already exist when this is called, so stopping at the first refusal would leave
    // the later ones with no owner. The loop therefore goes on and erases them directly.
    bool refused = false;
    for (int e : elements) {
        if (!refused) {
            refused = push(w, e, ier) != host::kOk;
        } else if (e) {
            int scratch = 0;
            gieras(w.model, &e, &scratch);
        }
    }
    return refused ? host::kFailed : host::kOk;
}

// The model hands the point back as three 8-byte big-endian reals, 24 bytes in all, which are
// converted one by one. p is left untouched when the read fails.
int coordinates(const int* model, int point, Vec& p, int* ier) {
    unsigned char b[24];
    const int three = 3;
    if (girmat(model, &point, &three, b, ier)) return host::kFailed;
    for (std::size_t i = 0; i < 3; ++i) p[i] = host::load_be_f64(b + 8 * i);
    return host::kOk;
}

int type_of(const int* model, int element, int* type, int* ier) {
    int form = 0;
    return girtps(model, &element, type, &form, ier);
}

// The point is put on the temporary stack at once, so the caller never has to erase it. The result
// is 0 or 1, to be tested as a truth value.
int new_point(Face& w, const Vec& p, int* made, int* ier) {
    return giwpt(w.model, p.data(), made, ier) || push(w, *made, ier);
}

void erase_copies(const int* model, int* stack) { hulparts::erase_elements_of(model, stack); }

// Runs on success as well as on failure. The erasures report into scratch or not at all, so the
// error code that the caller is about to return survives.
void release(Face& w) {
    int scratch = 0;
    erase_copies(w.model, &w.temporaries);
    // Nonzero only when the moved curve was made but no face took it; profile_face zeroes it as
    // soon as one has.
    if (w.trace) gieras(w.model, &w.trace, &scratch), w.trace = 0;
    erase_copies(w.model, &w.contour);
    hulparts::free_stack(&w.contour_limits);
    // Lines that no plate took would be left in the model by no one.
    if (!w.lines_given) erase_copies(w.model, &w.lines);
    hulparts::free_stack(&w.lines);
    hulparts::free_stack(&w.existing_limits);
    hulparts::free_stack(&w.existing_geometry);
    for (int& e : w.end_stacks) hulparts::free_stack(&e);
}

// The two end point elements of a curve, on the temporary stack (positions 1 and 2).
int curve_ends(Face& w, int curve, int* first, int* second, int* ier) {
    hulparts::OwnedStack ends;
    int count = 0;
    const int zero = 0;
    if (gictem(w.model, ier) || gsoiet(w.model, &curve, &zero, &count, &ends.handle, ier)) return host::kFailed;
    std::vector<int> points;
    int scratch = 0;
    // The points are ours from here: a read refused is tried once more.
    if (hulparts::plates::handle_words(ends.handle, points, ier) &&
        hulparts::plates::handle_words(ends.handle, points, &scratch))
        return host::kFailed;
    bool refused = false;
    for (int p : points) {
        if (!refused) refused = push(w, p, ier) != host::kOk;
        else gieras(w.model, &p, &scratch);
    }
    if (refused) return host::kFailed;
    // The points found are already on the temporary stack, so a curve with fewer than two ends can
    // be refused here without further cleaning up.
    if (points.size() < 2) return host::fail(ier, kErrMissing);
    *first = points[0];
    *second = points[1];
    return host::kOk;
}

// The free edge of a plate web and the inward pair from its contour.
int plate_web(Face& w, const int* web, const double* offset, const double* flange_thickness, int* ier) {
    // The result depends on the order of the contour: the fourth element is the free edge, the
    // first adjoins it and fixes which end is p1, and the second supplies the point s. A straight
    // edge leaves p1, p2, s and f in the record; any other edge leaves p1, p2 and an offset curve.
    const int not_wanted = -1;
    int count = 0;
    w.contour_limits = not_wanted;
    if (gj7rct(w.model, web, w.cls.data(), &count, &w.contour, &w.contour_limits, ier, w.cls.size()))
        return host::kFailed;
    // The field goes back to being an empty handle, since connect() later uses it to receive a
    // real list of limits.
    w.contour_limits = 0;
    std::vector<int> e;
    if (hulparts::read_words(w.contour, e, ier)) return host::kFailed;
    // Elements 0, 1 and 3 are read next, so a contour of three or fewer is refused here.
    if (e.size() < 4) return host::fail(ier, kErrMissing);
    int e1 = e[0], e2 = e[1], e4 = e[3], type = 0;
    if (type_of(w.model, e4, &type, ier)) return host::kFailed;
    // An arc or general curve may really be straight, so a line is tried first. If none comes
    // back, an arc stays as it is and a general curve is replaced by a single circular element.
    // All replacements go on the temporary stack.
    if (type == kCircular || type == kGeneral) {
        int line = 0;
        if (j70xctl(w.model, &e4, &line, ier) || push(w, line, ier)) return host::kFailed;
        if (line) {
            e4 = line;
            if (type_of(w.model, e4, &type, ier)) return host::kFailed;
        } else if (type == kGeneral) {
            int single = 0;
            if (j70xctc(w.model, &e4, &single, ier) || push(w, single, ier)) return host::kFailed;
            e4 = single;
            type = kCircular;
        }
    }
    if (type == kLine) {
        w.edge_kind = host::Name8("LINEAR");
        const int zero = 0;
        int a = 0, b = 0;
        // The two end points of the edge line, in no order yet; which of them becomes p1 is
        // settled below.
        if (gsoill(w.model, &e4, &zero, &a, &zero, &b, ier) || push(w, {a, b}, ier))
            return host::kFailed;
        int e1_type = 0;
        if (type_of(w.model, e1, &e1_type, ier)) return host::kFailed;
        // The side test below drops a perpendicular onto the first element and needs a straight
        // one, so a bent element is replaced by the line through its two ends.
        if (e1_type != kLine) {
            int from = 0, to = 0, chord = 0;
            Vec pf{}, pt{};
            if (curve_ends(w, e1, &from, &to, ier) || coordinates(w.model, from, pf, ier) ||
                coordinates(w.model, to, pt, ier) || gcwln(w.model, pf.data(), &zero, pt.data(), &zero, &chord, ier) ||
                push(w, chord, ier))
                return host::kFailed;
            e1 = chord;
        }
        int foot = 0, same = 0;
        Vec pa{}, pb{}, pfoot{};
        // The end a is projected onto the first element. If the foot falls on a itself, a lies on
        // that element and is p1; otherwise the ends are swapped. With the element along x = 0, a
        // = (0, 5) gives the foot (0, 5) and stays p1, while a = (3, 5) also gives (0, 5), differs
        // from it, and makes b p1.
        if (gsopol(w.model, &a, &e1, &foot, ier) || push(w, foot, ier) || coordinates(w.model, foot, pfoot, ier) ||
            coordinates(w.model, a, pa, ier) || coordinates(w.model, b, pb, ier) ||
            sfgpts(w.model, pfoot.data(), pa.data(), &same, ier))
            return host::kFailed;
        // P1 is the end of the free edge on the first contour element's side.
        if (!same) std::swap(pa, pb);
        w.p1 = pa;
        w.p2 = pb;
        int e2_type = 0, s_point = 0, other = 0;
        if (type_of(w.model, e2, &e2_type, ier)) return host::kFailed;
        // s is an end of the second contour element, and how it is taken depends on the type. A
        // general curve is first turned into a circular element, and a type that is neither
        // circular nor general is handled as a line.
        if (e2_type == kCircular) {
            if (gsoicl(w.model, &e2, &s_point, &other, ier)) return host::kFailed;
        } else if (e2_type == kGeneral) {
            int single = 0;
            if (j70xctc(w.model, &e2, &single, ier) || push(w, single, ier) ||
                gsoicl(w.model, &single, &s_point, &other, ier))
                return host::kFailed;
        } else if (gsoill(w.model, &e2, &zero, &s_point, &zero, &other, ier)) {
            return host::kFailed;
        }
        int edge_line = 0, f_point = 0;
        // f is the foot of s on the line through p1 and p2, so f minus s is perpendicular to the
        // free edge. profile_face needs this, as it moves the trace by half the flange thickness
        // along that direction.
        if (push(w, {s_point, other}, ier) || coordinates(w.model, s_point, w.s, ier) ||
            gcwln(w.model, w.p1.data(), &zero, w.p2.data(), &zero, &edge_line, ier) || push(w, edge_line, ier) ||
            gsopol(w.model, &s_point, &edge_line, &f_point, ier) || push(w, f_point, ier) ||
            coordinates(w.model, f_point, w.f, ier))
            return host::kFailed;
    } else {
        w.edge_kind = host::Name8("CURVED");
        int mode = 10, side_point = 0, support = 0, second = 0, offset_curve = 0;
        double xyz[3], direction[3], side[3] = {0, 0, 0};
        const int one = 1;
        // The shift within the web's plane is built into the edge curve here, so profile_face has
        // only the move along n left to do. An offset of 20 with a flange 10 thick gives 15.
        double distance = *offset - *flange_thickness / 2;
        int scratch = 0;
        if (hulparts::geometry::sh2pmil(w.model, &e1, &mode, xyz, &side_point, ier)) return host::kFailed;
        // The helper elements are needed just for this offset. The result is held in r so that
        // they are erased whether or not it succeeded.
        const int r = gj7rsup1(w.model, web, &support, &second, direction, ier) ||
                      hulparts::geometry::sh2ofcv(w.model, &e4, &support, &side_point, side, &one, &distance, &one,
                                                  &offset_curve, ier);
        for (int* made : {&side_point, &support, &second})
            if (*made) gieras(w.model, made, &scratch);
        if (r) return host::kFailed;
        int copy = 0;
        // The working edge is a duplicate of the offset curve. The offset curve itself is erased
        // before the outcome is tested, so a failed copy does not leave it behind.
        const int d = j70xdup(w.model, &offset_curve, &copy, ier);
        gieras(w.model, &offset_curve, &scratch);
        if (d || push(w, copy, ier)) return host::kFailed;
        e4 = copy;
        int a = 0, b = 0;
        if (curve_ends(w, e4, &a, &b, ier) || coordinates(w.model, a, w.p1, ier) || coordinates(w.model, b, w.p2, ier))
            return host::kFailed;
    }
    // For a straight edge e4 can be one of the contour copies erased on the next line; a curved
    // edge is a temporary of its own and lives on until the face is made.
    w.edge = e4;
    erase_copies(w.model, &w.contour);
    // The plane is the plate's own support: it stays.
    int side = 0, plane = 0;
    unsigned char nine[72];
    const int count9 = 9;
    if (f2rthk(w.model, web, w.cls.data(), &w.t, &side, ier, w.cls.size()) ||
        f2rppn(w.model, web, w.cls.data(), &plane, ier, w.cls.size()) ||
        girmat(w.model, &plane, &count9, nine, ier))
        return host::kFailed;
    double v[9];
    // The values are taken by columns: entries 1, 4 and 7 form one in-plane vector and entries 2,
    // 5 and 8 the other. Entries 0, 3 and 6 are not needed for the normal.
    for (std::size_t i = 0; i < 9; ++i) v[i] = host::load_be_f64(nine + 8 * i);
    const double a[3] = {v[1], v[4], v[7]}, b[3] = {v[2], v[5], v[8]};
    gumvec(a, b, w.n.data());
    // The plane's normal knows nothing of the side on which the plate is thick. Turning it over
    // for side -1 lets all later code add thickness and offset along +n.
    if (side == -1) w.n = scale(w.n, -1);
    return host::kOk;
}

// The free edge of a member web.
int member_web(Face& w, const int* web, int* ier) {
    // Fills the same fields as plate_web from the member's own points: the first pair read gives
    // p1 and p2, and the second gives s. The member's kind picks the reading routine, while the
    // kind of the face depends on the free edge examined at the end.
    host::Name8 kind;
    if (f8vtyp(w.model, web, w.cls.data(), kind.data(), ier, w.cls.size(), kind.size())) return host::kFailed;
    const bool curved = std::string_view(kind.data(), 8) == "CURVED  ";
    Vec q1{}, q2{};
    if (curved) {
        int mode = 1, sub = 1;
        if (::gj7rpts(w.model, web, &mode, &sub, w.p1.data(), w.p2.data(), ier)) return host::kFailed;
        sub = 2;
        if (::gj7rpts(w.model, web, &mode, &sub, q1.data(), q2.data(), ier)) return host::kFailed;
    } else {
        w.edge_kind = host::Name8("LINEAR");
        const int one = 1, extremities = 1, further = 7;
        if (gwrpts(w.model, web, &one, &extremities, w.p1.data(), w.p2.data(), ier) ||
            gwrpts(w.model, web, &one, &further, q1.data(), q2.data(), ier))
            return host::kFailed;
    }
    int a = 0, b = 0, c = 0;
    // f is p1 read back from a point element and s is q1, so f minus s runs from the second pair
    // of points to the first, the same sense as for a plate web.
    if (new_point(w, w.p1, &a, ier) || new_point(w, w.p2, &b, ier) || new_point(w, w.p1, &c, ier) ||
        coordinates(w.model, c, w.f, ier))
        return host::kFailed;
    w.s = q1;
    int made = 0, word = 0;
    Vec direction{};
    if (gj7rextp(w.model, web, &made, direction.data(), &word, &w.t, ier) || push(w, made, ier)) return host::kFailed;
    const int three = 3;
    // The direction is brought to unit length because it is multiplied by real distances later. No
    // side is applied here, unlike in plate_web.
    ynvuvv(&three, direction.data(), w.n.data());
    // A curved member can still have a straight free edge, in which case the face is made as a
    // straight one. With no edge, or one of another type, edge_kind keeps its initial value and
    // curved() answers false.
    if (curved) {
        int edge = 0, type = 0;
        if (gj7free(w.model, web, &edge, ier) || push(w, edge, ier)) return host::kFailed;
        w.edge = edge;
        if (edge && type_of(w.model, edge, &type, ier)) return host::kFailed;
        if (type == kCircular || type == kGeneral) w.edge_kind = host::Name8("CURVED");
        else if (type == kLine) w.edge_kind = host::Name8("LINEAR");
    }
    return host::kOk;
}

// Goes by the free edge, not by the web's own kind. The comparison covers all eight characters, so
// the two trailing blanks are part of it.
bool curved(const Face& w) { return std::string_view(w.edge_kind.data(), 8) == "CURVED  "; }

// The profile face: its section, its trace and, for a face kept, its ends again; then the
// graphic standards of the stiffening type.
int profile_face(Face& w, const char* type, const int* existing, const double* offset, const char* catalog,
                 const char* reference, const char* section_name, const double* flange_thickness, int* face,
                 int* ier) {
    // The key is one fixed field of 44 characters: the catalog in 0 to 7, blanks in 8 to 27, and
    // the reference in 28 to 43. The blanks must be written first, as the two copies do not cover
    // the gap.
    char key[44];
    std::memset(key, ' ', sizeof key);
    std::memcpy(key, catalog, 8);
    std::memcpy(key + 28, reference, 16);
    int section = 0;
    char name[16];
    std::memcpy(name, section_name, 16);
    if (gwrsxa(w.model, key, &section, name, ier, sizeof key, sizeof name)) return host::kFailed;
    // The distance from the web's reference plane to the trace. A web 12 thick with an offset of
    // 30 gives 42.
    const double d = w.t + *offset;
    const double zero_vector[3] = {0, 0, 0};
    const int none = 0, eight = 8;
    const host::Name8 face_class("F2FACE");
    if (curved(w)) {
        // An identity matrix followed by a translation of d along n. With n = (0, 0, 1) and d = 42
        // the last three values are 0, 0, 42.
        double values[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, d * w.n[0], d * w.n[1], d * w.n[2]};
        int previous = 0, extra = 0, move = 0, scratch = 0;
        const host::Name8 blank;
        // The transformation in force is noted before a new one is written, so that it can be put
        // back after the curve has been moved.
        if (girctr(w.model, &previous, &extra, ier) ||
            giwtra(w.model, blank.data(), &none, values, &move, ier, blank.size()))
            return host::kFailed;
        const int r = gscgcv(w.model, &w.edge, &move, &w.trace, ier) ||
                      ((previous || extra) && gicctr(w.model, &previous, &extra, ier));
        // The transformation has served its purpose once the curve is moved, so it goes before the
        // result is looked at.
        gieras(w.model, &move, &scratch);
        if (r) return host::kFailed;
        // A curved face is defined by its trace, with zeros where the two end points would go; the
        // straight branch does the reverse. A kept face is updated in place and keeps its
        // identity, so its class is read from the model instead of being assumed.
        if (*existing) {
            *face = *existing;
            host::Name8 face_type;
            if (gj0erx(w.model, face, w.face_cls.data(), face_type.data(), ier, 8, 8) ||
                gj7upr(w.model, face, w.face_cls.data(), w.n.data(), zero_vector, &w.trace, &none, &none, &none,
                       &none, ier, w.face_cls.size()))
                return host::kFailed;
        } else if (int out = 0; gwwmem3(w.model, face_class.data(), &section, &none, &none, &w.trace, &none,
                                        zero_vector, w.n.data(), &eight, &out, face, ier, face_class.size())) {
            return host::kFailed;
        }
        // The moved curve is the face's trace now.
        w.trace = 0;
    } else {
        Vec u{};
        const Vec fs = sub(w.f, w.s);
        const int three = 3;
        ynvuvv(&three, fs.data(), u.data());
        const double h = *flange_thickness / 2;
        // Each end moves half the flange thickness out past the free edge and d along n. With p1
        // at the origin, u = (0, 1, 0), n = (0, 0, 1), a flange 20 thick and d = 42, c is (0, 10,
        // 42).
        const Vec c = add(add(w.p1, scale(u, h)), scale(w.n, d)), e = add(add(w.p2, scale(u, h)), scale(w.n, d));
        int from = 0, to = 0;
        // Both points are temporaries: they must outlive the call that makes or updates the face,
        // and sh2cfac erases them right after it.
        if (new_point(w, c, &from, ier) || new_point(w, e, &to, ier)) return host::kFailed;
        if (*existing) {
            *face = *existing;
            host::Name8 face_type;
            if (gj0erx(w.model, face, w.face_cls.data(), face_type.data(), ier, 8, 8) ||
                gj7upr(w.model, face, w.face_cls.data(), w.n.data(), zero_vector, &none, &none, &none, &from, &to, ier,
                       w.face_cls.size()))
                return host::kFailed;
        } else if (int out = 0; gwwmem3(w.model, face_class.data(), &section, &from, &to, &none, &none, zero_vector,
                                        w.n.data(), &eight, &out, face, ier, face_class.size())) {
            return host::kFailed;
        }
    }
    if (!*existing) w.face_cls = face_class;
    // The end treatments of a kept face are read and applied again after its new trace is set.
    // Both ends are read before either is written.
    if (*existing) {
        int words[2] = {0, 0};
        host::Name8 end_words[2];
        for (int k = 0; k < 2; ++k) {
            const int end = k + 1;
            if (gj7rend(w.model, face, &end, &words[k], end_words[k].data(), &w.end_stacks[3 * k],
                        &w.end_stacks[3 * k + 1], &w.end_stacks[3 * k + 2], ier, 8))
                return host::kFailed;
        }
        for (int k = 0; k < 2; ++k) {
            const int end = k + 1;
            // A blank word means that the end has no treatment to put back, so it is skipped.
            if (std::string_view(end_words[k].data(), 8) != "        " &&
                gj7cend(w.model, face, w.face_cls.data(), &end, &words[k], end_words[k].data(), &w.end_stacks[3 * k],
                        &w.end_stacks[3 * k + 1], &w.end_stacks[3 * k + 2], ier, 8, 8))
                return host::kFailed;
        }
    }
    int graphic = 0, standards[9] = {}, ws = 0, master = 0, draft = 0, vref = 0, view = 0, layer = 0;
    if (gwrsgr(w.model, face, &graphic, ier) || girsgs(w.model, standards, ier) ||
        gircur(w.model, &ws, &master, &draft, &vref, &view, &layer, ier))
        return host::kFailed;
    using Setter = int (*)(const int*, const int*, const int*, int*);
    // Each attribute of the stiffening type is paired with the routine that applies it and the
    // model value used when the type gives none. The layer falls back to the current one, the
    // other three to entries of the model's standards.
    const struct {
        const char* key;
        Setter set;
        int fallback;
    } attributes[] = {{"GRMECO", giccol, standards[8]},
                      {"GRMETH", gicthk, standards[7]},
                      {"GRMELA", giclay, layer},
                      {"GRMELT", gictxt, standards[2]}};
    for (const auto& a : attributes) {
        const host::Name8 k(a.key);
        int value = 0;
        if (gwratc(type, k.data(), &value, ier, 8, k.size())) return host::kFailed;
        // -1 stands for an attribute that the type leaves open. Any other value, 0 included, is
        // applied as it is.
        if (value == -1) value = a.fallback;
        // Applied to the face's graphic element, for new and kept faces alike, so an update sets
        // these attributes afresh.
        if (a.set(w.model, &graphic, &value, ier)) return host::kFailed;
    }
    return host::kOk;
}

// The flame-burnt face: a plate of four lines across the free edge.
int flame_burnt_face(Face& w, const char* type, const int* web, const char* plane_cls, const int* existing,
                     const double* offset, const double* flange_thickness, const double* flange_width, int* face,
                     std::array<host::Name8, 2>& sides, int* ier) {
    int limit_count = 0, orientation = 1;
    const host::Name8 plate_cls("F2BPLATE");
    // A kept plate has its list of limits read, because the new lines must go to those same limits
    // further down. A new plate is created empty and given its thickness and extrusion attributes
    // before it has geometry.
    if (*existing) {
        *face = *existing;
        if (gj7rc2(w.model, face, plate_cls.data(), &limit_count, &w.existing_limits, &w.existing_geometry, ier,
                   plate_cls.size()))
            return host::kFailed;
    } else {
        const host::Name8 blank, group("F2THICKN"), thickness("F2THICKN"), extrusion("F2OREXTR"), mode("REPLACE");
        int occurrence = 0;
        if (gj0eci(w.model, plate_cls.data(), blank.data(), face, ier, 8, 8) ||
            gj0aii(w.model, face, group.data(), &occurrence, ier, 8) ||
            gj0ami(w.model, face, group.data(), &occurrence, thickness.data(), mode.data(), flange_thickness, ier, 8,
                   8, 8) ||
            gj0ami(w.model, face, group.data(), &occurrence, extrusion.data(), mode.data(), &orientation, ier, 8, 8,
                   8))
            return host::kFailed;
    }
    w.face_cls = plate_cls;
    const double d = w.t + *offset, width = *flange_width;
    // a and b lie on the +n side of the web, and c and e one flange width back from them. With t =
    // 12, an offset of 30 and a width of 100, a is at 42 along n and e at -58.
    const Vec a = add(w.p1, scale(w.n, d)), b = add(w.p2, scale(w.n, d));
    const Vec c = sub(b, scale(w.n, width)), e = sub(a, scale(w.n, width));
    if (hulparts::new_stack(4, &w.lines, ier)) return host::kFailed;
    const int bounded = 1;
    // A closed loop: the long side at +n, the end at p2, the other long side, the end at p1. The
    // order must not change, since the limits of a kept plate and the words in connect() are
    // matched to it by position.
    const std::array<std::array<Vec, 2>, 4> sides_of = {{{a, b}, {b, c}, {c, e}, {e, a}}};
    std::vector<int> lines;
    for (const auto& [from, to] : sides_of) {
        int line = 0;
        if (gcwln(w.model, from.data(), &bounded, to.data(), &bounded, &line, ier)) return host::kFailed;
        // A line that the list could not take is unknown to release(), so it is erased on the
        // spot.
        if (hulparts::push_word(w.lines, line, ier)) {
            int scratch = 0;
            gieras(w.model, &line, &scratch);
            return host::kFailed;
        }
        lines.push_back(line);
    }
    int plane = 0, length = 0;
    // The plane is spanned by two of the plate's own sides. A zero width would make the two
    // vectors equal and leave no plane.
    const Vec ba = sub(b, a), ca = sub(c, a);
    char identifier[80];
    if (gcwpln(w.model, a.data(), ba.data(), ca.data(), &plane, ier) || push(w, plane, ier) ||
        giride(w.model, &plane, &length, identifier, ier, sizeof identifier))
        return host::kFailed;
    // The length reported by the model is held between 0 and 16 to fit the name field: 20 is cut
    // to 16, and a shorter name is padded.
    host::Fixed<16> plane_name(std::string_view(identifier, static_cast<std::size_t>(std::clamp(length, 0, 16))));
    if (sh2orfa(w.model, web, plane_name.data(), &orientation, ier, plane_name.size())) return host::kFailed;
    if (*existing) {
        std::vector<int> limits;
        if (hulparts::read_words(w.existing_limits, limits, ier)) return host::kFailed;
        // Limit k receives line k. The loop stops at the smallest of the reported count, the list
        // read and the four lines made, so neither list is overrun.
        for (int k = 0; k < limit_count && static_cast<std::size_t>(k) < limits.size() && k < 4; ++k) {
            host::Name8 limit_cls, limit_type;
            int flag = 0, words[6] = {};
            int limit = limits[static_cast<std::size_t>(k)];
            if (gj0erx(w.model, &limit, limit_cls.data(), limit_type.data(), ier, 8, 8) ||
                gj7mlim(w.model, face, plate_cls.data(), &limit, limit_cls.data(), &lines[static_cast<std::size_t>(k)],
                        &flag, &words[0], &words[1], &words[2], &words[3], &words[4], &words[5], ier, 8, 8))
                return host::kFailed;
        }
        // From here the lines belong to the plate, and release() must no longer erase them.
        w.lines_given = true;
        hulparts::free_stack(&w.existing_limits);
        hulparts::free_stack(&w.existing_geometry);
        const int zero = 0, one = 1;
        const host::Name8 graphics("F2PLAGRR");
        if (gj7pgr(w.model, face, plate_cls.data(), &zero, &one, graphics.data(), ier, 8, 8)) return host::kFailed;
    } else {
        hulparts::OwnedStack made, second;
        if (gj7pmci(w.model, face, plate_cls.data(), type, flange_thickness, &orientation, &plane, &w.lines,
                    &made.handle, &second.handle, ier, 8, 8))
            return host::kFailed;
        w.lines_given = true;
        std::vector<int> limits;
        if (hulparts::read_words(made.handle, limits, ier)) return host::kFailed;
        const int one = 1, hidden = 0;
        for (std::size_t k = 0; k < limits.size(); ++k) {
            char long_name[72], short_name[16];
            if (gj0lgn(w.model, &limits[k], &one, long_name, short_name, ier, sizeof long_name, sizeof short_name))
                return host::kFailed;
            // The construction line behind each limit is hidden. More limits than lines are
            // possible here, hence the test on k.
            if (k < lines.size() && gicsho(w.model, &lines[k], &hidden, ier)) return host::kFailed;
        }
    }
    hulparts::free_stack(&w.lines);
    // Which side of the web each long side lies on, by the construction plane's kind.
    const std::string_view kind(plane_cls + 2, 4);
    struct {
        std::string_view kind;
        std::size_t axis;
        const char* first;
        const char* second;
    } const choices[] = {{"LONG", 1, "STARBOAR", "PORTSIDE"}, {"CROS", 0, "FRONT", "AFT"}, {"DECK", 2, "TOP", "BOTTOM"}};
    for (const auto& ch : choices)
        if (kind == ch.kind) {
            // Compares the two long sides along the axis that matters for this kind of plane. For
            // DECK with a at z = 42 and e at z = -58, the first side is TOP and the second BOTTOM;
            // with n reversed they change places. A kind not in the table leaves both words as
            // they were.
            const bool a_greater = a[ch.axis] > e[ch.axis];
            sides[0] = host::Name8(a_greater ? ch.first : ch.second);
            sides[1] = host::Name8(a_greater ? ch.second : ch.first);
        }
    return host::kOk;
}

// A new face turned about its free edge by the stiffening angle.
int turn(Face& w, const int* face, const double* angle, int* ier) {
    // The axis runs from p1 to p2, so swapping the ends would turn the face the other way. This is
    // why plate_web settles their order for a straight edge.
    Vec axis{};
    const Vec v = sub(w.p2, w.p1);
    const int three = 3;
    ynvuvv(&three, v.data(), axis.data());
    double values[12];
    // Fills a 3 by 3 matrix in the first nine values and the translation in the last three, the
    // same layout that profile_face writes by hand.
    if (ynawrt(w.p1.data(), axis.data(), angle, values, values + 9, ier)) return host::kFailed;
    int previous = 0, extra = 0, move = 0, scratch = 0;
    const int none = 0;
    const host::Name8 blank;
    if (girctr(w.model, &previous, &extra, ier) ||
        giwtra(w.model, blank.data(), &none, values, &move, ier, blank.size()))
        return host::kFailed;
    hulparts::OwnedStack objects, classes, out;
    // Objects and classes are parallel lists: the single face in one, its class name at the same
    // place in the other. Each step runs only if those before it succeeded.
    int r = hulparts::new_stack(4, &objects.handle, ier) || hulparts::new_stack(8, &classes.handle, ier) ||
            hulparts::push_word(objects.handle, *face, ier);
    int at = 0;
    r = r || guspus(&classes.handle, w.face_cls.data(), &at, ier) ||
        gj0mtx(w.model, &move, &none, blank.data(), &objects.handle, &classes.handle, &out.handle, ier, blank.size());
    r = r || ((previous || extra) && gicctr(w.model, &previous, &extra, ier));
    gieras(w.model, &move, &scratch);
    return r;
}

// The face connected to the web: its boundaries and its location.
int connect(Face& w, const int* web, const int* face, const char* end1, const char* end2, double a, double b,
            const double* offset, const double* angle, int mode, const std::array<host::Name8, 2>& sides, int* ier) {
    const int zero = 0;
    const host::Name8 blank, bounded("F2CXBOUN"), side_bound("F2CXBOUS"), located("F2CXLOCO");
    // Ties one object to the web and the face under a given connection type, with a distance and a
    // word. The object's class is looked up first, as the connection needs it beside the id.
    auto bind = [&](int object, const host::Name8& type, double value, const char* word) {
        host::Name8 object_cls, object_type;
        int made = 0;
        return gj0erx(w.model, &object, object_cls.data(), object_type.data(), ier, 8, 8) ||
               gj7ccx1(w.model, web, w.cls.data(), &zero, blank.data(), &object, object_cls.data(), face,
                       w.face_cls.data(), type.data(), &value, word, &made, ier, 8, 8, 8, 8, 8, 8);
    };
    if (mode == kProfile) {
        hulparts::OwnedStack linked;
        const host::Name8 connectr("CONNECTR");
        std::vector<int> objects;
        if (gj2sss(w.model, face, w.face_cls.data(), connectr.data(), &linked.handle, ier, 8, 8) ||
            hulparts::read_words(linked.handle, objects, ier))
            return host::kFailed;
        // The first linked object takes the word of end 1 and the second that of end 2. A face
        // with fewer links simply gets fewer connections.
        if (objects.size() > 0 && bind(objects[0], side_bound, 0.0, end1)) return host::kFailed;
        if (objects.size() > 1 && bind(objects[1], side_bound, 0.0, end2)) return host::kFailed;
    } else if (mode == kFlameBurnt) {
        int count = 0;
        if (gj7rct(w.model, face, w.face_cls.data(), &count, &w.contour, &w.contour_limits, ier, 8))
            return host::kFailed;
        std::vector<int> limits;
        if (hulparts::read_words(w.contour_limits, limits, ier)) return host::kFailed;
        // Rows follow the order in which flame_burnt_face draws its lines: long side at +n, end at
        // p2, other long side, end at p1. That is why end2 comes before end1. The long sides carry
        // their distances from the web, and the ends carry 0.
        const struct {
            const host::Name8* type;
            double value;
            const char* word;
        } table[] = {{&bounded, a, sides[0].data()},
                     {&side_bound, 0.0, end2},
                     {&bounded, b, sides[1].data()},
                     {&side_bound, 0.0, end1}};
        // A face made here has four limits: words stand for those four only.
        for (std::size_t k = 0; k < limits.size() && k < 4; ++k)
            if (bind(limits[k], *table[k].type, table[k].value, table[k].word)) return host::kFailed;
        erase_copies(w.model, &w.contour);
        hulparts::free_stack(&w.contour_limits);
    }
    int made = 0;
    // The last connection, made for both kinds of face, records the offset and angle between web
    // and face.
    return gj7ccx1a(w.model, web, w.cls.data(), &zero, blank.data(), face, w.face_cls.data(), face, w.face_cls.data(),
                    located.data(), offset, angle, blank.data(), &made, ier, 8, 8, 8, 8, 8, 8);
}

}  // namespace faces
}  // namespace

extern "C" {

// The web is read into a Face record, the face is made or updated from it, a new face is turned if
// an angle is given, and the result is connected to the web. The trailing sizes are the lengths of
// the text arguments, in the same order.
int sh2cfac(const int* model, const char* type, const int* web, const char* plane_cls, const char* end1,
            const char* end2, const double* offset, const double* angle, const int* mode, const char* catalog,
            const char* reference, const char* section_name, const double* flange_thickness,
            const double* flange_width, const int* existing, int* face, int* ier, std::size_t type_len,
            std::size_t plane_cls_len, std::size_t end1_len, std::size_t end2_len, std::size_t catalog_len,
            std::size_t reference_len, std::size_t section_name_len) {
    using namespace faces;
    *face = 0;
    *ier = 0;
    // Texts shorter than their fields read as blank-padded.
    const host::Name8 stiffening(host::CharArg(type, type_len).text()), construction(host::CharArg(plane_cls, plane_cls_len).text());
    const host::Name8 word1(host::CharArg(end1, end1_len).text()), word2(host::CharArg(end2, end2_len).text());
    const host::Name8 cat(host::CharArg(catalog, catalog_len).text());
    const host::Fixed<16> ref(host::CharArg(reference, reference_len).text()),
        section(host::CharArg(section_name, section_name_len).text());
    Face w;
    w.model = model;
    // Every failing exit after this point goes through here, so whatever was made so far is
    // released once and ier keeps its first cause.
    auto fail = [&] {
        release(w);
        return host::kFailed;
    };
    host::Name8 web_type;
    if (hulparts::new_stack(4, &w.temporaries, ier) ||
        gj0erx(model, web, w.cls.data(), web_type.data(), ier, w.cls.size(), web_type.size()))
        return fail();
    // Any class other than F2BPLATE is treated as a member.
    if (std::string_view(w.cls.data(), 8) == "F2BPLATE") {
        if (plate_web(w, web, offset, flange_thickness, ier)) return fail();
    } else if (member_web(w, web, ier)) {
        return fail();
    }
    // How far the flange reaches beyond the web on either side. A width of 100, a thickness of 12
    // and an offset of 30 give a = 30 and b = 58, and 30 + 12 + 58 makes up the 100 again.
    const double a = *offset, b = *flange_width - w.t - *offset;
    std::array<host::Name8, 2> sides;
    // A mode that is neither of the two makes nothing: *face stays 0, the turn and the connections
    // are skipped, and the call succeeds.
    if (*mode == kProfile) {
        if (profile_face(w, stiffening.data(), existing, offset, cat.data(), ref.data(), section.data(),
                         flange_thickness, face, ier))
            return fail();
    } else if (*mode == kFlameBurnt) {
        if (flame_burnt_face(w, stiffening.data(), web, construction.data(), existing, offset, flange_thickness,
                             flange_width, face, sides, ier))
            return fail();
    }
    // The construction elements are no longer needed: turn() and connect() work from the
    // coordinates held in the record and from the face itself.
    erase_copies(model, &w.temporaries);
    // A kept face is not turned, whatever the angle; the angle is still passed on to its
    // connection.
    if (*face && !*existing && *angle != 0.0 && turn(w, face, angle, ier)) return fail();
    if (*face && connect(w, web, face, word1.data(), word2.data(), a, b, offset, angle, *mode, sides, ier))
        return fail();
    release(w);
    return host::kOk;
}

}  // extern "C"
