#pragma once
// The framework's services to the 2D content of a view (HM091, HM113, HM177, HM188): graphic
// replacements, its attributes, and the annotation of objects. A test sets the attributes and
// the replacements, and reads back what was replaced and annotated.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// Splits a list of graphic replacements (8-byte entries: object, value) into a new list of the
// objects and a new list of the values in step with it; the two further outputs are set to 0.
int gj0nre(const int* grvlist, int* keys, int* spare1, int* spare2, int* values, int* ier);
// Replaces the graphics of one object in the view by the replacement value, given the object's
// visible and hidden pieces (lists of 4-byte elements).
int g6agrvh(const int* model, const int* visible, const int* hidden, const int* value, const char* objtype,
            const int* grvlist, int* out1, int* out2, int* ier, std::size_t objtype_len);
// An integer attribute (8) of the framework; the names (8) and mode are passed through.
int g6arat(const char* attribute, const char* name1, const char* name2, const int* mode, int* value, int* ier,
           std::size_t attribute_len, std::size_t name1_len, std::size_t name2_len);
// Annotates the listed objects (4-byte), their types (8) and first elements (4-byte): a new pile
// of the annotation elements made, 0 when none.
int rtannot(const int* model, const int* objects, const int* types, const int* firsts, int* pile, int* ier);
// The piping annotation: as rtannot, with the pipe annotation value (8) and the symbol list.
int rtannpi(const int* model, const int* objects, const int* types, const char* value, const int* firsts,
            const int* symbols, int* pile, int* ier, std::size_t value_len);
// Draws the piping symbols of the symbol list in the view's 2D content.
int rtsym2d(const int* model, const int* view, const int* objstk, const int* symbols, const double* direction,
            const double* tolerance, int* ier);

}  // extern "C"

namespace host::extract {

struct GraphicReplacement {
    int value = 0;
    std::string objtype;
    std::vector<int> visible, hidden;
};
const std::vector<GraphicReplacement>& graphic_replacements();
struct Annotation {
    int object = 0, first = 0;
    std::string type;
    std::string value;  // the pipe annotation value of the piping annotation
};
// The views whose piping symbols were drawn, with the count of symbol records.
struct SymbolView {
    int view = 0, symbols = 0;
};
const std::vector<SymbolView>& symbol_views();
// The objects annotated, in order, and how many elements each annotation makes (one by default).
const std::vector<Annotation>& annotations();
void set_annotation_elements(int per_object);
// A framework attribute's value (1 when not set).
void set_framework_attribute(std::string_view attribute, int value);
// Forgets replacements, annotations and attributes.
void reset_view_content();

}  // namespace host::extract
