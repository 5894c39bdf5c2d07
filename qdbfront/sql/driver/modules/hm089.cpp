// Start routine of the driver module HM089; its routines come from the driver library it links.
#include "host/callconv.h"

extern "C" int hm089go(int* ier) { return host::succeed(ier); }
