// Host services around the explode of dittos: journalled, with faults injected where they fail.
#include "host/dialogue/explode_services.h"

#include <string>

#include "host/callconv.h"
#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

extern "C" {

int nettoy() { return host::journal::enter("NETTOY"), 0; }

int dethtc(const int* ditto, int* ier) {
    if (const int e = host::journal::enter("DETHTC", std::to_string(*ditto))) return host::fail(ier, e);
    return host::succeed(ier);
}

int dtpcut(const int* from, int* to, int* ier) {
    if (const int e = host::journal::enter("DTPCUT")) return host::fail(ier, e);
    return egcpil(from, to, ier);
}

int dtcttx(const int*, const int* mode, int* ier) {
    if (const int e = host::journal::enter("DTCTTX", std::to_string(*mode))) return host::fail(ier, e);
    return host::succeed(ier);
}

int mbupil(const int* a, const int* b, const int* c, const int* stack, int* ier) {
    if (const int e = host::journal::enter("MBUPIL", std::to_string(*a) + " " + std::to_string(*b) + " " +
                                                         std::to_string(*c)))
        return host::fail(ier, e);
    int size = 0, count = 0;
    return gusinf(stack, &size, &count, ier);
}

int uaperf(const int* code, const int* mode) {
    host::journal::enter("UAPERF", std::to_string(*code) + " " + std::to_string(*mode));
    host::detail_space::write_line("USER PROGRAM ERROR " + std::to_string(*code));
    return 0;
}

}  // extern "C"
