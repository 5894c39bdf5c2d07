#pragma once
// The view-operation interface of the host that the drafting-view module asks about planes and
// declarations.
#include <cstddef>

extern "C" {

// The value of a declaration of the root, by key and type ("LOGICAL": a 32-bit 0 or 1,
// "INTEGER": 32-bit, "STRING": text of value_len), count values (1). kNoSuchDeclaration when the
// key is not declared or its value is not of the type.
int a1decl(const char* root, const char* key, const char* type, const int* count, void* value, int* ier,
           std::size_t root_len, std::size_t key_len, std::size_t type_len, std::size_t value_len);
// Whether the special plane service is on (flag 1), and three vectors it passes on (zeros).
int a1gfdt(int* flag, double* a, double* b, double* c);
// Whether the service takes the plane element (flag 1), with the point and two axes it gives it;
// flag 0 and the values untouched otherwise.
int gt3xop(const int* n, const int* plane, int* flag, double* point, double* u, double* v, int* ier);

}  // extern "C"

namespace host::drafting {
// The special plane service of the stand-in: off, and taking no plane, until a test says.
void special_plane_service(bool on);
void take_plane(int plane, const double* point, const double* u, const double* v);
void reset_special_planes();
}  // namespace host::drafting
