// The customer pre-processing before an export: the master scale of the drawing, the symbol
// scale passed to the translator and the ditto explosion.
#include <cstdio>

#include "entry/entry.h"
#include "host/model/routines.h"

namespace {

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
    entry_ViewScale(*model, &master, &e);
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
