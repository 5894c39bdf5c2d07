// One connector symbol of a piping object in a 3D view: host symbols for the marks, and disk
// and cylinder elements built here and handed back in the caller's element list.
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/connector_symbols.h"
#include "host/lists/lists.h"
#include "host/model/generated_graphics.h"
#include "host/model/routines.h"
#include "plntextr/plntextr.h"

namespace {

// Picks a drawing method from the symbol name and carries it out for one point and axis. Marks go
// through one lambda to the host's symbol routine with the caller's symbol list, while disks and
// cylinders are built as elements and pushed onto the caller's element list. The model's minimum
// is read first, because sized shapes below it are left out and still count as success. A failure
// is a nonzero return with the code in ier.
constexpr int kUnknownConnectorSymbol = 33001;

using Vec3 = std::array<double, 3>;

Vec3 along(const double* p, double s, const double* v) { return {p[0] + s * v[0], p[1] + s * v[1], p[2] + s * v[2]}; }

// A unit vector square to the axis, so that the rim point lies at the radius from it.
Vec3 square_to(const double* axis) {
    // Crosses the axis with the coordinate direction where its component is smallest, so the two
    // are never close to parallel and the product keeps a usable length. For axis (0,0,1) the
    // reference is (1,0,0) and the result (0,1,0).
    const double ax = std::fabs(axis[0]), ay = std::fabs(axis[1]), az = std::fabs(axis[2]);
    const Vec3 ref = ax <= ay && ax <= az ? Vec3{1, 0, 0} : (ay <= az ? Vec3{0, 1, 0} : Vec3{0, 0, 1});
    Vec3 v{axis[1] * ref[2] - axis[2] * ref[1], axis[2] * ref[0] - axis[0] * ref[2],
           axis[0] * ref[1] - axis[1] * ref[0]};
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero axis gives a zero product, which is returned as it is instead of being divided by
    // zero.
    if (len > 0)
        for (double& c : v) c /= len;
    return v;
}

int append_connector_element(int* elements, int element, int* ier) {
    const host::be_i32 w(element);
    int at = 0;
    return guspus(elements, &w, &at, ier);
}

// The cylinder from the point back along the axis; its defining points are erased again.
int connector_cylinder(const int* model, const double* point, const double* axis, double radius, double length,
                       int* elements, int* ier) {
    const Vec3 v = square_to(axis);
    // Near end, far end and a point on the rim. With point (0,0,0), axis (0,0,1), length 10 and
    // radius 50 they are (0,0,0), (0,0,-10) and (0,50,0). Length multiplies the axis as given, so
    // it is a true distance only for a unit axis.
    const Vec3 ends[3] = {along(point, 0, axis), along(point, -length, axis), along(point, radius, v.data())};
    int points = 0, made[3] = {}, cylinder = 0, own = 0;
    const int four = 4;
    if (gusini(&four, &points, ier)) return host::kFailed;
    bool failed = false;
    for (int k = 0; k < 3 && !failed; ++k) {
        int at = 0;
        failed = giwpt(model, ends[k].data(), &made[k], ier) != 0;
        const host::be_i32 w(made[k]);
        if (!failed) failed = guspus(&points, &w, &at, ier) != 0;
    }
    const host::Fixed<8> kind("C_CYL");
    if (!failed) failed = gj0dcg(model, kind.data(), &points, &cylinder, ier, kind.size()) != 0;
    // A number is zeroed once its point is erased, so the cleanup loop below skips it; points left
    // after a failure keep theirs and are tried there.
    for (int& p : made)
        if (p != 0 && !failed) failed = gieras(model, &p, ier) != 0, p = failed ? p : 0;
    // After a failure the construction points still go, without touching the error returned.
    const int off = 0;
    int previous = 0, ignored = 0;
    gueact(&off, &previous);
    for (int& p : made)
        if (p != 0) gieras(model, &p, &own);
    gusend(&points, &own);
    gueact(&previous, &ignored);
    if (failed) return host::kFailed;
    return append_connector_element(elements, cylinder, ier);
}

}  // namespace

extern "C" int rtcongr(const int* model, const int* object, const char* type, const double* point, const double* axis,
                       const char* symbol, const double* size, const double* thickness, const int* symlist,
                       int* elements, int* ier, std::size_t type_len, std::size_t symbol_len) {
    *ier = 0;
    const int four = 4;
    if (*elements == 0 && gusini(&four, elements, ier)) return host::kFailed;
    double curve = 0, minimum = 0, third = 0, fourth = 0, fifth = 0;
    if (girtol(model, &curve, &minimum, &third, &fourth, &fifth, ier)) return host::kFailed;
    const host::Fixed<40> name(host::CharArg(symbol, symbol_len).raw());
    const std::string_view s = name.text();
    const host::Fixed<8> t(host::CharArg(type, type_len < 8 ? type_len : 8).raw());
    auto make = [&](const double* where, const double* direction, double d1, double d2, std::string_view host_name) {
        const double dimensions[2] = {d1, d2};
        const host::Fixed<8> n(host_name);
        return rtsymmk(model, object, t.data(), where, direction, dimensions, n.data(), symlist, ier, t.size(),
                       n.size());
    };
    const bool sized = *size >= minimum, thick = *thickness >= minimum;
    // These marks ignore the size, so they are drawn even when it is zero. The host name is the
    // first eight characters, such as DOT_EMPT.
    if (s == "DOT_EMPTY" || s == "DOT_FILLED" || s == "X") return make(point, axis, 1.0, 1.0, name.raw().substr(0, 8));
    if (s == "LINE" || s == "CUP_OUT" || s == "CUP_UP" || s == "ARC_OUT" || s == "ARC_UP") {
        if (!sized) return host::kOk;
        // An _UP symbol on an axis pointing down is turned round: CUP_UP on (0,0,-1) is drawn as
        // CUP along (0,0,1).
        const bool upward = s.ends_with("_UP") && axis[2] < 0;
        const double up[3] = {-axis[0], -axis[1], -axis[2]};
        return make(point, upward ? up : axis, *size, 1.0, s == "LINE" ? s : s.substr(0, 3));
    }
    if (s == "DISK") {
        if (!sized) return host::kOk;
        const double radius = *size * 0.5;
        int disk = 0;
        if (gcwpdi(model, point, &radius, axis, &fourth, &disk, ier)) return host::kFailed;
        return append_connector_element(elements, disk, ier);
    }
    if (s == "CYLINDER") {
        if (!sized || !thick) return host::kOk;
        return connector_cylinder(model, point, axis, *size * 0.5, *thickness, elements, ier);
    }
    if (s == "FLANGE") {
        if (!sized || !thick) return host::kOk;
        // The flange starts one thickness back along the axis, and its thickness goes first in the
        // dimensions, ahead of the size.
        const Vec3 base = along(point, -*thickness, axis);
        return make(base.data(), axis, *thickness, *size, "FLANGE");
    }
    return host::fail(ier, kUnknownConnectorSymbol);
}
