/*
 * Applies the caller's sizes to the settings and starts a workspace from them, freeing the current
 * one first unless GDX_APPROX_KEEP is set.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__AllocateApprox(int options, int capacity, int increment,
                             gdx_approx_settings* settings) {
    std::unique_ptr<gdx_approx_settings> owned(settings);
    if (!(options & GDX_APPROX_KEEP) && gdx__ApproxData != nullptr) gdx__FreeApprox();
    // Zero keeps the existing capacity, whereas an increment of zero is accepted.
    if (capacity > 0) owned->capacity = capacity;
    if (increment >= 0) owned->increment = increment;
    return gdx__InitApprox(owned.release());
}
