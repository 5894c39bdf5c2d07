/*
 * Forwards to gcr__CompEdgeCurve and does not pass on whether the entries were taken.
 */
#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr_CompEdgeCurve(int options, MDA_PTR orig, int n, gdx_surf_curve_use* entries,
                           int model, MDA_PTR* out) {
    bool taken = false;
    return gcr__CompEdgeCurve(options, orig, n, entries, model, out, &taken);
}
