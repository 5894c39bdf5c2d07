// Start routine of the driver module HM287; its routines come from the driver library it links.
#include "host/callconv.h"

extern "C" int hm287go(int* ier) { return host::succeed(ier); }
