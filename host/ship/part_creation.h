#pragma once
// What the host does when a part is made from a decoded definition: pillars, plates marked for
// their sketch, library objects, the connection type of a limit, and the section resource and
// member of a pillar. Each passes through the call journal under its name.
#include <cstddef>

extern "C" {

// A pillar made from a definition (pile, stack, element-stack list): the pillar and two further
// objects (its doublers, 0 when none), each with its class (8 characters).
int sh2cpild(const int* model, const int* pile, const int* stack, const int* list, int* part, char* cls, int* second,
             char* second_cls, int* third, char* third_cls, int* ier, std::size_t cls_len, std::size_t second_cls_len,
             std::size_t third_cls_len);
// Marks a plate for its sketch.
int sh2mskp(const int* model, const int* plate, const int* mode, int* ier);
// Library objects of a catalogue (8), reference (40) and cutout name (24) placed on a part along
// the elements of a stack; a new stack of the objects made (0 when none).
int gj7ahp(const int* model, const int* part, const char* cls, const char* library, const char* catalogue,
           const char* reference, const char* cutout, const int* elements, int* result, int* ier, std::size_t cls_len,
           std::size_t library_len, std::size_t catalogue_len, std::size_t reference_len, std::size_t cutout_len);
// The connection type word (8) of a limit object, and two further words.
int gj7rlifo(const int* model, const int* object, const char* cls, char* word, int* w1, int* w2, int* ier,
             std::size_t cls_len, std::size_t word_len);
// The section reference of a library (8), catalogue (8) and section name (40): two texts (8 each),
// two values and a new stack.
int gwrref(const int* model, const char* library, const char* catalogue, const char* section, char* text1,
           char* text2, int* v1, int* v2, int* stack, int* ier, std::size_t library_len, std::size_t catalogue_len,
           std::size_t section_len, std::size_t text1_len, std::size_t text2_len);
// A section resource from the two texts of a section reference and a description (24).
int gwwres(const int* model, const char* text1, const char* text2, const char* description, int* resource, int* ier,
           std::size_t text1_len, std::size_t text2_len, std::size_t description_len);
// A new member of a class (8) on a section resource along a trace element.
int gwwmem2(const int* model, const char* cls, const int* resource, const int* trace, const int* second,
            const int* value, const int* word, const int* zero, int* member, int* ier, std::size_t cls_len);
// Writes a named attribute of a member (the angle "ORIENT  " a double, any other an integer).
int gwwati(const int* model, const int* member, const char* name, const void* value, int* ier, std::size_t name_len);

}  // extern "C"
