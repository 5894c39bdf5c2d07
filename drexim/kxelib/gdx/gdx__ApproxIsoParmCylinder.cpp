#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"

// One iso-parameter line over the whole parameter rectangle (option 1: the values are fractions
// of it).
KXX_CODE gdx__ApproxIsoParmCylinder(int options, const gdx_cylinder* s, int selector, double value,
                          double start, double end) {
    constexpr double pi = std::numbers::pi;
    const double rect[4] = {0.0, options & 1 ? 1.0 : 2.0 * pi, 0.0, options & 1 ? 1.0 : s->top_parm};
    return gdx__ApproxIsoParmTrimCylinder(options, s, rect, selector, value, start, end);
}
