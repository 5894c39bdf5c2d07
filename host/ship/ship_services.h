#pragma once
// The host's ship application services that the structure modules call (the error-name stack,
// the debug switch, the word splitter and conversion of the structure application), in the host
// calling convention. Each passes through the call journal under its name.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// Adds a routine's name (8 characters) to the ship-structure error stack of the pending error ier.
int j70xer(const int* ier, const char* name, std::size_t name_len);
// True while ship-structure debugging is on.
int f2tdbg();
// The elements of a stack of closed curves (declared, key: the curves): their count and a new
// stack of them; and the treatment of n ordered contour curves under a mode (success only).
int f2ndom(const int* model, const int* curves, int* count, int* elements, int* ier);
int f2ccsw(const int* model, const int* n, const int* handles, const int* mode, int* ier);
// Splits the first length characters of text at blanks into at most 15 words of at most 80
// characters (fields of words_len), their lengths and their count; longer words are cut.
int j70xgw(const char* text, const int* length, char* words, int* lengths, int* count, int* ier,
           std::size_t text_len, std::size_t words_len);
// The decimal integer of the first length characters of word; ier 1 when they are not one.
int j70xti(const int* length, const char* word, int* value, int* ier, std::size_t word_len);

}  // extern "C"

namespace host::ship {

inline constexpr int kMaxWords = 15;
inline constexpr int kWordLen = 80;

// The switch f2tdbg answers (off at start).
void set_debug(bool on) noexcept;

}  // namespace host::ship

extern "C" {

// Copies the entries of one stack onto the end of another of the same item size.
int j70xcop(const int* source, const int* target, int* ier);
// Frees a stack whose handle is not 0 and sets the handle to 0.
int j70xijx(int* stack, int* ier);

}  // extern "C"

// Indexes of the structure application: host stacks whose entries begin with their key, a
// 4-byte big-endian integer (length 4) or a text of length characters. A record index holds just
// the keys; a value pile is an index by field number.
extern "C" {

// The position (from 1) of the k-th entry of a key, 0 when there is none.
int j70ti3(const int* index, const void* key, const int* length, const int* k, int* position, int* ier);
// The number of entries of a key.
int j70tin(const int* index, const void* key, const int* length, int* count, int* ier);
// The position of the first entry whose key is the text (length characters), 0 when none.
int j70tii(const int* index, const char* key, const int* length, int* position, int* ier, std::size_t key_len);
// The position of the first entry of an integer key (0 when none, or the stack is unknown).
int j70xran(const int* index, const int* key);
// Removes the entry at a position; the entries after it move up one place.
int j70stde(const int* stack, const int* position, int* ier);
// Inserts an entry at a position (1 to count + 1): it goes after the entry at position - 1.
int j70stwr(const int* stack, const int* position, const void* entry, int* ier);

}  // extern "C"

// Host model and element answers that the structure modules only test (declared by tests or the
// site): the model's mode (girmod) and the two words of an element's data (girele).
extern "C" {

int girmod(const int* model, int* mode, int* ier);
int girele(const int* model, const int* element, int* first, int* second, int* ier);
// The position (from 1) of an 8-character name in a host stack of 8-character names, 0 when absent.
int egrpil(const int* stack, const char* name, int* position, int* ier, std::size_t name_len);

}  // extern "C"

namespace host::ship {

void set_model_mode(int model, int mode);
void set_element_data(int model, int element, int first, int second);
// Forgets the declared answers.
void reset();

}  // namespace host::ship

// Part services of the ship application, answering what a test or the site declared: the part
// type name of a part (8 characters, blank when none is declared) and its compound-web marker.
extern "C" {

int gj7rptyp(const int* model, const int* part, char* type, int* ier, std::size_t type_len);
int gj7icw(const int* model, const int* part, int* marker, int* second, int* third, int* ier);
// The compound of members a part heads or belongs to: its master (0 when none) and, for the
// master itself, a new list of the compound's members (big-endian handles) with their count. The
// word is the host's and comes back 0.
int gj7icw2(const int* model, const int* part, int* word, int* master, int* members, int* count, int* ier);
// The compound a part belongs to and its web (as gj7icw gives them), with a new stack of the
// compound's components declared for it and their count; 0 and no stack when it belongs to none.
int gj7icw1(const int* model, const int* part, int* compound, int* web, int* components, int* count, int* ier);

}  // extern "C"

namespace host::ship {

void set_part_type(int model, int part, std::string_view type);
void set_compound_web(int model, int part, int marker);
// The compound a part belongs to, its web and its face (gj7icw's three outputs).
void set_compound_parts(int model, int part, int compound, int web, int face);
// The pair of a compound web that gj7icw gives after the marker: its main web and second web.
void set_compound_pair(int model, int web, int main_web, int second_web);
// The members of a compound headed by its master, in order.
void set_compound_members(int model, int master, std::initializer_list<int> members);
// The components of a compound that gj7icw1 hands out, in order.
void set_compound_components(int model, int compound, std::initializer_list<int> components);

}  // namespace host::ship

// Links of parts in connections and pillars of pillar sections, as declared: the link value of a
// part in a connection (gj2xrc; when none is declared 1 for a part linked as the connection's
// slave, else 0; error 12567 for a part declared broken) with a new stack of the connection's
// values for the part (8-byte reals in the order of the connection kind's attributes; 0 when none
// are declared),
// the pillar of a section (gj7ipil), and the identifier of an object or element (j70ride: the
// object's identifier, else the element's, 80 characters).
extern "C" {

int gj2xrc(const int* model, const int* connection, const char* cls, const int* part, const char* part_cls,
           int* value, int* values, int* ier, std::size_t cls_len, std::size_t part_cls_len);
int gj7ipil(const int* model, const int* section, int* pillar, int* ier);
int j70ride(const int* model, const int* object, char* identifier, int* length, int* ier, std::size_t identifier_len);

}  // extern "C"

namespace host::ship {

inline constexpr int kBrokenPart = 12567;
void set_link_value(int model, int connection, int part, int value);
void set_broken(int model, int connection, int part);
void set_connection_values(int model, int connection, int part, std::vector<double> values);
void set_pillar(int model, int section, int pillar);

}  // namespace host::ship

// What a part is built on and from, as declared: its support element (f2rppn), its contour
// (gj7rct: copies of its elements in order, the caller's to erase, and, unless limits comes in as
// -1, the limit objects they stand for), the reference context of an object (gj7acshp:
// three parallel stacks of an element, an 8-character name and a second element), the geometry
// word of an element (gwrsgr) and the element a name stands for (sh2lts). The stacks handed
// out belong to the caller. sh2rcnxa reads the 8-byte value of a connection under a role for a part (a double, or a text of 8), untouched when it holds none;
// a role field of several 8-character roles gives the value of the first that holds one. gj7acs
// gives the limits of a limit object from the same context: the elements and their classes (blank
// for an element that is no object); f2alev a point of a limit (declared, key "limit": 3 reals).
extern "C" {

int gj7rtyp(const int* model, const int* part, char* type, int* ier, std::size_t type_len);
int f2rppn(const int* model, const int* part, const char* cls, int* support, int* ier, std::size_t cls_len);
int gj7rct(const int* model, const int* part, const char* cls, int* count, int* elements, int* limits, int* ier,
           std::size_t cls_len);
int gj7acshp(const int* model, const int* object, int* elements, int* names, int* seconds, int* ier);
int gj7acs(const int* model, const int* object, int* limits, int* classes, int* ier);
int f2alev(const int* model, const int* limit, const char* cls, double* x, double* y, double* z, int* ier,
           std::size_t cls_len);
int gwrsgr(const int* model, const int* element, int* word, int* ier);
// The element a 16-character name stands for. With a context text (80 characters, the
// reference's identifier) it is a new plane parallel to the named reference at the offset: an
// unspecified plane ("J7UNSPRF") named after the reference and the offset, undone by the
// roll-back; an offset that is not finite is refused. With a blank text the 8-byte value is a
// link role (a text of 8, as sh2rcnxa reads it) and the element is the one the name stands for in
// that role (0 when none is declared). A blank name is refused in both.
int sh2lts(const int* model, const char* name, const double* value, const char* text, int* element, int* ier,
           std::size_t name_len, std::size_t text_len);
int sh2rcnxa(const int* model, const int* connection, const char* cls, const int* part, const char* part_cls,
             const char* role, void* value, int* ier, std::size_t cls_len, std::size_t part_cls_len,
             std::size_t role_len);

}  // extern "C"


namespace host::ship {

struct ContextEntry {
    int element = 0;
    std::string_view name;
    int second = 0;
};
struct ContourItem {
    int item = 0, element = 0;
};
void set_support(int model, int part, int support);
void set_contour(int model, int part, std::initializer_list<ContourItem> items);
void set_contour(int model, int part, std::vector<ContourItem> items);
// The declared contour of a part (empty when none is).
std::vector<ContourItem> contour_of(int model, int part);
void set_reference_context(int model, int object, std::initializer_list<ContextEntry> entries);
// One more object taking part in a connection, after those declared.
void add_reference_context(int model, int object, const ContextEntry& entry);
void set_geometry_word(int model, int element, int word);
// The geometry word gwrsgr gives, read without a call (0 when none is declared).
int geometry_word(int model, int element);
void set_role_name(std::string_view role, std::string_view name, int element);

}  // namespace host::ship

// The reference entries of a view (j70xpli with mode 3, as declared): three parallel stacks of
// the element, its 16-character name and its type code, and their count; the caller frees them.
// The mode (3 at every call site) is not read.
extern "C" {

int j70xpli(const int* model, const int* mode, const int* view, int* elements, int* names, int* codes, int* count,
            int* ier);

}  // extern "C"

namespace host::ship {

struct ViewReference {
    int element = 0;
    std::string name;
    int code = 0;
};
void set_view_references(int model, int view, std::initializer_list<ViewReference> references);

}  // namespace host::ship

// Contours of parts as named lines: j70x3dt gives the contour of a part element and j70x3ct the
// one built from five contour arguments (declared, keyed by the first argument), each as a stack
// of 80-character line names, a parallel stack of line elements and their count; the caller frees
// both. j70xin2 intersects two space lines: found 1 and a new point element where they meet
// within the model's point tolerance, found 0 and no point when they do not (parallel lines
// included); a line record without a direction is refused. A line and a curve meet as gsoxlc
// finds them.
extern "C" {

int j70x3dt(const int* model, const int* element, int* names, int* lines, int* count, int* ier);
int j70x3ct(const int* model, const int* a1, const int* a2, const int* a3, const int* a4, const int* a5, int* names,
            int* lines, int* count, int* ier);
int j70xin2(const int* model, const int* line1, const int* line2, int* found, int* second, int* point, int* ier);

}  // extern "C"

namespace host::ship {

inline constexpr std::size_t kLineNameLen = 80;
struct NamedLine {
    std::string_view name;
    int line = 0;
};
void set_contour_lines(int model, int element, std::initializer_list<NamedLine> lines);
void set_built_contour(int first_argument, std::initializer_list<NamedLine> lines);
// Forgets the declared contours (reset() does it too).
void reset_contours();

}  // namespace host::ship

// Spaces of parts, as declared: the duplicates of an element's dependants (gcwdup: pairs of
// source and duplicate, the element itself first when it is declared among its dependants, each
// duplicate a copy of its source), the space of a solid (gbdspc) or a skin (gwdspc, its error in
// its own word) at an offset distance, given by the elements declared for that distance or
// refused with the code declared for it, and one element joined from a list (gcdtll, a new solid,
// or a declared refusal). gweras erases an element of the structure geometry.
extern "C" {

int gcwdup(const int* model, const int* element, int* pairs, int* ier);
int gbdspc(const int* model, const int* element, const double* distance, int* elements, int* ier);
int gwdspc(const int* model, const int* element, const double* distance, int* count, int* elements, int* error);
int gcdtll(const int* model, const int* elements, const double* parameter, const double* tolerances, int* result,
           int* ier);
int gweras(const int* model, const int* element, int* ier);
// Replaces the entry at a position (1 to count) of a stack.
int j70stw2(const int* stack, const int* position, const void* entry, int* ier);

}  // extern "C"

namespace host::ship {

// The space of an element at a distance: the elements it gives, or the code it is refused with.
void set_space(int model, int element, double distance, std::initializer_list<int> elements, int refusal = 0);
void set_dependants(int model, int element, std::initializer_list<int> dependants);
// The next gcdtll is refused with the code.
void refuse_join(int code);
// Forgets the declared spaces (reset() does it too).
void reset_spaces();

}  // namespace host::ship

// Words the structure application keeps by position (a view table handle at 293, ...): read
// (zeros for a position never written) and rewritten, length bytes from 1 to 64.
extern "C" {

int j70xreo(const int* position, const int* length, void* value, int* ier);
int j70xmoo(const int* position, const int* length, const void* value, int* ier);

}  // extern "C"

// Display setters on a list of elements (a stack of 4-byte element numbers): highlight (kept
// here; highlighted() answers), pick, show, colour and layer through the element attributes.
extern "C" {

int j70sthl(const int* model, const int* list, const int* value, int* ier);
int j70stpk(const int* model, const int* list, const int* value, int* ier);
int j70stns(const int* model, const int* list, const int* value, int* ier);
int j70stco(const int* model, const int* list, const int* value, int* ier);
int j70stla(const int* model, const int* list, const int* value, int* ier);

}  // extern "C"

namespace host::ship {

bool highlighted(int model, int element);

}  // namespace host::ship

// Design words of a part or an edge and the owner of an object, as declared: sh2wrds reads (write
// word 0) the nine words and the 8-character text kept for an object under a mode (zeros and
// blanks when none is declared), keeps the given ones (write word 1) or drops them (2); f2vfat gives the object's
// owner with its class (0 and blanks when none is declared).
extern "C" {

int sh2wrds(const int* model, const int* object, const int* mode, const int* write, int* w1, int* w2, int* w3,
            int* w4, int* w5, int* w6, int* w7, int* w8, int* w9, char* text, int* ier, std::size_t text_len);
int f2vfat(const int* model, const int* object, const char* cls, int* owner, char* owner_cls, int* ier,
           std::size_t cls_len, std::size_t owner_cls_len);

}  // extern "C"

namespace host::ship {

void set_design_words(int model, int object, int mode, const std::array<int, 9>& words, std::string_view text = {});
void set_owner(int model, int object, int owner);
// Forgets the declared words and owners (reset() does it too).
void reset_design_words();
// The nine words kept for an object under a mode; false when none are.
bool kept_words(int model, int object, int mode, std::array<int, 9>* words);

}  // namespace host::ship

// The sides and support reference of a part, as declared, and the connections of an object from
// the object layer: gj7rc2 gives the side count with two new stacks of 4-byte handles (the
// limiting objects and the limit edges); gj7rprf the part's support reference and word (0 when
// none is declared); gj7rcxms the connections (objects linking to the object in a role, of the
// listed classes, any for count 0) with their 8-character classes, and two piles (stacks of stack
// handles, one stack per connection: the objects the connection holds in the other roles, and
// their 8-character classes) that finppl releases with every stack they hold.
extern "C" {

int gj7rc2(const int* model, const int* part, const char* cls, int* count, int* limiting, int* edges, int* ier,
           std::size_t cls_len);
int gj7rprf(const int* model, const int* part, int* support, int* word, int* ier);
int gj7rcxms(const int* model, const int* object, const char* cls, const int* word, const int* count,
             const char* types, const char* role, int* connections, int* classes, int* elements, int* fourth, int* ier,
             std::size_t cls_len, std::size_t types_len, std::size_t role_len);
int finppl(int* pile, int* ier);
// The extent of an element along its support, as declared: a temporary point at the declared place
// (erased by the caller) when the declaration asks for one, the declared direction, a word (0),
// and the length G. Fails (kNotDeclared) for an element with no declared extent.
int gj7rextp(const int* model, const int* element, int* temporary, double* point, int* word, double* length,
             int* ier);
// Sets a connection's double value under a role for a part: the attribute group of the role's name
// on the connection object, given to it when it has none.
int sh2ccnxa(const int* model, const int* connection, const char* cls, const int* part, const char* part_cls,
             const char* role, const double* value, int* ier, std::size_t cls_len, std::size_t part_cls_len,
             std::size_t role_len);
// The reference groups of the structure: a new list of the declared reference elements (planes
// and other elements, 4-byte handles) and a second new list, empty, that the caller frees.
int gj7dgrp(const int* model, int* references, int* second, int* ier);

}  // extern "C"

namespace host::ship {

void set_sides(int model, int part, std::initializer_list<int> limiting, std::initializer_list<int> edges);
void set_support_reference(int model, int part, int support, int word = 0);
void set_extent(int model, int element, double length, bool temporary = false,
                const std::array<double, 3>& direction = {}, const std::array<double, 3>& at = {});
// The reference elements gj7dgrp gives for a model.
void set_reference_groups(int model, std::vector<int> references);
// Forgets the declared sides and support references (reset() does it too).
void reset_part_sides();

}  // namespace host::ship

// Values of a part-data record in memory (a pile of 4-byte group keys and a companion stack of the
// groups' stacks of 52-byte field entries): j70xajc appends a field entry holding the 48-byte
// value slot to the entry-th group of a key; j70xdec removes the occurrence-th entry of a field
// from it. Error 20002 when the group or the value is not there.
extern "C" {

int j70xajc(const int* pile, const int* stack, const int* entry, const int* key, const int* occurrence,
            const int* field, const void* value, int* ier);
int j70xdec(const int* pile, const int* stack, const int* entry, const int* key, const int* occurrence,
            const int* field, int* ier);

}  // extern "C"
