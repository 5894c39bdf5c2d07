// Mid planes between two references: not in this module yet, so every call fails with a clear
// error rather than passing for done.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"

extern "C" {

int sh2midc(const int*, const char*, const char*, int*, int*, int* ier, std::size_t, std::size_t) {
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "SH2MIDC ");
}

int sh2xcpt(const int*, const char*, const char*, char*, char*, int* ier, std::size_t, std::size_t, std::size_t,
            std::size_t) {
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "SH2XCPT ");
}

}  // extern "C"
