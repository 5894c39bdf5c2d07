// Assembly of curves that touch end to end, open chains and closed loops alike, into composite
// curves.

#include "host/callconv.h"
#include "hulgmt/curve_chains.h"
#include "hulgmt/hulgmt.h"
#include "hulgmt/conventions.h"

namespace {

namespace chains = hulgmt::chains;

constexpr const char* kNeighbourTrace = ">>>   sh2rms sort en erreur :";

}  // namespace

extern "C" {

int sh2rms(const int* model, const int* stack, const int* curve, const double* tolerance, int* selector,
           int* neighbour, int* none, int* ier) {
    *ier = 0;
    if (chains::neighbour_within(model, *stack, *curve, *tolerance, selector, neighbour, none, ier)) {
        hulgmt::trace_failure(kNeighbourTrace, *ier);
        return host::kFailed;
    }
    return host::kOk;
}

}  // extern "C"
