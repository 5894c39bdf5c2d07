#pragma once
// The dialogue's field store (HM003 by id, HM017 selections) and panel tree (HM014).
//
// A field is a dialogue variable or item named by an 8-character key and answered by an id. The
// monitor declares the fields of a segment when the segment starts and forgets them when it ends;
// a key is looked up in the running segments from the innermost out, so that a variable of the
// global segment is seen everywhere and one of a sub-dialogue only there.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host::dialogue {

// Value kinds, as the compiled program declares them.
enum Kind : int { kNoValue = 0, kReal = 1, kInteger = 2, kName = 3, kText = 4 };

inline constexpr std::size_t kTextLen = 80;
// Rows a variable may hold: a position beyond it is refused, so that a wild position cannot make
// the store grow without bound.
inline constexpr int kMaxValues = 4096;

struct Value {
    int kind = kNoValue;
    int integer = 0;
    double real = 0;
    std::string text;
};

struct Field {
    std::string key;
    int id = 0;
    int segment = 0;         // the segment that declared it
    int kind = kNoValue;     // kind of its first field; kNoValue for events, prompts and panels
    std::vector<int> kinds;  // one per field of a structured variable
    std::vector<Value> values;
    int pointer = 0;        // current position of a list variable, 0 = none
    int modified = 0;       // times marked modified
    int events = 0;         // times its event was raised
    int events_cleared = 0; // events an item without a value had when last reset
    int presentation = 0;   // presentation mode
    int user_changed = 0;   // what GMIMDQ answers
    bool available = true;  // task routines of the program make items available or not
    bool current = false;
    std::string prompt;
    int selection = 0;      // the selection kind it was declared with; 0 for none
    int element = 0;        // selection
    int second = 0;
    int window = 0;         // the screen window (1 to 4) the selection was made in; 0 when not known
    double point[2] = {0, 0};  // indication
};

class FieldStore {
public:
    // Declares a field of a segment; a key already declared in that segment is given back as it is.
    Field& declare(std::string_view key, int segment, std::vector<int> kinds);
    // Forgets the fields of the segment.
    void drop_segment(int segment);
    // The running segments, innermost last; keys are looked up in them.
    void enter(int segment) { running_.push_back(segment); }
    void leave();
    const std::vector<int>& running() const { return running_; }

    Field* by_id(int id);
    Field* by_key(std::string_view key);
    // The variable the user picked in or indicated on last (0: none), what id 0 selects.
    int latest_pick = 0;
    const std::map<int, Field>& all() const { return fields_; }
    std::map<int, Field>& all() { return fields_; }
    void clear();

private:
    std::map<int, Field> fields_;
    std::vector<int> running_;
    int next_id_ = 1001;
};

FieldStore& fields();

// The index of a value: position within the current row of a list variable (1 = the row itself);
// a row of a variable of several fields holds one value per field. -1 when outside 1..kMaxValues.
int value_index(const Field& f, int position);
// The values one row of a list variable holds.
int row_width(const Field& f);
// A selection kind with this bit takes several picks (a multi-selection).
inline constexpr int kMultiSelection = 1024;
// The elements a selection holds, in pick order: its rows of picks, else its one element.
std::vector<int> selected_elements(const Field& f);
// The integer at the variable's current row, 0 when it holds none there.
int current_integer(const Field& f);

struct PanelObject {
    std::string parent;
    std::string cls;
    std::map<std::string, int> ints;
    std::map<std::string, std::string> texts;
    bool available = true;
    bool visible = false;
    int redisplays = 0;
    long made = 0;  // creation order
};

// Panel objects belong to the segment that made them, as its variables do: a name is looked up in
// the running segments from the innermost out, so that a sub-dialogue's panel of a name its
// caller's panel also bears stands beside that one instead of replacing it. Outside the running
// segments the object of the name made last answers. Session objects are everyone's.
class PanelTree {
public:
    PanelObject* find(std::string_view name);
    // Creates the object in the innermost running segment and makes it the last created. One of
    // that name, parent and class in that segment is made anew, the objects in it gone (the
    // session object stays as it is); false when one of that name there has another parent or
    // class.
    bool create(std::string_view parent, std::string_view cls, std::string_view name);
    PanelObject* last();
    const std::string& current() const { return current_; }
    void make_current(std::string_view name) { current_ = std::string(name); }
    // Each name with the object find gives for it.
    std::map<std::string, PanelObject> all() const;
    void clear();

private:
    using Key = std::pair<int, std::string>;  // the segment, the name
    const PanelObject* lookup(const std::string& name) const;
    std::map<Key, PanelObject> objects_;
    Key last_;
    std::string current_;
    long made_ = 0;
};

PanelTree& panels();

}  // namespace host::dialogue

extern "C" {

// HM003: dialogue variables by id. While no dialogue runs, GMIQID, GMIKEY, GMIKCH, GMIPTR, GMOPTR
// and GMOPTO answer from the batch request instead (host/batch/batch.h).
int gmiqid(const int* key_len, const char* key, int* id, int* ier, std::size_t key_size);
// count: the rows of the variable that hold a value (a row is one value of each declared field).
int gmiqva(const int* id, int* count, int* ier);
int gmikey(const int* id, const int* position, int* kind, int* integer, double* real, int* text_len,
           char* text, int* ier, std::size_t text_size);
int gmokey(const int* id, const int* position, const int* kind, const int* integer, const double* real,
           const int* text_len, const char* text, int* ier, std::size_t text_size);
int gmikch(const int* id, const int* position, int* text_len, char* text, int* ier, std::size_t text_size);
int gmokch(const int* id, const int* position, const int* text_len, const char* text, int* ier,
           std::size_t text_size);
int gmoraz(const int* id, int* ier);
int gmoral(const int* id, int* ier);
int gmomdr(const int* id, int* ier);
int gmoevt(const int* id, int* ier);
int gmiptr(const int* id, int* position, int* count, int* ier);
int gmoptr(const int* id, const int* position, int* ier);
int gmopto(const int* id, const int* count, int* ier);
int gmomvi(const int* id, const int* position, int* ier);
int gmomve(const int* from, const int* to, int* ier);
int gmocop(const int* from, const int* to, int* ier);
int gmimdq(const int* id, int* flag, int* ier);
int gmoprt(const int* id, const int* mode, int* ier);
int gmipro(const int* id, char* text, int* text_len, int* ier, std::size_t text_size);
int gmopro(const int* id, const char* text, const int* text_len, int* ier, std::size_t text_size);
// The declared text (prompt) of a variable by its key, blank-padded into a buffer of buffer_len.
int gmiprp(const int* key_len, const char* key, const int* buffer_len, char* text, int* text_len, int* ier,
           std::size_t key_size, std::size_t text_size);
// True when the variable's event was raised (the user said yes to it).
int gmiyes(const int* id, int* ier);

// HM017: graphic selection.
// The selection of a variable; a list of picks whose pointer is set gives the element of that row.
int gmisel(const int* id, int* element, int* second, int* ier);
int gmosel(const int* id, const int* element, int* ier);
int gmiind(const int* id, int* point_word, double* point, int* ier);
// The element behind a selection, the window words and the count of a multiple selection.
int gmisee(const int* id, int* element, int* ier);
int gmisew(const int* id, int* words, int* ier);
// The indicated point of a variable's selection (id 0: of the latest pick) made a temporary
// drafting point of the current model on its current plane; the two words are not used.
int gmiseg(const int* id, const int* length, const int* mode, int* point, int* ier);
// The picks of a multi-selection one by one: the element picked after `cursor` (0: the first);
// last 1, element 0, when none is left.
int gmimse(const int* id, const int* cursor, int* element, int* last, int* ier);
// The window of a variable's selection: its number (1 to 4) and two flags, both 1 when the
// selection was made in a window of the screen (a pick that names its window), else all 0.
// GMISEW keeps giving the element and the second word.
int gmiswn(const int* id, int* window, int* flags, int* ier);

// HM014: panel objects.
int hmkcre(const char* parent, const char* cls, const char* name, int* ier, std::size_t parent_len,
           std::size_t cls_len, std::size_t name_len);
int hmkati(const char* attribute, const int* value, int* ier, std::size_t attribute_len);
int hmkatt(const char* attribute, const char* text, int* ier, std::size_t attribute_len, std::size_t text_len);
int hmkavl(const char* name, const int* value, int* ier, std::size_t name_len);
int hmkobv(const char* name, const int* value, int* ier, std::size_t name_len);
int hmkhlt(const char* name, int* ier, std::size_t name_len);
// Puts the panel's cursor on the object; a blank name puts it on none.
int hmkcur(const char* name, int* ier, std::size_t name_len);
// exists 1 when a panel object of the name exists, else 0.
int hmkqee(const char* name, int* exists, int* ier, std::size_t name_len);
// Resets the panel display mode of the running module.
int hmkmde();

}  // extern "C"
