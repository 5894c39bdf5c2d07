#pragma once
// Curve meshes and facet grids of the surfaces laid round an axis (cones, cylinders, tori,
// spheres): the counts by method and the two layouts they share.
#include <algorithm>
#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_surface_int.h"

// Points along u (round the axis, or round the tube of a torus) and along v (along the axis, or
// round it for a torus). rv, ru: radii of the widest circles of the two directions; a straight v
// direction (cones, cylinders) is given rv < 0 and takes 2 points unless counted by number.
inline KXX_CODE gdx__AxialCounts(double ru, double rv, int* nu, int* nv) {
    const gdx_approx_data* ws = gdx__ApproxData;
    const gdx_approx_settings& set = *ws->settings;
    const bool straight = rv < 0.0;
    switch (ws->method) {
        case GDX_APPROX_NUM_PNTS:
            *nu = *nv = set.num_of_pnts;
            return 0;
        case GDX_APPROX_NUM_OR_LINEAR:
            *nu = set.num_of_pnts;
            *nv = straight ? 2 : set.num_of_pnts;
            return 0;
        case GDX_APPROX_PER_SEG:
            *nu = set.pnts_per_seg;
            *nv = straight ? 2 : set.pnts_per_seg;
            return 0;
        default: {
            double inc = 0.0;
            constexpr double two_pi = 2.0 * std::numbers::pi;
            if (const KXX_CODE rc = gdx__GetArcAngleInc(0.0, two_pi, std::fabs(ru), &inc, nu))
                return rc;
            *nv = 2;
            if (!straight)
                if (const KXX_CODE rc = gdx__GetArcAngleInc(0.0, two_pi, rv, &inc, nv)) return rc;
            return 0;
        }
    }
}

// The mesh: u_mesh_curves lines of constant u of nv points, then v_mesh_curves lines of constant
// v of nu points, each closed as a polyline. eval(u, v, P) takes fractions of the rectangle.
// Room for the whole mesh is made before its first point.
template <class E>
KXX_CODE gdx__ApproxAxialMesh(int nu, int nv, E eval) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int mu = ws->u_mesh_curves, mv = ws->v_mesh_curves;
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(mu) * nv +
                                                       static_cast<long long>(mv) * nu))
        return rc;
    for (int family = 0; family < 2; ++family) {
        const int lines = family == 0 ? mu : mv, n = family == 0 ? nv : nu;
        for (int k = 0; k < lines; ++k) {
            const double held = gdx__StepValue(k, lines);
            for (int j = 0; j < n; ++j) {
                const double run = gdx__StepValue(j, n);
                const double u = family == 0 ? held : run, v = family == 0 ? run : held;
                eval(u, v, ws->point(ws->num_of_pnts));
                ++ws->num_of_pnts;
                if (const KXX_CODE rc = gdx_AddApproxSurfaceParmPoint(u, v, 0.0, 0.0, 1.0, 1.0))
                    return rc;
            }
            if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
        }
    }
    return 0;
}

// The facet grid: nu rows of constant u, nv points each, consecutive rows joined point for point;
// the last row lies on the first (u = 1). run_start is left on the last row.
template <class E>
KXX_CODE gdx__ApproxAxialFacets(int nu, int nv, E eval) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(nu) * nv)) return rc;
    if (const KXX_CODE rc = gdx__ApproxReserveEdges(ws, static_cast<long long>(nu - 1) * nv))
        return rc;
    std::vector<double> ul(nu), vl(nv);
    for (int i = 0; i < nu; ++i) ul[i] = gdx__StepValue(i, nu);
    for (int j = 0; j < nv; ++j) vl[j] = gdx__StepValue(j, nv);
    const int f = ws->num_of_pnts;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) eval(ul[i], vl[j], ws->point(f + i * nv + j));
    if (const KXX_CODE rc = gdx__ApproxGridRows(ws, ul.data(), nu, vl.data(), nv)) return rc;
    ws->run_start = f + (nu - 1) * nv;
    return 0;
}

// The counts of a cone or cylinder by method, at least 4 round the axis and 2 along it; r is the
// radius of its widest circle.
inline KXX_CODE gdx__AxialSurfCounts(double r, int* nu, int* nv) {
    if (const KXX_CODE rc = gdx__AxialCounts(r, -1.0, nu, nv)) return rc;
    *nu = std::max(*nu, 4);
    *nv = std::max(*nv, 2);
    return 0;
}

// The larger distance from the axis of the cone's circles at v = 0 and at its top.
double gdx__ConeWidestRadius(const gdx_cone* cone);
