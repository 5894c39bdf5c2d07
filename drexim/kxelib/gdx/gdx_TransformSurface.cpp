/*
 * Applies a matrix in place to a surface entity, with the work chosen by the entity's type code.
 * The entity is locked first, and from then on the exits go through gdx__Release with a flag
 * saying whether this entity's own fields count as changed. Surfaces that lean on curves or
 * another surface pass the matrix on to those, by recursion where a surface wraps a surface. Where
 * fields are edited here, directions are multiplied by 1/s and lengths by s, s being the first
 * scale read from the matrix.
 */
#include "kxelib/gdx/gdx_int.h"

namespace {
constexpr const char* kGdxTransformSurface = "gdx_TransformSurface";

// second may be null, for surfaces that hold a single direction.
void gdx__ScaleVectors(double factor, double* first, double* second) {
    for (int c = 0; c < 3; ++c) {
        first[c] *= factor;
        if (second != nullptr) second[c] *= factor;
    }
}

// Plane, cylinder, cone, sphere and torus share their first three fields; the matrix is taken
// to scale uniformly by s.
template <class T>
KXX_CODE gdx__TransformAnalytic(T* surf, const double* matrix, double s) {
    if (const KXX_CODE rc = gdx__TransformAnalSurfData(0, surf->hdr.TF, surf->center,
                                                       surf->axis_vec, surf->ref_vec, matrix))
        return rc;
    // With s = 2 both vectors are halved, so an axis stretched from length 1 to 2 is 1 long again.
    // The test on s also keeps a zero scale from being divided by.
    if (s > 0.0) gdx__ScaleVectors(1.0 / s, surf->axis_vec, surf->ref_vec);
    return 0;
}
}  // namespace

KXX_CODE gdx_TransformSurface(int /*options*/, MDA_PTR ptr, const double* matrix) {
    void* entity = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, ptr, &entity)) return rc;
    double s = 0.0, sy = 0.0, sz = 0.0;
    KXX_CODE rc = gdx_GetMatrixScales(0, matrix, &s, &sy, &sz);
    // The entity is locked by now, so a failure has to leave through gdx__Release and not by a
    // plain return.
    if (rc != 0) return gdx__Release(ptr, false, rc, kGdxTransformSurface, __LINE__);
    bool changed = true;
    switch (gdx_TFType(gdx__EntityTF(entity))) {
        case 10:
            changed = false;
            rc = gdx__TransformNurbSurf(0, ptr, matrix);
            break;
        case 11:
            changed = false;
            rc = gdx__TransformParmSplSurf(0, ptr, matrix);
            break;
        case 12: {
            const auto* ruled = static_cast<const gdx_ruled_surf*>(entity);
            changed = false;
            // A zero pointer means there is no curve to move. The second curve is tried only after
            // the first succeeded.
            if (ruled->first_curve != 0) rc = gdx_TransformCurve(0, ruled->first_curve, matrix);
            if (rc == 0 && ruled->second_curve != 0)
                rc = gdx_TransformCurve(0, ruled->second_curve, matrix);
            break;
        }
        case 13: {
            auto* rev = static_cast<gdx_rev_surf*>(entity);
            rc = gdx__TransformExtRevSurfData(0, GDX_REV_SURF_TF, rev->revolve_pnt,
                                              rev->revolve_vec, rev->gen_curve, matrix);
            // Only the direction is rescaled; revolve_pnt is a position and keeps what the matrix
            // gave it.
            if (rc == 0 && s > 0.0) gdx__ScaleVectors(1.0 / s, rev->revolve_vec, nullptr);
            break;
        }
        case 14: {
            auto* ext = static_cast<gdx_ext_surf*>(entity);
            // The shared helper wants a point as well, which an extrusion does not have, so a
            // throwaway origin stands in.
            double scratch[3] = {0.0, 0.0, 0.0};
            rc = gdx__TransformExtRevSurfData(0, GDX_EXT_SURF_TF, scratch, ext->extrude_vec,
                                              ext->gen_curve, matrix);
            if (rc == 0 && s > 0.0) gdx__ScaleVectors(1.0 / s, ext->extrude_vec, nullptr);
            break;
        }
        case 15:
            rc = gdx__TransformAnalytic(static_cast<gdx_plane*>(entity), matrix, s);
            break;
        case 16: {
            auto* cyl = static_cast<gdx_cylinder*>(entity);
            rc = gdx__TransformAnalytic(cyl, matrix, s);
            if (rc == 0 && s > 0.0) {
                cyl->radius *= s;
                // Only a positive top_parm is treated as a length; zero or a negative value stays
                // as it is.
                if (cyl->top_parm > 0.0) cyl->top_parm *= s;
            }
            break;
        }
        case 17: {
            auto* cone = static_cast<gdx_cone*>(entity);
            rc = gdx__TransformAnalytic(cone, matrix, s);
            if (rc == 0 && s > 0.0) {
                cone->radius *= s;
                if (cone->top_parm > 0.0) cone->top_parm *= s;
            }
            break;
        }
        case 18: {
            auto* sphere = static_cast<gdx_sphere*>(entity);
            rc = gdx__TransformAnalytic(sphere, matrix, s);
            if (rc == 0 && s > 0.0) sphere->radius *= s;
            break;
        }
        case 19: {
            auto* torus = static_cast<gdx_torus*>(entity);
            rc = gdx__TransformAnalytic(torus, matrix, s);
            if (rc == 0 && s > 0.0) {
                torus->maj_radius *= s;
                torus->min_radius *= s;
            }
            break;
        }
        case 20: {
            auto* off = static_cast<gdx_offset_surf*>(entity);
            // The base surface is locked and released by the nested call; here only the distance
            // changes. A distance of -3 with s = 2 becomes -6, so its side is kept.
            rc = gdx_TransformSurface(0, off->surface, matrix);
            if (rc == 0 && s > 0.0) off->off_distance *= s;
            break;
        }
        case 21:
            changed = false;
            rc = gdx_TransformSurface(0, static_cast<gdx_rect_trim_surf*>(entity)->surface, matrix);
            break;
        default:
            changed = false;
            rc = mpm__SetError(0, GDX_ENTITYNOTSURFACE, MPM_ERROR);
            break;
    }
    return gdx__Release(ptr, changed, rc, kGdxTransformSurface, __LINE__);
}
