#pragma once
// The host's section libraries (HM306, HM363), as declared by a test or the site: a library by
// name holding named objects of a type word (24 characters, "section" for profiles). gilibr
// selects one (mode 6), glsobj walks the selected one's objects of a type, glrdet reads one into
// the model as a detail. giwxdi (HM212) explodes an instance of a detail into a list of its
// elements. Each passes through the call journal under its name.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// Selects a library by its 8-character name; kNoLibrary when none is declared so.
int gilibr(const char* name, int* handle, const int* mode, int* ier, std::size_t name_len);
// The next object name (16) of a type after previous (blank: the first) in the selected library,
// end 1 when previous was the last or none is selected; next is blank then.
int glsobj(const char* type, const char* previous, char* next, int* end, int* ier, std::size_t type_len,
           std::size_t previous_len, std::size_t next_len);
// Reads the named object of a type from the selected library into the model as a space detail of
// its name (not made current): its lines and points. kNoLibrary when none is selected,
// kAlreadyRead when the model holds a detail of the name, kNotInLibrary, kNothingToRead for an
// object that holds no geometry; nothing is made then.
int glrdet(const int* model, const char* name, int* detail, const char* type, int* ier, std::size_t name_len,
           std::size_t type_len);
// Explodes a space ditto into copies of its detail's elements, placed as it places them, and
// erases the ditto: list is a new element list of the copies (the caller frees it). Everything or
// nothing.
int giwxdi(const int* model, const int* instance, int* list, int* ier);

}  // extern "C"

namespace host::model {

inline constexpr int kNoLibrary = 6011;     // T1 the library
inline constexpr int kAlreadyRead = 6060;   // T1 the detail's name
inline constexpr int kNotInLibrary = 6061;  // T1 the object's name
inline constexpr int kNothingToRead = 6062; // T1 the object's name

// The geometry of a library object: polylines (each point joined to the next by a line) and points.
struct LibraryObject {
    std::vector<std::vector<std::array<double, 3>>> polylines;
    std::vector<std::array<double, 3>> points;
};

// Declares a library and the names of its objects of a type, in their order.
// Objects declared so hold no geometry.
void declare_library(std::string_view name, std::string_view type, std::vector<std::string> objects);
// Declares one object of a type with its geometry, after the library's objects of the type.
void declare_library_object(std::string_view library, std::string_view type, std::string_view name,
                            LibraryObject object);
void reset_libraries();

}  // namespace host::model
