// Regeneration of the faces of a compound after their web or their own parameters changed: not
// here yet, so every call fails with a clear error rather than passing for done.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"

extern "C" {

int sh2updf1(const int* model, const int* face, const char* cls, int* ier, std::size_t cls_len) {
    (void)model, (void)face, (void)cls, (void)cls_len;
    *ier = host::err::kRoutineNotFound;
    return host::kFailed;
}

int sh2updfa(const int* model, const int* face, const char* cls, const double* shift, const double* offset0,
             const double* offset1, const double* angle0, const double* angle1, int* ier, std::size_t cls_len) {
    (void)model, (void)face, (void)cls, (void)shift, (void)offset0, (void)offset1, (void)angle0, (void)angle1,
        (void)cls_len;
    *ier = host::err::kRoutineNotFound;
    return host::kFailed;
}

int sh2updf2(const int* model, const int* face, const char* cls, int* ier, std::size_t cls_len) {
    (void)model, (void)face, (void)cls, (void)cls_len;
    *ier = host::err::kRoutineNotFound;
    return host::kFailed;
}

}  // extern "C"
