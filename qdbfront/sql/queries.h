#pragma once
// Environment and connection queries and the user-profile load of the connect, in the host
// calling convention (character arguments followed by their declared sizes).
#include <cstddef>

#include "host/dbdriver/dbca.h"

extern "C" {

int dbquin(int* flag);
int dbqini(int* flag);
int dbqucn(char* env, qdb::Dbca* dbca, std::size_t env_len);
int dbquos(char* name, int* code, std::size_t name_len);
int dbqeix(const char* name, const int* length, char* value, int* vallen, std::size_t name_len,
           std::size_t value_len);
int dbqdbe(char* name, int* kind, std::size_t name_len);
int dbqcar(int* nummod);
// LIST is a VARCHAR (given back without trailing blanks); NAMES holds MAX entries of names_len.
int dbqlst(char* list, const int* first, const int* max, int* count, char* names, int* err, std::size_t list_len,
           std::size_t names_len);
// Loads the profile rows of the connected user into pool "$QLMI".
int dbglpr(qdb::Dbca* dbca);

}  // extern "C"

namespace qdb::sql {

// The character mode from the double-byte character set code and the execution mode.
int character_mode(int charset, int exec_mode);

}  // namespace qdb::sql
