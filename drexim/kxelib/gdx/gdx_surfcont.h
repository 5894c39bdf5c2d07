#pragma once
// Stable interface: continuity of surfaces across their knot lines, break points and seams, and
// curvatures from a surface derivative array.
//
// Continuity per direction: -1 broken, 0 positions, 1 tangents, 2 curvatures, n the n-th
// derivatives. Tolerances (4 doubles): [0] distance, [1] tangent angle, [2] Gaussian and mean
// curvature difference, [3] relative derivative difference. Option GDX_CONT_GEOMETRIC compares
// tangent directions and curvatures at orders 1 and 2 in place of derivative vectors.
#include "kxelib/gdx/gdx_entities.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/kxx/kxx.h"

KXX_CODE gdx_GetSurfContinuity(int options, MDA_PTR surface, const double* tol, int* u_cont,
                               int* v_cont);
KXX_CODE gdx_GetNurbSurfContinuity(int options, MDA_PTR surface, const double* tol, int* u_cont,
                                   int* v_cont);
KXX_CODE gdx_GetParmSplSurfContinuity(int options, MDA_PTR surface, const double* tol,
                                      int* u_cont, int* v_cont);
KXX_CODE gdx__GetRuledSurfContinuity(int options, MDA_PTR surface, const double* tol, int* u_cont,
                                     int* v_cont);
KXX_CODE gdx_GetExtSurfContinuity(int options, MDA_PTR surface, const double* tol, int* u_cont,
                                  int* v_cont);
KXX_CODE gdx_GetRevSurfContinuity(int options, MDA_PTR surface, const double* tol, int* u_cont,
                                  int* v_cont);
// 1 when the two derivative arrays (surface layout) agree at order k, else 0.
int gdx_TestSurfContinuity(int options, const double* tol, int k, const double* right,
                           const double* left);

// Curvature results: [0] normal curvature along (a, b) (option GDX_CURVATURE_DIRECTION only),
// [1] Gaussian, [2] mean, [3] smaller and [4] larger principal curvature; kGdxUndefinedCurvature
// where not defined.
inline constexpr int GDX_CURVATURE_DIRECTION = 1;
inline constexpr double kGdxUndefinedCurvature = 1.7976931348623157e308;
KXX_CODE gdx_GetSurfCurvature(int options, const double* direction, const double* derivs,
                              double* out);
