// Lines of an exploded leader annotation cut at its mask and ended at its text frames.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "aomp/aomp_annotation.h"
#include "aomp/aomp_dimdata.h"
#include "aotx/aotx.h"
#include "axtx/axtx_clip.h"
#include "kxelib/mth/mth.h"

namespace {

// Annotations of another type are written whole by the first clipping function and left unchanged
// by the second.
constexpr int kLeaderAnnotation = 15;

// Packs two plane points into the six numbers the entity call takes, the last two being zero.
KXX_CODE Write(int element, OLM_LIST* map_info, int kind, const double* a, const double* b) {
    const double data[6] = {a[0], a[1], b[0], b[1], 0.0, 0.0};
    return aomp__CreateDXFEntity(element, kind, data, map_info);
}

// The range is ordered low x, high x, low y, high y.
void Widen(double* range, double x, double y) {
    range[0] = std::min(range[0], x);
    range[1] = std::max(range[1], x);
    range[2] = std::min(range[2], y);
    range[3] = std::max(range[3], y);
}

}  // namespace

// Writes the parts of the line that lie outside the mask. Where the ends lie decides the case:
// both within gives nothing, one outside gives one piece, and both outside gives two pieces or the
// whole line.
KXX_CODE axtx__LeaderClipping(int element, OLM_LIST* map_info, int kind, const double* line,
                              const void* masks) {
    const double* p1 = line;
    const double* p2 = line + 2;
    const auto* m = static_cast<const VLK_DIM_MASK_DATA*>(masks);
    // Just the first mask takes part in the cutting.
    const VLK_DIM_MASK* mask = m != nullptr && m->masks != nullptr && m->num_masks > 0
                                   ? &m->masks[0]
                                   : nullptr;
    // Fewer than three segments enclose no area, so the line is written uncut.
    if (aotx_GetAnnotationType(element) != kLeaderAnnotation || mask == nullptr ||
        mask->segments == nullptr || mask->num_segments < 3) {
        return Write(element, map_info, kind, p1, p2);
    }
    // The mask's corners are its segments' first points, closed by the first one again.
    std::vector<double> loop;
    for (MDA_COUNT k = 0; k < mask->num_segments; ++k) {
        loop.push_back(mask->segments[k].def_pnts[0]);
        loop.push_back(mask->segments[k].def_pnts[1]);
    }
    loop.push_back(loop[0]);
    loop.push_back(loop[1]);
    // The repeated first corner is counted, so a mask of four segments gives 5 points.
    const std::int32_t n = static_cast<std::int32_t>(loop.size() / 2);
    std::int32_t where1 = 0, where2 = 0;
    mth_PointInLoop(0, 2, p1, n, loop.data(), 0.0001, &where1);
    mth_PointInLoop(0, 2, p2, n, loop.data(), 0.0001, &where2);
    // Result 1 is taken as outside; any other result, such as on the edge, counts as within the
    // mask.
    const bool out1 = where1 == 1, out2 = where2 == 1;
    if (!out1 && !out2) return 0;
    std::int32_t hits = 0;
    double* t = nullptr;
    // The crossings come back as fractions of the way from the first end to the second, in an
    // array that is freed at the end.
    if (KXX_CODE code = mth_GetLineStringInter2D(line, 1, &n, loop.data(), &hits, &t); code != 0) {
        return code;
    }
    const auto at = [&](double s, double* q) {
        q[0] = p1[0] + s * (p2[0] - p1[0]);
        q[1] = p1[1] + s * (p2[1] - p1[1]);
    };
    KXX_CODE code = 0;
    if (out1 != out2) {
        double i0[2] = {};
        if (hits > 0) {
            // An end on the mask's edge meets it there too: the outer end keeps the piece up to
            // the crossing nearest to it, not one at the far end across the mask.
            const auto [low, high] = std::minmax_element(t, t + hits);
            // For a line from x = 0 to 10 with crossings at 0.3 and 1.0, an outer first end takes
            // 0.3 and keeps 0 to 3. An outer second end takes the highest fraction instead.
            at(out1 ? *low : *high, i0);
        } else {
            // The crossing was not found: the line stays as it is rather than being lost.
            i0[0] = out1 ? p2[0] : p1[0];
            i0[1] = out1 ? p2[1] : p1[1];
        }
        code = out1 ? Write(element, map_info, kind, p1, i0) : Write(element, map_info, kind, i0, p2);
    } else if (hits >= 2) {
        double near[2], far[2];
        // The crossings may come in either order. Fractions 0.7 and 0.3 on a line from 0 to 10
        // leave 0 to 3 and 7 to 10.
        at(std::min(t[0], t[1]), near);
        at(std::max(t[0], t[1]), far);
        code = Write(element, map_info, kind, p1, near);
        code = Write(element, map_info, kind, far, p2);
    } else {
        // With fewer than two crossings there is no stretch to cut out.
        code = Write(element, map_info, kind, p1, p2);
    }
    std::free(t);
    return code;
}

void axtx__FrameRange(const void* frames, double* range) {
    // The range starts inside out so that the first point sets all four limits. Without frames it
    // stays so, and the height test in axtx__LeaderClipping2 then leaves the line alone.
    range[0] = range[2] = 1e7;
    range[1] = range[3] = -1e7;
    const auto* f = static_cast<const VLK_DIM_FRAME_DATA*>(frames);
    for (MDA_COUNT k = 0; f != nullptr && f->frames != nullptr && k < f->num_frames; ++k) {
        const VLK_DIM_FRAME& frame = f->frames[k];
        for (MDA_COUNT j = 0; frame.segments != nullptr && j < frame.num_segments; ++j) {
            const double* d = frame.segments[j].def_pnts;
            Widen(range, d[0], d[1]);
            Widen(range, d[2], d[3]);
            if (frame.segments[j].pnt_type != 2) continue;
            // An arc widens the range by the quadrant points it passes; equal ends are a circle.
            const double r = std::hypot(d[0] - d[4], d[1] - d[5]);
            const double a0 = std::atan2(d[1] - d[5], d[0] - d[4]);
            // The sweep runs counterclockwise and ends up above 0, so equal ends give a full turn
            // instead of nothing.
            double sweep = std::atan2(d[3] - d[5], d[2] - d[4]) - a0;
            while (sweep <= 0.0) sweep += 2.0 * std::numbers::pi;
            for (int q = 0; q < 4; ++q) {
                double from = q * std::numbers::pi / 2.0 - a0;
                while (from < 0.0) from += 2.0 * std::numbers::pi;
                while (from >= 2.0 * std::numbers::pi) from -= 2.0 * std::numbers::pi;
                // An arc from 45 to 135 degrees sweeps 90. The top point lies 45 past the start
                // and counts; the right one lies 315 past it and does not.
                if (from <= sweep) {
                    Widen(range, d[4] + r * std::cos(q * std::numbers::pi / 2.0),
                          d[5] + r * std::sin(q * std::numbers::pi / 2.0));
                }
            }
        }
    }
}

// Changes the line in place, and of its four numbers just the x of the second end.
KXX_CODE axtx__LeaderClipping2(int element, int /*texts*/, double* line, OLM_LIST* /*map_info*/) {
    if (aotx_GetAnnotationType(element) != kLeaderAnnotation) return 0;
    double range[4];
    axtx__FrameRange(AOMP_DimFrames, range);
    const double x1 = line[0], y1 = line[1], x2 = line[2], y2 = line[3];
    // The line must be level within 0.001 and run at a height inside the frames' range.
    if (!(std::fabs(y1 - y2) < 0.001) || y1 < range[2] || y1 > range[3]) return 0;
    double a = 0.0, b = 0.0;
    if (x2 > x1) {
        a = range[0] - x1;
        b = x2 - range[0];
    } else {
        b = range[0] - x2;
        a = x1 - range[0];
    }
    // Negative means the frames' low x does not lie between the two ends.
    if (a < 0.0 || b < 0.0) return 0;
    // A line from 0 to 10 with frames from 4 to 9 has a = 4 and b = 6, so it now ends at 4.
    line[2] = a < b ? range[0] : range[1];
    return 0;
}
