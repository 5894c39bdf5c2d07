// Start routine of the driver module HM141; its routines come from the driver library it links.
#include "host/callconv.h"

extern "C" int hm141go(int* ier) { return host::succeed(ier); }
