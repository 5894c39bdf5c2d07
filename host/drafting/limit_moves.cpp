// Limit moves of drafting lines and arcs, written into the element's own values.
#include "host/drafting/limit_moves.h"

#include <cmath>
#include <string>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

namespace {

namespace hm = host::model;

// Moves one end of a stored drafting line or elliptic arc by overwriting a single real in the
// element's block. Both point arguments are turned into coordinates first, then the element's type
// and block size choose the line or the arc branch. Each branch picks the end to move, works out
// its new parameter, and leaves the element untouched with kLimitKept when the move is within
// tolerance. Line ends are lengths along the line, arc ends are angles in degrees.
constexpr double kLimitDegrees = 180.0 / 3.14159265358979323846;

bool limit_point(hm::Model& m, int elem, double* xy, int* ier) {
    const hm::Word* r = hm::kind_arg(m, elem, hm::kind::kDrawPoint, 0, ier);
    if (!r) return false;
    const auto b = hm::block(r);
    if (b.size() < 2) return hm::refuse(ier, hm::err::kBadValue, {}, {elem}), false;
    xy[0] = hm::get_real(b[0]);
    xy[1] = hm::get_real(b[1]);
    return true;
}

double limit_gap(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

}  // namespace

extern "C" int gdmlmp(const int* n, const int* element, const int* point, const int* reference, int* ier) {
    if (int e = host::journal::enter("GDMLMP", std::to_string(*element))) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    double p[2], ref[2];
    // Both points are read before the element's type is known, so the reference must be a drafting
    // point for an arc too.
    if (!limit_point(*m, *point, p, ier) || !limit_point(*m, *reference, ref, ier)) return host::kFailed;
    hm::Word* r = hm::record(*m, *element);
    if (!r) return hm::refuse(ier, hm::err::kNoSuchElement, {}, {*element});
    const auto h = hm::header(r);
    const auto b = hm::block(r);
    double tol[5] = {};
    if (girtol(n, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier)) return host::kFailed;
    if (h.type == hm::kind::kDrawLine && b.size() == 5) {
        // The line is the unit normal (nx, ny), its distance d from the origin and two end
        // parameters along (ny, -nx).
        const double nx = hm::get_real(b[0]), ny = hm::get_real(b[1]), d = hm::get_real(b[2]);
        const double t1 = hm::get_real(b[3]), t2 = hm::get_real(b[4]);
        const double e1[2] = {d * nx + t1 * ny, d * ny - t1 * nx}, e2[2] = {d * nx + t2 * ny, d * ny - t2 * nx};
        const std::size_t which = limit_gap(e1, ref) <= limit_gap(e2, ref) ? 3 : 4;
        // This projects the point on the line's direction. With normal (0, 1), d 2 and ends 0 and
        // 10, the point (7, 5) and reference (9, 2) move the second end to 7, at (7, 2).
        const double t = p[0] * ny - p[1] * nx;
        if (std::abs(t - hm::get_real(b[which])) <= tol[1]) return host::fail(ier, host::drafting::kLimitKept);
        hm::set_real(b[which], t);
        return host::succeed(ier);
    }
    if (h.type == hm::kind::kDrawEllipse && b.size() == 7) {
        const double cx = hm::get_real(b[0]), cy = hm::get_real(b[1]), a = hm::get_real(b[2]), bb = hm::get_real(b[3]);
        const double rot = hm::get_real(b[4]) / kLimitDegrees;
        const double s = hm::get_real(b[5]), t = hm::get_real(b[6]);
        auto at = [&](double deg, double* out) {
            const double w = deg / kLimitDegrees;
            out[0] = cx + a * std::cos(w) * std::cos(rot) - bb * std::sin(w) * std::sin(rot);
            out[1] = cy + a * std::cos(w) * std::sin(rot) + bb * std::sin(w) * std::cos(rot);
        };
        double es[2], et[2];
        at(s, es);
        at(t, et);
        const bool start = limit_gap(es, p) <= limit_gap(et, p);
        const double dx = p[0] - cx, dy = p[1] - cy;
        const double lx = dx * std::cos(rot) + dy * std::sin(rot), ly = -dx * std::sin(rot) + dy * std::cos(rot);
        // Dividing by the semi-axes gives the ellipse's own parameter angle, the one `at` takes,
        // not the geometric angle from the centre.
        double w = std::atan2(ly / bb, lx / a) * kLimitDegrees;
        // The start stays below the end, the end above the start, within one turn; a remainder,
        // not turn-by-turn steps, so that angles stored far from the first turn cost nothing.
        if (start) {
            // With 350 to 450 stored and a point at 20, k is 430 - 360 = 70 and the start becomes
            // 380.
            double k = std::fmod(t - w, 360.0);
            if (k < 0) k += 360;
            w = t - k;
        } else {
            double k = std::fmod(w - s, 360.0);
            if (k < 0) k += 360;
            w = s + k;
        }
        const double old = start ? s : t;
        // The angle change times the larger semi-axis bounds the distance moved, so it compares
        // with a length tolerance.
        if (std::abs(w - old) * std::max(a, bb) / kLimitDegrees <= tol[1])
            return host::fail(ier, host::drafting::kLimitKept);
        hm::set_real(b[start ? 5 : 6], w);
        return host::succeed(ier);
    }
    return hm::refuse(ier, hm::err::kWrongKind, {}, {*element, h.type});
}
