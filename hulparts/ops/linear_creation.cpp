// Linear parts made from a decoded definition.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"

extern "C" {

int sh2clin(const int* model, const int* context, const int* pile, const int* stack, const int* list1,
            const int* list2, int* member, int* ier) {
    (void)model, (void)context, (void)pile, (void)stack, (void)list1, (void)list2;
    *member = 0;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "SH2CLIN ");
}

int sh2cswc(const int* model, const int* member, const int* pile, const int* stack, int* ier) {
    (void)model, (void)member, (void)pile, (void)stack;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "SH2CSWC ");
}

}  // extern "C"
