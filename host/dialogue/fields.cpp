// The field store and panel tree of the dialogue stand-in, and the host routines on them.
#include "host/dialogue/fields.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/batch/batch.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"

namespace host::dialogue {

namespace {
std::string key_of(std::string_view key) { return upper(trim(key)); }
}  // namespace

Field& FieldStore::declare(std::string_view key, int segment, std::vector<int> kinds) {
    const std::string k = key_of(key);
    for (auto& [id, f] : fields_)
        if (f.segment == segment && f.key == k) return f;
    Field f;
    f.key = k;
    f.id = next_id_++;
    f.segment = segment;
    f.kinds = std::move(kinds);
    f.kind = f.kinds.empty() ? kNoValue : f.kinds.front();
    return fields_.emplace(f.id, std::move(f)).first->second;
}

void FieldStore::drop_segment(int segment) {
    std::erase_if(fields_, [segment](const auto& p) { return p.second.segment == segment; });
}

void FieldStore::leave() {
    if (!running_.empty()) running_.pop_back();
}

Field* FieldStore::by_id(int id) {
    auto it = fields_.find(id);
    return it == fields_.end() ? nullptr : &it->second;
}

Field* FieldStore::by_key(std::string_view key) {
    const std::string k = key_of(key);
    for (auto s = running_.rbegin(); s != running_.rend(); ++s)
        for (auto& [id, f] : fields_)
            if (f.segment == *s && f.key == k) return &f;
    return nullptr;
}

void FieldStore::clear() {
    fields_.clear();
    running_.clear();
    latest_pick = 0;
    next_id_ = 1001;
}

FieldStore& fields() {
    static FieldStore store;
    return store;
}

int row_width(const Field& f) { return f.kinds.size() > 1 ? int(f.kinds.size()) : 1; }

std::vector<int> selected_elements(const Field& f) {
    std::vector<int> out;
    const std::size_t w = std::size_t(row_width(f));
    for (std::size_t i = 0; i < f.values.size(); i += w)
        if (f.values[i].kind == kInteger && f.values[i].integer) out.push_back(f.values[i].integer);
    if (out.empty() && f.element) out.push_back(f.element);
    return out;
}

int current_integer(const Field& f) {
    const int i = value_index(f, 1);
    if (i < 0 || std::size_t(i) >= f.values.size()) return 0;
    return f.values[std::size_t(i)].kind == kInteger ? f.values[std::size_t(i)].integer : 0;
}

int value_index(const Field& f, int position) {
    const long row = f.pointer > 0 ? f.pointer : 1;
    // An item of a structured list holds one value per declared field.
    const long index = (row - 1) * row_width(f) + position;
    if (position < 1 || index < 1 || index > kMaxValues) return -1;
    return int(index - 1);
}

namespace {
// The segment of objects made while none runs, and of the session objects.
constexpr int kNoSegment = -1;
int making_segment(std::string_view cls) {
    const auto& running = fields().running();
    return cls == "SESSION" || running.empty() ? kNoSegment : running.back();
}
}  // namespace

const PanelObject* PanelTree::lookup(const std::string& name) const {
    const auto& running = fields().running();
    for (auto s = running.rbegin(); s != running.rend(); ++s)
        if (auto it = objects_.find({*s, name}); it != objects_.end()) return &it->second;
    const PanelObject* latest = nullptr;
    for (const auto& [k, o] : objects_)
        if (k.second == name && (!latest || o.made > latest->made)) latest = &o;
    return latest;
}

PanelObject* PanelTree::find(std::string_view name) { return const_cast<PanelObject*>(lookup(key_of(name))); }

PanelObject* PanelTree::last() {
    auto it = objects_.find(last_);
    return it == objects_.end() ? nullptr : &it->second;
}

std::map<std::string, PanelObject> PanelTree::all() const {
    std::map<std::string, PanelObject> out;
    for (const auto& [k, o] : objects_)
        if (!out.contains(k.second)) out.emplace(k.second, *lookup(k.second));
    return out;
}

bool PanelTree::create(std::string_view parent, std::string_view cls, std::string_view name) {
    PanelObject o;
    o.parent = key_of(parent);
    o.cls = key_of(cls);
    const Key key{making_segment(o.cls), key_of(name)};
    if (const auto it = objects_.find(key); it != objects_.end()) {
        if (it->second.parent != o.parent || it->second.cls != o.cls) return false;
        // The session object stays, with the panels of every function under it.
        if (o.cls == "SESSION") {
            last_ = key;
            return true;
        }
        // A sub-dialogue entered again builds its panels anew: the object starts over, without
        // the objects made in it before.
        std::vector<std::string> gone{key.second};
        for (std::size_t i = 0; i < gone.size(); ++i)
            for (const auto& [k, c] : objects_)
                if (k.first == key.first && c.parent == gone[i] &&
                    std::find(gone.begin(), gone.end(), k.second) == gone.end())
                    gone.push_back(k.second);
        for (const std::string& g : gone) {
            objects_.erase({key.first, g});
            if (current_ == g) current_.clear();
        }
    }
    o.made = ++made_;
    objects_.emplace(key, std::move(o));
    last_ = key;
    return true;
}

void PanelTree::clear() {
    objects_.clear();
    last_ = {};
    current_.clear();
    made_ = 0;
}

PanelTree& panels() {
    static PanelTree tree;
    return tree;
}

}  // namespace host::dialogue

namespace {

using host::dialogue::Field;
using host::dialogue::fields;
using host::dialogue::panels;

// No dialogue runs: the batch request answers.
bool batch_mode() { return fields().running().empty(); }

std::string id_text(int id) { return std::to_string(id); }

// The field of an id, or the failure with its error set.
Field* field_of(const char* routine, const int* id, int* ier) {
    if (int e = host::journal::enter(routine, id_text(*id))) {
        *ier = e;
        return nullptr;
    }
    Field* f = fields().by_id(*id);
    if (!f) *ier = host::post_error(host::err::kNoSuchVariableId, {}, {*id});
    return f;
}

// A selection's variable; id 0 selects the one picked in last.
Field* selection_of(const char* routine, const int* id, int* ier) {
    const int which = *id == 0 ? fields().latest_pick : *id;
    return field_of(routine, &which, ier);
}

// The value at a position, made when writing; null with the error set when outside the store.
host::dialogue::Value* value_at(Field& f, int position, bool make, int* ier) {
    const int i = host::dialogue::value_index(f, position);
    if (i < 0) {
        *ier = host::post_error(host::err::kValuePosition, {f.key}, {position});
        return nullptr;
    }
    if (std::size_t(i) >= f.values.size()) {
        if (!make) return nullptr;
        f.values.resize(std::size_t(i) + 1);
    }
    return &f.values[std::size_t(i)];
}

int text_length(const int* len, std::size_t size) {
    return std::clamp(*len, 0, int(std::min(size, host::dialogue::kTextLen)));
}

int panel_name_fail(const char* routine, const char* name, std::size_t len, int* ier,
                    host::dialogue::PanelObject** out) {
    const std::string n(host::CharArg(name, len).text());
    if (int e = host::journal::enter(routine, n)) return host::fail(ier, e);
    *out = panels().find(n);
    if (!*out) return host::fail(ier, host::post_error(host::err::kNoSuchPanel, {n}));
    return host::kOk;
}

}  // namespace

extern "C" {

int gmiqid(const int* key_len, const char* key, int* id, int* ier, std::size_t key_size) {
    if (batch_mode()) return host::batch::query_id(key_len, key, id, ier, key_size);
    *ier = 0;
    *id = 0;
    const int n = *key_len;
    const std::string_view raw(key, key_size);
    if (n < 1 || n > int(host::kNameLen) || std::size_t(n) > key_size)
        return host::fail(ier, host::post_error(host::err::kBadKey, {host::rtrim(raw)}, {n}));
    const std::string k(host::rtrim(raw.substr(0, std::size_t(n))));
    if (int e = host::journal::enter("GMIQID", k)) return host::fail(ier, e);
    Field* f = fields().by_key(k);
    if (!f) return host::fail(ier, host::post_error(host::err::kNoSuchVariable, {k}));
    *id = f->id;
    return host::kOk;
}

int gmiqva(const int* id, int* count, int* ier) {
    *ier = 0;
    *count = 0;
    Field* f = field_of("GMIQVA", id, ier);
    if (!f) return host::kFailed;
    // A list variable counts its rows, a variable of several fields its rows of them; a row
    // whose values are all cleared holds none.
    const std::size_t w = std::size_t(host::dialogue::row_width(*f));
    for (std::size_t first = 0; first < f->values.size(); first += w) {
        const auto row = f->values.begin() + long(first);
        const auto end = f->values.begin() + long(std::min(first + w, f->values.size()));
        if (std::any_of(row, end, [](const auto& v) { return v.kind != host::dialogue::kNoValue; })) ++*count;
    }
    // An item declared without a value (an event, a choice) holds one while its event stands,
    // until it is reset.
    if (f->kinds.empty() && *count == 0 && f->events > f->events_cleared) *count = 1;
    return host::kOk;
}

int gmikey(const int* id, const int* position, int* kind, int* integer, double* real, int* text_len,
           char* text, int* ier, std::size_t text_size) {
    if (batch_mode()) return host::batch::read_value(id, position, kind, integer, real, text_len, text, ier, text_size);
    *ier = 0;
    Field* f = field_of("GMIKEY", id, ier);
    if (!f) return host::kFailed;
    const host::dialogue::Value* v = value_at(*f, *position, false, ier);
    if (*ier) return host::kFailed;
    // A variable without a value reads as zeros and blanks: not an error for the host. Whatever
    // the caller's block held before must not pass for a value.
    if (!v || v->kind == host::dialogue::kNoValue) {
        *integer = 0;
        *real = 0;
        *text_len = 0;
        host::pad(text, std::min(text_size, host::dialogue::kTextLen));
        return host::kOk;
    }
    switch (v->kind) {
        case host::dialogue::kReal: *real = v->real; break;
        case host::dialogue::kInteger: *integer = v->integer; break;
        case host::dialogue::kName:
        case host::dialogue::kText: {
            const std::size_t n = std::min({v->text.size(), text_size, host::dialogue::kTextLen});
            host::copy_out(std::string_view(v->text).substr(0, n), text, std::min(text_size, host::dialogue::kTextLen));
            *text_len = int(n);
            break;
        }
        default: break;
    }
    return host::kOk;
}

int gmokey(const int* id, const int* position, const int* kind, const int* integer, const double* real,
           const int* text_len, const char* text, int* ier, std::size_t text_size) {
    *ier = 0;
    Field* f = field_of("GMOKEY", id, ier);
    if (!f) return host::kFailed;
    if (*kind < host::dialogue::kReal || *kind > host::dialogue::kText)
        return host::fail(ier, host::post_error(host::err::kValueKind, {f->key}, {*kind}));
    host::dialogue::Value* v = value_at(*f, *position, true, ier);
    if (!v) return host::kFailed;
    host::dialogue::Value w;
    w.kind = *kind;
    if (*kind == host::dialogue::kReal) w.real = *real;
    if (*kind == host::dialogue::kInteger) w.integer = *integer;
    if (*kind >= host::dialogue::kName)
        w.text = std::string(host::rtrim(std::string_view(text, std::size_t(text_length(text_len, text_size)))));
    *v = std::move(w);
    return host::kOk;
}

int gmikch(const int* id, const int* position, int* text_len, char* text, int* ier, std::size_t text_size) {
    if (batch_mode()) return host::batch::read_text(id, position, text_len, text, ier, text_size);
    int integer = 0;
    double real = 0;
    int kind = host::dialogue::kText;
    *text_len = 0;
    host::pad(text, text_size);
    return gmikey(id, position, &kind, &integer, &real, text_len, text, ier, text_size);
}

int gmokch(const int* id, const int* position, const int* text_len, const char* text, int* ier,
           std::size_t text_size) {
    const int integer = 0;
    const double real = 0;
    const int kind = host::dialogue::kText;
    return gmokey(id, position, &kind, &integer, &real, text_len, text, ier, text_size);
}

int gmoraz(const int* id, int* ier) {
    *ier = 0;
    Field* f = field_of("GMORAZ", id, ier);
    if (!f) return host::kFailed;
    if (f->kinds.empty()) f->events_cleared = f->events;
    if (f->pointer > 0) {
        // The row at the current position is taken out of the list.
        const std::size_t w = std::size_t(host::dialogue::row_width(*f));
        const std::size_t first = std::size_t(f->pointer - 1) * w;
        if (first < f->values.size())
            f->values.erase(f->values.begin() + long(first), f->values.begin() + long(std::min(first + w, f->values.size())));
        f->pointer = std::min<int>(f->pointer, int((f->values.size() + w - 1) / w));
    } else {
        f->values.clear();
    }
    f->element = f->second = f->window = 0;
    return host::kOk;
}

int gmoral(const int* id, int* ier) {
    *ier = 0;
    Field* f = field_of("GMORAL", id, ier);
    if (!f) return host::kFailed;
    f->values.clear();
    f->pointer = 0;
    return host::kOk;
}

int gmomdr(const int* id, int* ier) {
    *ier = 0;
    Field* f = field_of("GMOMDR", id, ier);
    if (!f) return host::kFailed;
    ++f->modified;
    return host::kOk;
}

int gmoevt(const int* id, int* ier) {
    *ier = 0;
    Field* f = field_of("GMOEVT", id, ier);
    if (!f) return host::kFailed;
    ++f->events;
    return host::kOk;
}

int gmiptr(const int* id, int* position, int* count, int* ier) {
    if (batch_mode()) return host::batch::read_pointer(id, position, count, ier);
    *ier = 0;
    Field* f = field_of("GMIPTR", id, ier);
    if (!f) return host::kFailed;
    *position = f->pointer;
    const std::size_t w = std::size_t(host::dialogue::row_width(*f));
    *count = int((f->values.size() + w - 1) / w);
    return host::kOk;
}

int gmoptr(const int* id, const int* position, int* ier) {
    if (batch_mode()) return host::batch::set_pointer(id, position, ier);
    *ier = 0;
    Field* f = field_of("GMOPTR", id, ier);
    if (!f) return host::kFailed;
    // A selection has no position: what it refuses with tells a multi-selection from a pick.
    if (f->selection & host::dialogue::kMultiSelection)
        return host::fail(ier, host::post_error(host::err::kMultiSelectionPosition, {f->key}));
    if (f->selection && f->element)
        return host::fail(ier, host::post_error(host::err::kSelectedElementPosition, {f->key}));
    if (*position < 0 || *position > host::dialogue::kMaxValues)
        return host::fail(ier, host::post_error(host::err::kValuePosition, {f->key}, {*position}));
    f->pointer = *position;
    return host::kOk;
}

int gmopto(const int* id, const int* count, int* ier) {
    if (batch_mode()) return host::batch::move_pointer(id, count, ier);
    *ier = 0;
    Field* f = field_of("GMOPTO", id, ier);
    if (!f) return host::kFailed;
    const long p = long(f->pointer) + *count;
    if (p < 0 || p > host::dialogue::kMaxValues)
        return host::fail(ier, host::post_error(host::err::kValuePosition, {f->key}, {int(p)}));
    f->pointer = int(p);
    return host::kOk;
}

int gmomvi(const int* id, const int* position, int* ier) {
    *ier = 0;
    Field* f = field_of("GMOMVI", id, ier);
    if (!f) return host::kFailed;
    if (*position < 1 || std::size_t(*position) > f->values.size())
        return host::fail(ier, host::post_error(host::err::kValuePosition, {f->key}, {*position}));
    f->values.erase(f->values.begin() + (*position - 1));
    return host::kOk;
}

int gmomve(const int* from, const int* to, int* ier) {
    *ier = 0;
    Field* a = field_of("GMOMVE", from, ier);
    if (!a) return host::kFailed;
    Field* b = field_of("GMOMVE", to, ier);
    if (!b) return host::kFailed;
    if (a == b) return host::kOk;
    b->values = std::move(a->values);
    b->element = a->element;
    b->second = a->second;
    b->window = a->window;
    b->point[0] = a->point[0];
    b->point[1] = a->point[1];
    a->values.clear();
    a->element = a->second = a->window = 0;
    return host::kOk;
}

int gmocop(const int* from, const int* to, int* ier) {
    *ier = 0;
    Field* a = field_of("GMOCOP", from, ier);
    if (!a) return host::kFailed;
    Field* b = field_of("GMOCOP", to, ier);
    if (!b) return host::kFailed;
    // A positioned list adds its current row to the other; otherwise all its values are copied.
    const std::size_t w = std::size_t(host::dialogue::row_width(*a));
    const std::size_t first = a->pointer > 0 ? std::size_t(a->pointer - 1) * w : 0;
    // A position past the last row names no row: nothing to add, and the other keeps its values.
    if (a->pointer > 0 && first >= a->values.size())
        return host::fail(ier, host::post_error(host::err::kValuePosition, {a->key}, {a->pointer}));
    if (a->pointer > 0 && a != b) {
        if (b->values.size() + w > std::size_t(host::dialogue::kMaxValues))
            return host::fail(ier, host::post_error(host::err::kValuePosition, {b->key}, {int(b->values.size() + w)}));
        const auto end = a->values.begin() + long(std::min(first + w, a->values.size()));
        b->values.insert(b->values.end(), a->values.begin() + long(first), end);
        return host::kOk;
    }
    b->values = a->values;
    b->pointer = 0;
    return host::kOk;
}

int gmimdq(const int* id, int* flag, int* ier) {
    *ier = 0;
    *flag = 0;
    Field* f = field_of("GMIMDQ", id, ier);
    if (!f) return host::kFailed;
    *flag = f->user_changed;
    return host::kOk;
}

int gmoprt(const int* id, const int* mode, int* ier) {
    *ier = 0;
    Field* f = field_of("GMOPRT", id, ier);
    if (!f) return host::kFailed;
    f->presentation = *mode;
    return host::kOk;
}

int gmipro(const int* id, char* text, int* text_len, int* ier, std::size_t text_size) {
    *ier = 0;
    *text_len = 0;
    host::pad(text, text_size);
    Field* f = field_of("GMIPRO", id, ier);
    if (!f) return host::kFailed;
    const std::size_t n = std::min({f->prompt.size(), text_size, host::dialogue::kTextLen});
    std::memcpy(text, f->prompt.data(), n);
    *text_len = int(n);
    return host::kOk;
}

int gmopro(const int* id, const char* text, const int* text_len, int* ier, std::size_t text_size) {
    *ier = 0;
    Field* f = field_of("GMOPRO", id, ier);
    if (!f) return host::kFailed;
    f->prompt = std::string(host::rtrim(std::string_view(text, std::size_t(text_length(text_len, text_size)))));
    return host::kOk;
}

int gmiprp(const int* key_len, const char* key, const int* buffer_len, char* text, int* text_len, int* ier,
           std::size_t key_size, std::size_t text_size) {
    *text_len = 0;
    int id = 0;
    if (gmiqid(key_len, key, &id, ier, key_size)) return host::kFailed;
    const std::size_t room = std::min(text_size, std::size_t(std::clamp(*buffer_len, 0, int(host::dialogue::kTextLen))));
    return gmipro(&id, text, text_len, ier, room);
}

int gmiyes(const int* id, int* ier) {
    *ier = 0;
    Field* f = field_of("GMIYES", id, ier);
    if (!f) return host::kFailed;
    return f->events > 0 ? 1 : 0;
}

int gmisee(const int* id, int* element, int* ier) {
    *ier = 0;
    *element = 0;
    Field* f = field_of("GMISEE", id, ier);
    if (!f) return host::kFailed;
    *element = f->element;
    return host::kOk;
}

int gmisew(const int* id, int* words, int* ier) {
    *ier = 0;
    words[0] = words[1] = 0;
    Field* f = selection_of("GMISEW", id, ier);
    if (!f) return host::kFailed;
    words[0] = f->element;
    words[1] = f->second;
    return host::kOk;
}

int gmiswn(const int* id, int* window, int* flags, int* ier) {
    *ier = 0;
    *window = flags[0] = flags[1] = 0;
    Field* f = selection_of("GMISWN", id, ier);
    if (!f) return host::kFailed;
    if (f->window >= 1 && f->window <= 4) {
        *window = f->window;
        flags[0] = flags[1] = 1;
    }
    return host::kOk;
}

int gmiseg(const int* id, const int*, const int*, int* point, int* ier) {
    *ier = 0;
    *point = 0;
    Field* f = selection_of("GMISEG", id, ier);
    if (!f) return host::kFailed;
    host::model::Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    // Made temporary whatever the mode, so that it goes with the other temporary elements.
    const auto mode = m->g(host::model::ges::kTempMode);
    m->set_g(host::model::ges::kTempMode, 1);
    const int code = host::model::make_draw_point(*m, f->point, point);
    m->set_g(host::model::ges::kTempMode, mode);
    if (code) return host::fail(ier, host::post_error(code, {}, {f->id}));
    return host::kOk;
}

int gmimse(const int* id, const int* cursor, int* element, int* last, int* ier) {
    *ier = 0;
    *element = 0;
    *last = 1;
    Field* f = field_of("GMIMSE", id, ier);
    if (!f) return host::kFailed;
    // The cursor names an element, so a repeated one would walk back over the same rows for ever:
    // each element is walked once, in the order first picked.
    std::vector<int> picks;
    for (int e : host::dialogue::selected_elements(*f))
        if (std::find(picks.begin(), picks.end(), e) == picks.end()) picks.push_back(e);
    auto next = picks.begin();
    if (*cursor != 0) {
        next = std::find(picks.begin(), picks.end(), *cursor);
        if (next != picks.end()) ++next;
    }
    if (next != picks.end()) {
        *element = *next;
        *last = 0;
    }
    return host::kOk;
}

int gmisel(const int* id, int* element, int* second, int* ier) {
    *ier = 0;
    *element = *second = 0;
    Field* f = selection_of("GMISEL", id, ier);
    if (!f) return host::kFailed;
    *element = f->element;
    *second = f->second;
    // A list of picks gives the element of the row its pointer is on.
    const std::size_t w = std::size_t(host::dialogue::row_width(*f));
    if (f->pointer > 0 && std::size_t(f->pointer - 1) * w < f->values.size()) {
        const host::dialogue::Value& v = f->values[std::size_t(f->pointer - 1) * w];
        if (v.kind == host::dialogue::kInteger) {
            *element = v.integer;
            *second = 0;
        }
    }
    return host::kOk;
}

int gmosel(const int* id, const int* element, int* ier) {
    *ier = 0;
    Field* f = field_of("GMOSEL", id, ier);
    if (!f) return host::kFailed;
    f->element = *element;
    // A multi-selection takes it as one more pick.
    if (f->selection & host::dialogue::kMultiSelection) {
        // An element is picked once.
        for (const auto& v : f->values)
            if (v.kind == host::dialogue::kInteger && v.integer == *element) return host::kOk;
        if (f->values.size() >= std::size_t(host::dialogue::kMaxValues))
            return host::fail(ier, host::post_error(host::err::kValuePosition, {f->key}, {int(f->values.size() + 1)}));
        f->values.push_back(host::dialogue::Value{host::dialogue::kInteger, *element, 0, ""});
        return host::kOk;
    }
    // A selection made holds a value, as a pick does, so that the next step finds it there; a list
    // of several rows, or one being walked, keeps its rows.
    if (f->pointer == 0 && f->values.size() <= std::size_t(host::dialogue::row_width(*f)))
        f->values.assign(1, host::dialogue::Value{host::dialogue::kInteger, *element, 0, ""});
    return host::kOk;
}

int gmiind(const int* id, int* point_word, double* point, int* ier) {
    *ier = 0;
    *point_word = 0;
    // id 0: the latest indication.
    Field* f = selection_of("GMIIND", id, ier);
    if (!f) return host::kFailed;
    *point_word = f->element;
    point[0] = f->point[0];
    point[1] = f->point[1];
    return host::kOk;
}

int hmkcre(const char* parent, const char* cls, const char* name, int* ier, std::size_t parent_len,
           std::size_t cls_len, std::size_t name_len) {
    *ier = 0;
    const std::string n(host::CharArg(name, name_len).text());
    if (int e = host::journal::enter("HMKCRE", n)) return host::fail(ier, e);
    if (n.empty() || n.size() > host::kNameLen)
        return host::fail(ier, host::post_error(host::err::kBadKey, {n}, {int(n.size())}));
    if (!panels().create(host::CharArg(parent, parent_len).text(), host::CharArg(cls, cls_len).text(), n))
        return host::fail(ier, host::post_error(host::err::kPanelExists, {n}));
    return host::kOk;
}

int hmkati(const char* attribute, const int* value, int* ier, std::size_t attribute_len) {
    *ier = 0;
    const std::string a(host::CharArg(attribute, attribute_len).text());
    if (int e = host::journal::enter("HMKATI", a)) return host::fail(ier, e);
    host::dialogue::PanelObject* o = panels().last();
    if (!o) return host::fail(ier, host::post_error(host::err::kNoPanelCreated, {a}));
    o->ints[host::upper(a)] = *value;
    return host::kOk;
}

int hmkatt(const char* attribute, const char* text, int* ier, std::size_t attribute_len, std::size_t text_len) {
    *ier = 0;
    const std::string a(host::CharArg(attribute, attribute_len).text());
    if (int e = host::journal::enter("HMKATT", a)) return host::fail(ier, e);
    host::dialogue::PanelObject* o = panels().last();
    if (!o) return host::fail(ier, host::post_error(host::err::kNoPanelCreated, {a}));
    o->texts[host::upper(a)] = std::string(host::CharArg(text, text_len).text());
    return host::kOk;
}

int hmkavl(const char* name, const int* value, int* ier, std::size_t name_len) {
    *ier = 0;
    host::dialogue::PanelObject* o = nullptr;
    if (panel_name_fail("HMKAVL", name, name_len, ier, &o)) return host::kFailed;
    o->available = *value != 0;
    // The choice's variable follows, as the task routines keep both: a choice made unavailable
    // by one and available by the other is offered again.
    if (host::dialogue::Field* f = fields().by_key(host::CharArg(name, name_len).text())) f->available = o->available;
    return host::kOk;
}

int hmkobv(const char* name, const int* value, int* ier, std::size_t name_len) {
    *ier = 0;
    host::dialogue::PanelObject* o = nullptr;
    if (panel_name_fail("HMKOBV", name, name_len, ier, &o)) return host::kFailed;
    o->visible = *value != 0;
    return host::kOk;
}

int hmkhlt(const char* name, int* ier, std::size_t name_len) {
    *ier = 0;
    host::dialogue::PanelObject* o = nullptr;
    if (panel_name_fail("HMKHLT", name, name_len, ier, &o)) return host::kFailed;
    ++o->redisplays;
    return host::kOk;
}

int hmkcur(const char* name, int* ier, std::size_t name_len) {
    *ier = 0;
    // A blank name puts the cursor on no object.
    if (host::CharArg(name, name_len).text().empty()) {
        if (int e = host::journal::enter("HMKCUR")) return host::fail(ier, e);
        panels().make_current("");
        return host::kOk;
    }
    host::dialogue::PanelObject* o = nullptr;
    if (panel_name_fail("HMKCUR", name, name_len, ier, &o)) return host::kFailed;
    panels().make_current(host::upper(host::CharArg(name, name_len).text()));
    return host::kOk;
}

int hmkqee(const char* name, int* exists, int* ier, std::size_t name_len) {
    *ier = 0;
    *exists = 0;
    const std::string n(host::upper(host::CharArg(name, name_len).text()));
    if (int e = host::journal::enter("HMKQEE", n)) return host::fail(ier, e);
    *exists = panels().find(n) ? 1 : 0;
    return host::kOk;
}

int hmkmde() { return host::journal::enter("HMKMDE") ? host::kFailed : host::kOk; }

}  // extern "C"
