/*
 * Finds the continuity level of a curve by its kind. Conics and arcs have a fixed level, and
 * several kinds go to their own functions. Offset and trimmed curves recurse, the first into its
 * base and the second into a temporary curve made from the trim. That temporary is then deleted by
 * two graph walks: one collects what the base reaches, the other cuts the temporary's references
 * into that set.
 */
#include <unordered_set>
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
// Visits every entity reachable from `start` once, each locked while `visit` sees its reference
// slots; `visit` answers whether it changed the entity, and whether to follow a reference.
template <class Visit>
KXX_CODE gdx__WalkReachable(MDA_PTR start, std::unordered_set<MDA_PTR>& seen, Visit visit) {
    // An explicit stack takes the place of recursion, so a deep graph does not use up the call
    // stack.
    std::vector<MDA_PTR> pending{start};
    seen.insert(start);
    std::vector<MDA_PTR*> slots;
    while (!pending.empty()) {
        const MDA_PTR ptr = pending.back();
        pending.pop_back();
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
        // The slots point into the locked record, so they are used only until the release below
        // and are gathered afresh for each entity.
        slots.clear();
        if (const KXX_CODE rc = mda__PtrSlots(lock.get(), false, slots)) return rc;
        bool changed = false;
        KXX_CODE rc = 0;
        for (MDA_PTR* slot : slots) {
            if (*slot == MDA_NULL_PTR) continue;
            bool follow = false;
            rc = visit(ptr, slot, &changed, &follow);
            if (rc != 0) break;
            // An entity is marked as seen when it is pushed, so shared members are visited once
            // and cycles end.
            if (follow && seen.insert(*slot).second) pending.push_back(*slot);
        }
        // The lock is released even when the visit failed, and the visit's error is then the one
        // returned.
        const KXX_CODE released = lock.release(changed ? MDA_UNLOCK_MODIFIED : 0);
        if (rc != 0) return rc;
        if (released != 0) return released;
    }
    return 0;
}

// Deletes the curve made for a trim with what it owns, and nothing of the trim's base: the piece
// may share members of the base, whose own references need not be recorded as back pointers, so
// its references into the base are cut first and the deletion cannot reach past them.
KXX_CODE gdx__DeleteTrimPiece(MDA_PTR base, MDA_PTR piece) {
    // Holds the base itself and whatever it reaches, which is the set the deletion must not touch.
    std::unordered_set<MDA_PTR> foreign;
    if (const KXX_CODE rc =
            gdx__WalkReachable(base, foreign, [](MDA_PTR, MDA_PTR*, bool*, bool* follow) {
                *follow = true;
                return KXX_CODE{0};
            }))
        return rc;
    std::unordered_set<MDA_PTR> owned;
    // References outside the foreign set are followed and kept; those into it are cleared and not
    // followed, so the walk stays inside the piece.
    if (const KXX_CODE rc = gdx__WalkReachable(
            piece, owned, [&](MDA_PTR holder, MDA_PTR* slot, bool* changed, bool* follow) {
                if (!foreign.contains(*slot)) {
                    *follow = true;
                    return KXX_CODE{0};
                }
                // Only a reference recorded as a back pointer has one to remove.
                std::int32_t count = 0;
                MDA_PTR* parents = nullptr;
                if (const KXX_CODE rc = mda_GetParents(0, *slot, &count, &parents)) return rc;
                bool recorded = false;
                for (std::int32_t i = 0; i < count && !recorded; ++i)
                    recorded = parents[i] == holder;
                // The parent array belongs to this code once returned and is freed before any
                // outcome of the comparison is acted on.
                std::free(parents);
                *changed = true;
                // A recorded reference goes through mda_ModifyPtr so that the back pointer goes
                // with it; an unrecorded one is simply set to null.
                if (recorded) return mda_ModifyPtr(holder, MDA_NULL_PTR, slot);
                *slot = MDA_NULL_PTR;
                return KXX_CODE{0};
            }))
        return rc;
    return mda_DeepDeleteEntity(MDA_DELETE_SHARED, piece);
}
KXX_CODE GetCurveContinuityBody(int options, MDA_PTR curve, const double* tol, int* level) {
    int type = 0, form = 0;
    if (const KXX_CODE rc = mda_ReadTypeForm(curve, &type, &form)) return rc;
    switch (ddf_MakeTF(type, form)) {
        case GDX_CONIC_TF:
        case GDX_ARC_TF:
            *level = 2;
            return 0;
        case GDX_NURB_CURVE_TF:
            return gdx_GetNurbCurveContinuity(options, curve, tol, level);
        case GDX_SPLINE_CURVE_TF:
            return gdx_GetParmSplCurveContinuity(options, curve, tol, level);
        case GDX_POLYLINE_TF:
            return gdx_GetPolylineContinuity(options, curve, tol, level);
        case GDX_COMP_CURVE_TF:
            return gdx_GetCompositeContinuity(options, curve, tol, level);
        case GDX_OFFSET_CURVE_TF: {
            MDA_PTR base = 0;
            // Only the base pointer is copied out, so the offset curve is no longer locked during
            // the recursion.
            if (const KXX_CODE rc = gdx__WithLock(curve, [&](const GdxLock& lock) {
                    base = lock.as<gdx_offset_curve>()->curve;
                    return 0;
                }))
                return rc;
            if (const KXX_CODE rc = gdx_GetCurveContinuity(options, base, tol, level)) return rc;
            // An offset point depends on the base's first derivative, so one level is lost: 2
            // becomes 1, while -1 stays -1. Nested offsets lose one level each.
            if (--*level < -1) *level = -1;
            return 0;
        }
        case GDX_TRIM_CURVE_TF: {
            MDA_PTR base = 0;
            double t0 = 0, t1 = 0;
            int sense = 0;
            if (const KXX_CODE rc = gdx__WithLock(curve, [&](const GdxLock& lock) {
                    const auto* t = lock.as<gdx_trim_curve>();
                    base = t->curve, t0 = t->t0, t1 = t->t1, sense = t->sense;
                    return 0;
                }))
                return rc;
            GDX_OUT piece{};
            // The piece is entered in the trimmed curve's own model, so it is a real entity there
            // until it is deleted below.
            if (const KXX_CODE rc = gdx__ConvertTrimCurveToCurve(
                    GDX_CONVERT_ENTER, base, t0, t1, sense, mda_PtrModel(curve), &piece))
                return rc;
            const KXX_CODE rc = gdx_GetCurveContinuity(options, piece.db_ptr, tol, level);
            // Runs whether or not the level was found, and the return code passed on is that of
            // the continuity call.
            gdx__DeleteTrimPiece(base, piece.db_ptr);
            return rc;
        }
        default:
            return mpm__SetError(0, GDX_ENTITYNOTCURVE, MPM_ERROR);
    }
}
}  // namespace

KXX_CODE gdx_GetCurveContinuity(int options, MDA_PTR curve, const double* tol, int* level) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY,
                              [&] { return GetCurveContinuityBody(options, curve, tol, level); });
}
