#pragma once
// Stable interface: the curve constructors of the GDX model (module GCR, id 21). Each validates
// and repairs its input against the tolerance block, builds the entity, enters it in the model and
// returns its db_ptr. Arrays handed to a constructor are free-standing store blocks that pass to
// the new entity with the call (freed on failure); the "2" fronts copy the caller's arrays.
#include "kxelib/gdx/gdx.h"

// Options.
enum : int {
    GCR_NO_CHECKS = 0x10000,   // no model check, validation or repair
    GCR_PARM_SPACE = 0x20000,  // gcr_NurbCurve: closure tested with PARM_SPACE_PNT_TOL
    GCR_TRANS_CODES = 0x1,     // gcr_CompCurve: also compute trans_code
};

KXX_CODE gcr_Arc(int options, MDA_PTR orig, const double* center, double z_depth, double radius,
                 double start_angle, double end_angle, const double* matrix, int model,
                 MDA_PTR* out);
KXX_CODE gcr_EllipticalConic(int options, MDA_PTR orig, const double* center, double z_depth,
                             double radius_1, double radius_2, double t0, double t1, double angle,
                             const double* matrix, int model, MDA_PTR* out);
KXX_CODE gcr_HyperbolicConic(int options, MDA_PTR orig, const double* center, double z_depth,
                             double semi_axis, double semi_imag_axis, double t0, double t1,
                             const double* matrix, int model, MDA_PTR* out);
KXX_CODE gcr_ParabolicConic(int options, MDA_PTR orig, const double* vertex, double z_depth,
                            double p, double t0, double t1, const double* matrix, int model,
                            MDA_PTR* out);
// knots: n + degree + 1 doubles; ctrl_pts: 4n doubles (w x, w y, w z, w); bounds: 2 or null.
KXX_CODE gcr_NurbCurve(int options, MDA_PTR orig, int form, int degree, int n, double* knots,
                       double* ctrl_pts, const double* bounds, int model, MDA_PTR* out);
// coefs: mda_MallocArray block [nsegs][(degree + 1) * 3]; breakpoints: nsegs + 1 or null.
KXX_CODE gcr_SplineCurve(int options, MDA_PTR orig, int degree, int nsegs, double* breakpoints,
                         double** coefs, int model, MDA_PTR* out);
KXX_CODE gcr_Polyline(int options, MDA_PTR orig, int n, double* points, int model, MDA_PTR* out);
KXX_CODE gcr_Polyline2(int options, MDA_PTR orig, int n, const double* points, int model,
                       MDA_PTR* out);
// tolerances: the four continuity tolerances; senses and parms may be null.
KXX_CODE gcr_CompCurve(int options, MDA_PTR orig, const double* tolerances, int n, MDA_PTR* curves,
                       char* senses, double* parms, int model, MDA_PTR* out);
KXX_CODE gcr_CompCurve2(int options, MDA_PTR orig, const double* tolerances, int n,
                        const MDA_PTR* curves, const char* senses, const double* parms, int model,
                        MDA_PTR* out);
KXX_CODE gcr_TrimCurve(int options, MDA_PTR orig, int sense, double t0, double t1, MDA_PTR curve,
                       int model, MDA_PTR* out);

// ---- Surfaces, meshes and topology ----------------------------------------------------------
// Arrays handed over are free-standing store blocks (multi-dimensional blocks for ctrl_pts,
// mesh points and mesh parameters); they pass to the new entity with the call and are freed on
// failure, except the entries of gcr_CompEdgeCurve, which stay the caller's when it fails before
// taking them.

// ctrl_pts: mda_MallocArray block [nv][4 nu] (w x, w y, w z, w); knots nu + u_degree + 1 doubles
// or both null (Bezier-chain knots are made); bounds 2 doubles or null.
KXX_CODE gcr_NurbSurf(int options, MDA_PTR orig, int u_degree, int v_degree, int form, int nu,
                      int nv, double** ctrl_pts, double* u_knots, double* v_knots,
                      const double* u_bounds, const double* v_bounds, int model, MDA_PTR* out);
KXX_CODE gcr_ExtSurf(int options, MDA_PTR orig, const double* extrude_vec, MDA_PTR gen_curve,
                     double v_parm, int model, MDA_PTR* out);
KXX_CODE gcr_RevSurf(int options, MDA_PTR orig, const double* revolve_pnt,
                     const double* revolve_vec, double start_angle, double end_angle,
                     MDA_PTR gen_curve, int model, MDA_PTR* out);
KXX_CODE gcr_RuledSurf(int options, MDA_PTR orig, int end_flag, MDA_PTR first_curve,
                       MDA_PTR second_curve, int model, MDA_PTR* out);
// cont_tol: the four continuity tolerances of the base surface's test, or null for no test.
KXX_CODE gcr_OffsetSurf(int options, MDA_PTR orig, const double* cont_tol, double off_distance,
                        MDA_PTR surface, int model, MDA_PTR* out);
// *out is written only on success.
KXX_CODE gcr_RectTrimSurf(int options, MDA_PTR orig, int u_sense, int v_sense, double u0,
                          double u1, double v0, double v1, MDA_PTR surface, int model,
                          MDA_PTR* out);
// mesh_points [num_u][num_v][3], mesh_parms [num_u][num_v][2] (mda_MallocArray blocks) or null.
KXX_CODE gcr_RectMesh(int options, MDA_PTR orig, int num_u_points, int num_v_points,
                      double*** mesh_points, double*** mesh_parms, int model, MDA_PTR* out);
// points [num_points][3], parms [num_points][2], polygons [num_polygons] with their point-index
// blocks; each may be null.
KXX_CODE gcr_PolyShell(int options, MDA_PTR orig, int num_points, double* points, double* parms,
                       int num_polygons, gdx_polygon* polygons, int model, MDA_PTR* out);
KXX_CODE gcr_EdgeCurve(int options, MDA_PTR orig, MDA_PTR mod_curve, int num_faces,
                       gdx_edge_curve_face* faces, int mod_pref_flag, int model, MDA_PTR* out);
// num_parms 0 or less: faces without parameter curves.
KXX_CODE gcr_EdgeCurve2(int options, MDA_PTR orig, MDA_PTR mod_curve, int num_surfs,
                        const MDA_PTR* surfs, int num_parms, const MDA_PTR* parms,
                        int mod_pref_flag, int model, MDA_PTR* out);
KXX_CODE gcr_CompEdgeCurve(int options, MDA_PTR orig, int n, gdx_surf_curve_use* entries,
                           int model, MDA_PTR* out);
KXX_CODE gcr_CompEdgeCurve2(int options, MDA_PTR orig, int n, const std::int32_t* senses,
                            const MDA_PTR* edge_curves, int model, MDA_PTR* out);
// Checks always run (the no-check option is not read).
KXX_CODE gcr_CurveBoundedSurf(int options, MDA_PTR orig, MDA_PTR surf, int implicit_outer,
                              int first_is_outer, int num_bounds, MDA_PTR* bounds, int model,
                              MDA_PTR* out);
KXX_CODE gcr_CurveBoundedSurf2(int options, MDA_PTR orig, MDA_PTR surf, int implicit_outer,
                               int first_is_outer, int num_bounds, const MDA_PTR* bounds,
                               int model, MDA_PTR* out);
