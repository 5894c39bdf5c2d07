#pragma once
// PDSTREAM, the data-stream toolkit: its entry routines in the host calling convention. Label
// names are 19 characters, label kinds 57.
#include <cstddef>
#include <cstdint>

namespace pdstream {
inline constexpr int kLabelSlots = 200;
inline constexpr int kNoLabel = 16490;       // no label of that name (also: no free variant)
inline constexpr int kLabelTaken = 16465;    // the name is taken, or the front end lost it
inline constexpr int kUnknownLabel = 16460;  // the front end knows the name, the table does not
inline constexpr int kTableFull = 16470;
inline constexpr int kNoStorage = 16480;
inline constexpr int kNotFreed = 16500;
inline constexpr int kBadMode = 16130;
inline constexpr int kBadName = 16410;
}  // namespace pdstream

extern "C" {

// Starts the toolkit: the label table and both tables of list-stream identifiers blank.
int dmtkin();

int dmlbal(const char* name, const int* length, const char* kind, int* ier, std::size_t name_len,
           std::size_t kind_len);
int dmlbre(const char* name, int* length, char* kind, int* address, int* ier, std::size_t name_len,
           std::size_t kind_len);
int dmlbde(const char* name, int* ier, std::size_t name_len);

// The name of a work label made of a 4- and a 12-character part; mode 0 frees a label of that
// name, 1 requires it free, 2 finds a free variant.
int dmuglb(const int* file_flag, const int* flag2, const char* part4, const char* part12, const int* mode,
           char* label, int* ier, std::size_t part4_len, std::size_t part12_len, std::size_t label_len);

// ---- Stream areas (a 16-byte head, then DESC, DBDA and data records) ----------------------------
// The environment of a table's first row in the stream area, and the SQL type, length, null
// indicator and value (256 bytes, its 2-byte length in front) of one of its columns.
int dmbida(const unsigned char* area, const int* start, const int* length, const char* table, const char* column,
           char* environment, std::int16_t* type, std::int16_t* collen, std::int16_t* indicator, char* value,
           int* ier, std::size_t table_len, std::size_t column_len, std::size_t environment_len,
           std::size_t value_len, std::size_t unused);
// The host's text test over the table names, column names and catalogue texts of every row:
// flag 1 when one failed.
int dmbima(const unsigned char* area, const int* start, const int* length, int* flag, int* valid, int* position,
           int* ier);
// A column of the attribute data area that DMGADA copied, as display text (256).
int dmbada(const char* table, const char* column, int* textlen, char* text, int* ier, std::size_t table_len,
           std::size_t column_len, std::size_t text_len);
// Copies the host's data area 1 for DMBADA; the caller frees the copy by its handle (giares).
int dmgada(int* handle, int* ier);
// The master row and the object row of a stored object column by column: counts only (fill 0
// or less) or the columns that select takes, master columns first (names 18, values 512).
int dmbird(const unsigned char* area, const int* start, const int* length, const int* fill, const int* select,
           char* OWNER, char* MSTNAM, char* OBJNAM, int* NBMAST, int* NBOBJ, char* names, char* values, int* types,
           int* lengths, int* indicators, int* kinds, int* ier, std::size_t OWNER_len, std::size_t MSTNAM_len,
           std::size_t OBJNAM_len, std::size_t names_len, std::size_t values_len);

}  // extern "C"

extern "C" {

// ---- selections into list streams
// The selection (a length-prefixed text) run into the list ":CFSTR", in an area of
// 100 * maximum + 142 bytes whose host handle the caller frees (also after a failure).
int dmbse1(const char* command, const int* maximum, int* handle, int* ier, std::size_t command_len);
// The objects of ":CFSTR" deleted with their structure; 21135 when the front end cannot.
int dmbde1(int* ier);
// The identifiers (8 bytes each, at most maximum) of the objects the selection finds, through the
// list ":GSCMD", sorted by "$SORT_RESULT" when it is set. Result 0, 2 when the list was cut at
// the area's size, 1 on failure; the area and the labels are given back on every end.
// ---- list-stream memories
// The current list-stream label (19), stored and read back.
int dmlwlb(const char* name, int* ier, std::size_t name_len);
int dmlqlb(char* name, int* ier, std::size_t name_len);
// The identifiers of a table (27) recorded in the store's table selector (1 the first, else the
// second; 16998 when full) and read back (16999 when never recorded). The DI forms take the
// second table, traced.
int dmlwge(const char* table, const int* selector, const char* COID, const char* COMPID, int* ier,
           std::size_t table_len, std::size_t COID_len, std::size_t COMPID_len);
int dmlqge(const char* table, const int* selector, char* COID, char* COMPID, int* ier, std::size_t table_len,
           std::size_t COID_len, std::size_t COMPID_len);
int dmlwdi(const char* table, const char* COID, const char* COMPID, int* ier, std::size_t table_len,
           std::size_t COID_len, std::size_t COMPID_len);
int dmlqdi(const char* table, char* COID, char* COMPID, int* ier, std::size_t table_len, std::size_t COID_len,
           std::size_t COMPID_len);

// ---- object dictionary: the rows in force only
// The component tables owned by the environment (8): count and 100 qualified names (27).
int dmksod(const char* environment, int* count, char* names, int* ier, std::size_t environment_len,
           std::size_t names_len);
// The component tables of the complex object.
int dmksoc(const char* coid, int* count, char* names, int* ier, std::size_t coid_len, std::size_t names_len);
// The root table (27) of the complex object; 16520 when the dictionary has none.
int dmkroo(const char* coid, char* root, int* ier, std::size_t coid_len, std::size_t root_len);
// The identifiers of the component table (27); 16520 when the dictionary has none.
int dmkccd(const char* table, char* coid, char* compid, int* ier, std::size_t table_len, std::size_t coid_len,
           std::size_t compid_len);

int dmbsel(const char* command, const int* maximum, int* count, char* ids, int* ier, std::size_t command_len);

// The next row of the stream open on the unit that is not the complex object's own ("LOC_SELF"):
// its qualified table name (27), COID and COMPID. Result 0 a row, 2 the end of the stream, 1 a
// failure: the reader's code, 8 for a record too short to name a row, 16410 when the name cannot
// be copied.
int dmpre1(const int* handle, char* table, char* coid, char* compid, int* ier, std::size_t table_len,
           std::size_t coid_len, std::size_t compid_len);

// Runs the statement bound to the label (8): declared, fetched, executed and closed; true on
// failure with the front end's code in ier, the statement closed.
int dmpin(const char* label, int* ier, std::size_t label_len);

}  // extern "C"
