#pragma once
// Ship services that positioning a part in a view needs, answering what a test or the site
// declared: a part's type flag, the ship generation switch, the reference name of a link, the
// straight line and the approximation of a curve, developments and their transformations, the
// mark curves between two parts, exact solids and the solid section by a plane, graphic
// attributes by name. Each is journaled under its name.
#include <cstddef>
#include <string_view>
#include <vector>

extern "C" {

// The type flag of a part and a second value (0 and 0 unless declared).
int gj7tfp(const int* model, const int* part, int* flag, int* second, int* ier);
// True while the ship generation switch is on.
int sh2tgen();
// The 16-character reference name of a link entry (part, linked object, companion, geometry);
// blank when none is declared for the part and linked object.
int j70xrp5(const int* model, const void* entry, char* name, int* ier, std::size_t name_len);
// The development of a developable element and a status (0 when it has one).
int dvgtde(const int* model, const int* element, int* development, int* status, int* ier);
// A development's transformation element, 0 when it has none.
int lectra(const int* model, const int* development, int* transformation, int* ier);
// An element carried into a development by its transformation: a new element (declared).
int sh2gtra(const int* model, const int* element, const int* transformation, const int* options, int* result,
            int* ier);
// The approximation of a curve (the curve itself unless declared).
int j70xapp(const int* model, const int* curve, int* approximation, int* ier);
// The mark curves between a support and a part for a companion: a new list of 4-byte curve
// handles, 0 when none are declared.
int f2rligr2(const int* model, const int* support, const char* support_cls, const int* part, const char* part_cls,
             const int* companion, const char* companion_cls, int* curves, int* ier, std::size_t support_cls_len,
             std::size_t part_cls_len, std::size_t companion_cls_len);
// The exact solid of a part (0 when none) and, in the first form, a new list of the items its
// effects go to (0 when none).
int sh2csex2(const int* model, const int* part, const int* mode, int* element, int* items, int* ier);
int sh2csex(const int* model, const int* part, int* element, int* ier);
// The section of a solid by a plane as gbssac gives it, unless a refusal is declared for the solid.
int gbsspc(const int* n, const int* solid, const int* plane, int* results, int* ier);
// A graphic attribute of an element by its 16-character name: read (0 unless written) and write.
int girgra(const int* model, const int* element, const char* name, int* value, int* ier, std::size_t name_len);
int gicgra(const int* model, const int* element, const char* name, const int* value, int* ier,
           std::size_t name_len);

}  // extern "C"

namespace host::ship {

inline constexpr int kNotTransformed = 31960;  // I1 the element

void set_type_flag(int model, int part, int flag, int second = 0);
void set_generation(bool on);
void set_link_reference(int model, int part, int linked, std::string_view name);
void set_straight_line(int model, int curve, int line);
// The line declared for a curve (j70xctl gives it in place of the one it computes).
bool declared_straight_line(int model, int curve, int* line);
void set_development(int model, int element, int development, int status = 0);
void set_transformation(int model, int development, int transformation);
void set_transformed(int model, int element, int result);
void set_approximation(int model, int curve, int approximation);
void set_mark_curves(int model, int support, int part, int companion, std::vector<int> curves);
void set_exact_solid(int model, int part, int element, std::vector<int> items = {});
void refuse_plane_section(int model, int solid, int code);

void reset_positioning();

}  // namespace host::ship
