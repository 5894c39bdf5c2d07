#pragma once
// Private helpers of the iso-curves of surfaces: the line and circle records they build.
#include <algorithm>
#include <cmath>
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/gdx_surface_int.h"

// Options of the iso-curve routines: the held parameter is u and the curve runs in v (without
// it, v is held and the curve runs in u); the curve is entered in the model.
inline constexpr int GDX_ISO_ENTER = 0x01;

// A polyline from P0 to P1 built in place: one point when they lie within ZERO_TOL; delivered as
// the options say (GDX_ISO_ENTER).
KXX_CODE gdx__IsoLine(int options, MDA_PTR orig, int model, const double* P0, const double* P1,
                      GDX_OUT* out);
// A circle (arc) of the radius from a0 to a1 in the frame of the axes x, y, z and origin;
// without a matrix when the frame is the identity.
KXX_CODE gdx__IsoCircle(int options, MDA_PTR orig, int model, const double* x, const double* y,
                        const double* z, const double* origin, double radius, double a0, double a1,
                        GDX_OUT* out);
// The iso-curves of one surface kind (the surface locked by the caller); the held parameter by
// GDX_ISO_U_FIXED, the result as GDX_ISO_ENTER says.
KXX_CODE gdx__ExtractPlaneIsoCurve(int options, const gdx_plane* s, int model, double iso,
                                   GDX_OUT* out);
KXX_CODE gdx__ExtractCylinderIsoCurve(int options, const gdx_cylinder* s, int model, double iso,
                                      GDX_OUT* out);
KXX_CODE gdx__ExtractConeIsoCurve(int options, const gdx_cone* s, int model, double iso,
                                  GDX_OUT* out);
KXX_CODE gdx__ExtractSphereIsoCurve(int options, const gdx_sphere* s, int model, double iso,
                                    GDX_OUT* out);
KXX_CODE gdx__ExtractTorusIsoCurve(int options, const gdx_torus* s, int model, double iso,
                                   GDX_OUT* out);
KXX_CODE gdx__ExtractRevSurfIsoCurve(int options, const gdx_rev_surf* s, int model, double iso,
                                     GDX_OUT* out);
KXX_CODE gdx__ExtractExtSurfIsoCurve(int options, const gdx_ext_surf* s, int model, double iso,
                                     GDX_OUT* out);
KXX_CODE gdx__ExtractRuledSurfIsoCurve(int options, const gdx_ruled_surf* s, int model,
                                       double iso, GDX_OUT* out);
KXX_CODE gdx__ExtractParmSplIsoCurve(int options, const gdx_spline_surf* s, int model, double iso,
                                     GDX_OUT* out);
// Offset surfaces: a cubic G1 NURBS curve within tol of the offset iso-line, parametrised by the
// surface's running parameter.
KXX_CODE gdx__ExtractOffsetSurfIsoCurve(int options, const gdx_offset_surf* s, int model,
                                        double iso, double tol, int unused, GDX_OUT* out);
KXX_CODE gdx__OffsetSurfIsoCurveToNurb(int options, const gdx_offset_surf* s, int model,
                                       double iso, double tol, GDX_OUT* out);
// The interior iso-curve v of a ruled surface fitted span by span between the rails' cusps.
KXX_CODE gdx__ExtInteriorRuleSurfIso(int options, const gdx_ruled_surf* s, int model, double v,
                                     GDX_OUT* out);
// Samples of the ruled surface's iso-line v over [u0, u1]: up to 60 points, dropping those within
// MODEL_SPACE_PNT_TOL of the previous one; both arrays from malloc, freed by the caller.
KXX_CODE gdx__FitPntsForRuleSurfIsoCurv(int options, const gdx_ruled_surf* s, double v, double u0,
                                        double u1, double** points, double** parms, int* count,
                                        double* length);
// A copy of a curve (with what it references) entered in the model with back pointers, its
// original handle set (mda_SetOrigDbptr with orig_options).
KXX_CODE gdx__IsoCopyOfCurve(MDA_PTR curve, int model, MDA_PTR orig, int orig_options,
                             MDA_PTR* ptr);
