#pragma once
// PDHOSTIF, the host's data-management interface and project properties: its entry routines in
// the host calling convention. Names are blank-padded: projects 80, environments and links 8,
// attributes 18, property attributes (attribute instances) 70, row identifier texts 42.
#include <cstddef>

extern "C" {

// ---- property sessions, the project and the checkpoint
int gpinit(int* ier);
int gpiend(int* ier);
// mode 1 opens a session, 0 closes one; any other mode is taken (and left) as 1.
int gpisas(int* mode, int* ier);
int gpircd(int* ier);
int gpidcd(int* ier);
int gpicom(int* ier);
int gpirol(int* ier);
int gpiqpj(char* project, char* code, int* loaded, int* ier, std::size_t project_len, std::size_t code_len);
int gpicpj(const char* project, char* code, int* loaded, int* ier, std::size_t project_len, std::size_t code_len);

// ---- definitions
int gpiqpt(const char* environment, int* flag, int* ier, std::size_t environment_len);
int gpiqpa(char* attribute, char* link, int* count, int* ier, std::size_t attribute_len, std::size_t link_len);
int gpiqpp(const char* row, char* attribute, int* count, int* found, int* ier, std::size_t row_len,
           std::size_t attribute_len);
int gpifpa(const char* row, char* attribute, char* link, int* ier, std::size_t row_len, std::size_t attribute_len,
           std::size_t link_len);
int gpigpa(char* row, int* ier, std::size_t row_len);
int gpinpt(int* count, int* ier);
int gpinpa(const char* attribute, const char* link, int* count, int* ier, std::size_t attribute_len,
           std::size_t link_len);
int gpinpr(const char* environment, int* count, int* ier, std::size_t environment_len);
// Listings: count (or capacity) is the room of the arrays on entry.
int gpilpt(const int* capacity, char* types, int* count, int* ier, std::size_t types_len);
int gpilpa(int* count, char* names, int* values, int* types, char* units, int* ier, std::size_t names_len,
           std::size_t units_len);
int gpilpr(int* count, char* names, int* lows, int* highs, char* links, char* tables, char* columns, int* ier,
           std::size_t names_len, std::size_t links_len, std::size_t tables_len, std::size_t columns_len);

// ---- property values of rows (42-character row identifier texts)
// The n values (names 18, stored texts 255) as the row's long field.
int gpiwvv(const char* row, const int* n, const char* names, const char* texts, const int* lengths,
           const int* types, const int* indicators, const int* ranges, int* ier, std::size_t row_len,
           std::size_t names_len, std::size_t texts_len);
// The row's values as texts of 512: mode 1 display, 2 literals, else as stored (a positive mode
// other than 1 and 2 becomes 0). n is the room of the arrays.
int gpirvv(const char* row, int* mode, const int* n, char* names, char* texts, int* lengths, int* types,
           int* indicators, int* ier, std::size_t row_len, std::size_t names_len, std::size_t texts_len);
// The same for the property block of an element of the current model; a mode above 2 reads
// the stored texts, the caller's mode left as it is. 1726 (parameter 158) without a block.
int gpirvd(const int* elem, const int* mode, const int* n, char* names, char* texts, int* lengths, int* types,
           int* indicators, int* ier, std::size_t names_len, std::size_t texts_len);
// Described as gpipvv does; an element of a type other than 94, 78, 79 and 1000 gets 27 with the
// element, its type and subtype.
int gpipvd(const int* elem, char* attribute, char* link, int* count, int* second, int* ier,
           std::size_t attribute_len, std::size_t link_len);
int gpipvv(const char* row, char* attribute, char* link, int* count, int* second, int* ier, std::size_t row_len,
           std::size_t attribute_len, std::size_t link_len);
int gpidvv(const char* row, int* found, int* ier, std::size_t row_len);
int gpinvr(const char* row, const char* link, char* attribute, int* count, int* values, int* ier,
           std::size_t row_len, std::size_t link_len, std::size_t attribute_len);
int gpiivr(const char* row, const char* link, const char* name, const char* text, int* number, int* ier,
           std::size_t row_len, std::size_t link_len, std::size_t name_len, std::size_t text_len);
// n of -1 deletes all the row's values.
int gpidvr(const char* row, const char* link, const int* n, const int* list, int* ier, std::size_t row_len,
           std::size_t link_len);
int gpilvr(int* mode, const int* n, const char* names, const char* row, const char* link, char* texts,
           int* ranges, int* ier, std::size_t names_len, std::size_t row_len, std::size_t link_len,
           std::size_t texts_len);
int gpicvv(const char* row, const int* n, const char* names, const char* texts, int* ier, std::size_t row_len,
           std::size_t names_len, std::size_t texts_len);

// ---- administration
int gpiwpr(const char* attribute, const char* environment, const char* link, const char* table, const char* column,
           int* ier, std::size_t attribute_len, std::size_t environment_len, std::size_t link_len,
           std::size_t table_len, std::size_t column_len);
int gpiwpa(const char* instance, const int* value, const char* attribute, const char* link, const int* type,
           int* ier, std::size_t instance_len, std::size_t attribute_len, std::size_t link_len);
int gpidpt(int* ier);
int gpidpr(const char* attribute, const char* environment, const char* link, int* result, int* ier,
           std::size_t attribute_len, std::size_t environment_len, std::size_t link_len);
int gpidpa(const char* attribute, const char* link, int* result, int* ier, std::size_t attribute_len,
           std::size_t link_len);
int gpiapr(const int* count, const char* names, const char* environment, const char* table, const char* column,
           int* result, int* ier, std::size_t names_len, std::size_t environment_len, std::size_t table_len,
           std::size_t column_len);
int gpiapa(const char* attribute, const int* value, const char* link, int* ier, std::size_t attribute_len,
           std::size_t link_len);

}  // extern "C"

extern "C" {

// ---- the host's data-management session
// DBNAME blank: the default database. IFROLL 1 to 99.
int gdidba(const char* dbname, const int* ifroll, int* ier, std::size_t dbname_len);
// DBNAME receives the database that was connected.
int gdedba(char* dbname, int* ier, std::size_t dbname_len);
int gdienv(const char* env, int* ier, std::size_t env_len);
int gdiend(int* ier);
int gdcsta(char* dictionary, char* current, char* project, std::size_t dictionary_len, std::size_t current_len,
           std::size_t project_len);
int gdcnxt(int* flag, int* ier);
// KIND 1 or 2; the second, then the first communication area of the pair.
int gdcerr(const int* kind, const void* second, const void* first, int* ier);

}  // extern "C"

extern "C" {

// ---- parts of a query result that the panel module keeps (labels of 19 characters)
int gdenip(const char* result, int* count, int* ier, std::size_t result_len);
int gdeoip(const char* result, const int* part, char* label, int* ier, std::size_t result_len,
           std::size_t label_len);
// capacity: the room of tables (18 each) and rows.
int gdenva(const char* part, const int* capacity, int* count, char* tables, int* rows, int* ier,
           std::size_t part_len, std::size_t tables_len);
// format: 0 to 6, 10 to 16 or 20 to 26. value receives items * width bytes of the row.
int gderva(const char* part, const int* format, const int* items, const int* width, const char* table,
           const int* row, int* written, const char* column, char* flag, int* length, int* reserved, void* value,
           int* ier, std::size_t part_len, std::size_t table_len, std::size_t column_len, std::size_t flag_len);

}  // extern "C"

extern "C" {

// ---- queries of stored queries, work identifiers and conditions (environments and owners 8,
// query, work and result identifiers 19, table and condition names 18)
int gdqnoq(const char* env, const char* owner, const char* query, int* count, char* flag, int* ier,
           std::size_t env_len, std::size_t owner_len, std::size_t query_len, std::size_t flag_len);
int gdqnao(const char* env, const char* owner, const char* query, const int* capacity, int* count, char* flag,
           char* names, int* integers, int* ier, std::size_t env_len, std::size_t owner_len, std::size_t query_len,
           std::size_t flag_len, std::size_t names_len);
int gdqlao(const char* env, const char* owner, const char* query, const int* capacity, const char* name, int* count,
           char* flag, char* names, int* first, int* second, int* ier, std::size_t env_len, std::size_t owner_len,
           std::size_t query_len, std::size_t name_len, std::size_t flag_len, std::size_t names_len);
// visibility "A", "P" (owner "C_QLMA" only) or "B".
int gdqilo(const char* env, const char* owner, const char* visibility, const int* kind, const char* query,
           const char* name, const int* count, const char* names, const int* first, const int* second, int* third,
           int* ier, std::size_t env_len, std::size_t owner_len, std::size_t visibility_len, std::size_t query_len,
           std::size_t name_len, std::size_t names_len);
int gdqwud(const char* env, const char* owner, const char* query, char* work, int* ier, std::size_t env_len,
           std::size_t owner_len, std::size_t query_len, std::size_t work_len);
int gdqwva(const char* work, const int* per_value, const char* condition, const int* count, const int* width,
           const char* names, const char* first, const char* second, const int* lengths, const char* values,
           int* ier, std::size_t work_len, std::size_t condition_len, std::size_t names_len, std::size_t first_len,
           std::size_t second_len, std::size_t values_len);
int gdqcva(const char* work, const int* per_value, const char* condition, const int* count, const int* width,
           const char* names, const char* first, const char* second, const int* lengths, const char* values,
           const int* position, int* ier, std::size_t work_len, std::size_t condition_len, std::size_t names_len,
           std::size_t first_len, std::size_t second_len, std::size_t values_len);
int gdqdva(const char* work, int* ier, std::size_t work_len);
int gdqeql(const char* query, const char* work, char* result, int* ier, std::size_t query_len, std::size_t work_len,
           std::size_t result_len);
int gdqcud(const char* work, char* env, char* owner, char* query, int* ier, std::size_t work_len,
           std::size_t env_len, std::size_t owner_len, std::size_t query_len);

// ---- attributes of a table, the relation module and the count of parts
int gdqnat(const char* env, const char* table, int* count, int* ier, std::size_t env_len, std::size_t table_len);
int gdqnat2(const char* env, const char* table, int* count, int* ier, std::size_t env_len, std::size_t table_len);
int gdqidt(const char* env, const char* first, const char* second, const char* text, const char* a, const char* b,
           const int* i, const int* j, int* ier, std::size_t env_len, std::size_t first_len, std::size_t second_len,
           std::size_t text_len, std::size_t a_len, std::size_t b_len);
int gdmext(const char* name, int* ier, std::size_t name_len);
// Stores count as "$NPART_RESULT" of the pool "GLOBAL".
int gdpart(const int* count, int* ier);

}  // extern "C"

extern "C" {

// ---- projects, environments and databases of the dictionary. A count routine leaves its list in
// a work area that the matching list routine copies out and deletes.
int gdqnpr(int* count, int* ier);
int gdqlpr(const int* count, char* names, int* ier, std::size_t names_len);  // 80 each
int gdqnev(const char* project, int* count, int* ier, std::size_t project_len);
int gdqlev(const int* count, char* names, int* ier, std::size_t names_len);  // 27 each
// A host stack of 26-byte elements: database name (18), then its second field (8).
int gdqldb(int* stack, int* elements, int* ier);

}  // extern "C"

extern "C" {

// ---- the attribute names (18 each) and values (512 each) of one row, by COID and COMPID (8 each)
int gdqatt(const char* env, const char* table, const char* coid, const char* compid, const int* option, char* names,
           char* values, int* ier, std::size_t env_len, std::size_t table_len, std::size_t coid_len,
           std::size_t compid_len, std::size_t names_len, std::size_t values_len);
int gdqatt2(const char* env, const char* table, const char* coid, const char* compid, const int* option,
            char* names, char* values, int* ier, std::size_t env_len, std::size_t table_len, std::size_t coid_len,
            std::size_t compid_len, std::size_t names_len, std::size_t values_len);
// In display form, each of the first count values quoted.
int gdqatt3(const char* env, const char* table, const char* coid, const char* compid, const int* count,
            char* names, char* values, int* ier, std::size_t env_len, std::size_t table_len, std::size_t coid_len,
            std::size_t compid_len, std::size_t names_len, std::size_t values_len);

// Writes the model of a slot from the description the host keeps with it: flags (4) say what
// was created or updated, coid and compid (8) name the object row written.
int gdwpm2(const int* model, int* flags, char* coid, char* compid, int* ier, std::size_t coid_len,
           std::size_t compid_len);
int dmwpm2(const int* model, int* flags, char* coid, char* compid, int* ier, std::size_t coid_len,
           std::size_t compid_len);

}  // extern "C"

extern "C" {

// ---- link status of models stored in the database (model: the host's model number). Keys 24
// (ENTITY_ID_1, ENTITY_ID_2, ENTITY_KEY), nicknames 80, types 8 (blank for an entity); the
// date and time words of an item are yyyymmdd and hhmmss.
int gdvstrt(const int* model, int* ier);
// mode: 0 no export, 1 model to model, 2 other, 3 all.
int gdvmod(const int* model, const char* destination, int* mode, std::size_t destination_len);
int gdvsln3(const int* model, const int* count1, const int* count2, const char* keys, const char* nicknames,
            const int* dates, const int* times, const char* types, int* ier, std::size_t keys_len,
            std::size_t nicknames_len, std::size_t types_len);
int gdvend(const int* model, int* ier);
// The instance rows of one type (8): components by COID, COMPID, environment (8 each), table (18),
// and the date (6, YY.DDD) and time (8, hh.mm.ss) the model recorded for each.
int gdvsln(const int* model, const char* type, const int* count, const char* coids, const char* compids,
           const char* environments, const char* tables, const char* dates, const char* times, int* ier,
           std::size_t type_len, std::size_t coids_len, std::size_t compids_len, std::size_t environments_len,
           std::size_t tables_len, std::size_t dates_len, std::size_t times_len);
int gdmwri(const int* model, const int* value, int* ier);
// ---- object writes
// Prepares the model write a query panel described: the master and object tables, their value
// counts, their values (at most capacity, 512 each) and the storage place (263).
int gdpwmo(const char* table, const int* capacity, char* master, char* object, int* nbmst, int* nbobj,
           char* values, char* place, int* ier, std::size_t table_len, std::size_t master_len, std::size_t object_len,
           std::size_t values_len, std::size_t place_len);
// Names 18 and texts 512 characters (the SQL literals of the values), the master columns first;
// flags receives 4 integers, coid and compid the object row's identifiers. A name that the host's
// text check refuses gives 16410 with the check's code and the name; a refused text 16412.
int gdwpmo(const int* model, const int* nmas, const int* nobj, const char* names, const char* texts,
           const char* owner, const char* master, const char* object, const char* place, int* flags, char* coid,
           char* compid, int* ier, std::size_t names_len, std::size_t texts_len, std::size_t owner_len,
           std::size_t master_len, std::size_t object_len, std::size_t place_len, std::size_t coid_len,
           std::size_t compid_len);
int gdwppr(const int* nmas, const int* nobj, const char* names, const char* texts, const char* owner,
           const char* master, const char* object, int* flags, char* coid, char* compid, int* ier,
           std::size_t names_len, std::size_t texts_len, std::size_t owner_len, std::size_t master_len,
           std::size_t object_len, std::size_t coid_len, std::size_t compid_len);
// A document: its names are tested, its texts not.
int gdwpdo(const int* nmas, const int* nobj, const char* names, const char* texts, const char* owner,
           const char* master, const char* object, const char* place, int* flags, char* coid, char* compid, int* ier,
           std::size_t names_len, std::size_t texts_len, std::size_t owner_len, std::size_t master_len,
           std::size_t object_len, std::size_t place_len, std::size_t coid_len, std::size_t compid_len);
// An external object (a symbol, section, tool or detail) of the model's element; its texts refused
// give 16411 with the column's position. The object is then described for its long-field write.
int gdwpex(const int* model, const int* element, const int* nmas, const int* nobj, const char* names,
           const char* texts, const char* owner, const char* master, const char* object, const char* place,
           int* flags, char* coid, char* compid, int* ier, std::size_t names_len, std::size_t texts_len,
           std::size_t owner_len, std::size_t master_len, std::size_t object_len, std::size_t place_len,
           std::size_t coid_len, std::size_t compid_len);
// One link row from the first object to the second, of a kind, with a text of text_len characters
// (at most 254 are kept). 16410 "LEN USER" for a negative length with a text; 16420 for the kinds
// VLKMD, VLKDD and VLKPM, and for VLKASS without text.
int gdwrre(const char* env, const char* table, const char* coid, const char* compid, const char* env2,
           const char* table2, const char* coid2, const char* compid2, const char* kind, const int* text_len,
           const char* text, const char* f1, const char* f2, const char* f3, int* ier, std::size_t env_len,
           std::size_t table_len, std::size_t coid_len, std::size_t compid_len, std::size_t env2_len,
           std::size_t table2_len, std::size_t coid2_len, std::size_t compid2_len, std::size_t kind_len,
           std::size_t text_size, std::size_t f1_len, std::size_t f2_len, std::size_t f3_len);
// Completes the pending part or table write.
int gdwprt(int* ier);
// The long field of the pending document write from the records (the last of last bytes).
int gdwdoc(const int* records, const int* length, void* data, const void* unused, int* ier);
int gdwdoc2(const int* records, const int* length, const int* last, void* data, const void* unused, int* ier);
// ---- identifiers of stored objects (COID, COMPID and environments 8, tables 18, row identifier
// texts 42)
// ier 0 when the conditions select one model, 2 for none, 1 for more than one (the identifiers of
// the second row then); true only for a database failure.
int gdroid2(const char* env, const char* part_condition, const int* part_length, const char* model_condition,
            const int* model_length, char* coid, char* compid, int* ier, std::size_t env_len,
            std::size_t part_condition_len, std::size_t model_condition_len, std::size_t coid_len,
            std::size_t compid_len);
int gdugid(const char* coid, const char* compid, const char* env, const char* table, char* text, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len,
           std::size_t text_len);
int gduqid(const char* text, char* coid, char* compid, char* env, char* table, int* ier, std::size_t text_len,
           std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len);
// The profile (30) of the environment compiled into the table and column stacks.
int gdrprf(const char* env, const char* profile, int* tables, int* columns, int* ier, std::size_t env_len,
           std::size_t profile_len);
// The session's last two communication areas (720 bytes each): kind 1 with both, 2 with the first only.
int gdrerr(int* kind, void* second, void* first, int* ier);

}  // extern "C"

extern "C" {

// ---- the read variants of the panel queries (as GDQNOQ, GDQNAO, GDQLAO and GDQILO)
int gdrnoq(const char* env, const char* owner, const char* query, int* count, char* flag, int* ier,
           std::size_t env_len, std::size_t owner_len, std::size_t query_len, std::size_t flag_len);
int gdrnao(const char* env, const char* owner, const char* query, const int* capacity, int* count, char* flag,
           char* names, int* integers, int* ier, std::size_t env_len, std::size_t owner_len, std::size_t query_len,
           std::size_t flag_len, std::size_t names_len);
int gdrlao(const char* env, const char* owner, const char* query, const int* capacity, const char* name, int* count,
           char* flag, char* names, int* ier, std::size_t env_len, std::size_t owner_len, std::size_t query_len,
           std::size_t name_len, std::size_t flag_len, std::size_t names_len);
// visibility "A", "P" (owner "C_QLMA" only) or "B".
int gdrilo(const char* env, const char* owner, const char* visibility, const int* integer, const char* query,
           const char* name, const int* count, const char* names, int* ier, std::size_t env_len,
           std::size_t owner_len, std::size_t visibility_len, std::size_t query_len, std::size_t name_len,
           std::size_t names_len);

}  // extern "C"

extern "C" {

// ---- deletion of a stored object; an object of the environment's master table goes with its
// structure
int gddobj(const char* coid, const char* compid, const char* env, const char* table, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len);

}  // extern "C"

extern "C" {

// ---- what the host keeps about a stored model (kind 1) or its detail of a number (kind 2)
// The identifiers, environment and table; GDROID1 takes a model's storage reference also for
// number 0, GDROID only for a number above 0.
int gdroid(const int* model, const int* kind, const int* number, char* coid, char* compid, char* env, char* table,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len);
int gdroid1(const int* model, const int* kind, const int* number, char* coid, char* compid, char* env, char* table,
            int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len);
// The values (512 each) of the first parts names (18 each) in the part row and of the next
// objects names in the object row.
int gdrval(const int* model, const int* kind, const int* number, const int* parts, const int* objects,
           const char* names, char* env, char* part_table, char* object_table, char* values, int* ier,
           std::size_t names_len, std::size_t env_len, std::size_t part_table_len, std::size_t object_table_len,
           std::size_t values_len);

}  // extern "C"

extern "C" {

// ---- the database function panel (not entries of the module, but GDNEXT). A function text is
// count lines of length characters; the batch pool "C_BATCH%" carries its settings to the run.
int dqqft5(const char* text, const int* length, const int* count, int* ier, std::size_t text_len);
int dqf5ru(int* ier);
// The object after position of the last run's result of a kind (18): environment 8, table 18,
// COID and COMPID 8; remaining -1 past the end. A position of 0 or below builds the list anew.
int gdnext(int* position, const char* kind, char* env, char* table, char* coid, char* compid, int* remaining,
           int* ier, std::size_t kind_len, std::size_t env_len, std::size_t table_len, std::size_t coid_len,
           std::size_t compid_len);
int dqnext(int* position, const char* kind, char* env, char* table, char* coid, char* compid, int* remaining,
           int* ier, std::size_t kind_len, std::size_t env_len, std::size_t table_len, std::size_t coid_len,
           std::size_t compid_len);
// The attribute names and values of one stored object in the order of the panel's rename lists:
// count 1 of the environment's master table, then count 2 of the object's table. Entries of 256
// characters, 512 for an option of 512 or more; option 0, 256, 512 as stored, 1, 257, 513 for
// display, any other as literals. Past the capacity only the counts are given.
int dqrena(const char* env, const char* table, const char* coid, const char* compid, const int* capacity,
           const int* option, int* count1, int* count2, char* names, int* types, int* lengths, int* indicators,
           char* values, int* ier, std::size_t env_len, std::size_t table_len, std::size_t coid_len,
           std::size_t compid_len, std::size_t names_len, std::size_t values_len);

}  // extern "C"

extern "C" {

// ---- the read variants of the database function panel
// The function text of count lines of length characters handed to the panel; negative counts
// are refused.
int gdrft5(const char* text, const int* length, const int* count, int* ier, std::size_t text_len);
// The attributes of a stored object as DQRENA reads them (option 1, 257 or 513 only), renamed by
// the panel's rename lists when both counts fit the capacity.
int gdrena(const char* env, const char* table, const char* coid, const char* compid, const int* capacity,
           const int* option, int* count1, int* count2, char* names, int* types, int* lengths, int* indicators,
           char* values, int* ier, std::size_t env_len, std::size_t table_len, std::size_t coid_len,
           std::size_t compid_len, std::size_t names_len, std::size_t values_len);

}  // extern "C"

extern "C" {

// ---- the size of a stored object's data: the steps of its long field, the greatest and
// (GDRDSI2) the last length of a step's first record
int gdrdsi(const char* coid, const char* compid, const char* env, const char* table, int* steps, int* greatest,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len);
int gdrdsi2(const char* coid, const char* compid, const char* env, const char* table, int* steps, int* greatest,
            int* last, int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t env_len,
            std::size_t table_len);

}  // extern "C"

extern "C" {

// ---- a stored document: at most maximum lines of line_length characters from line first on,
// into lines (no more than its length holds); count receives the number read
int gdrdoc(const char* coid, const char* compid, const char* env, const char* table, const int* first,
           const int* maximum, const int* line_length, char* lines, int* count, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len, std::size_t lines_len);

}  // extern "C"
