#pragma once
// The relimitation primitives and stack services these routines are written against, as their
// call sites use them, until the library and the host have them.
extern "C" {
int egdpii(const int* element, const int* stack, int* x, int* ier);
int egmpil(const int* stack, const int* position, const int* element, int* x, int* ier);
int sh2parc(const int* model, const int* stack, const int* curve, int* selector, int* neighbour, int* none,
            int* ier);
int sh2rlmp(const int* model, const int* curve, const int* point, const int* option, const int* reference,
            const double* coordinates, const int* selector, int* result, int* ier);
int sh2fct(const int* model, const int* stack, int* contours, int* ier);
int sh2rlcv(const int* model, const int* element, int* copy, int* ier);
int sh2orct(const int* model, const int* stack, int* ordered, int* flag, int* ier);
int gsmlmp(const int* model, const int* curve, const int* point, const int* reference, int* ier);
int mnpinv(const int* ref, int* ier);
}
