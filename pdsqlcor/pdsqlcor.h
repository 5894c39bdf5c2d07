#pragma once
// PDSQLCOR, the data-management session and statement core: its entry routines in the host
// calling convention. `DBCA` arguments are error pairs (pdsql::ErrorPair). The executors give
// 0 (done), 1 (failed: the error pair says why) or 2 (no row).
#include <cstddef>

extern "C" {

// ---- statement executor
int dmexec(const char* text, void* dbca, std::size_t text_len);
int dmexc(const char* text, void* dbca, std::size_t text_len);
int dmexe2(const char* text, void* dbca, std::size_t text_len);
int dmexon(const int* mode);
int dmexqu(int* mode, char* name, std::size_t name_len);
int dmsysi(char* identifier, std::size_t identifier_len);
int dmcsta(char* environment, char* table, std::size_t environment_len, std::size_t table_len);
void dmfini();
void dmbxec();

// ---- labels and command streams
int dmlabw(const char* kind, const char* name, void* area, const int* length, void* dbca, std::size_t kind_len,
           std::size_t name_len, std::size_t area_len);
int dmlabd(const char* name, void* dbca, std::size_t name_len);
int dmxdec(const char* stream, void* dbca, std::size_t stream_len);
int dmxfet(const char* stream, void* dbca, std::size_t stream_len);
int dmxeye(const char* stream, void* dbca, std::size_t stream_len);
int dmxexe(const char* stream, void* dbca, std::size_t stream_len);
int dmxclo(const char* stream, void* dbca, std::size_t stream_len);

// ---- row identifiers, type codes and names
// The 42-byte identifier of a row: COID, COMPID, the environment (8) and the table (18), each
// name without blanks and blank-padded; and its inverse, the names with their lengths.
int dmugid(const char* coid, const char* compid, const char* environment, const char* table, char* identifier,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len,
           std::size_t table_len, std::size_t identifier_len);
int dmuqid(const char* identifier, char* coid, char* compid, char* environment, int* environment_length,
           char* table, int* table_length, int* ier, std::size_t identifier_len, std::size_t coid_len,
           std::size_t compid_len, std::size_t environment_len, std::size_t table_len);
// Internal type codes (2, 4, 8, 10 + n for n characters) from SQL types and back; 0 for none.
int dmutsm(const int* sql_type, const int* sql_length, int* internal_type, int* ier);
int dmutms(const int* internal_type, int* sql_type, int* sql_length, int* ier);
// True when the column's declared type does not fit the internal type.
int dmutyp(const char* environment, const char* table, const char* column, const int* internal_type, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t column_len);
// The first length characters of text cut into at most room tokens (kind, start, length); name
// goes into the messages. The kinds are those of the host's analyser.
int dmanle(const char* text, const int* mode, const int* length, const int* room, int* kinds, int* starts,
           int* lengths, int* count, int* ier, const char* name, std::size_t text_len, std::size_t name_len);
// The 18-character name in upper case, the at sign replaced by the first character of substitute
// and a leading digit 0 to 8 by a letter, in place.
int dmanl2(char* name, const char* substitute, int* ier, std::size_t name_len, std::size_t substitute_len);

// ---- session connect
int dmccdb(const int* iopt, const char* dbname, int* ier, std::size_t dbname_len);
int dmcqdb(char* dbname, int* ier, std::size_t dbname_len);
int dmqurm(int* remote);
int dmcrdb(const char* dbname, const int* code, int* ier, std::size_t dbname_len);
// KEYS and VALUES hold ten entries of 8 and 64 characters (their sizes are the whole arrays').
int dmrpcd(const char* name, int* nb, char* keys, char* values, int* lengths, int* ier, std::size_t name_len,
           std::size_t keys_len, std::size_t values_len);
int dmcclm(const char* name, const int* length, const void* unused, int* ier, std::size_t name_len);
int mntdbc(int* ier);

// ---- commit, rollback and disconnect
int dmbcw(int* ier);
int dmbrw(int* ier);
int dmbcw1(const char* record, std::size_t record_len);
void dmexit();

}  // extern "C"
