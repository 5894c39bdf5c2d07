#pragma once
// Area fill: a region bounded by closed polylines filled with parallel lines, as a scan-line
// polygon filler does.
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/olm/olm.h"

// Fills the region of `count` boundaries (neutral polylines; only X and Y are read, and a boundary
// whose last point is not its first is closed by one more segment) with lines along X, one every
// `spacing` in Y, each covering a stretch between a pair of boundary crossings (even-odd rule).
// The lines are two-point polylines at Z = 0 made in `model`, their handles appended to `lines`.
// On a scan line through a vertex an edge ending there counts and one starting there does not.
// BADDATA for a spacing that is not a positive number, a boundary point that is not a finite
// number, or a fill of more lines than kAreaFillMaxLines, or of as many scan lines that cross
// one edge only (the lines made so far stay listed).
inline constexpr long long kAreaFillMaxLines = 1000000;
KXX_CODE axtx_CreateAreaFill(int count, const MDA_PTR* boundaries, double spacing, int model,
                             OLM_LIST* lines);
KXX_CODE axtx__CreateAreaFill(int count, const MDA_PTR* boundaries, double spacing, int model,
                              OLM_LIST* lines);
