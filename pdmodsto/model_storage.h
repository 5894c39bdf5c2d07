#pragma once
// The routines of the model storage that only its own entry routines call, in the host calling
// convention.
#include <cstddef>
#include <string>
#include <string_view>

extern "C" {

// Writes the current model as a stored model file into the long field of (coid, compid) of the
// qualified table (27); the positions are the model's words in `ges`, `indexe` and `data`.
int dmlwfm(const char* coid, const char* compid, const char* qtable, const int* model_index, const int* index_pos,
           const int* data_pos, int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t qtable_len);
// The model write's writer: library details, relations, the stored model file, the last
// repository and the data-format codes of the long field.
int dmgwfm(const int* model, const int* write, const char* coid, const char* compid, const char* repcompid,
           const char* qtable, const int* save, const int* existing, const int* word4, const char* library,
           const int* option, void* dbca, int* ier, std::size_t coid_len, std::size_t compid_len,
           std::size_t repcompid_len, std::size_t qtable_len, std::size_t library_len);
// The library details of the current model; rolled_out receives 1 when the model was rolled out.
int dmgwdm(const char* library, const int* word, const int* option, int* rolled_out, void* dbca, int* ier,
           std::size_t library_len);

}  // extern "C"

namespace pdmod {
// The value of "$VALUE_CLASTREPOSITORY" for a long field's access method and location: a quoted
// literal (quotes inside it doubled), blank-padded to its declared length.
std::string repository_value(std::string_view method, std::string_view location);
}  // namespace pdmod
