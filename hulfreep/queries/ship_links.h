#pragma once
// The host's ship-object services as HULFREEP calls them: the part type of an object, the
// connections of an object in a role with what each holds, and the side of a part on a link.
// Kept apart from the module's own entries because the host also declares a section-pillar
// service under the name of one of them.
#include <cstddef>

#include "host/callconv.h"

namespace hulfreep {

inline constexpr int kBrokenPart = 12567;

int part_type(const int* model, int object, host::Name8* type, int* ier);
// gj7rcxms with word 1 and one connection class: the connections, their classes and the pile of
// what each holds (the fourth pile is freed here). The caller frees pile with free_pile.
int role_connections(const int* model, int object, const host::Name8& cls, const host::Name8& connection_cls,
                     const host::Name8& role, int* connections, int* classes, int* pile, int* ier);
void free_pile(int* pile) noexcept;
// The part's type name as the structure representation gives it (gj7rtyp), its geometry element
// (gwrsgr), and the design words a sheet part gets once its location connection is made.
int representation_type(const int* model, int part, host::Name8* type, int* ier);
int geometry_element(const int* model, int part, int* element, int* ier);
int mark_sheet_located(const int* model, int part, int* ier);
// The host's treatment of n ordered contour curves under a construction kind (f2ccsw).
int treat_contour(const int* model, int n, const int* curves, int kind, int* ier);
// Whether the host's ship-structure debugging is on (the failure lines are then written).
bool debugging();
// A routine's failure line, its text then the error number, when debugging is on.
void trace_failure(const char* text, int ier);
int link_side(const int* model, int link, const host::Name8& link_cls, int part, const host::Name8& part_cls,
              int* side, int* ier);

// A connection's double value under a role for a part (sh2rcnxa), untouched when it holds none.
int connection_value(const int* model, int connection, const host::Name8& cls, int part, const host::Name8& part_cls,
                     const char* role, double* value, int* ier);

// The objects attached to a cross-link (gj7acshp) with their classes; the lists are the caller's.
int attached_objects(const int* model, int link, int* objects, int* classes, int* ier);
// The ship-structure data of a cover or collar refreshed (sh2wrds, option 11).
int refresh_cover(const int* model, int cover, int* ier);
// The design words of an object under a mode (sh2wrds): read (write 0) or written (1), nine words
// and a text of text_len characters.
int design_words(const int* model, int object, int mode, int write, int* w, char* text, std::size_t text_len,
                 int* ier);
// The ship-structure data of a part written (sh2wrds, option 11) with its first two words.
int write_ship_data(const int* model, int part, int first, int second, int* ier);
// Whether the host's ship-structure data marks a part as done (sh2wrds, option 11, read): such a
// part is refreshed rather than converted.
int design_done(const int* model, int part, int* done, int* ier);
// The compound a part heads or belongs to (gj7icw2): its master and, for the master, the list of
// its members (the caller's).
int compound_of(const int* model, int part, int* master, int* members, int* ier);
// The contour of a part (gj7rct): its count, its items and its elements, lists of the caller's.
int contour_of(const int* model, int part, const char* cls, int* count, int* items, int* elements, int* ier);
// The identifier of an object (j70ride), 80 characters.
int identifier_of(const int* model, int object, char* identifier80, int* ier);
// The first word of an element's data (girele).
int element_word(const int* model, int element, int* first, int* ier);

// The limits of a limit object with their classes (gj7acs), the offset its connection holds for a
// section definition under the first of the four offset classes that holds one (sh2rcnxa), and a
// point of a limit (f2alev).
int limits_of(const int* model, int object, int* limits, int* classes, int* ier);
int limit_offset(const int* model, int object, const host::Name8& cls, int definition, double* offset, int* ier);
int limit_point(const int* model, int limit, const host::Name8& cls, double* point, int* ier);

// Appends copies of the entries of one list to another of the same item size (j70xcop).
int copy_entries(int source, int target, int* ier);

// The integer of the first length characters of a word (j70xti).
int to_integer(int length, const char* word, int* value, int* ier);
// The extrusion of a part without thickness data (gj7rextp): a temporary element (the caller
// erases it), a point, a word and the length across.
int part_extrusion(const int* model, int part, int* temporary, double* point, int* word, double* length, int* ier);

// A double value of a connection for one of its parts, written (sh2ccnxa).
int set_connection_value(const int* model, int connection, const host::Name8& cls, int part,
                         const host::Name8& part_cls, const host::Name8& role, double value, int* ier);

}  // namespace hulfreep
