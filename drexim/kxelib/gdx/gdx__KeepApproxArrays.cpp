#include "kxelib/gdx/gdx_int.h"

namespace {
// Blocks above this many points go back to the system: the spare is for the common run of
// curves and faces, not to pin the memory of one huge approximation.
constexpr std::size_t kSparePointsMax = std::size_t{1} << 16;

struct ApproxSpare {
    GdxApproxArray<double> points, parm_points;
    GdxApproxArray<std::int32_t> seg_ends;
};
ApproxSpare g_spare;  // the workspace stack is process-wide; so is its spare

// Keeps the larger of the spare and the popped block.
template <class T>
void Keep(GdxApproxArray<T>& spare, GdxApproxArray<T>& popped, std::size_t per_point) {
    if (popped.present() && popped.room() <= kSparePointsMax * per_point &&
        popped.room() > spare.room())
        spare.swap(popped);
}

template <class T>
void Reuse(GdxApproxArray<T>& array, GdxApproxArray<T>& spare, std::size_t n) {
    if (!array.present() && spare.present() && spare.room() >= n) array.swap(spare);
}
}  // namespace

void gdx__KeepApproxArrays(gdx_approx_data* ws) {
    Keep(g_spare.points, ws->points, 3);
    Keep(g_spare.parm_points, ws->parm_points, 2);
    Keep(g_spare.seg_ends, ws->seg_ends, 1);
}

void gdx__ReuseApproxArrays(gdx_approx_data* ws) {
    const auto n = static_cast<std::size_t>(ws->capacity);
    Reuse(ws->points, g_spare.points, 3 * n);
    Reuse(ws->seg_ends, g_spare.seg_ends, n / 2 + 1);
}

void gdx__ReuseApproxParmPoints(gdx_approx_data* ws) {
    Reuse(ws->parm_points, g_spare.parm_points, 2 * static_cast<std::size_t>(ws->capacity));
}

void gdx__FreeApproxSpareArrays() {
    g_spare.points.reset();
    g_spare.parm_points.reset();
    g_spare.seg_ends.reset();
}
