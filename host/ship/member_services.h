#pragma once
// Member services of the ship application that the member reader calls, answering what a test or
// the site declared: the twist of a member, the frame of a construction plane, named integer
// attributes, direction vectors, end points, section heights and trace points. The part type
// codes, contact conversions and contour lines it declares are answered by the plate services'
// sh2ptcv, sh2iod and sh2cont. Each passes through the call journal under its name.
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

// The part type codes, contact conversions and contours are the plate services'.
#include "host/ship/plate_services.h"

extern "C" {

// flag 1 for a twisted member.
int sh2twist(const int* model, const int* member, int* flag, int* ier);
// The frame of a construction plane for a stiffening type: a flag (1: found), a further vector, the
// chord, the offset vector and the normal. The normal is the frame declared for the plane, else the
// unit normal of the named plane; zeros and flag 0 when neither is declared.
int j70xrp9(const int* model, const char* type, const char* plane, int* flag, double* v1, double* v2, double* v3,
            double* v4, int* ier, std::size_t type_len, std::size_t plane_len);
// A named attribute of a member, of the kind its name gives: the angle "ORIENT  " a double,
// the material "MATERI  " a text of 8, the section "SECTIO  " a text of 60, any other ("PLACEM  ", "REFLECT ", ...) an integer; 0 or
// blanks when none is declared.
int gwrati(const int* model, const int* member, const char* name, void* value, int* ier, std::size_t name_len);
// Writes a named attribute of a member where gwrati reads it: "ORIENT  " a double, "MATERI  " a
// text of 8, any other an integer.
int gwwati(const int* model, const int* member, const char* name, const void* value, int* ier, std::size_t name_len);
// The start and end points of a member (the two words are passed on); zeros when none is declared.
int gwrpts(const int* model, const int* member, const int* w1, const int* w2, double* start, double* end, int* ier);
// Section values of a graphic element (at least four; the fourth the height), and a keyword of a
// data group of a design object; zeros when none is declared.
int gwsan2(const int* model, const int* element, double* values, int* ier);
// HM098: brings a catalogue section's type data up to date; this host keeps nothing to do for it.
int f8cstp(const int* model, const int* design, int* ier);
int f8rkwd(const int* model, const int* design, const char* group, const char* keyword, double* value, int* ier,
           std::size_t group_len, std::size_t keyword_len);
// The two trace points of a graphic element as new point elements, and a new, empty stack of the
// other temporaries it made; refused when none is declared.
int gw3an2(const int* model, const int* element, int* p1, int* p2, int* temporaries, int* ier);
// A new bounded line: the segment of a line between two point elements.
int j70xof0(const int* model, const int* line, const int* p1, const int* p2, int* segment, int* ier);
// The component of a construction type (23: the swept section) of a representation's solid, by
// its own element; 0 when the representation is no solid of the store or has none of that type.
int sh2rsop(const int* model, const int* representation, const int* type, int* solid, int* ier);

}  // extern "C"

namespace host::ship {

using Vector3 = std::array<double, 3>;
void set_twisted(int model, int member);
void set_plane_frame(std::string_view plane, const Vector3& fourth);
void set_member_attribute(int model, int member, std::string_view name, int value);
void set_member_angle(int model, int member, double angle);
void set_member_material(int model, int member, std::string_view material);
void set_member_section_text(int model, int member, std::string_view section);
// The direction gj0irm gives for item 12 (host/ship/pillar_services.h).
void set_direction(int model, int object, const Vector3& direction);
const Vector3* declared_direction(int model, int object);
void set_end_points(int model, int member, const Vector3& start, const Vector3& end);
// The points gwrpts gives for a member under a code (its second word) in place of its end points.
void set_coded_points(int model, int member, int code, const Vector3& start, const Vector3& end);
// The end points gwrpts gives for a member; false when none are declared.
bool declared_end_points(int model, int member, Vector3& start, Vector3& end);
void set_section_height(int model, int element, double height);
void set_keyword(int model, int design, std::string_view keyword, double value);
void set_trace_points(int model, int element, const Vector3& p1, const Vector3& p2);
void set_type_code(std::string_view type, int code);
void set_contact_conversion(std::string_view contact, std::string_view converted);
// The lines the next contours are made of, each from one point to another.
void set_member_contour(std::vector<std::pair<Vector3, Vector3>> lines);
// Forgets the declared member answers (reset() does it too).
void reset_member_services();

}  // namespace host::ship
