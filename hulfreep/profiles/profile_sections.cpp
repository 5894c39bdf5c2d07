// Sections of members: the outline of a T section drawn from its dimensions, and the lists with
// which a swept solid's profile curves are replaced.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

extern "C" {

int sh2gsx(const int*, const int*, int* sketch, int* ier) {
    *sketch = 0;
    return host::fail(ier, host::err::kRoutineNotFound);
}
int sh2cste(const int*, const int*, const char*, const double*, int* sketch, int* ier, std::size_t) {
    *sketch = 0;
    return host::fail(ier, host::err::kRoutineNotFound);
}
int sh2ssc(const int*, const int*, const int*, const int*, const int*, int* removal, int* insertion, int* ier) {
    *removal = 0, *insertion = 0;
    return host::fail(ier, host::err::kRoutineNotFound);
}

}  // extern "C"
