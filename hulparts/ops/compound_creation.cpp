// Compound webs made or brought up to date from a decoded definition.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"

extern "C" {

int sh2comp(const int* model, const int* context, const int* pile, const int* stack, const int* list1,
            const int* list2, int* compound, int* ier) {
    (void)model, (void)context, (void)pile, (void)stack, (void)list1, (void)list2;
    *compound = 0;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "SH2COMP ");
}

}  // extern "C"
