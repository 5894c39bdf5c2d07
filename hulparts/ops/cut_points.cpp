// The points where a member's edges meet the parts and planes that cut it.
#include <array>
#include <utility>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/records.h"
#include "host/drafting/contour_areas.h"
#include "host/drafting/services.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_crossings.h"
#include "host/kernel/curve_ends.h"
#include "host/kernel/distances.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/marked_points.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/cover_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/member_cuts.h"
#include "host/ship/part_positioning.h"
#include "host/ship/plate_services.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/ops/plate_limits.h"
#include "hulparts/value_pile.h"

namespace {

using Point = std::array<double, 3>;

// A stack of element handles whose elements go with it.
struct Temporaries {
    // The stack is made at the first push or open. An element once pushed belongs to this object,
    // and the caller must not erase it as well.
    const int* model;
    int handle = 0;
    explicit Temporaries(const int* m) : model(m) {}
    // A copy would hold the same handle, and both destructors would erase the same elements.
    Temporaries(const Temporaries&) = delete;
    Temporaries& operator=(const Temporaries&) = delete;
    ~Temporaries() {
        if (!handle) return;
        int scratch = 0;
        std::vector<int> all;
        // A read refused is tried once more: what the stack holds is reachable from nowhere else.
        if (!hulparts::plates::handle_words(handle, all, &scratch) || !hulparts::plates::handle_words(handle, all, &scratch))
            for (int e : all)
                if (e > 0) gieras(model, &e, &scratch);
        // The stack goes last: the element handles can be read only while it exists.
        gusend(&handle, &scratch);
    }
    int open(int* ier) {
        // The items are element handles of four bytes. Opening a stack that is already open
        // changes nothing.
        const int four = 4;
        return handle ? host::kOk : gusini(&four, &handle, ier);
    }
    int push(int element, int* ier) {
        // An absent element is accepted and ignored, without a stack being made for it.
        if (element == 0) return host::kOk;
        if (open(ier)) return host::kFailed;
        int at = 0;
        // When this fails the element has not been taken over, and the caller still has to erase
        // it, as gj7rpts does with its weld line.
        return host::push_handle(handle, element, ier, &at);
    }
};

// An element erased on every path once made.
struct Erased {
    const int* model;
    // Setting this to 0 gives the element up, and the destructor then leaves it alone. That is how
    // an element is handed on, or how one that belongs to the model is spared.
    int element = 0;
    explicit Erased(const int* m) : model(m) {}
    Erased(const Erased&) = delete;
    Erased& operator=(const Erased&) = delete;
    ~Erased() {
        int scratch = 0;
        if (element > 0) gieras(model, &element, &scratch);
    }
};

int coordinates(const int* model, int point, Point& p, int* ier) {
    unsigned char w[24];
    const int three = 3;
    if (girmat(model, &point, &three, w, ier)) return host::kFailed;
    // The three coordinates come as big-endian doubles of eight bytes each, so the second one is
    // taken from bytes 8 to 15.
    for (std::size_t i = 0; i < 3; ++i) p[i] = host::load_be_f64(w + 8 * i);
    return host::kOk;
}

// The two end point elements of a curve (items 3 and 4 for the conics 20 to 23, else 1 and 2),
// all the end point elements put on the temporary stack.
int curve_ends(const int* model, int curve, Temporaries& temporaries, int& first, int& second, int* ier) {
    first = second = 0;
    const int zero = 0;
    int count = 0, type = 0, form = 0;
    // Until the points are handed over, this local holder makes sure that an early failure erases
    // them.
    Temporaries ends(model);
    if (gictem(model, ier) || gsoiet(model, &curve, &zero, &count, &ends.handle, ier)) return host::kFailed;
    if (ends.handle && count > 0 && (temporaries.open(ier) || j70xcop(&ends.handle, &temporaries.handle, ier)))
        return host::kFailed;
    if (girtps(model, &curve, &type, &form, ier)) return host::kFailed;
    // For types 20 to 23 this takes all[2] and all[3], for the others all[0] and all[1].
    const int at = type >= 20 && type <= 23 ? 3 : 1;
    std::vector<int> all;
    if (hulparts::plates::handle_words(ends.handle, all, ier)) return host::kFailed;
    // A conic therefore needs at least four points and any other curve two; a shorter list is
    // reported as a bad record instead of being read past its end.
    if (all.size() < static_cast<std::size_t>(at + 1)) return host::fail(ier, hulparts::kErrBadRecord);
    first = all[static_cast<std::size_t>(at) - 1];
    second = all[static_cast<std::size_t>(at)];
    // The points now stand on the temporary stack: only the list goes here.
    int scratch = 0;
    gusend(&ends.handle, &scratch);
    // With the handle at 0 the destructor of ends has nothing to do. Otherwise it would erase
    // points that now belong to the caller's stack.
    ends.handle = 0;
    return host::kOk;
}

// The point nearest p among point elements (the earlier on a tie).
int nearest_point(const int* model, const std::vector<int>& points, const double* p, Point& q, int* ier) {
    double best = 0;
    // An empty list leaves q unchanged, so the caller has to deal with that case first. The strict
    // comparison below keeps the earlier of two equally near points.
    for (std::size_t i = 0; i < points.size(); ++i) {
        Point at{};
        if (coordinates(model, points[i], at, ier)) return host::kFailed;
        const double d = dist2(at.data(), p);
        if (i == 0 || d < best) best = d, q = at;
    }
    return host::kOk;
}

// The crossing points of a curve with an element, their count and code; the points erased.
int crossings(const int* model, int curve, int element, std::vector<int>& points, int* count, int* code, int* ier) {
    // The point elements pass to the caller, who must erase them with erase_all on failure paths
    // too.
    hulparts::OwnedStack made;
    *count = *code = 0;
    if (gsoxmb2(model, &curve, &element, count, &made.handle, code, ier)) return host::kFailed;
    return hulparts::plates::handle_words(made.handle, points, ier);
}

void erase_all(const int* model, const std::vector<int>& elements) {
    int scratch = 0;
    for (int e : elements)
        if (e > 0) gieras(model, &e, &scratch);
}

// The cut point of a member marked for its graphic representation: from the end's cut element
// when its cut mode is 1.
int cut_by_mode(const int* model, const int* member, const double* p, const int* end, const int* curve, Point& q,
                int* ier) {
    int mode = 0, word = 0, previous = 0;
    const int quiet = 0;
    // The error action is changed around this one read, because a member without the attribute is
    // an ordinary case. The previous setting is put back before anything can return.
    gueact(&quiet, &previous);
    const int failed = gwrate(model, member, end, "CUTMOD  ", &mode, &word, ier, 8);
    gueact(&previous, &word);
    if (failed) {
        // An absent CUTMOD counts as mode 0. The host's error state is cleared along with ier, so
        // that nothing of it reaches the later calls.
        if (*ier != host::ship::kAbsentAttribute) return host::kFailed;
        guerjo();
        *ier = 0;
        mode = 0;
    }
    const Point given{p[0], p[1], p[2]};
    Erased cut(model);
    const int zero = 0;
    if (mode == 1 && gj7ferp(model, member, end, &zero, &cut.element, ier)) return host::kFailed;
    // Any mode but 1, and mode 1 without a cut element, keeps the point as it was given.
    if (mode != 1 || cut.element == 0) {
        q = given;
        return host::kOk;
    }
    std::vector<int> points;
    int n = 0, c = 0;
    const int r = crossings(model, *curve, cut.element, points, &n, &c, ier);
    Point single{};
    // The coordinates are read before the points are erased, and only when there is exactly one
    // crossing to choose.
    const int read = !r && n == 1 && !points.empty() ? coordinates(model, points.front(), single, ier) : host::kOk;
    // Erased ahead of the check on both results, so a failed read does not leave points in the
    // model.
    erase_all(model, points);
    if (r || read) return host::kFailed;
    // No crossing and no code is treated like code 10: the given point is kept.
    if (n == 0 && c == 0) c = 10;
    // Only a single crossing with code 0 moves the point. Two or more are ambiguous, so n = 2
    // keeps the given point whatever the code.
    if (c == 0 && n == 1) q = single;
    else if (c == 10 || c == 11 || c == 20 || c == 21 || n >= 2) q = given;
    return host::kOk;
}

// The object that cuts a member at the end connector nearer p: over the objects the connector
// belongs to, the last one they are linked to that is not the member (0 when none). belongs is
// false when the connector belongs to nothing.
int cutting_object(const int* model, const int* member, const double* p, int* object, bool& belongs, int* ier) {
    *object = 0;
    // Stays false as well when no connector is found near p, since that case returns before the
    // owners are read.
    belongs = false;
    int connector = 0;
    if (gj7ptco(model, member, p, &connector, ier)) return host::kFailed;
    if (connector == 0) return host::kOk;
    hulparts::OwnedStack owners, owner_classes;
    const int all = 0;
    if (gj0rse1(model, &connector, "        ", "BELONGS ", "PHS_LINK", &all, "        ", &owners.handle,
                &owner_classes.handle, ier, 8, 8, 8, 8))
        return host::kFailed;
    std::vector<int> found;
    if (hulparts::read_words(owners.handle, found, ier)) return host::kFailed;
    belongs = !found.empty();
    for (int owner : found) {
        hulparts::OwnedStack linked, linked_classes;
        if (gj0rse1(model, &owner, "        ", "HAS     ", "LOG_LINK", &all, "        ", &linked.handle,
                    &linked_classes.handle, ier, 8, 8, 8, 8))
            return host::kFailed;
        std::vector<int> objects;
        if (hulparts::read_words(linked.handle, objects, ier)) return host::kFailed;
        for (int o : objects)
            if (o != *member) *object = o;
    }
    return host::kOk;
}

// The distance from p to an element.
int distance_to(const int* model, int element, const double* p, double* d, int* ier) {
    const int one = 1;
    Erased point(model), foot(model), other(model);
    if (gcwtpt(model, &one, p, &point.element, ier)) return host::kFailed;
    if (gsoipp(model, &element, &point.element, d, &foot.element, &other.element, ier)) return host::kFailed;
    // When gsoipp hands back one of its two inputs, it must not be erased as a result: the element
    // belongs to the caller, and the point is already held by its own holder.
    if (foot.element == point.element || foot.element == element) foot.element = 0;
    if (other.element == point.element || other.element == element) other.element = 0;
    return host::kOk;
}

// The element of a cutting object that the member's edge is intersected with; made is true when
// it was made for the call and goes after it.
int cutting_element(const int* model, const int* member, int object, const double* p, int* element, bool& made,
                    int* ier) {
    *element = 0;
    made = false;
    char identifier[80];
    int length = 0;
    if (j70ride(model, &object, identifier, &length, ier, sizeof identifier)) return host::kFailed;
    int kind = 0, resolved = 0;
    // Only the first 16 characters of the identifier are passed on. The kind found decides below
    // whether an element has to be made or exists already.
    if (j70rad0(model, identifier, &kind, &resolved, ier, 16)) return host::kFailed;
    switch (kind) {
        case 2:
        case 3:
        case 41:
            // Set before the call, so that the caller also erases an element left behind by a
            // failure.
            made = true;
            return f2rsgr(model, &resolved, "        ", element, ier, 8);
        // For these kinds the resolved object is itself the element. It belongs to the model, so
        // made stays false and the caller does not erase it.
        case 40:
        case 9:
        case 10:
            *element = resolved;
            return host::kOk;
        case 6: {
            int c[4] = {};
            if (gj7pcut(model, &resolved, member, &c[0], &c[1], &c[2], &c[3], ier)) return host::kFailed;
            Erased first(model), second(model), third(model), fourth(model);
            // All four results are put under holders at once, so each early return below erases
            // whatever is left.
            first.element = c[0], second.element = c[1], third.element = c[2], fourth.element = c[3];
            const int one = 1;
            // The third and fourth elements are not used for the cut. They are erased by sh2eras,
            // and zeroed afterwards so that their holders do not erase them again.
            for (Erased* e : {&third, &fourth})
                if (e->element) {
                    if (hulparts::geometry::sh2eras(model, &e->element, &one, ier)) return host::kFailed;
                    e->element = 0;
                }
            Erased* kept = &first;
            // With two candidates the one farther from p is kept, the second on a tie: distances
            // of 12 and 5 keep the first.
            if (second.element) {
                double d1 = 0, d2 = 0;
                if (distance_to(model, first.element, p, &d1, ier) || distance_to(model, second.element, p, &d2, ier))
                    return host::kFailed;
                kept = d1 > d2 ? &first : &second;
            }
            *element = kept->element;
            // The kept element passes to the caller, so its holder lets go; the other candidate is
            // erased on return.
            kept->element = 0;
            made = *element != 0;
            return host::kOk;
        }
        default:
            // Other kinds give no element, and cut_by_structure then keeps the given point.
            return host::kOk;
    }
}

int cut_by_structure(const int* model, const int* member, const double* p, const int* curve, Point& q, int* ier) {
    int object = 0;
    bool belongs = false;
    if (cutting_object(model, member, p, &object, belongs, ier)) return host::kFailed;
    // A connector that belongs to nothing leaves q as the caller set it. This differs from a
    // connector with owners but no other object linked to them, where the given point is returned.
    if (!belongs) return host::kOk;
    const Point given{p[0], p[1], p[2]};
    Erased cut(model);
    bool made = false;
    if (object && cutting_element(model, member, object, p, &cut.element, made, ier)) {
        // Whether the holder may erase depends on made even on failure: an element of the model
        // must survive.
        if (!made) cut.element = 0;
        return host::kFailed;
    }
    // An element of the model itself is not erased.
    const int element = cut.element;
    if (!made) cut.element = 0;
    if (element == 0) {
        q = given;
        return host::kOk;
    }
    std::vector<int> points;
    int n = 0, code = 0;
    if (crossings(model, *curve, element, points, &n, &code, ier)) return host::kFailed;
    int r = host::kOk;
    if (n == 0 || points.empty()) q = given;
    else r = nearest_point(model, points, p, q, ier);
    // Runs after a failed search too, which is why r is returned only at the end.
    erase_all(model, points);
    return r;
}

}  // namespace

extern "C" {

int gj7ptph(const int* model, const int* member, const double* point, const int* end, const int* curve, double* cut,
            int* ier) {
    *ier = 0;
    // Starts at zero because some paths succeed without setting it, such as an end whose connector
    // belongs to nothing.
    Point q{};
    int count = 0, word = 0;
    int r = gj7tfp(model, member, &count, &word, ier);
    // A count above 0 sends the member to its cut mode attribute; otherwise the objects linked at
    // its connector decide.
    if (!r) r = count > 0 ? cut_by_mode(model, member, point, end, curve, q, ier)
                          : cut_by_structure(model, member, point, curve, q, ier);
    // The result is written on both paths, and a failure gives zeros, not a half-computed point.
    for (std::size_t i = 0; i < 3; ++i) cut[i] = r ? 0.0 : q[i];
    return r;
}

int gj7rpts(const int* model, const int* member, int* mode, int* submode, double* first, double* second, int* ier) {
    *ier = 0;
    // The routines called below get mode and submode by pointer, so the given values are kept for
    // the tests here and put back by done on every exit.
    const int given_mode = *mode, given_submode = *submode;
    for (std::size_t i = 0; i < 3; ++i) first[i] = second[i] = 0;
    Temporaries temporaries(model);
    Erased free_edge(model);
    auto done = [&](int r) {
        *mode = given_mode;
        *submode = given_submode;
        if (r) {
            // The report works on a copy, so the caller still receives the original code in ier.
            int scratch = *ier;
            j70xer(&scratch, "GJ7RPTS ", 8);
        }
        return r;
    };
    host::Name8 trace;
    int count = 0, word = 0;
    if (f8vtyp(model, member, "        ", trace.data(), ier, 8, 8) || gj7tfp(model, member, &count, &word, ier))
        return done(host::kFailed);
    // The points come from the member's graphic element unless its trace is curved and gj7tfp
    // counts nothing for it; only then are they worked out from the weld line.
    if (trace.raw() != "CURVED  " || count > 0) {
        int graphic = 0;
        if (gwrsgr(model, member, &graphic, ier)) return done(host::kFailed);
        // Mode 3 is served by gj7rlpt and the other modes by gwrext.
        const int r = given_mode == 3 ? gj7rlpt(model, &graphic, mode, submode, first, second, ier)
                                      : gwrext(model, &graphic, mode, submode, first, second, ier);
        return done(r);
    }
    int weld = 0;
    // The stack is opened before the weld line is made, so that a failure to open it leaves no
    // element to clean up.
    if (temporaries.open(ier) || gj7weld(model, member, &weld, ier)) return done(host::kFailed);
    if (temporaries.push(weld, ier)) {
        int scratch = 0;
        gieras(model, &weld, &scratch);
        return done(host::kFailed);
    }
    Point p1{}, p2{};
    // The curve that mode 2 intersects has to be the one the end points came from: the weld line
    // for submode 1, the free edge for submode 2.
    int edge = weld;
    if (given_submode == 1) {
        int w1 = 0, w2 = 0;
        if (curve_ends(model, weld, temporaries, w1, w2, ier) || coordinates(model, w1, p1, ier) ||
            coordinates(model, w2, p2, ier))
            return done(host::kFailed);
    } else if (given_submode == 2) {
        int w1 = 0, w2 = 0, f1 = 0, f2 = 0;
        if (curve_ends(model, weld, temporaries, w1, w2, ier) || gj7free(model, member, &free_edge.element, ier) ||
            curve_ends(model, free_edge.element, temporaries, f1, f2, ier))
            return done(host::kFailed);
        edge = free_edge.element;
        double d1 = 0, d2 = 0;
        if (gsoioo(model, &f1, &w1, &d1, ier) || gsoioo(model, &f2, &w1, &d2, ier)) return done(host::kFailed);
        // The free edge may run the opposite way, so its end nearer the weld's first end is put
        // first. If f1 lies 900 from w1 and f2 lies 15, they change places. Without this the end
        // numbers 1 and 2 below would go to the wrong points.
        if (d2 < d1) std::swap(f1, f2);
        if (coordinates(model, f1, p1, ier) || coordinates(model, f2, p2, ier)) return done(host::kFailed);
    }
    if (given_mode == 2 && (given_submode == 1 || given_submode == 2)) {
        const int one = 1, two = 2;
        Point c1{}, c2{};
        // The numbers 1 and 2 tell gj7ptph which end's cut mode to read, so they must go with p1
        // and p2 in this order.
        if (gj7ptph(model, member, p1.data(), &one, &edge, c1.data(), ier) ||
            gj7ptph(model, member, p2.data(), &two, &edge, c2.data(), ier))
            return done(host::kFailed);
        p1 = c1, p2 = c2;
    }
    // The caller's arrays are filled only now, so a failure on the curved path leaves the zeros
    // set at the start.
    for (std::size_t i = 0; i < 3; ++i) first[i] = p1[i], second[i] = p2[i];
    return done(host::kOk);
}

int gj7ptin(const int* model, const int* part, const char* cls, const char* plane, const double* point, int* position,
            int* ier, std::size_t cls_len, std::size_t plane_len) {
    *position = 0;
    *ier = 0;
    double curve = 0, near = 0, infinity = 0, sag = 0, distance = 0;
    int count = 0, contour = 0, limits = 0;
    int previous = 0, current = 0, view = 0, area = 0, spot = 0, projected = 0;
    const host::Name8 part_cls(host::CharArg(cls, cls_len).text());
    const host::Fixed<16> plane_name(host::CharArg(plane, plane_len).text());
    // Everything made here goes, on both paths, with a word of its own.
    auto clean_up = [&] {
        int scratch = 0;
        for (int* e : {&projected, &spot, &area})
            if (*e > 0) gieras(model, e, &scratch), *e = 0;
        // The previous plane is made current again only if the call really changed it, and the
        // view made for the change is erased after that.
        if (current && previous != current) {
            gicbpl(model, &previous, &scratch);
            if (view) givras(model, &view, &scratch);
        }
        hulparts::free_stack(&limits);
        hulparts::erase_elements_of(model, &contour);
    };
    auto fail = [&] {
        // Cleaning up uses a scratch word, so ier still holds the cause when it is reported.
        clean_up();
        *position = 0;
        return hulparts::failed(ier, "GJ7PTIN ");
    };
    if (girtol(model, &curve, &near, &infinity, &sag, &distance, ier) ||
        gj7rct(model, part, part_cls.data(), &count, &contour, &limits, ier, part_cls.size()))
        return fail();
    // Without contours there is nothing to compare with, and position stays 0.
    if (count != 0) {
        // Only the sag value of the five tolerances is used: a sag of 0.1 gives a contour
        // tolerance of 1.
        const double tolerance = 10 * sag;
        if (j70xpd0(model, plane_name.data(), &previous, &current, &view, ier, plane_name.size()) ||
            j70xsha(model, &contour, &tolerance, &area, ier))
            return fail();
        // The point is compared with the area only when gj7rct counts more than one. With a count
        // of 1 the area is still made, but position stays 0.
        if (count != 1 && (giwpt(model, point, &spot, ier) || gdo2pt(model, &spot, &projected, ier) ||
                           gcdios(model, &area, &projected, position, ier)))
            return fail();
    }
    // An error that gueror reports makes the call fail even though the calls above returned
    // normally.
    if (gueror(ier)) return fail();
    clean_up();
    return host::kOk;
}

}  // extern "C"
