// Parts made from a decoded definition: by kind, with their library objects and limit cutouts.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"

extern "C" {

int sh2xwsd(const int* model, const int* kind, const int* context, const int* pile, const int* stack,
            const int* list1, const int* list2, const int* request, int* output, int* part, int* ier) {
    (void)model, (void)kind, (void)context, (void)pile, (void)stack, (void)list1, (void)list2, (void)request,
        (void)part;
    *output = 0;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "SH2XWSD ");
}

int sh2xpop(const int* model, const int* part, const char* cls, const int* context, const int* pile,
            const int* stack, const int* list1, const int* list2, const int* request, int* output, int* ier,
            std::size_t cls_len) {
    (void)model, (void)part, (void)cls, (void)context, (void)pile, (void)stack, (void)list1, (void)list2,
        (void)request, (void)cls_len;
    *output = 0;
    *ier = host::err::kRoutineNotFound;
    return host::kFailed;
}

int sh2xrli(const int* model, const int* side, const int* pile, const int* stack, char* name, int* kind,
            int* element, int* extra, int* ier, std::size_t name_len) {
    (void)model, (void)side, (void)pile, (void)stack, (void)name, (void)name_len;
    *kind = *element = *extra = 0;
    *ier = host::err::kRoutineNotFound;
    return host::kFailed;
}

int sh2xgt2(const int* w1, const int* in, const int* w3, int* out, int* ier) {
    (void)w1, (void)in, (void)w3, (void)out;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "SH2XGT2 ");
}

}  // extern "C"
