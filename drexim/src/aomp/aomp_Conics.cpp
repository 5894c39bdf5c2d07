// Host ellipses, parabolas and hyperbolas as DXF ELLIPSE entities or as polylines approximating
// them within the run's curve tolerance, and the polyline services the curve mappings share.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include "aomp/aomp_frame.h"
#include "aopr/aopr.h"
#include "axtx/axtx.h"
#include "axtx/axtx_run.h"
#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_entities.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

constexpr double kConicPi = std::numbers::pi;
// Radians in a degree. The factor is 1/360 rounded to twelve digits, so 90 degrees meets pi/2
// closely but not to the last bit.
constexpr double kConicRadians = 2.0 * kConicPi * 0.00277777777778;
constexpr double kConicZAxis[3] = {0.0, 0.0, 1.0};

// A neutral entity of the run's geometry model that goes with the scope.
struct Neutral {
    // Zero means that nothing is held. Setting it to zero gives the entity up without deleting it;
    // a copy of the struct would delete the same entity twice.
    MDA_PTR ptr = 0;
    ~Neutral() {
        if (ptr != 0) gdx_DeleteEntity(0, ptr);
    }
};

// An ELLIPSE whose major axis is the longer one: a host ellipse whose second axis is the longer
// is turned a quarter, its parameters with it, since the format holds the ratio to at most 1.
KXX_CODE Ellipse(const double* centre, const double* major, double ratio, double start, double end,
                 const double* extrusion, MDA_PTR* made) {
    double axis[3] = {major[0], major[1], major[2]};
    if (ratio > 1.0) {
        double minor[3];
        // Extrusion times major axis points a quarter turn on from the major axis, with the
        // product of their lengths. Dividing by n takes the extrusion's length out again, so the
        // extrusion must not be zero.
        mth_CrossVector(extrusion, major, minor);
        const double n = mth_GetVectorMag(3, extrusion);
        for (int k = 0; k < 3; ++k) axis[k] = minor[k] * ratio / n;
        ratio = 1.0 / ratio;
        // With a major axis of 2 and a ratio of 1.5 the new axis is 3 long and the ratio 2/3. The
        // end of the old second axis had the parameter pi/2 and is now the end of the major axis,
        // at 0.
        start -= kConicPi / 2.0;
        end -= kConicPi / 2.0;
    }
    return dxcr_Ellipse(0, 0, centre, axis, ratio, start, end, extrusion, axtx_DXFModel, made);
}

// The polyline of a neutral conic, written as an LWPOLYLINE through the placement matrix.
KXX_CODE ConicPolyline(MDA_PTR conic, double size, const double* matrix, MDA_PTR* made) {
    Neutral curve{conic}, polyline;
    if (KXX_CODE code = aomp__MapToGDXPolylineOfSize(curve.ptr, size, &polyline.ptr); code != 0) {
        return code;
    }
    OLM_LIST placement{};
    placement.user = const_cast<double*>(matrix);
    return aomp_GDXPolylineToDXFPolyline(2, polyline.ptr, &placement, made);
}

// A neutral conic approximated and written as a 3D POLYLINE in world coordinates.
KXX_CODE ConicPolyline3D(MDA_PTR conic, double size, MDA_PTR* made) {
    Neutral curve{conic}, polyline;
    if (KXX_CODE code = aomp__MapToGDXPolylineOfSize(curve.ptr, size, &polyline.ptr); code != 0) {
        return code;
    }
    return dgdx_GetDXFData(0, polyline.ptr, axtx_DXFModel, made);
}

// How far a parabola or a hyperbola reaches from its point over its range.
double ParabolaSize(double focus, double w1, double w2) {
    const double w = std::fmax(std::fabs(w1), std::fabs(w2));
    // The square leads for ranges beyond 1, the plain value below it: w = 3 gives 9, w = 0.5 gives
    // 0.5 and not 0.25. The result serves to choose the tolerance and does not shape the curve.
    return std::fabs(focus) * std::fmax(w * w, w);
}
double HyperbolaSize(double distance, double asymptote, double w1, double w2) {
    // The larger of the two semi-axes, distance and distance times the tangent, grows with cosh.
    // For a very wide range, such as w = 1000, cosh overflows to infinity, and
    // aomp__MapToGDXPolylineOfSize refuses such a size.
    const double w = std::fmax(std::fabs(w1), std::fabs(w2));
    return std::fabs(distance) * std::cosh(w) *
           std::fmax(1.0, std::fabs(std::tan(asymptote * kConicRadians)));
}

KXX_CODE DrawEllipseConic(const VLK_ELLIPSE_2D* e, MDA_PTR* conic) {
    const double origin[3] = {e->center[0], e->center[1], 0.0};
    double m[12];
    // The matrix just moves to the centre; the turn of the ellipse goes to the conic as an angle
    // of its own.
    gdx_MatrixCreate(0, 1.0, origin, 0.0, 0.0, 0.0, m);
    return gcr_EllipticalConic(0, 0, nullptr, 0.0, e->rmajor, e->rminor, e->strang * kConicRadians,
                               e->endang * kConicRadians, e->angle * kConicRadians, m,
                               axtx__GetGDXModel(), conic);
}

KXX_CODE ParabolaConic(double focus, double w1, double w2, const double* placement,
                       MDA_PTR* conic) {
    // The quarter and the doubling belong together. In the form x = f t², y = 2 f t, with f =
    // focus / 4 and t = 2w, they give x = focus w² and y = focus w, the two reaches ParabolaSize
    // compares.
    return gcr_ParabolicConic(0, 0, nullptr, 0.0, focus * 0.25, 2.0 * w1, 2.0 * w2, placement,
                              axtx__GetGDXModel(), conic);
}

KXX_CODE HyperbolaConic(double distance, double asymptote, double w1, double w2,
                        const double* placement, MDA_PTR* conic) {
    // The range changes from a hyperbolic parameter to an angle t with tan t = sinh w and 1 / cos
    // t = cosh w. For w = 1, sinh is 1.1752 and t is 0.8658, where 1 / cos t is 1.5431, which is
    // cosh 1.
    return gcr_HyperbolicConic(
        0, 0, nullptr, 0.0, distance, distance * std::tan(asymptote * kConicRadians),
        std::atan(std::sinh(w1)), std::atan(std::sinh(w2)), placement, axtx__GetGDXModel(), conic);
}

// Writes a true ELLIPSE in drawing coordinates. Centre and major axis go through the placement,
// while the ratio is kept, which holds as long as the matrix scales both directions alike.
KXX_CODE DrawEllipseToEllipse(void* r, const double* matrix, MDA_PTR* made) {
    const auto* e = static_cast<const VLK_ELLIPSE_2D*>(r);
    if (!aomp__Finite(e->center, 7)) return aomp__NotFinite();
    // Two semi-axes of some length, as the conic of the polyline wants them: an ELLIPSE of a
    // ratio that is no number would leave the whole file unwritable.
    const double ratio = e->rminor / e->rmajor;
    // Phrased as the negation of what must hold, so a ratio that came out infinite or as no number
    // from the division above is refused along with axes that are too short.
    if (!(e->rmajor > gdx_Tol(ZERO_TOL) && e->rminor > gdx_Tol(ZERO_TOL) && std::isfinite(ratio))) {
        return aomp__Degenerate();
    }
    double angle = 0, scale = 0, shift[2];
    aomp_GetMatrixInfo(matrix, &angle, &scale, shift);
    double centre[3] = {e->center[0], e->center[1], 0.0};
    gdx_ApplyMatrix3D(0, 1, matrix, centre, centre);
    double start = e->strang * kConicRadians, stop = e->endang * kConicRadians;
    double major[3] = {0.0, 0.0, 0.0};
    // The determinant of the 2 by 2 part is negative just when the matrix mirrors. The angle from
    // aomp_GetMatrixInfo is no plain rotation then, so this branch does without it.
    if (matrix[0] * matrix[5] - matrix[1] * matrix[4] < 0.0) {
        // A mirror turns the axis with the drawing and runs the parameters the other way.
        const double own[3] = {e->rmajor * std::cos(e->angle * kConicRadians),
                               e->rmajor * std::sin(e->angle * kConicRadians), 0.0};
        // Mapped as a direction, so the shift of the matrix does not enter; the centre has already
        // taken it.
        gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, matrix, own, major);
        // A range 0 to 90 becomes -90 to 0. The old start is kept aside because it is overwritten
        // before the new stop is worked out.
        const double first = start;
        start = -stop;
        stop = -first;
    } else {
        double end[3];
        mth_OffsetPoint(centre, e->angle * kConicRadians + angle, e->rmajor * std::fabs(scale),
                        end);
        // The format wants the end of the major axis relative to the centre, so the centre is
        // taken off the offset point again.
        major[0] = end[0] - centre[0];
        major[1] = end[1] - centre[1];
    }
    return Ellipse(centre, major, ratio, start, stop, kConicZAxis, made);
}

// Approximates the ellipse in its own coordinates and puts the matrix on the finished points, so
// the tolerance applies to the size before placement.
KXX_CODE DrawEllipseToPolyline(void* r, const double* matrix, MDA_PTR* made) {
    const auto* e = static_cast<const VLK_ELLIPSE_2D*>(r);
    if (!aomp__Finite(e->center, 7)) return aomp__NotFinite();
    MDA_PTR conic = 0;
    if (KXX_CODE code = DrawEllipseConic(e, &conic); code != 0) return code;
    return ConicPolyline(conic, std::fmax(e->rmajor, e->rminor), matrix, made);
}

// The placement of a drafting parabola or hyperbola: turned by its angle, moved to its point.
void DrawPlacement(const double* at, double angle, double* m) {
    gdx_CreateMatrixFromXYZAngles(0, 0.0, 0.0, angle * kConicRadians, at[0], at[1], 0.0, m);
}

KXX_CODE DrawParabola(void* r, const double* matrix, MDA_PTR* made) {
    const auto* p = static_cast<const VLK_PARABOLA_2D*>(r);
    if (!aomp__Finite(p->vertice, 6)) return aomp__NotFinite();
    double m[12];
    DrawPlacement(p->vertice, p->angle, m);
    MDA_PTR conic = 0;
    if (KXX_CODE code = ParabolaConic(p->focus, p->w1, p->w2, m, &conic); code != 0) {
        return code;
    }
    // The conic changes hands here, so there is nothing left to clean up after this call.
    return ConicPolyline(conic, ParabolaSize(p->focus, p->w1, p->w2), matrix, made);
}

KXX_CODE DrawHyperbola(void* r, const double* matrix, MDA_PTR* made) {
    const auto* h = static_cast<const VLK_HYPERBOLA_2D*>(r);
    if (!aomp__Finite(h->center, 7)) return aomp__NotFinite();
    double m[12];
    DrawPlacement(h->center, h->angle, m);
    MDA_PTR conic = 0;
    if (KXX_CODE code = HyperbolaConic(h->distance, h->asymptote, h->w1, h->w2, m, &conic);
        code != 0) {
        return code;
    }
    return ConicPolyline(conic, HyperbolaSize(h->distance, h->asymptote, h->w1, h->w2), matrix,
                         made);
}

// The placement of a space conic: from its own coordinates, turned by `angle` (degrees) and moved
// to `at` in the object system W of its plane, into world coordinates.
KXX_CODE SpacePlacement(const double* w, const double* at, double angle, double* placement) {
    double mapped_at[3];
    // The turn and the move below happen in the object system, so the point has to be brought into
    // it first.
    gdx_ApplyMatrix3D(0, 1, w, at, mapped_at);
    double t[12], back[12];
    gdx_CreateMatrixFromXYZAngles(0, 0.0, 0.0, angle * kConicRadians, mapped_at[0], mapped_at[1],
                                  mapped_at[2], t);
    // The transpose stands in for the inverse, which is right only while w is a pure rotation; a
    // scale or a shift in it would displace the curve.
    gdx_TransposeMatrix(0, w, back);
    // The own placement acts first and the way back to world coordinates second. The other order
    // would turn the curve about the world's axes.
    return gdx_ConcatMatrix(0, back, t, placement);
}

// Builds one neutral conic and then picks its form: an ELLIPSE for a plane whose normal runs along
// z in files of version 13 or later, else a 3D polyline.
KXX_CODE SpaceEllipse(void* r, AOMP_PLANE_STATE* state, MDA_PTR* made) {
    const auto* e = static_cast<const VLK_ELLIPSE*>(r);
    if (!aomp__Finite(e->plane, 17)) return aomp__NotFinite();
    double w[12], extrusion[3];
    if (KXX_CODE code = aomp__PlaneExtrusion(e->plane, state, w, extrusion); code != 0) return code;
    // A normal along plus or minus z is not skew; one with a part in x or y is, as is one without
    // a z part.
    const bool skew = extrusion[0] != 0.0 || extrusion[1] != 0.0 || extrusion[2] == 0.0;
    // The ellipse's angle counts from the first axis of its plane, so the direction of that axis
    // in the object system is added. With the axis at 30 and an angle of 15 the conic is turned by
    // 45.
    const double angle = e->angle + aomp__FirstAxisAngle(e->plane, w) * (180.0 / std::numbers::pi);
    // Placed with an angle of 0, because the whole turn goes to the conic below; giving it here as
    // well would apply it twice.
    if (KXX_CODE code = SpacePlacement(w, e->center, 0.0, state->texts); code != 0) return code;
    Neutral conic;
    KXX_CODE code =
        gcr_EllipticalConic(0, 0, nullptr, 0.0, e->rmajor, e->rminor, e->strang * kConicRadians,
                            e->endang * kConicRadians, angle * kConicRadians, state->texts,
                            axtx__GetGDXModel(), &conic.ptr);
    if (code == 0 && (axtx__GetFileVersion() < 13 || skew)) {
        code = ConicPolyline3D(conic.ptr, std::fmax(e->rmajor, e->rminor), made);
        // ConicPolyline3D has already deleted the conic, on failure too, so the holder must let go
        // of it or it would be deleted a second time.
        conic.ptr = 0;
        // The note concerns ellipses turned into polylines because of their plane. Below version
        // 13 ELLIPSE does not exist, so the polyline is the normal outcome there.
        if (code == 0 && skew && axtx__GetFileVersion() >= 13) {
            mpm__SetError(MPM_ISSUENOW, AOMP_CONVERTED_3D_ELLIPSE, MPM_INFO, state->element);
        }
    } else if (code == 0) {
        code = dgdx_GetDXFData(0, conic.ptr, axtx_DXFModel, made);
    }
    if (code == 0) code = aomp__PushExtrusion(extrusion, state);
    return code;
}

// The shared path of space parabolas and hyperbolas; `make` supplies the conic for the finished
// placement. It is called last, when state->texts holds that placement, and the conic it returns
// passes straight to ConicPolyline3D, which deletes it.
template <class Make>
KXX_CODE SpaceConicPolyline(const double* plane, const double* at, double angle, double size,
                            AOMP_PLANE_STATE* state, MDA_PTR* made, Make make) {
    // Covers the plane and the point; the callers test the remaining numbers of their record
    // before they work out the size.
    if (!aomp__Finite(plane, 9) || !aomp__Finite(at, 3)) return aomp__NotFinite();
    double w[12], extrusion[3];
    if (KXX_CODE code = aomp__PlaneExtrusion(plane, state, w, extrusion); code != 0) return code;
    if (KXX_CODE code = aomp__PushExtrusion(extrusion, state); code != 0) return code;
    if (KXX_CODE code = SpacePlacement(w, at, angle, state->texts); code != 0) return code;
    MDA_PTR conic = 0;
    if (KXX_CODE code = make(state->texts, &conic); code != 0) return code;
    return ConicPolyline3D(conic, size, made);
}

KXX_CODE SpaceParabola(void* r, AOMP_PLANE_STATE* state, MDA_PTR* made) {
    const auto* p = static_cast<const VLK_PARABOLA*>(r);
    if (!aomp__Finite(&p->focus, 4)) return aomp__NotFinite();
    return SpaceConicPolyline(p->plane, p->vertice, p->angle, ParabolaSize(p->focus, p->w1, p->w2),
                              state, made,
                              [p](const double* m, MDA_PTR* conic) {
                                  return ParabolaConic(p->focus, p->w1, p->w2, m, conic);
                              });
}

KXX_CODE SpaceHyperbola(void* r, AOMP_PLANE_STATE* state, MDA_PTR* made) {
    const auto* h = static_cast<const VLK_HYPERBOLA*>(r);
    if (!aomp__Finite(&h->distance, 5)) return aomp__NotFinite();
    return SpaceConicPolyline(h->plane, h->center, h->angle,
                              HyperbolaSize(h->distance, h->asymptote, h->w1, h->w2), state, made,
                              [h](const double* m, MDA_PTR* conic) {
                                  return HyperbolaConic(h->distance, h->asymptote, h->w1, h->w2, m,
                                                        conic);
                              });
}

}  // namespace

// A size of 0 leaves the run's curve tolerance in force by itself.
KXX_CODE aomp_MapToGDXPolyline(MDA_PTR curve, MDA_PTR* polyline) {
    return aomp__MapToGDXPolylineOfSize(curve, 0.0, polyline);
}

// On success the caller owns *polyline and has to delete it. It stays 0 on failure and when the
// approximation gives no result, so test it for 0 before use.
KXX_CODE aomp__MapToGDXPolylineOfSize(MDA_PTR curve, double size, MDA_PTR* polyline) {
    *polyline = 0;
    // The points a chord tolerance asks for grow with the root of the curve's size over it: a
    // curve far larger than the drawing's tolerance is approximated to a share of its own size.
    if (!std::isfinite(size)) return aomp__NotFinite();
    gdx_approx_params params;
    gdx_InitApproxParams(0, &params);
    params.method = 2;
    // A curve of size 1e6 gets at least 0.1; the share of the size takes over where it exceeds
    // axtx_TOLCV.
    params.tolerance = std::fmax(axtx_TOLCV, std::fabs(size) * 1e-7);
    int count = 0;
    GDX_OUT* results = nullptr;
    const KXX_CODE code = gdx_LinearApproxEntity(GDX_LINAPPROX_ENTER, &params, curve,
                                                 axtx__GetGDXModel(), &count, &results);
    if (code == 0 && count > 0) *polyline = results[0].db_ptr;
    // Starts at 1 because the first result now belongs to the caller. The array itself is released
    // separately, after the handles in it have been used.
    for (int k = 1; k < count; ++k) gdx_DeleteEntity(0, results[k].db_ptr);
    std::free(results);
    return code;
}

// The caller frees *mapped, also when an error comes back: the buffer exists before the matrix is
// applied and is null only if the allocation failed. The input points are not changed, and their z
// is replaced by zero before the mapping.
KXX_CODE aomp_ApplyMatrixToPoints(const double* points, int count, OLM_LIST* map_info,
                                  double** mapped) {
    *mapped = static_cast<double*>(std::malloc(sizeof(double) * 3 * static_cast<std::size_t>(count > 0 ? count : 1)));
    if (*mapped == nullptr) return mpm__SetError(MPM_ISSUENOW, AOMP_MEMORY_ERR, MPM_FATAL);
    for (int k = 0; k < count; ++k) {
        (*mapped)[3 * k] = points[3 * k];
        (*mapped)[3 * k + 1] = points[3 * k + 1];
        (*mapped)[3 * k + 2] = 0.0;
    }
    return gdx_ApplyMatrix3D(0, count, aomp__Placement(map_info), *mapped, *mapped);
}

// Kind 3 keeps z and makes 3D vertices, another kind sets z to zero and makes 2D ones. The first
// failure returns at once and leaves the later places of `vertices` as they were, so the caller
// fills the array with zeros beforehand.
KXX_CODE aomp_CreateDXFVertices(int model, int kind, double bulge, int count, const double* points,
                                MDA_PTR* vertices) {
    for (int k = 0; k < count; ++k) {
        const double flat[3] = {points[3 * k], points[3 * k + 1], 0.0};
        if (KXX_CODE code = dxcr_Vertex(0, 0, kind == 3 ? points + 3 * k : flat, bulge,
                                        kind == 3 ? DXCR_VTX_3D : DXCR_VTX_2D, nullptr, model,
                                        &vertices[k]);
            code != 0) {
            return code;
        }
        if (KXX_CODE code = aomp_MapAttributes(0, -1, -1, vertices[k]); code != 0) return code;
    }
    return 0;
}

// Kind 2 gives an LWPOLYLINE through the placement matrix, another kind a POLYLINE with separate
// vertices, for which map_info is not used. The points are read from the locked entity itself, so
// the lock has to last until the DXF entity is made.
KXX_CODE aomp_GDXPolylineToDXFPolyline(int kind, MDA_PTR polyline, OLM_LIST* map_info,
                                       MDA_PTR* made) {
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, polyline, &address); code != 0) return code;
    const auto* p = static_cast<const gdx_polyline*>(address);
    const int n = static_cast<int>(p->num_of_pnts);
    const int closed = p->closed == 1 ? 1 : 0;
    KXX_CODE code = 0;
    if (kind == 2) {
        double* mapped = nullptr;
        code = aomp_ApplyMatrixToPoints(p->points, n, map_info, &mapped);
        // Takes the buffer before the code is looked at, as it needs freeing after a failed
        // mapping too; it came from malloc, hence std::free.
        std::unique_ptr<double, decltype(&std::free)> hold(mapped, &std::free);
        if (code == 0) {
            std::vector<double> xy(2 * static_cast<std::size_t>(n)), bulges(n, 0.0),
                widths(2 * static_cast<std::size_t>(n), 0.0);
            for (int k = 0; k < n; ++k) {
                xy[2 * k] = mapped[3 * k];
                xy[2 * k + 1] = mapped[3 * k + 1];
            }
            code = dxcr_LWPolyline(0, 0, static_cast<short>(closed), 0.0, 0.0, 0.0, n, xy.data(),
                                   bulges.data(), widths.data(), axtx_DXFModel, made);
        }
    } else {
        std::vector<MDA_PTR> vertices(n, 0);
        // The vertices go first, since the polyline is created from their handles.
        code = aomp_CreateDXFVertices(axtx_DXFModel, kind, 0.0, n, p->points, vertices.data());
        const double zero[3] = {0.0, 0.0, 0.0};
        if (code == 0) {
            code = dxcr_Polyline(0, 0, closed, zero, 0.0, 0.0, 0, 0, 0, 0, kind, 0, n,
                                 vertices.data(), axtx_DXFModel, made);
        }
    }
    // Reached from both branches, on success and on failure. A failed unlock replaces the earlier
    // code, so the caller then sees the cleanup error.
    if (mda_UnlockEntity(0, polyline) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/aomp/aomp_GDXPolylineToDXFPolyline",
                             __LINE__);
    }
    return code;
}

// The steps build on each other: the defaults are adapted to geometry before the model is
// allocated from them, and the tolerances need the number of the allocated model.
KXX_CODE aomp__CreateGDXModel(int* model) {
    MDA_MODEL_INFO info{};
    mda_GetModelDefaults(0, &info);
    if (KXX_CODE code = gdx_InitModelInfo(0, &info); code != 0) return code;
    if (KXX_CODE code = mda_AllocateModel(0, &info, model); code != 0) return code;
    return gdx_InitTolerances(0, *model);
}

KXX_CODE aomp__DeleteModel(int model) { return mda_FreeModel(0, model); }

// Uses the same record type and reader as the polyline mapping that follows; the two differ in the
// function that draws. That function casts the record without a check, so type, reader and
// function have to be changed together.
KXX_CODE aomp_DrawEllipseToDXFEllipse(int element, OLM_LIST* map_info) {
    return aomp__MapElement(element, map_info, VLK_TF_ELLIPSE_2D, aopr_DrawEllipse,
                            DrawEllipseToEllipse, false, "src/aomp/aomp_DrawEllipseToDXFEllipse");
}
KXX_CODE aomp_DrawEllipseToDXFPolyline(int element, OLM_LIST* map_info) {
    return aomp__MapElement(element, map_info, VLK_TF_ELLIPSE_2D, aopr_DrawEllipse,
                            DrawEllipseToPolyline, false, "src/aomp/aomp_DrawEllipseToDXFPolyline");
}
KXX_CODE aomp_DrawParabolaToDXFPolyline(int element, OLM_LIST* map_info) {
    return aomp__MapElement(element, map_info, VLK_TF_PARABOLA_2D, aopr_DrawParabola, DrawParabola,
                            false, "src/aomp/aomp_DrawParabolaToDXFPolyline");
}
KXX_CODE aomp_DrawHyperbolaToDXFPolyline(int element, OLM_LIST* map_info) {
    return aomp__MapElement(element, map_info, VLK_TF_HYPERBOLA_2D, aopr_DrawHyperbola,
                            DrawHyperbola, false, "src/aomp/aomp_DrawHyperbolaToDXFPolyline");
}
// Goes through the plane variant, whose mapping functions receive a plane state in place of a
// matrix.
KXX_CODE aomp_SpaceEllipseToDXF(int element, OLM_LIST* map_info) {
    return aomp__MapPlaneElement(element, map_info, VLK_TF_ELLIPSE, aopr_SpaceEllipse, SpaceEllipse,
                                 "src/aomp/aomp_SpaceEllipseToDXF");
}
KXX_CODE aomp_SpaceParabolaToDXFPolyline(int element, OLM_LIST* map_info) {
    return aomp__MapPlaneElement(element, map_info, VLK_TF_PARABOLA, aopr_SpaceParabola,
                                 SpaceParabola, "src/aomp/aomp_SpaceParabolaToDXFPolyline");
}
KXX_CODE aomp_SpaceHyperbolaToDXFPolyline(int element, OLM_LIST* map_info) {
    return aomp__MapPlaneElement(element, map_info, VLK_TF_HYPERBOLA, aopr_SpaceHyperbola,
                                 SpaceHyperbola, "src/aomp/aomp_SpaceHyperbolaToDXFPolyline");
}
