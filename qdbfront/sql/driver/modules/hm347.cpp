// Start routine of the driver module HM347; its routines come from the driver library it links.
#include "host/callconv.h"

extern "C" int hm347go(int* ier) { return host::succeed(ier); }
