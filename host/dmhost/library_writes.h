#pragma once
// What the host does around writing an external object of a model (a detail, a symbol, a section
// or an NC tool) into a library (HM002, HM051, HM101, HM139): the library catalogue area
// `lbbcat`, the library's messages and error report, the element writer that hands the entry's
// words to the caller's callback, and the database rows, attributes, value descriptor and
// descriptor list of the object written. Every routine enters the call journal under its own
// name, the object identifier (or element) as the key where there is one, so that a test sees
// what was written and can make any of them fail.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

extern "C" {

// The library writers' callback for one element: the entry's name (16), the element, the index
// value the writer gives it, the element's first word (out); true on failure.
using LibraryElementCallback = int(const char* name, const int* elem, const int* value, std::int64_t* word,
                                   int* ier, std::size_t name_len);

// Writes the element of the current model as the entry name (16) of the library (44) that the
// catalogue area names: the callback receives the entry's words. kNoSuchLibrary when the
// library is not the one the catalogue names; the callback's failure is the writer's.
int lbwelt(const char* catalogue, const char* library, const char* name, const int* elem,
           LibraryElementCallback* callback, int* ier, std::size_t catalogue_len, std::size_t library_len,
           std::size_t name_len);
// The library writer's callback for a detail: the entry's name (16); true on failure.
using LibraryDetailCallback = int(const char* name, int* ier, std::size_t name_len);
// The session's roll routines a detail write hands to the writer (rolout's form).
using RollRoutine = int(int* ier);
// Writes the current model as the detail entry name (16) of the library (44) the catalogue area
// names, through the callback; the roll routines are the caller's for the writer to keep the
// session by (this host needs neither). kNoSuchLibrary as lbwelt; the callback's failure is the
// writer's.
int lbwdet(const char* catalogue, const char* library, const char* name, const int* elem,
           LibraryDetailCallback* callback, RollRoutine* roll_in, RollRoutine* roll_out, int* ier,
           std::size_t catalogue_len, std::size_t library_len, std::size_t name_len);
// The state of the stored object of an element (mode 1: the element's own): 0 unless a test set
// one (host::dm::set_object_state).
int dmgeoc(const int* elem, const int* mode, int* state, int* ier);
// Takes the stored object of an element of the model (its state 1 or 2) for this session with
// the code given.
int g3qlm(const int* model, const int* elem, const int* code, int* ier);
// Issues library message number of a family (-1: the library's own).
int lbmsgs(const int* family, const int* number);
// Reports the pending library error of a failed library write.
int glberr(const int* ier);

// The database rows of the object (coid, compid 8 each) for the element.
int dmgwxd(const int* elem, const char* coid, const char* compid, const int* value3, const int* value4,
           const char* item, void* dbca, int* ier, std::size_t coid_len, std::size_t compid_len,
           std::size_t item_len);
// The attributes of an object of a kind (3 to 5) into the table (18) of the owner (8).
int dmgwax(const int* kind, const int* elem, const char* coid, const char* owner, const char* table, int* ier,
           std::size_t coid_len, std::size_t owner_len, std::size_t table_len);
// The value descriptor of the object written, named by the element's identifier (16).
int dmgwvd(const char* identifier, const char* coid, const char* compid, void* dbca, int* ier,
           std::size_t identifier_len, std::size_t coid_len, std::size_t compid_len);
// The element's descriptor list: count its entries (0 for none) and handle the host table that
// holds them (0: none taken).
int dmd158(const int* elem, int* count, int* handle, int* ier);
// Refreshes the host's views of the current model's elements.
int giuvdt();
// Drops the object of an element of the current model from the data-management state; a space
// detail is removed with the elements it holds. The result is 0 or the host's code.
int drpobj(const int* elem);

}  // extern "C"

namespace host::model {
struct Model;
}

namespace host::dm {

inline constexpr int kNoSuchLibrary = 9821;  // T1 the library name

// The library catalogue area: its library name is 44 characters from the ninth.
inline constexpr std::size_t kCatalogueSize = 128, kCatalogueLibrary = 8, kLibraryName = 44;
std::span<char> lbbcat() noexcept;
// The library messages issued (family, number), oldest first.
struct LibraryMessage {
    int family = 0, number = 0;
};
const std::vector<LibraryMessage>& library_messages();
void reset_library_writes();
void set_object_state(int elem, int state);
// Gives an element of the model its library block: the entry's name (16) and the library (44).
void set_library_block(host::model::Model& m, int elem, std::string_view entry, std::string_view library);

}  // namespace host::dm
