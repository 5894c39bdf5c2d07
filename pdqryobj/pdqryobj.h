#pragma once
// PDQRYOBJ, the data-management API for queries, row operations, objects and volumes: its entry
// routines in the host calling convention. Names are blank-padded: environments 8 characters,
// tables and columns 18.
#include <cstddef>

extern "C" {

// ---- row statements
// Values are texts of the statement's dialect: one literal each, or NULL or a current date, time
// or timestamp (else 16410). Identifiers are 8 bytes; a blank one given to dmbins comes back new.
int dmbins(const char* environment, const char* table, const int* ncol, const char* columns, const char* values,
           char* coid, char* compid, int* ier, std::size_t environment_len, std::size_t table_len,
           std::size_t columns_len, std::size_t values_len, std::size_t coid_len, std::size_t compid_len);
int dmbupd(const char* environment, const char* table, const int* ncol, const char* columns, const char* values,
           const char* coid, const char* compid, int* ier, std::size_t environment_len, std::size_t table_len,
           std::size_t columns_len, std::size_t values_len, std::size_t coid_len, std::size_t compid_len);
int dmbdel(const char* environment, const char* table, const char* coid, const char* compid, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t coid_len, std::size_t compid_len);
// Every row of the object in each of the ntab tables, in order; stops at the first failure.
int dmbde2(const char* environment, const int* ntab, const char* tables, const char* coid, int* ier,
           std::size_t environment_len, std::size_t tables_len, std::size_t coid_len);

// ---- reads of one row by its identifiers
// Not found: dmbrid 16176, dmbrdt 16285, dmbqna, dmbdat and dmbrmc 16278, dmbloc 16166, dmbwmd
// 30380; dmbbft answers found 0. Outputs the fetch did not reach keep what they held.
// Nickname, version, type and the model data's component and name; nomtab is environment.table,
// or a view reference "&$VIEWS_" and the table.
int dmbrid(const char* coid, const char* compid, const char* nomtab, char* nickname, int* version, char* type,
           char* compid_data, char* compname_data, void* dbca, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t nomtab_len, std::size_t nickname_len, std::size_t type_len,
           std::size_t compid_data_len, std::size_t compname_len);
int dmbrdt(const char* environment, const char* table, const char* coid, const char* compid, char* type, void* dbca,
           int* ier, std::size_t environment_len, std::size_t table_len, std::size_t coid_len,
           std::size_t compid_len, std::size_t type_len);
// Also puts the version, as fetched after two zero bytes, into "$VAR_SYMB_VERS" of "%%VELKA".
int dmbqna(const char* qname, const char* coid, const char* compid, char* nickname, int* ier, std::size_t qname_len,
           std::size_t coid_len, std::size_t compid_len, std::size_t nickname_len);
// Dates in the host's date-time form (yy.ddd and hh.mm.ss, the hour's leading zero a blank).
int dmbdat(const char* environment, const char* table, const char* coid, const char* compid, char* create_date,
           char* create_time, char* lastmod_date, char* lastmod_time, void* dbca, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t coid_len, std::size_t compid_len,
           std::size_t create_date_len, std::size_t create_time_len, std::size_t lastmod_date_len,
           std::size_t lastmod_time_len);
int dmbloc(const char* coid, const char* compid, char* file, char* member, void* dbca, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t file_len, std::size_t member_len);
int dmbwmd(const char* qname, const char* coid, const char* compid, char* nickname, int* version, void* dbca,
           int* ier, std::size_t qname_len, std::size_t coid_len, std::size_t compid_len, std::size_t nickname_len);
int dmbrmc(const char* coid, const char* compid, const char* qname, char* accmet, int* acclen, char* accdata,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t qname_len, std::size_t accmet_len,
           std::size_t accdata_len);
int dmbbft(const char* environment, const char* table, const char* coid, const char* compid, int* found,
           char* nickname, int* ier, std::size_t environment_len, std::size_t table_len, std::size_t coid_len,
           std::size_t compid_len, std::size_t nickname_len);

// ---- table and column description
// The SQL type and length of a column of the table environment.table; true with ier 110 when the
// column cannot be described.
int dmbde3(const char* environment, const char* table, const char* column, int* type, int* length, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t column_len);

// The columns of the table's selection view that the list code admits (0 or less: the identifying
// ones; 1: "S_" and "U_" columns; 2: "S_" and C_LAST_REPOSITORY; 3: all three; any other: every
// column), counted, and the first room of them with their SQL types and lengths; with 1993 the
// descriptor's image instead, when its byte length (the count) is at most room. A name
// that is none gives 16410, a failed describe the layer's error or 110.
int dmsatt(const int* code, const char* environment, const char* table, const int* room, char* names, int* types,
           int* lengths, int* count, void* dbca, int* ier, std::size_t environment_len, std::size_t table_len,
           std::size_t names_len);

// ---- long-field components
// The $COMPID of the `$EXT_LF` row of the environment under (coid, father); 16176 when none.
int dmcompi(const char* coid, const char* father, const char* environment, char* compid, int* ier,
            std::size_t coid_len, std::size_t father_len, std::size_t environment_len, std::size_t compid_len);
// The long-field child of (coid, compid) in the table: found (none 0), or a new identifier (none 1).
int dmlien(const char* coid, const char* compid, const char* environment, const char* table, char* child, int* none,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len, std::size_t table_len,
           std::size_t child_len);

// The data row of an object named by its column values (mode 2: "$COID" and "$COMPID" first) and
// the component under which its long field is written next, with the repository's access method
// made current. Other modes give 9999.
int dmwlof(const char* environment, const char* table, const int* n, const char* names, const char* values, int* mode,
           char* coid, char* compid, char* component, int* ier, std::size_t environment_len, std::size_t table_len,
           std::size_t names_len, std::size_t values_len, std::size_t coid_len, std::size_t compid_len,
           std::size_t component_len);

// ---- object writes
// The header fields of the open write context. With qtable holding "recup du catab" on entry:
// the last model write's table (18 characters, blank-padded to 27) into qtable, its write kind
// into kind, its backup flag into i4 and the identifier kept for its backup into data_id; the
// other arguments are not written.
int dmgric(int* i1, int* i2, int* i3, int* i4, char* kind, int* ia, char* text, char* coid, char* compid,
           char* data_id, char* owner, char* qtable, int* ier, std::size_t kind_len, std::size_t text_len,
           std::size_t coid_len, std::size_t compid_len, std::size_t data_id_len, std::size_t owner_len,
           std::size_t qtable_len);

// The nickname of a model write: a C_NICKNAME column given stays; without one, the part number's
// text is appended as C_NICKNAME (the arrays have room for it) and nobj grows by one.
int dmgaam(const int* nmas, int* nobj, char* names, char* texts, int* ier, std::size_t names_len,
           std::size_t texts_len);

// Writes of stored objects, each a part row of the master table and an object row of the object
// table: names are 18 characters, texts the SQL literals of the values, 512 characters each, the
// master columns first. flags (4 integers) receives (1) a new part, (2) a new object, (3) object
// columns written, (4) part columns written; coid and compid the object row's identifiers. pair
// is the caller's error pair. False on success, true with ier on failure.
// A model (its nickname completed as dmgaam does).
int dmggwm(const int* model, const int* nmas, const int* nobj, const char* names, const char* texts, const char* owner,
           const char* master, const char* object, const char* store, const char* place, int* flags, char* coid,
           char* compid, void* pair, int* ier, std::size_t names_len, std::size_t texts_len, std::size_t owner_len,
           std::size_t master_len, std::size_t object_len, std::size_t store_len, std::size_t place_len,
           std::size_t coid_len, std::size_t compid_len);

}  // extern "C"
