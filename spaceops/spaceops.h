#pragma once
// SPACEOPS, the space requests: its entry routines in the host calling convention. Identifiers are
// 8 bytes, environments 8 characters, tables 18 (30 where said), column names 18 each. A volume is
// six reals: xmin, xmax, ymin, ymax, zmin, zmax. Host stacks are handles of the host's stacks.
#include <cstddef>

extern "C" {

// Rolls the current transaction back; always 0.
int csbrbk();

// One SELECT of count columns (each 18 characters) from the table of the environment (all blanks:
// the table's first 27 characters alone), with cond_len characters of condition, at most max rows.
// Each column comes back as a stack of values and a stack of 4-byte indicators, one element per row;
// no stacks when no row was fetched or the call failed. Mode 1 runs inside the database layer.
int csbtsel(const int* mode, const char* env, const char* table, const char* columns, const int* count,
            const char* cond, const int* cond_len, const int* spare, const int* max, int* rows, int* values,
            int* indicators, int* ier, std::size_t env_len, std::size_t table_len, std::size_t column_len,
            std::size_t cond_size);
// The same with parameter markers in the condition, their values in the input descriptor area.
int csbtsel1(const int* mode, const char* env, const char* table, const char* columns, const int* count,
             const char* cond, const int* cond_len, const int* spare, const int* max, int* rows, int* values,
             int* indicators, int* ier, const char* input, const int* spare2, std::size_t env_len,
             std::size_t table_len, std::size_t column_len, std::size_t cond_size, std::size_t input_len);

// The statement that writes six volume columns of a row with the values (or, CSBBVNC, sets them to
// null; option "R" on BOUNDING_BOX also marks the row valid and clears its map) into the buffer,
// and the position of its last character. Always 0.
int csbbvuc(const char* coid, const char* compid, const char* env, const char* table, const char* columns,
            const double* values, char* statement, int* end, int* ier, std::size_t coid_len,
            std::size_t compid_len, std::size_t env_len, std::size_t table_len, std::size_t column_len,
            std::size_t statement_len);
int csbbvnc(const char* coid, const char* compid, const char* env, const char* table, const char* columns,
            const char* option, char* statement, int* end, int* ier, std::size_t coid_len, std::size_t compid_len,
            std::size_t env_len, std::size_t table_len, std::size_t column_len, std::size_t option_len,
            std::size_t statement_len);
// The reference box of a part: the aggregates of its models' volume columns (restricted by the
// condition), widened by its recorded BOUNDING_BOX boxes; null 1 when there is none.
int csbcref(const int* mode, const char* coid, const char* env, const char* table, const char* items,
            const char* cond, const int* cond_len, double* box, int* null, int* ier, std::size_t coid_len,
            std::size_t env_len, std::size_t table_len, std::size_t item_len, std::size_t cond_size);
// Six floating-point columns of the row (coid, compid); null 1 when there is no row or one is null.
int csbgetv(const int* mode, const char* coid, const char* compid, const char* env, const char* table,
            const char* columns, double* values, int* null, int* ier, std::size_t coid_len, std::size_t compid_len,
            std::size_t env_len, std::size_t table_len, std::size_t column_len);

// The named columns (a stack of 18-character names, with stacks of the expected SQL types and display
// widths, 4-byte big-endian integers) of the rows (coid, compid) of a table of an environment: every
// value as text, eltsize bytes, into the output stack (freed, handle 0, when no row was found).
int csbqatf(const char* env, const char* table, const char* coid, const char* compid, const int* names,
            const int* types, const int* widths, const int* eltsize, int* out, int* ier, std::size_t env_len,
            std::size_t table_len, std::size_t coid_len, std::size_t compid_len);

// The volume update after an object of the product structure was stored: a VELKA_MODEL row (its
// model read into the session, or given, CSBUBB1), a PART_LIST row, or any other (nothing but the
// commit). CSBUBB2 hands back the name of the model's temporary file (255 characters).
int csbubb(const char* coid, const char* compid, const char* env, const char* table, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len);
int csbubb1(const int* model, const char* coid, const char* compid, const char* env, const char* table, int* ier,
            std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len);
int csbubb2(const char* coid, const char* compid, const char* env, const char* table, char* file, int* ier,
            std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len,
            std::size_t file_len);

// The environments an environment clause selects ("ALL", "ALL EXCEPT names", or names) among the
// part-list environments of the projects, into the stack (8-character names; created when 0).
// A refused clause answers 0 with ier 1 (when it was 0).
int csbrenv(const char* text, const int* text_len, int* result, int* count, int* ier, std::size_t text_size);

// The volume of a part from its PART_LIST row in the environment; null 1 when any column is null.
// 16278 when the part has no row there.
int csbrvop(const char* env, const char* part, double* volume, int* null, int* ier, std::size_t env_len,
            std::size_t part_len);
// The lock of the object on its model referenced: found 1 with the lock row's $COMPID and its
// owner, else found 0 and both left as they were.
int csbrlok(const char* env, const char* object, const char* referenced, int* found, char* component, char* user,
            int* ier, std::size_t env_len, std::size_t object_len, std::size_t referenced_len,
            std::size_t component_len, std::size_t user_len);

// The children of the current entry's parent (of the current entry when it has none) that are
// linked to an assembly instance and of type 1, 10, 11 or -1: new stacks of their 4-byte handles
// and types, the instances handed to the host's grouping.
int csbslnk(const void* spare, int* entries, int* types, int* ier);
// For each listed entry but those of type -1: its model's part volume moved by its placement into
// the volume columns of its instance row in the current project (a part without a volume skipped).
int csbulnk(const void* spare, const int* entries, const int* types, int* ier);

// The volume columns of every instance of the part in the current project: the part's volume
// moved by the instance's placement.
int csbuvoi(const void* spare, const char* part, const double* volume, int* ier, std::size_t part_len);
// The parts of the list (8-byte identifiers) that have an instance in the current project, in
// the list's order, into a new stack.
int csbtsti(const void* spare, const int* parts, int* found, int* ier);

// Writes the instance rows of the listed session entries (4-byte handles, with their types: 1 and
// 11 written, 10 rewritten, -1 deleted, 0 left) through the host's extension-row writer, the
// application's write exit called around each. 16300 when the source is no usable session entry,
// 16731 for another type.
int csbwass(const int* source, const char* env, const int* entries, const int* types, int* ier, std::size_t env_len);

// The columns of a selection profile for each object of the list (8-byte $COID values), one text
// line per object ("***   NOT FOUND  ***" for an object without a row), with the profile's
// table and column lists: CSBCON2 the first table of "$RESULT_PART", CSBCON3 all tables of the
// caller's profile (30 characters) joined on $COID. An identifier stack of 0 gives no stacks.
int csbcon2(const char* env, const int* ids, int* results, int* tables, int* columns, int* ier, std::size_t env_len);
int csbcon3(const char* profile, const char* env, const int* ids, int* results, int* tables, int* columns, int* ier,
            std::size_t profile_len, std::size_t env_len);
// The rows of the caller's table and column lists for each ($COID, $COMPID) pair: all rows as text
// lines, the $COID of each, and the number of rows of each pair, in three new stacks.
int csbcon8(const char* env, const int* ids, const int* tables, const int* columns, int* results, int* counts,
            const int* compids, int* keys, int* ier, std::size_t env_len);

// The instances of the current project (optionally only of parts of the environment), restricted
// by the zone, discipline and name condition fragments (length 0: none), ordered by name: their
// $COMPID, the name's environment and the placed part, 8 bytes each, into three stacks.
int csbxqry(const int* envflag, const char* env, const char* zone, const int* zone_len, const char* disc,
            const int* disc_len, const char* name, const int* name_len, int* result1, int* result2, int* result3,
            int* ier, std::size_t env_len, std::size_t zone_size, std::size_t disc_size, std::size_t name_size);
// The condition fragments (2048 characters, their length) of zone boxes (at most 10; mode 1
// inside, else overlapping), of disciplines and of conditions on the placed parts' columns.
int csbqryz(const int* boxes, const int* zonemode, char* text, int* len, int* ier, std::size_t text_len);
int csbqryd(const int* discs, const int* unassigned, const int* discmode, char* text, int* len, int* ier,
            std::size_t text_len);
int csbqryn(const char* env, const int* cols, const int* types, const int* ops, const int* values,
            const int* lengths, char* text, int* len, int* ier, std::size_t env_len, std::size_t text_len);
// The assembly content query; 20106 when it finds nothing.
int csbqry(const int* envflag, const char* env, const int* zones, const int* zonemode, const int* discs,
           const int* discmode, const int* unassigned, const int* namecols, const int* nametypes, const int* nameops,
           const int* namevalues, const int* namelengths, int* result1, int* result2, int* result3, int* ier,
           std::size_t env_len);

// A lock of the model (compref) of the object, or of the link (compref: the instance) of the
// object, owned by the database user or (CSBLCK2, CSBLLK2) by resp; a link lock is committed.
int csblock(const char* env, const char* coid, const char* compref, int* ier, std::size_t env_len,
            std::size_t coid_len, std::size_t compref_len);
int csblck2(const char* resp, const char* env, const char* coid, const char* compref, int* ier, std::size_t resp_len,
            std::size_t env_len, std::size_t coid_len, std::size_t compref_len);
int csbllnk(const char* env, const char* coid, const char* compref, int* ier, std::size_t env_len,
            std::size_t coid_len, std::size_t compref_len);
int csbllk2(const char* resp, const char* env, const char* coid, const char* compref, int* ier, std::size_t resp_len,
            std::size_t env_len, std::size_t coid_len, std::size_t compref_len);
// Releases the model lock when the database user owns it (16294 when another does); every
// failure rolls the transaction back. CSBDELK deletes one lock row by its identifiers.
int csbdlok(const char* env, const char* coid, const char* compref, int* ier, std::size_t env_len,
            std::size_t coid_len, std::size_t compref_len);
int csbdelk(const char* env, const char* coid, const char* lockid, int* ier, std::size_t env_len,
            std::size_t coid_len, std::size_t lockid_len);

// One VERSION_CONTENT row of the table prefix.VERSION_CONTENT; true when its insert failed (the
// error in the caller's pair).
int csbins(const char* prefix, const int* plen, const char* coid, const char* compid, const char* version,
           const int* itemtype, const char* itemcompid, const char* itemenv, const char* itemcoid, const char* iteminfo,
           void* dbca, std::size_t prefix_len, std::size_t coid_len, std::size_t compid_len, std::size_t version_len,
           std::size_t itemcompid_len, std::size_t itemenv_len, std::size_t itemcoid_len, std::size_t iteminfo_len);
// A new version (8) of the object with its description (80), the current version of the session's
// assembly context; based_on not 0: based on the basis version (8), whose content rows are copied
// (20706 when it is missing). Commits at its end; dbca is the caller's pair.
int csbcnv(const int* based_on, const char* coid, const char* newid, const char* description, const char* basis,
           void* dbca, int* ier, std::size_t coid_len, std::size_t newid_len, std::size_t description_len,
           std::size_t basis_len);

// Every row of the caller's profile lists for each object; sorted on the column "$SORT_RESULT"
// names (then one row per object, the identifier stacks reordered alike). 16201 for an object
// without rows.
int csbcon6(const char* env, int* ids, int* ids2, int* ids3, const int* tables, const int* columns, int* results,
            int* ier, std::size_t env_len);
// The model rows of each object with their $COMPID and S_TYPE_REP, filtered by the types of
// "$CSB_REPRESENTATION" (nofilter 0) and, with "VERSIONING" YES and part objects, by the current
// version's content; with the row count of each object and each row's $COID.
int csbcon7(const char* env, const int* ids, const int* tables, const int* columns, const int* nofilter, int* results,
            int* counts, int* compids, int* types, int* keys, int* ier, std::size_t env_len);

// The model locks of the environment grouped by locked object: each object once with its number
// of locks, and per lock its $COMPREF, its row's $COMPID and its owner; all handles 0 without any.
int csbqmlo(const char* env, int* models, int* counts, int* refs, int* locks, int* owners, int* ier,
            std::size_t env_len);
// For each (object, component) pair whether it holds a model lock (1 or 0), and the lock row and
// owner of each locked one; appended to the stacks given, created when found is 0.
int csbqlo1(const char* env, const int* coids, const int* comprefs, int* found, int* lockids, int* owners, int* ier,
            std::size_t env_len);

// The locked models of the environment that the current project's assemblies instance: their
// "$RESULT_MODEL" rows with the lock owner appended, grouped per model and representation type
// (a model and a count per group, a lock row per row), and the profile's lists with the owner
// column appended.
int csblmlo(const char* env, int* tables, int* columns, int* rows, int* models, int* counts, int* locks, int* ier,
            std::size_t env_len);

// Queries of parts: for parallel lists of environments and part identifiers (8 each), the
// representation types (8) of their models, their part numbers (20), or their models (8) with a
// count per part, in new stacks; parts of consecutive entries of one environment are asked
// together by the workers, which create a stack given as 0 and append to one given.
int csbqrep(const int* envs, const int* ids, int* types, int* ier);
int csbqrp1(const char* env, const int* work, int* types, int* ier, std::size_t env_len);
int csbqprt(const int* envs, const int* ids, int* numbers, int* ier);
int csbqpr1(const char* env, const int* work, int* numbers, int* ier, std::size_t env_len);
int csbqmdl(const int* envs, const int* ids, int* counts, int* models, int* ier);
int csbqmd1(const char* env, const int* work, int* counts, int* models, int* ier, std::size_t env_len);
// The representation types and models of one part, in two new parallel stacks.
int csbqrp2(const char* env, const char* coid, int* types, int* models, int* ier, std::size_t env_len,
            std::size_t coid_len);
// The other models of the part with the representation type of the model; 0 when there is none.
int csbqmsu(const char* env, const char* coid, const char* compid, int* models, int* ier, std::size_t env_len,
            std::size_t coid_len, std::size_t compid_len);

// The rows the profile's lists name for each (model, part) pair: each row as a text line with its
// representation type and part, and one word 1 per pair, in four new stacks.
int csbqmda(const char* env, const int* ptables, const int* pcols, const int* compids, const int* coids, int* rows,
            int* permodel, int* types, int* parts, int* ier, std::size_t env_len);

// The parts of the environment whose PART_LIST row meets the conditions (87 characters each: an
// operator and literal values) on the columns (18 each); blank conditions are skipped, and in upper
// case unless "$CASE" begins with "STRING". Each part's $COID and the environment, or 0 and 0.
int csbqnam(const char* env, const int* cols, const int* conds, int* envsout, int* partids, int* spare, int* ier,
            std::size_t env_len);

// Of the current project's assembly instances: those whose part is linked to one of the
// disciplines (8-byte identifiers; 0: none given), or also (unassigned 1) to none, or only to none
// (no disciplines, unassigned 1): their $COMPID, the start of their name (8) and their part, in
// three parallel stacks, or three handles 0. Several disciplines: the stacks go to the host's
// instance print.
int csbqdis(const int* discs, const int* unassigned, int* instances, int* names, int* parts, int* ier);
// The instances of each listed part (8-byte identifiers, with a tag of 8 each beside them) in the
// current project, with the tag and the part of each; three handles 0 when there is none.
int csbqins(const int* tags, const int* refs, int* instances, int* tagsout, int* partsout, int* ier);
// Whether the discipline has links in the current project (linked 1 or 0).
int csbqldi(const char* disc, int* linked, int* ier, std::size_t disc_len);

// The zones of the current project (names 32, identifiers 8 and six stacks of limits; eight
// handles 0 when there is none), its disciplines (identifiers, discipline 10 and sub-discipline
// 10), the names of the listed discipline rows (no list: two empty stacks), and the disciplines
// linked to the part appended to the stack (created when 0, freed when this call finds none).
int csblisz(int* names, int* ids, int* xmin, int* xmax, int* ymin, int* ymax, int* zmin, int* zmax, int* ier);
int csbldis(int* ids, int* disc, int* sub, int* ier);
int csbnmdi(const int* in, int* disc, int* sub, int* ier);
int csbdism(const char* part, const void* spare, int* discids, int* ier, std::size_t part_len);

// Renames a zone (32) or a discipline (10 and 10) of the current project; writes the volume of a
// zone of the current project, or of a part's PART_LIST row in the environment.
int csbrzon(const char* zone, const char* name, int* ier, std::size_t zone_len, std::size_t name_len);
int csbrdis(const char* discipline, const char* disc, const char* sub, int* ier, std::size_t discipline_len,
            std::size_t disc_len, std::size_t sub_len);
int csbuvzo(const char* zone, const double* volume, int* ier, std::size_t zone_len);
int csbuvop(const char* env, const char* part, const double* volume, int* ier, std::size_t env_len,
            std::size_t part_len);

// Whether the current session entry is a model of the current project and environment; 20003
// when it is not, or when there is no current entry.
int csbqass(const void* spare, int* ier);
// The models the current project's assemblies instance: new stacks of their names (the component
// name up to its first dot, 8 characters) and identifiers, one pair per distinct row.
int csbqalp(int* names, int* refs, int* ier);
// found 1 when the model (coid) of the environment has a representation of the type, else 0.
int csbexrp(const char* env, const char* coid, const char* reptype, int* found, int* ier, std::size_t env_len,
            std::size_t coid_len, std::size_t reptype_len);
// Keeps in the three parallel stacks (8-byte elements) only the entries whose name is that of an
// entry of the session; names is freed when none is kept (b and c then stay as they were).
int csbeinl(const void* spare, int* names, int* b, int* c, int* ier);


// Assigns the part (its PART_LIST row) to each discipline of add and withdraws it from each of
// remove (stacks of 8-byte discipline identifiers of the current project, or 0): one link row of
// type "CSBDISCI" from the discipline's row per assignment.
int csbwrdm(const int* add, const int* remove, const char* name, const char* part, int* ier, std::size_t name_len,
            std::size_t part_len);
// The names (8 characters) of the session entries that hold a model, in a new stack (none when no
// entry does), after csbqass.
int csbsses(const void* spare, int* names, int* ier);
// The access mode (" RW " or " RO ") of each object of the list as the exit "CSERWRO" gives them
// in a new stack; " RW " for every object when the exit is missing or answers badly (warnings
// 101043 for a count that differs, 101044 for another text).
int csbrwro(const void* p1, const void* p2, void* a, void* b, int* list, void* c, int* modes, int* ier);


// Tells the exit "CSEPRWR" of the part (name, num) about to be written, with copies of the two
// lists; 101046 when it does not answer "YES". Its copy of listb takes listb's place when it
// changed it and kept the element count and size (another: warning 101050, listb kept).
int csbprwr(const void* p1, const void* p2, const char* name, const int* num, const int* lista, int* listb, int* ier,
            std::size_t name_len);


// Deletes the project (its row in the session's project table; with a mode not 0 found by
// S_COID_REF) with the zones, discipline links and disciplines of the environment it names, which
// comes back in envref; a project without its row deletes nothing. Failures are reported at once.
int csbdpro(char* envref, const char* id, int* ier, std::size_t envref_len, std::size_t id_len);
// Deletes a zone, a discipline with its links, or only the links, of the current project.
int csbdzon(const char* zone, int* ier, std::size_t zone_len);
int csbddis(const char* discipline, int* ier, std::size_t discipline_len);
int csbdldi(const char* discipline, int* ier, std::size_t discipline_len);


// The links of the model the user picks (dialogue object "A_MODEL"): the rows of its relations
// "POINTS_TOWARD.MODEL", "POINTED_BY.MODEL" and "POINTS_TOWARD.INSTANCE" that the multi-model
// session does not leave out, their four 8-byte fields in a5, a0, a1 and a6; a2 (20-byte), a3
// (44-byte) and a4 come back empty. Seven new stacks; a failure is reported at once.
int csbqlin(int* a0, int* a1, int* a2, int* a3, int* a4, int* a5, int* a6, int* ier);


// The result detail of the element selected in "ICUESP": the "$RESULT_DETAIL" columns of its
// stored row shown through the task module, its $COMPID and environment left in the dialogue
// information values "C_IND_PL" and "CUR_ENVI". Reports its failures (21132: the element has no
// stored row) and always gives 0.
int dmdiro();


// The stored models of the session, by session entry: for each entry with a model stored in the
// database (as the work area holds it), the entry, its number of stored models, 1 when its last
// model has storage kind 1 (else 0), the environment and $COID of its last stored model (stacks
// 1, 3, 4, 5, 6); the stored models and their $COMPID (stacks 2 and 7). No stacks when none.
int csbanss(const int* wa, int* entries, int* models, int* counts, int* kinds, int* envs, int* coids, int* compids,
            int* ier);

// Writes session model `model` as a part: its own row in "PART_LIST" under the name, then the
// stored part in the session in the model's place (newmodel: the host's number of it after). A
// model of the session is made active first when the active one is none (20301 when none can be);
// the former active model is active again after.
int csbinst(const int* wa, const int* model, const char* name, char* env, char* coid, char* compid, int* newmodel,
            int* ier, std::size_t name_len, std::size_t env_len, std::size_t coid_len, std::size_t compid_len);
// Writes a part row (coid) with an identity placement, then gives the session entry of the name
// the active model (16303 when no entry has the name; the row stays written). With the active
// model held by another entry, that one lets it go and the object left in the work area
// "CSBINS1 " is put in its place.
int csbins1(const int* wa, const char* name, const char* env, const char* coid, int* ier, std::size_t name_len,
            std::size_t env_len, std::size_t coid_len);

}  // extern "C"
