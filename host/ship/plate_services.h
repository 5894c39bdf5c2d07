#pragma once
// Plate services of the ship application. The structure readers ask for what a test or the site
// declared: a plate's thickness, its reference plate element, the type name linked to an object,
// the number gap of its limits, its connections of one kind, the labels of its edges and the titles
// of link contact codes. A plate's supports, limits, trace and contour are rebuilt with what the
// site or a test declared of named planes, support surfaces, limit supports, connection words and
// contours; what the geometry kernel computes is computed where the analytic kernel can (a line
// and a plane, a copy, a distance) and played back from declared answers (host/kernel/declared.h)
// where it cannot. Each routine passes through the call journal under its name.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/kernel/curve_ends.h"

extern "C" {

// The thickness and the extrusion orientation of a plate (0.0 and 0 when none is declared).
int f2rthk(const int* model, const int* plate, const char* cls, double* thickness, int* orientation, int* ier,
           std::size_t cls_len);
// The type name linked to an object (8 characters); the text is left as given when none is
// declared (callers prefill it).
int gwrlnk(const int* model, const int* object, char* type, int* ier, std::size_t type_len);
// The gap in the numbers of a plate's limits: its first and last number (0 and 0: no gap).
int sh2nlsm(const int* model, const int* plate, const int* edges, int* first, int* last, int* ier);
// The plate's connections of a kind (8 characters) as a new stack of 4-byte handles; 0 when it
// has none of the kind.
int gj7sco(const int* model, const int* plate, const char* cls, const char* kind, int* connections, int* ier,
           std::size_t cls_len, std::size_t kind_len);
// The labels of a plate's edges as a new stack of 48-character entries.
int sh2flbl(const int* model, const int* plate, const int* edges, int* labels, int* ier);
// Link titles: mode 1 gives the code (8 bytes, a double) of a title, mode 2 the title of a code;
// an unknown one gives a zero code or a blank title. Another mode is refused.
int sh2tit(const int* mode, void* code, char* title, int* ier, std::size_t title_len);
// The sides of a part as gj7rc2 gives them (the count, the limiting objects, the limit edges).
int gj7rc3(const int* model, const int* part, const char* cls, int* count, int* limiting, int* edges, int* ier,
           std::size_t cls_len);

// ---- supports and limits

// A face of a support on a side (0 or 1) as a new plane element, the caller's: the face declared
// for that side (set_support_face, name blank), else the surface the support stands on, whose
// identifier is the surface's name, with that name (16 characters).
int sh2rpfc(const int* model, const int* support, char* name, const int* side, int* surface, int* ier,
            std::size_t name_len);
// The construction plane's name (16) of a record (entry 1 of key 40, field 11) and its offset
// (field 228); blank and 0 when the record holds none.
int j70xrpc2(const int* pile, const int* stack, char* name, double* real, int* ier, std::size_t name_len);
int j70xrpc(const int* pile, const int* stack, char* name, int* ier, std::size_t name_len);
// The same name, and a copy of the plane element declared for it (0 when none is), the caller's.
int j70xrp4(const int* model, const int* pile, const int* stack, char* name, int* plane, int* ier,
            std::size_t name_len);
// The surface geometry of a surface support (it belongs to the support's object: declared).
int f2rsgr(const int* model, const int* element, const char* cls, int* geometry, int* ier, std::size_t cls_len);
// A copy of an element in the current model, the caller's.
int j70xdup(const int* model, const int* element, int* copy, int* ier);
// A new plane element of a named plane (declared by name).
int j70xpd2(const int* model, const char* name, int* plane, int* ier, std::size_t name_len);
// The hull curves of a hull form for a contact type, a reference name and offset (mode 4): their
// count and a new stack of new stacks of new curves (declared, key: the hull element).
int j70rcah(const int* model, const int* mode, const char* contact, const char* name, const double* offset,
            const int* element, int* count, int* stacks, int* ier, std::size_t contact_len, std::size_t name_len);
// The geometry of a limit object for a face plate (declared, key: the limit; 0 when none).
int sh2lclf(const int* model, const int* pile, const int* stack, const int* limit, const char* plane_name,
            int* geometry, int* ier, std::size_t plane_name_len);
// The geometry of a named limit at an offset (declared, key: the name).
int gj7cslim(const int* model, const char* name, const double* start, const double* offset, const int* selector,
             int* word, int* geometry, int* ier, std::size_t name_len);
// A reference object of a class for an element, with a generated name (f2clev is also given the
// element's definition, which this stand-in does not keep).
int f2clev(const int* model, const char* cls, const void* definition, const int* element, int* object, int* ier,
           std::size_t cls_len);
int gj7cls(const int* model, const char* cls, const int* element, int* object, int* ier, std::size_t cls_len);
// An object's generated name: long (72) and short (16); the selector is not read.
int gj0lgn(const int* model, const int* object, const int* selector, char* long_name, char* short_name, int* ier,
           std::size_t long_len, std::size_t short_len);
// An identifier of 16 characters from a long name.
int sh2idts(const int* model, const char* long_name, char* identifier, int* ier, std::size_t long_len,
            std::size_t identifier_len);
// The geometry of a face part limiting a face plate and a second element (declared, key: the part).
int sh2lfsf(const int* model, const int* pile, const int* stack, const int* part, const int* plane,
            const char* plane_name, int* geometry, int* second, int* ier, std::size_t plane_name_len);
// The support element of a part used as a limit and its distance from it (declared; 0 when none).
int gj7rsup(const int* model, const int* part, int* support, double* distance, int* word, int* ier);

// ---- trace and end points

// A straight or curved trace and a surface: a point, with status 1 where they do not meet
// (declared, key: the surface); declared reals u and v are the surface position it leaves for
// gucsur.
int gsoxls(const int* model, const int* trace, const int* surface, int* status, int* count, int* point, int* ier);
int gsoxcs(const int* model, const int* trace, const int* surface, int* status, int* count, int* point, int* ier);
// A straight trace and a plane: the point where the line crosses it (status 0), status 2 and no
// point for a line along the plane; an answer declared for the plane takes precedence.
int gsoxlp(const int* model, const int* trace, const int* plane, int* point, int* status, int* ier);
// Curves and lines (declared, key: the second element); gsoxlc is in host/kernel/curve_ends.h.
int gsoxll(const int* model, const int* line, const int* other, int* point, int* status, int* ier);
int gsoxcc(const int* model, const int* curve, const int* other, int* count, int* point, int* ier);
// The intersection points of two elements: the count and the first, the rest through gucele
// (declared, key: the second element).
int gj7ielex(const int* model, const int* first, const int* second, int* count, int* point, int* ier);
// A part's free edge (declared; 0 when none is).
int gj7free(const int* model, const int* part, int* edge, int* ier);
// Four elements of a part's limit along a trace (declared, key: the part; 0 where none).
int gj7slf(const int* model, const int* part, const int* trace, const int* a, const int* b, int* e1, int* e2,
           int* e3, int* e4, int* ier);
// The distance of two points.
double dist2(const double* a, const double* b);

// ---- connection words and record normalisation

// The connection word of a limit (8 characters; blank when none is declared for its name). The
// connection stack is made on the first call (a stack of the 8-character words given) and freed
// by the caller.
int sh2cdi(const char* plane_name, const double* real, int* connections, const int* zero, const char* limit_name,
           const double* offset, char* word, int* ier, std::size_t plane_name_len, std::size_t limit_name_len,
           std::size_t word_len);
// The direction a connection word points to (zero for a word of no direction).
int sh2cor(const char* word, double* direction, int* ier, std::size_t word_len);
// The opposite of a connection word: a declared conversion of the word, else its opposite, else
// the word itself.
int sh2iod(const char* word, char* opposite, int* ier, std::size_t word_len, std::size_t opposite_len);
// Whether the construction plane's side turns for a start and a support word (declared; 0).
int sh2covc(const char* name, const char* start_word, const char* support_word, int* flag, int* ier,
            std::size_t name_len, std::size_t start_len, std::size_t support_len);
// The two axes of a named plane.
int j70xpd1(const char* name, double* first, double* second, int* ier, std::size_t name_len);
// A plane text decoded: the family word of the named plane its first 16 characters name (blank
// for none), and the two points the name decodes into (declared, zeros otherwise; a name declared
// undecodable is refused).
int j70xpdd(const char* text, char* family, double* first, double* second, int* ier, std::size_t text_len,
            std::size_t family_len);
// Makes a named plane current: the previous background plane, the new one and a view to restore
// (declared; by default the current plane stays and no view is given).
int j70xpd0(const int* model, const char* name, int* previous, int* plane, int* view, int* ier,
            std::size_t name_len);

// ---- contour

// The type code of a part type name (8 characters): the code declared for it, else the code of
// a structure type this host knows (face, sheet, pillar, doubler, cup, longitudinal: 1 to 6), else 0.
int sh2ptcv(const char* type, int* code, int* ier, std::size_t type_len);
// The contour of a part of a type from its record: a new stack of objects (empty), the number of
// sides, a new stack of the contour's new lines and a further new stack (empty). The lines are
// copies of those declared for the type, else new lines between the declared points
// (set_member_contour). The mode word is not read.
int sh2cont(const int* model, const int* mode, const int* type, const int* pile, const int* stack, int* objects,
            int* sides, int* contour, int* further, int* ier);
// Releases what sh2cont made for its objects.
int sh2cn2(const int* model, const int* objects, int* ier);

}  // extern "C"

namespace host::ship {

void set_thickness(int model, int plate, double thickness, int orientation = 1);
void set_reference_plate(int model, int object, int plate);
void set_link_type(int model, int object, std::string_view type);
void set_number_gap(int model, int plate, int first, int last);
void set_connections(int model, int plate, std::string_view kind, std::initializer_list<int> connections);
void set_edge_labels(int model, int plate, std::initializer_list<std::string_view> labels);
void set_link_title(double code, std::string_view title);
// Forgets the declared plate answers (reset() does it too).
void reset_plate_services();

// A named plane: origin, first and second axis; its family word ("DECK", "CROS", "LONG").
void set_named_plane(std::string_view name, const std::array<double, 9>& definition, std::string_view family = {});
// The plane element j70xrp4 gives for a construction plane's name.
void set_plane_element(std::string_view name, int element);
// The support surface of a support element: its name and its plane.
void set_support_surface(int model, int support, std::string_view surface_name,
                         const std::array<double, 9>& definition);
// The support of a part used as a limit and its distance.
void set_limit_support(int model, int part, int support, double distance);
// The connection word of a limit name, and a side turn for a construction plane and two words.
void set_connection_word(std::string_view limit_name, std::string_view word);
void set_side_turn(std::string_view name, std::string_view start_word, std::string_view support_word);
void set_part_type_code(std::string_view type, int code);
// The lines of the contour of a type (sh2cont hands out copies of them).
void set_plate_contour(int type, std::initializer_list<int> lines);
// Forgets the declarations.
void reset_plates();

}  // namespace host::ship
