// Links handed over to a replacing part, and linear members generated between two points: not here
// yet, so every call fails with a clear error rather than passing for done.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"

extern "C" {

int sh2mlnk(const int* model, const int* part, const int* new_part, const int* unused, int* ier) {
    (void)model, (void)part, (void)new_part, (void)unused;
    *ier = host::err::kRoutineNotFound;
    return host::kFailed;
}

int sh2glin(const int* model, const int* context, const double* direction, const int* support, const int* start,
            const int* end, const int* placement, const int* reversal, int* member, int* ier) {
    (void)model, (void)context, (void)direction, (void)support, (void)start, (void)end, (void)placement,
        (void)reversal, (void)member;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "SH2GLIN ");
}

int sh2minv(const int* model, const int* member, int* ier) {
    (void)model, (void)member;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "SH2MINV ");
}

}  // extern "C"
