#pragma once
// Project-property memory (HM076), the current project of the dictionary of environments
// (pmmqev, pmmwev, pmmqpt) and the property administration (HM209).
//
// The memory holds, for the current project, four current sets (property types, the attribute
// instance, the attribute ranges of an environment, the values of an object), each with a state
// word (0 none, 1 chosen but not loaded, 2 loaded), a count and the label its table was loaded
// under. The projects and their definitions are a catalogue that the administration writes and
// tests fill. Every routine enters the call journal under its own name, so faults can be injected.
#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace host::propmem {

inline constexpr int kUnknownProject = 16640;   // pmmwev: no project of that name
inline constexpr int kNoObject = 16611;         // pmiqpp: the object has no properties
inline constexpr int kNoPropertyTypes = 16636;  // pmirpt: the project has none
inline constexpr int kNothingLoaded = 16641;    // a listing of a set that is not loaded
inline constexpr int kNotDefined = 16642;       // a definition deleted that does not exist
inline constexpr char kNoInstance[] = "00000000";

struct Attribute {
    std::string name;  // 18
    int value = 0;
    int type = 0;      // internal type code
    std::string unit;  // 8
};
struct Range {
    std::string attribute;  // 18
    int low = 0, high = 0;
    std::string link;   // 8
    std::string table;  // 27
    std::string column; // 18
};
struct Instance {
    std::string code;  // 8
    std::vector<Attribute> attributes;
};
struct ObjectProperty {
    std::string attribute;  // property attribute name, 70
    std::string link;       // 8
    int count = 0;
    int answer = 0;  // what pmiqpp answers for the object: 0, 16612 or 16615
};
// A stored property value of an object, as the memory's zones hold it.
struct Value {
    std::string name;  // 18
    std::string text;  // 255
    int length = 0, type = 0, indicator = 0, range = 0;
};
struct Project {
    std::string code;  // 8
    std::vector<std::string> types;                                   // 70 each
    std::map<std::string, int> environment_types;                     // environment → type flag
    std::map<std::pair<std::string, std::string>, Instance> instances; // (attribute 70, link 8)
    std::map<std::string, std::vector<Range>> ranges;                 // environment → ranges
    std::map<std::string, ObjectProperty> objects;                    // row identifier text (42)
    std::map<std::string, std::vector<Value>> values;                 // row identifier text (42)
};

struct Set {
    int state = 0, count = 0;
    std::string label;  // 19
};
struct State {
    std::map<std::string, Project> projects;
    std::string project;  // the current one, "" for none
    Set types;
    Set instance;
    std::string attribute, link, code;  // of the attribute instance (70, 8, 8)
    Set ranges;
    std::string environment;  // of the ranges (8)
    Set values;
    std::string row;  // of the values (42)
    int values_word = 0;
};

// The memory (one per process). reset() forgets everything.
State& state();
void reset();

// The 8-byte words that values packed as pmicfz packs them take at the start of these bytes (an
// element's property block may hold more after them); 0 when the bytes begin with no values.
std::size_t packed_words(std::span<const unsigned char> bytes);

}  // namespace host::propmem

extern "C" {

// ---- current project
int pmmqev(char* project, char* code, int* loaded, int* ier, std::size_t project_len, std::size_t code_len);
int pmmwev(const char* project, char* code, int* loaded, int* ier, std::size_t project_len, std::size_t code_len);
int pmmqpt(const char* environment, int* flag, int* ier, std::size_t environment_len);

// ---- the four current sets
int pmmrop(int* state, int* count, char* label, int* ier, std::size_t label_len);
int pmmwop(const int* state, const int* count, const char* label, int* ier, std::size_t label_len);
int pmmroa(int* state, int* count, char* label, char* attribute, char* link, char* code, int* ier,
           std::size_t label_len, std::size_t attribute_len, std::size_t link_len, std::size_t code_len);
int pmmwoa(const int* state, const int* count, const char* label, const char* attribute, const char* link,
           const char* code, int* ier, std::size_t label_len, std::size_t attribute_len, std::size_t link_len,
           std::size_t code_len);
int pmmror(int* state, int* count, char* label, char* environment, int* ier, std::size_t label_len,
           std::size_t environment_len);
int pmmwor(const int* state, const int* count, const char* label, const char* environment, int* ier,
           std::size_t label_len, std::size_t environment_len);
int pmmrov(int* state, int* count, char* label, char* row, int* word, int* ier, std::size_t label_len,
           std::size_t row_len);
int pmmwov(const int* state, const int* count, const char* label, const char* row, const int* word, int* ier,
           std::size_t label_len, std::size_t row_len);

// ---- loading and listing
int pmirpt(const char* label30, int* ier, std::size_t label_len);
int pminpt(const char* label10, const char* label20, int* count, int* ier, std::size_t label10_len,
           std::size_t label20_len);
int pmirpa(const char* attribute, const char* link, const char* label30, char* code, int* ier,
           std::size_t attribute_len, std::size_t link_len, std::size_t label_len, std::size_t code_len);
int pminpa(const char* label10, const char* label20, int* count, int* ier, std::size_t label10_len,
           std::size_t label20_len);
int pminpr(const char* environment, const char* label10, const char* label20, int* count, int* ier,
           std::size_t environment_len, std::size_t label10_len, std::size_t label20_len);
int pmilpt(const int* capacity, char* types, int* count, int* ier, std::size_t types_len);
int pmilpa(int* count, char* names, int* values, int* types, char* units, int* ier, std::size_t names_len,
           std::size_t units_len);
int pmilpr(int* count, char* names, int* lows, int* highs, char* links, char* tables, char* columns, int* ier,
           std::size_t names_len, std::size_t links_len, std::size_t tables_len, std::size_t columns_len);
int pmifpa(const char* row, char* attribute, char* link, int* ier, std::size_t row_len, std::size_t attribute_len,
           std::size_t link_len);
int pmigpa(char* row, int* ier, std::size_t row_len);
int pmiqpp(const char* row, char* attribute, int* count, int* ier, std::size_t row_len, std::size_t attribute_len);
// The values of the row become the current values set. A row whose values the memory holds gives
// its property attribute (70), instance count and value count; any other keeps what is passed.
int pminvr(const char* row, const char* link, const int* word, char* attribute, int* count_instance,
           int* count_ranges, int* count_values, int* ier, std::size_t row_len, std::size_t link_len,
           std::size_t attribute_len);

// ---- values of an object and their zones
// A zone holding n values (names 18, texts 255 each); zone receives its handle.
int pmicfz(const int* n, const char* names, const char* texts, const int* lengths, const int* types,
           const int* indicators, const int* ranges, int* zone, int* ier, std::size_t names_len,
           std::size_t texts_len);
// The values of the zone (words at the address of its handle) into the arrays: n in, their room;
// out, the values given.
int pmilfz(const int* zone, int* n, char* names, char* texts, int* lengths, int* types, int* indicators, int* ier,
           std::size_t names_len, std::size_t texts_len);
// The zone described: the current instance's attribute (70) and link (8), the number of values
// and of those not null. The work words are not used.
int pminfz(const int* zone, char* attribute, char* link, int* w1, int* count, int* present, int* w2, int* w3,
           int* w4, int* ier, std::size_t attribute_len, std::size_t link_len);
// A value added to the current values set (name 18, text 512); number receives its position.
int pmiivr(const char* name, const char* text, int* number, int* ier, std::size_t name_len, std::size_t text_len);
// The values of the current set at the n positions of the list deleted; 16624 for a position
// that holds none (nothing deleted then).
int pmidvr(const int* n, const int* list, int* ier);
// The value of each of the n names in the current set: stored text (255), type, length,
// indicator and range number. The row (42) and link (8) name the set; 16641 when another is loaded.
int pmilvr(const int* n, const char* names, const char* row, const char* link, char* texts, int* types,
           int* lengths, int* indicators, int* ranges, int* ier, std::size_t names_len, std::size_t row_len,
           std::size_t link_len, std::size_t texts_len);
// The values checked for the row: a value given (flag 0) longer than its attribute's length
// fails with 16617. The last word is not used.
int pmicvv(const char* row, const int* n, const char* names, const char* texts, const int* lengths,
           const int* types, const int* flags, const int* word, int* ier, std::size_t row_len,
           std::size_t names_len, std::size_t texts_len);

// ---- administration (HM209)
int pmiwpr(const char* attribute, const char* environment, const char* link, const char* table, const char* column,
           int* ier, std::size_t attribute_len, std::size_t environment_len, std::size_t link_len,
           std::size_t table_len, std::size_t column_len);
int pmiwpa(const char* instance, const int* value, const char* attribute, const char* link, const int* type,
           char* result, int* ier, std::size_t instance_len, std::size_t attribute_len, std::size_t link_len,
           std::size_t result_len);
int pmidpt(int* ier);
int pmidpr(const char* attribute, const char* environment, const char* link, int* result, int* ier,
           std::size_t attribute_len, std::size_t environment_len, std::size_t link_len);
int pmidpa(const char* attribute, const char* link, int* result, int* ier, std::size_t attribute_len,
           std::size_t link_len);
int pmiapr(const int* count, const char* names, const char* environment, const char* table, const char* column,
           const char* label10, const char* label20, int* result, int* ier, std::size_t names_len,
           std::size_t environment_len, std::size_t table_len, std::size_t column_len, std::size_t label10_len,
           std::size_t label20_len);
int pmiapa(const char* attribute, const int* value, const char* link, int* ier, std::size_t attribute_len,
           std::size_t link_len);

}  // extern "C"
