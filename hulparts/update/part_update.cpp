// The part update driver as it stands here: it is not in this module yet, so every update asked
// of it fails with a clear error rather than passing for done.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"

extern "C" {

int sh2updt(const int* model, int* part, char* cls, int* ier, std::size_t cls_len) {
    (void)model, (void)part, (void)cls, (void)cls_len;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "SH2UPDT ");
}

}  // extern "C"
