#pragma once
// What the host does around reading an external object of the database into the model, as the
// model storage calls it: the element objects that name where an element came from, its library
// block, and the bookkeeping the read leaves. Each routine enters the call journal under its own
// name, so that a test can make it fail.
#include <cstddef>
#include <string>

extern "C" {

// Whether the model may take an object of the kind now.
int giutas(const int* model, const int* kind, int* ier);
// Prepares the object name (16) for the host.
int dmnobj(const char* name, int* ier, std::size_t name_len);
// The element of the current model whose element object carries the global identifier (42);
// elem 0 when none does.
int dmscang(const char* identifier, int* elem, int* ier, std::size_t identifier_len);
// Refreshes the host's views after elements were added.
int giuvi2(int* ier);
// Removes an element's library block (kind 36); an element without one is left as it is.
int supd36(const int* elem, int* ier);
// Gives an element its library block: the text (64: member name 8, a second name 8, library 44).
int ajod36(const int* elem, const char* text, int* ier, std::size_t text_len);
// Records the element object of an element: the stored object (coid, compid 8 each, environment 8,
// table 18) it came from, found again by dmscang.
int dmgeot(const int* elem, const char* coid, const char* compid, const char* environment, const char* table,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len,
           std::size_t table_len);
// Rewrite an element's descriptor data from the stored object (the global and the local part).
int dmgrxd(const int* elem, const char* coid, const char* compid, int* ier, std::size_t coid_len,
           std::size_t compid_len);
int dmlrxd(const int* elem, const char* coid, const char* compid, int* ier, std::size_t coid_len,
           std::size_t compid_len);
// Updates the element's descriptor of key format code and identifier (lecide): the record names
// the stored object (coid at byte 17, compid at 25), the tables environment.PART_LIST and the
// qualified table (27); its value is the stored row's version.
int dmgrud(const int* elem, const char* format, const char* coid, const char* compid, const char* environment,
           const char* qualified, const int* version, int* ier, std::size_t format_len, std::size_t coid_len,
           std::size_t compid_len, std::size_t environment_len, std::size_t qualified_len);
// Keeps the row the last data-stream read delivered.
int dmstda(int* ier);
// Ends the data-stream bookkeeping of a read (with dmdtdc and dmdtex).
int dmdtda();
// Generates the user-attribute program of an element.
int uapgen(const int* elem, int* ier);

// ---- Updates of an external object from its library.
// Makes the model's tool context current; opens its tool list.
int cngeot(const int* model, int* ier);
int rech39(int* ier);
// Looks the element up in the tool list: found receives the entry the list answers (the element).
int recesc(const int* elem, int* found, int* ier);
// The element's library block: member name (8), a second name (8) and library (44); blank when it
// has none.
int lbrd36(const int* elem, char* member, char* second, char* library, int* ier, std::size_t member_len,
           std::size_t second_len, std::size_t library_len);
// The number of uses of an element (the occurrences that place it).
int lbcnus(const int* elem, int* count, int* ier);
// Issues the host library's message family (8).
int lb00me(const char* family, int* ier, std::size_t family_len);
// Every occurrence of the old symbol places the new one; sxlrep does the same for sections.
int sylrep(const int* old_elem, const int* new_elem, int* ier);
int sxlrep(const int* old_elem, const int* new_elem, int* ier);
// Erases an element.
int supele(const int* elem, int* ier);

}  // extern "C"

namespace host::dm {

// The stored object an element object names (for tests), "" when the element has none.
std::string element_object(int elem);
// The element has no element object any more (a read that failed takes back what it gave).
void forget_element_object(int elem);
// The element object of from goes to to (a detail read again in its place).
void move_element_object(int from, int to);
void reset_element_objects();

}  // namespace host::dm
