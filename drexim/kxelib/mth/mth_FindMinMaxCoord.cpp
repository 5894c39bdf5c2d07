/*
 * Finds the smallest and largest value of each of the d coordinates over count points stored back
 * to back, one coordinate per pass. Each pass seeds its two bounds, from the first two points or
 * from the caller's values, then takes the rest in pairs and finishes with a possible odd point.
 */
#include "kxelib/mth/mth_int.h"

// Pairwise: about three comparisons per two points. Update 0 starts afresh from the points, any
// other value extends the given minimum and maximum.
void mth_FindMinMaxCoord(std::int32_t update, std::int32_t d, std::int32_t count,
                         const double* points, double* minimum, double* maximum) {
    // With no points nothing is written, so even update 0 leaves both outputs as they were.
    if (count < 1) return;
    const auto at = [points, d](std::int32_t k, std::int32_t c) {
        return points[static_cast<std::ptrdiff_t>(k) * d + c];
    };
    for (std::int32_t c = 0; c < d; ++c) {
        double lo = update != 0 ? minimum[c] : 0.0;
        double hi = update != 0 ? maximum[c] : 0.0;
        std::int32_t k = 0;
        if (count == 1) {
            const double v = at(0, c);
            if (update == 0) {
                lo = hi = v;
            } else if (v < lo) {
                lo = v;
            } else if (v > hi) {
                hi = v;
            }
            minimum[c] = lo;
            maximum[c] = hi;
            continue;
        }
        if (update == 0) {
            const double p = at(0, c);
            const double q = at(1, c);
            if (p > q) {
                hi = p;
                lo = q;
            } else {
                lo = p;
                hi = q;
            }
            // Points 0 and 1 are used up as seeds, so five points leave the pair (2, 3) and then
            // point 4 alone; when extending, pairing starts at point 0.
            k = 2;
        }
        for (; k + 1 < count; k += 2) {
            const double a = at(k, c);
            const double b = at(k + 1, c);
            // Once the pair is ordered, its larger value can only raise hi and its smaller only
            // lower lo.
            if (a > b) {
                if (a > hi) hi = a;
                if (b < lo) lo = b;
            } else {
                if (b > hi) hi = b;
                if (a < lo) lo = a;
            }
        }
        if (k < count) {
            const double v = at(k, c);
            if (v > hi) hi = v;
            if (v < lo) lo = v;
        }
        minimum[c] = lo;
        maximum[c] = hi;
    }
}
