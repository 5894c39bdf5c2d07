#pragma once
// Leader clipping: the lines of an exploded leader annotation shortened where they run under its
// mask or into its text frames.
#include "kxelib/kxx/kxx.h"
#include "kxelib/olm/olm.h"

// Writes what remains of a line component (x1, y1, x2, y2) outside the first mask of the mask
// record: nothing when it lies under the mask, the part outside when one end is under it, two
// pieces when it crosses it. The status of the last entity written, 0 when none was.
KXX_CODE axtx__LeaderClipping(int element, OLM_LIST* map_info, int kind, const double* line,
                              const void* masks);
// Ends a horizontal line (x1, y1, x2, y2, changed in place) at the near or far side of the
// annotation's text frames when it runs into them; the start never moves. Returns 0.
KXX_CODE axtx__LeaderClipping2(int element, int texts, double* line, OLM_LIST* map_info);
// The X and Y range (xmin, xmax, ymin, ymax) of the segments of a frame record's frames; an arc
// adds the points of its circle it passes at 0, 90, 180 and 270 degrees. Empty (1e7, -1e7) for
// none.
void axtx__FrameRange(const void* frames, double* range);
