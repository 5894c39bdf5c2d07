// Host circles and arcs as DXF CIRCLE and ARC entities: drafting circles through their placement
// matrix, space circles in the object coordinate system of their plane.
#include <cmath>
#include <numbers>

#include "aomp/aomp_frame.h"
#include "aopr/aopr.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxcr.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mth/mth.h"

namespace {

constexpr double kCircleTwoPi = 2.0 * std::numbers::pi;
// Degrees in a radian: multiplying gives degrees, dividing gives radians.
constexpr double kCircleDegrees = 180.0 / std::numbers::pi;
constexpr double kZAxis[3] = {0.0, 0.0, 1.0};

// The sweep of an arc in degrees, a full turn at most.
double Sweep(double start, double end) { return std::fmin(end - start, 360.0); }

// Circles and arcs record the host element they come from.
MDA_PTR Origin(int element) { return static_cast<MDA_PTR>(element); }

// A sweep within 0.01 degree of a full turn becomes a CIRCLE, else an ARC. The finite check reads
// five doubles in a row from center on, so it leans on the order of the record's fields.
KXX_CODE DrawCircle(void* r, const double* matrix, int element, MDA_PTR* made) {
    const auto* c = static_cast<const VLK_CIRCLE_2D*>(r);
    if (!aomp__Finite(&c->center[0], 5)) return aomp__NotFinite();
    // A circle of no radius, or of one below zero, is no curve a reader takes.
    if (!(c->radius > 0.0)) return aomp__Degenerate();
    double centre[3] = {c->center[0], c->center[1], 0.0};
    // 0 to 359.995 leaves 0.005 and is a circle; 0 to 720 is cut to 360 and is one too. 350 to 10
    // has a sweep of -340 and stays an arc.
    if (std::fabs(360.0 - Sweep(c->strang, c->endang)) < 0.01) {
        double angle = 0, scale = 0, shift[2];
        aomp_GetMatrixInfo(matrix, &angle, &scale, shift);
        gdx_ApplyMatrix3D(0, 1, matrix, centre, centre);
        return dxcr_Circle(0, Origin(element), centre, c->radius * std::fabs(scale), kZAxis,
                           axtx_DXFModel, made);
    }
    // Three points of the arc carry any rotation, scale or mirror of the matrix over.
    const double a1 = c->strang / kCircleDegrees;
    // 350 to 10 becomes 350 to 370, so the middle falls at 360 and not on the far side at 180.
    const double a2 = aomp__AngleAfter(c->endang / kCircleDegrees, a1);
    const double m = (a1 + a2) / 2.0;
    // Centre, start, end and middle, three doubles each; b holds the angles of the last three in
    // the same order.
    double p[12] = {centre[0], centre[1], 0.0};
    const double at[3] = {a1, a2, m};
    for (int k = 0; k < 3; ++k) {
        double s, co;
        mth_GetAngleSinCos(at[k], &s, &co);
        p[3 + 3 * k] = centre[0] + c->radius * co;
        p[4 + 3 * k] = centre[1] + c->radius * s;
        p[5 + 3 * k] = 0.0;
    }
    gdx_ApplyMatrix3D(0, 4, matrix, p, p);
    double b[3];
    for (int k = 0; k < 3; ++k) b[k] = mth_GetAtan2(p[4 + 3 * k] - p[1], p[3 + 3 * k] - p[0]);
    b[1] = aomp__AngleAfter(b[1], b[0]);
    // Counted on from the start, the middle comes before the end unless the direction was
    // reversed. Start 0, middle 45, end 90 mirrored in the x axis give 0, 315 and 270: the ends
    // swap and the arc runs from 270 to 0.
    b[2] = aomp__AngleAfter(b[2], b[0]);
    // A mirror runs the arc the other way round.
    if (b[2] > b[1]) std::swap(b[0], b[1]);
    const double radius = mth_GetDistance(3, p, p + 3);
    return dxcr_Arc(0, Origin(element), p, radius, b[0] * kCircleDegrees, b[1] * kCircleDegrees,
                    kZAxis, axtx_DXFModel, made);
}

// The plane comes first: it yields the extrusion and, in state->texts, the matrix that the centre
// and the angle offset below are taken through.
KXX_CODE SpaceCircle(void* r, AOMP_PLANE_STATE* state, MDA_PTR* made) {
    const auto* c = static_cast<const VLK_CIRCLE*>(r);
    if (!aomp__Finite(c->plane, 15)) return aomp__NotFinite();
    if (!(c->radius > 0.0)) return aomp__Degenerate();
    const double sweep = Sweep(c->strang, c->endang);
    double extrusion[3];
    if (KXX_CODE code = aomp__PlaneExtrusion(c->plane, state, state->texts, extrusion); code != 0) {
        return code;
    }
    if (KXX_CODE code = aomp__PushExtrusion(extrusion, state); code != 0) return code;
    double centre[3];
    gdx_ApplyMatrix3D(0, 1, state->texts, c->center, centre);
    const double full = 360.0;
    if (mth_CheckCoinPoint(1, &sweep, &full)) {
        return dxcr_Circle(0, Origin(state->element), centre, c->radius, extrusion, axtx_DXFModel,
                           made);
    }
    // Host angles count from the plane's first axis, DXF angles from the x axis of the object
    // system: with the first axis at 30 degrees, 0 to 90 becomes 30 to 120.
    const double off = aomp__FirstAxisAngle(c->plane, state->texts) * kCircleDegrees;
    return dxcr_Arc(0, Origin(state->element), centre, c->radius, c->strang + off,
                    c->endang + off, extrusion, axtx_DXFModel, made);
}

}  // namespace

// Adds as few whole turns as bring the angle up to `from`: in degrees, -20 after 350 needs two and
// gives 700. An angle already past `from` is returned as it is, even by more than a turn.
double aomp__AngleAfter(double angle, double from) {
    if (angle >= from) return angle;
    return angle + std::ceil((from - angle) / kCircleTwoPi) * kCircleTwoPi;
}

KXX_CODE aomp__NotFinite() { return AOMP_NOT_FINITE; }
KXX_CODE aomp__Degenerate() { return AOMP_DEGENERATE; }

bool aomp__Finite(const double* v, int n) {
    for (int k = 0; k < n; ++k) {
        if (!std::isfinite(v[k])) return false;
    }
    return true;
}

double aomp__FirstAxisAngle(const double* plane, const double* world_to_object) {
    const double axis[3] = {plane[1], plane[4], plane[7]};
    double seen[3];
    gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, world_to_object, axis, seen);
    return std::atan2(seen[1], seen[0]);
}

// Reads a 3 by 4 matrix stored by rows. Turned by a and scaled by s, the second row starts s sin
// a, s cos a, which gives the angle; the scale is s cos a over cos a. At 90 degrees both vanish,
// so the entry of size s sin a is taken instead. A mirror y to -y reads as an angle of pi with
// scale 1, so the angle is a plain rotation only without a mirror.
void aomp_GetMatrixInfo(const double* matrix, double* angle, double* scale, double* shift) {
    double a = std::atan2(matrix[4], matrix[5]);
    if (a < 0.0) a += kCircleTwoPi;
    const double co = std::cos(a);
    *angle = a;
    *scale = std::fabs(co) < 1e-13 || std::fabs(matrix[0]) < 1e-13 ? std::fabs(matrix[1])
                                                                     : std::fabs(matrix[0] / co);
    shift[0] = matrix[3];
    shift[1] = matrix[7];
}

KXX_CODE aomp_PlaneToDXFExtVect(const double* plane, double* matrix, double* extrusion) {
    const double first[3] = {plane[1], plane[4], plane[7]};
    const double second[3] = {plane[2], plane[5], plane[8]};
    // The order of the factors decides the side the extrusion points to; swapping them would
    // reverse it.
    mth_CrossVector(first, second, extrusion);
    return axtx_ArbitraryAxisAlgorithm(extrusion, matrix);
}

KXX_CODE aomp_DrawCircleToDXF(int element, OLM_LIST* map_info) {
    return aomp__MapElement(element, map_info, VLK_TF_CIRCLE_2D, aopr_DrawCircle, DrawCircle, false,
                            "src/aomp/aomp_DrawCircleToDXF");
}
KXX_CODE aomp_SpaceCircleToDXF(int element, OLM_LIST* map_info) {
    return aomp__MapPlaneElement(element, map_info, VLK_TF_CIRCLE, aopr_SpaceCircle, SpaceCircle,
                                 "src/aomp/aomp_SpaceCircleToDXF");
}
