#include "kxelib/gdx/gdx_approx_kinds.h"

// One iso-parameter line over the whole parameter rectangle (option 1: the values are fractions
// of it).
KXX_CODE gdx__ApproxIsoParmPlane(int options, const gdx_plane* s, int selector, double value,
                          double start, double end) {
    const double rect[4] = {0.0, options & 1 ? 1.0 : s->u_parm, 0.0, options & 1 ? 1.0 : s->v_parm};
    return gdx__ApproxIsoParmTrimPlane(options, s, rect, selector, value, start, end);
}
