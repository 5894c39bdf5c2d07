#include "dxf/dgdx.h"

// With count 5 and degree 3, closed gives -3 to 5 and open gives 0 0 0 0 1 2 2 2 2.
void dgdx__UniformKnots(int count, int degree, bool closed, double* knots) {
    const int total = count + degree + 1;
    for (int k = 0; k < total; ++k) {
        if (closed) {
            knots[k] = k - degree;
            continue;
        }
        const int v = k - degree;
        knots[k] = v < 0 ? 0 : v > count - degree ? count - degree : v;
    }
}
