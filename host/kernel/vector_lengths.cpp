// The squared length of a vector (see vector_lengths.h).
#include "host/kernel/vector_lengths.h"

extern "C" {

double vor(const double* v, const int* n) {
    double s = 0.0;
    for (int i = 0; i < *n; ++i) s += v[i] * v[i];
    return s;
}

}  // extern "C"
