// The walk of a bulged polyline: a vertex with a bulge starts an arc to the next vertex, a vertex
// without one starts a straight run that takes every vertex up to and including the next one
// with a bulge. Arcs stay in object coordinates under the object coordinate system's matrix; the
// points of straight runs are carried into the world.
#include <cmath>
#include <vector>

#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mpm/mpm.h"

namespace {

// A bulge this small cannot bend its segment: the arc would have no angle to run over. One that
// is not a number still bends it, and its arc is refused.
bool Bent(double bulge) { return !(std::fabs(bulge) <= 1e-13); }

}  // namespace

KXX_CODE dgdx__BulgeChainToGDX(MDA_PTR orig, const double* ocs,
                               std::vector<DGDX_BULGE_VERTEX> vertices, bool closed, int model,
                               MDA_PTR* out) {
    *out = 0;
    if (vertices.size() < 2) return mpm__IssueError(0, DGDX_INVALID_DXF_POLYLINE, MPM_ERROR);
    // The closing segment takes the bulge of the last vertex.
    if (closed) vertices.push_back(vertices.front());
    const std::size_t n = vertices.size();
    // Room for the most members and the longest run the chain can hold, taken once.
    std::vector<MDA_PTR> members;
    members.reserve(n - 1);
    std::vector<double> points;
    points.reserve(3 * n);
    const auto fail = [&](KXX_CODE rc) {
        for (MDA_PTR m : members) mda__FreePtr(0, m);
        return rc;
    };
    for (std::size_t i = 0; i + 1 < n;) {
        const DGDX_BULGE_VERTEX& v = vertices[i];
        MDA_PTR member = 0;
        if (Bent(v.bulge)) {
            // A repeated vertex has no arc to bend: its segment is passed by, not the polyline.
            const double* w = vertices[i + 1].point;
            if (std::hypot(w[0] - v.point[0], w[1] - v.point[1]) <= gdx_Tol(MODEL_SPACE_PNT_TOL)) {
                ++i;
                continue;
            }
            double center[3], start[2], end[2];
            dgdx__ArcFromBulgeAndPoints(0, v.bulge, v.point, vertices[i + 1].point, center, start,
                                        end);
            center[2] = v.point[2];
            if (const KXX_CODE rc =
                    dgdx__MakeBulgeArc(0, orig, ocs, center, start, end, model, &member))
                return fail(rc);
            members.push_back(member);
            // Clockwise: the arc is made counter-clockwise and turned round.
            if (v.bulge < 0.0)
                if (const KXX_CODE rc = gdx_ReverseCurve(0, member)) return fail(rc);
            ++i;
            continue;
        }
        points.assign(v.point, v.point + 3);
        std::size_t j = i;
        do {
            ++j;
            points.insert(points.end(), vertices[j].point, vertices[j].point + 3);
        } while (!Bent(vertices[j].bulge) && j + 1 < n);
        gdx_ApplyMatrix3D(0, static_cast<int>(points.size() / 3), ocs, points.data(),
                          points.data());
        if (const KXX_CODE rc = gcr_Polyline2(0, orig, static_cast<int>(points.size() / 3),
                                              points.data(), model, &member))
            return fail(rc);
        members.push_back(member);
        i = j;
    }
    if (members.empty()) return mpm__IssueError(0, DGDX_INVALID_DXF_POLYLINE, MPM_ERROR);
    if (members.size() == 1) {
        *out = members.front();
        return 0;
    }
    const double tolerances[4] = {gdx_Tol(MODEL_SPACE_PNT_TOL), gdx_Tol(ANGLE_TOL),
                                  gdx_Tol(CURVATURE_TOL), gdx_Tol(DERIVATIVE_TOL)};
    if (const KXX_CODE rc = gcr_CompCurve2(0, orig, tolerances, static_cast<int>(members.size()),
                                           members.data(), nullptr, nullptr, model, out))
        return fail(rc);
    return 0;
}
