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
