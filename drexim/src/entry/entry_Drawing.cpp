// What the pre-processing before an export and the post-processing after an import share: the
// scale of the drawing's current view and their error blocks.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "entry/entry.h"
#include "host/model/routines.h"

// wg4pop multiplies by this scale and stops at 1.0, so the value set at the start means that
// nothing is rescaled.
int entry_ViewScale(int model, double* scale, int* ier, double* view_origin) {
    *ier = 0;
    *scale = 1.0;
    if (gicmas(&model, ier) != 0) return 1;
    int ws = 0, state = 0, draft = 0, vref = 0, view = 0, layer = 0;
    if (gircur(&model, &ws, &state, &draft, &vref, &view, &layer, ier) != 0) return 1;
    if (state > 1) return 0;
    int d = 0, w = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
    double s = 1.0, angle = 0, origin[2], window[4];
    // The scale is read into a local and handed over after the call has succeeded, so a failure
    // leaves the caller with 1.0.
    if (girvie(&model, &view, &d, &w, &filter, &bplane, &set, &s, &mirror, &angle, origin, window,
               &flag, ier) != 0) {
        return 1;
    }
    *scale = s;
    if (view_origin != nullptr) std::copy(origin, origin + 2, view_origin);
    return 0;
}

void entry_ErrorBlock(const char* header, const char* detail, int ier) {
    std::printf(" \n");
    if (header != nullptr) std::printf(" %s\n", header);
    if (detail != nullptr) std::printf(" %s\n", detail);
    // The header is compared by its text, not its address. The post-processor's own header gives
    // the narrower form, as in "IER = 9708".
    const bool texts = header != nullptr && std::strcmp(header, kEntryProcessorError) == 0;
    std::printf(texts ? "   IER  = %d\n \n" : "   IER = %d\n \n", ier);
}
