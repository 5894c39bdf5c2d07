#pragma once
// Tessellation of offset surfaces: meshes and lines by the kind of the base, the piece tests and
// halvings they refine with, and the helpers they share. The base is locked by the caller and
// the offset distance is passed beside it.
#include <vector>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_surface_int.h"

// ---- The offset surface as a whole -----------------------------------------------------------
KXX_CODE gdx__ApproxOffsetSurf(int options, const gdx_offset_surf* surface);
// A torus offset is the torus with its minor radius grown by the distance.
KXX_CODE gdx__ApproxOffsetTorus(int options, gdx_torus* base, double distance);

// ---- Meshes by base kind: u_mesh lines of constant u, then v_mesh of constant v ---------------
KXX_CODE gdx__ApproxOffsetPlane(int options, const gdx_plane* base, double distance);
KXX_CODE gdx__ApproxOffsetExtSurf(int options, const gdx_ext_surf* base, double distance);
KXX_CODE gdx__ApproxOffsetRevSurf(int options, const gdx_rev_surf* base, double distance);
KXX_CODE gdx__ApproxOffsetRuledSurf(int options, const gdx_ruled_surf* base, double distance);
KXX_CODE gdx__ApproxOffsetSphere(int options, gdx_sphere* base, double distance);
KXX_CODE gdx__ApproxOffsetOffsetSurf(int options, const gdx_offset_surf* base, double distance);
KXX_CODE gdx__ApproxOffsetNurbSurf(int options, const gdx_nurb_surf* base, double distance);
KXX_CODE gdx__ApproxOffsetParmSplSurf(int options, const gdx_spline_surf* base, double distance);

// ---- One line by base kind: (options, base, distance, direction, value, start, end) ----------
// Direction 0 holds u at value and runs v; any other holds v.
KXX_CODE gdx__ApproxIsoParmOffsetPlane(int options, const gdx_plane* base, double distance,
                                       int direction, double value, double start, double end);
KXX_CODE gdx__ApproxIsoParmOffExtSurf(int options, const gdx_ext_surf* base, double distance,
                                      int direction, double value, double start, double end);
KXX_CODE gdx__ApproxIsoParmOffRevSurf(int options, const gdx_rev_surf* base, double distance,
                                      int direction, double value, double start, double end);
KXX_CODE gdx__ApproxIsoParmOffRuledSurf(int options, const gdx_ruled_surf* base, double distance,
                                        int direction, double value, double start, double end);
KXX_CODE gdx__ApproxIsoParmOffOffSurf(int options, const gdx_offset_surf* base, double distance,
                                      int direction, double value, double start, double end);
KXX_CODE gdx__ApproxIsoParmOffNurbSurf(int options, const gdx_nurb_surf* base, double distance,
                                       int direction, double value, double start, double end);
KXX_CODE gdx__ApproxIsoParmOffSplSurf(int options, const gdx_spline_surf* base, double distance,
                                      int direction, double value, double start, double end);
// The part of a line inside one patch (local parameters), after the line's last stored point.
KXX_CODE gdx__ApproxIsoParmOffSplSurfPat(int options, int direction, double*** patch, int u_degree,
                                         int v_degree, double distance, double value, double start,
                                         double end, double u_origin, double v_origin,
                                         const double* u_range, const double* v_range);

// ---- Offset points and the refinement of a piece between two (u, v) pairs -------------------
KXX_CODE gdx__EvalOffsetSurfPnt(int options, const void* base, double distance, double u, double v,
                                double* point);
int gdx__OffsetSurfSubDivCritMet(int options, const void* base, double distance, int force,
                                 const double* ws, const double* we, const double* ps,
                                 const double* pe, double* wm, double* q);
KXX_CODE gdx__SubDivOffsetSurf(int options, const void* base, double distance, int force,
                               double* ws, const double* we, double* ps, const double* pe);

// ---- Piece tests and halvings along lines of offset patches and offset NURBS surfaces --------
// U forms hold v and run u, V forms hold u and run v.
bool gdx__OffSplPatUSubDivCritMet(double*** patch, int u_degree, int v_degree, double distance,
                                  double v, int flag, double from, double to, const double* P0,
                                  const double* P1, double* mid_parm, double* mid_point);
bool gdx__OffSplPatVSubDivCritMet(double*** patch, int u_degree, int v_degree, double distance,
                                  double u, int flag, double from, double to, const double* P0,
                                  const double* P1, double* mid_parm, double* mid_point);
KXX_CODE gdx__USubDivOffSplPatch(double*** patch, int u_degree, int v_degree, double distance,
                                 double v, int flag, double* from, double to, double* P0,
                                 const double* P1, double u_origin, double v_origin,
                                 const double* u_range, const double* v_range);
KXX_CODE gdx__VSubDivOffSplPatch(double*** patch, int u_degree, int v_degree, double distance,
                                 double u, int flag, double* from, double to, double* P0,
                                 const double* P1, double u_origin, double v_origin,
                                 const double* u_range, const double* v_range);
bool gdx__OffNurbSurfUSubDivCritMet(int options, const gdx_nurb_surf* s, double distance, double v,
                                    int flag, double from, double to, const double* P0,
                                    const double* P1, double* mid_parm, double* mid_point);
bool gdx__OffNurbSurfVSubDivCritMet(int options, const gdx_nurb_surf* s, double distance, double u,
                                    int flag, double from, double to, const double* P0,
                                    const double* P1, double* mid_parm, double* mid_point);
KXX_CODE gdx__USubDivOffNurbSurf(int options, const gdx_nurb_surf* s, double distance, double v,
                                 int flag, double* from, double to, double* P0, const double* P1);
KXX_CODE gdx__VSubDivOffNurbSurf(int options, const gdx_nurb_surf* s, double distance, double u,
                                 int flag, double* from, double to, double* P0, const double* P1);

// ---- Shared helpers ----------------------------------------------------------------------------

// The normalised curve parameters of the tessellation of the curve's offset in the plane of
// normal N over its whole range, in a workspace of the caller's settings pushed for it and
// popped again; with drop_close a value that does not pass the one before by more than
// ZERO_TOL is left out.
KXX_CODE gdx__OffsetSectionParms(MDA_PTR curve, const double* N, double distance, bool drop_close,
                                 std::vector<double>* list);

// The parameters the offset section of an extruded or revolved surface needs: the offset of
// the generating curve in the plane of the section, turned to the side the offset lies on.
KXX_CODE gdx__OffExtSectionParms(const gdx_ext_surf* s, double distance, std::vector<double>* list);
KXX_CODE gdx__OffRevSectionParms(const gdx_rev_surf* s, double distance, std::vector<double>* list);
// The line of an offset ruled surface through the samples of its running parameter (direction
// 0 holds u at value), refined under the tolerance method.
KXX_CODE gdx__OffRuledLine(const gdx_ruled_surf* s, double distance, int direction, double value,
                           const std::vector<double>& samples);

// Tessellates the base (a sphere or torus) with the radius field grown by the distance and puts
// the record's own value back, bit for bit, however the tessellation ends.
template <class T>
KXX_CODE gdx__ApproxGrownRadius(int options, T* base, double T::*radius, double distance) {
    const double own = base->*radius;
    base->*radius = own + distance;
    const KXX_CODE rc = gdx__ApproxSurface(options, base);
    base->*radius = own;
    return rc;
}

// The points a straight line of the offset gets: the settings' count under method 0 (and points
// per segment under method 3 when per_seg), else its two ends.
inline int gdx__OffStraightCount(const gdx_approx_data* ws, bool per_seg) {
    if (ws->method == GDX_APPROX_NUM_PNTS) return ws->settings->num_of_pnts;
    if (per_seg && ws->method == GDX_APPROX_PER_SEG) return ws->settings->pnts_per_seg;
    return 2;
}

// s = 0 .. 1 in n even steps, the last exactly 1; a single one at 0.
inline double gdx__OffStep(int k, int n) { return n == 1 ? 0.0 : gdx__StepValue(k, n); }

// Lays count lines of the mesh: line(s) makes the one at s = 0 .. 1 evenly stepped, each closed
// by a segment end after which run_start follows the point count.
template <class F>
KXX_CODE gdx__OffMeshLines(int count, F line) {
    gdx_approx_data* ws = gdx__ApproxData;
    for (int k = 0; k < count; ++k) {
        if (const KXX_CODE rc = line(gdx__OffStep(k, count))) return rc;
        if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
        ws->run_start = ws->num_of_pnts;
    }
    return 0;
}

// Points of the line from start to end at n evenly stepped parameters stored as they come:
// put(t) writes the point of running parameter t.
template <class F>
KXX_CODE gdx__OffEvenLine(int n, double start, double end, F put) {
    n = std::max(n, 1);
    if (const KXX_CODE rc = gdx__ApproxReserve(gdx__ApproxData, n)) return rc;
    for (int i = 0; i < n; ++i) {
        const double t = start + (end - start) * gdx__OffStep(i, n);
        if (const KXX_CODE rc = put(t)) return rc;
    }
    return 0;
}

// A line of a base locked by the caller from start to end (normalised), refined under the
// tolerance method: the first point stored as it is, then each piece to the next sample tested
// and halved where its chord leaves the offset. point(t, P) evaluates, uv(t, &u, &v) gives the
// parameter pair.
template <class E, class UV>
KXX_CODE gdx__OffRefinedLine(const void* base, double distance, const std::vector<double>& samples,
                             E point, UV uv) {
    gdx_approx_data* ws = gdx__ApproxData;
    const auto put = [ws](const double* P, double u, double v) {
        return gdx__AddApproxPointSurfParm(P, ws->tolerance, u, v, 0.0, 0.0, 1.0, 1.0);
    };
    double w0[2], P0[3];
    uv(samples.front(), &w0[0], &w0[1]);
    if (const KXX_CODE rc = point(samples.front(), P0)) return rc;
    if (samples.size() == 1 || ws->method != GDX_APPROX_CHORD) {
        if (const KXX_CODE rc = gdx__ApproxReserve(ws, 1)) return rc;
        if (const KXX_CODE rc = gdx__ApproxPutSurfPoint(ws, P0, w0[0], w0[1], 0.0, 0.0, 1.0, 1.0))
            return rc;
    }
    for (std::size_t k = 1; k < samples.size(); ++k) {
        double w1[2], P1[3];
        uv(samples[k], &w1[0], &w1[1]);
        if (const KXX_CODE rc = point(samples[k], P1)) return rc;
        if (ws->method == GDX_APPROX_CHORD) {
            double wm[2], q[3];
            if (gdx__OffsetSurfSubDivCritMet(0, base, distance, 0, w0, w1, P0, P1, wm, q) == 0) {
                if (const KXX_CODE rc = gdx__SubDivOffsetSurf(0, base, distance, 0, w0, w1, P0, P1))
                    return rc;
            } else if (const KXX_CODE rc = put(P0, w0[0], w0[1])) {
                return rc;
            }
            if (k + 1 == samples.size())
                if (const KXX_CODE rc = put(P1, w1[0], w1[1])) return rc;
        } else {
            if (const KXX_CODE rc = gdx__ApproxReserve(ws, 1)) return rc;
            if (const KXX_CODE rc = gdx__ApproxPutSurfPoint(ws, P1, w1[0], w1[1], 0.0, 0.0, 1.0, 1.0))
                return rc;
        }
        std::copy(w1, w1 + 2, w0);
        std::copy(P1, P1 + 3, P0);
    }
    return 0;
}

// The samples of a line from start to end: start, the listed values strictly between, end.
inline std::vector<double> gdx__OffClipSamples(const std::vector<double>& list, double start,
                                               double end) {
    std::vector<double> out{start};
    for (const double t : list)
        if (t > start && t < end) out.push_back(t);
    if (end != start) out.push_back(end);
    return out;
}

// The offset point of a base locked by the caller at normalised (u, v).
inline KXX_CODE gdx__OffPointN(const void* base, double distance, double u, double v, double* P) {
    return gdx__EvalOffsetSurfPnt(GDX_EVAL_NORMALISED, base, distance, u, v, P);
}

// The routine of the base's kind for an offset of an offset and for the dispatch of a line:
// one of NURBS, parametric spline, ruled, revolved, extruded surfaces, planes and offsets, else
// ENTITYNOTSURFACE.
template <class F>
KXX_CODE gdx__OffByBaseKind(void* base, F&& f) {
    switch (gdx__EntityTF(base)) {
        case GDX_NURB_SURF_TF:
            return f(static_cast<gdx_nurb_surf*>(base));
        case GDX_SPLINE_SURF_TF:
            return f(static_cast<gdx_spline_surf*>(base));
        case GDX_RULED_SURF_TF:
            return f(static_cast<gdx_ruled_surf*>(base));
        case GDX_REV_SURF_TF:
            return f(static_cast<gdx_rev_surf*>(base));
        case GDX_EXT_SURF_TF:
            return f(static_cast<gdx_ext_surf*>(base));
        case GDX_PLANE_TF:
            return f(static_cast<gdx_plane*>(base));
        case GDX_OFFSET_SURF_TF:
            return f(static_cast<gdx_offset_surf*>(base));
        default:
            return mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
    }
}

// The mesh and line routines of those kinds, by overload.
#define GDX_OFF_KIND(T, MESH, LINE)                                                          \
    inline KXX_CODE gdx__ApproxOffsetByKind(int o, const T* s, double d) {                     \
        return MESH(o, s, d);                                                                  \
    }                                                                                          \
    inline KXX_CODE gdx__ApproxIsoParmOffByKind(int o, const T* s, double d, int dir,          \
                                                double value, double start, double end) {      \
        return LINE(o, s, d, dir, value, start, end);                                          \
    }
GDX_OFF_KIND(gdx_nurb_surf, gdx__ApproxOffsetNurbSurf, gdx__ApproxIsoParmOffNurbSurf)
GDX_OFF_KIND(gdx_spline_surf, gdx__ApproxOffsetParmSplSurf, gdx__ApproxIsoParmOffSplSurf)
GDX_OFF_KIND(gdx_ruled_surf, gdx__ApproxOffsetRuledSurf, gdx__ApproxIsoParmOffRuledSurf)
GDX_OFF_KIND(gdx_rev_surf, gdx__ApproxOffsetRevSurf, gdx__ApproxIsoParmOffRevSurf)
GDX_OFF_KIND(gdx_ext_surf, gdx__ApproxOffsetExtSurf, gdx__ApproxIsoParmOffExtSurf)
GDX_OFF_KIND(gdx_plane, gdx__ApproxOffsetPlane, gdx__ApproxIsoParmOffsetPlane)
GDX_OFF_KIND(gdx_offset_surf, gdx__ApproxOffsetOffsetSurf, gdx__ApproxIsoParmOffOffSurf)
#undef GDX_OFF_KIND

// A line of constant v = value through the listed u values between start and end, each the
// offset point of the base at (u, value); under the tolerance method pieces are refined.
inline KXX_CODE gdx__OffSectionLine(const void* base, double distance, const std::vector<double>& list,
                                    double value, double start, double end) {
    // The list follows the generating curve's own offset, which misses where the true offset
    // leaves its plane (oblique extrusions, generatrices in space): pieces are refined.
    return gdx__OffRefinedLine(
        base, distance, gdx__OffClipSamples(list, start, end),
        [&](double u, double* P) { return gdx__OffPointN(base, distance, u, value, P); },
        [value](double u, double* pu, double* pv) { *pu = u, *pv = value; });
}
