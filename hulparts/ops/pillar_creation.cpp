// A pillar member made from a part-data record.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulparts/hulparts.h"

extern "C" {

int sh2cpil(const int* model, const int* code, const int* pile, const int* stack, const int* list1, const int* list2,
            int* member, int* ier) {
    (void)model, (void)code, (void)pile, (void)stack, (void)list1, (void)list2, (void)member;
    *ier = host::err::kRoutineNotFound;
    return host::kFailed;
}

}  // extern "C"
