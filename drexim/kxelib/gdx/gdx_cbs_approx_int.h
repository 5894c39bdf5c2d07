#pragma once
// Private helpers of the curve-bounded surface tessellators: the parameter-loop set of a
// surface's bounds, owned for the length of one tessellation.
#include <cstdint>
#include <cstdlib>

#include "kxelib/gdx/gdx_approx_kinds.h"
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
// The curve mesh of gdx__ApproxCBSAsMesh over a loop set already built: lines of constant u,
// then of constant v, clipped to the inside of the loops, then the loops themselves.
KXX_CODE gdx__ApproxParmLoopsAsMesh(MDA_PTR surf, const GdxParmLoopSet& loops);

// The iso-parameter line (selector 0: u held at value, v running from a to b; 1: v held) of a
// loop set whose values run past a seam up to 2: cut at whole values of the running parameter so
// that each piece lies in the base period, the pieces' shared points written once and the
// running parameter of the points carried on past the seam.
inline KXX_CODE gdx__ApproxIsoParmAcrossSeam(MDA_PTR surf, int selector, double value, double a,
                                             double b) {
    const int run = selector == 0 ? 1 : 0;
    const double lo = std::min(a, b), hi = std::max(a, b);
    for (double from = lo;;) {
        const double whole = std::floor(from);
        const double to = std::min(hi, whole + 1.0);
        gdx_approx_data* ws = gdx__ApproxData;
        const int first = ws->num_of_pnts;
        if (const KXX_CODE rc = gdx__ApproxIsoParmSurf(1, surf, selector, value, from - whole,
                                                       to - whole))
            return rc;
        ws = gdx__ApproxData;
        if (ws->parm_points.present())
            for (int p = first; p < ws->num_of_pnts; ++p) ws->parm(p)[run] += whole;
        if (to >= hi) return 0;
        // The piece's last point is the next piece's first.
        if (ws->num_of_pnts > first) --ws->num_of_pnts;
        from = to;
    }
}
