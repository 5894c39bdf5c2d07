#pragma once
// The storage references of the host's models (HM128): where a model of the session is stored.
// Tests give models their numbers and references through host::storage_refs; every routine
// enters the host journal under its own name.
#include <cstddef>
#include <string_view>

extern "C" {

// The model of a number of the session; ier 16125 for a number that names none.
int ldmdov(const int* number, int* model, int* ier);
// The data-management object of the model a number of a host model names (the model ldmdov gives).
int ldmdov2(const int* host_model, const int* number, int* object, int* ier);
// The reference items of a model: the model itself, two words, its 70-character storage name and
// a fifth word; ier 16125 for a model without reference.
int ldmrmo(const int* model, int* item1, int* item2, int* item3, char* name, int* item5, int* ier,
           std::size_t name_len);
// The reference those items name: its kind (2: stored in the database) and its text (256
// characters: environment 8, table 18, COID 8, COMPID 8, then blanks).
int ldmraz(const int* item1, const int* item2, const int* item3, const char* name, const int* item5, int* work1,
           int* work2, int* work3, int* work4, int* kind, char* reference, int* item, int* ier, std::size_t name_len,
           std::size_t reference_len);

}  // extern "C"

namespace host::storage_refs {

inline constexpr int kNoReference = 16125;

void set_number(int number, int model);
void set_reference(int model, int kind, std::string_view reference);
void clear();

}  // namespace host::storage_refs
