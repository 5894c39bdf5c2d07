// A plate's trace on its support cut by its two limits: the end points, the connection words of
// the two ends, the record settled (side mark, offsets, reversal, order of the limits) and the
// contour the host builds from it, whose corners give the final end points.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_relimitation.h"
#include "host/kernel/planar_intersections.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/ops/plate_limits.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace hulparts::plates {

namespace {

using Vec = std::array<double, 3>;
// The first three are element types as type_of reports them; the last three are the classes held
// in k0 and geometry_class. The two sets are never compared with each other.
constexpr int kStraight = 2, kCurve = 3, kFrame = 4, kHullClass = 11, kSurfaceClass = 40, kSupportClass = 41;
// Multiplied by the plate's tolerance, this gives the threshold that dist2 from the start point
// has to exceed: a tolerance of 0.001 gives 1.0.
constexpr double kFarFactor = 1000.0;

// A record of the same module, exchanged start and end groups.
const host::Bound<int(const int*, const int*, int*)> sh2ref{"HULPARTS", "SH2REF"};

Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// A zero vector comes back unchanged instead of being divided by zero; its dot products are then
// 0, so the sign tests below leave things unturned.
Vec unit(const Vec& a) {
    const double n = std::sqrt(dot(a, a));
    return n > 0 ? Vec{a[0] / n, a[1] / n, a[2] / n} : a;
}
Vec negated(const Vec& a) { return {-a[0], -a[1], -a[2]}; }

int type_of(const Plate& p, int element, int* type, int* ier) {
    int form = 0;
    return girtps(p.model, &element, type, &form, ier);
}

// Needs e.point set. The host delivers three big-endian doubles, 24 bytes in all, which are
// converted one by one into e.at.
int coordinates(const Plate& p, End& e, int* ier) {
    unsigned char words[24];
    const int three = 3;
    if (girmat(p.model, &e.point, &three, words, ier)) return host::kFailed;
    for (int i = 0; i < 3; ++i) e.at[static_cast<std::size_t>(i)] = host::load_be_f64(words + 8 * i);
    return host::kOk;
}

// The first curve of a stack of curves, the others erased and the stack freed.
int first_of(const Plate& p, int& stack, int count, int* first, int* ier) {
    *first = 0;
    std::vector<int> curves;
    // The handles are copied out first, so the stack can be freed before the result is looked at
    // and both paths release it.
    const int r = handle_words(stack, curves, ier);
    free_stack(&stack);
    if (r) {
        int scratch = 0;
        // The scratch code keeps the error of the failed read in ier while the curves are erased.
        for (int c : curves) gieras(p.model, &c, &scratch);
        return host::kFailed;
    }
    for (std::size_t i = 0; i < curves.size(); ++i) {
        // With a count of 0 the first curve is not kept either: everything is erased and *first
        // stays 0, which callers test.
        if (i == 0 && count > 0) {
            *first = curves[0];
            continue;
        }
        int c = curves[i];
        if (erase(p, c, ier)) return host::kFailed;
    }
    return host::kOk;
}

// The trace on a hull support is not intersected here: the hull service gives it for the plane's
// name and offset as the record holds them.
int hull_trace(Plate& p, int* ier) {
    Name16 name;
    double offset = 0;
    bool present = false;
    if (j70xrpc(p.pile, p.stack, name.data(), ier, name.size()) ||
        read_real(p, kPlaneKey, 1, kOffset, &offset, &present, ier))
        return host::kFailed;
    // Kept in the state because the connection words and the plane's axes are later looked up by
    // this name.
    p.plane_name = name;
    int count = 0;
    if (hull_curve(p, name, offset, p.p0, &count, &p.trace, ier)) return host::kFailed;
    // The comma operator stores the code first and then yields kFailed as the return value; the
    // same form is used for the other errors raised here.
    if (count < 1 || p.trace == 0) return set_code(ier, kErrNoHullTrace), host::kFailed;
    return host::kOk;
}

// A hull support takes its trace from the hull service; any other support has its surface
// intersected with the plane, and the first resulting curve becomes the trace.
int make_trace(Plate& p, int* ier) {
    if (p.k0 == kHullClass) return hull_trace(p, ier);
    int count = 0, curves = 0;
    if (geometry::gj7xbibi(p.model, &p.surface, &p.plane, &count, &curves, ier)) return host::kFailed;
    if (first_of(p, curves, count, &p.trace, ier)) return host::kFailed;
    if (count <= 0 || p.trace == 0) return set_code(ier, kErrNoTrace), host::kFailed;
    return host::kOk;
}

// The point where a part's free edge crosses the trace, when the part has one.
int free_edge_point(Plate& p, End& e, int* ier) {
    int edge = 0;
    if (gj7free(p.model, &e.element, &edge, ier)) return host::kFailed;
    // No free edge is not an error at this point: e.point stays 0 and end_point turns that into
    // kErrNoPoint.
    if (edge == 0) return host::kOk;
    int count = 0;
    // The edge is temporary and goes on both paths; after a failed intersection it is erased
    // quietly so that ier keeps the first error.
    if (gj7ielex(p.model, &edge, &p.trace, &count, &e.point, ier)) {
        erase_quietly(p, edge);
        return host::kFailed;
    }
    return gieras(p.model, &edge, ier);
}

// Every point of the last crossing read and erased.
int erase_crossings(Plate& p, int count, int* ier) {
    // gucele counts from 1, unlike the vectors filled by handle_words.
    for (int i = 1; i <= count; ++i) {
        int point = 0;
        if (gucele(&i, &point, ier) || gieras(p.model, &point, ier)) return host::kFailed;
    }
    return host::kOk;
}

// Chooses the intersection by the limit's class: surface or support, hull curve, and otherwise a
// plane, which has two fallbacks. A case that finds nothing leaves e.point at 0 for end_point to
// report.
int straight_point(Plate& p, End& e, int* ier) {
    if (e.geometry_class == kSurfaceClass || e.geometry_class == kSupportClass) {
        int status = 0, count = 0;
        if (gsoxls(p.model, &p.trace, &e.geometry, &status, &count, &e.point, ier)) return host::kFailed;
        // Status 1 ends the whole rebuild without error: end_point then skips its check for a
        // missing point and trace_and_contour returns kOk.
        if (status == 1) p.done = true;
        return host::kOk;
    }
    if (e.geometry_class == kHullClass) {
        int type = 0, count = 0, status = 0;
        if (type_of(p, e.hull_curve, &type, ier)) return host::kFailed;
        if (type == kCurve) return gsoxlc(p.model, &p.trace, &e.hull_curve, &count, &e.point, ier);
        if (type == kStraight) return gsoxll(p.model, &p.trace, &e.hull_curve, &e.point, &status, ier);
        return host::kOk;
    }
    int status = 0;
    // Status 2 falls back to the part's free edge and status 3 to the elements gj7slf makes from
    // the part; with any other status the result in e.point stands.
    if (gsoxlp(p.model, &p.trace, &e.geometry, &e.point, &status, ier)) return host::kFailed;
    if (status == 2) return free_edge_point(p, e, ier);
    if (status != 3) return host::kOk;
    std::array<int, 4> four{};
    const int zero = 0;
    if (gj7slf(p.model, &e.element, &p.trace, &zero, &zero, &four[0], &four[1], &four[2], &four[3], ier))
        return host::kFailed;
    int count = 0;
    // Only the first of the four elements is crossed with the trace, but all four are erased
    // below.
    int r = gsoxmb(p.model, &p.trace, &four[0], &count, &p.crossings, ier);
    std::vector<int> points;
    if (!r) r = handle_words(p.crossings, points, ier);
    // Once r is set, by the crossing or by an erasure, the remaining elements are erased quietly
    // and ier keeps the first error.
    for (int& f : four) {
        if (r) erase_quietly(p, f);
        else if (f != 0) r = gieras(p.model, &f, ier);
        f = 0;
    }
    if (r) return host::kFailed;
    // Exactly one crossing is accepted. Two crossings at the end limit give 20002, and the points
    // stay on p.crossings, from where clean_up erases them.
    if (points.size() != 1) return set_code(ier, e.is_start ? kErrAtStart : kErrAtEnd), host::kFailed;
    e.point = points.front();
    free_stack(&p.crossings);
    return host::kOk;
}

// Of several points, the nearest beyond the far distance from the start point; the others erased.
int nearest_beyond(Plate& p, std::vector<int>& points, int* ier) {
    // Needs p.start.at, so the start point has to be resolved before the end point.
    const double far = kFarFactor * p.tolerance();
    double best = -1.0;
    int chosen = 0;
    for (int pt : points) {
        End probe;
        probe.point = pt;
        if (coordinates(p, probe, ier)) return host::kFailed;
        const double d = dist2(probe.at.data(), p.start.at.data());
        // With a threshold of 1.0 and dist2 values 0.2, 9 and 4, the first point is erased, the
        // second is chosen, and the third replaces it, which erases the second.
        if (d > far && (chosen == 0 || d < best)) {
            if (chosen != 0 && gieras(p.model, &chosen, ier)) return host::kFailed;
            chosen = pt;
            best = d;
        } else if (gieras(p.model, &pt, ier)) {
            return host::kFailed;
        }
    }
    // Leaves one point or none; an empty vector sends the caller on to its next way of finding the
    // point.
    points.assign(chosen ? 1 : 0, chosen);
    return host::kOk;
}

// Tries three ways in turn: the intersection of trace and plane, then gj7ielex, then the part's
// free edge. While points are still on p.crossings, a failure leaves them to clean_up.
int curved_plane_point(Plate& p, End& e, int* ier) {
    int count = 0;
    if (gsoxmb(p.model, &p.trace, &e.geometry, &count, &p.crossings, ier)) return host::kFailed;
    std::vector<int> points;
    if (handle_words(p.crossings, points, ier)) return host::kFailed;
    if (e.is_start) {
        if (!points.empty()) {
            // The first is the start point; the others go.
            for (std::size_t i = 1; i < points.size(); ++i)
                if (gieras(p.model, &points[i], ier)) return host::kFailed;
            e.point = points.front();
            free_stack(&p.crossings);
            return host::kOk;
        }
    } else {
        // The distance test applies only where there is a choice: a single crossing is taken as
        // the end point however near the start it lies.
        if (points.size() > 1 && nearest_beyond(p, points, ier)) return host::kFailed;
        if (points.size() == 1) {
            e.point = points.front();
            free_stack(&p.crossings);
            return host::kOk;
        }
    }
    // Reached only when no point is left, because none was found or because all lay too near the
    // start, so the stack holds nothing more to erase.
    free_stack(&p.crossings);
    int first = 0;
    if (gj7ielex(p.model, &p.trace, &e.geometry, &count, &first, ier)) return host::kFailed;
    // The start accepts a single point only. Several are erased and e.point stays 0, which leads
    // to the free edge below.
    if (e.is_start) {
        if (count == 1) {
            e.point = first;
        } else if (count > 1 && erase_crossings(p, count, ier)) {
            return host::kFailed;
        }
    } else if (count == 2) {
        // first already holds point 1 of the pair, so only point 2 has to be fetched.
        const int two = 2;
        int second = 0;
        if (gucele(&two, &second, ier)) return host::kFailed;
        End a, b;
        a.point = first;
        b.point = second;
        if (coordinates(p, a, ier) || coordinates(p, b, ier)) return host::kFailed;
        const double d1 = dist2(a.at.data(), p.start.at.data()), d2 = dist2(b.at.data(), p.start.at.data());
        // The second point wins only when it is nearer to the start and still beyond the
        // threshold. With a threshold of 1.0 and d1 = 9, d2 = 4 takes the second, while d2 = 0.5
        // takes the first.
        const bool take_second = d2 < d1 && d2 > kFarFactor * p.tolerance();
        e.point = take_second ? second : first;
        int other = take_second ? first : second;
        if (gieras(p.model, &other, ier)) return host::kFailed;
    } else if (count == 1) {
        e.point = first;
    } else if (count > 2 && erase_crossings(p, count, ier)) {
        return host::kFailed;
    }
    if (e.point == 0) return free_edge_point(p, e, ier);
    return host::kOk;
}

// The counterpart of straight_point for a curved trace, with the same split by class; the plane
// case is handed to curved_plane_point.
int curved_point(Plate& p, End& e, int* ier) {
    if (e.geometry_class == kSurfaceClass || e.geometry_class == kSupportClass) {
        int status = 0, count = 0;
        if (gsoxcs(p.model, &p.trace, &e.geometry, &status, &count, &e.point, ier)) return host::kFailed;
        // Unlike the straight case, status 1 never sets p.done here: at the end limit it is an
        // error, and at the start the point decides in end_point.
        if (status == 1 && !e.is_start) return set_code(ier, kErrAtEnd), host::kFailed;
        return host::kOk;
    }
    if (e.geometry_class == kHullClass) {
        int type = 0, count = 0;
        if (type_of(p, e.hull_curve, &type, ier)) return host::kFailed;
        if (type == kCurve) return gsoxcc(p.model, &p.trace, &e.hull_curve, &count, &e.point, ier);
        // gsoxlc takes the straight element first, so the arguments change places compared with
        // straight_point, where the trace is the straight one.
        if (type == kStraight) return gsoxlc(p.model, &e.hull_curve, &p.trace, &count, &e.point, ier);
        return host::kOk;
    }
    return curved_plane_point(p, e, ier);
}

int end_point(Plate& p, End& e, bool straight, int* ier) {
    if ((straight ? straight_point(p, e, ier) : curved_point(p, e, ier))) return host::kFailed;
    // This test has to precede the one for a missing point, since an early end may leave e.point
    // at 0.
    if (p.done) return host::kOk;
    if (e.point == 0) return set_code(ier, kErrNoPoint), host::kFailed;
    return coordinates(p, e, ier);
}

// Works on a copy, so p.trace stays whole; the directions at both ends are later taken from the
// trimmed copy.
int trim_trace(Plate& p, int* ier) {
    int type = 0;
    if (type_of(p, p.trace, &type, ier)) return host::kFailed;
    if (type == kCurve ? geometry::sh2gdup(p.model, &p.trace, &p.trimmed, ier)
                       : gsctmp(p.model, &p.trace, &p.trimmed, ier))
        return host::kFailed;
    // One call for each end, with that end's own point first; the second is skipped when the first
    // fails.
    return gsmlmp(p.model, &p.trimmed, &p.start.point, &p.end.point, ier) ||
           gsmlmp(p.model, &p.trimmed, &p.end.point, &p.start.point, ier);
}

// Valid only after trim_trace, as the direction is taken on p.trimmed at the given point.
int trace_direction(Plate& p, int point, Vec& u, int* ier) {
    if (geometry::sh2vrtm(p.model, &point, &p.trimmed, u.data(), ier)) return host::kFailed;
    u = unit(u);
    return host::kOk;
}

// The result goes to a separate word, so w is unchanged when the call fails.
int opposite(Word8& w, int* ier) {
    Word8 o;
    if (sh2iod(w.data(), o.data(), ier, w.size(), o.size())) return host::kFailed;
    w = o;
    return host::kOk;
}

// The words of the support and of both limits lie under the same key and differ only by group; the
// first 8 characters of the text are the word.
int read_word(const Plate& p, int group, Word8& w, int* ier) {
    char text[kValueLen];
    int length = 0;
    bool present = false;
    if (read_text(p, kLimitKey, group, kWord, text, &length, &present, ier)) return host::kFailed;
    w = Word8(std::string_view(text, 8));
    return host::kOk;
}

// The word of one end, turned to point along the end's inward direction.
int end_word(Plate& p, End& e, int* ier) {
    // The squared tolerance is a dead band for the sign tests: with 0.001, a dot product of
    // -0.0000005 counts as perpendicular and turns nothing.
    const double tol2 = p.tolerance() * p.tolerance();
    if (e.geometry_class == kHullClass) {
        // The curve changes owner. The old handle is cleared because clean_up erases both fields
        // and would otherwise erase the same curve twice.
        e.limit_curve = e.hull_curve;
        e.hull_curve = 0;
    } else if (e.geometry != 0) {
        int count = 0, curves = 0;
        if (geometry::gj7xbibi(p.model, &e.geometry, &p.plane, &count, &curves, ier) ||
            first_of(p, curves, count, &e.limit_curve, ier))
            return host::kFailed;
    }
    Vec d{}, u{};
    if (trace_direction(p, e.point, u, ier)) return host::kFailed;
    if (e.limit_curve != 0) {
        Vec n{}, t{};
        int at = e.point;
        if (geometry::sh2nbp(p.model, &p.plane, &at, n.data(), ier) ||
            geometry::sh2vrtm(p.model, &e.point, &e.limit_curve, t.data(), ier))
            return host::kFailed;
        // The direction is perpendicular to the limit curve and then turned to agree with the
        // trace. For t = (0,1,0) and n = (0,0,1) it is (1,0,0); a trace running along (-1,0,0)
        // turns it to (-1,0,0).
        d = cross(t, n);
        if (dot(u, d) < -tol2) d = negated(d);
    } else {
        d = u;
    }
    Word8 w;
    const int zero = 0;
    if (sh2cdi(p.plane_name.data(), &p.reference_real, &p.connections, &zero, e.name.data(), &e.record_offset,
               w.data(), ier, p.plane_name.size(), e.name.size(), w.size()))
        return host::kFailed;
    // When sh2cdi gives no word, the one already in the record is used.
    if (w.text().empty() && read_word(p, e.group, w, ier)) return host::kFailed;
    Vec v{};
    if (sh2cor(w.data(), v.data(), ier, w.size())) return host::kFailed;
    // The word is replaced by its opposite when its vector points against d: v = (-1,0,0) with d =
    // (1,0,0) gives -1 and is turned.
    if (dot(v, d) < -tol2 && opposite(w, ier)) return host::kFailed;
    e.word = w;
    return write_text(p, kLimitKey, e.group, kWord, w.raw(), ier);
}

bool hull_word(const Word8& w) { return w == Word8("HULT") || w == Word8("HULB"); }

int settle_words(Plate& p, int* ier) {
    if (end_word(p, p.start, ier) || end_word(p, p.end, ier)) return host::kFailed;
    // Both ends need their words by now, because an end with a hull word takes the opposite of the
    // other end's word, in the state and in the record.
    if (hull_word(p.start.word)) {
        p.start.word = p.end.word;
        if (opposite(p.start.word, ier) || write_text(p, kLimitKey, p.start.group, kWord, p.start.word.raw(), ier))
            return host::kFailed;
    }
    if (hull_word(p.end.word)) {
        p.end.word = p.start.word;
        if (opposite(p.end.word, ier) || write_text(p, kLimitKey, p.end.group, kWord, p.end.word.raw(), ier))
            return host::kFailed;
    }
    return host::kOk;
}

int plane_text(const Plate& p, host::Fixed<kValueLen>& text, int* ier) {
    int length = 0;
    bool present = false;
    return read_text(p, kPlaneKey, 1, kConstructionPlane, text.data(), &length, &present, ier);
}

// Changes the record step by step: side mark, offsets, exchange of the end groups, order of the
// limits. The sequence matters, since the reversal test uses the mark just set and the order test
// reads the groups as exchanged.
int settle_record(Plate& p, int* ier) {
    // The side mark of the construction plane.
    Word8 support_word;
    Name16 name;
    int flag = 0;
    if (read_word(p, p.support_group, support_word, ier) || j70xrpc(p.pile, p.stack, name.data(), ier, name.size()) ||
        sh2covc(name.data(), p.start.word.data(), support_word.data(), &flag, ier, name.size(), p.start.word.size(),
                support_word.size()))
        return host::kFailed;
    host::Fixed<kValueLen> text;
    if (plane_text(p, text, ier)) return host::kFailed;
    // The mark is the character after the first 16: a '-' becomes a blank and anything else
    // becomes '-'. The local text changes too and gives the sign of m below.
    if (flag == 1) {
        text.data()[16] = text.data()[16] == '-' ? ' ' : '-';
        if (write_text(p, kPlaneKey, 1, kConstructionPlane, text.raw(), ier)) return host::kFailed;
    }
    // Limits that depend on each other keep their offsets positive.
    const bool mutual = (p.start.support != 0 && p.start.support == p.end.element) ||
                        (p.end.support != 0 && p.end.support == p.start.element) ||
                        (p.start.support != 0 && p.start.support == p.end.support);
    // An offset of -50 is written as 50. Only the record changes; e->record_offset keeps the
    // negative value.
    if (mutual)
        for (End* e : {&p.start, &p.end})
            if (e->record_offset < 0 && e->support != 0 &&
                write_real(p, kLimitKey, e->group, kOffset, -e->record_offset, ier))
                return host::kFailed;
    // The plate runs against its support's side: reversed.
    Vec a{}, b{}, u{};
    if (j70xpd1(p.plane_name.data(), a.data(), b.data(), ier, p.plane_name.size()) ||
        trace_direction(p, p.start.point, u, ier))
        return host::kFailed;
    Vec m = cross(a, b);
    if (text.data()[16] == '-') m = negated(m);
    if (!support_word.text().empty()) {
        Vec v{};
        if (sh2cor(support_word.data(), v.data(), ier, support_word.size())) return host::kFailed;
        // cross(m, u) lies in the plane, square to the trace. For m = (0,0,1) and u = (1,0,0) it
        // is (0,1,0), so a support word along (0,-1,0) gives -1 and sets the reversal. An empty
        // support word skips the test.
        if (dot(v, cross(m, u)) < 0) p.reversal = 1;
    }
    if (p.reversal && !p.face && sh2ref(p.pile, p.stack, ier)) return host::kFailed;
    // The limits exchanged where the plane's family and the words ask for it.
    Word8 s, h = support_word;
    // Read from the record and not from p.start.word, because sh2ref may just have exchanged the
    // groups.
    if (read_word(p, p.start.group, s, ier)) return host::kFailed;
    // A missing support word is worked out with a zero offset for the comparison below only; it is
    // not written to the record.
    if (h.text().empty()) {
        const double no_offset = 0.0;
        const int zero = 0;
        if (sh2cdi(p.plane_name.data(), &p.reference_real, &p.connections, &zero, p.support_name.data(), &no_offset,
                   h.data(), ier, p.plane_name.size(), p.support_name.size(), h.size()))
            return host::kFailed;
    }
    host::Fixed<4> family;
    double first[3], second[3];
    if (plane_text(p, text, ier) || j70xpdd(text.data(), family.data(), first, second, ier, text.size(), family.size()))
        return host::kFailed;
    struct Row {
        const char *h, *s, *f;
    };
    // All three of support word, start word and plane family have to match one row; any other
    // combination leaves the order as it is.
    static constexpr Row kExchanges[] = {{"HULT", "TOP", "CROS"},   {"HULB", "BOTTOM", "CROS"},
                                         {"HULT", "PORTSIDE", "CROS"}, {"HULT", "FRONT", "DECK"},
                                         {"HULB", "AFT", "DECK"}};
    const bool exchange = std::any_of(std::begin(kExchanges), std::end(kExchanges), [&](const Row& r) {
        return h == Word8(r.h) && s == Word8(r.s) && family == host::Fixed<4>(r.f);
    });
    if (!exchange) return host::kOk;
    for (const End* e : {&p.start, &p.end}) {
        const int key = kLimitKey, first = 1, field = kOrder;
        int type = 0, length = 0, order = 0;
        double real = 0;
        char t[kValueLen];
        int group = e->group;
        if (j70xrea(p.pile, p.stack, &group, &key, &first, &field, &type, t, &length, &real, &order, ier, kValueLen))
            return host::kFailed;
        // Switches between 1 and 3: a stored 1 becomes 3, and any other value becomes 1.
        const int exchanged = order == 1 ? 3 : 1;
        if (j70xmaf(p.pile, p.stack, &group, &key, &first, &field, &exchanged, ier)) return host::kFailed;
    }
    return host::kOk;
}

// Builds the contour from the settled record, then replaces both end points by the corners where
// its first and third items meet the second.
int plate_contour(Plate& p, int* ier) {
    Name16 name;
    if (j70xrp4(p.model, p.pile, p.stack, name.data(), &p.second_plane, ier, name.size())) return host::kFailed;
    if (p.second_plane != 0) {
        int type = 0;
        if (type_of(p, p.second_plane, &type, ier)) return host::kFailed;
        // These three values are filled for a frame only; they stay 0 otherwise, and clean_up then
        // has no previous plane to set back.
        if (type == kFrame && j70xpd0(p.model, name.data(), &p.current_plane[0], &p.current_plane[1],
                                      &p.current_plane[2], ier, name.size()))
            return host::kFailed;
    }
    if (sh2ctri(p.pile, p.stack, ier)) return host::kFailed;
    host::Fixed<kValueLen> text;
    int length = 0, code = 0;
    bool present = false;
    if (read_text(p, kPartKey, 1, kStiffening, text.data(), &length, &present, ier)) return host::kFailed;
    // The length is held to 0..8 because the type name has eight characters: a text of length 12
    // gives its first 8.
    const host::Name8 type(text.raw().substr(0, static_cast<std::size_t>(std::clamp(length, 0, 8))));
    if (sh2ptcv(type.data(), &code, ier, type.size())) return host::kFailed;
    const int mode = 0;
    int sides = 0;
    // The results go straight into the state, so clean_up can release them whatever fails
    // afterwards.
    if (sh2cont(p.model, &mode, &code, p.pile, p.stack, &p.objects, &sides, &p.contour, &p.further, ier))
        return host::kFailed;
    std::vector<int> items;
    if (handle_words(p.contour, items, ier)) return host::kFailed;
    // Items 0, 1 and 2 are used below, so fewer than three cannot give two corners.
    if (items.size() < 3) return set_code(ier, kErrBadRequest), host::kFailed;
    // The corners of the first three sides.
    for (int pass = 0; pass < 2; ++pass) {
        const int side = pass == 0 ? items[0] : items[2];
        // Without reversal the first corner belongs to the start and the second to the end; with
        // reversal it is the other way round.
        End& e = (pass == 0) != (p.reversal != 0) ? p.start : p.end;
        int found = 0, second = 0, corner = 0;
        if (j70xin2(p.model, &side, &items[1], &found, &second, &corner, ier)) return host::kFailed;
        // The old point goes only once its corner exists, so after a failed call the end still
        // holds a point that clean_up can erase.
        erase_quietly(p, e.point);
        e.point = corner;
    }
    if (p.objects != 0) {
        if (sh2cn2(p.model, &p.objects, ier)) return host::kFailed;
        free_stack(&p.objects);
    }
    return host::kOk;
}

}  // namespace

// The start is resolved before the end because the choice among several end points measures from
// the start's coordinates.
int trace_and_contour(Plate& p, int* ier) {
    if (make_trace(p, ier)) return host::kFailed;
    int type = 0;
    if (type_of(p, p.trace, &type, ier)) return host::kFailed;
    const bool straight = type == kStraight;
    if (end_point(p, p.start, straight, ier)) return host::kFailed;
    // An early end leaves before settle_words, so this function has written nothing to the record.
    if (p.done) return host::kOk;
    if (end_point(p, p.end, straight, ier)) return host::kFailed;
    if (p.done) return host::kOk;
    // Each step rests on the one before: the words need the trimmed trace, the record needs the
    // words, and the contour is built from the record.
    if (trim_trace(p, ier) || settle_words(p, ier) || settle_record(p, ier) || plate_contour(p, ier))
        return host::kFailed;
    return host::kOk;
}

// After a failure the clean-up's own errors go to scratch and the first error stays in ier. After
// success the first clean-up error is reported, yet the remaining steps still run.
int clean_up(Plate& p, bool failed, const int* keep, int* ier) {
    int scratch = 0;
    int* err = failed ? &scratch : ier;
    if (failed) {
        const int first = *ier;
        if (f2tdbg()) std::printf(">>>   sh2mpls sort en erreur :%d\n", first);
        // The element the record names for a failed rebuild goes.
        host::Fixed<kValueLen> text;
        int length = 0;
        bool present = false;
        if (!read_text(p, kPartKey, 1, kErasedOnFailure, text.data(), &length, &present, &scratch) && present &&
            length > 0) {
            const int one = 1, any = 0, len = std::min(length, 16);
            int element = 0;
            if (!girad1(&one, &any, &len, text.data(), &element, &scratch, text.size()) && element != 0)
                gieras(p.model, &element, &scratch);
        }
        *ier = first;
    }
    // The end points survive only when the rebuild succeeded and the caller passed 1 in keep.
    if (failed || *keep != 1) {
        erase_quietly(p, p.start.point);
        erase_quietly(p, p.end.point);
    }
    free_stack(&p.connections);
    int r = host::kOk;
    // Once r is set, later steps get scratch as their error word, so ier keeps the first failure.
    // In the failed case results are ignored and scratch is reset for the next call.
    auto step = [&](int result) {
        if (result && !failed) r = host::kFailed;
        if (failed) scratch = 0;
    };
    // Clearing the handle keeps geometry that belongs to the support from being erased.
    if (!p.surface_owned) p.surface = 0;
    step(erase(p, p.surface, err));
    step(erase(p, p.start.geometry, r ? &scratch : err));
    step(erase(p, p.end.geometry, r ? &scratch : err));
    step(erase(p, p.plane, r ? &scratch : err));
    for (int* e : {&p.start.hull_curve, &p.end.hull_curve, &p.trace, &p.start.limit_curve, &p.end.limit_curve,
                   &p.trimmed})
        erase_quietly(p, *e);
    if (p.objects != 0) {
        step(sh2cn2(p.model, &p.objects, r ? &scratch : err));
        free_stack(&p.objects);
    }
    if (p.contour != 0) {
        // The stack goes either way; what a failed drop left is erased one by one.
        std::vector<int> lines;
        handle_words(p.contour, lines, &scratch);
        const int contour = p.contour;
        p.contour = 0;
        if (geometry::sh2dpsw(p.model, &contour, r ? &scratch : err)) {
            step(host::kFailed);
            for (int l : lines) erase_quietly(p, l);
        }
    }
    step(erase(p, p.second_plane, r ? &scratch : err));
    free_stack(&p.further);
    // Points still on this stack were not handed to an end, so they are erased together with it.
    if (p.crossings != 0) {
        std::vector<int> points;
        if (!handle_words(p.crossings, points, &scratch))
            for (int pt : points) gieras(p.model, &pt, &scratch);
        free_stack(&p.crossings);
    }
    // The previous plane is set back only when it exists and differs from the one made current;
    // the view is erased only in that case.
    const auto& [previous, plane, view] = p.current_plane;
    if (previous != 0 && previous != plane) {
        step(gicbpl(p.model, &previous, r ? &scratch : err));
        if (view != 0) step(givras(p.model, &view, r ? &scratch : err));
    }
    if (failed) {
        // A failed rebuild returns kFailed however well the clean-up itself went.
        j70xer(ier, "SH2MPLS ", 8);
        return host::kFailed;
    }
    return r;
}

}  // namespace hulparts::plates
