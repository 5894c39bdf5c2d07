#pragma once
// Coroutines fired around the statements of DBEXEC on stored objects, and the view resolution of
// their selection, in the host calling convention. DBECOR answers 0 or a negative code; the
// statement stops on any nonzero answer of the moment "B".
#include <cstddef>

#include "host/dbdriver/dbca.h"
#include "host/dbdriver/sqlda.h"

extern "C" {

// Fires the coroutines of the statement of cursor NUMCUR at MOMENT ("B" before, "A" after); with
// USING_FLAG 1 LABEL_DATA is the data of the statement's label (its descriptor area).
int dbecor(const int* numcur, const char* moment, const int* using_flag, void* label_data, int* answer,
           std::size_t moment_len);
int dbexcr(int* answer);
int dbexcp(int* answer);
int dbexcf(char* name, int* status, std::size_t name_len);
int dbexcc(int* answer);
int dbstcr(void* list, const int* count);
int dbcrex(const char* name, int* answer, std::size_t name_len);
// The base table of OWNER.TABLE (TABLE a VARCHAR of 20 bytes) through the catalogue.
int dbtabv(const char* owner, const char* table, char* rowner, char* rtable, int* ier, std::size_t owner_len,
           std::size_t table_len, std::size_t rowner_len, std::size_t rtable_len);

}  // extern "C"

namespace qdb::sql {

// The row of the coroutine at work (the statement's descriptor area) and the operation that fired
// it ("I", "U", ...).
const Sqlda* coroutine_row() noexcept;
char coroutine_operation() noexcept;

}  // namespace qdb::sql
