// Objects made in and found across level models, and the parts linked to a part: not here yet, so
// every call fails with a clear error rather than passing for done.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"

extern "C" {

int f2wlev(const int* model, char* name, const char* cls, int* object, int* ier, std::size_t name_len,
           std::size_t cls_len) {
    (void)model, (void)name, (void)cls, (void)object, (void)name_len, (void)cls_len;
    *ier = host::err::kRoutineNotFound;
    return host::kFailed;
}

int f2rlevj(const int* model, const int* object, int* counterpart, int* ier) {
    (void)model, (void)object, (void)counterpart;
    *ier = host::err::kRoutineNotFound;
    return host::kFailed;
}

int gj7xlp1(const int* model, const int* mode, const int* part, const int* word1, int* stack, const int* word2,
            int* ier) {
    (void)model, (void)mode, (void)part, (void)word1, (void)stack, (void)word2;
    *ier = host::err::kRoutineNotFound;
    return host::kFailed;
}

}  // extern "C"
