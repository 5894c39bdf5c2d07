#pragma once
// Private helpers of the curve-bounded surface tessellators: the parameter-loop set of a
// surface's bounds, owned for the length of one tessellation.
#include <cstdint>
#include <cstdlib>

#include "kxelib/gdx/gdx_cbs_int.h"

// The bounds of one curve-bounded surface as loops in its normalised parameter square, with the
// arrays released when it goes.
struct GdxParmLoopSet {
    std::int32_t num_loops = 0;
    std::int32_t* counts = nullptr;
    double* uv = nullptr;
    double* xyz = nullptr;
    std::int32_t total = 0;
    std::int32_t open_loop = -1;
    std::int32_t u_open = 0, v_open = 0;
    double min[2] = {0.0, 0.0}, max[2] = {0.0, 0.0}, range[2] = {0.0, 0.0};

    GdxParmLoopSet() = default;
    GdxParmLoopSet(const GdxParmLoopSet&) = delete;
    GdxParmLoopSet& operator=(const GdxParmLoopSet&) = delete;
    ~GdxParmLoopSet() { release(); }
    void release() {
        std::free(counts), std::free(uv), std::free(xyz);
        counts = nullptr, uv = nullptr, xyz = nullptr;
        num_loops = total = 0;
    }
    KXX_CODE build(const gdx_curve_bounded_surf* cbs, double* deviation) {
        return gdx__ApproxCBSAsParmLoops(0, cbs, &num_loops, &counts, &uv, &xyz, &total,
                                         &open_loop, &u_open, &v_open, min, max, range, deviation);
    }
    std::int64_t start(int loop) const { return gdx__LoopStart(counts, loop); }
};

// The facet sweep of gdx__ApproxCBSAsFacets over a loop set already built: the outer loop put
// first and counter-clockwise, then columns of constant u between the bound points joined into
// strips, appended to the current workspace.
KXX_CODE gdx__ApproxParmLoopsAsFacets(MDA_PTR surf, GdxParmLoopSet* loops);
