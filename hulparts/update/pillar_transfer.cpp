// A pillar's plate-link connections handed over to another pillar.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulparts/hulparts.h"

extern "C" {

int sh2ucxp(const int* model, const int* part_a, const char* cls_a, const int* part_b, const char* cls_b, int* ier,
            std::size_t cls_a_len, std::size_t cls_b_len) {
    (void)model, (void)part_a, (void)cls_a, (void)part_b, (void)cls_b, (void)cls_a_len, (void)cls_b_len;
    *ier = host::err::kRoutineNotFound;
    return host::kFailed;
}

}  // extern "C"
