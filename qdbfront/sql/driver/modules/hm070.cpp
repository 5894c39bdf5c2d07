// Start routine of the driver module HM070; its routines come from the driver library it links.
#include "host/callconv.h"

extern "C" int hm070go(int* ier) { return host::succeed(ier); }
