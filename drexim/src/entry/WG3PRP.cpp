// The customer pre-processing before an export: the master scale of the drawing, the symbol
// scale passed to the translator and the ditto explosion.
#include <cstdio>

#include "entry/entry.h"
#include "host/model/routines.h"

namespace {

// The master scale: the current view's scale in the drawing state, else 1.0.
int Initialize(int model, double* master, int* ier) {
    *ier = 0;
    *master = 1.0;
    if (gicmas(&model, ier) != 0) return 1;
    int ws = 0, state = 0, draft = 0, vref = 0, view = 0, layer = 0;
    if (gircur(&model, &ws, &state, &draft, &vref, &view, &layer, ier) != 0) return 1;
    if (state > 1) return 0;
    int d = 0, w = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 1.0, angle = 0, origin[2], window[4];
    if (girvie(&model, &view, &d, &w, &filter, &bplane, &set, &scale, &mirror, &angle, origin,
               window, &flag, ier) != 0) {
        return 1;
    }
    *master = scale;
    return 0;
}

void Step(const char* name, int ier) {
    if (ier != 0) {
        std::printf("  - error in %s : %d\n", name, ier);
    } else {
        std::printf("  - %s : OK\n", name);
    }
}

}  // namespace

extern "C" int wg3prp(const int* model, double* symbol_scale, int* ier) {
    *ier = 0;
    std::printf("\n\nSPECIFIC KARVEN PREPROCESSING\n");
    double master = 1.0;
    int e = 0;
    Initialize(*model, &master, &e);
    Step(e != 0 ? "initializating" : "initializating", e);
    *symbol_scale = master != 0.0 ? 1.0 / master : 1.0;
    wg3det(model, &master, &e);
    std::printf(e != 0 ? "  - error in exploding details : %d\n" : "  - exploding details : OK\n", e);
    e = 0;
    gicmas(model, &e);
    std::printf(e != 0 ? "  - error in terminating : %d\n" : "  - terminating : OK\n", e);
    std::printf("PREPROCESSING OK\n\n\n");
    return 0;
}
