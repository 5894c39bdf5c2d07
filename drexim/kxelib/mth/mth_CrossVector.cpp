#include "kxelib/mth/mth_int.h"

void mth_CrossVector(const double* a, const double* b, double* out) {
    // All three components are formed before any is stored, so out may be a or b.
    const double x = a[1] * b[2] - b[1] * a[2];
    const double y = a[2] * b[0] - b[2] * a[0];
    const double z = a[0] * b[1] - b[0] * a[1];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
