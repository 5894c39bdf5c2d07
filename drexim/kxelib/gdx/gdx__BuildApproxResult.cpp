/*
 * Turns the points, parameters, segment ends and facet edges held in the shared workspace
 * gdx__ApproxData into one result entity. gdx__BuildApproxResult packs its arguments into
 * ResultArgs and picks a builder from the segment and edge counts, the options and the source
 * type. The builder copies out of the workspace, which must be filled beforehand, and frees its
 * own entity when a step fails. The result pointer is written only once that entity is complete,
 * so it stays null after an error.
 */
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_approx_int.h"

namespace {
// The value given back for a normalised parameter s over [a, b]; with option 1 in real units.
// A direction without bounds already holds its own parameter: it has no range to scale into.
double gdx__GiveBackParm(int options, double s, double a, double b) {
    // A direction with an infinite bound has an infinite or NaN width, so its value passes through
    // untouched, as it does without option 1.
    if (!(options & 1) || !std::isfinite(b - a)) return s;
    // Values outside the unit range are shifted by whole turns before scaling: -0.25 becomes 0.75
    // and 2.25 becomes 0.25. Exactly 1.0 is kept, so the far end of a closed direction does not
    // collapse onto its start.
    if (s < 0.0) s += 1.0;
    while (s > 1.0) s -= 1.0;
    return gdx__FromNormalised(s, a, b);
}

// Closed when its ends meet within MODEL_SPACE_PNT_TOL, then exactly; planar by the point set.
void gdx__SetPolylineFlags(gdx_polyline* pl) {
    const int n = pl->num_of_pnts;
    double* P = pl->points;
    pl->closed = 0;
    // The count and the points are read from the polyline itself, so both must be set before the
    // call. The ends are made equal before the plane test, which then sees the final points.
    if (n >= 2 && std::sqrt(gdx__Dist2(P, P + 3 * (n - 1))) <= gdx_Tol(MODEL_SPACE_PNT_TOL)) {
        pl->closed = 1;
        for (int c = 0; c < 3; ++c) P[3 * (n - 1) + c] = P[c];
    }
    double normal[3] = {0.0, 0.0, 0.0}, d = 0.0;
    const int r = mth_PointsInPlane(0, P, n, gdx_Tol(ZERO_TOL), normal, &d);
    // A code of 1 or more means planar, while 2 or -2 sets xy_planar. With -2 planar stays 0, so
    // the stored normal is zero.
    pl->planar = r >= 1 ? 1 : 0;
    pl->xy_planar = (r == 2 || r == -2) ? 1 : 0;
    for (int c = 0; c < 3; ++c) pl->plane_normal[c] = pl->planar ? normal[c] : 0.0;
}

KXX_CODE gdx__CopyPoints(void* owner, const double* from, int n, double** slot) {
    // Room for one point is requested even when n is zero, so the request never has zero size.
    if (const KXX_CODE rc = mda_Malloc(0, owner, sizeof(double) * 3 * std::max(n, 1), slot))
        return rc;
    std::memcpy(*slot, from, sizeof(double) * 3 * n);
    return 0;
}

struct ResultArgs {
    int options;
    int model;
    MDA_PTR source;
    MDA_PTR orig;
    bool parms;            // parameter data wanted
    const double* bounds;  // umin, umax, vmin, vmax
};

KXX_CODE gdx__CopyParms(const ResultArgs& a, void* owner, int first, int n, double** slot) {
    if (const KXX_CODE rc = mda_Malloc(0, owner, sizeof(double) * 2 * std::max(n, 1), slot))
        return rc;
    const gdx_approx_data* ws = gdx__ApproxData;
    for (int i = 0; i < n; ++i) {
        const double* s = ws->parm(first + i);
        (*slot)[2 * i] = gdx__GiveBackParm(a.options, s[0], a.bounds[0], a.bounds[1]);
        (*slot)[2 * i + 1] = gdx__GiveBackParm(a.options, s[1], a.bounds[2], a.bounds[3]);
    }
    return 0;
}

KXX_CODE gdx__ResultPolyline(const ResultArgs& a, void** result) {
    const gdx_approx_data* ws = gdx__ApproxData;
    gdx_polyline* pl = nullptr;
    if (const KXX_CODE rc =
            mda_MallocEntity2(0, a.model, GDX_POLYLINE_TF, reinterpret_cast<void**>(&pl)))
        return rc;
    pl->num_of_pnts = ws->num_of_pnts;
    if (const KXX_CODE rc = gdx__CopyPoints(pl, ws->points.data(), ws->num_of_pnts, &pl->points)) {
        mda_FreeEntity(0, pl);
        return rc;
    }
    gdx__SetPolylineFlags(pl);
    *result = pl;
    return 0;
}

KXX_CODE gdx__ResultOnePolygon(const ResultArgs& a, void** result) {
    const gdx_approx_data* ws = gdx__ApproxData;
    const int n = ws->num_of_pnts;
    gdx_poly_shell* ps = nullptr;
    if (const KXX_CODE rc =
            mda_MallocEntity2(0, a.model, GDX_POLY_SHELL_TF, reinterpret_cast<void**>(&ps)))
        return rc;
    KXX_CODE rc = gdx__CopyPoints(ps, ws->points.data(), n, &ps->points);
    // Each step runs only if the one before succeeded, because polygons[0] lies in the block just
    // allocated. One check then covers all three.
    if (rc == 0) rc = mda_Malloc(0, ps, sizeof(gdx_polygon), &ps->polygons);
    if (rc == 0)
        rc = mda_Malloc(0, ps, sizeof(std::int32_t) * (n + 1), &ps->polygons[0].polygon_pnts);
    if (rc != 0) {
        mda_FreeEntity(0, ps);
        return rc;
    }
    ps->num_points = n;
    ps->num_polygons = 1;
    // The outline repeats its first point, hence n + 1 entries: 4 points give 0, 1, 2, 3, 0.
    ps->polygons[0].num_polygon_pnts = n + 1;
    for (int i = 0; i < n; ++i) ps->polygons[0].polygon_pnts[i] = i;
    ps->polygons[0].polygon_pnts[n] = 0;
    *result = ps;
    return 0;
}

// One polyline entered in the model per segment, and for surfaces its parameter polyline.
KXX_CODE gdx__ResultCurveMesh(const ResultArgs& a, void** result) {
    const gdx_approx_data* ws = gdx__ApproxData;
    const int segs = ws->num_of_segs;
    // The lists are taken whole before the first entity: nothing made can be lost to a failed
    // allocation later on.
    std::vector<MDA_PTR> made;  // released again when the build fails
    made.reserve(2 * static_cast<std::size_t>(std::max(segs, 0)));
    std::vector<double> uv;
    if (a.parms) {
        int longest = 0;
        // seg_ends holds running totals, so a length is the difference from the previous end: ends
        // of 5 and 9 give lengths 5 and 4. Reserving for the longest keeps uv from growing in the
        // main loop.
        for (int k = 0, start = 0; k < segs; start = ws->seg_ends[k++])
            longest = std::max(longest, ws->seg_ends[k] - start);
        uv.reserve(3 * static_cast<std::size_t>(longest));
    }
    gdx_curve_mesh* mesh = nullptr;
    if (const KXX_CODE rc =
            mda_MallocEntity2(0, a.model, GDX_CURVE_MESH_TF, reinterpret_cast<void**>(&mesh)))
        return rc;
    // The polylines are entities of their own that the mesh refers to by pointer, so they are
    // released one by one before the mesh is freed.
    const auto fail = [&](KXX_CODE rc) {
        for (const MDA_PTR p : made) mda__FreePtr(0, p);
        mda_FreeEntity(0, mesh);
        return rc;
    };
    KXX_CODE rc = mda_Malloc(0, mesh, sizeof(MDA_PTR) * std::max(segs, 1), &mesh->curves);
    if (rc == 0 && a.parms)
        rc = mda_Malloc(0, mesh, sizeof(MDA_PTR) * std::max(segs, 1), &mesh->parm_curves);
    if (rc != 0) return fail(rc);
    int count = 0;
    const auto enter = [&](const double* pts, int n, bool parm, MDA_PTR* out) -> KXX_CODE {
        void* e = nullptr;
        MDA_PTR ptr = 0;
        if (const KXX_CODE erc = mda_AllocateEntity2(0, a.model, GDX_POLYLINE_TF, &e, &ptr))
            return erc;
        auto* pl = static_cast<gdx_polyline*>(e);
        if (const KXX_CODE erc = gdx__CopyPoints(pl, pts, n, &pl->points)) {
            // The polyline is not in made yet, so fail would miss it; it has to be dropped here.
            mda_UnlockEntity(MDA_UNLOCK_DELETE, ptr);
            return erc;
        }
        pl->num_of_pnts = n;
        if (parm) {
            // Closure is judged in u and v, not in space: a curve round a closed surface can meet
            // itself in the model while its parameter polyline runs from one bound to the other
            // and stays open.
            pl->closed = 0;
            if (n >= 2 && std::hypot(pts[0] - pts[3 * (n - 1)], pts[1] - pts[3 * (n - 1) + 1]) <=
                              gdx_Tol(PARM_SPACE_PNT_TOL)) {
                pl->closed = 1;
                for (int c = 0; c < 3; ++c) pl->points[3 * (n - 1) + c] = pl->points[c];
            }
            pl->planar = pl->xy_planar = 1;
            pl->plane_normal[0] = pl->plane_normal[1] = 0.0;
            pl->plane_normal[2] = 1.0;
        } else {
            gdx__SetPolylineFlags(pl);
        }
        mda_SetOrigDbptr(0, pl, a.orig);
        // Recorded before the unlock, so that fail still releases the polyline when the unlock
        // itself fails.
        made.push_back(ptr);
        if (const KXX_CODE erc = mda_UnlockEntity(0, ptr)) return erc;
        *out = ptr;
        return 0;
    };
    int start = 0;
    for (int k = 0; k < segs; ++k) {
        const int n = ws->seg_ends[k] - start;
        // An empty segment only raises a warning. count does not advance, so the result has no
        // gaps: ends of 3, 3 and 7 yield two curves, at indexes 0 and 1.
        if (n <= 0) {
            mpm__IssueError(0, GDX_LINAPPROX_ZERO_PNTS, MPM_WARNING, a.source);
            start = ws->seg_ends[k];
            continue;
        }
        if (const KXX_CODE erc = enter(ws->point(start), n, false, &mesh->curves[count]))
            return fail(erc);
        // The parameter polyline takes the same index as its model polyline, which keeps the two
        // arrays paired. Its third coordinate stays zero, so enter can set the plane without
        // testing the points.
        if (a.parms) {
            uv.assign(3 * static_cast<std::size_t>(n), 0.0);
            for (int i = 0; i < n; ++i) {
                const double* s = ws->parm(start + i);
                uv[3 * i] = gdx__GiveBackParm(a.options, s[0], a.bounds[0], a.bounds[1]);
                uv[3 * i + 1] = gdx__GiveBackParm(a.options, s[1], a.bounds[2], a.bounds[3]);
            }
            if (const KXX_CODE erc = enter(uv.data(), n, true, &mesh->parm_curves[count]))
                return fail(erc);
        }
        ++count;
        start = ws->seg_ends[k];
    }
    mesh->num_surf_curves = count;
    *result = mesh;
    return 0;
}

KXX_CODE gdx__ResultRectMesh(const ResultArgs& a, void** result) {
    const gdx_approx_data* ws = gdx__ApproxData;
    // Each segment serves as one u row, and the length of the first stands for all of them. The
    // product is taken in 64 bits so that it cannot overflow before it is compared with the number
    // of stored points.
    const int nu = ws->num_of_segs, nv = ws->seg_ends[0];
    if (static_cast<long long>(nu) * nv > ws->num_of_pnts)
        return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    gdx_rect_mesh* mesh = nullptr;
    if (const KXX_CODE rc =
            mda_MallocEntity2(0, a.model, GDX_RECT_MESH_TF, reinterpret_cast<void**>(&mesh)))
        return rc;
    KXX_CODE rc = mda_MallocArray(0, mesh, sizeof(double), &mesh->mesh_points, 3, nu, nv, 3);
    if (rc == 0 && a.parms)
        rc = mda_MallocArray(0, mesh, sizeof(double), &mesh->mesh_parms, 3, nu, nv, 2);
    if (rc != 0) {
        mda_FreeEntity(0, mesh);
        return rc;
    }
    mesh->num_u_points = nu;
    mesh->num_v_points = nv;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            // Rows follow one another in the workspace: with nv equal to 4, node (2, 1) is point
            // 9.
            const int p = i * nv + j;
            for (int c = 0; c < 3; ++c) mesh->mesh_points[i][j][c] = ws->point(p)[c];
            if (a.parms) {
                mesh->mesh_parms[i][j][0] =
                    gdx__GiveBackParm(a.options, ws->parm(p)[0], a.bounds[0], a.bounds[1]);
                mesh->mesh_parms[i][j][1] =
                    gdx__GiveBackParm(a.options, ws->parm(p)[1], a.bounds[2], a.bounds[3]);
            }
        }
    *result = mesh;
    return 0;
}

KXX_CODE gdx__ResultPlanarFacets(const ResultArgs& a, void** result) {
    // Runs before anything is read from the workspace, so the counts and arrays used below include
    // whatever it changes there.
    if (const KXX_CODE rc = gdx__ApproxMakeFacetsPlanar(0)) return rc;
    const gdx_approx_data* ws = gdx__ApproxData;
    gdx_poly_shell* ps = nullptr;
    if (const KXX_CODE rc =
            mda_MallocEntity2(0, a.model, GDX_POLY_SHELL_TF, reinterpret_cast<void**>(&ps)))
        return rc;
    const auto fail = [&](KXX_CODE rc) {
        mda_FreeEntity(0, ps);
        return rc;
    };
    if (const KXX_CODE rc = gdx__CopyPoints(ps, ws->points.data(), ws->num_of_pnts, &ps->points))
        return fail(rc);
    ps->num_points = ws->num_of_pnts;
    if (a.parms)
        if (const KXX_CODE rc = gdx__CopyParms(a, ps, 0, ws->num_of_pnts, &ps->parms))
            return fail(rc);
    // Two neighbouring edges bound one polygon, so a strip of m edges gives m - 1: strip ends of 4
    // and 7 give 3 + 2 = 5. A strip with fewer than two edges adds none.
    int polygons = 0;
    for (int s = 0, begin = 0; s < ws->num_of_strips; begin = ws->strip_ends[s++])
        polygons += std::max(0, ws->strip_ends[s] - begin - 1);
    if (const KXX_CODE rc =
            mda_Malloc(0, ps, sizeof(gdx_polygon) * std::max(polygons, 1), &ps->polygons))
        return fail(rc);
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    const auto same = [&](int i, int j) {
        return std::sqrt(gdx__Dist2(ws->point(i), ws->point(j))) <= tol;
    };
    int k = 0;
    for (int s = 0, begin = 0; s < ws->num_of_strips; begin = ws->strip_ends[s++]) {
        for (int e = begin + 1; e < ws->strip_ends[s]; ++e) {
            // Edge e - 1 runs from pa to pb and edge e from pc to pd, so the outline goes pa, pb,
            // pd, pc. When two neighbouring corners coincide within the tolerance, one is dropped
            // and the others keep their order, which leaves a triangle. The first match decides.
            // The start is repeated, so n is 4 for a triangle and 5 for a quadrilateral.
            const int pa = ws->facet_edges[2 * (e - 1)], pb = ws->facet_edges[2 * (e - 1) + 1];
            const int pc = ws->facet_edges[2 * e], pd = ws->facet_edges[2 * e + 1];
            int list[5];
            int n = 4;
            if (same(pa, pb))
                list[0] = pa, list[1] = pd, list[2] = pc, list[3] = pa;
            else if (same(pb, pd))
                list[0] = pa, list[1] = pb, list[2] = pc, list[3] = pa;
            else if (same(pd, pc))
                list[0] = pa, list[1] = pb, list[2] = pd, list[3] = pa;
            else if (same(pc, pa))
                list[0] = pb, list[1] = pd, list[2] = pc, list[3] = pb;
            else
                list[0] = pa, list[1] = pb, list[2] = pd, list[3] = pc, list[4] = pa, n = 5;
            gdx_polygon& poly = ps->polygons[k];
            if (const KXX_CODE rc = mda_Malloc(0, ps, sizeof(std::int32_t) * n, &poly.polygon_pnts))
                return fail(rc);
            poly.num_polygon_pnts = n;
            std::memcpy(poly.polygon_pnts, list, sizeof(std::int32_t) * n);
            // Raised only after the index list is filled, so the count never covers a polygon
            // without one.
            ps->num_polygons = ++k;
        }
    }
    *result = ps;
    return 0;
}

KXX_CODE gdx__ResultFacetShell(const ResultArgs& a, void** result) {
    const gdx_approx_data* ws = gdx__ApproxData;
    gdx_facet_shell* fs = nullptr;
    if (const KXX_CODE rc =
            mda_MallocEntity2(0, a.model, GDX_FACET_SHELL_TF, reinterpret_cast<void**>(&fs)))
        return rc;
    const auto fail = [&](KXX_CODE rc) {
        mda_FreeEntity(0, fs);
        return rc;
    };
    if (const KXX_CODE rc =
            gdx__CopyPoints(fs, ws->points.data(), ws->num_of_pnts, &fs->facet_points))
        return fail(rc);
    fs->num_facet_points = ws->num_of_pnts;
    if (a.parms)
        if (const KXX_CODE rc = gdx__CopyParms(a, fs, 0, ws->num_of_pnts, &fs->facet_parms))
            return fail(rc);
    if (const KXX_CODE rc = mda_Malloc(
            0, fs, sizeof(gdx_facet_seg) * std::max(ws->num_of_strips, 1), &fs->facet_seg))
        return fail(rc);
    for (int s = 0, begin = 0; s < ws->num_of_strips; begin = ws->strip_ends[s++]) {
        const int m = ws->strip_ends[s] - begin;
        gdx_facet_seg& seg = fs->facet_seg[s];
        if (const KXX_CODE rc = mda_Malloc(0, fs, sizeof(std::int32_t) * 2 * std::max(m, 1),
                                           &seg.facet_edge_points))
            return fail(rc);
        seg.num_facet_edges = m;
        // facet_edges holds two point indexes per edge, so a strip beginning at edge 4 is copied
        // from entry 8. The indexes refer to the points of the whole shell and need no shift per
        // strip.
        std::memcpy(seg.facet_edge_points, ws->facet_edges.data() + 2 * begin,
                    sizeof(std::int32_t) * 2 * m);
        fs->num_facet_segs = s + 1;
    }
    *result = fs;
    return 0;
}
}  // namespace

// The result entity of a filled workspace, in memory for the model; the polylines of a curve
// mesh are entered at once. Nothing partial is left on failure.
KXX_CODE gdx__BuildApproxResult(int options, int model, MDA_TF source_tf, MDA_PTR source,
                                MDA_PTR orig, int parm_flag, const double* bounds, void** result) {
    *result = nullptr;
    const gdx_approx_data* ws = gdx__ApproxData;
    // parms is true only with non-null bounds and stored parameters, so a builder that tests it
    // may read both.
    const ResultArgs a{options,
                       model,
                       source,
                       orig,
                       parm_flag != 0 && bounds != nullptr && ws->parm_points.present(),
                       bounds};
    KXX_CODE rc = 0;
    // The order of the tests matters. A single segment is settled first, whatever the options say,
    // and its result carries no parameters. Without facet edges the segments become separate
    // curves. With them, the planar option takes precedence over the source type, which only
    // chooses between a facet shell and a rectangular mesh.
    if (ws->num_of_segs == 1)
        rc = ws->num_of_facet_edges == 0 ? gdx__ResultPolyline(a, result)
                                         : gdx__ResultOnePolygon(a, result);
    else if (ws->num_of_facet_edges <= 0)
        rc = gdx__ResultCurveMesh(a, result);
    else if (options & GDX_LINAPPROX_PLANAR)
        rc = gdx__ResultPlanarFacets(a, result);
    else if (source_tf == GDX_CURVE_BOUNDED_SURF_TF)
        rc = gdx__ResultFacetShell(a, result);
    else
        rc = gdx__ResultRectMesh(a, result);
    if (rc == 0) mda_SetOrigDbptr(0, *result, orig);
    return rc;
}
