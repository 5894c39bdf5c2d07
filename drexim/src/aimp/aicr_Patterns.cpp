// Patterned drafting shapes of DXF hatches: each boundary path rebuilt as DXF lines, arcs,
// ellipses and light polylines, made into temporary host elements by the dispatch, the shape
// built from them and given the host pattern of the hatch's pattern name.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "aimp/aimp.h"
#include "aimp/aimp_records.h"
#include "aitx/aitx.h"
#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxcr.h"
#include "dxf/dxfi.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

namespace {

enum : std::uint16_t { kLine = 0, kCircularArc = 4, kEllipticArc = 11, kSpline = 19, kVertex = 29 };
constexpr double kToRadians = std::numbers::pi / 180.0;

// The parameter of the point of an ellipse seen at an angle (degrees) from its major axis, in
// the same turn as the angle, so that the arc keeps its sweep.
double EllipseParameter(double degrees, double ratio) {
    const double angle = degrees * kToRadians;
    const double t = std::atan2(std::sin(angle), ratio * std::cos(angle));
    const double turn = 2.0 * std::numbers::pi;
    return t + turn * std::round((angle - t) / turn);
}
constexpr double kShapeTolerance = 0.03;

KXX_CODE HostError(int ier, const char* routine) {
    return mpm__SetError(MPM_ISSUENOW, AICR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine, "aicr_DrawPattern");
}
KXX_CODE Boundary() { return mpm__SetError(MPM_ISSUENOW, AICR_HATCHING_BOUNDRY_PROBLEM, MPM_ERROR); }

// The run state of a hatch being built, put back on every way out: temporary mode off, the
// boundary's elements erased (only the shape stays).
class Building {
  public:
    explicit Building(OLM_LIST* record) : record_(record) {
        axtx_ProcessingHatch = 1;
        int ier = 0;
        const int on = 1;
        if (gictmm(&on, &ier) != 0 || ier != 0) failed_ = HostError(ier, "gictmm");
        aimp_TemporaryEntity = 1;
    }
    ~Building() {
        TemporaryOff();
        TakePath();
        int model = axtx__GetVlkModel(), ier = 0;
        for (int e : boundary) gieras(&model, &e, &ier);
        axtx_ProcessingHatch = 0;
    }
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;
    KXX_CODE TemporaryOff() {
        KXX_CODE code = 0;
        if (on_) {
            int ier = 0;
            const int off = 0;
            if (gictmm(&off, &ier) != 0 || ier != 0) code = HostError(ier, "gictmm");
            on_ = false;
        }
        aimp_TemporaryEntity = 0;
        return code;
    }
    KXX_CODE failed() const { return failed_; }
    // Moves the elements the record holds to the boundary; gives how many.
    int TakePath() {
        const std::size_t before = boundary.size();
        if (record_ != nullptr) {
            for (void* e = olm_CycleList(0, record_); e != nullptr; e = olm_CycleList(0, record_)) {
                boundary.push_back(*static_cast<const int*>(e));
            }
            olm_RemoveAll(0, record_);
        }
        return static_cast<int>(boundary.size() - before);
    }
    std::vector<int> boundary;

  private:
    OLM_LIST* record_;
    bool on_ = true;
    KXX_CODE failed_ = 0;
};

// A DXF entity made for the boundary, deleted at the end of its scope.
class BoundaryEntity {
  public:
    ~BoundaryEntity() {
        void* e = nullptr;
        if (ptr != 0 && mda_LockEntity(0, ptr, &e) == 0) mda_UnlockEntity(MDA_UNLOCK_DELETE, ptr);
    }
    MDA_PTR ptr = 0;
};

// The object coordinate system of a hatch: its boundary's points and directions in the world.
class Ocs {
  public:
    explicit Ocs(const double* extrusion) {
        for (int k = 0; k < 3; ++k) up[k] = extrusion != nullptr ? extrusion[k] : (k == 2 ? 1.0 : 0.0);
        double n[3] = {up[0], up[1], up[2]};
        if (axtx_ArbitraryAxisAlgorithm(n, axes_) != 0) {
            up[0] = up[1] = 0, up[2] = 1;
            axtx_ArbitraryAxisAlgorithm(up, axes_);
        }
    }
    void World(const double* p, double* w) const {
        for (int k = 0; k < 3; ++k) w[k] = p[0] * axes_[k] + p[1] * axes_[4 + k];
    }
    double up[3];

  private:
    double axes_[12];
};

// The DXF entity of one segment, or of a path's vertices once its last one is met (*skip while
// they are gathered). Lines and ellipses are given in the world, arcs and polylines in the
// hatch's object system.
KXX_CODE Segment(const dxf_hatch_path& path, MDA_COUNT k, const Ocs& ocs, std::vector<double>* points,
                 std::vector<double>* bulges, MDA_PTR* out, bool* skip) {
    const double* kUp = ocs.up;
    const dxf_hatch_path_seg& s = path.seg[k];
    const int model = axtx_DXFModel;
    *skip = false;
    switch (s.selector) {
        case kLine: {
            double a[3], b[3];
            ocs.World(s.line.start, a);
            ocs.World(s.line.end, b);
            return dxcr_Line(0, 0, a, b, kUp, 0.0, model, out);
        }
        // A clockwise edge holds the angles of its ends as seen from below (360 less the angle):
        // the same arc counter-clockwise runs from the complement of its end to that of its start.
        case kCircularArc: {
            const double c[3] = {s.carc.center[0], s.carc.center[1], 0};
            const bool ccw = s.carc.isccw != 0;
            return dxcr_Arc(0, 0, c, s.carc.radius, ccw ? s.carc.startangle : 360.0 - s.carc.endangle,
                            ccw ? s.carc.endangle : 360.0 - s.carc.startangle, kUp, model, out);
        }
        case kEllipticArc: {
            double c[3], axis[3];
            ocs.World(s.earc.center, c);
            ocs.World(s.earc.axisendpt, axis);
            const bool ccw = s.earc.isccw != 0;
            // The segment holds the angles of its ends in degrees, an ELLIPSE its parameters.
            const double start = EllipseParameter(ccw ? s.earc.startangle : 360.0 - s.earc.endangle,
                                                  s.earc.minmajratio);
            const double end = EllipseParameter(ccw ? s.earc.endangle : 360.0 - s.earc.startangle,
                                                s.earc.minmajratio);
            return dxcr_Ellipse(0, 0, c, axis, s.earc.minmajratio, start, end, kUp, model, out);
        }
        case kVertex: {
            points->push_back(s.pline.vertex[0]);
            points->push_back(s.pline.vertex[1]);
            bulges->push_back(s.pline.bulge);
            if (k + 1 < path.nseg) {
                *skip = true;
                return 0;
            }
            const short flag = path.seg[0].pline.closed != 0 ? 512 : 0;
            const std::vector<double> widths(points->size(), 0.0);
            const int n = static_cast<int>(bulges->size());
            KXX_CODE code = dxcr_LWPolyline(0, 0, flag, 1.0, 0.0, 0.0, n, points->data(), bulges->data(),
                                            widths.data(), model, out);
            // The vertices lie in the hatch's object system.
            void* e = nullptr;
            if (code == 0) code = mda_LockEntity(MDA_LOCK_WRITE, *out, &e);
            if (code == 0) {
                std::copy_n(kUp, 3, dxfi__Entity(e)->dxfhdr.extrusion);
                code = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, *out);
            }
            return code;
        }
        default:
            *skip = true;
            return 0;
    }
}

}  // namespace

bool aicr__PatternLeftOut = false;

KXX_CODE aicr_DrawPattern(OLM_LIST* map_info, const char* name, std::int16_t /*solid_fill*/,
                          int path_count, const void* paths, const double* extrusion, int model,
                          int* shape) {
    const Ocs ocs(extrusion);
    const AIMP_NEW_LIST list(map_info);
    Building building(map_info);
    if (KXX_CODE code = building.failed(); code != 0) return code;
    if (!list.ok() || path_count < 1) return Boundary();
    const auto* all = static_cast<const dxf_hatch_path*>(paths);
    std::vector<int> counts;
    try {
        counts.reserve(static_cast<std::size_t>(path_count));
    } catch (const std::bad_alloc&) {
        return mpm__SetError(MPM_ISSUENOW, AICR_MEMORY_ERR, MPM_ERROR);
    }
    for (int p = 0; p < path_count; ++p) {
        const dxf_hatch_path& path = all[p];
        std::vector<double> points, bulges;
        for (MDA_COUNT k = 0; k < path.nseg; ++k) {
            if (path.seg[k].selector == kSpline) return Boundary();
            BoundaryEntity made;
            bool skip = false;
            if (KXX_CODE code = Segment(path, k, ocs, &points, &bulges, &made.ptr, &skip); code != 0) return code;
            if (skip) continue;
            if (aitx_DispatchEntity(made.ptr, map_info) != 0) return Boundary();
        }
        counts.push_back(building.TakePath());
    }
    if (KXX_CODE code = building.TemporaryOff(); code != 0) return code;
    int ier = 0;
    const double tolerance = kShapeTolerance;
    if (gidshu(&model, &path_count, counts.data(), building.boundary.data(), &tolerance, shape, &ier) != 0 ||
        ier != 0) {
        return HostError(ier, "gidshu");
    }
    // The host pattern of the hatch's pattern name; a name the host does not know leaves the
    // shape without a pattern.
    const void* mapped = axtx_PatternTable != nullptr
                             ? axtx__GetAttribute(AXTX_MAP_IMPORT, axtx_PatternTable, AXTX_TF_PATTERN, name)
                             : nullptr;
    aicr__PatternLeftOut = true;
    if (mapped == nullptr) return 0;
    char padded[16];
    axtx_CStringToFortran(static_cast<const char*>(mapped), 16, padded);
    int pattern = 0;
    if (girpan(padded, &pattern, &ier, sizeof padded) != 0 || ier != 0) return 0;
    aicr__PatternLeftOut = false;
    const int hatching = 0;
    if (gicpsh(&model, shape, &pattern, &hatching, &ier) != 0 || ier != 0) return HostError(ier, "gicpsh");
    return 0;
}
