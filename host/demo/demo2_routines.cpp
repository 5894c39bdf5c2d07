// Routines of the demonstration module VLKDEMO2, called by name.
#include "host/callconv.h"
#include "host/globals/globals.h"

extern "C" {

// DEMODBL (a, result, ier): result = 2a.
int demodbl(const int* a, int* result, int* ier) {
    *result = 2 * *a;
    return host::succeed(ier);
}

// DEMOBLK (block, ier): the running module's block of switches, as the host set it for this call.
int demoblk(int* block, int* ier) {
    *block = host::module_block();
    return host::succeed(ier);
}

// The start routine: nothing to start.
int demo2go(int* ier) { return host::succeed(ier); }

}  // extern "C"
