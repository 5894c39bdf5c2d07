#pragma once
// The ship services that the conversion of functional parts into free parts calls on, answering
// what a test or the site declared, each through the call journal under its name. Objects the
// services make (plates, members) are objects of the object layer; elements they hand out
// (end items, solids, trace elements, end cuts) are new elements the caller owns.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// ---- ends and solid of a member
// The end item (end 1 or 2, item 1 or 2, or 0 for a member's cut element) of a part: the first
// element the answer declared for "part end item" makes, 0 when that answer makes none; fails
// (kNotDeclared) when nothing is declared for the call.
int gj7ferp(const int* model, const int* part, const int* end, const int* item, int* element, int* ier);
// Gives an end item back to a part (the word is not read); the element stays the caller's.
int gj7fewp1(const int* model, const int* part, const int* end, const int* item, const int* word,
             const int* element, int* ier);
// Puts an end cut on an end of a member (the word is not read); the element stays the caller's.
int gj7fewp(const int* model, const int* member, const int* end, const int* word, const int* element, int* ier);
// A new solid of a member (a polyhedral solid element).
int sh2soes(const int* model, const int* part, const char* cls, int* solid, int* ier, std::size_t cls_len);
// Marks a part moved (the word is not read).
int gj7fpmv(const int* model, const int* part, const int* word, int* ier);
// Gives a member end its default end data (integer 1, word "DEFAULT "), as gj7rend reads it.
int gj7fedp(const int* model, const int* part, const int* end, const int* word, int* ier);

// ---- free plates
// A new free plate of class "F2BPLATE" of a type name: its support surface, offset, contour (a
// list of element handles, copied), orientation and thickness are kept with it.
int gj7cpl(const int* model, const char* type, const int* surface, const double* offset, const int* contour,
           const int* orientation, const double* thickness, int* plate, int* ier, std::size_t type_len);
// Carries a design object over to a part (the fourth argument is set to 0).
int gj7ldu(const int* model, const int* design, const int* part, int* out, int* ier);
// The 8-character key of a type name: its first word.
int gj0pko(const char* type, char* key, int* ier, std::size_t type_len, std::size_t key_len);
// The material mapping rows of a key: four new parallel lists of 16-character fields (0 when none
// is declared).
int f2rlst(const char* key, int* first, int* second, int* third, int* fourth, int* ier, std::size_t key_len);
// Gives a part the material of four 16-character fields.
int gj7mmat(const int* model, const int* part, const char* f1, const char* f2, const char* f3, const char* f4,
            int* ier, std::size_t f1_len, std::size_t f2_len, std::size_t f3_len, std::size_t f4_len);
// The material of a part as four 16-character fields (blanks when none).
int gj7rmat(const int* model, const int* part, char* f1, char* f2, char* f3, char* f4, int* ier, std::size_t f1_len,
            std::size_t f2_len, std::size_t f3_len, std::size_t f4_len);
// Carries the attributes of a category over from one part to another (the word is not read).
int gj2uac(const int* model, const int* from, const int* to, const int* word, const char* category, int* ier,
           std::size_t category_len);
// The type-name replacement rows: two new parallel lists of 72-character names (0 when none).
int f2mpcvn(const int* word, int* names, int* replacements, int* ier);

// ---- free members
// The definition of a member: a word and two names of 16 (blanks when none is declared).
int gj7rcd(const int* model, const int* part, char* word, char* name1, char* name2, int* ier, std::size_t word_len,
           std::size_t name1_len, std::size_t name2_len);
// A new trace element rebuilt from a member's definition (a copy of the trace given).
int gj7cref(const int* model, const char* word, const char* name1, const char* name2, const int* value, int* trace,
            int* ier, std::size_t word_len, std::size_t name1_len, std::size_t name2_len);
// A new copy of the end-cut element of a name of a member's geometry, 0 when it has none.
int gwrpro(const int* model, const int* geometry, const char* name, int* element, int* ier, std::size_t name_len);
// Sets the member-creation setting, giving the value it had.
int f2msole(const int* value, int* previous);
// The current unit, 0 when none.
int gj7rcud(const int* model, int* unit, int* ier);
// Links a member to a unit of the name (the sixth argument is set to 0).
int gj7lbloi(const int* model, const char* name, const int* member, const int* unit, int* out, int* ier,
             std::size_t name_len);

// ---- finishing a converted part
// Two values of a free part (0 and 0 when none is declared; 1 and 0 for a plate or member that a
// conversion marked KVF2FREE or PHYSFREE: one free part).
int sh2tfp(const int* model, const int* part, int* first, int* second, int* ier);
// The flange of a plate set from a value.
int sh2cfla(const int* model, const int* part, const int* value, int* ier);
// Updates n items of a member.
int gj7fpup(const int* model, const int* part, const int* n, const int* items, int* ier);
// The free-part data of a part handed to its copy (cls the part's class).
int gj7fpcm(const int* model, const int* part, const char* cls, const int* copy, int* ier, std::size_t cls_len);
// The settlement of a member's ends after one of them changed.
int gj7fens(const int* model, const int* member, int* ier);
// The state a free part takes (the split and the flip give 2).
int gj7fpcf(const int* model, const int* part, const int* option, const int* state, int* ier);
// The end treatment of a kind (1, 2) at an end (1, 2) of a member: its value, its 8-character
// name (blank when none) and three new lists (0 when none); gj7dend1 deletes it, with the same
// arguments, and gj7fedf resets the end's data of that kind.
int gj7rend1(const int* model, const int* member, const int* end, const int* kind, int* value, char* name,
             int* list1, int* list2, int* list3, int* ier, std::size_t name_len);
int gj7dend1(const int* model, const int* member, const int* end, const int* kind, int* value, char* name,
             int* list1, int* list2, int* list3, int* ier, std::size_t name_len);
int gj7fedf(const int* model, const int* member, const int* end, const int* kind, int* ier);
// Puts a new solid in the place of the old one in a part's representation (owner the part).
int gj7fpmf(const int* model, const int* owner, const int* representation, const int* old_solid, int* o2,
            int* o3, int* o4, const int* new_solid, int* o5, int* ier);
// Brings the data of a part up to date (the work word is set to 0).
int sh2cdat(const int* model, const int* part, int* work, int* ier);
// The extremity data of a plate (0 and 0 when none is declared).
int gj7reos(const int* model, const int* plate, int* first, int* second, int* ier);

}  // extern "C"

namespace host::ship {

struct FreePlate {
    int model = 0, plate = 0, surface = 0, orientation = 0;
    std::string type;
    double offset = 0, thickness = 0;
    std::vector<int> contour;
    // The data block of each contour curve as it was handed over (empty when it was no element).
    std::vector<std::vector<std::uint64_t>> shapes;
};
// What a part of the conversion received: material fields, design object, flange,
// end items given back, end cuts put on, unit, category copies, updates and moves.
struct FreePartRecord {
    std::array<std::string, 4> material;
    int design = 0, flange = 0, moved = 0, data_updates = 0, unit = 0;
    std::array<int, 2> end_cut{};
    std::vector<std::array<int, 3>> items_back;  // end, item, element
    std::vector<std::string> categories;          // "from/category"
    std::vector<int> updated_items;
    int copied_from = 0, settlements = 0, state = 0;
    std::vector<std::array<int, 2>> ends_reset;  // end, kind
    std::vector<std::array<int, 3>> solids_put;  // representation, old solid, new solid
};

const std::vector<FreePlate>& free_plates();
const FreePartRecord* free_part(int model, int part);
// Declarations.
void set_material(int model, int part, std::array<std::string, 4> fields);
void set_material_rows(std::string_view key, std::vector<std::array<std::string, 4>> rows);
void set_type_replacements(std::vector<std::pair<std::string, std::string>> rows);
void set_definition(int model, int part, std::string_view word, std::string_view name1, std::string_view name2);
void set_end_cut(int model, int geometry, int end);
void set_current_unit(int unit);
void set_free_values(int model, int part, int first, int second);
void set_extremity(int model, int plate, int first, int second);
// The member-creation setting f2msole keeps.
int member_creation_setting();
// An end treatment of a member (name blank: none).
void set_end_treatment(int model, int member, int end, int kind, std::string_view name);
std::string end_treatment(int model, int member, int end, int kind);
void reset_free_parts();

}  // namespace host::ship
