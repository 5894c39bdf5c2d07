#pragma once
// Private helpers of the curve geometry routines.
#include <cmath>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

inline constexpr double kGdxTwoPiC = 6.283185307179586;

// Segments of an angular sweep: one per started quarter turn, each bound in the lower count.
inline int gdx__SweepSegments(double sweep) {
    constexpr double q = 1.5707963267948966;
    return sweep <= q ? 1 : sweep <= 2 * q ? 2 : sweep <= 3 * q ? 3 : 4;
}

// A new degree-2 curve of n Bezier segments in memory: knots 0,0,0, j/n twice, 1,1,1, bounds
// [0, 1], planar, normal (0, 0, 1); its control points left for the caller.
KXX_CODE gdx__NewBezierChain(int model, int n, gdx_nurb_curve** curve);
// Places a planar conic curve by its matrix (points and normal).
void gdx__PlaceConicNurb(gdx_nurb_curve* c, const double* matrix);
