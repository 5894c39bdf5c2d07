#pragma once
// PDQRYOBJ, the data-management API for queries, row operations, objects and volumes: its entry
// routines in the host calling convention. Names are blank-padded: environments 8 characters,
// tables and columns 18.
#include <cstddef>

extern "C" {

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
// ---- object rows
// Whether the view (27 characters; a view macro "&name" too) holds a row of the identifier
// literals (19 characters each): found 1 or 0.
int dmdese(const char* view, const char* coid_literal, const char* compid_literal, int* found, int* ier,
           std::size_t view_len, std::size_t coid_literal_len, std::size_t compid_literal_len);
// Deletes the object's row from the table's delete view with the caller's error pair; no row
// deleted: 16278 when the row is not there, 16292 when the select view shows it.
int dmgdob(const char* environment, const char* table, const char* coid, const char* compid, void* dbca, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t coid_len, std::size_t compid_len);

// ---- the size of an object's data
// The records of the long field under the object's data row, walked in steps of two: the number
// of steps, the greatest and (DMGRDT2) the last length of a step's first record.
int dmgrdt2(const char* coid, const char* compid, const char* environment, const char* table, int* steps,
            int* greatest, int* last, int* ier, std::size_t coid_len, std::size_t compid_len,
            std::size_t environment_len, std::size_t table_len);
int dmgrdt(const char* coid, const char* compid, const char* environment, const char* table, int* steps,
           int* greatest, int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len,
           std::size_t table_len);

// At most maximum lines of line_length characters of the document from line first on, into lines
// (no more than its length holds); count receives the number read.
int dmgrdm(const char* coid, const char* compid, const char* environment, const char* table, const int* first,
           const int* maximum, const int* line_length, char* lines, int* count, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t environment_len, std::size_t table_len, std::size_t lines_len);

}  // extern "C"
