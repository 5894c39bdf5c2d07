// Routines of the demonstration module VLKDEMO2, called by name.
#include "host/callconv.h"

extern "C" {

// DEMODBL (a, result, ier): result = 2a.
int demodbl(const int* a, int* result, int* ier) {
    *result = 2 * *a;
    return host::succeed(ier);
}

// The start routine: nothing to start.
int demo2go(int* ier) { return host::succeed(ier); }

}  // extern "C"
