/*
 * Empties the shared approximation workspace by resetting its counters and modes, if one exists.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_ResetApprox() {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return 0;
    ws->num_of_pnts = ws->num_of_segs = ws->run_start = ws->num_of_attrs = 0;
    ws->num_of_facet_edges = ws->num_of_strips = 0;
    ws->attr_proc = 1;
    ws->point_type = 0;
    return 0;
}
