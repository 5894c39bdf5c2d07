#pragma once
// Host services of the piping application: the piping set-ups (HM086), plant data (HM130), and
// the text conversions and sectioned named areas (HM055). A test declares the set-ups and plant
// data of its fixture; the areas persist between calls like every named area of the host.
#include <cstddef>
#include <string>
#include <string_view>
#include <optional>
#include <variant>
#include <vector>

extern "C" {

// The set-up of a kind ("SHARED", "PIPECAT", "PROCESS"): three values, the second being its
// document, the object model that holds it. Refused (kNoSetup) for a kind not set up.
int psussm(const int* mode, const char* kind, int* first, int* document, int* third, int* ier,
           std::size_t kind_len);
// The objects of a class (or one deriving from it) in the document of a set-up kind, as a new
// list of 4-byte handles; 0 when there is none.
int psursd(const int* mode, const char* kind, const char* cls, int* objects, int* ier, std::size_t kind_len,
           std::size_t cls_len);
// The model element of a set-up kind.
int psusam(const int* mode, const char* kind, int* element, int* ier, std::size_t kind_len);
// Plant data by item number: mode 2 reads, mode 3 writes. Items 1 and 9 (80 characters) and 22 (8) are
// texts, passed in text; every other item is a 4-byte integer, passed in value. Reading an item
// never written is refused (kNoPlantData).
int pladata(const int* mode, const int* item, int* value, char* text, int* ier, std::size_t text_len);

// The gap (8-byte real) of a weld type (40) between two parts at their connectors: the gap the
// fixture gives the weld type, 0.0 for one it does not know. The two modes are passed through.
int gt1wgap(const int* context, const int* first, const int* second, const int* parts, const int* connectors,
            const char* weld_type, double* gap, int* ier, std::size_t weld_type_len);

// Connections (HM027, HM060): an object of a connection class in the context's model, linked to
// its parts under "CNCTPART". gj2gcg adds one to a group ("ADD"; any other operation is refused
// with kBadMode), gj2xde deletes it, gj0rex tells whether its parts lie in different models (the
// second word of their element data, girele).
int gj2ecx(const int* context, const int* n, const int* parts, const char* part_classes, const int* connectors,
           const char* connector_classes, int* connection, const char* cls, int* ier, std::size_t part_classes_len,
           std::size_t connector_classes_len, std::size_t cls_len);
int gj2gcg(const int* context, const int* connection, const char* cls, const int* spare, const int* count,
           const char* group, const char* operation, int* ier, std::size_t cls_len, std::size_t group_len,
           std::size_t operation_len);
int gj2xde(const int* context, const int* connection, const char* cls, int* ier, std::size_t cls_len);
int gj0rex(const int* context, const int* connection, int* multi_model, int* ier);
// A connection of a class (8) between count parts at their connectors (HM031).
int gtbccn(const int* context, const char* cls, const int* count, const int* parts, const int* connectors,
           int* connection, int* ier, std::size_t cls_len);
// Hands an object of a class to the host's piping interface (HM315); the two modes pass through.
int gtmobj(const int* first, const int* second, const int* context, const char* cls, const int* object, int* ier,
           std::size_t cls_len);

// The length of a text without its trailing blanks.
int pu6lch(const char* text, int* length, int* ier, std::size_t text_len);
// Writes a real into the first w characters of text by a format "(Fw.d)" (w asterisks when it
// does not fit), the rest of text left as it is. A format of another form, or a text shorter than
// w, is refused (kBadFormat).
int pu6r2c(const double* value, const char* format, char* text, int* ier, std::size_t format_len,
           std::size_t text_len);

// A text read as an 8-byte real; blanks around it are allowed, an all-blank text reads as 0.0.
// Anything else is refused (kBadNumber).
int pu6c2r(const char* text, double* value, int* ier, std::size_t text_len);

// A sectioned named area: an area of n fields whose sizes in 4-byte words the descriptor gives.
// Operations: 0 delete, 1 create (zeroed; kAreaExists when the name is taken), 2 read field,
// 3 write field; reading and writing move the field's words as the descriptor gives them now,
// which must not exceed the field's size at creation.
int pu3xxaa(const char* name, const int* n, const int* descriptor, const int* operation, const int* field,
            void* data, int* ier, std::size_t name_len);

// Panel variables (HM030), kept by name (the first name_length characters of name): integers
// and texts. Reading a variable that has no value, or one of the other kind, is refused
// (kNoPanelValue); pu7cvv tells whether it has a value (1) or not (0).
int pu7gvi1(const char* name, const int* name_length, int* value, int* ier, std::size_t name_len);
int pu7pvi1(const char* name, const int* name_length, const int* value, int* ier, std::size_t name_len);
int pu7gvt1(const char* name, const int* name_length, char* text, const int* text_length, int* ier,
            std::size_t name_len, std::size_t text_len);
int pu7pvt1(const char* name, const int* name_length, const char* text, const int* text_length, int* ier,
            std::size_t name_len, std::size_t text_len);
int pu7cvv(const char* name, const int* name_length, int* has_value, int* ier, std::size_t name_len);

// The 8-character values the object layer lists under a name, as a new list; 0 when none.
int gj0pso(const int* context, const char* name, int* values, int* ier, std::size_t name_len);
// The position (from 1) of the first entry of a list of 8-character texts equal to the key; 0
// when none.
int pu4fcsk(const int* list, const char* key, int* position, int* ier, std::size_t key_len);

// The part object of a system identifier (16, its name) of a class (blank: any); 0 when none.
int gj0eads(const int* model, const char* cls, const char* identifier, int* object, int* ier, std::size_t cls_len,
            std::size_t identifier_len);
// A part's connectors (related under "CONNECTR") as new parallel lists of handles and classes.
int gj2psc(const int* model, const int* part, int* connectors, int* classes, int* ier);
// The connection number of a connector (the class of the pair is passed through).
int gj2ern(const int* model, const int* connector, const char* cls, int* number, int* ier, std::size_t cls_len);
// The part that owns a connector.
int gtbscl(const int* model, const int* connector, int* part, int* ier);
// New lists: the 8-character values of an attribute for a class (the kind is passed through), and
// an empty second list of 4-byte entries.
int gtbwvg(const int* model, const char* attribute, const char* cls, const int* kind, int* values, int* second,
           int* ier, std::size_t attribute_len, std::size_t cls_len);
// Passes an attribute of a named object (72) to a target object.
int gtbcpo(const int* model, const char* attribute, const char* source, const int* target, int* ier,
           std::size_t attribute_len, std::size_t source_len);
// The node kind of an object (0 when the tables give none).
int gtbndp(const int* first, const int* model, const int* object, int* kind, int* ier);
// The seven catalogue names (fields of names_len) of a catalogue key; kNoCatalogue when unknown.
int pu3cnam(const int* key, char* names, int* ier, std::size_t names_len);
// Makes a model element the current model (the mode and third word are passed through).
int g7mswm(const int* mode, const int* element, const int* third, int* ier);
// A routine's debug text ("IN", "OK", "ERR").
int ibbdbt(const char* text, std::size_t text_len);

}  // extern "C"

namespace host::piping {

inline constexpr int kNoSetup = 31930;      // T1 the set-up kind
inline constexpr int kNoPlantData = 31931;  // I1 the item
inline constexpr int kBadMode = 31932;      // I1 the mode
inline constexpr int kBadFormat = 31933;    // T1 the format
inline constexpr int kNoPanelValue = 31934;  // T1 the panel variable
inline constexpr int kNoCatalogue = 31935;   // I1 the catalogue key
inline constexpr int kBadNumber = 31936;     // T1 the text

struct Setup {
    int first = 0, document = 0, third = 0;
    int model_element = 0;
};
void set_setup(std::string_view kind, Setup setup);
void set_plant_integer(int item, int value);
void set_plant_text(int item, std::string_view value);
// The values gj0pso lists under a name.
void set_value_set(std::string_view name, std::vector<std::string> values);
// A panel variable's value as the panel routines left it (nothing: none).
std::optional<std::variant<int, std::string>> panel_value(std::string_view name);
void set_panel_integer(std::string_view name, int value);
void set_connection_number(int model, int connector, int number);
void set_attribute_values(int model, std::string_view attribute, std::string_view cls, std::vector<std::string> values);
void set_node_kind(int model, int object, int kind);
void set_catalogue_names(int key, std::vector<std::string> names);
int current_model_element();
const std::vector<std::string>& debug_texts();
void reset_plant_services();
void set_weld_gap(std::string_view weld_type, double gap);
// Whether a connection belongs to a group.
bool in_group(std::string_view group, int model, int connection);
void reset_connections();
// The objects handed to the piping interface, in order.
std::vector<int> handed_objects();
// Forgets set-ups, plant data and every sectioned area (reset), or the first two only.
void reset();
void reset_setups();
void reset_panel_values();

// Whether a sectioned area of the name lives.
bool area_exists(std::string_view name);

}  // namespace host::piping
