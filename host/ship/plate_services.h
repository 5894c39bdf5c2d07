#pragma once
// Plate services of the ship application that the structure readers call, answering what a test
// or the site declared: a plate's thickness, its reference plate element, the type name linked to
// an object, the number gap of its limits, its connections of one kind, the labels of its edges
// and the titles of link contact codes. Each passes through the call journal under its name.
#include <cstddef>
#include <initializer_list>
#include <string_view>

extern "C" {

// The thickness and the extrusion orientation of a plate (0.0 and 0 when none is declared).
int f2rthk(const int* model, const int* plate, const char* cls, double* thickness, int* orientation, int* ier,
           std::size_t cls_len);
// The type name linked to an object (8 characters, blank when none is declared).
int gwrlnk(const int* model, const int* object, char* type, int* ier, std::size_t type_len);
// The gap in the numbers of a plate's limits: its first and last number (0 and 0: no gap).
int sh2nlsm(const int* model, const int* plate, const int* edges, int* first, int* last, int* ier);
// The plate's connections of a kind (8 characters) as a new stack of 4-byte handles.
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

}  // extern "C"

namespace host::ship {

void set_thickness(int model, int plate, double thickness, int orientation);
void set_reference_plate(int model, int object, int plate);
void set_link_type(int model, int object, std::string_view type);
void set_number_gap(int model, int plate, int first, int last);
void set_connections(int model, int plate, std::string_view kind, std::initializer_list<int> connections);
void set_edge_labels(int model, int plate, std::initializer_list<std::string_view> labels);
void set_link_title(double code, std::string_view title);
// Forgets the declared plate answers (reset() does it too).
void reset_plate_services();

}  // namespace host::ship
