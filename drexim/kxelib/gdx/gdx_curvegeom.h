#pragma once
// Stable interface: curve geometry on NURBS and the other curve kinds: exact NURBS forms of arcs,
// conics and composites, sub-curves, trims turned into curves of their base kind, projection of
// points onto curves and curve length.
#include "kxelib/gdx/gdx_kernel.h"

// ---- Exact NURBS forms (option 0x1: entered, out the db_ptr; else a curve in memory) ----------
// Centre, radius and (option 0x2, in degrees) sweep of a NURBS curve known to be a circular arc.
KXX_CODE gdx__CircleParametersFromNurb(int options, const gdx_nurb_curve* curve, double* centre,
                                       double* radius, double* sweep);
KXX_CODE gdx_ParmSplToNurbCurve(int options, int model, MDA_PTR spline, double tol, GDX_OUT* out);

// ---- Sub-curves between parameters ts < te of the source (option 0x1: entered) --------------
KXX_CODE gdx__ExtractArcSubCurve(int options, const gdx_arc* arc, int model, double ts, double te,
                                 GDX_OUT* out);
KXX_CODE gdx__ExtractConicSubCurve(int options, const gdx_conic* conic, int model, double ts,
                                   double te, GDX_OUT* out);
KXX_CODE gdx__ExtractOffsetCurveSubCurve(int options, const gdx_offset_curve* curve, int model,
                                         double ts, double te, GDX_OUT* out);
KXX_CODE gdx__ExtractParmSplSubCurve(int options, const gdx_spline_curve* spline, int model,
                                     double ts, double te, double tol, GDX_OUT* out);
// ts and te are composite parameters; one remaining piece is the result itself.
KXX_CODE gdx__ExtractCompCurveSubCurve(int options, const gdx_comp_curve* curve, int model,
                                       double ts, double te, double tol, GDX_OUT* out);
