// The view of a sheet-metal part in the plane of its flat pattern: the part picked or the current
// one, its plane from the drafting module or the sheet-metal application, the isometric axes
// when that plane faces the isometric direction, and the view linked back to the part.
#include <cmath>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/sheet_metal.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/create/creation_course.h"
#include "viewgen/create/half_made.h"
#include "viewgen/params/messages.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

constexpr int kPartElementType = 17;
constexpr int kNoModulePlane = 18462;
constexpr int kNoFlatPattern = 20117;
constexpr int kNoFlatPlane = 20118;

// Where the plane came from, which decides how the view is linked to the part.
enum class FlatPlaneSource { kDraftingModule, kSheetMetal };

struct FlatPattern {
    int part = 0, second = 0;
    FlatPlaneSource source = FlatPlaneSource::kSheetMetal;
    double data[9] = {};
};

// Reads the plane's nine values and erases the plane element the call made.
int take_flat_plane(int plane, FlatPattern* f, int* ier) {
    if (viewgen::read_reals(&kModel, &plane, 9, f->data, ier)) {
        // Unread, the plane goes all the same: nothing else would erase it.
        viewgen::erase_quietly(plane);
        return host::kFailed;
    }
    return gieras(&kModel, &plane, ier);
}

int sheet_metal_plane(FlatPattern* f, int* ier) {
    int plane = 0;
    if (a8plvw(&kModel, &f->part, &plane, &f->second, ier)) return host::kFailed;
    if (f->second == 0) {
        int type = 0, form = 0, quiet = 0;
        girtps(&kModel, &f->part, &type, &form, &quiet);
        *ier = kNoFlatPattern;
        viewgen::attach_parameters(ier, {f->part, type, form}, {});
        return host::kFailed;
    }
    if (plane == 0) {
        char ident[80];
        int len = 0, quiet = 0;
        giride(&kModel, &f->part, &len, ident, &quiet, sizeof ident);
        *ier = kNoFlatPlane;
        viewgen::attach_parameters(ier, {}, {std::string_view(ident, std::size_t(len < 0 ? 0 : len > 80 ? 80 : len))});
        return host::kFailed;
    }
    f->source = FlatPlaneSource::kSheetMetal;
    return take_flat_plane(plane, f, ier);
}

// The part and its flat pattern's plane; found false when there is no part to show.
int flat_pattern(FlatPattern* f, bool* found, int* ier) {
    *found = false;
    // A part picked is the selection's element: this host's picks need not hold a value row.
    int picked = 0, second = 0;
    if (viewgen::look_up("SHX_PART", ier) || gmisel(&viewgen::a1sapi().id, &picked, &second, ier))
        return host::kFailed;
    if (picked != 0) {
        f->part = picked;
        int type = 0, form = 0;
        if (girtps(&kModel, &f->part, &type, &form, ier)) return host::kFailed;
        if (type == kPartElementType) {
            int plane = 0, status = 0;
            if (a10smp(&kModel, &f->part, &plane, &status, ier)) return host::kFailed;
            if (status <= 0) {
                f->source = FlatPlaneSource::kDraftingModule;
                *found = true;
                return take_flat_plane(plane, f, ier);
            }
            if (status != kNoModulePlane) {
                *ier = status;
                return host::kFailed;
            }
            guerjo();
        }
    } else {
        int flag = 0;
        if (a8part(&kModel, &f->part, &flag, ier)) return host::kFailed;
        if (flag == 0 || f->part == 0) return host::kOk;
    }
    *found = true;
    return sheet_metal_plane(f, ier);
}

// The plane at the origin whose normal is (-1, -1, -1) / sqrt 3, within the tolerance.
bool faces_isometric(const double* d, double tolerance) {
    const double u[3] = {d[1], d[4], d[7]}, v[3] = {d[2], d[5], d[8]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double s = std::sqrt(3.0) / 3.0;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(d[3 * i]) > tolerance || std::fabs(n[i] + s) > tolerance) return false;
    return true;
}

int create_flat_pattern_view(viewgen::PlaneViewRun& r) {
    int& ier = r.ier;
    double tol[5] = {};
    if (girtol(&kModel, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], &ier)) return host::kFailed;
    FlatPattern f;
    bool found = false;
    if (flat_pattern(&f, &found, &ier) || !found) return found ? host::kFailed : host::kOk;
    const bool isometric = faces_isometric(f.data, tol[1]);
    if (viewgen::has_value("SELSPACE", &ier)) return host::kFailed;
    const char* position_key = viewgen::a1sapi().integer > 0 ? "POS_SPCV" : "ALL_POSI";
    double p[2] = {};
    if (viewgen::look_up(position_key, &ier) || viewgen::read_selected_position(viewgen::a1sapi().id, p, &ier))
        return host::kFailed;
    int cur[6] = {};
    if (gircur(&kModel, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], &ier)) return host::kFailed;
    const double* d = f.data;
    viewgen::PlaneViewSpec s{{d[0], d[3], d[6]}, {d[1], d[4], d[7]}, {d[2], d[5], d[8]},
                             {d[1], d[4], d[7]}, {d[2], d[5], d[8]}, true, {p[0], p[1]}, cur[4], 3, {}};
    if (isometric) {
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, iu[3] = {-1, 1, 0}, iv[3] = {-1, -1, 2};
        std::memcpy(s.u, x, sizeof x);
        std::memcpy(s.v, y, sizeof y);
        std::memcpy(s.place_u, iu, sizeof iu);
        std::memcpy(s.place_v, iv, sizeof iv);
    }
    s.link = [&f](int view, int* e) {
        return f.source == FlatPlaneSource::kDraftingModule ? a10smw(&kModel, &f.part, &view, e)
                                                            : a8cpvw(&kModel, &f.second, &view, e);
    };
    return viewgen::make_view_on_plane(s, r);
}

}  // namespace

extern "C" {

int a1tcvu() {
    viewgen::PlaneViewRun r;
    if (create_flat_pattern_view(r) && (r.created != 0 || r.bplane != 0))
        viewgen::remove_half_made_view(r.created, r.bplane, nullptr, r.identifier, r.plane_before);
    // This step shows 20100 to 20118 as the creation errors are, but for the link message 20115.
    if (!r.reported && r.ier >= 20100 && r.ier <= 20118 && r.ier != 20115) {
        const int eight = 8;
        guedis(&r.ier, &eight);
    } else if (!r.reported && r.ier != 0) {
        gueror(&r.ier);
    }
    if (r.marker_removed) viewgen::put_marker_back();
    return 0;
}

}  // extern "C"
