/*
 * Reverses the u direction, the v direction or both of a surface in place: the shape stays and the
 * parameters run the other way. The public routine locks the entity, hands a parametric spline to
 * ReverseSpline and other kinds to ReverseOne, once for each requested direction, and then
 * unlocks. Kinds built on curves or on a base surface pass work on to those entities, which are
 * edited too. Cylinders, cones, spheres and tori are refused.
 */
#include <new>
#include <utility>

#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

namespace {
// One direction of one surface, locked by the caller.
KXX_CODE ReverseOne(bool in_u, MDA_TF tf, void* e) {
    switch (tf) {
        case GDX_PLANE_TF: {
            auto* s = static_cast<gdx_plane*>(e);
            const double extent = in_u ? s->u_parm : s->v_parm;
            // The origin moves to the far edge so the plane covers the same patch: with u_parm 5
            // the new center is the old point (5, 0), and old u becomes 5 - u. Without a positive
            // extent there is no far edge, and center stays.
            if (extent > 0.0) {
                double c[3];
                if (const KXX_CODE rc =
                        gdx_EvalPlanePnt(0, s, in_u ? extent : 0.0, in_u ? 0.0 : extent, c))
                    return rc;
                for (int k = 0; k < 3; ++k) s->center[k] = c[k];
            }
            // Negating both vectors for u keeps their cross product, so the v direction holds.
            // Negating axis_vec alone for v turns the cross product round and leaves u as it was.
            for (int k = 0; k < 3; ++k) {
                if (in_u) s->ref_vec[k] = -s->ref_vec[k];
                s->axis_vec[k] = -s->axis_vec[k];
            }
            return 0;
        }
        case GDX_EXT_SURF_TF: {
            auto* s = static_cast<gdx_ext_surf*>(e);
            if (in_u) return gdx_ReverseCurve(0, s->gen_curve);
            // The generating curve is first moved to the far end, then the direction is turned
            // back. With v_parm 10 and E = (0, 0, 1) the curve rises by 10 and the sweep runs down
            // to where it began. The move must come first, since it needs the old direction.
            if (s->v_parm > 0.0) {
                const double* E = s->extrude_vec;
                const double m[12] = {1, 0, 0, s->v_parm * E[0], 0, 1, 0, s->v_parm * E[1],
                                      0, 0, 1, s->v_parm * E[2]};
                if (const KXX_CODE rc = gdx_TransformCurve(0, s->gen_curve, m)) return rc;
            }
            for (double& c : s->extrude_vec) c = -c;
            return 0;
        }
        case GDX_REV_SURF_TF: {
            auto* s = static_cast<gdx_rev_surf*>(e);
            if (in_u) return gdx_ReverseCurve(0, s->gen_curve);
            // Turning about the opposite axis changes the sign of angles, so the limits are
            // mirrored in a full turn and change places. A sweep from 0 to pi/2 becomes 3pi/2 to
            // 2pi, with the same width.
            double a = kGdxTwoPi - s->end_angle, b = kGdxTwoPi - s->start_angle;
            // An end angle beyond a full turn gives a negative start: 3pi/2 to 5pi/2 mirrors to
            // -pi/2 and pi/2, then shifts to 3pi/2 and 5pi/2.
            if (a < 0.0) a += kGdxTwoPi, b += kGdxTwoPi;
            s->start_angle = a, s->end_angle = b;
            for (double& c : s->revolve_vec) c = -c;
            return 0;
        }
        case GDX_RULED_SURF_TF: {
            auto* s = static_cast<gdx_ruled_surf*>(e);
            if (in_u) {
                if (const KXX_CODE rc = gdx_ReverseCurve(0, s->second_curve)) return rc;
                // A set end_flag is treated as a first curve that runs backwards. Pairing
                // first(1-u) with second(u) reverses to first(u) with second(1-u), so turning the
                // second curve and clearing the flag is enough.
                if (s->end_flag != 0) {
                    s->end_flag = 0;
                    return 0;
                }
                return gdx_ReverseCurve(0, s->first_curve);
            }
            // The flag belongs to the first curve, so it is worked into that curve before the two
            // change places.
            if (s->end_flag != 0) {
                if (const KXX_CODE rc = gdx_ReverseCurve(0, s->first_curve)) return rc;
                s->end_flag = 0;
            }
            std::swap(s->first_curve, s->second_curve);
            return 0;
        }
        case GDX_NURB_SURF_TF:
            return gdx__ReverseNurbSurf(in_u ? GDX_REVERSE_U : GDX_REVERSE_V,
                                        static_cast<gdx_nurb_surf*>(e));
        case GDX_OFFSET_SURF_TF: {
            auto* s = static_cast<gdx_offset_surf*>(e);
            if (const KXX_CODE rc =
                    gdx_ReverseSurface(in_u ? GDX_REVERSE_U : GDX_REVERSE_V, s->surface))
                return rc;
            // Reversing one direction of the base flips its normal, so the distance changes sign
            // to keep the offset on the same side. When both directions are reversed, the two
            // calls cancel out.
            s->off_distance = -s->off_distance;
            return 0;
        }
        case GDX_RECT_TRIM_SURF_TF: {
            auto* s = static_cast<gdx_rect_trim_surf*>(e);
            // The trimmed surface reverses by its own sense flag and swapped limits; the base
            // surface is left untouched.
            char& sense = in_u ? s->u_sense : s->v_sense;
            sense = sense != 0 ? 0 : 1;
            if (in_u)
                std::swap(s->u0, s->u1);
            else
                std::swap(s->v0, s->v1);
            return 0;
        }
        default:
            return GDX_BADDATA;
    }
}
// A parametric spline surface is rebuilt from its exact NURBS form, reversed, under its own
// handle, so that entities referring to it still do. The old record goes only once the new one
// is complete. Answers whether the old record is gone (the surface is then no longer locked).
KXX_CODE ReverseSpline(bool u, bool v, MDA_PTR surface, const gdx_spline_surf* s, bool* replaced) {
    const int model = mda_PtrModel(surface);
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    GDX_OUT nurbs{}, spline{};
    KXX_CODE rc = gdx__ParmSplToNurbSurf(0, model, s, tol, &nurbs);
    const GdxSurfPtr form(rc == 0 ? static_cast<gdx_nurb_surf*>(nurbs.entity) : nullptr);
    if (rc == 0 && u) rc = gdx__ReverseNurbSurf(GDX_REVERSE_U, form.get());
    if (rc == 0 && v) rc = gdx__ReverseNurbSurf(GDX_REVERSE_V, form.get());
    if (rc == 0) rc = gdx__NurbSurfToParmSpl(0, model, form.get(), tol, &spline);
    if (rc != 0) return rc;
    auto* made = static_cast<gdx_spline_surf*>(spline.entity);
    // Copied now because the old record, which s points to, is freed by the next call.
    made->hdr.orig_db_ptr = s->hdr.orig_db_ptr;
    rc = mda__FreePtr(MDA_USE_RESERVED | 6, surface);
    if (rc != 0) {
        mda_FreeEntity(0, made);
        return rc;
    }
    *replaced = true;
    // The handle goes in already holding the old pointer, so the new record is created under it.
    MDA_PTR handle = surface;
    rc = mda_CreateEntity(MDA_USE_RESERVED, made, &handle);
    if (rc != 0) mda_FreeEntity(0, made);
    return rc;
}
}  // namespace

KXX_CODE gdx_ReverseSurface(int options, MDA_PTR surface) {
    const bool u = (options & GDX_REVERSE_U) != 0, v = (options & GDX_REVERSE_V) != 0;
    if (!u && !v) return 0;
    void* e = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, surface, &e)) return rc;
    const MDA_TF tf = gdx__EntityTF(e);
    KXX_CODE rc = 0;
    // Running out of memory is a failure like the others: the entity is released below.
    try {
        // These kinds have no case in ReverseOne; gdx_SurfaceToReverseSurface turns them into
        // surfaces of revolution first.
        if (tf == GDX_CYLINDER_TF || tf == GDX_CONE_TF || tf == GDX_SPHERE_TF ||
            tf == GDX_TORUS_TF) {
            rc = GDX_ENTITYNOTSUPPORTED;
        } else if (tf == GDX_SPLINE_SURF_TF) {
            bool replaced = false;
            rc = ReverseSpline(u, v, surface, static_cast<const gdx_spline_surf*>(e), &replaced);
            // Returns without unlocking, even if creating the new record failed, because the
            // locked record no longer exists.
            if (replaced) return rc;
        } else {
            if (u) rc = ReverseOne(true, tf, e);
            if (rc == 0 && v) rc = ReverseOne(false, tf, e);
        }
    } catch (const std::bad_alloc&) {
        rc = mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    // Edits made before a failure stay, so the entity is written back unless it was refused.
    const bool refused = rc == GDX_ENTITYNOTSUPPORTED || rc == GDX_BADDATA;
    // A failed unlock takes the place of the earlier status.
    if (gdx__Unlock(refused ? 0 : MDA_UNLOCK_MODIFIED, surface) != 0)
        return gdx__CleanupError("gdx_ReverseSurface", __LINE__);
    return rc;
}
