// The ship application services of the part update, not in the stand-in yet: each fails with a
// clear error rather than passing for done.
#include "host/ship/update_services.h"

#include "host/callconv.h"
#include "host/errors/host_errors.h"

extern "C" {

int sh2rskd(const int* model, const int* part, int* flag, int* w1, int* w2, int* ier) {
    (void)model, (void)part;
    *flag = *w1 = *w2 = 0;
    return host::fail(ier, host::err::kRoutineNotFound);
}

int sh2cutb(const int* model, const int* member, const int* end, const int* mode, const int* option, int* geometry,
            int* ier) {
    (void)model, (void)member, (void)end, (void)mode, (void)option;
    *geometry = 0;
    return host::fail(ier, host::err::kRoutineNotFound);
}

int sh2xmop(const int* model, const int* member, const char* cls, const int* end, const int* word, const int* first,
            const int* second, const int* third, int* ier, std::size_t cls_len) {
    (void)model, (void)member, (void)cls, (void)end, (void)word, (void)first, (void)second, (void)third, (void)cls_len;
    return host::fail(ier, host::err::kRoutineNotFound);
}

int sh2upds(const int* model, const int* part, const int* pile, const int* stack, const int* edges,
            const int* curves, int* ier) {
    (void)model, (void)part, (void)pile, (void)stack, (void)edges, (void)curves;
    return host::fail(ier, host::err::kRoutineNotFound);
}

}  // extern "C"
