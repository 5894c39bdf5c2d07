/*
 * Orders low bounds by calling the shared routine with low set.
 */
#include "kxelib/gdx/gdx_cbs_int.h"

void gdx__OrderLowBounds2D(int count, int first, int last, double eps, int outer_size,
                           double* records) {
    gdx__OrderBounds2D(true, count, first, last, eps, outer_size, records);
}
