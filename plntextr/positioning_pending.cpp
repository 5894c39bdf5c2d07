// The part positioning comes with its own routines; until they are in the module a part's
// replacement is refused as a routine not found, so that the graphic replacement reports it.
// Their definition takes the place of this one.
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "plntextr/ship_drawing.h"

extern "C" __attribute__((weak)) int rtbpoge(const int*, const int*, const double*, const double*, const int*,
                                             const int*, const char*, const int*, const int*, int* status, int* ier,
                                             std::size_t) {
    *status = 0;
    return host::fail(ier, host::post_error(host::err::kRoutineNotFound, {"PLNTEXTR", "RTBPOGE", "not in the module"}));
}
