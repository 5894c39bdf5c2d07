#pragma once
// What the routines of assembly instances and linked session entries share.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/binder/binder.h"
#include "spaceops/frame.h"

namespace spaceops {

inline constexpr std::size_t kValueLen = 512;
inline const host::Bound<int(int*)> gdwprt{"PDHOSTIF", "GDWPRT"};
inline const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)>
    dmgcvu{"PDVARVWS", "DMGCVU"};

// Whether the placements of instances stand in C_MAT01 to C_MAT12 ("VLKQLMA.NEW_MATRIX" YES) or
// in the first 96 bytes of $USER1; a declaration that cannot be read counts as NO.
bool placement_columns();

// The link record of a session entry: nine texts (8, 8, 8, 27, 27, 8, 8, 8, 18) and its integer.
struct Link {
    static constexpr std::size_t kWidths[9] = {8, 8, 8, 27, 27, 8, 8, 8, 18};
    std::array<std::string, 9> texts;
    int number = 0;
};
bool read_link(int entry, Link* l, int* ier);

// An element pushed onto a host stack; 4-byte integers of host stacks.
bool push(int stack, const void* element, int* ier);
bool push_int(int stack, int v, int* ier);
bool read_int(int stack, int i, int* v, int* ier);

// Named columns (each with its value as text) of the row (coid, compid) of a table of the
// environment written through the host's row property writer.
bool write_columns(const std::string& env, std::string_view table, const char* coid, const char* compid,
                   const std::vector<std::pair<std::string_view, std::string>>& columns, int* ier);
// Whether a row of the environment's table meets the condition (a WHERE clause); false when the
// look fails (ier set).
bool any_row(const std::string& env, std::string_view table, const std::string& condition, bool* found, int* ier);
// False, with error 16410 naming the column, for a volume holding a value that is no finite number.
bool finite_volume(const double* v, int* ier);
// The six volume columns of such a row ($EXT unless another table is named).
bool write_volume(const std::string& env, const char* coid, const char* compid, const double* v, int* ier,
                  std::string_view table = "$EXT");
// A volume moved by a placement, minimum not above maximum on each axis; ok false when the host
// could not place it (ier set).
void placed_volume(const double* volume, const double* placement, double* out, int* ier, bool* ok);

}  // namespace spaceops
