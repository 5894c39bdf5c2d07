// The hole and slot readers: not in this module yet, so every read fails with a clear error
// rather than passing for done.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"

extern "C" {

int sh2xrut(const int*, const int*, const int*, const int*, const int*, const int*, const int*, const int*,
            const int*, const int*, int* result, int* ier) {
    *result = 0;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "SH2XRUT ");
}

int sh2xrus(const int*, const int*, const int*, const int*, const int*, const int*, const int*, const int*,
            const int*, const int*, int* result, int* ier) {
    *result = 0;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "SH2XRUS ");
}

}  // extern "C"
