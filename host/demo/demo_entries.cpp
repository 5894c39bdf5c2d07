// Entries of the demonstration module VLKDEMO.
#include "host/binder/binder.h"
#include "host/callconv.h"

extern "C" {

// DEMOADD (a, b, sum, ier): sum = a + b; fails with ier 1 when the sum overflows.
int demoadd(const int* a, const int* b, int* sum, int* ier) {
    long long s = static_cast<long long>(*a) + *b;
    if (s > 2147483647LL || s < -2147483648LL) return host::fail(ier, 1);
    *sum = static_cast<int>(s);
    return host::succeed(ier);
}

// DEMOTWIC (a, result, ier): result = 2a, computed by VLKDEMO2's DEMODBL.
int demotwic(const int* a, int* result, int* ier) {
    static const host::Bound<int(const int*, int*, int*)> demodbl{"VLKDEMO2", "DEMODBL"};
    *ier = 0;
    if (demodbl(a, result, ier)) return host::kFailed;
    return host::kOk;
}

}  // extern "C"
