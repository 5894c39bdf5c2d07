#pragma once
// Private helpers of the surface fits and of the revolution and extrusion tests.
#include <cstdlib>
#include <memory>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// A NURBS curve in memory, freed with its blocks unless handed on.
struct GdxFreeCurve {
    void operator()(gdx_nurb_curve* c) const { mda_FreeEntity(0, c); }
};
using GdxCurvePtr = std::unique_ptr<gdx_nurb_curve, GdxFreeCurve>;

// A block of the system allocator (the fits hand their lists and knot vectors out so).
struct GdxFreeBlock {
    void operator()(void* p) const { std::free(p); }
};
using GdxDoubles = std::unique_ptr<double, GdxFreeBlock>;
