// Start routine of the driver module HM115; its routines come from the driver library it links.
#include "host/callconv.h"

extern "C" int hm115go(int* ier) { return host::succeed(ier); }
