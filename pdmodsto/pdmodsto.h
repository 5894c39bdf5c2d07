#pragma once
// PDMODSTO, model and detail storage: its entry routines in the host calling convention.
#include <cstddef>
#include <cstdint>

#include "host/dmhost/library_writes.h"

extern "C" {

// The four words the host last gave DMWDRP (0 at load); the second is the switch between the
// two user exits of a long-field write.
int dmrdrp(int* w1, int* w2, int* w3, int* w4, int* ier);
int dmwdrp(const int* w1, const int* w2, const int* w3, const int* w4, int* ier);

// Mode 3 remembers the file name (8) and title (80) for the next storing of a model; mode 4 makes
// the model current, gives the remembered pair back and applies it; modes 1 and above apply the
// pair given, 0 prints the model's pair and a negative mode reads it. Each field is cut or
// blank-padded.
int dmnick(const int* mode, const int* model, char* file, char* title, int* ier, std::size_t file_len,
           std::size_t title_len);

// The sizes in words a load gives a stored model of index and data words (the outputs may be the
// inputs); never fails.
int dmgsiz(const int* index, const int* data, int* new_index, int* new_data);
// The stored index and data sizes (words) of the model file of (coid, data component) in the
// qualified long-field table (27). The descriptor, compid and dbca are not used.
int dmgsvf(const void* descriptor, const char* coid, const char* compid, const char* datacomp,
           const char* qualified, int* index, int* data, void* dbca, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t datacomp_len, std::size_t qualified_len);
// The sizes a load of the model catalogued as (coid, compid) in env.table will allocate; index and
// data come in as the sizes proposed for a model kept in a local file.
int dmgsim(const void* descriptor, const char* coid, const char* compid, const char* env, const char* table,
           int* index, int* data, void* dbca, int* ier, std::size_t coid_len, std::size_t compid_len,
           std::size_t env_len, std::size_t table_len);

// Reads the stored model (coid, compid) of env.table into a new model area of the host dynamic
// tables addressed from base: size bytes in use, its handle, and its offset from base. Mode 1
// reads the catalogue row through the data-stream toolkit and adds it and the model's links.
int dmrbdd(const int* mode, const char* coid, const char* compid, const char* env, const char* table,
           const char* dbname, const char* base, int* size, int* handle, int* offset, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len, std::size_t dbname_len,
           std::size_t base_len);

// The remote read of the same arguments through the remote partner; the result is the final ier.
int dmrbdr(const int* mode, const char* coid, const char* compid, const char* env, const char* table,
           const char* dbname, const char* base, int* size, int* handle, int* offset, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len, std::size_t dbname_len,
           std::size_t base_len);
// Turns the model area (base, size, handle, offset) into the current host model and frees it.
int dmwcat(const void* descriptor, const int* mode, const std::int64_t* model, const char* base, const int* size,
           const int* handle, const int* offset, int* ier, std::size_t base_len);
// Reads the model file of (coid, data component) in the qualified long-field table (27) straight
// into the current host model, named with the title (80); key8 goes to the host's follow-up.
int dmgrfm(const void* descriptor, const char* coid, const char* compid, const char* datacomp,
           const char* qualified, const char* name, const char* key8, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t datacomp_len, std::size_t qualified_len, std::size_t name_len,
           std::size_t key_len);
// Reads the detail file of the stored object the detail area names into the current model: piece 1
// (its first six words) into piece1, pieces 2 and 3 at the word positions given; the sizes read
// (words) come back, and the conversion of the stored codes is prepared for the reads that follow.
int dmgrfd(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5, int* piece1,
           const int* index_position, const int* data_position, int* index_words, int* data_words, int* ier);
// The read callback of the host's detail update: the stored file of the detail (element detail
// of the model, name 16) that its descriptor of key "1" and the name names, its row's nickname
// being the name, read as DMGRFD reads one. A failure's code also stays in the detail area.
int dmgrf2(const int* model, const int* detail, const char* name, int* piece1, const int* index_position,
           const int* data_position, int* index_words, int* data_words, int* ier, std::size_t name_len);
// Reads the external object (coid, compid) of env.table, of a kind (1 detail, 2 symbol, 3 NC
// lathe, 4 section, 5 NC mill, 6 parametrized detail), from the library "DATABASE" into the model
// as the element elem (out), named by its row's nickname; an element that carried the object
// before gives way to it. False with ier 16106: read, some nested external objects not found.
// The further argument is not read.
int dmgrex(const int* model, const int* kind, const char* coid, const char* compid, const char* env,
           const char* table, int* elem, const void* further, int* ier, std::size_t coid_len, std::size_t compid_len,
           std::size_t env_len, std::size_t table_len);
// Brings the external object elem (a reference, 2 symbol, 3 NC lathe, 4 section, 5 NC mill) of
// the model up to date with its stored row: when the row changed since the element's descriptor
// was written, the element is replaced from the library "DATABASE" and elem becomes the replacing
// element. False with ier 7434: replaced with the section replacement's remark. The three further
// arguments are not read.
int dmguex(const int* model, int* elem, const int* kind, const void* a4, const void* a5, const void* a6, int* ier);
// The replacement itself: the element (in/out) of the kind fetched again from the library under
// its name (16); symbols' and sections' occurrences then place the fetched element, a tool keeps
// its element and takes the fetched one's data, rescaled to the model's length unit.
int dmgufx(const int* kind, int* elem, const char* name, int* ier, std::size_t name_len);
// Brings the library detail (a workspace of the current model) up to date with its stored
// version: the host reads it again through DMGRF2, the dittos following it (renamed unless the
// declaration VLKQLMA.RENAME_UPDATED_DITTOS begins "NO"); it takes its stored row's date, and the
// model's external objects are identified again. The four further arguments go to the host's
// detail update unread.
int dmgued(const int* model, const int* detail, const void* a1, const void* a2, const void* a3, const void* a4,
           int* ier);
// Writes a detail's model file of the index and data areas given (words) with this machine's
// data-format codes; dbca (a DBCA) receives the code write's result.
int dmbwdt(const char* coid, const char* compid, const char* qualified, const int* value4, const void* index,
           const int* index_words, const void* data, const int* data_words, void* dbca, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t qualified_len);
// Reads the stored model that the model-attribute area names ("COID", "COMP", "ENV ", "TAB ") into
// the current host model.
int dmgrem(const void* descriptor, const std::int64_t* model, int* ier);
// Stores the host model the object API prepared the write of: the model file, the backup or the
// deletion of the representation it replaces, and the statements the object API deferred, all in
// the caller's transaction. A delete flag of 1 closes the model afterwards.
int dmgwem(int* model, const int* delete_flag, const int* option, void* dbca, int* ier);

// The external objects of a stored detail (DMCDDA) or of the current model (DMCMDA) identified
// again against the stored object (coid, compid 8 bytes, environment 8, table 18): false with ier
// 0 when all were found, false with ier 16106 when some were not.
int dmcdda(const int* detail, const char* coid, const char* compid, const char* environment, const char* table,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len,
           std::size_t table_len);
int dmcmda(const char* coid, const char* compid, const char* environment, const char* table, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t environment_len, std::size_t table_len);

// The last modification (C_LASTMOD, 19 characters) of the row (coid, compid) of a table of an
// environment, read through the table's view.
int dmldet(const char* environment, const char* table, const char* coid, const char* compid, char* lastmod,
           int* ier, std::size_t environment_len, std::size_t table_len, std::size_t coid_len,
           std::size_t compid_len, std::size_t lastmod_len);

// Stores the external object of a kind (1 detail, 2 symbol, 3 NC lathe, 4 section, 5 NC mill
// tool; other kinds untested) that the object API prepared the detail write ("WRTDETAI") of, as
// an entry of the library "DATABASE" named by the element's identifier: descriptor, database
// rows, library entry (when the request asks for it), attributes and value descriptor. A name not
// blank is applied to the entry. A detail's external elements are written first, each as a
// library model; one not written fails the write of a detail (kind 1).
int dmgwex(const int* kind, const char* name, int* ier, std::size_t name_len);
// The same for a detail: its external elements that were not written are listed in the caller's
// buffer (20-character entries: the element's identifier and the 4 bytes of its code; capacity
// in characters, count the entries), and the write ends as a success with the detail unwritten.
int dmgwexb(char* list, const int* capacity, int* count, const char* name, int* ier, std::size_t list_len,
            std::size_t name_len);
// The file write of such an object: library name (44), entry name (16), element and the
// request's values; dbca's first word receives the callback's companion value. DMGWFD writes a
// detail (with its external elements, listing those not written, 16186 when there are any)
// through the detail writer, DMGWFX an object of a kind through the element writer.
int dmgwfd(const char* library, const char* name, const int* elem, RollRoutine* roll_in, RollRoutine* roll_out,
           const int* write_flag, const char* coid, const char* compid, const int* value3, const int* value4,
           const int* word2, const char* item, char* list, const int* capacity, int* count, void* dbca, int* ier,
           std::size_t library_len, std::size_t name_len, std::size_t coid_len, std::size_t compid_len,
           std::size_t item_len, std::size_t list_len);
int dmgwfx(const int* kind, const char* library, const char* name, const int* elem, const int* write_flag,
           const char* coid, const char* compid, const int* value3, const int* value4, const int* word2,
           const char* item, void* dbca, int* ier, std::size_t library_len, std::size_t name_len,
           std::size_t coid_len, std::size_t compid_len, std::size_t item_len);
// The external elements of a detail, each written as a library model; those not written are
// listed as for DMGWEXB (16182 when the list is full, 16186 when any were listed).
int dmlwed(const int* detail, const char* item, const int* value3, char* list, const int* capacity, int* count,
           void* dbca, int* ier, std::size_t item_len, std::size_t list_len);

// The library writers' callbacks while an entry of the library "DATABASE" is written into the
// stored object the detail area names. DMLWFD: the current model as the detail's file, when the
// area's name flag is set first renaming the detail of that name (16, without regard to case)
// that carries a library block; DMLWFA: element elem alone as the entry, its index entry value (1
// when the name flag is set, after the area's name went into the first 16 characters of its data
// block), word receives the element's first word. A failure also stays in the detail area's code (16184: not named).
int dmlwfd(const char* name, int* ier, std::size_t name_len);
int dmlwfa(const char* name, const int* elem, const int* value, std::int64_t* word, int* ier, std::size_t name_len);

}  // extern "C"
