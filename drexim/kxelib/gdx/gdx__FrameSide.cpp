#include <cstdint>
#include <cstring>

#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// The last frame's axes and side: a run of evaluations on one surface asks for the same one each
// time. The axes are compared bit for bit, so a changed surface is never served a stale side.
struct FrameMemo {
    std::uint64_t key[6] = {};
    double Y[3] = {};
    bool valid = false;
};
thread_local FrameMemo g_frame_memo;
}  // namespace

void gdx__FrameSide(const double* Z, const double* X, double* Y) {
    FrameMemo& m = g_frame_memo;
    std::uint64_t key[6];
    std::memcpy(key, Z, sizeof(double) * 3);
    std::memcpy(key + 3, X, sizeof(double) * 3);
    std::uint64_t diff = m.valid ? 0 : 1;
    for (int i = 0; i < 6; ++i) diff |= key[i] ^ m.key[i];
    if (diff != 0) {
        mth_CrossVector(Z, X, m.Y);
        mth_UnitizeVector(3, m.Y, m.Y);
        std::memcpy(m.key, key, sizeof key);
        m.valid = true;
    }
    std::memcpy(Y, m.Y, sizeof(double) * 3);
}
