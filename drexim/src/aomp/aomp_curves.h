#pragma once
// Host curves as neutral splines and DXF entities; the inner routines start from a decoded curve
// so that the curve components of annotations share them.
#include "aomp/aomp.h"
#include "aopr/aopr_decoded.h"

// Option of aomp__CurveToGDXSplineCurve: a drafting curve (its z coefficients are 0).
inline constexpr int AOMP_DRAFTING_CURVE = 32;

KXX_CODE aomp__CurveToGDXSplineCurve(int options, const AOPR_CURVE& curve, MDA_PTR* out);
// The spline limited to the host limits: the spline itself when they are its ends, else a new
// trimmed curve on it.
KXX_CODE aomp_GetCurvePBounds(int iarc1, int iarc2, double w1, double w2, MDA_PTR spline,
                              MDA_PTR* out);
KXX_CODE aomp__DrawCurveToDXFPolyline(const AOPR_CURVE& curve, OLM_LIST* map_info, MDA_PTR* made);
KXX_CODE aomp__DrawCurveToDXFSpline(const AOPR_CURVE& curve, OLM_LIST* map_info, MDA_PTR* made);
KXX_CODE aomp__SpaceCurveToDXFPolyline(const AOPR_CURVE& curve, OLM_LIST* map_info, MDA_PTR* made);
KXX_CODE aomp__SpaceCurveToDXFSpline(const AOPR_CURVE& curve, OLM_LIST* map_info, MDA_PTR* made);
