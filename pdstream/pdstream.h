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
inline constexpr int kDecimalNoPoint = 16457;
// Descriptor and data areas.
inline constexpr int kBadType = 16456;       // a type that cannot be put into a data area
inline constexpr int kNoComponent = 16481;   // a component outside the data area's rows
inline constexpr int kNotSqlda = 16482;      // the descriptor label is of another kind
inline constexpr int kNotData = 16483;       // the data label is of another kind
inline constexpr int kTooManyAsked = 16491;  // more attributes asked than in use
inline constexpr int kNoAttribute = 16492;   // an attribute name not in the descriptor area
inline constexpr int kListCut = 16494;       // more entries than capacity (a warning)
inline constexpr int kNoNames = 23410;       // a count below 1
inline constexpr int kCountCut = 23420;      // a count above the entries (a warning)
inline constexpr int kUnlistedEntry = 23430; // an entry that is not among the names
// Attribute-data writes.
inline constexpr int kStreamTooLarge = 16510;  // a memory stream would pass 5,000,000 bytes
inline constexpr int kBadRecordKind = 16515;
}  // namespace pdstream

extern "C" {

// Starts the toolkit: the label table and both tables of list-stream identifiers blank.
int dmtkin();

int dmlbal(const char* name, const int* length, const char* kind, int* ier, std::size_t name_len,
           std::size_t kind_len);
int dmlbre(const char* name, int* length, char* kind, int* address, int* ier, std::size_t name_len,
           std::size_t kind_len);
int dmlbde(const char* name, int* ier, std::size_t name_len);
// The label table's capacity, a slot (1 to it) copied out and a slot written whole; 1 for a slot
// number outside the table.
int dmqmax(int* n);
int dmlico(const int* slot, char* name, int* handle, char* kind, std::size_t name_len, std::size_t kind_len);
int dmecco(const int* slot, const char* name, const int* handle, const char* kind, std::size_t name_len,
           std::size_t kind_len);

// Stops the toolkit: every label it holds dropped; true at the first that cannot be.
int dmtkof();
// A value written as text (its first length characters) into the stored form of SQL type
// type: integers (496, 500), floating point with two implied decimals (480), packed decimal
// (484, 8 bytes; a text without a sign gets "+" in front, text and length grown by one), any other
// type copied. The fourth argument is not read.
int dmtkcv(char* carte, const int* type, int* length, const void* unused, void* result, int* ier,
           std::size_t carte_len);

// ---- Descriptor and data areas (descriptor entries of 44 bytes; names 30) ---------------------
// A descriptor area and a one-row data area under two new labels, from n attributes: names,
// values as text (elements of values_len), lengths, null indicators and SQL types. Varying
// texts become length-prefixed in place and their lengths grow by 2; a timestamp's becomes 26.
int dmdati(const int* n, const char* names, char* values, int* lengths, const int* indicators, const int* types,
           const char* datalabel, const char* sqldalabel, int* ier, std::size_t names_len, std::size_t values_len,
           std::size_t datalabel_len, std::size_t sqldalabel_len);
// The values of the named attributes (every attribute in use for a count below 1) of one row
// (component) of a data area, each cut to its maximum length.
int dmdatx(const char* datalabel, const char* sqldalabel, const int* component, const int* count, const char* names,
           const int* maxlengths, char* values, int* valuelengths, int* indicators, int* types, int* ier,
           std::size_t datalabel_len, std::size_t sqldalabel_len, std::size_t names_len, std::size_t values_len);
// The names of a descriptor area's entries, at most capacity: 0 done, 2 cut (ier 16494), 1 failed.
int dmdali(const char* label, const int* capacity, int* count, char* names, int* namelengths, int* ier,
           std::size_t label_len, std::size_t names_len);
// The type, length and positions of each entry of a descriptor area, put where the caller named
// it: 0 done, 2 count cut to the entries (ier 23420), 1 failed.
int dmdare(const char* label, int* count, const char* names, const int* namelengths, int* lengths, int* datapositions,
           int* indicatorpositions, int* types, int* ier, std::size_t label_len, std::size_t names_len);

// ---- Attribute-data writes: one record of a row into an open stream ------------------------------
// A full memory stream's label is enlarged 20,000 bytes at a time, up to 5,000,000.
// The DESC record of kind 1 (the complex object's own row), 2, 3 or 4 (long field, 348 bytes).
int dmwadc(const char* stream, const int* kind, int* ier, const char* complexid, const char* coid, const char* compid,
           const char* table, const char* tablecompid, const char* value8, const char* value256,
           std::size_t stream_len, std::size_t complexid_len, std::size_t coid_len, std::size_t compid_len,
           std::size_t table_len, std::size_t tablecompid_len, std::size_t value8_len, std::size_t value256_len);
// The DBDA record: kind 1 the descriptor area of a label behind a 16-byte head, kind 2 the fixed
// record of a long field.
int dmwada(const char* stream, const int* kind, int* ier, const char* sqldalabel, const int* rowlength,
           std::size_t stream_len, std::size_t sqldalabel_len);
// The data record: kind 1 the first row of a data label; kind 2 writes nothing.
int dmwadd(const char* stream, const int* kind, int* ier, const char* datalabel, std::size_t stream_len,
           std::size_t datalabel_len);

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

extern "C" {

// ---- data-stream extraction
// The rows of count tables (27) that their where clauses (of clauses_len) select, with the
// options' components, written by the front end into the stream (19); each option code 1 or 2.
int dmdsxs(const char* stream, const int* cursor, const int* components, const int* process, const int* longfields,
           const int* count, const char* tables, const char* clauses, int* ier, std::size_t stream_len,
           std::size_t tables_len, std::size_t clauses_len);
// Two tables with the default options; a clause whose length is 0 or less is not read.
int dmdsxs2(const char* stream, const char* first, const char* second, const int* first_len, const char* first_clause,
            const int* second_len, const char* second_clause, int* ier, std::size_t stream_len, std::size_t first_len_,
            std::size_t second_len_, std::size_t first_clause_len, std::size_t second_clause_len);
// The stored objects of the stream (19) inserted: new identifiers with code 1, the stream's with 2;
// long fields with long-fields code 2.
int dmdsxi(const char* stream, const int* newids, const int* longfields, int* ier, std::size_t stream_len);
// The stored objects the stream names deleted: force-list code 1 through the tables of its rows, 2
// through the component tables of its complex objects.
int dmdsxd(const char* stream, const int* forcelist, const int* longfields, int* ier, std::size_t stream_len);
// ---- Data-stream readers (tables 27 characters, identifiers 8 bytes) ------------------------------
// The distinct tables of the stream's component rows, in the order first met; complete 0 when
// more than maximum.
int dmrcmp(const char* stream, const int* maximum, int* count, char* tables, int* complete, int* ier,
           std::size_t stream_len, std::size_t tables_len);
// The component tables the dictionary gives for each complex object of the stream, one after the
// other.
int dmrcpl(const char* stream, const int* maximum, int* count, char* tables, int* complete, int* ier,
           std::size_t stream_len, std::size_t tables_len);
// The distinct instance identifiers of the component rows whose complex object has that root table.
int dmrcoi(const char* stream, const char* root, const int* maximum, int* count, char* ids, int* complete, int* ier,
           std::size_t stream_len, std::size_t root_len);
// The table's descriptor area from the stream read from its start into a new label; end 1 when the
// stream holds none.
int dmrdsc(const char* stream, const char* table, const char* sqldalabel, int* end, int* ier, std::size_t stream_len,
           std::size_t table_len, std::size_t sqldalabel_len);
// The table's next data record, read on from where the stream stands, into a new label.
int dmrdat(const char* stream, const char* table, const char* datalabel, int* end, int* ier, std::size_t stream_len,
           std::size_t table_len, std::size_t datalabel_len);

}  // extern "C"

extern "C" {

// ---- Data-stream reading -------------------------------------------------------------------------
// The rows of a table in a stream whose n named attributes (30) have the values given (512 each),
// back to back in the data label, the table's descriptor in the descriptor label; at most 256
// attributes. DMDSRB takes a table that is no object of the dictionary.
int dmdsre(const char* stream, const char* table, const char* sqldalabel, const char* datalabel, const int* n,
           const char* names, const char* values, int* count, int* ier, std::size_t stream_len, std::size_t table_len,
           std::size_t sqldalabel_len, std::size_t datalabel_len, std::size_t names_len, std::size_t values_len);
int dmdsrb(const char* stream, const char* table, const char* sqldalabel, const char* datalabel, const int* n,
           const char* names, const char* values, int* count, int* ier, std::size_t stream_len, std::size_t table_len,
           std::size_t sqldalabel_len, std::size_t datalabel_len, std::size_t names_len, std::size_t values_len);

// ---- list-stream writing
// A list stream: CUROUT 1 a new stream, 2 appended to; the instance's record, and with the
// component switch at 1 one record per component table (27) and its COMPID (8). A memory stream
// ends 20 bytes after its trailer text.
int dmlswr(const char* LISTSTREAM, const int* CUROUT, const int* compswitch, const char* instance, const char* COID,
           const int* n, const char* comptables, const char* COMPID, int* ier, std::size_t LISTSTREAM_len,
           std::size_t instance_len, std::size_t COID_len, std::size_t comptables_len, std::size_t COMPID_len);
// One row (a descriptor label and the first row of a data label) written into a stream: cursor 1
// a new stream, 2 appended to; list 1 the whole row, 2 its identification only. DMDSWR takes the
// table's identifiers from the work area or the dictionary, DMDSWB zero bytes.
int dmdswr(const char* stream, const int* cursor, const int* list, const char* table, const char* sqlda,
           const char* data, int* ier, std::size_t stream_len, std::size_t table_len, std::size_t sqlda_len,
           std::size_t data_len);
int dmdswb(const char* stream, const int* cursor, const int* list, const char* table, const char* sqlda,
           const char* data, int* ier, std::size_t stream_len, std::size_t table_len, std::size_t sqlda_len,
           std::size_t data_len);
// The number of projects other than META-PROJECT, extracted into the memory stream ":$$$PROJ" that
// DMIPLP lists and removes; the first count project names (80), in stream order.
int dmipnp(int* count, int* ier);
int dmiplp(const int* count, char* names, int* ier, std::size_t names_len);
// The columns of the stored row of a 42-character identifier (DMUQCP), or of row component of the
// labels (DMUQAT): names (30), values (256), types, lengths and indicators, at most capacity.
int dmuqcp(const char* rowid, const int* capacity, int* count, char* names, int* namelengths, char* values,
           int* types, int* valuelengths, int* indicators, int* ier, std::size_t rowid_len, std::size_t names_len,
           std::size_t values_len);
int dmuqat(const char* sqldalabel, const char* datalabel, const int* capacity, const int* component, int* count,
           char* names, int* namelengths, char* values, int* types, int* valuelengths, int* indicators, int* ier,
           std::size_t sqldalabel_len, std::size_t datalabel_len, std::size_t names_len, std::size_t values_len);
// The project (80) of the object the host's look-up key "PRJ" designates; 16111 when it has no row
// in the project table.
int dmippr(char* project, int* ier, std::size_t project_len);
}  // extern "C"
