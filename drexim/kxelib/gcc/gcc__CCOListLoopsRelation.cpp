#include <cstdlib>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {
// The polygons of the loops, freed with the record.
struct GccPolygons {
    std::vector<double*> points;
    std::vector<std::int32_t> counts;
    ~GccPolygons() {
        for (double* p : points) std::free(p);
    }
};

// Which loop lies in which, and how deep each lies. A loop is paired only with the loop right
// around it, and only when that one is an outer loop (held by an even number of loops): a hole's
// island is an outer loop of its own, never a second hole of the loop around the hole.
struct GccNesting {
    std::int32_t n = 0;
    std::vector<char> in;  // in[a * n + b]: b lies in a
    std::vector<std::int32_t> depth;

    KXX_CODE build(const GccPolygons& p) {
        n = static_cast<std::int32_t>(p.points.size());
        in.assign(static_cast<std::size_t>(n) * n, 0);
        depth.assign(n, 0);
        for (std::int32_t a = 0; a < n; ++a)
            for (std::int32_t b = a + 1; b < n; ++b) {
                std::int32_t r = 0;
                if (const KXX_CODE rc = mth_LoopInnerOuter(0, 3, p.counts[a], p.points[a],
                                                           p.counts[b], p.points[b], &r))
                    return rc;
                if (r == 1) in[a * n + b] = 1, ++depth[b];
                if (r == -1) in[b * n + a] = 1, ++depth[a];
            }
        return 0;
    }
    bool holds(std::int32_t a, std::int32_t b) const {
        return in[a * n + b] != 0 && depth[a] % 2 == 0 && depth[b] == depth[a] + 1;
    }
    // 1 b lies in a, -1 a in b, 0 neither.
    std::int32_t relation(std::int32_t a, std::int32_t b) const {
        return holds(a, b) ? 1 : holds(b, a) ? -1 : 0;
    }
};
}  // namespace

// Which closed loops of the list lie in which: {G, then per group its size, its outer loop and
// its inner loops} (malloc'd, at most 2n + 1 ints). A loop that holds or lies in no other is a
// group of its own.
KXX_CODE gcc__CCOListLoopsRelation(int /*options*/, const CCO_LIST* list, std::int32_t** relation) {
    *relation = nullptr;
    const std::int32_t n = list->num_ccos > 0 ? list->num_ccos : 0;
    GccPolygons poly;
    poly.points.assign(n, nullptr);
    poly.counts.assign(n, 0);
    for (std::int32_t i = 0; i < n; ++i)
        if (const KXX_CODE rc =
                gcc__CCOApprox(0, &list->ccos[i], 0.01, &poly.points[i], &poly.counts[i]))
            return rc;
    GccNesting nest;
    if (const KXX_CODE rc = nest.build(poly)) return rc;
    std::vector<std::int32_t> out{0};
    std::vector<char> grouped(n, 0);
    for (std::int32_t i = 0; i < n; ++i) {
        if (grouped[i]) continue;
        for (std::int32_t j = i + 1; j < n; ++j) {
            if (grouped[j]) continue;
            const std::int32_t r = nest.relation(i, j);
            if (r != 1 && r != -1) continue;
            const std::int32_t holder = r == 1 ? i : j, inside = r == 1 ? j : i;
            const std::size_t at = out.size();
            out.insert(out.end(), {2, holder, inside});
            grouped[i] = grouped[j] = 1;
            // Further loops inside the holder: after j for the first loop, from the start for
            // the second.
            for (std::int32_t k = r == 1 ? j + 1 : 0; k < n; ++k) {
                if (grouped[k] || k == holder) continue;
                if (!nest.holds(holder, k)) continue;
                out.push_back(k);
                ++out[at];
                grouped[k] = 1;
            }
            ++out[0];
        }
        if (!grouped[i]) {
            out.insert(out.end(), {1, i});
            grouped[i] = 1;
            ++out[0];
        }
    }
    auto* r = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * out.size()));
    if (r == nullptr) return mpm__SetError(0, GCC_NOMEMORY, MPM_FATAL);
    std::copy(out.begin(), out.end(), r);
    *relation = r;
    return 0;
}
