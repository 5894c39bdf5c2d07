// DXF LINE, POINT, RAY and XLINE entities as host lines and points, drafting or space, and the
// lines of a neutral polyline segment by segment.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "aimp/aimp.h"
#include "aimp/aimp_frame.h"
#include "aopr/aopr.h"
#include "axtx/axtx_run.h"
#include "dxf/dxfi.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_entities.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

using Made = AIMP_MADE;

KXX_CODE LineOrPoint(bool space, void* address, Made* made) {
    const auto* l = static_cast<const dxf_line*>(address);
    const int model = axtx__GetVlkModel();
    double d2 = 0;
    for (int k = 0; k < (space ? 3 : 2); ++k) d2 += (l->xyzend[k] - l->xyzstr[k]) * (l->xyzend[k] - l->xyzstr[k]);
    // A line no longer than the point tolerance is taken as a point at its start.
    if (std::sqrt(d2) <= axtx_TOLPT) {
        made->kind = space ? VLK_TF_POINT : VLK_TF_POINT_2D;
        return space ? aicr_Point(l->xyzstr, model, &made->element)
                     : aicr_DrawPoint(l->xyzstr, model, &made->element);
    }
    made->kind = space ? VLK_TF_LINE : VLK_TF_LINE_2D;
    return space ? aicr_Line(l->xyzstr, 1, l->xyzend, 1, model, aimp__Lineweight(address), &made->element)
                 : aicr_DrawLine(l->xyzstr, 1, l->xyzend, 1, model, aimp__Lineweight(address),
                                 &made->element);
}

KXX_CODE Point(bool space, void* address, Made* made) {
    const auto* p = static_cast<const dxf_point*>(address);
    // The point's angle only turns its display symbol: the point stays where its location says.
    const double at[3] = {p->xyzloc[0], p->xyzloc[1], p->xyzloc[2]};
    made->kind = space ? VLK_TF_POINT : VLK_TF_POINT_2D;
    return space ? aicr_Point(at, axtx__GetVlkModel(), &made->element)
                 : aicr_DrawPoint(at, axtx__GetVlkModel(), &made->element);
}

// The second point of a ray or construction line: base + vector brought onto the line.
KXX_CODE SecondPoint(const double* base, const double* vector, double* foot) {
    const double q[3] = {base[0] + vector[0], base[1] + vector[1], base[2] + vector[2]};
    double t = 0;
    return mth_PointToLine(2, base, vector, q, foot, &t);
}

// A line through base and its second point with the given end flags.
KXX_CODE UnboundedLine(bool space, const double* base, const double* vector, int f1, int f2,
                       double lineweight, Made* made) {
    double foot[3];
    if (KXX_CODE code = SecondPoint(base, vector, foot); code != 0) return code;
    made->kind = space ? VLK_TF_LINE : VLK_TF_LINE_2D;
    const int model = axtx__GetVlkModel();
    return space ? aicr_Line(base, f1, foot, f2, model, lineweight, &made->element)
                 : aicr_DrawLine(base, f1, foot, f2, model, lineweight, &made->element);
}

}  // namespace

KXX_CODE aimp_DXFLineToDrawLine(MDA_PTR entity, OLM_LIST* map_info) {
    return aimp__Map(entity, map_info, "src/aimp/aimp_DXFLineToDrawLine",
               [](void* a, Made* m) { return LineOrPoint(false, a, m); });
}
KXX_CODE aimp_DXFLineToLine(MDA_PTR entity, OLM_LIST* map_info) {
    return aimp__Map(entity, map_info, "src/aimp/aimp_DXFLineToLine",
               [](void* a, Made* m) { return LineOrPoint(true, a, m); });
}
KXX_CODE aimp_DXFPointToDrawPoint(MDA_PTR entity, OLM_LIST* map_info) {
    return aimp__Map(entity, map_info, "src/aimp/aimp_DXFPointToDrawPoint",
               [](void* a, Made* m) { return Point(false, a, m); });
}
KXX_CODE aimp_DXFPointToPoint(MDA_PTR entity, OLM_LIST* map_info) {
    return aimp__Map(entity, map_info, "src/aimp/aimp_DXFPointToPoint",
               [](void* a, Made* m) { return Point(true, a, m); });
}
KXX_CODE aimp_DXFRayToLine(MDA_PTR entity, OLM_LIST* map_info) {
    return aimp__Map(entity, map_info, "src/aimp/aimp_DXFRayToLine", [](void* a, Made* m) {
        const auto* r = static_cast<const dxf_ray*>(a);
        return UnboundedLine(true, r->base, r->vector, 1, 0, aimp__Lineweight(a), m);
    });
}
KXX_CODE aimp_DXFXlineToLine(int options, MDA_PTR entity, OLM_LIST* map_info) {
    const bool space = (options & 1) != 0;
    return aimp__Map(entity, map_info, "src/aimp/aimp_DXFXlineToLine", [space](void* a, Made* m) {
        const auto* x = static_cast<const dxf_xline*>(a);
        // A construction line runs on both ways: any point of it will do as its base. One beyond
        // the model's dimension is taken to the line's point nearest the origin.
        double base[3] = {x->base[0], x->base[1], x->base[2]};
        const int n = space ? 3 : 2;
        double vv = 0, bv = 0, far = 0;
        for (int k = 0; k < n; ++k) {
            vv += x->vector[k] * x->vector[k];
            bv += x->base[k] * x->vector[k];
            far = std::max(far, std::fabs(x->base[k]));
        }
        if (far > axtx_MDLDIM && vv > 0 && std::isfinite(bv / vv))
            for (int k = 0; k < n; ++k) base[k] -= bv / vv * x->vector[k];
        return UnboundedLine(space, base, x->vector, 0, 0, aimp__Lineweight(a), m);
    });
}

KXX_CODE aimp_DXFRayToDrawLine(MDA_PTR entity, OLM_LIST* map_info) {
    // A ray counts once whether its line could be made or not.
    void* count = nullptr;
    KXX_CODE code = mda_MallocEntity2(0, axtx_VELKAModel, VLK_TF_LINE_2D, &count);
    void* address = nullptr;
    if (code == 0) code = mda_LockEntity(0, entity, &address);
    if (code == 0) {
        const auto* r = static_cast<const dxf_ray*>(address);
        Made made;
        code = UnboundedLine(false, r->base, r->vector, 1, 0, aimp__Lineweight(address), &made);
        if (code == 0) {
            code = aimp_MapAttributes(0, entity, axtx__GetVlkModel(), made.element,
                                      aimp__AttrStack(map_info));
        }
        if (code == 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &made.element);
        if (mda_UnlockEntity(0, entity) != 0) {
            code = mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/aimp/aimp_DXFRayToDrawLine",
                                 __LINE__);
        }
    }
    if (count != nullptr) {
        MDA_PTR counted = 0;
        mda_DefaultEntity(0, count);
        if (mda_CreateEntity(0, count, &counted) != 0) mda_FreeEntity(0, count);
    }
    return code;
}

int aimp__ParmToIndex(double parameter) {
    return static_cast<int>(static_cast<float>(parameter));
}

KXX_CODE aimp__PointsToLine(int options, const double* p1, const double* p2, int* count,
                            MDA_PTR entity, OLM_LIST* map_info) {
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, entity, &address); code != 0) return code;
    const bool space = (options & 1) != 0;
    const int model = axtx__GetVlkModel();
    int element = 0;
    const KXX_CODE made = space ? aicr_Line(p1, 1, p2, 1, model, aimp__Lineweight(address), &element)
                                : aicr_DrawLine(p1, 1, p2, 1, model, aimp__Lineweight(address), &element);
    // A segment that cannot be made is passed over; the others still are.
    if (made == 0) {
        aimp__MapLockedAttributes(address, model, element, aimp__AttrStack(map_info));
        if (map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &element);
        ++*count;
    }
    if (mda_UnlockEntity(0, entity) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/aimp/aimp__PointsToLine",
                             __LINE__);
    }
    return 0;
}

KXX_CODE aimp_GDXPolylineToLines(int options, MDA_PTR polyline, MDA_PTR entity,
                                 OLM_LIST* map_info) {
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, polyline, &address); code != 0) return code;
    const auto* p = static_cast<const gdx_polyline*>(address);
    double* ranges = nullptr;
    char* kinds = nullptr;
    int pieces = 0;
    KXX_CODE code = gdx_DecompCurveToSimpleSegs(0, polyline, axtx_TOLPT, &ranges, &kinds, &pieces);
    const int n = static_cast<int>(p->num_of_pnts);
    const auto at = [&](int j) { return p->points + 3 * j; };
    const auto valid = [&](int j) { return j >= 0 && j < n; };
    int lines = 0;
    for (int k = 0; code == 0 && k < pieces; ++k) {
        const int s = aimp__ParmToIndex(ranges[2 * k]), e = aimp__ParmToIndex(ranges[2 * k + 1]);
        if (kinds[k] == 1) {
            for (int j = s; code == 0 && j < e; ++j) {
                if (valid(j) && valid(j + 1)) {
                    code = aimp__PointsToLine(options, at(j), at(j + 1), &lines, entity, map_info);
                }
            }
        } else if ((kinds[k] == 0 || kinds[k] == 2) && valid(s) && valid(e)) {
            code = aimp__PointsToLine(options, at(s), at(e), &lines, entity, map_info);
        }
    }
    const MDA_TF kind = (options & 1) ? VLK_TF_LINE : VLK_TF_LINE_2D;
    for (int k = 0; code == 0 && k < lines; ++k) code = aimp__IncrementVelkaEntityCount(0, kind);
    std::free(ranges);
    std::free(kinds);
    mda_UnlockEntity(0, polyline);
    return code;
}
