#pragma once
// User attribute groups of ship-structure objects (HM163): named groups declared with their
// attributes, attached to objects, held by an object (its own, or one it inherits them from).
// A mono-valued group ("MONOVAL ") holds one value per attribute; a multi-valued one ("MULTIVAL")
// holds rows, kept as the holder's attribute table of the group's name (one column per attribute,
// read and written with gtbrae, gtbaae, gtbmae and gtbdae). Attribute types: "C" text of the
// length the definition gives in its first three places ("020"), "I" integer, "R" double, "B" a
// text of the reader's length; in multi-valued groups "C" (72 characters), "R8" and "I4". An
// attribute may carry a discrete value list: a value outside it is refused with
// kNotDiscrete. Every routine passes through the call journal under its name.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/objects/objects.h"

extern "C" {

// The groups attached to an object: new lists of their 8-character names and of their holders.
int gj2asj(const int* model, const int* object, int* groups, int* holders, int* ier);
// The object holding the group for the object, 0 when the group is not attached to it.
int gj2atj(const int* model, const int* object, const char* group, int* holder, int* ier, std::size_t group_len);
// A group's definition: its 72-character name, its kind and new lists of its attributes' names
// (8), types (8), descriptions (72) and length fields (8).
int gj2asg(const char* group, char* name, char* kind, int* names, int* types, int* descriptions, int* lengths,
           int* ier, std::size_t group_len, std::size_t name_len, std::size_t kind_len);
// Attaches a group to an object, which then holds it: status 0, kAlreadyAttached, or an error.
int gj2aij(const int* model, const int* object, const char* group, int* status, std::size_t group_len);
// The rows of a multi-valued group as the object sees them; a mono-valued group is refused.
int gj2anj(const int* model, const int* object, const char* group, int* rows, int* ier, std::size_t group_len);
// One value of a mono-valued group as the object sees it (a 4-byte integer, an 8-byte double or a
// text of value_len characters, native order; zero or blanks when none is set) and its holder.
int gj2arj(const int* model, const int* object, const char* group, const char* attribute, void* value, int* holder,
           int* ier, std::size_t group_len, std::size_t attribute_len, std::size_t value_len);
// Writes one value of a mono-valued group the object holds itself.
int gj2amj(const int* model, const int* object, const char* group, const char* attribute, const void* value, int* ier,
           std::size_t group_len, std::size_t attribute_len, std::size_t value_len);
// A text value as the host keeps values of a type: the text without trailing blanks, blank-padded.
int gj2ant(const char* type, const char* text, char* out, int* ier, std::size_t type_len, std::size_t text_len,
           std::size_t out_len);
// Sets an object-layer work mode ("DELTA   ") and gives the value it had.
int ibawmm(const char* mode, const int* value, int* previous, int* ier, std::size_t mode_len);
// Whether the work-mode restore of a conversion is to be skipped (true) or done (false); which
// is the argument (1). False unless a test says otherwise.
int ibawqm(const int* which);

}  // extern "C"

namespace host::objects {

// The answer ibawqm gives (false at start and after clear_user_groups).
void set_restore_skipped(bool skipped);

}  // namespace host::objects

namespace host::objects {

inline constexpr int kAlreadyAttached = 855;
inline constexpr int kNotDiscrete = 12655;  // T1 the attribute, T2 the value
inline constexpr int kNotMultiValued = 12656;  // T1 the group

struct UserAttribute {
    std::string name, type, description, length;  // length: "020" for a text of 20
    std::vector<std::string> discrete;              // allowed values (as written), none: any
};
void define_user_group(std::string_view group, std::string_view name, std::string_view kind,
                       std::vector<UserAttribute> attributes);
// Attaches a group to an object as held by holder (the object itself when 0).
void attach_user_group(int model, int object, std::string_view group, int holder = 0);
void set_user_value(int model, int holder, std::string_view group, std::string_view attribute, Value value);
std::optional<Value> user_value(int model, int holder, std::string_view group, std::string_view attribute);
// Forgets the declared groups, attachments and values.
void clear_user_groups();

}  // namespace host::objects
