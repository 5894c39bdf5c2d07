#pragma once
// Reference elements (type 35) and the links the host keeps from a reference identifier to the
// element it names, with the elements the host makes for such a name (declared).
//
// Data block of a reference element (35:1): word 0 the reference identifier (BE32 at 0).
#include <string_view>

#include "host/model/model.h"

namespace host::model {

inline constexpr int kReferenceType = 35;

// A reference element for a reference identifier in the model: 0 or the store's code.
int make_reference_element(Model& m, int reference, int* elem);
// Links a reference identifier to an element and its 8-character name; reset_links forgets them.
void link_reference(int reference, int element, std::string_view name);
void reset_links() noexcept;

}  // namespace host::model

extern "C" {

// The reference identifier of a reference element of the current model (identifier: its element
// number); the host word and the further word are not read. kWrongKind for another element.
int decnfr(const int* identifier, const int* host_word, int* reference, int* extra, int* ier);
// The element a reference identifier names and its 8-character name; kNoSuchElement for an
// identifier that names none.
int reacle(const int* reference, int* element, char* name, int* ier, std::size_t name_len);
// The elements the host makes in the model for an element's name (option 1; declared, key the
// name without its trailing blanks): a new host stack of 4-byte element numbers.
int gcwtit(const int* n, const int* element, const int* option, const char* name, int* stack,
           int* ier, std::size_t name_len);

}  // extern "C"
