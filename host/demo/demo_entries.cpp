// Entries of the demonstration module VLKDEMO.
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/errors/errors.h"

extern "C" {

// DEMOADD (a, b, sum, ier): sum = a + b; fails with ier 1 when the sum overflows.
int demoadd(const int* a, const int* b, int* sum, int* ier) {
    host::Bracket br("DEMOADD", ier);
    const long long s = static_cast<long long>(*a) + *b;
    if (s > 2147483647LL || s < -2147483648LL) return br.fail(1);
    *sum = static_cast<int>(s);
    return br.ok();
}

// DEMOTWIC (a, result, ier): result = 2a, computed by VLKDEMO2's DEMODBL.
int demotwic(const int* a, int* result, int* ier) {
    static const host::Bound<int(const int*, int*, int*)> demodbl{"VLKDEMO2", "DEMODBL"};
    host::Bracket br("DEMOTWIC", ier);
    if (demodbl(a, result, ier)) return br.fail();
    return br.ok();
}

}  // extern "C"
