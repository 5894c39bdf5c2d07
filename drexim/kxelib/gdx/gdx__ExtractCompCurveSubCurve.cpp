/*
 * Cuts a composite curve to the range ts to te. It finds the member and local parameter at each
 * end, makes reversed copies of end members that run backwards, then adds cut or whole copies of
 * the members, in order, to a new composite. Per-member arrays, closure, continuity and planarity
 * are filled in only for two or more pieces; a single piece is returned as a plain curve.
 * GdxCompCut owns what is unfinished, so an early return cleans up after itself.
 */
#include <vector>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
// A whole copy of a curve entered in the model with its back pointers.
KXX_CODE gdx__EnteredCopy(MDA_PTR source, int model, MDA_PTR* copy) {
    void* made = nullptr;
    GdxLock lock;
    KXX_CODE rc = lock.lock(0, source);
    if (rc == 0) rc = mda_CopyEntity2(0, model, nullptr, lock.get(), &made);
    rc = lock.close(rc);
    if (rc == 0) {
        rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, made, copy);
        if (rc == 0) return 0;
    }
    // The copy's parts are entered copies too: they go with it.
    if (made != nullptr) gdx_FreeEntity(0, made);
    return rc;
}

// The state of one cut: the new composite in memory and the reversed end copies to delete.
struct GdxCompCut {
    gdx_comp_curve* result = nullptr;
    // Slot 0 is for the first end and slot 1 for the last; 0 means no copy was made.
    MDA_PTR reversed[2] = {0, 0};
    // Runs on success too. The pieces are copies of their own, so the reversed curves can go,
    // while result is set to null wherever the composite has been handed over or already freed.
    ~GdxCompCut() {
        if (result != nullptr) gdx_FreeEntity(0, result);
        for (MDA_PTR r : reversed)
            if (r != 0) gdx_DeleteEntity(0, r);
    }
};
}  // namespace

KXX_CODE gdx__ExtractCompCurveSubCurve(int options, const gdx_comp_curve* curve, int model,
                                       double ts, double te, double tol, GDX_OUT* out) {
    // Written so that a NaN end is refused as well.
    if (!(te > ts)) return gdx__BadSubParms(curve);
    double range[2];
    if (const KXX_CODE rc = gdx__GetCompCurvePBounds(0, curve, range)) return rc;
    if (ts < range[0] || te > range[1]) return gdx__BadSubParms(curve);

    GdxCompCut cut;
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_COMP_CURVE_TF, &e)) return rc;
    cut.result = static_cast<gdx_comp_curve*>(e);
    gdx_comp_curve* res = cut.result;
    mda_SetOrigDbptr(0, res, curve->hdr.orig_db_ptr);

    MDA_PTR m0 = 0, m1 = 0;
    double u0 = 0.0, u1 = 0.0;
    if (const KXX_CODE rc = gdx__FindCompositeCurveParm(0, curve, ts, &m0, &u0)) return rc;
    if (const KXX_CODE rc = gdx__FindCompositeCurveParm(0, curve, te, &m1, &u1)) return rc;
    const int n = curve->num_of_curves;
    int i0 = 0;
    while (i0 < n && curve->curves[i0] != m0) ++i0;
    // Starts at i0, so i1 is never below i0 and the piece count below is at least one.
    int i1 = i0;
    while (i1 < n && curve->curves[i1] != m1) ++i1;
    if (i0 >= n || i1 >= n) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (const KXX_CODE rc =
            mda_Malloc(0, res, sizeof(MDA_PTR) * (i1 - i0 + 1), &res->curves))
        return rc;
    for (int k = 0; k <= i1 - i0; ++k) res->curves[k] = 0;

    // Members run backwards at an end are cut on a reversed copy, their parameter mapped onto it.
    const auto reverse_end = [&](MDA_PTR& m, double& u, int slot) -> KXX_CODE {
        double ab[2], cd[2];
        if (const KXX_CODE rc = gdx_GetCurvePBounds(0, m, ab)) return rc;
        MDA_PTR copy = 0;
        if (const KXX_CODE rc = gdx__EnteredCopy(m, model, &copy)) return rc;
        // Recorded before the reversal, so that a failure there still deletes the copy.
        cut.reversed[slot] = copy;
        if (const KXX_CODE rc = gdx_ReverseCurve(0, copy)) return rc;
        if (const KXX_CODE rc = gdx_GetCurvePBounds(0, copy, cd)) return rc;
        m = copy;
        // Keeps the fraction of the range: with ab = 0 to 2, cd = 0 to 1 and u = 0.5, the result
        // is 0 + 1 * 0.5 / 2 = 0.25.
        u = cd[0] + (cd[1] - cd[0]) * (u - ab[0]) / (ab[1] - ab[0]);
        return 0;
    };
    const bool back0 = gdx__CompMemberReversed(curve, i0), back1 = gdx__CompMemberReversed(curve, i1);
    if (back0)
        if (const KXX_CODE rc = reverse_end(m0, u0, 0)) return rc;
    if (back1) {
        if (i1 == i0) {
            // The copy made for the first end serves: map u1 as u0 was mapped.
            double ab[2], cd[2];
            // m0 is already the reversed copy here, so the source's bounds have to come from
            // curve->curves[i0].
            if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve->curves[i0], ab)) return rc;
            if (const KXX_CODE rc = gdx_GetCurvePBounds(0, m0, cd)) return rc;
            m1 = m0;
            u1 = cd[0] + (cd[1] - cd[0]) * (u1 - ab[0]) / (ab[1] - ab[0]);
        } else if (const KXX_CODE rc = reverse_end(m1, u1, 1)) {
            return rc;
        }
    }

    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    int made = 0;
    // Appends one piece. A whole member is copied and a and b are ignored; otherwise a to b is cut
    // out. Either way the piece is entered, since curves holds model pointers.
    const auto add_piece = [&](MDA_PTR m, double a, double b, bool whole) -> KXX_CODE {
        MDA_PTR ptr = 0;
        if (whole) {
            if (const KXX_CODE rc = gdx__EnteredCopy(m, model, &ptr)) return rc;
        } else {
            GDX_OUT piece{};
            if (const KXX_CODE rc =
                    gdx_ExtractSubCurveFromCurve(GDX_CONVERT_ENTER, m, model, a, b, tol, &piece))
                return rc;
            ptr = piece.db_ptr;
        }
        res->curves[made++] = ptr;
        // Counted at once, so that a later failure deletes the pieces with the composite.
        res->num_of_curves = made;
        return 0;
    };
    double r0[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, m0, r0)) return rc;
    int first = i0, last = i1;
    // Both ends lie in one member and do not cover it: over 0 to 1 with u0 = 0.25 and u1 = 0.75, a
    // single cut is the whole result. A member used from end to end is copied whole in the other
    // branch.
    if (m0 == m1 && (std::fabs(u0 - r0[0]) > ptol || std::fabs(u1 - r0[1]) > ptol)) {
        if (const KXX_CODE rc = add_piece(m0, u0, u1, false)) return rc;
    } else {
        // A start on the member's end would give a piece of no length, so that member is skipped
        // and first moves on. A start on its beginning, within ptol, takes the whole member.
        if (std::fabs(u0 - r0[1]) <= ptol) {
            first = i0 + 1;
        } else if (const KXX_CODE rc = add_piece(m0, u0, r0[1], std::fabs(u0 - r0[0]) <= ptol)) {
            return rc;
        }
        for (int k = i0 + 1; k < i1; ++k)
            if (const KXX_CODE rc = add_piece(curve->curves[k], 0, 0, true)) return rc;
        // When both ends share one member it was added above; adding it again would double it.
        if (m1 != m0) {
            double r1[2];
            if (const KXX_CODE rc = gdx_GetCurvePBounds(0, m1, r1)) return rc;
            if (std::fabs(u1 - r1[0]) <= ptol) {
                last = i1 - 1;
            } else if (const KXX_CODE rc =
                           add_piece(m1, r1[0], u1, std::fabs(u1 - r1[1]) <= ptol)) {
                return rc;
            }
        }
        if (made == 0) {
            // A cut between two member ends: the straight piece between its two points.
            double pts[6];
            if (const KXX_CODE rc = gdx__EvalCompositeDerivs(0, curve, ts, 0, pts)) return rc;
            if (const KXX_CODE rc = gdx__EvalCompositeDerivs(0, curve, te, 0, pts + 3)) return rc;
            MDA_PTR line = 0;
            if (const KXX_CODE rc = gcr_Polyline2(0, 0, 2, pts, model, &line)) return rc;
            res->curves[made++] = line;
        }
    }
    res->num_of_curves = made;

    // A lone piece is taken out of the composite below, so these arrays and flags would be lost.
    if (made >= 2) {
        const int count = made;
        std::vector<double> ends;  // composite parameter at the end of each source member
        double total = 0.0;
        for (int k = 0; k < n; ++k) {
            double width = 0.0;
            if (const KXX_CODE rc = gdx__CompMemberLength(curve, k, &width)) return rc;
            ends.push_back(total += width);
        }
        if (curve->sense != nullptr) {
            if (const KXX_CODE rc = mda_Malloc(0, res, count, &res->sense)) return rc;
        }
        if (curve->trans_code != nullptr) {
            if (const KXX_CODE rc =
                    mda_Malloc(0, res, sizeof(std::int32_t) * count, &res->trans_code))
                return rc;
        }
        if (curve->parm_range != nullptr) {
            if (const KXX_CODE rc = mda_Malloc(0, res, sizeof(double) * count, &res->parm_range))
                return rc;
        }
        for (int k = first, j = 0; k <= last && j < count; ++k, ++j) {
            if (res->sense != nullptr) {
                // An end member cut from its reversed copy now runs forwards. The test against i0
                // and i1 matters because first and last may have moved to a neighbour, which was
                // copied unreversed and keeps its sense.
                const bool flipped = (k == first && k == i0 && back0) || (k == last && k == i1 && back1);
                res->sense[j] = flipped ? 1 : curve->sense[k];
            }
            if (res->trans_code != nullptr) res->trans_code[j] = curve->trans_code[k];
            if (res->parm_range != nullptr) {
                // For members of length and range 1, 2 and 3, ends holds 1, 3 and 6. With ts = 0.5
                // and te = 4 the pieces get 1 - 0.5 = 0.5, then 2, then 4 - (6 - 3) = 1, which add
                // up to te - ts = 3.5.
                const double start = ends[k] - curve->parm_range[k];
                res->parm_range[j] = k == first && k == last ? te - ts
                                     : k == first            ? ends[k] - ts
                                     : k == last             ? te - start
                                                             : curve->parm_range[k];
            }
        }
        double a[3], b[3];
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, res->curves[0], 0.0, 0, a))
            return rc;
        if (const KXX_CODE rc =
                gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, res->curves[count - 1], 1.0, 0, b))
            return rc;
        res->closed = mth_GetDistance(3, a, b) <= tol;
        const double ctol[4] = {tol, gdx_Tol(TANGENT_TOL), gdx_Tol(CURVATURE_TOL),
                                gdx_Tol(DERIVATIVE_TOL)};
        int level = 0;
        if (const KXX_CODE rc = gdx__GetCompositeContinuity(GDX_CONT_GEOMETRIC, res, ctol, &level))
            return rc;
        res->continuity = static_cast<char>(level);
        int planar = 0, xy = 0;
        double d = 0.0;
        if (const KXX_CODE rc = gdx__GetCurvePlanarity(0, res, gdx_Tol(COPLANAR_TOL), &planar, &xy,
                                                       &d, res->plane_normal))
            return rc;
        res->planar = static_cast<char>(planar), res->xy_planar = static_cast<char>(xy);
    }

    if (made == 1) {
        const MDA_PTR only = res->curves[0];
        if (options & GDX_CONVERT_ENTER) {
            // Emptied before it is freed, so that the member being returned is no longer tied to
            // it. The guard's pointer is cleared as well, or the composite would be freed twice.
            res->num_of_curves = 0, res->curves[0] = 0;
            mda_FreeEntity(0, res);
            cut.result = nullptr;
            out->db_ptr = only;
            return 0;
        }
        void* copy = nullptr;
        GdxLock lock;
        KXX_CODE rc = lock.lock(0, only);
        if (rc == 0) rc = mda_CopyEntity2(0, model, nullptr, lock.get(), &copy);
        rc = lock.close(rc);
        if (rc != 0) {
            if (copy != nullptr) gdx_FreeEntity(0, copy);
            return rc;
        }
        out->entity = copy;
        return 0;  // the guard frees the composite with its stored member
    }
    if (options & GDX_CONVERT_ENTER) {
        MDA_PTR ptr = 0;
        if (const KXX_CODE rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, res, &ptr)) return rc;
        // Cleared only after the composite has been entered: if that fails, the guard still frees
        // it.
        cut.result = nullptr;
        out->db_ptr = ptr;
        return 0;
    }
    cut.result = nullptr;
    out->entity = res;
    return 0;
}
