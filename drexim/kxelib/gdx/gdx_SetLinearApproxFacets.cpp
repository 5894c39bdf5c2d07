/*
 * Stores the facets setting as given; the shared approximation data must already exist.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_SetLinearApproxFacets(int value) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    gdx__ApproxData->settings->facets = value;
    return 0;
}
