#pragma once
// Loop sets of a surface's parameter square made by hand, for the tessellators that work on them.
#include <array>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_cbs_approx_int.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

// The quadrilaterals of the facet strips in the current workspace, as the result entities make
// them: each pair of consecutive rungs (a, b), (c, d) of a strip bounds a, b, d, c.
inline std::vector<std::array<int, 4>> FacetQuads() {
    const gdx_approx_data* ws = gdx__ApproxData;
    std::vector<std::array<int, 4>> out;
    for (int s = 0, begin = 0; s < ws->num_of_strips; begin = ws->strip_ends[s++])
        for (int e = begin + 1; e < ws->strip_ends[s]; ++e)
            out.push_back({ws->facet_edges[2 * (e - 1)], ws->facet_edges[2 * (e - 1) + 1],
                           ws->facet_edges[2 * e + 1], ws->facet_edges[2 * e]});
    return out;
}

class ParmLoopFixture : public CbsFixture {
  protected:
    using UV = std::vector<double>;  // (u, v) pairs

    void SetUp() override {
        CbsFixture::SetUp();
        Push(2, 0.001);
    }
    // The loop set of the loops, each model point on the surface at its parameter point (a value
    // past the seam standing for its point in the base period); open_u: the first loop is open
    // across the u seam.
    void Load(MDA_PTR surf, const std::vector<UV>& loops, int open_u = 0) {
        set_.release();
        for (const UV& l : loops) {
            const int n = int(l.size() / 2);
            set_.counts = static_cast<std::int32_t*>(
                std::realloc(set_.counts, sizeof(std::int32_t) * (set_.num_loops + 1)));
            set_.uv = static_cast<double*>(std::realloc(set_.uv, sizeof(double) * 2 * (set_.total + n)));
            set_.xyz = static_cast<double*>(std::realloc(set_.xyz, sizeof(double) * 3 * (set_.total + n)));
            for (int i = 0; i < n; ++i) {
                const int k = set_.total + i;
                set_.uv[2 * k] = l[2 * i], set_.uv[2 * k + 1] = l[2 * i + 1];
                ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, Base(l[2 * i]), l[2 * i + 1],
                                             set_.xyz + 3 * k),
                          0);
            }
            set_.counts[set_.num_loops++] = n;
            set_.total += n;
        }
        set_.open_loop = open_u ? 0 : -1;
        set_.u_open = open_u;
        mth_FindMinMaxCoord(0, 2, set_.total, set_.uv, set_.min, set_.max);
        set_.range[0] = set_.max[0] - set_.min[0];
        set_.range[1] = set_.max[1] - set_.min[1];
    }
    static double Base(double u) { return u > 1.0 ? u - 1.0 : u; }
    // The loop of a tube bounded by two circles of n points: the bottom circle from the seam at
    // u = 1 to its far copy at 2, the seam line, the top circle back and the seam line down.
    static UV Tube(int n) {
        UV loop;
        for (int k = 0; k <= n; ++k) loop.insert(loop.end(), {1.0 + double(k) / n, 0.0});
        for (int k = n; k >= 0; --k) loop.insert(loop.end(), {1.0 + double(k) / n, 1.0});
        loop.insert(loop.end(), {1.0, 0.0});
        return loop;
    }

    GdxParmLoopSet set_;
};
