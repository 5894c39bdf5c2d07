#pragma once
// The host's object layer: objects of classes in a class tree, attribute groups with typed values,
// relations with link kinds and roles, work modes and change marks, in memory, one layer for each
// host model (by its number). Every change goes through a change journal: checkpoint() accepts
// what was done, rollback() (the host's gj0rjo) drops exactly what was changed since.
//
// The class tree, the attribute schema and the relation inverses are the host's declarations and
// outlive both: they are not journaled.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace host::objects {

// Error numbers of the object layer (texts in errors/messages.cpp).
namespace err {
inline constexpr int kNoSuchObject = 11201;     // I1 the object
inline constexpr int kNoSuchClass = 11202;      // T1 the class
inline constexpr int kNoSuchAttribute = 11203;  // T1 the group, T2 the attribute
inline constexpr int kBadValue = 11204;         // T1 the attribute: wrong type, or text too long
inline constexpr int kNoOccurrence = 11205;     // T1 the group, I1 the occurrence
inline constexpr int kBadRelation = 11206;      // T1 the relation or edit word
inline constexpr int kNameTaken = 11207;        // T1 the identifier, already that of an object
inline constexpr int kTooLong = 11208;          // T1 the name cut, I1 its room
inline constexpr int kNoModel = 11209;          // I1 the model slot, empty
inline constexpr int kNotInList = 11210;        // the class is none of the list's (ibipvo)
inline constexpr int kUnreadObjects = 11211;    // I1 the model slot: its object section was not taken
inline constexpr int kStillLinked = 12541;      // I1 the object: links of local connections hold it
inline constexpr int kDeletedObject = 3;        // I1 the object: it was deleted
}  // namespace err

// Widths of the names the layer keeps.
inline constexpr std::size_t kClassLen = 8;
inline constexpr std::size_t kNameLen = 16;
inline constexpr std::size_t kIdentifierLen = 72;
// The longest text the layer keeps of a mark, a key or a value: its image reads no longer one.
inline constexpr std::size_t kTextRoom = 4096;

// ---- Declarations ------------------------------------------------------------------------------

// Declares a class under its parent ("" for a root). Declaring it again moves it.
void define_class(std::string_view name, std::string_view parent = {});
bool class_known(std::string_view name);
// The class a known class is declared under, "" for a root or an unknown class.
std::string class_parent(std::string_view name);
// Whether class derives from base (a class derives from itself). Unknown classes derive from
// nothing but themselves.
bool derives_from(std::string_view cls, std::string_view base);

enum class Type { kInt, kReal, kDouble, kText };
struct AttributeDef {
    std::string name;
    Type type = Type::kInt;
    std::size_t width = 0;  // characters of a text attribute
};
// Declares an attribute group and its attributes.
void define_group(std::string_view group, std::vector<AttributeDef> attributes);
const AttributeDef* attribute_def(std::string_view group, std::string_view attribute);

// Declares rel and inverse as the two directions of one relation ("HAS"/"BELONGS").
void define_inverse(std::string_view rel, std::string_view inverse);
std::string inverse_of(std::string_view rel);
// Declares a class whose objects, logically linked to an object, keep it from being deleted.
void define_holder(std::string_view cls);

// ---- Values ------------------------------------------------------------------------------------

using Value = std::variant<std::int64_t, double, std::string>;
// Whether a value is of an attribute's type (a text within its width).
bool fits(const AttributeDef& d, const Value& v);

// ---- The layer ---------------------------------------------------------------------------------
// An object is an element of host type 40 of its model: its handle is that element's number, 0 is
// none. Each routine takes the model's slot number and the handle.

inline constexpr int kObjectType = 40;

struct Ref {
    int model = 0, object = 0;
    auto operator<=>(const Ref&) const = default;
};

struct Object {
    std::string cls, type, name, identifier;
    int element = 0;  // the host element it is attached to (0: none)
    // group -> its occurrences, each attribute -> value
    std::map<std::string, std::vector<std::map<std::string, Value>>> groups;
    std::set<std::string> marks;
    std::vector<int> owned;  // elements that go with its element
};

struct Link {
    Ref from, to;
    std::string relation, kind;  // "HAS" and "LOG_LINK", for instance
    std::string role;            // "MASTER", "SLAVE" or ""
    auto operator<=>(const Link&) const = default;
};

// Creates an object of a known class in a model (its type-40 element); gives it or 0 (ier set).
// A model whose object section the layer could not take keeps it for its file, and takes no new
// objects (kUnreadObjects): the file would have room for only one of the two.
int create(int model, std::string_view cls, int* ier, std::string_view type = {}, std::string_view name = {},
           std::string_view identifier = {}, int element = 0);
// Makes an existing element of a model an object of a known class, as the host links graphic
// elements (a detail's ditto, a contour piece) to objects; the element stays when it is undone.
int adopt(Ref r, std::string_view cls);
// Deletes an object with its links and marks; kStillLinked while a holder's link holds it. Its
// element goes when the change is accepted.
int remove(Ref r);
const Object* find(Ref r);
// Elements that belong to an object (the edges of its own geometry): they go with its element,
// when its creation is undone or its deletion accepted. Undone by rollback().
int own_elements(Ref r, std::vector<int> elements);
// Gives an object another known class (its attributes and links stay); undone by rollback().
int reclass(Ref r, std::string_view cls);
// Whether an object is gone because it was deleted (not merely never made).
bool was_removed(Ref r);
// Objects of a model by name (16) or by identifier (72) and class (derives from, "" any).
std::vector<int> by_name(int model, std::string_view name);
int by_identifier(int model, std::string_view cls, std::string_view identifier);
// The object attached to an element of a model (0: none).
int of_element(int model, int element);
int attach(Ref r, int element);
// The objects of a model, in handle order.
std::vector<int> objects_of(int model);

// Attribute groups: add an occurrence (gives its number, from 1), drop one.
int add_group(Ref r, std::string_view group, int* occurrence);
int remove_group(Ref r, std::string_view group, int occurrence);
int occurrences(Ref r, std::string_view group);
int set_attribute(Ref r, std::string_view group, int occurrence, std::string_view attribute, Value v);
// The value, or nothing when the object has no such occurrence or value.
std::optional<Value> attribute(Ref r, std::string_view group, int occurrence, std::string_view attribute);

// Relations. A link made from `from` under `relation` is seen from `to` under its inverse.
int link(Ref from, std::string_view relation, std::string_view kind, Ref to, std::string_view role = {});
int unlink(Ref from, std::string_view relation, std::string_view kind, Ref to);
// What an object is related to under relation and kind ("" any kind), in the order linked.
std::vector<Ref> related(Ref r, std::string_view relation, std::string_view kind = {});
std::vector<Link> links();

// Change marks ("MODIFIED", "PHYSFREE", ...).
int mark(Ref r, std::string_view mark);
bool marked(Ref r, std::string_view mark);

// Work modes: sets one and gives the value it had (0 for a mode never set).
int set_work_mode(std::string_view mode, int value);
int work_mode(std::string_view mode);
// Puts a work mode back when the scope ends, whichever way it ends.
class WorkMode {
public:
    WorkMode(std::string_view mode, int value) : mode_(mode), previous_(set_work_mode(mode, value)) {}
    ~WorkMode() { set_work_mode(mode_, previous_); }
    WorkMode(const WorkMode&) = delete;
    WorkMode& operator=(const WorkMode&) = delete;

private:
    std::string mode_;
    int previous_;
};

// Work setups: the setup names a selection scope ("USER") gives (a declaration), and the names
// a model's object layer works with, in the order added (a name once).
void declare_setups(std::string_view scope, std::vector<std::string> names);
std::vector<std::string> setups(std::string_view scope);
// Opens a model's object layer for work: kNoModel for an empty slot.
int open_work(int model);
bool work_open(int model);
int add_work_setup(int model, std::string_view name);
std::vector<std::string> work_setups(int model);

// The current object-model number (gj0eox); gives the previous one.
int select_model(int model);
int current_model();

// ---- The change journal ------------------------------------------------------------------------

// Accepts every change made so far.
void checkpoint();
// Drops every change made since the last checkpoint.
void rollback();
// Changes made since the last checkpoint.
std::size_t pending_changes();
// A change a host service keeps beside the layer, which rollback() undoes with the layer's own.
void record_change(std::function<void()> undo);

// The whole layer as text, one line per object, link, work mode (for tests and dumps).
std::string print();
// Empties the layer and its journal (declarations stay).
void clear();

// The objects of a model as a byte image, and back: how the layer is kept in the model file.
std::vector<unsigned char> image(int model);
// The image of objects held apart from the store, by their handles, and of links between them
// (model 0 in a link's ends: the same model): how a model's description keeps what it declares.
std::vector<unsigned char> image_of(const std::map<int, Object>& objects, const std::vector<Link>& links);
// Replaces the objects of a model by those of an image; gives "" or what is wrong (nothing changed),
// as for a model keeping an object section the layer did not take.
std::string read_image(int model, const std::vector<unsigned char>& bytes);

}  // namespace host::objects
