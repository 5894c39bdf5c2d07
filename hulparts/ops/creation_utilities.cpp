// Utilities of part creation: a new plate's limit names brought in line with its limit objects,
// an object without usable graphics cleaned away, and a vector turned about an axis.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"

extern "C" {

int sh2majl(const int* model, const int* pile, const int* stack, const int* limits, int* ier) {
    (void)model, (void)pile, (void)stack, (void)limits;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "SH2MAJL ");
}

int sh2cgeo(const int* model, const int* object, int* deleted, int* ier) {
    (void)model, (void)object;
    *deleted = 0;
    *ier = host::err::kRoutineNotFound;
    return host::kFailed;
}

int sh2cori(const int* model, const double* a, const double* b, const double* angle, double* v, int* ier) {
    (void)model, (void)a, (void)b, (void)angle, (void)v;
    *ier = host::err::kRoutineNotFound;
    return host::kFailed;
}

}  // extern "C"
