// Parts made from a decoded definition, as the host does it here.
#include "host/ship/part_creation.h"

#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"

namespace {

int not_here(const char* name, int* ier) {
    if (int e = host::journal::enter(name)) return host::fail(ier, e);
    return host::fail(ier, host::err::kRoutineNotFound);
}

}  // namespace

extern "C" {

int sh2cpild(const int*, const int*, const int*, const int*, int* part, char*, int* second, char*, int* third, char*,
             int* ier, std::size_t, std::size_t, std::size_t) {
    *part = *second = *third = 0;
    return not_here("SH2CPILD", ier);
}
int sh2mskp(const int*, const int*, const int*, int* ier) { return not_here("SH2MSKP", ier); }
int gj7ahp(const int*, const int*, const char*, const char*, const char*, const char*, const char*, const int*,
           int* result, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    *result = 0;
    return not_here("GJ7AHP", ier);
}
int gj7rlifo(const int*, const int*, const char*, char*, int*, int*, int* ier, std::size_t, std::size_t) {
    return not_here("GJ7RLIFO", ier);
}
int gwrref(const int*, const char*, const char*, const char*, char*, char*, int*, int*, int* stack, int* ier,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    *stack = 0;
    return not_here("GWRREF", ier);
}
int gwwres(const int*, const char*, const char*, const char*, int* resource, int* ier, std::size_t, std::size_t,
           std::size_t) {
    *resource = 0;
    return not_here("GWWRES", ier);
}
int gwwmem2(const int*, const char*, const int*, const int*, const int*, const int*, const int*, const int*,
            int* member, int* ier, std::size_t) {
    *member = 0;
    return not_here("GWWMEM2", ier);
}
int gwwati(const int*, const int*, const char*, const void*, int* ier, std::size_t) { return not_here("GWWATI", ier); }

}  // extern "C"
