// Host curves as DXF entities: each curve rebuilt as a neutral spline of its polynomial arcs,
// trimmed to its limits, then converted exactly into a SPLINE or approximated within the curve
// tolerance into a polyline; drafting curves through their placement matrix.
#include <algorithm>
#include <cstring>

#include "aomp/aomp_curves.h"
#include "aomp/aomp_frame.h"
#include "axtx/axtx.h"
#include "axtx/axtx_run.h"
#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_entities.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

// Neutral entities of the run's geometry model that go with the scope.
struct Scratch {
    MDA_PTR ptr = 0;
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        if (ptr != 0) gdx_DeleteEntity(0, ptr);
    }
};

// The basis of a trimmed curve, or the curve itself.
MDA_PTR Basis(MDA_PTR curve) {
    int type = 0, form = 0;
    void* address = nullptr;
    if (mda_ReadTypeForm(curve, &type, &form) != 0 ||
        ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)) != GDX_TRIM_CURVE_TF ||
        mda_LockEntity(0, curve, &address) != 0) {
        return curve;
    }
    const MDA_PTR basis = static_cast<const gdx_trim_curve*>(address)->curve;
    mda_UnlockEntity(0, curve);
    return basis;
}

// The NURBS curve of a neutral curve, converted exactly where it can be.
KXX_CODE ToNurbs(MDA_PTR curve, int second_control, MDA_PTR* nurbs) {
    GDX_OUT out{};
    const KXX_CODE code = gdx_ConvertCurveToNurbCurve(1, curve, axtx__GetGDXModel(), axtx_TOLCV, 3,
                                                      second_control, &out);
    *nurbs = code == 0 ? out.db_ptr : 0;
    return code;
}

using Inner = KXX_CODE (*)(const AOPR_CURVE& curve, OLM_LIST* map_info, MDA_PTR* made);

// The outer routines: the frame of a drafting (89:1) or space (3:1) curve around its inner one.
template <Inner inner>
KXX_CODE Map(int element, OLM_LIST* map_info, bool space, const char* source) {
    const AOMP_ELEMENT_MAKER maker = space ? [](int e, OLM_LIST* info, MDA_PTR* made) {
        AOPR_CURVE curve;
        const KXX_CODE code = aopr_SpaceCurve(e, &curve);
        return code != 0 ? code : inner(curve, info, made);
    }
                                           : [](int e, OLM_LIST* info, MDA_PTR* made) {
        AOPR_CURVE curve;
        const KXX_CODE code = aopr_DrawCurve(e, &curve);
        return code != 0 ? code : inner(curve, info, made);
    };
    return aomp__MapElementData(element, map_info, space ? VLK_TF_CURVE : VLK_TF_CURVE_2D, maker,
                                space, source);
}

// The neutral spline of a curve; with a placement, its coefficients moved by it before the
// spline is made, as gdx_TransformCurve would move them after.
KXX_CODE MakeSplineCurve(int options, const AOPR_CURVE& curve, const double* placement,
                         MDA_PTR* out) {
    *out = 0;
    const bool drafting = (options & AOMP_DRAFTING_CURVE) != 0;
    const int narc = static_cast<int>(curve.arc.size());
    std::size_t m = 0;
    for (const AOPR_CURVE_ARC& a : curve.arc) m = std::max(m, a.x.size());
    if (narc == 0 || m < 2) return aomp__Degenerate();
    for (const AOPR_CURVE_ARC& a : curve.arc) {
        if (!aomp__Finite(a.x.data(), static_cast<int>(a.x.size())) ||
            !aomp__Finite(a.y.data(), static_cast<int>(a.y.size())) ||
            !aomp__Finite(a.z.data(), static_cast<int>(a.z.size()))) {
            return aomp__NotFinite();
        }
    }
    double** table = nullptr;
    if (KXX_CODE code = mda_MallocArray(0, nullptr, sizeof(double), &table, 2, narc,
                                        static_cast<int>(3 * m));
        code != 0) {
        return code;
    }
    for (int i = 0; i < narc; ++i) {
        const AOPR_CURVE_ARC& a = curve.arc[static_cast<std::size_t>(i)];
        std::fill(table[i], table[i] + 3 * m, 0.0);
        std::copy(a.x.begin(), a.x.end(), table[i]);
        std::copy(a.y.begin(), a.y.end(), table[i] + m);
        if (!drafting) std::copy(a.z.begin(), a.z.end(), table[i] + 2 * m);
        for (std::size_t j = 0; placement != nullptr && j < m; ++j) {
            double* row = table[i];
            double xyz[3] = {row[j], row[m + j], row[2 * m + j]};
            gdx_ApplyMatrix3D(j == 0 ? 0 : GDX_MATRIX_VECTORS, 1, placement, xyz, xyz);
            row[j] = xyz[0];
            row[m + j] = xyz[1];
            row[2 * m + j] = xyz[2];
        }
    }
    Scratch spline;
    if (KXX_CODE code = gcr_SplineCurve(0, 0, static_cast<int>(m) - 1, narc, nullptr, table,
                                        axtx__GetGDXModel(), &spline.ptr);
        code != 0) {
        return code;
    }
    if (KXX_CODE code = aomp_GetCurvePBounds(curve.iarc1, curve.iarc2, curve.w1, curve.w2,
                                             spline.ptr, out);
        code != 0) {
        return code;
    }
    spline.ptr = 0;  // the curve itself, or the basis its trimmed curve holds
    return 0;
}

// A drafting curve kept whole, placed by a matrix that keeps its plane (z stays exactly 0, the
// spline made from moved coefficients is flat as a moved one would be), is moved before it is
// made rather than made, then read and written again.
bool MovedBeforeMade(const AOPR_CURVE& curve, const double* placement) {
    const double zero = 0.0, one = 1.0;
    return placement[8] == 0.0 && placement[9] == 0.0 && placement[10] == 1.0 &&
           placement[11] == 0.0 && curve.iarc1 == 1 &&
           curve.iarc2 == static_cast<int>(curve.arc.size()) &&
           mth_CheckCoinPoint(1, &curve.w1, &zero) && mth_CheckCoinPoint(1, &curve.w2, &one);
}

}  // namespace

KXX_CODE aomp__CurveToGDXSplineCurve(int options, const AOPR_CURVE& curve, MDA_PTR* out) {
    return MakeSplineCurve(options, curve, nullptr, out);
}

KXX_CODE aomp_GetCurvePBounds(int iarc1, int iarc2, double w1, double w2, MDA_PTR spline,
                              MDA_PTR* out) {
    *out = 0;
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, spline, &address); code != 0) return code;
    const int nsegs = static_cast<int>(static_cast<const gdx_spline_curve*>(address)->nsegs);
    mda_UnlockEntity(0, spline);
    const double zero = 0.0, one = 1.0;
    if (iarc1 == 1 && iarc2 == nsegs && mth_CheckCoinPoint(1, &w1, &zero) &&
        mth_CheckCoinPoint(1, &w2, &one)) {
        *out = spline;
        return 0;
    }
    double range[2];
    if (KXX_CODE code = gdx_GetCurvePBounds(0, spline, range); code != 0) return code;
    return gcr_TrimCurve(0, 0, 1, (iarc1 - 1) + w1, (iarc2 - 1) + w2, spline, axtx__GetGDXModel(),
                         out);
}

KXX_CODE aomp__DrawCurveToDXFPolyline(const AOPR_CURVE& curve, OLM_LIST* map_info, MDA_PTR* made) {
    Scratch neutral, polyline;
    if (KXX_CODE code = aomp__CurveToGDXSplineCurve(AOMP_DRAFTING_CURVE, curve, &neutral.ptr);
        code != 0) {
        return code;
    }
    if (KXX_CODE code = aomp_MapToGDXPolyline(neutral.ptr, &polyline.ptr); code != 0) return code;
    return aomp_GDXPolylineToDXFPolyline(2, polyline.ptr, map_info, made);
}

KXX_CODE aomp__DrawCurveToDXFSpline(const AOPR_CURVE& curve, OLM_LIST* map_info, MDA_PTR* made) {
    Scratch neutral, nurbs;
    const double* placement = aomp__Placement(map_info);
    const bool moved = MovedBeforeMade(curve, placement);
    if (KXX_CODE code = MakeSplineCurve(AOMP_DRAFTING_CURVE, curve, moved ? placement : nullptr,
                                        &neutral.ptr);
        code != 0) {
        return code;
    }
    // A trimmed curve follows its basis.
    if (!moved) {
        if (KXX_CODE code = gdx_TransformCurve(0, Basis(neutral.ptr), placement); code != 0)
            return code;
    }
    if (KXX_CODE code = ToNurbs(neutral.ptr, 20, &nurbs.ptr); code != 0) return code;
    return dgdx_GetDXFData(0, nurbs.ptr, axtx_DXFModel, made);
}

KXX_CODE aomp__SpaceCurveToDXFPolyline(const AOPR_CURVE& curve, OLM_LIST*, MDA_PTR* made) {
    Scratch neutral, polyline;
    if (KXX_CODE code = aomp__CurveToGDXSplineCurve(0, curve, &neutral.ptr); code != 0) {
        return code;
    }
    if (KXX_CODE code = aomp_MapToGDXPolyline(neutral.ptr, &polyline.ptr); code != 0) return code;
    return dgdx_GetDXFData(0, polyline.ptr, axtx_DXFModel, made);
}

KXX_CODE aomp__SpaceCurveToDXFSpline(const AOPR_CURVE& curve, OLM_LIST*, MDA_PTR* made) {
    Scratch neutral, nurbs;
    if (KXX_CODE code = aomp__CurveToGDXSplineCurve(0, curve, &neutral.ptr); code != 0) {
        return code;
    }
    if (KXX_CODE code = ToNurbs(neutral.ptr, 10, &nurbs.ptr); code != 0) return code;
    return dgdx_GetDXFData(0, nurbs.ptr, axtx_DXFModel, made);
}

KXX_CODE aomp_DrawCurveToDXFPolyline(int element, OLM_LIST* map_info) {
    return Map<aomp__DrawCurveToDXFPolyline>(element, map_info, false,
                                             "src/aomp/aomp_DrawCurveToDXFPolyline");
}
KXX_CODE aomp_DrawCurveToDXFSpline(int element, OLM_LIST* map_info) {
    return Map<aomp__DrawCurveToDXFSpline>(element, map_info, false,
                                           "src/aomp/aomp_DrawCurveToDXFSpline");
}
KXX_CODE aomp_SpaceCurveToDXFPolyline(int element, OLM_LIST* map_info) {
    return Map<aomp__SpaceCurveToDXFPolyline>(element, map_info, true,
                                              "src/aomp/aomp_SpaceCurveToDXFPolyline");
}
KXX_CODE aomp_SpaceCurveToDXFSpline(int element, OLM_LIST* map_info) {
    return Map<aomp__SpaceCurveToDXFSpline>(element, map_info, true,
                                            "src/aomp/aomp_SpaceCurveToDXFSpline");
}
