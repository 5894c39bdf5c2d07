#pragma once
// What the host does around storing one of its models in the database (HM051, HM101, HM139,
// HM165, HM180): the scan of the model's descriptor, the writes of its relations, part list and
// value descriptor, the preparation of its words for the writer, the element journal, the
// switch of the conversion of its data for another machine (the conversion itself is
// data_formats.h's), and the copy of it kept in memory meanwhile.
// Every routine enters the call journal under its own name, so that a test can make it fail.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

extern "C" {

// Checks that the model (a slot) can be stored: kBadSlot when the slot is empty.
int dmscan(const int* model, int* ier);
// The same, for a model whose drop value (four words) is set: the descriptor takes the drop data.
int dmsca2(const int* model, const int* drop, int* ier);
// The model's relations for the object (coid, compid 8 bytes each) being written.
int dmgwxm(const char* coid, const char* compid, const int* existing, const int* word4, const char* library,
           void* dbca, int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t library_len);
// Readies the model of a slot for a writer of the library (8) under a name (80); out receives 0.
int giuwri(const int* mode, const int* model, const char* library, const char* name, const int* save, int* out,
           int* ier, std::size_t library_len, std::size_t name_len);
// The part list of a workspace of the model, written for the object into the table (18) of the
// environment (8); the last table (18) is the object's catalogue table.
int dmgwam(const int* model, const int* workspace, const char* coid, const char* compid, const char* env,
           const char* part_list, const char* table, void* dbca, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t part_list_len, std::size_t table_len);
// The value descriptor of the stored object after its write.
int dmgwvm(const char* coid, const char* compid, void* dbca, int* ier, std::size_t coid_len,
           std::size_t compid_len);
// Non-zero while the host's conversion service for stored data is active (it is, unless a test
// turns it off).
int trcact();
// The current model kept in memory under a name (16): mode 1 keeps a copy of its words, mode 2
// gives the model the kept words back, mode 3 forgets the copy. kBadValue for another mode,
// kNoParameter (the name) when modes 2 and 3 find no copy.
int mdlsav(const int* mode, const char* name, int* ier, std::size_t name_len);
// Puts back the session state the last rolout saved.
int rollin(int* ier);
// Element journaling of the current model: verele readies it, giujel turns it on (1) or off (0).
int verele();
int giujel(const int* on);

}  // extern "C"

namespace host::dm {
// Turns the conversion service off (false) or on; on after reset.
void set_conversion_active(bool on);
// The names under which mdlsav holds copies now.
std::vector<std::string> saved_models();
// Whether giujel left element journaling on.
bool element_journal_on();
void reset_model_saving();
// The drop data dmsca2 was last given (zeros after reset).
std::array<int, 4> scanned_drop();
}  // namespace host::dm
