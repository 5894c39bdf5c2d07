#pragma once
// PDQRYOBJ, the data-management API for queries, row operations, objects and volumes: its entry
// routines in the host calling convention. Names are blank-padded: environments 8 characters,
// tables and columns 18.
#include <cstddef>

extern "C" {

// ---- generic query
// Runs the select in the first length characters of statement (one "?" per date, time or
// timestamp criterion, in criteria order) as the cursor CURS1 over the table's selection view and
// pushes every fetched value of every row, column by column, on the stack "PILE512" of the memory
// environment, and the same buffer with the column's null indicator in its first two bytes on
// "PILE1". The statement comes back with its cursor declaration in front and length 26 greater.
int dmquer(const char* environment, const char* table, const int* memory_env, const int* n1, const int* n2,
           const char* names, const char* values, const int* criterion_types, const int* criterion_lengths,
           const int* result_types, const int* result_lengths, char* statement, int* length, int* rows, void* dbca,
           int* ier, std::size_t environment_len, std::size_t table_len, std::size_t names_len,
           std::size_t values_len, std::size_t statement_len);

// ---- select by criteria
// The rows of the table whose n1 criterion columns equal their values (each the text that stands
// after "=": a literal, or for a date, time or timestamp column its bare value) pushed as by
// dmquer, the n2 result columns in order; rows their number.
int dmsele(const char* environment, const char* table, const int* memory_env, const int* n1, const char* criterion_names,
           const char* criterion_values, const int* n2, const char* result_names, int* rows, void* dbca, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t criterion_names_len,
           std::size_t criterion_values_len, std::size_t result_names_len);
// The SQL type and length of each of n columns of the table; 16274 when one is not found (a name
// given twice is found once).
int dmqatl(const char* environment, const char* table, const int* n, const char* names, int* types, int* lengths,
           void* dbca, int* ier, std::size_t environment_len, std::size_t table_len, std::size_t names_len);

// ---- attribute query of an object
// The values of the attributes that the list code selects (dmsatt) of the object's row, in the
// order of the names (256 at most): raw as fetched, or with format 1 as text. Memory environment
// 6 keeps the object the rows on its stacks belong to: a call that failed after its select and
// is made again for the same object pops what remains instead of selecting again. 16278 when the
// table holds no row of the object, 16423 when the stacks did not hold exactly one row.
int dmqatt(const int* code, const char* environment, const char* table, const char* coid, const char* compid,
           const int* format, char* names, char* values, void* dbca, int* ier, std::size_t environment_len,
           std::size_t table_len, std::size_t coid_len, std::size_t compid_len, std::size_t names_len,
           std::size_t values_len);

// ---- cached attribute list
// The columns of the table that the list code admits (0 or less: "S_"; 1 "S_" and "U_"; 2 "S_"
// and C_LAST_REPOSITORY; 3 all three; any other every column): names (18), SQL types and
// lengths of the first capacity of them, count all of them. The table's description is kept in
// the host's text store, so that a table is described once.
int dmqlpc(const int* code, const char* environment, const char* table, const int* capacity, char* names, int* types,
           int* lengths, int* count, int* ier, std::size_t environment_len, std::size_t table_len,
           std::size_t names_len);

// ---- table synonym
// The value of the pool variable "$SYNONYM_" and the table name, as an 18-character name; the
// table name itself when there is no such variable.
int dmqsyt(const char* table, char* synonym, int* ier, std::size_t table_len, std::size_t synonym_len);

// ---- column description and row existence
// Describes the select (its first 4071 characters) into the column descriptor area, the table's
// owning environment current and its selection view defined meanwhile.
int dmcrib(const char* environment, const char* table, const char* statement, void* dbca, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t statement_len);
// found 1 when the qualified table (or the view a macro "&name" names) holds a row whose $COID is
// the identifier literal (and, for DMDESE, whose $COMPID is the second); 16410 for a name or a
// literal that is none.
int dmdesc(const char* qualified, const char* coid, int* found, int* ier, std::size_t qualified_len,
           std::size_t coid_len);
int dmdese(const char* qualified, const char* coid, const char* compid, int* found, int* ier,
           std::size_t qualified_len, std::size_t coid_len, std::size_t compid_len);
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

// ---- object data
// nrec records of reclen bytes in data (host storage) written as the long field lfid of the
// object coid under the data row father of qtable ("environment.table"), with the access method
// given; the last record of dmwbdo2 is lastlen bytes when that is above 0.
int dmwbdo(const char* accmet, const int* acclen, const char* accdata, const char* father, const char* coid,
           const char* lfid, const char* qtable, const int* nrec, const int* reclen, const void* data, int* ier,
           std::size_t accmet_len, std::size_t accdata_len, std::size_t father_len, std::size_t coid_len,
           std::size_t lfid_len, std::size_t qtable_len);
int dmwbdo2(const char* accmet, const int* acclen, const char* accdata, const char* father, const char* coid,
            const char* lfid, const char* qtable, const int* nrec, const int* reclen, const int* lastlen,
            const void* data, int* ier, std::size_t accmet_len, std::size_t accdata_len, std::size_t father_len,
            std::size_t coid_len, std::size_t lfid_len, std::size_t qtable_len);
// The same write run by the remote server; always 0, a failure in ier (16200).
int dmwbdr(const char* accmet, const int* acclen, const char* accdata, const char* father, const char* coid,
           const char* lfid, const char* qtable, const int* nrec, const int* reclen, const void* data, int* ier,
           std::size_t accmet_len, std::size_t accdata_len, std::size_t father_len, std::size_t coid_len,
           std::size_t lfid_len, std::size_t qtable_len);
int dmwbdr2(const char* accmet, const int* acclen, const char* accdata, const char* father, const char* coid,
            const char* lfid, const char* qtable, const int* nrec, const int* reclen, const int* lastlen,
            const void* data, int* ier, std::size_t accmet_len, std::size_t accdata_len, std::size_t father_len,
            std::size_t coid_len, std::size_t lfid_len, std::size_t qtable_len);

// The size of an object's data, found through C_COMPNAME_DATA and C_COMPID_DATA of its row: the
// steps of its long field (a read of no room, then one of one byte), the largest length the first
// read of a step gave, and (dmgrdt2) the last one.
int dmgrdt2(const char* coid, const char* compid, const char* environment, const char* table, int* nstep, int* maxlen,
            int* lastlen, int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len,
            std::size_t table_len);
int dmgrdt(const char* coid, const char* compid, const char* environment, const char* table, int* nstep, int* maxlen,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len,
           std::size_t table_len);

// The object as four lines of 80: the headings and first row of sel1 restricted to coid, then
// those of sel2 restricted to coid and compid (the first 2000 characters of each select, which
// has no WHERE clause). A line not produced keeps what it held.
int dmgrid(const char* sel1, const char* sel2, const char* table1, const char* table2, const char* coid,
           const char* compid, char* lines, void* dbca, int* ier, std::size_t sel1_len, std::size_t sel2_len,
           std::size_t table1_len, std::size_t table2_len, std::size_t coid_len, std::size_t compid_len,
           std::size_t lines_len);

// ---- model bounding volume
// The bounding volume of the model in storage units (result corners 0 when nothing counts); with
// an allowed volume (not all 0) an element outside it is hidden and listed, in the ditto list when
// it lies in a ditto's detail, else in the model list (maxerr entries each; the counts are the
// caller's). status 1 a host service failed, 2 the ditto walk failed.
int csbmdl(const int* model, const double* allowed_min, const double* allowed_max, double* result_min,
           double* result_max, const int* maxerr, int* ditto_count, char* ditto_ids, double* ditto_min,
           double* ditto_max, int* model_count, char* model_ids, double* model_min, double* model_max, int* status,
           int* ier, std::size_t ids_len);
// The walk of a ditto at each nesting depth (1 to 6): its box in master-workspace coordinates,
// found 1 when it counted one.
int csbdit1(const int* model, const int* parent, const int* ditto, const double* placement, const double* allowed_min,
            const double* allowed_max, const int* allowed, const int* ntypes, const int* types, const int* zeros,
            const double* unit, const double* storage, double* box_min, double* box_max, int* found,
            const int* maxerr, int* count, char* ids, double* err_min, double* err_max, int* ier,
            std::size_t ids_len);
int csbdit2(const int* model, const int* parent, const int* ditto, const double* placement, const double* allowed_min,
            const double* allowed_max, const int* allowed, const int* ntypes, const int* types, const int* zeros,
            const double* unit, const double* storage, double* box_min, double* box_max, int* found,
            const int* maxerr, int* count, char* ids, double* err_min, double* err_max, int* ier,
            std::size_t ids_len);
int csbdit3(const int* model, const int* parent, const int* ditto, const double* placement, const double* allowed_min,
            const double* allowed_max, const int* allowed, const int* ntypes, const int* types, const int* zeros,
            const double* unit, const double* storage, double* box_min, double* box_max, int* found,
            const int* maxerr, int* count, char* ids, double* err_min, double* err_max, int* ier,
            std::size_t ids_len);
int csbdit4(const int* model, const int* parent, const int* ditto, const double* placement, const double* allowed_min,
            const double* allowed_max, const int* allowed, const int* ntypes, const int* types, const int* zeros,
            const double* unit, const double* storage, double* box_min, double* box_max, int* found,
            const int* maxerr, int* count, char* ids, double* err_min, double* err_max, int* ier,
            std::size_t ids_len);
int csbdit5(const int* model, const int* parent, const int* ditto, const double* placement, const double* allowed_min,
            const double* allowed_max, const int* allowed, const int* ntypes, const int* types, const int* zeros,
            const double* unit, const double* storage, double* box_min, double* box_max, int* found,
            const int* maxerr, int* count, char* ids, double* err_min, double* err_max, int* ier,
            std::size_t ids_len);
int csbdit6(const int* model, const int* parent, const int* ditto, const double* placement, const double* allowed_min,
            const double* allowed_max, const int* allowed, const int* ntypes, const int* types, const int* zeros,
            const double* unit, const double* storage, double* box_min, double* box_max, int* found,
            const int* maxerr, int* count, char* ids, double* err_min, double* err_max, int* ier,
            std::size_t ids_len);

// ---- table and column description
// The SQL type and length of a column of the table environment.table; true with ier 110 when the
// column cannot be described.
int dmbde3(const char* environment, const char* table, const char* column, int* type, int* length, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t column_len);

// The same, with the layer's code for a column that cannot be described (16410 for a name that is
// none).
int dmbdes(const char* environment, const char* table, const char* column, int* type, int* length, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t column_len);
// Leaves the description of the column in entry 1 of the table descriptor area (its further
// entries describe the table's further columns); 110 when the table or the column cannot be
// described.
int dmbdtb(const char* environment, const char* table, const char* column, int* ier, std::size_t environment_len,
           std::size_t table_len, std::size_t column_len);
// Every column of the qualified table (environment.table), in order: its name, SQL type and
// length; the arrays hold as many as the table has. 16410 for a name that is none or a column
// name longer than 18 characters.
int dmaddt(const char* qualified, int* ncol, char* names, int* types, int* lengths, int* ier,
           std::size_t qualified_len, std::size_t names_len);
// Whether table is the table part of one of the n qualified names (or one of the names alone);
// 30415 when not.
int dmadte(const int* n, const char* qualified, const char* table, int* ier, std::size_t qualified_len,
           std::size_t table_len);
// Whether column is one of the n names; 30412 when not.
int dmadct(const int* n, const char* names, const char* column, int* ier, std::size_t names_len,
           std::size_t column_len);

// The columns of the table's selection view that the list code admits (0 or less: the identifying
// ones; 1: "S_" and "U_" columns; 2: "S_" and C_LAST_REPOSITORY; 3: all three; any other: every
// column), counted, and the first room of them with their SQL types and lengths; with 1993 the
// descriptor's image instead, when its byte length (the count) is at most room. A view text or
// name that cannot be had gives 16410, a failed description its own error. dmsat2 takes the
// names as exactly 8 and 18 characters.
int dmsat2(const int* code, const char* environment, const char* table, const int* room, char* names, int* types,
           int* lengths, int* count, void* dbca, int* ier, std::size_t environment_len, std::size_t table_len,
           std::size_t names_len);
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

// The data row of an object named by its column values ("$COID" and "$COMPID" first, then
// columns 3 on with their values as literals) and the component under which its long field is
// written next, with the repository's access method made current. Mode -1 inserts the row
// (dmwlof1), 1 takes the row of these values or inserts it (dmwlof2), any other is written back
// as 2 and takes the existing row (dmwlof3). 16651 for columns that do not name the object, 16410
// for a name or value that is none.
int dmwlof1(const char* environment, const int* n, const char* names, const char* values, const char* table,
            char* coid, char* compid, char* lfid, int* ier, std::size_t environment_len, std::size_t names_len,
            std::size_t values_len, std::size_t table_len, std::size_t coid_len, std::size_t compid_len,
            std::size_t lfid_len);
int dmwlof2(const char* environment, const int* n, const char* names, const char* values, const char* table,
            char* coid, char* compid, char* lfid, int* ier, std::size_t environment_len, std::size_t names_len,
            std::size_t values_len, std::size_t table_len, std::size_t coid_len, std::size_t compid_len,
            std::size_t lfid_len);
int dmwlof3(const char* environment, const char* table, const int* n, const char* names, const char* values,
            char* coid, char* compid, char* lfid, int* ier, std::size_t environment_len, std::size_t table_len,
            std::size_t names_len, std::size_t values_len, std::size_t coid_len, std::size_t compid_len,
            std::size_t lfid_len);
int dmwlof(const char* environment, const char* table, const int* n, const char* names, const char* values, int* mode,
           char* coid, char* compid, char* component, int* ier, std::size_t environment_len, std::size_t table_len,
           std::size_t names_len, std::size_t values_len, std::size_t coid_len, std::size_t compid_len,
           std::size_t component_len);

// ---- object writes
// Which catalogue columns the table's selection view carries (its macro defined beforehand), in
// the order C_CREATE, C_CREATE_USER, C_LASTMOD, C_LASTMOD_USER, C_VERSION, C_RESPONSIBLE,
// C_MATURITY: 1 for each the view has, else 0.
// The generic object writer. mode 1 a part with its model, detail or document row, 2 with a row of
// any other table, 3 the part alone. The part is found by its significant master columns (S_… and
// C_PART_VERSION), or by "$COID" and "$COMPID" together; the object under it likewise. flags: new
// part, new object, object columns written, part columns written. The write is queued by the
// model writer (mode 1) or the attribute writer; coid and compid come back with the rows'
// identifiers. 16895 part not found by its identifiers, 16274 two objects match, 16761 the host
// refused the write, 16410 a name or value that may not stand in a statement.
int dmggwr(const int* mode, const char* kind, const int* volkey, const int* ia, const char* text8, const int* nmas,
           const int* nobj, const char* cols, char* vals, const char* env, const char* mastab, const char* objtab,
           const char* store, const char* place, int* flags, char* coid, char* compid, int* ier, void* dbca,
           std::size_t kind_len, std::size_t text8_len, std::size_t cols_len, std::size_t vals_len,
           std::size_t env_len, std::size_t mastab_len, std::size_t objtab_len, std::size_t store_len,
           std::size_t place_len, std::size_t coid_len, std::size_t compid_len);
int dmgqca(const char* table, int* flags, void* dbca, int* ier, std::size_t table_len);

// Opens a fresh write context of the kind mode for the object coid in environment env and queues
// at most two statements, each an insert (modes 1) or an update: the object's main row of table1
// (its COMPID the null identifier), then, unless mode is "WRTPART ", the row (coid, compid) of
// table2. names and values hold n1 attributes of table1, then n2 of table2 (18 and 512
// characters); the catalogue columns the views carry (table2's in flags2) get their automatic
// values. A blank coid, and a blank compid when n2 is not negative, come back new (compid
// "00000000" when n2 is 0). Not an entry: the object writers call it.
int dmgiwa(const char* mode, const int* n1, const int* n2, const char* names, const char* values, const char* env,
           const char* table1, const char* table2, const int* modes, const int* flags2, char* coid, char* compid,
           int* ier, std::size_t mode_len, std::size_t names_len, std::size_t values_len, std::size_t env_len,
           std::size_t table1_len, std::size_t table2_len, std::size_t coid_len, std::size_t compid_len);

// One row of a table as a table write: its insert (dmggin) or its update on coid and compid
// (dmggut) queued alone in a fresh write context through the attribute writer, to run when the
// write is completed. dmggin checks the texts (16410 with the test's code and the text), defines
// the table's insert and select views and gives the row a new compid (a blank coid a new one
// too), with the catalogue columns the view carries stamped; dmggut sets only the given columns
// and needs the update view defined. 16267 for n below 1.
int dmggin(const int* n, const char* names, const char* values, const char* env, const char* table, char* coid,
           char* compid, void* dbca, int* ier, std::size_t names_len, std::size_t values_len, std::size_t env_len,
           std::size_t table_len, std::size_t coid_len, std::size_t compid_len);
int dmggut(const int* n, const char* names, const char* values, const char* env, const char* table, char* coid,
           char* compid, int* ier, std::size_t names_len, std::size_t values_len, std::size_t env_len,
           std::size_t table_len, std::size_t coid_len, std::size_t compid_len);
// dmggut for the host, after refusing (21127, nothing queued) a column macro ("$...") or a
// catalogue column ("C_..."), except C_NICKNAME... in VELKA_PLOT.
int dmgupt(const int* n, const char* names, const char* values, const char* env, const char* table, char* coid,
           char* compid, int* ier, std::size_t names_len, std::size_t values_len, std::size_t env_len,
           std::size_t table_len, std::size_t coid_len, std::size_t compid_len);

// Queues the statement standing in the statement buffer in the write context named (its
// bookkeeping in, the new one out; the area may grow and move). 16263 when it cannot grow.
int dmgwap(const char* name, const int* pos, const int* next, const int* free, const int* size, int* pos2, int* next2,
           int* free2, int* size2, int* ier, std::size_t name_len);

// Prepares a model write: settles the identifiers of its rows (COID and COMPID blank: new ones,
// or those of the "$COID" and "$COMPID" attributes), decides on a new version, keeps the previous
// data as a backup when the site asks for it, reads the bounding box and size, opens the write
// context "DATMGT03" with its description and queues the catalogue insert (flags[0] 1), the model
// insert (flags[1] 1) or update, and the deletion of the previous data record. No statement runs.
// A failure leaves no write context.
int dmgiwm(const char* kind, const int* volkey, const int* ia, const char* text8, const int* ncat, const int* nmod,
           const char* cols, char* vals, const char* env, const char* ctlgtab, const char* modtab, const char* store,
           const char* place, int* flags, const char* datatab, char* dataid, const int* nseq, char* owner8,
           char* coid, char* compid, int* ier, std::size_t kind_len, std::size_t text8_len, std::size_t cols_len,
           std::size_t vals_len, std::size_t env_len, std::size_t ctlgtab_len, std::size_t modtab_len,
           std::size_t store_len, std::size_t place_len, std::size_t datatab_len, std::size_t dataid_len,
           std::size_t owner8_len, std::size_t coid_len, std::size_t compid_len);

// New content for the existing model row (coid, compid) of the model table: its data table,
// data identifier, version and responsible read and handed to the model writer as an update with
// no attributes, which queues the model update and the handling of the previous data record.
// 16274 when two rows carry the identifiers; no such row is no failure, nothing is queued then
// and no write context is left.
int dmggum(const int* model, const char* env, const char* table, const char* coid, char* compid, void* dbca,
           int* ier, std::size_t env_len, std::size_t table_len, std::size_t coid_len, std::size_t compid_len,
           std::size_t dbca_len);

// The header fields of the open write context (16128 when there is none): the write kind, the
// writer's integers and text, the object's identifiers, owner and qualified table, and the
// long-field access method with the first amlen bytes of its data. A document written by the
// model writer gets a fresh data identifier once.
int dmgrix(int* i1, int* i2, int* i3, int* i4, char* kind, int* ia, char* text, char* coid, char* compid,
           char* data_id, char* owner, char* qtable, char* accmet, int* amlen, char* amdata, int* ier,
           std::size_t kind_len, std::size_t text_len, std::size_t coid_len, std::size_t compid_len,
           std::size_t data_id_len, std::size_t owner_len, std::size_t qtable_len, std::size_t accmet_len,
           std::size_t amdata_len);

// Runs the statements queued in the open write context in order on the error pair; the first
// failure ends the run (16258 naming a violated unique index, 16257 a check constraint, else the
// pair's error), the statements run before it stay done. release 1 frees the context at the end
// either way. 16268 without a usable context.
int dmgrop(const int* release, void* dbca, int* ier);

// The header fields of the open write context. With qtable holding "recup du catab" on entry:
// the last model write's table (18 characters, blank-padded to 27) into qtable, its write kind
// into kind, its backup flag into i4 and the identifier kept for its backup into data_id; the
// other arguments are not written. Otherwise the header fields as dmgrix reads them, its access
// method made the long field's next.
int dmgric(int* i1, int* i2, int* i3, int* i4, char* kind, int* ia, char* text, char* coid, char* compid,
           char* data_id, char* owner, char* qtable, int* ier, std::size_t kind_len, std::size_t text_len,
           std::size_t coid_len, std::size_t compid_len, std::size_t data_id_len, std::size_t owner_len,
           std::size_t qtable_len);

// The object's data read back: from record first, at most count records of record_size bytes
// each into the slots of buffer (a shorter record's slot blank-padded); read gets their number,
// record_size the last record length read (kept from an earlier call when none is read), info the
// stored codes (their three value lengths, the page, float and byte-order codes, the access row's
// error number). dmrbor asks the remote server the same and answers ier 16200 on any failure,
// with a false result.
int dmrboc(const char* coid, const char* compid, const char* env, const char* table, const int* first,
           const int* count, int* record_size, void* buffer, int* read, int* info, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len, std::size_t buffer_len);
int dmrbor(const char* coid, const char* compid, const char* env, const char* table, const int* first,
           const int* count, int* record_size, void* buffer, int* read, int* info, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len, std::size_t buffer_len);

// A stored document shown in the host's edit window (16 characters) as lines of 80 characters,
// the window's structure tagged with application data naming the document.
int dmgrdo(const char* coid, const char* compid, const char* env, const char* table, const char* window, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len,
           std::size_t window_len);

// The nickname of a model write, recorded in the model storage for the next storing of the
// model: that of a C_NICKNAME column given; without one, the part number's (where the site
// switches it on) or the host's, appended as C_NICKNAME (the arrays have room for it) with nobj
// grown by one.
int dmgaam(const int* nmas, int* nobj, char* names, char* texts, int* ier, std::size_t names_len,
           std::size_t texts_len);
// The columns of a detail write that the host knows: C_NICKNAME (the detail's name) and C_TYPE
// (its type letter) appended, nobj grown by two. 16271 when the caller gave C_NICKNAME, 16272
// for a detail type without a letter. row is the detail row's 42-character identifier text.
int dmgaad(const int* model, const int* nmas, int* nobj, char* names, char* texts, const int* detref,
           const char* row, int* ier, std::size_t names_len, std::size_t texts_len, std::size_t row_len);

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
// A detail of the model (element: its host reference).
int dmggwd(const int* model, const int* element, const int* nmas, const int* nobj, const char* names,
           const char* texts, const char* owner, const char* master, const char* object, const char* store,
           const char* place, int* flags, char* coid, char* compid, void* pair, int* ier, std::size_t names_len,
           std::size_t texts_len, std::size_t owner_len, std::size_t master_len, std::size_t object_len,
           std::size_t store_len, std::size_t place_len, std::size_t coid_len, std::size_t compid_len);
// A part alone (nobj 0) or a part with a row of the object table; 16267 for nmas below 1 or a
// negative nobj. The write stays pending for dmgwz.
int dmggwz(const int* nmas, const int* nobj, const char* names, const char* texts, const char* owner,
           const char* master, const char* object, int* flags, char* coid, char* compid, void* pair, int* ier,
           std::size_t names_len, std::size_t texts_len, std::size_t owner_len, std::size_t master_len,
           std::size_t object_len, std::size_t coid_len, std::size_t compid_len);
// A document row, after the environment, tables, storage type and place passed the host's text
// check (16410 with the check's code and the text). Its long field follows through dmgwdo2.
int dmggwc(const int* nmas, const int* nobj, const char* names, const char* texts, const char* owner,
           const char* master, const char* object, const char* store, const char* place, int* flags, char* coid,
           char* compid, void* pair, int* ier, std::size_t names_len, std::size_t texts_len, std::size_t owner_len,
           std::size_t master_len, std::size_t object_len, std::size_t store_len, std::size_t place_len,
           std::size_t coid_len, std::size_t compid_len);
// Completes the part or table write of the open write context: its queue run on the pair and the
// context freed. 16128 without a context, 16268 when it is of another write.
int dmgwz(void* pair, int* ier);
// Queues the update of the part's product type in the part list, from the current project
// properties, in the open write context; it runs with the rest of the queue.
int dmgwuo(int* ier);
// The long field of the pending document write from records of length bytes each, the last one
// of last bytes when last is above 0 (dmgwdo: all of length). 16128 without a pending document,
// 16267 for counts out of range, 16263 without storage for the records.
// The lines come back translated when they are stored in another page code.
int dmgwdo2(const int* records, const int* length, const int* last, void* data, const void* unused, int* ier);
int dmgwdo(const int* records, const int* length, void* data, const void* unused, int* ier);
// ---- mail list
// Posts a message to the mail list: a row of MAIL.MAIL_LIST with a new $COID, the sender and the
// addressee (blank: the current user), the subject, status "W", the sending time, the format and
// the first msglen characters of message. Through the layer's entry for statements issued while
// one runs when the execution lock is set. 16267 for a length the message does not hold.
int dmbsma(const char* from, const char* to, const char* subject, const int* format, const int* msglen,
           const char* message, int* ier, std::size_t from_len, std::size_t to_len, std::size_t subject_len,
           std::size_t message_len);

// ---- object write from host lists
// A stored object written from two host lists of na + nb attribute names (18 characters) and
// values (512), the master table's first: by the part writer when nb is 0, else by the model,
// detail or document writer for VELKA_MODEL, VELKA_DETAIL or a table beginning with "DOC" (the
// place, and for a detail dkind, handed on), else by the part writer. out1 to out3 receive the
// writer's first three results. 16609 without storage for the arrays, 16267 for a negative count.
int dmwpob(const int* na, const int* nb, const int* names, const int* values, const char* env, const char* master,
           const char* table, const char* place, const int* dkind, int* out1, int* out2, int* out3, int* ier,
           std::size_t env_len, std::size_t master_len, std::size_t table_len, std::size_t place_len);

// ---- object rows
// Deletes the object's row from the table's delete view with the caller's error pair, a model
// first taken out of its assembly; no row
// deleted: 16278 when the row is not there, 16292 when the select view shows it.
int dmgdob(const char* environment, const char* table, const char* coid, const char* compid, void* dbca, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t coid_len, std::size_t compid_len);
// False when the table's select view shows the object's row; 16278 when it does not, 16410 for a
// refused name.
int dmgese(const char* coid, const char* compid, const char* environment, const char* table, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t environment_len, std::size_t table_len);

// At most maximum lines of line_length characters of the document from line first on, into lines
// (no more than its length holds); count receives the number read.
int dmgrdm(const char* coid, const char* compid, const char* environment, const char* table, const int* first,
           const int* maximum, const int* line_length, char* lines, int* count, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t environment_len, std::size_t table_len, std::size_t lines_len);

// ---- object select
// The catalogue facts of an object of VELKA_MODEL, VELKA_DETAIL or VELKA_PLOT (nickname, creation,
// version, last modification), or the first map row of MAP_LIB, MAP_MOD or MAP_PLOT that refers
// to it from the member name and an environment whose name begins with the given one (file,
// referenced version, transfer mark, timestamp). found 0 with success when there is none; 30253
// for any other table. lastmod14 is the last modification in the host's date-time form.
int dmsobj(char* name, const char* coid, const char* compid, const char* environment, const char* table, int* found,
           char* created, int* version, char* transfer, char* lastmod, char* lastmod14, const void* unused, int* ier,
           std::size_t name_len, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len,
           std::size_t table_len, std::size_t created_len, std::size_t transfer_len, std::size_t lastmod_len,
           std::size_t lastmod14_len);

// ---- linked-library list
// The libraries the host's model-link service knows, in its order, as a new list (the last
// call's list freed first). ier 5 when the service fails or a name cannot be packed, 30190 when
// the list cannot grow; the list is empty then.
int dmmlib(int* ier);

// ---- link and timestamp check of a library detail
// The map row of the detail member whose file is the library at hand or a linked library (the
// last dmmlib list): the referenced object's identifiers (COID, then COMPID), name and version,
// and whether the map's timestamp is the detail's (14-character form, two blanks after). Result
// 0 the link is current or tolerated ("$CHECK_LINK" beginning with "NO": a stale link's version
// comes back times -17851), 1 no such row (16115) or a name that cannot be handled (16410), 2 a
// failure or a stale link (16117 with the detail, file and both timestamps).
int dmbrlt(const char* detail, const char* file, const char* timestamp, char* ids, char* coname, int* version,
           void* dbca, int* ier, std::size_t detail_len, std::size_t file_len, std::size_t timestamp_len,
           std::size_t ids_len, std::size_t coname_len);

// ---- memory environments of object lists
// The stored models or plots of the library of a key (8), listed in the memory environment
// "DATMGT04" at position pos (the list's header, then 18 words per object: description,
// environment, table, COID, COMPID) and kept for the next call with the same key; table is
// "VELKA_MODEL" or "VELKA_PLOT". 16279 library not found or an object name without ".", 16280 an
// object of the other table, 16263 the list cannot grow.
int dmtldb(const char* key, char* table, int* count, int* pos, int* ier, std::size_t key_len, std::size_t table_len);
// The object of the library's list whose description (80) is the one given: its environment,
// table, COID, COMPID and a word of the entry; its environment made current. 16281 when the list
// has no such object.
int dmtsdb(const char* key, const char* description, char* environment, char* table, char* coid, char* compid,
           int* word, int* ier, std::size_t key_len, std::size_t description_len, std::size_t environment_len,
           std::size_t table_len, std::size_t coid_len, std::size_t compid_len);
// The creation and last-modification dates of the object of the library's list named by its
// description, as dmbdat gives them; committed after the read, rolled back after a failure.
int dmmdat(const char* memenv, const char* objname, char* create_date, char* create_time, char* lastmod_date,
           char* lastmod_time, int* ier, std::size_t memenv_len, std::size_t objname_len, std::size_t create_date_len,
           std::size_t create_time_len, std::size_t lastmod_date_len, std::size_t lastmod_time_len);

// ---- user query cursor
// Runs the first length characters of the host's select (4069 at most) through the cursor
// DMUQRYC, its n columns fetched with the types and lengths given, side by side in a row of
// their lengths' sum: mode 0 the first row into out and the row count into stacks[0], 1 every
// row end to end into out (as far as out holds) and the count into stacks[0], 3 column k pushed
// on the host stack stacks[k], 5 the row pushed on stacks[0] (a stack handle of 0 is made, of
// the column's length), any other only counted. 36 without storage for the row, 16267 for a
// column count outside 1 to 256 or a length outside 1 to 32767; a stack's failure its code.
int dmuqryc(const int* length, const char* select, const int* n, const int* lengths, const int* types,
            const int* mode, int* stacks, char* out, int* ier, std::size_t select_len, std::size_t out_len);

// ---- lock listing
// The objects locked in the environment, one entry per distinct name, identifier and component
// reference of its lock rows, in the order of the names: at most maxn of them (names 27
// characters, identifiers 8), n written. Entries written before a failure stay.
int dmgglk(const char* environment, const int* maxn, int* n, char* names, char* coids, char* comprefs, void* dbca,
           int* ier, std::size_t environment_len, std::size_t names_len, std::size_t coids_len,
           std::size_t comprefs_len);

// ---- catalogue version and responsible
// The version, responsible and last modification (19 characters) of the object in the catalogue
// table of its kind (0 VELKA_DETAIL, 1 VELKA_MODEL, 2 VELKA_PLOT), read on the caller's one
// communication area (720 bytes), which holds the database's error after a failure; 16267 for
// another kind.
int dmibsg(const int* kind, const char* coid, const char* compid, int* version, char* responsible, char* lastmod,
           void* dbca, int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t responsible_len,
           std::size_t lastmod_len);

// ---- column synonyms and project property formats
// Qualified tables are "environment.table". The columns of the qualified tables get the synonyms
// as their display formats; dmpdsy deletes one; dmpcin sets the table's "$INSERTS_" select of n
// columns (16410 for a column or table that is no name).
int dmpcsy(const int* n, const char* synonyms, const char* qtables, const char* columns, int* ier,
           std::size_t synonyms_len, std::size_t qtables_len, std::size_t columns_len);
int dmpdsy(const char* qtable, const char* column, int* ier, std::size_t qtable_len, std::size_t column_len);
int dmpcin(const int* n, const char* qtable, const char* columns, int* ier, std::size_t qtable_len,
           std::size_t columns_len);
// Both for the property definitions of the current project in the environment: nprop their
// number; qtables (20 of 27 characters) their tables when there are at most 20.
int dmpepm(const char* environment, const char* pset, int* nprop, char* qtables, int* ier,
           std::size_t environment_len, std::size_t pset_len, std::size_t qtables_len);

// ---- replay of prepared statements
// Prepares, executes and purges one after the other the statements listed in the host work area
// "DATMGT03"; free 1 frees the area after a complete replay. 21110 for an area that is missing,
// not of its kind, too short or whose list does not fit in it (nothing is run then); 16264 for a
// duplicate key.
int dmbrop(const int* free, int* ier);

// ---- prepared insert and update statements (texts only; nothing runs)
// The insert or update statement rewritten as a PREPARE statement of that name (a name the
// host's name test accepts) over the table's insert or update view macro; kind 1 insert, 2
// update. 16410 for any other statement or a result that does not fit.
int dmmxor(const char* statement, const char* name, char* result, int* kind, int* ier, std::size_t statement_len,
           std::size_t name_len, std::size_t result_len);
// The value the statement gives the column, taken out into value and replaced by a marker "?"
// in result; verb 1 insert, 2 update, 3 select, 4 delete; found 1 when a value was taken out.
int dmmord(const char* statement, const char* column, char* result, char* value, int* verb, int* found, int* ier,
           std::size_t statement_len, std::size_t column_len, std::size_t result_len, std::size_t value_len);
// ---- macros
// Runs the macro of the name (27 characters) from the macro table of the front end's owner,
// command after command, until its stream is exhausted. A name or owner that is no name: 16410.
int dmcex(const char* name, int* ier, std::size_t name_len);
// Runs the macro of the environment: the one ZPR names, else the one of its row of the user
// profile, else the one named as the environment.
int dmcpro(const char* environment, int* ier, std::size_t environment_len);

// ---- map queries
// The 16-character host attribute text of a column of an object's component: the attribute
// service of the type that the keyword map and the project map both give (1 to 4), for the
// project map's attribute number. found (one byte) is set when kwtext was filled.
int dmevkw(const char* coname, const char* compname, const char* column, char* kwtext, char* found, void* dbca,
           int* ier, std::size_t coname_len, std::size_t compname_len, std::size_t column_len,
           std::size_t kwtext_len);
// The file and member of the first model map row of the object name and identifiers. On entry
// cmember names the model in the report of no row (30381).
int dmermd(const char* coname, const char* coid, const char* compid, char* cfile, char* cmember, void* dbca, int* ier,
           std::size_t coname_len, std::size_t coid_len, std::size_t compid_len, std::size_t cfile_len,
           std::size_t cmember_len);
// The type code of the detail row, through the select view the current environment defined;
// no row is a failure.
int dmebrt(const char* coid, const char* compid, char* ctype, void* dbca, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t ctype_len);

// ---- distinct values
// The number of distinct values of the column in the table's select view, the environment made
// the dictionary's current one (and left so); dmerqa also gives each value, 70 characters,
// blank-padded, in the order fetched: values must have room for all of them. A column that is
// no name: 16410.
int dmenqa(const char* environment, const char* table, const char* column, int* count, void* dbca, int* ier,
           std::size_t environment_len, std::size_t table_len, std::size_t column_len);
int dmerqa(const char* environment, const char* table, const char* column, int* count, char* values, void* dbca,
           int* ier, std::size_t environment_len, std::size_t table_len, std::size_t column_len,
           std::size_t values_len);

}  // extern "C"
