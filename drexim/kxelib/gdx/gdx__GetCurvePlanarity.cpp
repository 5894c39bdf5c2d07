#include <cmath>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

namespace {
void gdx__SetNormal(double* normal, double x, double y, double z) {
    normal[0] = x, normal[1] = y, normal[2] = z;
}

// Conic and arc: the plane of their own frame, placed by the matrix.
void gdx__FramePlane(const double* matrix, double z, int* xy_planar, double* d, double* normal) {
    gdx__SetNormal(normal, 0, 0, 1);
    *xy_planar = 1;
    *d = z;
    if (matrix == nullptr) return;
    double n[3];
    gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, matrix, mth__ZNormal, n);
    if (1.0 - std::fabs(n[2]) <= gdx_Tol(NORMAL_MAG_TOL)) {
        *d = z + matrix[11];
        return;
    }
    *xy_planar = 0;
    gdx__SetNormal(normal, n[0], n[1], n[2]);
    const double t[3] = {matrix[3], matrix[7], matrix[11]};
    *d = z + mth_DotVector(3, n, t);
}

// The answer of a NURBS curve from its stored flags; P0 its first point.
void gdx__NurbsPlane(const gdx_nurb_curve* c, const double* P0, int* planar, int* xy_planar,
                     double* d, double* normal) {
    const double* pn = c->plane_normal;
    const double s = pn[2] < 0 ? -1.0 : 1.0;
    const bool flat = 1.0 - std::fabs(pn[2]) < gdx_Tol(NORMAL_MAG_TOL);
    *planar = c->planar ? 1 : 0;
    if (c->planar) gdx__SetNormal(normal, pn[0], pn[1], pn[2]);
    if (c->xy_planar || flat) {
        *xy_planar = 1;
        const double sign = c->xy_planar && !c->planar ? 1.0 : s;
        gdx__SetNormal(normal, 0, 0, sign);
        *d = sign * P0[2];
    } else if (c->planar) {
        *d = mth_DotVector(3, normal, P0);
    }
}

// Whether every point drawn for the composite will stand at one height: members that are
// polylines with all their points at it, or arcs whose own plane is level at it. Anything else
// leaves the question to the points themselves. Only members before the first that is not level
// are read, all of which draw without a posting: a member that cannot be read fails here as the
// drawing would fail on it, reported once, and a failed release is the query's status.
KXX_CODE gdx__MembersAtOneHeight(const gdx_comp_curve* cc, bool* level_all, double* height) {
    *level_all = false;
    if (cc->num_of_curves < 1 || cc->continuity == -1 || !gdx__CompArraysHoldCount(cc)) return 0;
    bool first = true;
    double span = 0.0;  // summed as the drawing shares out its parameters, which refuses none
    const auto at = [&](double z) {
        if (first) *height = z, first = false;
        return std::isfinite(z) && z == *height;
    };
    for (int i = 0; i < cc->num_of_curves; ++i) {
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, cc->curves[i])) return rc;
        bool level = false;
        if (lock.tf() == GDX_POLYLINE_TF) {
            const auto* p = lock.as<gdx_polyline>();
            level = p->num_of_pnts >= 1 && p->points != nullptr;
            for (int k = 0; k < p->num_of_pnts && level; ++k) level = at(p->points[3 * k + 2]);
        } else if (lock.tf() == GDX_ARC_TF) {
            const auto* a = lock.as<gdx_arc>();
            const double* m = a->matrix;
            // Under a matrix with no x and y in its z row, finite x and y add exact zeros.
            const double reach = std::fabs(a->radius);
            level = std::isfinite(a->start_angle) && std::isfinite(a->end_angle) &&
                    std::fabs(a->center[0]) + reach < 1e300 &&
                    std::fabs(a->center[1]) + reach < 1e300 &&
                    (m == nullptr || (m[8] == 0.0 && m[9] == 0.0));
            if (level) {
                double p[3] = {a->center[0], a->center[1], a->z_depth};
                if (m != nullptr) gdx_ApplyMatrix3D(0, 1, m, p, p);
                level = at(p[2]);
            }
        }
        double b[2];  // the bounds of a polyline or an arc are read without a failure
        if (level && gdx__GetCurvePBounds(0, lock.get(), b) == 0)
            span += b[1] - b[0];
        else
            level = false;
        if (const KXX_CODE rc = lock.release()) return rc;
        if (!level) return 0;
    }
    *level_all = !(span < gdx_Tol(ZERO_TOL));
    return 0;
}

struct GdxPlaneStop {
    double tol;
    bool stopped;
    std::int32_t from = 1;  // the interior points before it are settled and collinear
};

// All points but the last of those drawn so far are final: a triple among them that is not
// collinear settles the answer. Points found settled and collinear stay so as the run grows.
bool gdx__PlaneSettled(gdx_approx_data* ws) {
    auto* stop = static_cast<GdxPlaneStop*>(ws->enough_arg);
    stop->stopped =
        mth__PlaneTripleAmong(ws->points.data(), ws->num_of_pnts - 1, stop->tol, &stop->from);
    return stop->stopped;
}
}  // namespace

KXX_CODE gdx__GetCurvePlanarity(int options, void* entity, double tol, int* planar, int* xy_planar,
                                double* d, double* normal) {
    *planar = *xy_planar = 0;
    gdx__SetNormal(normal, 0, 0, 0);
    switch (gdx__EntityTF(entity)) {
        case GDX_CONIC_TF: {
            const auto* c = static_cast<gdx_conic*>(entity);
            *planar = 1;
            gdx__FramePlane(c->matrix, c->coeffs[4], xy_planar, d, normal);
            return 0;
        }
        case GDX_ARC_TF: {
            const auto* a = static_cast<gdx_arc*>(entity);
            *planar = 1;
            gdx__FramePlane(a->matrix, a->z_depth, xy_planar, d, normal);
            return 0;
        }
        case GDX_NURB_CURVE_TF: {
            auto* c = static_cast<gdx_nurb_curve*>(entity);
            if (const KXX_CODE rc = gdx_SetNurbCurvePlanarFlag(0, c, tol)) return rc;
            double P0[3];
            gdx__GetNurbCurveCtrlPoint(c, 0, P0);
            gdx__NurbsPlane(c, P0, planar, xy_planar, d, normal);
            return 0;
        }
        case GDX_SPLINE_CURVE_TF: {
            auto* s = static_cast<gdx_spline_curve*>(entity);
            // The temporary NURBS form is made in the spline's own model.
            if (s->hdr.db_ptr == 0) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
            const char saved = s->xy_planar;
            s->xy_planar = 0;
            GDX_OUT out{};
            const KXX_CODE rc =
                gdx__ParmSplToNurbCurve(0, mda_PtrModel(s->hdr.db_ptr), s, tol, &out);
            s->xy_planar = saved;
            if (rc != 0) return rc;
            // A spline parallel to z = 0 is reported with the upward normal, its height taken
            // from the first weighted control point.
            const auto* c = static_cast<gdx_nurb_curve*>(out.entity);
            const double* P = c->ctrl_pts;
            const double* pn = c->plane_normal;
            const bool flat = c->xy_planar || 1.0 - std::fabs(pn[2]) < gdx_Tol(NORMAL_MAG_TOL);
            *planar = c->planar ? 1 : 0;
            if (c->planar) gdx__SetNormal(normal, pn[0], pn[1], pn[2]);
            if (flat) {
                *xy_planar = 1;
                *d = P[2];
                if (c->planar) gdx__SetNormal(normal, 0, 0, 1);
            } else if (c->planar) {
                *d = mth_DotVector(3, normal, P);
            }
            gdx__Discard(out.entity);
            return 0;
        }
        case GDX_POLYLINE_TF: {
            const auto* p = static_cast<gdx_polyline*>(entity);
            *planar = p->planar ? 1 : 0;
            if (p->xy_planar ||
                (p->planar && 1.0 - std::fabs(p->plane_normal[2]) <= gdx_Tol(NORMAL_MAG_TOL))) {
                *xy_planar = 1;
                gdx__SetNormal(normal, 0, 0, 1);
                *d = p->num_of_pnts > 0 ? p->points[2] : 0.0;
            } else if (p->planar) {
                gdx__SetNormal(normal, p->plane_normal[0], p->plane_normal[1], p->plane_normal[2]);
                if (p->num_of_pnts > 0) *d = mth_DotVector(3, normal, p->points);
            }
            return 0;
        }
        case GDX_COMP_CURVE_TF: {
            EAM_ATTR_INFO info{};
            gdx_InitAttrInfo(0, &info);
            if (const KXX_CODE rc = gdx_AllocateApprox(GDX_APPROX_KEEP, -1, -1, 0, &info))
                return rc;
            gdx_SetLinearApproxAttrProc(0);
            gdx_SetLinearApproxMethod(3);
            gdx_SetLinearApproxTol(0.0);
            gdx_SetLinearApproxPntsPerSeg(20);
            gdx_SetLinearApproxPointType(GDX_APPROX_POINTS);
            // Points all at one height within the tolerance of z = 0 only ask whether they are
            // collinear: the drawing ends once points that are final show they are not.
            const auto* cc = static_cast<const gdx_comp_curve*>(entity);
            GdxPlaneStop stop{tol, false, 1};
            double height = 0.0;
            bool level = false;
            if (const KXX_CODE rc = gdx__MembersAtOneHeight(cc, &level, &height)) {
                gdx__FreeApprox();
                return rc;
            }
            if (level && std::fabs(height) <= tol) {
                gdx__ApproxData->enough = gdx__PlaneSettled;
                gdx__ApproxData->enough_for = cc;
                gdx__ApproxData->enough_arg = &stop;
            }
            // The plane is fitted to the points where the workspace keeps them.
            const KXX_CODE rc = gdx__ApproxCurve(options, entity);
            int r = 0;
            double z0 = 0.0;
            bool any = false;
            if (rc == 0 && stop.stopped) {
                gdx__SetNormal(normal, 0, 0, 1);
                *d = 0.0;
                r = 2;
            } else if (rc == 0) {
                const gdx_approx_data* ws = gdx__ApproxData;
                const double* pts = ws->points.data();
                const int n = ws->num_of_pnts;
                any = n > 0;
                if (any) z0 = pts[2];
                r = mth_PointsInPlane(0, pts, n, tol, normal, d);
            }
            gdx__FreeApprox();
            if (rc != 0) return rc;
            if (r == 0 || r == -1) return 0;
            if (r == 2 || r == -2 || 1.0 - std::fabs(normal[2]) <= gdx_Tol(NORMAL_MAG_TOL)) {
                *planar = r == -2 ? 0 : 1;
                *xy_planar = 1;
                gdx__SetNormal(normal, 0, 0, 1);
                if (!*planar && any) *d = z0;
            } else {
                *planar = 1;
            }
            return 0;
        }
        case GDX_OFFSET_CURVE_TF:
            return gdx_GetCurvePlanarity(0, static_cast<gdx_offset_curve*>(entity)->curve, tol,
                                         planar, xy_planar, d, normal);
        default:
            return mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
    }
}
