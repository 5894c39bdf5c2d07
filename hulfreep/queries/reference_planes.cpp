// Part types, reference planes by family, origin planes, parts between planes, and grids.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

namespace {
int reference_planes_pending(int* ier) { return host::fail(ier, host::err::kRoutineNotFound); }
}  // namespace

extern "C" {

int sh2rtyu(const int*, char*, int* ier, std::size_t) { return reference_planes_pending(ier); }
int sh2ustyp(const int*, const char*, const char*, const int*, int*, int*, int* ier, std::size_t, std::size_t) {
    return reference_planes_pending(ier);
}
int sh2srfg(const int*, const char*, int*, int*, int*, int* ier, std::size_t) { return reference_planes_pending(ier); }
int sh2slevc(const int*, const char*, int*, int*, int*, int* ier, std::size_t) { return reference_planes_pending(ier); }
int sh2rrfpn(const int*, const char*, const double*, double*, int*, int* ier, std::size_t) { return reference_planes_pending(ier); }
int sh2rnr(const int*, const int*, double*, double*, int* ier) { return reference_planes_pending(ier); }
int sh2rref(const int*, const char*, int*, double*, int* ier, std::size_t) { return reference_planes_pending(ier); }
int sh2rihg(const int*, const char*, int*, int*, int* ier, std::size_t) { return reference_planes_pending(ier); }
int sh2rgrid(const int*, int*, int*, int*, int* ier) { return reference_planes_pending(ier); }
int sh2plrfo(const int*, const int*, const int*, const char*, const double*, int*, int*, int*, int*, int*,
             int* ier, std::size_t) {
    return reference_planes_pending(ier);
}

}  // extern "C"
