// SIMPLIFY: the automatic reference surface, a patch over the skin's boundary box in the plane of
// the analysis's frame, and the re-orientation of a surface.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/kernel/patch_surfaces.h"
#include "host/kernel/reference_patches.h"
#include "host/kernel/support_services.h"
#include "host/kernel/vector_lengths.h"
#include "host/kernel/face_sampling.h"
#include "host/drafting/services.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/dialogue/simplify.h"

namespace {

using skinf::simplify::Sknmac;

constexpr int kReferenceModel = 1;
constexpr int kAutoReferenceFailed = 20157;
// The frame routine's mode, its element types (pairs of type and 0) and its option.
constexpr int kFrameMode = 3, kFrameOption = 2;
constexpr int kFrameTypes[12] = {274, 0, 8467, 0, 74004, 0, 1122581, 0, 2171157, 0, 18948374, 0};
constexpr double kPlaneStart = 1.0e6, kBoxStart = 10000.0, kCentreFactor = 0.5, kUMargin = 0.5;
constexpr int kSurfaceDataType = 6;

// The work tables of one automatic build, freed whatever its end.
struct ReferenceWork {
    int boundary = 0, members = 0, conversion = 0;
    ~ReferenceWork() {
        int e = 0;
        if (boundary) gusend(&boundary, &e);
        if (members) giares(&members, &e);
        if (conversion) detes(&conversion, &e);
    }
};

// Widens a box (minimum x, y, z then maximum) by a point.
void widen_box(double* box, const double* p) {
    for (int k = 0; k < 3; ++k) box[k] = std::min(box[k], p[k]), box[3 + k] = std::max(box[3 + k], p[k]);
}

// The box of the skin's boundary in the frame F: the two ends of each member of each boundary
// curve, carried into the frame.
int boundary_box(const Sknmac& s, const double* frame, ReferenceWork& w, double* box, int* ier) {
    if (gsmisk(&kReferenceModel, &s.skin, &w.boundary, ier)) return 1;
    int curves = 0;
    if (accpil(&w.boundary, &curves, ier)) return 1;
    for (int c = 1; c <= curves; ++c) {
        int curve = 0, count = 0, index = 0;
        if (host::read_handle(w.boundary, c, &curve, ier) || gsntcc(&kReferenceModel, &curve, &count, ier)) return 1;
        if (w.members) giares(&w.members, ier), w.members = 0;
        if (giali4(host::kernel::dynar(), &count, &w.members, &index, ier)) return 1;
        int* members = host::kernel::dynar_at<int>(index + 1);
        if (gsctcc(&kReferenceModel, &curve, &count, members, ier)) return 1;
        for (int k = 0; k < count; ++k) {
            double ends[2][3], carried[3];
            if (ysrxyz(&kReferenceModel, &members[k], ends[0], ends[1], ier)) return 1;
            for (const double* p : ends) {
                xptpln(frame, p, carried);
                widen_box(box, carried);
            }
        }
    }
    return 0;
}

// A point of the frame carried back into the model (the frame's rows are unit and square).
void from_frame(const double* frame, const double* p, double* out) {
    for (int k = 0; k < 3; ++k) out[k] = frame[k] * p[0] + frame[3 + k] * p[1] + frame[6 + k] * p[2];
}

// The plane through the box's centre: its normal W from the frame's second and third rows, its
// first axis the unit axis that lies most in it, its second axis across both. The box is the
// frame's: its centre and corners go back into the model.
int reference_plane(const double* frame, double* box, double* plane, int* ier) {
    double centre[3], w[3], first[3] = {}, second[3], middle[3], corners[6];
    for (int k = 0; k < 3; ++k) middle[k] = (box[k] + box[3 + k]) * kCentreFactor;
    from_frame(frame, middle, centre);
    from_frame(frame, box, corners);
    from_frame(frame, box + 3, corners + 3);
    std::copy(corners, corners + 6, box);
    parbis(frame + 3, frame + 6, w);
    const int three = 3;
    double best = -1.0;
    for (int a = 0; a < 3; ++a) {
        double axis[3] = {}, in_plane[3];
        axis[a] = 1.0;
        ynjovh(&three, w, axis, in_plane);
        if (const double l = vor(in_plane, &three); l > best) best = l, std::copy(in_plane, in_plane + 3, first);
    }
    parbis(w, first, second);
    return giuvpl(centre, first, second, plane, ier);
}

// The surface's extents in the plane: the box corners' u and v, widened by half of |umax| along u
// and by |vmax| along v.
void reference_extents(const double* plane, const double* box, double* limits) {
    double u[2], v[2];
    for (int c = 0; c < 2; ++c) {
        const double* corner = box + 3 * c;
        u[c] = v[c] = 0.0;
        // The plane record: origin, first and second axis of x, then of y, then of z.
        for (int k = 0; k < 3; ++k) {
            u[c] += (corner[k] - plane[3 * k]) * plane[3 * k + 1];
            v[c] += (corner[k] - plane[3 * k]) * plane[3 * k + 2];
        }
    }
    const double umin = std::min(u[0], u[1]), umax = std::max(u[0], u[1]);
    const double vmin = std::min(v[0], v[1]), vmax = std::max(v[0], v[1]);
    limits[0] = umin - kUMargin * std::abs(umax);
    limits[1] = umax + kUMargin * std::abs(umax);
    limits[2] = vmin - std::abs(vmax);
    limits[3] = vmax + std::abs(vmax);
}

// The automatic build: the plane and its limited surface, converted into a bicubic patch,
// oriented and shown; the previous automatic surface and plane go.
int build_reference(Sknmac& s, int* ier) {
    ReferenceWork w;
    double frame[9];
    if (ynlalh(&kFrameMode, s.pointWorkDesc, skinf::simplify::point_table(s), kFrameTypes, &kFrameOption, frame, ier))
        return 1;
    double box[6] = {kBoxStart, kBoxStart, kBoxStart, -kBoxStart, -kBoxStart, -kBoxStart};
    if (boundary_box(s, frame, w, box, ier)) return 1;
    double plane[9], limits[4] = {kPlaneStart, -kPlaneStart, kPlaneStart, -kPlaneStart};
    int plane_elem = 0, limited = 0, surface = 0;
    if (reference_plane(frame, box, plane, ier) || defpl(&kReferenceModel, plane, &plane_elem, ier)) return 1;
    // Made elements go with a failure further on.
    const auto drop = [&](int code) {
        skinf::simplify::erase_word(limited);
        skinf::simplify::erase_word(surface);
        skinf::simplify::erase_word(plane_elem);
        return code;
    };
    reference_extents(plane, box, limits);
    if (ysmtps(&kReferenceModel, &plane_elem, limits, &limited, ier)) return drop(1);
    int ref = 0, index = 0, size = 0, base = 0;
    const int reals = 3, count = kPatchTableReals, degree = 3, data = kDataBlock;
    double poles[kPatchDegreeArray * kPatchDegreeArray] = {}, work[kPatchDegreeArray * kPatchDegreeArray] = {};
    if (giucnz(&limited, &ref, ier)) return drop(1);
    if (!adres1(&ref, &data, &index, &size)) {
        *ier = host::model::err::kNoSuchElement;
        return drop(1);
    }
    if (altes(host::kernel::dynar(), &reals, &count, &base, &w.conversion, ier) || pchbez(&index, &base, ier) ||
        augdg2(&degree, &degree, poles, work, ier) || calins(&base, ier) ||
        defsur(&kReferenceModel, &base, &surface, ier) || sknori(&surface, ier))
        return drop(1);
    // The construction plane and the limited plane go with the patch made; so does an earlier
    // automatic surface, which the new one replaces.
    s.autoRefPlane = plane_elem;
    skinf::simplify::erase_word(limited);
    skinf::simplify::erase_word(s.autoRefPlane);
    skinf::simplify::erase_word(s.autoRefSurface);
    s.autoRefSurface = surface;
    if (giucnz(&surface, &ref, ier) || visele(&ref, ier)) return 1;
    return 0;
}

}  // namespace

extern "C" {

int sknaut() {
    using namespace skinf::simplify;
    Sknmac& s = sknmac();
    s.autoRefMode = 1;
    s.refFlag2 = s.refFlag3 = 0;
    int ier = 0;
    const int absolute = 1, back = 0;
    if (gicaxm(&kReferenceModel, &absolute, &ier)) return 1;
    if (manual_reference()) {
        s.autoRefMode = 0;
        gicaxm(&kReferenceModel, &back, &ier);
        return 0;
    }
    const int failed = build_reference(s, &ier);
    int e = 0;
    gicaxm(&kReferenceModel, &back, &e);
    if (!failed) return 0;
    int code = kAutoReferenceFailed;
    gueror(&code);
    return 1;
}

int sknori(const int* surface, int* ier) {
    int ref = 0, index = 0, size = 0, kind = 0, table = 0, base = 0;
    const int data = kDataBlock, items = 3;
    if (giucnz(surface, &ref, ier)) return 1;
    if (!adres1(&ref, &data, &index, &size)) return *ier = host::model::err::kNoSuchElement, 1;
    if (vansp(&ref, &kind, ier)) return 1;
    const auto release = [&](int result) {
        int e = 0;
        if (table) detes(&table, &e);
        return result;
    };
    if (altes(host::kernel::dynar(), &items, &size, &base, &table, ier)) return release(1);
    double* values = host::kernel::dynar_at<double>(base);
    int count = 0;
    if (kind == host::model::kind::kPlanarForm) {
        if (reosrf(&ref, values, &count, ier)) return release(1);
    } else {
        // The patch records this store makes run u along a row and v across: as they are, they
        // are oriented; the rewrite carries their words unchanged.
        const auto area = host::model::data_area();
        for (int k = 0; k < size; ++k) values[k] = host::model::get_real(area[std::size_t(index - 1 + k)]);
        count = size;
    }
    if (kind == kSurfaceDataType)
        for (int k = 3; k < 6 && k < count; ++k) values[k] = -values[k];
    const int flag = 0, mode = 0;
    if (moddes(&ref, &data, &count, values, &flag, nullptr, ier) || surdes(&ref, &mode, ier)) return release(1);
    return release(0);
}

}  // extern "C"
