/*
 * Takes the tangent of a quarter of the sweep: a half circle gives 1, or -1 when matrix[10] is
 * negative.
 */
#include <cmath>

#include "dxf/dgdx.h"
#include "kxelib/gdx/gdx.h"

double dgdx__ArcBulge(const gdx_arc* arc) {
    const double b = std::tan((arc->end_angle - arc->start_angle) / 4.0);
    return arc->matrix != nullptr && arc->matrix[10] < 0.0 ? -b : b;
}
