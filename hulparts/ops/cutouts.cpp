// Cutouts, holes and collars cut into plates and members: not in this module yet, so every call
// fails with a clear error rather than passing for done.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"

extern "C" {

int gj7aup(const int*, const int*, const char*, const int*, int* cutout, int* limits, int* ier, std::size_t) {
    *cutout = 0;
    *limits = 0;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "GJ7AUP  ");
}

int gj7mup(const int*, const int*, const char*, const int*, const int*, int* result, int* ier, std::size_t) {
    *result = 0;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "GJ7MUP  ");
}

int gj7pup(const int*, const int*, const char*, const int*, int* body, int* placed, double* values, int* ier,
           std::size_t) {
    *body = 0;
    *placed = 0;
    for (int i = 0; i < 12; ++i) values[i] = 0.0;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "GJ7PUP  ");
}

int gj7cup(const int*, const int*, const int*, int* body, int* ier) {
    *body = 0;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "GJ7CUP  ");
}

}  // extern "C"
