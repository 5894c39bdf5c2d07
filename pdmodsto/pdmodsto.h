#pragma once
// PDMODSTO, model and detail storage: its entry routines in the host calling convention.
#include <cstddef>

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

}  // extern "C"
