// Reader of a line string: its point count, then x and y of each point.
#include <algorithm>

#include "aopr/aopr_read.h"

KXX_CODE aopr_DrawLineString(int element, void* entity) {
    AOPR_DATA data;
    if (KXX_CODE code = aopr__Fetch(element, "aopr_DrawLineString", &data); code != 0) return code;
    auto* record = static_cast<VLK_LINE_STRING*>(entity);
    // A count beyond what the block holds reads only the points that are there.
    const std::size_t held = data.words() > 0 ? (data.words() - 1) / 2 : 0;
    const std::size_t n = std::min<std::size_t>(std::max<int>(data.Short(0, 0), 0), held);
    record->npts = static_cast<MDA_COUNT>(n);
    if (n == 0) return 0;
    if (KXX_CODE code = mda_Malloc(0, entity, n * 24, &record->xypts); code != 0) return code;
    for (std::size_t k = 0; k < n; ++k) {
        record->xypts[k][0] = data.Real(1 + 2 * k);
        record->xypts[k][1] = data.Real(2 + 2 * k);
        record->xypts[k][2] = 0.0;
    }
    return 0;
}
