#pragma once
// PDSQLCOR, the data-management session and statement core: its entry routines in the host
// calling convention. `DBCA` arguments are error pairs (pdsql::ErrorPair). The executors give
// 0 (done), 1 (failed: the error pair says why) or 2 (no row).
#include <cstddef>
#include <cstdint>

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

// ---- statement texts and conversions
// The conditions of table among the n rows (tables, columns 18; values 512; operators 2) as the
// text after WHERE, 8000 characters: "LI" LIKE, "?" IS NULL, "^?" IS NOT NULL, else a comparison.
// Columns must be names and values single literals (quotes doubled), else 16410.
int dmtwhp(const int* n, const char* table, const char* tables, const char* columns, const char* values,
           const char* operators, char* where, int* ier, std::size_t table_len, std::size_t tables_len,
           std::size_t columns_len, std::size_t values_len, std::size_t operators_len, std::size_t where_len);
// SELECT the ns columns FROM the table's selection view WHERE the nw equalities, then " ;;"; a
// date, time or timestamp condition is a parameter marker. len receives the length.
int dmmvco(const char* env, const char* table, const int* nw, const int* ns, const char* wcolumns,
           const char* wvalues, const int* wtypes, const char* scolumns, char* stmt, int* len, int* ier,
           std::size_t env_len, std::size_t table_len, std::size_t wcolumns_len, std::size_t wvalues_len,
           std::size_t scolumns_len, std::size_t stmt_len);
// Type text ("I2", "I4", "R4", "R8", "Cn") to internal type code (mode 0) and back (mode 1).
int dmuctp(const int* mode, char* text, int* code, int* ier, std::size_t text_len);
// Timestamp YYYY-MM-DD-hh.mm.ss to host date-time YY.DDDhh.mm.ss (hour's leading zero a blank),
// and back (years 65 to 99 in the 1900s, the others in the 2000s).
int dmtim1(const char* stamp, char* hostdate, int* ier, std::size_t stamp_len, std::size_t hostdate_len);
int dmtim2(const char* hostdate, char* stamp, int* ier, std::size_t hostdate_len, std::size_t stamp_len);
// The number of attributes of the table: the identifying ones (dmqnat) or every column (dmqnat2).
int dmqnat(const char* environment, const char* table, int* count, void* dbca, int* ier, std::size_t environment_len,
           std::size_t table_len);
int dmqnat2(const char* environment, const char* table, int* count, void* dbca, int* ier,
            std::size_t environment_len, std::size_t table_len);

// ---- long fields
// The current long-field operation of the module: opened for writing (with its access row in the
// `$EXT_LF` table that name qualifies) or for reading, one record at a time at a host address,
// closed and purged. Names are 27 characters: environment, "." and table, blank-padded.
int dmbiwf(const char* coid, const char* compid, const char* name, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t name_len);
int dmbirf(const char* coid, const char* compid, const char* name, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t name_len);
int dmbwlf(const int* address, const int* length, int* ier);
// True with ier 16554 and length 0 at the end of the long field.
int dmbrlf(const int* address, const int* room, int* length, int* ier);
int dmbplf(int* ier);
// The same close and purge after another failure: ier stays 0, the layer's failure in dmcerr.
int dmbpl2(int* ier);
int dmbqrf(const char* coid, const char* compid, const char* name, int* count, int* largest, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t name_len);
int dmbdlf(const char* coid, const char* compid, const char* name, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t name_len);
// The access method of the next write, and the father component its access row names.
int dmbilf(const char* method, const int* length, const char* data, const char* father, int* ier,
           std::size_t method_len, std::size_t data_len, std::size_t father_len);
int dmrvlf(int* length, char* method, char* data, char* father, int* ier, std::size_t method_len,
           std::size_t data_len, std::size_t father_len);
// The object whose long field is written next, for the site's exits.
int dmstob(const char* kind, const char* environment, const char* table, const char* text44, const char* text80,
           const char* coid, const char* compid, std::size_t kind_len, std::size_t environment_len,
           std::size_t table_len, std::size_t text44_len, std::size_t text80_len, std::size_t coid_len,
           std::size_t compid_len);
void dmbklf(const void* unused);
// ---- repository, display formats and name lists
// The access method and data of a new long field of the object from "$REPOSITORY": 1 with ier 0
// when the session has none. MAC 8 characters, MACDAT 256.
int dmrepo(const char* coid, const char* compid, const char* environment, char* mac, int* londat, char* macdat,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len, std::size_t mac_len,
           std::size_t macdat_len);
// The same from a repository text of 263 characters (the name is not used).
int dmgmac(const char* text, const char* coid, const char* compid, const char* environment, const char* name,
           char* mac, int* londat, char* macdat, int* ier, std::size_t text_len, std::size_t coid_len,
           std::size_t compid_len, std::size_t environment_len, std::size_t name_len, std::size_t mac_len,
           std::size_t macdat_len);
// A new long-field identification from the SQL layer; true when the summary area reports an error.
int dmlfgd(const char* accmet, const char* adatac, const int* ldatac, char* adatan, int* ldatan, void* dbca,
           std::size_t accmet_len, std::size_t adatac_len, std::size_t adatan_len);
// The display format of table.column (20-byte length-prefixed names): heading 18 characters, then
// two bytes not written, then the width as a 4-byte integer.
int dmgrfc(const char* table, const char* column, char* format, int* ier, std::size_t table_len,
           std::size_t column_len, std::size_t format_len);
// The entries of a list such as A(M,F),B(N): names of 8 characters and three flags "Y" or "N".
int dmghdp(const char* text, int* count, char* names, char* mflags, char* fflags, char* nflags, int* ier,
           std::size_t text_len, std::size_t names_len, std::size_t mflags_len, std::size_t fflags_len,
           std::size_t nflags_len);
// Stores the query text of a host window (16 characters) in "VLK_TEMPO", defines the select views
// it names and hands it back to the window; a2 to a6 go to the window unchanged.
int dmgprt(const char* window, void* a2, void* a3, void* a4, void* a5, void* a6, int* ier, std::size_t window_len);
// "1" and the version identification text of the data-management layer.
int dmgcat(char* identifier, char* text, int* ier, std::size_t identifier_len, std::size_t text_len);

// ---- formatted cursors. Slots 1 to 10; every routine returns false with its outcome in ier (0
// done, 1 a statement failed, -1 to -4 declare refusals, -10 slot not in use, -11 no such slot).
int dbfoin();
int dbfodc(const char* stmt, const int* maxw, int* roww, int* icurs, int* ier, void* dbca, std::size_t stmt_len);
// The same with the display formats of the table (18 characters): DBFOD2 cuts character columns
// to their format's width, DBFOD3 keeps their declared length.
int dbfod2(const char* stmt, const char* table, int* roww, int* icurs, int* ier, void* dbca, std::size_t stmt_len,
           std::size_t table_len);
int dbfod3(const char* stmt, const char* table, int* roww, int* icurs, int* ier, void* dbca, std::size_t stmt_len,
           std::size_t table_len);
int dbfoop(const int* icurs, int* ier, void* dbca);
// Opens with the input values of the descriptor registered under the label desc.
int dbfood(const int* icurs, const char* desc, int* ier, void* dbca, std::size_t desc_len);
int dbfocl(const int* icurs, int* ier, void* dbca);
int dbfopu(const int* icurs, int* ier, void* dbca);
// The position of the result column that "$SORT_RESULT" names first, or -1.
int dbfoso(const int* icurs, int* keycol, int* ier);

// ---- formatted rows and headings. Lines of linelen characters; the descriptor areas are those of
// formatted cursors (256 entries).
// The next row of the cursor as a line: ier 100 when there is none.
int dbfofe(const int* icurs, const int* linelen, char* line, int* ier, void* dbca, std::size_t line_len);
int dbfoda(void* sqlda, const int* linelen, char* line, int* ier, std::size_t line_len);
// The headings line; ncol the number of columns, posn where each field written starts.
int dbfonm(const int* icurs, const int* linelen, char* names, const int* maxpos, int* ncol, int* posn, int* ier,
           std::size_t names_len);
int dbfoco(const void* sqlda, const int* linelen, char* names, const int* maxpos, int* ncol, int* posn, int* ier,
           std::size_t names_len);
// The layout check: true when a column cannot be laid out.
int dbfofi(const int* icurs, const int* linelen, char* line, int* ier, std::size_t line_len);
int dbfof2(const void* sqlda, const int* linelen, char* line, int* ier, std::size_t line_len);

// ---- single values as text. Mode 0 the built-in formats, else the type table; type, length
// and indicator 2-byte integers; text at least 256 characters, outlen its meaningful length.
int dbfojj(const int* mode, const std::int16_t* type, const std::int16_t* len, const std::int16_t* ind,
           const void* data, int* outlen, char* text, int* ier, std::size_t text_len);
// The type table and the cursor table anew, then the session's display settings.
int dbfoi2();
// The column values of a row as 512-character texts: mode 1 display, 2 literals (text quoted, quotes
// doubled), 3 as stored (text quoted). DMUFO2 reads VARCHAR values with their 2-byte length first.
int dmufo2(const int* mode, const int* ncol, const char* values, const int* types, const int* lengths,
           const int* indicators, char* texts, int* textlengths, int* ier, std::size_t values_len,
           std::size_t texts_len);
int dmufov(const int* mode, const int* ncol, const char* values, const int* types, const int* lengths,
           const int* indicators, char* texts, int* textlengths, int* ier, std::size_t values_len,
           std::size_t texts_len);
// ---- long-field access
// The records (host addresses and lengths) as the long field of the component, with its access
// row in the environment's `$EXT_LF`; no record gives an empty long field.
int dmwlon(const char* coid, const char* component, const char* environment, const int* records,
           const int* addresses, const int* lengths, int* ier, std::size_t coid_len, std::size_t component_len,
           std::size_t environment_len);
// The long field under (coid, compid) read into the buffers (host addresses and rooms): count is
// its number of records, overflow 1 when that exceeds buffers. The table is not used.
int dmrlof(const char* coid, const char* compid, const char* environment, const char* table, const int* buffers,
           const int* addresses, const int* rooms, int* count, int* overflow, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t environment_len, std::size_t table_len);
// Deletes the access row of the long field of the row (42-character identifier): found 1 when
// there was one. The long field's data stays.
int dmvdlf(const char* identifier, int* found, int* ier, std::size_t identifier_len);
// The host's entry that writes the records as the long field of the object named by its column
// values (mode 2: "$COID" and "$COMPID"); coid and compid receive its identifiers.
int gdwlof(const char* environment, const char* table, const int* n, const char* names, const char* values,
           const int* mode, const int* records, const int* addresses, const int* lengths, char* coid, char* compid,
           int* ier, std::size_t environment_len, std::size_t table_len, std::size_t names_len, std::size_t values_len,
           std::size_t coid_len, std::size_t compid_len);
// The words of buffer (in host storage) as the one-record long field of the row.
// The property block of the element that the reference names (character 3 its kind, "1" to
// "4"; 4-19 its name) as the long field of the row; nothing written and no failure when the
// element has no such block.
int dmwlfx(const char* coid, const char* compid, const char* environment, const char* table, const char* reference,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len,
           std::size_t table_len, std::size_t reference_len);
int dmvwlf(const char* identifier, const void* buffer, const int* words, int* ier, std::size_t identifier_len);
// The host's entries: dmrlof with the environment made current first; the number of records of
// the long field under (coid, compid) and the length of the largest. The table is not used.
int gdrlof(const char* coid, const char* compid, const char* environment, const char* table, const int* buffers,
           const int* addresses, const int* rooms, int* count, int* overflow, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t environment_len, std::size_t table_len);
int gdplof(const char* coid, const char* compid, const char* environment, const char* table, int* count,
           int* largest, int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len,
           std::size_t table_len);
// By row identifier, in 8-byte words: the one record of the long field read into buffer (which
// lies in host storage), and the words its largest record takes (16607 when it has none).
int dmvrlf(const char* identifier, const int* words, void* buffer, int* ier, std::size_t identifier_len);
int dmvplf(const char* identifier, int* words, int* ier, std::size_t identifier_len);
// The same for a host memory zone: its words written; read into a new zone whose handle comes
// back (0 when the row has no long field). The zone of the last read serves again while it stands.
int dmvwvz(const char* identifier, const int* zone, int* ier, std::size_t identifier_len);
int dmvrvz(const char* identifier, int* zone, int* ier, std::size_t identifier_len);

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
