#pragma once
// The space-request task module (HM274) as the content query uses it.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern "C" {

// Given a stack of boxes (48 bytes: six reals each), a new stack of boxes of the same layout; the
// work word receives the number of boxes. The stand-in hands back a copy.
int csbqzez(const int* boxes, int* new_boxes, int* work, int* ier);

// ---- HM062, the session's space-request context. The environment (8, without its trailing
// blanks) and table (18) of the master tables, and their mode: those set for the session, else
// the current project's environment, PART_LIST and mode 0; ier 16279 without a project.
int csbrmst(char* env, char* table, int* flag, int* ier, std::size_t env_len, std::size_t table_len);
// Records the current assembly context (the one csbrpal gives): identifier (8), environment (8),
// name (20), current version (8).
int csbwcp2(const char* id, const char* env, const char* name, const char* version, int* ier, std::size_t id_len,
            std::size_t env_len, std::size_t name_len, std::size_t version_len);
// ---- HM197. The columns of the environment's table whose names begin with the prefix (its first
// prefix_len characters), at most max names of 18 characters, as the database describes them.
int gddesc(const char* env, const char* table, const char* prefix, const int* prefix_len, const int* max,
           char* names, int* count, int* ier, std::size_t env_len, std::size_t table_len, std::size_t prefix_size,
           std::size_t names_len);

// The result display of the task module: csbppl3 takes the table and column lists of a profile,
// csbicr shows the result rows (text lines) with them. The stand-in keeps what it was given.
int csbppl3(const int* tables, const int* columns, int* ier);
int csbicr(const int* results, const int* tables, const int* columns, int* ier);

}  // extern "C"

namespace host::spacereq {

// The rows csbicr showed last, and the element counts of the lists csbppl3 took last (tables,
// columns); cleared by reset().
const std::vector<std::string>& shown_rows();
std::pair<int, int> shown_lists();

// The master tables csbrmst gives (an empty environment: those of the current project).
void set_master_tables(std::string_view env, std::string_view table, int mode);

}  // namespace host::spacereq
