// Host points and lines as DXF POINT, LINE, RAY and XLINE entities.
#include <cmath>

#include "aomp/aomp_frame.h"
#include "aopr/aopr.h"
#include "axtx/axtx.h"
#include "axtx/axtx_run.h"
#include "dxf/dxcr.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mth/mth.h"

namespace {

// The writer's default direction: the DXF layer refuses a zero vector for it.
constexpr double kNoExtrusion[3] = {0.0, 0.0, 1.0};

// A coordinate that is not a number or is infinite has no place in a drawing file: the element
// is refused rather than written somewhere else.
constexpr auto Finite = aomp__Finite;

// LINE, RAY or XLINE by which ends are unbounded; the ray runs from the bounded end.
KXX_CODE LineEntity(const double* p1, const double* p2, const double* d, bool start_open,
                    bool end_open, MDA_PTR* made) {
    // Checked before any entity is created, so a refusal leaves nothing behind. The direction is
    // tested even for a bounded line, which does not use it.
    if (!Finite(p1, 3) || !Finite(p2, 3) || !Finite(d, 3)) return aomp__NotFinite();
    if (!start_open && !end_open) {
        return dxcr_Line(0, 0, p1, p2, kNoExtrusion, 0.0, axtx_DXFModel, made);
    }
    if (start_open && end_open) return dxcr_Xline(0, 0, p1, d, axtx_DXFModel, made);
    return dxcr_Ray(0, 0, start_open ? p2 : p1, d, axtx_DXFModel, made);
}

// The point is lifted to z 0 and mapped in place. The check follows the mapping, so it also
// catches a matrix that yields a value that is not finite.
KXX_CODE DrawPoint(void* r, const double* matrix, MDA_PTR* made) {
    const auto* p = static_cast<VLK_POINT_2D*>(r);
    double at[3] = {p->xypts[0], p->xypts[1], 0.0};
    if (KXX_CODE code = gdx_ApplyMatrix3D(0, 1, matrix, at, at); code != 0) return code;
    if (!Finite(at, 3)) return aomp__NotFinite();
    return dxcr_Point(0, 0, at, axtx_DXFModel, made);
}

// The placement is left out: the coordinates go to the POINT as they were read.
KXX_CODE SpacePoint(void* r, const double*, MDA_PTR* made) {
    const double* at = static_cast<VLK_POINT*>(r)->xyzpts;
    if (!Finite(at, 3)) return aomp__NotFinite();
    return dxcr_Point(0, 0, at, axtx_DXFModel, made);
}

KXX_CODE DrawLine(void* r, const double* matrix, MDA_PTR* made) {
    auto* l = static_cast<VLK_LINE_2D*>(r);
    // The record holds a vector, a distance along it and two parameters. The vector times the
    // distance gives the base point, and the vector turned a quarter clockwise gives the
    // direction. Vector (0, 1), distance 5 and parameters 0 and 10 give base (0, 5), direction (1,
    // 0) and ends (0, 5) and (10, 5).
    const double base[2] = {l->vector[0] * l->distance, l->vector[1] * l->distance};
    const double d[3] = {l->vector[1], -l->vector[0], 0.0};
    double p[6] = {base[0] + l->u[0] * d[0], base[1] + l->u[0] * d[1], 0.0,
                   base[0] + l->u[1] * d[0], base[1] + l->u[1] * d[1], 0.0};
    if (KXX_CODE code = gdx_ApplyMatrix3D(0, 2, matrix, p, p); code != 0) return code;
    // The signs are dropped in the record itself, so this must come after the ends are computed: a
    // start at parameter -3 would otherwise land on the other side of the base point.
    l->u[0] = std::fabs(l->u[0]);
    l->u[1] = std::fabs(l->u[1]);
    bool open[2] = {false, false};
    // At any other file version both flags stay false and the line is written as a bounded LINE.
    if (axtx__GetFileVersion() == 13) {
        for (int k = 0; k < 2; ++k) open[k] = mth_CheckCoinPoint(1, &l->u[k], &axtx_TOLIN) != 0;
    }
    return LineEntity(p, p + 3, d, open[0], open[1], made);
}

KXX_CODE SpaceLine(void* r, const double*, MDA_PTR* made) {
    auto* l = static_cast<VLK_LINE*>(r);
    double p[6];
    for (int k = 0; k < 3; ++k) {
        // Each end is the origin plus its parameter times the direction, which need not have
        // length 1: origin (1, 0, 0), direction (0, 0, 2) and parameters 0 and 3 give (1, 0, 0)
        // and (1, 0, 6).
        p[k] = l->o_coord[k] + l->u[0] * l->v_coord[k];
        p[3 + k] = l->o_coord[k] + l->u[1] * l->v_coord[k];
    }
    bool open[2] = {false, false};
    if (axtx__GetFileVersion() == 13) {
        for (int k = 0; k < 2; ++k) {
            l->u[k] = std::fabs(l->u[k]);
            // An end counts as unbounded when its parameter, sign dropped, lies within 0.0001 of
            // axtx_TOLIN, so either sign of that value marks it.
            open[k] = std::fabs(l->u[k] - axtx_TOLIN) < 0.0001;
        }
    }
    return LineEntity(p, p + 3, l->v_coord, open[0], open[1], made);
}

}  // namespace

// The type constant, the reader and the builder belong together: the builder casts an untyped
// record to its own struct, so changing one of the three means changing the others.
KXX_CODE aomp_DrawPointToDXFPoint(int element, OLM_LIST* map_info) {
    return aomp__MapElement(element, map_info, VLK_TF_POINT_2D, aopr_DrawPoint, DrawPoint, false,
                            "src/aomp/aomp_DrawPointToDXFPoint");
}
KXX_CODE aomp_SpacePointToDXFPoint(int element, OLM_LIST* map_info) {
    return aomp__MapElement(element, map_info, VLK_TF_POINT, aopr_SpacePoint, SpacePoint, true,
                            "src/aomp/aomp_SpacePointToDXFPoint");
}
// The result may be a LINE, RAY or XLINE, so code that takes it from the list has to read its
// type.
KXX_CODE aomp_DrawLineToDXF(int element, OLM_LIST* map_info) {
    return aomp__MapElement(element, map_info, VLK_TF_LINE_2D, aopr_DrawLine, DrawLine, false,
                            "src/aomp/aomp_DrawLineToDXF");
}
KXX_CODE aomp_SpaceLineToDXF(int element, OLM_LIST* map_info) {
    return aomp__MapElement(element, map_info, VLK_TF_LINE, aopr_SpaceLine, SpaceLine, true,
                            "src/aomp/aomp_SpaceLineToDXF");
}
