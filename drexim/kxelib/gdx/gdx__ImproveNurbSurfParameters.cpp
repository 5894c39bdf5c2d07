#include <vector>

#include "kxelib/gdx/gdx_surffit_int.h"

namespace {
// One patch of a direction: the knot runs that bound it and its control points along it.
struct GdxPatch {
    int start, start_mult, end = 0, end_mult = 0;
    double start_value;
    int first_ctrl, last_ctrl = 0;
    double length = 0.0;
};

// The rows across the direction whose control polygons are measured: all of 0 .. m up to
// five, else five spread over them.
std::vector<int> gdx__SampleRows(int m) {
    if (m <= 4) {
        std::vector<int> rows(m + 1);
        for (int r = 0; r <= m; ++r) rows[r] = r;
        return rows;
    }
    const int h = m / 2;
    return {0, h / 2, h, h + (m - h) / 2, m};
}

// Gives each patch of one direction a share of the range in proportion to its control-polygon
// length; true when the knots were changed.
bool gdx__ImproveDirection(const gdx_nurb_surf* s, bool in_u, std::vector<GdxPatch>& patches,
                           double* K, double* bounds) {
    const int p = in_u ? s->u_degree : s->v_degree;
    const int last = (in_u ? s->num_of_u_knots : s->num_of_v_knots) - 1;
    const int m = (in_u ? s->num_of_v_ctrl_pts : s->num_of_u_ctrl_pts) - 1;
    if (!(K[0] == K[p] && K[last - p] == K[last])) return false;
    patches.clear();
    patches.push_back({0, p + 1, 0, 0, K[0], 0});
    for (int i = p + 1; i <= last;) {
        int j = i;
        while (j <= last && K[j] == K[i]) ++j;
        if (j - i >= p) {
            GdxPatch& cur = patches.back();
            cur.end = i, cur.end_mult = j - i, cur.last_ctrl = i - 1;
            if (j <= last) patches.push_back({i, j - i, 0, 0, K[i], i + (j - i) - p - 1});
        }
        i = j;
    }
    if (patches.back().end_mult == 0) patches.pop_back();  // the run that closes the range
    if (patches.size() < 2) return false;
    const std::vector<int> rows = gdx__SampleRows(m);
    double total = 0.0;
    for (GdxPatch& patch : patches) {
        double sum = 0.0;
        for (const int r : rows)
            for (int c = patch.first_ctrl; c < patch.last_ctrl; ++c) {
                double a[3], b[3];
                gdx__GetNurbSurfCtrlPoint(s, in_u ? c : r, in_u ? r : c, a);
                gdx__GetNurbSurfCtrlPoint(s, in_u ? c + 1 : r, in_u ? r : c + 1, b);
                sum += mth_GetDistance(3, a, b);
            }
        patch.length = sum / static_cast<double>(rows.size());
        // A patch of no length would take no parameter length: its knots would run together
        // beyond the degree. Such a direction stays as it is.
        if (!(patch.length > 0.0)) return false;
        total += patch.length;
    }
    const double S = K[last] - K[0];
    const std::size_t n = patches.size();
    // A bound is compared with the old knot values: once moved it may lie in the old range of
    // a later patch and must not be mapped again.
    bool moved[2] = {false, false};
    for (std::size_t k = 0; k < n; ++k) {
        const GdxPatch& patch = patches[k];
        const bool final = k + 1 == n;
        const double a = patch.start_value, b = K[patch.start], e = K[patch.end];
        const double L = S * patch.length / total;
        const double scale = L / (e - a), offset = b - scale * a;
        for (int i = patch.start + patch.start_mult; i < patch.end; ++i)
            K[i] = scale * K[i] + offset;
        for (int q = 0; q < 2; ++q) {
            if (moved[q]) continue;
            if (a < bounds[q] && bounds[q] < e)
                bounds[q] = scale * bounds[q] + offset, moved[q] = true;
            else if (bounds[q] == e && !final)
                bounds[q] = b + L, moved[q] = true;
        }
        if (!final)
            for (int i = patch.end; i < patch.end + patch.end_mult; ++i) K[i] = b + L;
    }
    return true;
}
}  // namespace

// Chord-length shares for the patches of each direction, shape unchanged: a surface joined
// from patches of very different sizes gets parameter lengths that follow their sizes.
KXX_CODE gdx__ImproveNurbSurfParameters(int /*options*/, gdx_nurb_surf* s, int* report) {
    *report = 0;
    std::vector<GdxPatch> patches;
    try {
        patches.reserve(std::max(s->num_of_u_ctrl_pts, s->num_of_v_ctrl_pts) + 1);
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    if (gdx__ImproveDirection(s, true, patches, s->u_knots, s->u_bounds)) *report += 1;
    if (gdx__ImproveDirection(s, false, patches, s->v_knots, s->v_bounds)) *report += 2;
    return 0;
}
