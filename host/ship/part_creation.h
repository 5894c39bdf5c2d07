#pragma once
// What the host does when a part is made from a decoded definition, answering what a test or the
// site declared: plates marked for their sketch, library objects of a catalogue, the connection
// type word of a limit, and the section reference and resource of a pillar. Each passes through
// the call journal under its name.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// Marks a plate for its sketch (the mode word kept with the mark); refused for no object.
int sh2mskp(const int* model, const int* plate, const int* mode, int* ier);
// The library objects of a catalogue (8) and reference (40) placed on a part, named by the cutout
// name (24) when it is not blank: one object of the class declared for the catalogue per call,
// linked from the part ("HAS", "LIB_LINK"), on a new stack (0 when the catalogue declares none).
// Refused for a part that is no object, or an element stack of no elements.
int gj7ahp(const int* model, const int* part, const char* cls, const char* library, const char* catalogue,
           const char* reference, const char* cutout, const int* elements, int* result, int* ier, std::size_t cls_len,
           std::size_t library_len, std::size_t catalogue_len, std::size_t reference_len, std::size_t cutout_len);
// The connection type word (8) of a limit object as declared (blank when none); the two further
// words are given back 0.
int gj7rlifo(const int* model, const int* object, const char* cls, char* word, int* w1, int* w2, int* ier,
             std::size_t cls_len, std::size_t word_len);
// The section reference of a library (8), catalogue (8) and section name (40): the two texts (8
// each) declared for the catalogue and section, else the catalogue and the section's first 8
// characters; two values (0) and a new empty stack of 4-byte elements, the caller's.
int gwrref(const int* model, const char* library, const char* catalogue, const char* section, char* text1,
           char* text2, int* v1, int* v2, int* stack, int* ier, std::size_t library_len, std::size_t catalogue_len,
           std::size_t section_len, std::size_t text1_len, std::size_t text2_len);
// A section resource (a new "F8DES" object) from the two texts of a section reference and a
// description (24).
int gwwres(const int* model, const char* text1, const char* text2, const char* description, int* resource, int* ier,
           std::size_t text1_len, std::size_t text2_len, std::size_t description_len);

}  // extern "C"

namespace host::ship {

void set_library_class(std::string_view catalogue, std::string_view cls);
void set_limit_word(int model, int object, std::string_view word);
void set_section_reference(std::string_view catalogue, std::string_view section, std::string_view text1,
                           std::string_view text2);
// What gj7ahp was asked, in order.
struct LibraryPlacement {
    int part = 0, elements = 0;
    std::vector<int> along;  // the elements given
    std::string cls, catalogue, reference, cutout;
    std::vector<int> objects;
};
const std::vector<LibraryPlacement>& library_placements();
// A section resource gwwres made, with its texts.
struct SectionResource {
    int model = 0, resource = 0;
    std::string text1, text2, description;
};
const SectionResource* section_resource(int model, int resource);
bool sketch_marked(int model, int plate);
void reset_part_creation();

}  // namespace host::ship
