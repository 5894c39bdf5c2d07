#pragma once
// Curve-bounded surfaces: faces made into surfaces bounded by composite edge curves, and the
// upkeep of their bounds, base surfaces and parameter curves.
#include "kxelib/gdx/gdx_topology.h"

// Entity replaced under its handle: freed although referenced, its parent list left, the handle
// held for the replacement.
inline constexpr int GDX_FREE_FOR_REPLACE = 0x8000a;
// gdx__ECDeleteParmCurves: a parameter curve is kept where the model curve has shrunk to a point.
inline constexpr int GDX_KEEP_PARM_OF_DEGEN_EDGE = 0x1000000;

// The curve-bounded surface of a face used in the given sense (1 as stored); 0 for a face of 0.
// It has its own copy of the face's surface; the caller deletes it with gdx_DeleteEntity.
KXX_CODE gdx_FaceToCBS(int options, MDA_PTR face, int sense, MDA_PTR* cbs);
// A composite edge curve of a loop of a face on the face's surface; nothing for a loop of 0.
KXX_CODE gdx_LoopToCEC(int options, MDA_PTR surf, MDA_PTR loop, MDA_PTR* cec);
// Turns a composite edge curve round in place (the handle designates the turned one); surf
// gives the parameter curves where model curves are missing.
KXX_CODE gdx_CECReverse(int options, MDA_PTR surf, MDA_PTR cec);
// Makes cbs and every edge curve of its bounds refer to new_surf in place of old_surf.
KXX_CODE gdx_CBSReplaceSurf(int options, MDA_PTR cbs, MDA_PTR old_surf, MDA_PTR new_surf);
// Deletes the parameter curves on the base surface of every edge curve of every bound.
KXX_CODE gdx_CBSDeleteParmCurves(int options, MDA_PTR cbs);
// The same for one composite edge curve and one edge curve; surf 0 means every surface.
KXX_CODE gdx__CECDeleteParmCurves(int options, MDA_PTR surf, MDA_PTR cec);
KXX_CODE gdx__ECDeleteParmCurves(int options, MDA_PTR surf, MDA_PTR edge_curve);
// Sets mod_pref_flag of every edge curve of every bound.
KXX_CODE gdx__CBSChangeModPrefFlag(int options, int flag, MDA_PTR cbs);

// ---- Bounding an unbounded plane, cylinder, cone or extruded surface ------------------------
// Extents are signed distances in the surface's frame; each end gets a margin of `fraction` of
// the extent. `changed` is 1 when the surface's origin (its parameterisation) moved.
KXX_CODE gdx__CylinderBound(int options, MDA_PTR surf, double fraction, double lo, double hi,
                            int* changed);
KXX_CODE gdx__ConeBound(int options, MDA_PTR surf, double fraction, double lo, double hi,
                        int* changed);
KXX_CODE gdx__ExtSurfBound(int options, MDA_PTR surf, const double* origin, double fraction,
                           double lo, double hi, int* changed);
KXX_CODE gdx__PlaneBound(int options, MDA_PTR surf, double fraction, double u_lo, double u_hi,
                         double v_lo, double v_hi, int* changed);

// Whether the surface is an unbounded plane, cylinder, cone or extruded surface, the extents it
// has (-1 where not read), the extent of an extruded surface's generating curve along the
// extrusion, and the surface's frame (written only when it needs bounding).
KXX_CODE gdx__SurfaceGetBoundCoordSys(int options, MDA_PTR surf, int* needs_bound,
                                      double* extents, double* origin, double* gen_extent,
                                      double* x_axis, double* y_axis, double* z_axis);
// Bounds the surface to the boxes (min x y z, max x y z in its frame).
KXX_CODE gdx__SurfaceBound(int options, MDA_PTR surf, const double* origin, double gen_extent,
                           int num_boxes, const double* boxes, int* changed);
// Bounds the base surface of cbs when it is unbounded. Status: 0 nothing to bound, 1 left
// unbounded (the natural boundary is the outer one), 2 bounded in place, 3 bounded with its
// parameterisation moved (the parameter curves on it were deleted).
KXX_CODE gdx_CBSBoundSurf(int options, MDA_PTR cbs, int* status);
