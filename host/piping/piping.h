#pragma once
// Host services of the piping application: the piping set-ups (HM086), plant data (HM130), and
// the text conversions and sectioned named areas (HM055). A test declares the set-ups and plant
// data of its fixture; the areas persist between calls like every named area of the host.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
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
// second word of their element data, girele). Given an existing connection and no connector,
// gj2ecx links its one part into that connection instead, as its "SLAVE" (as the structure parts
// are linked); given an existing connection and the parts' connectors, it joins into it the
// parts not yet in it and makes none.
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

// Set-up directories (HM114) of an application and kind ("SETUP" only; the qualifier is not
// read): new lists of the directories (80), their file-area names (8) and a third list of 4-byte
// entries, one entry per directory each. kNoSetupDirectory when the host names none.
int gj0fra(const char* application, const char* subject, const char* kind, const char* qualifier, int* first,
           int* second, int* third, int* ier, std::size_t application_len, std::size_t subject_len,
           std::size_t kind_len, std::size_t qualifier_len);
int gj0frd(const char* application, const char* subject, const char* kind, const char* qualifier, int* first,
           int* second, int* third, int* ier, std::size_t application_len, std::size_t subject_len,
           std::size_t kind_len, std::size_t qualifier_len);
// The same directories as one new list of 132-character paths.
int gj0fsd(const char* application, const char* subject, const char* kind, const char* qualifier, int* paths,
           int* ier, std::size_t application_len, std::size_t subject_len, std::size_t kind_len,
           std::size_t qualifier_len);
// A plant name (HM130) such as the catalogue's file area "PIP_CATG"; kNoPlantName when unknown.
int pu3gnam(const char* name, char* value, int* ier, std::size_t name_len, std::size_t value_len);
// Sequential files of a file area (HM065), named by one plain name within the area: mode 1 reads,
// 2 writes (the file replaced only when closed whole). unit receives the file's number. gufsrd
// reads the next line into the record, cut or blank-padded to its length (end 1 past the last);
// gufswr writes the record as one line.
int gufsop(const char* area, const char* file, const int* mode, int* unit, int* ier, std::size_t area_len,
           std::size_t file_len);
int gufsrd(const int* unit, char* record, int* end, int* ier, std::size_t record_len);
int gufswr(const int* unit, const char* record, int* ier, std::size_t record_len);
int gufscl(const int* unit, int* ier);
// Deletes a file of an area; a file that is not there is no error.
int gufsde(const char* area, const char* file, int* ier, std::size_t area_len, std::size_t file_len);
// The names of the regular files of a directory (its first length characters), sorted, as a new
// list of 80-character texts.
int csfdir(const char* directory, const int* length, int* names, int* ier, std::size_t directory_len);
// Splits a text (trailing blanks dropped) at the separator's first character into at most `most`
// fields: count of them, each one's first position (from 1) and length. A blank text has none.
int pu6ptx(const int* mode, const char* text, const char* separator, const int* most, int* count, int* starts,
           int* lengths, int* ier, std::size_t text_len, std::size_t separator_len);
// The integer and the real that the first length characters of a text hold (blanks: 0);
// kBadNumber for anything else.
int pu6c2i(const char* text, const int* length, int* value, int* ier, std::size_t text_len);
int pu6c2r8(const char* text, const int* length, double* value, int* ier, std::size_t text_len);
// An integer written as text from the left; kBadNumber when it does not fit.
int pu6i2c(const int* value, char* text, int* ier, std::size_t text_len);
// Converts a value of a unit kind ("LENGTH", "ANGLE", "LINEMASS") from the user's units to the
// system's ("U2S ") or back ("S2U ").
int pu1unit(const char* kind, const char* direction, double* value, int* ier, std::size_t kind_len,
            std::size_t direction_len);

// Panel lists (HM030), named as host/piping/panel_lists.cpp describes. pu9nxl gives the five
// item names of a list (the third gives the panel's prefix, the fourth is its selection item);
// pu9nxc the name of a column's field of the list a field name belongs to (column 0: the list
// object). A line 0 means the selected line.
int pu9nxl(const int* panel, const int* list, char* names, int* ier, std::size_t names_len);
int pu9nxc(const char* field, const int* column, char* name, int* ier, std::size_t field_len, std::size_t name_len);
int pu9lstr(const int* panel, const int* list, int* count, int* ier);
// Deletes a line of one column.
int pu9ldr(const int* panel, const int* list, const int* column, const int* line, int* ier);
// Replaces the lines of the list of a field: lines of `columns` texts of `width` each.
int pu9lsu(const char* field, const int* lines, const int* columns, const int* width, const char* texts, int* ier,
           std::size_t field_len, std::size_t texts_len);
// Shows lines in a list: -columns columns of the widths given, lines after one another.
int pu9lsrc(const int* mode, const char* owner, const int* panel, const int* list, const int* start,
            const int* extra, const int* height, const int* lines, const int* columns, const int* widths,
            const char* texts, int* ier, std::size_t owner_len, std::size_t texts_len);
// Sets the number of lines of the list of a field.
int pu9lsi(const char* field, const int* name_length, const int* lines, int* ier, std::size_t field_len);
int pu9clg1(const int* panel, const int* list, const int* column, const int* line, char* text, const char* key,
            int* ier, std::size_t text_len, std::size_t key_len);
// Closes a panel: status 1 when it was open, else 0. Opens one: state 1 when its objects exist,
// 2 when they must be created.
int pu9pof(const int* panel, int* status);
int pu9pon(const int* panel, int* state);
// Value fields "Pnn_Vvvv" of a panel: set to a text (of its length; the kind word is not read),
// cleared (ier 1, and true, when it held nothing), set to an integer or a real.
int pu9uvc(const int* panel, const int* value, const int* kind, const int* length, const char* text, int* ier,
           std::size_t text_len);
int pu9dvv(const int* panel, const int* value, int* ier);
int pu9pvi(const int* panel, const int* value, const int* integer, int* ier);
int pu9pvr(const int* panel, const int* value, const double* real, int* ier);
// The selected line of a list and the text of a column on it (line 0 when none is selected).
int pu9lsg(const int* panel, const int* list, const int* column, const int* column2, int* line, char* text,
           int* ier, std::size_t text_len);
// A panel field positioned on a line, and its real there (an integer or a numeric text read as one).
int pu7pvp(const char* name, const int* name_length, const int* line, int* ier, std::size_t name_len);
int pu7gvr1(const char* name, const int* name_length, double* value, int* ier, std::size_t name_len);
// Appends a text to a named panel value (the first text_length characters).
int pu7pvc1(const char* name, const int* name_length, const char* text, const int* text_length, int* ier,
            std::size_t name_len, std::size_t text_len);
// Dialogue values by name (HM048): a real or an integer appended to a named field.
int ibokr8(const char* name, const double* value, int* ier, std::size_t name_len);
int iboki4(const char* name, const int* value, int* ier, std::size_t name_len);
// The selected cell of a list copied into a value field of another panel.
int pu9luvc(const int* panel, const int* list, const int* column, const int* kind, const int* target,
            const int* value, int* ier);
// Writes one cell; copies the selected source cell into the selected target cell; appends a line.
int pu9clu1(const int* panel, const int* list, const int* column, const int* line, const char* text, int* ier,
            std::size_t text_len);
int pu9clu2(const int* target, const int* target_list, const int* target_column, const int* source,
            const int* source_list, const int* source_column, int* ier);
int pu9lar(const int* panel, const int* list, const int* column, const int* kind, const char* text, int* ier,
           std::size_t text_len);
// Creates a list of a panel of -columns columns, named by its list object "Pnn_Ll00".
int pu9lsc(const int* mode, const char* title, const char* prompt, const char* list_object, const int* columns,
           const int* extra, const int* height, int* ier, std::size_t title_len, std::size_t prompt_len,
           std::size_t list_len);
// result 1 when the text (its first length characters) matches the pattern ('*' any run, '?' any
// one character), else 0.
int gumcst(const char* text, const int* length, const char* pattern, const int* pattern_length, int* result,
           std::size_t text_len, std::size_t pattern_len);
// The code of the interaction that called a panel callback.
int pu7i0c(int* code, int* ier);
// A named text value of a panel (its first length characters) set, and read with its length.
int pu7uvc(const int* name_length, const char* name, const int* kind, const int* length, const char* text,
           int* ier, std::size_t name_len, std::size_t text_len);
int pu7gvc1(const int* name_length, const char* name, int* length, char* text, int* ier, std::size_t name_len,
            std::size_t text_len);
// Redisplays a line item.
int pu9lsdv(const char* name, const int* name_length, int* ier, std::size_t name_len);
// The columns (a new list of 8-character names, 0 when none) of a class's attribute that carry a
// role such as "pipe_enc" or "pipe_dec".
int gtbssa(const char* cls, const char* attribute, const char* role, int* columns, int* ier, std::size_t cls_len,
           std::size_t attribute_len, std::size_t role_len);
// The components of an object (8) as a new list of 8-character class names; 0 when none.
int gj0pho(const char* object, int* components, int* ier, std::size_t object_len);
// The group of a model's objects of a class (0 when it has none), and the group's objects as a new
// list of their names' first 8 characters (the mode is not read).
int gtbsgr(const int* model, const char* cls, int* group, int* ier, std::size_t cls_len);
int gtbwvo(const int* group, const int* mode, int* objects, int* ier);
// The set-up service behind PCLA2G: three texts and a word, kept for the tests.
int pcla2s(const char* first, const char* second, const char* third, const int* word, int* ier,
           std::size_t first_len, std::size_t second_len, std::size_t third_len);
// Catalogue names of a kind for a catalogue number (8), and the part category (8) of a part code.
int pu3catn(const int* kind, const int* number, char* name, int* ier, std::size_t name_len);
int pu3pcat(const int* mode, const char* code, char* category, int* ier, std::size_t code_len,
            std::size_t category_len);
// Catalogue files: opened by mode ("r", "r+b") from two files, closed; keys walked from a blank
// key (status 1 past the last); the records of a key as a new list of record handles; a group
// written back; a record by part number (status 1 when none); a field's two dimensions and value
// (kind 1 text, 2 integer, 3 real); a text value replaced; a record freed.
int csgopen(const char* mode, const char* first, const char* second, int* handle, int* ier, std::size_t mode_len,
            std::size_t first_len, std::size_t second_len);
int csgcls(const int* handle, int* ier);
int cspgtnky(const int* handle, const char* key, char* next, int* status, int* ier, std::size_t key_len,
             std::size_t next_len);
int csggetm(const int* handle, const char* key, int* records, int* status, int* ier, std::size_t key_len);
int csgputip(const int* handle, const char* key, const int* records, int* ier, std::size_t key_len);
int csgget(const int* handle, const char* part, int* record, int* status, int* ier, std::size_t part_len);
int csggetn(const int* record, const char* field, const char* subkey, int* first, int* second, int* status, int* ier,
            std::size_t field_len, std::size_t subkey_len);
int csggetv(const int* record, const char* field, const char* subkey, const int* kind, char* text, int* integer,
            double* real, int* status, int* ier, std::size_t field_len, std::size_t subkey_len, std::size_t text_len);
int csgreplv(const int* record, const char* field, const char* subkey, const char* text, int* ier,
             std::size_t field_len, std::size_t subkey_len, std::size_t text_len);
int csgfree(const int* record, int* ier);
// The piping class objects (a new list of 8-character names), an object's attributes (8), an
// attribute's value (72) and the key (8) of a value.
int gtbsas(const char* cls, const char* selector, int* objects, int* ier, std::size_t cls_len, std::size_t selector_len);
int gj0asa(const char* object, int* attributes, int* ier, std::size_t object_len);
int gj0aua(const char* object, const char* attribute, char* value, int* ier, std::size_t object_len,
           std::size_t attribute_len, std::size_t value_len);
int gj0aka(const char* object, const char* value, char* key, int* ier, std::size_t object_len, std::size_t value_len,
           std::size_t key_len);
// Cleans a text up: leading blanks dropped, runs of blanks made one.
int pu6rmb(char* text, int* ier, std::size_t text_len);
// Drops a text's leading blanks, the rest moved to the front and blank-padded.
void sulbrm(char* text, std::size_t text_len);

}  // extern "C"

namespace host::piping {

inline constexpr int kNoSetup = 31930;      // T1 the set-up kind
inline constexpr int kNoPlantData = 31931;  // I1 the item
inline constexpr int kBadMode = 31932;      // I1 the mode
inline constexpr int kBadFormat = 31933;    // T1 the format
inline constexpr int kNoPanelValue = 31934;  // T1 the panel variable
inline constexpr int kNoCatalogue = 31935;   // I1 the catalogue key
inline constexpr int kBadNumber = 31936;     // T1 the text
inline constexpr int kDamagedCompatibility = 31937;  // T1 the key, I1 I2 its rows, I3 the rows held
inline constexpr int kNoSetupDirectory = 31950;  // T1 the application, T2 the kind
inline constexpr int kNoPlantName = 31951;       // T1 the name
inline constexpr int kNoFileArea = 31952;        // T1 the area
inline constexpr int kBadFile = 31953;           // T1 the file, I1 the mode
inline constexpr int kBadUnit = 31954;           // I1 the unit
inline constexpr int kBadUnitKind = 31956;       // T1 the kind or direction
inline constexpr int kNoPanelList = 31957;       // T1 the field, I1 the panel, I2 the list
inline constexpr int kNoPanelLine = 31958;       // T1 the field, I1 the line
inline constexpr int kNoCatalogueFile = 31959;   // T1 the catalogue, field or record

// A field of a catalogue record: its dimensions and value.
struct CatalogueField {
    int first = 0, second = 0;
    std::string text;
    int integer = 0;
    double real = 0;
};
using CatalogueRecord = std::map<std::string, CatalogueField>;  // "FIELD.SUBKEY"
using Catalogue = std::map<std::string, std::vector<CatalogueRecord>>;  // by key
void set_catalogue(std::string_view path, Catalogue catalogue);
const Catalogue* catalogue(std::string_view path);
// A record of fields named "FIELD.SUBKEY".
CatalogueRecord record(std::initializer_list<std::pair<std::string, CatalogueField>> fields);
std::string options_text(const CatalogueRecord& r);
void set_catalogue_file_name(int kind, int number, std::string_view name);
void set_part_category(std::string_view code, std::string_view category);
struct SpecAttribute {
    std::string attribute, value, key;
};
void set_spec_object(std::string_view name, std::vector<SpecAttribute> attributes);
// Open catalogues and records held.
int open_catalogue_count();
void reset_catalogues();

// Item names of the piping panels.
std::string two_digits(int n);
std::string column_name(int panel, int list, int column);          // "Pnn_Llcc"
std::string list_item(int panel, int list, std::string_view item);  // "Pnn_L" list item
std::string value_name(int panel, int value);                       // "Pnn_Vvvv"
// Declares a list of a panel with its column fields and items, nothing selected.
void make_panel_list(int panel, int list, int columns);
void set_list_lines(int panel, int list, std::vector<std::vector<std::string>> columns);
std::vector<std::vector<std::string>> list_lines(int panel, int list);  // per column
void select_line(int panel, int list, int line);
int selected_line(int panel, int list);
void set_prompt(std::string_view field, std::string_view prompt);
void set_field_text(std::string_view field, std::string_view text);
std::string field_text(std::string_view field);
bool panel_open(int panel);
void set_panel_open(int panel, bool open);
void reset_panel_lists();
void set_interaction_code(int code);
void set_column_role(std::string_view cls, std::string_view attribute, std::string_view role,
                     std::vector<std::string> columns);
// The calls pcla2s received: its three texts and its word.
const std::vector<std::vector<std::string>>& setup_service_calls();
void set_components(std::string_view object, std::vector<std::string> components);
void reset_roles();
// The value at the current line of a panel's field (a text, or an integer), when one of the name
// is declared; panel variables without a value of their own answer from it.
std::optional<std::variant<int, std::string>> panel_field_value(std::string_view name);
// Appends a text as the next line of a list column's field; false when no such field is declared.
bool append_list_value(std::string_view name, std::string_view text);

// One line of a text file into a record of n characters: a longer line is cut (the rest of it
// skipped unread into memory), a shorter one blank-padded. False at the end of the file.
inline bool read_record(std::FILE* file, char* record, std::size_t n) {
    std::memset(record, ' ', n);
    std::size_t at = 0;
    int c = std::fgetc(file);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::fgetc(file))
        if (c != '\r' && at < n) record[at++] = char(c);
    return true;
}

// A set-up directory and the name of its file area.
struct SetupDirectory {
    std::string directory;
    std::string area;
};
void set_setup_directories(std::string_view application, std::string_view kind, std::vector<SetupDirectory> dirs);
void set_file_area(std::string_view area, std::string directory);
void set_plant_name(std::string_view name, std::string_view value);
// Values of the unit kind are factor times larger in the system's units than in the user's.
void set_user_unit(std::string_view kind, double factor);
int open_file_count();
// Closes every file left open and forgets areas, directories, names and units.
void reset_file_areas();
// Closes a file being written without keeping it: an older file of its name stays as it was.
void discard_file(int unit);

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

// Reads a piping project (the statements at the top of host/piping/project_file.cpp) into the
// host model of a slot, the document of its set-ups: "" when done, else what is wrong and where.
std::string load_project(std::string_view text, int document);
std::string load_project_file(const char* path, int document);

// Whether a sectioned area of the name lives.
bool area_exists(std::string_view name);

}  // namespace host::piping
