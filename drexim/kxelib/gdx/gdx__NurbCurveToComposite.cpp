/*
 * Splits a NURBS curve at its cusps into a composite curve. Interior breaks divide the bounds into
 * ranges; each is extracted as a temporary entity, simplified, converted by gdx__NurbCurveToCurve
 * and then dropped. The resulting members are listed in one composite, which takes its flags from
 * the source curve and its continuity from a measurement on it. A guard deletes the members made
 * so far if a step fails before they are handed over.
 */
#include <cfloat>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__NurbCurveToComposite(int options, MDA_PTR curve, double tol, int model,
                                   GDX_OUT* result) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
    const auto* c = lock.as<gdx_nurb_curve>();
    double* breaks = nullptr;
    int nb = 0;
    if (const KXX_CODE rc = gdx_LocateNurbCurveCusps(0, c, tol, &breaks, &nb)) return lock.close(rc);
    struct Free {
        double* p;
        // Frees the break list on every return below.
        ~Free() { std::free(p); }
    } free_breaks{breaks};
    const double lo = c->bounds[0], hi = c->bounds[1];
    std::vector<double> cuts{lo};
    for (int i = 0; i < nb; ++i) {
        // Breaks at or outside the bounds cut nothing: bounds 0 to 1 with breaks 0, 0.4 and 1 give
        // cuts 0, 0.4, 1 and two members. Stopping at the first break past the end relies on
        // ascending order.
        if (breaks[i] <= lo) continue;
        if (breaks[i] >= hi) break;
        cuts.push_back(breaks[i]);
    }
    // Without an interior cut this code tells gdx__NurbCurveToCurve to copy the curve whole
    // instead.
    if (cuts.size() < 2) return lock.close(mpm__SetError(0, GDX_NURBNOTCOMPOSITE, MPM_ERROR));
    cuts.push_back(hi);

    // The members made so far, deleted again on failure.
    struct Members {
        std::vector<MDA_PTR> list;
        bool keep = false;
        ~Members() {
            if (!keep)
                for (MDA_PTR m : list) gdx_DeleteEntity(0, m);
        }
    } members;
    for (std::size_t k = 1; k < cuts.size(); ++k) {
        GDX_OUT piece{};
        // The piece is entered in the database because the lock and the conversion below reach it
        // through its pointer.
        if (const KXX_CODE rc = gdx_ExtractSubCurve(GDX_CONVERT_ENTER, model, c, cuts[k - 1], cuts[k],
                                                    tol, &piece))
            return lock.close(rc);
        // A rational piece with equal weights is no rational piece.
        {
            GdxLock pl;
            KXX_CODE rc = pl.lock(0, piece.db_ptr);
            bool changed = false;
            if (rc == 0) {
                auto* p = pl.as<gdx_nurb_curve>();
                // Starts false for a non-rational piece, which then skips both the comparison and
                // the division.
                bool equal = p->rational != 0;
                for (int i = 1; equal && i < p->num_of_ctrl_pts; ++i)
                    equal = p->ctrl_pts[4 * i + 3] == p->ctrl_pts[3];
                if (equal) {
                    for (int i = 0; i < p->num_of_ctrl_pts; ++i) {
                        double* P = p->ctrl_pts + 4 * i;
                        // Points are stored multiplied by their weight: (2, 4, 0, 2) becomes (1,
                        // 2, 0, 1).
                        if (P[3] != 1.0) P[0] /= P[3], P[1] /= P[3], P[2] /= P[3], P[3] = 1.0;
                    }
                    p->rational = 0, changed = true;
                }
                const int before = p->degree;
                double dev = 0.0;
                rc = gdx_ReduceCurveDegree(0, p, p->degree - 1, tol, &dev);
                changed = changed || p->degree != before;
            }
            // The piece is marked modified only if its weights or degree changed and nothing
            // failed.
            rc = pl.close(rc, rc == 0 && changed ? MDA_UNLOCK_MODIFIED : 0);
            if (rc != 0) {
                mda__FreePtr(0, piece.db_ptr);
                return lock.close(rc);
            }
        }
        GDX_OUT member{};
        // Members are always entered, whatever the caller's options, since the composite refers to
        // them by database pointer.
        const KXX_CODE rc = gdx__NurbCurveToCurve(
            GDX_CONVERT_ENTER | (options & GDX_RECOGNISE_SPLINE), piece.db_ptr, tol, model, &member);
        mda__FreePtr(0, piece.db_ptr);
        if (rc != 0) return lock.close(rc);
        members.list.push_back(member.db_ptr);
    }
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_COMP_CURVE_TF, &e)) return lock.close(rc);
    auto* cc = static_cast<gdx_comp_curve*>(e);
    const int n = static_cast<int>(members.list.size());
    // On failure only the composite is freed here; the guard deletes the members.
    if (const KXX_CODE rc = mda_Malloc(0, cc, sizeof(MDA_PTR) * n, &cc->curves)) {
        mda_FreeEntity(0, cc);
        return lock.close(rc);
    }
    for (int i = 0; i < n; ++i) cc->curves[i] = members.list[i];
    cc->num_of_curves = n;
    mda_SetOrigDbptr(0, cc, c->hdr.orig_db_ptr);
    cc->planar = c->planar, cc->xy_planar = c->xy_planar, cc->closed = c->closed;
    for (int k = 0; k < 3; ++k) cc->plane_normal[k] = c->plane_normal[k];
    // The source is unlocked before the continuity check, which takes it by database pointer; c
    // must not be used after this.
    if (const KXX_CODE rc = lock.release()) {
        mda_FreeEntity(0, cc);
        return rc;
    }
    const double ctol[4] = {tol, gdx_Tol(TANGENT_TOL), gdx_Tol(CURVATURE_TOL),
                            gdx_Tol(DERIVATIVE_TOL)};
    int level = 0;
    if (const KXX_CODE rc = gdx_GetNurbCurveContinuity(2, curve, ctol, &level)) {
        mda_FreeEntity(0, cc);
        return rc;
    }
    cc->continuity = static_cast<char>(level);
    // A negative level overrides the closed flag copied from the source.
    if (level < 0) cc->closed = 0;
    members.keep = true;  // from here on they go with the composite
    return gdx__DeliverOfBaseKind(options, cc, false, result, MDA_CREATE_BACKPTRS);
}
