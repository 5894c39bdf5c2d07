#pragma once
// The space-request task module (HM274) as the content query uses it.
#include <cstddef>
#include <string_view>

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

}  // extern "C"

namespace host::spacereq {

// The master tables csbrmst gives (an empty environment: those of the current project); reset()
// forgets them.
void set_master_tables(std::string_view env, std::string_view table, int mode);

}  // namespace host::spacereq
