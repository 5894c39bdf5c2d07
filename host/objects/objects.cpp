// The object layer's store and its change journal.
#include "host/objects/object_groups.h"
#include "host/objects/objects.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <span>
#include <sstream>

#include "host/byte_image.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/model/model.h"

namespace host::objects {

namespace {

// Holds the objects of the models with their attributes, links and marks, under a schema of
// declared classes and attribute groups, and can take back edits made since the last checkpoint.
// Schema and Store are process-wide, and a class or group must be declared before objects use it.
// The editing calls on objects and links write the store at once and push an undo entry; rollback
// runs these newest first, while checkpoint does what acceptance still requires and forgets them.
// Images turn one model's objects and outgoing links into bytes and back, and section hooks tie
// that to saving and placing models.
struct Schema {
    // Keys and parents are stored as key() makes them, trimmed and in upper case, so a lookup has
    // to go through key() as well. The schema is outside the journal: a roll-back leaves
    // declarations standing.
    std::map<std::string, std::string, std::less<>> parent;  // class -> parent ("" root)
    std::map<std::string, std::vector<AttributeDef>, std::less<>> groups;
    // Holds both directions of a pair, so either name finds the other.
    std::map<std::string, std::string, std::less<>> inverse;
    std::set<std::string, std::less<>> holders;
    std::map<std::string, std::vector<std::string>, std::less<>> setups;  // scope -> names
};

// A journal entry: how to undo the change, and what accepting it still has to do.
struct Entry {
    std::function<void()> undo;
    // Set by remove alone, which must wait for acceptance before it erases elements. Elsewhere it
    // is empty and checkpoint skips it.
    std::function<void()> accept;
};

struct Store {
    std::map<Ref, Object> objects;
    // The order matters: related() answers in it, and the undo of unlink puts a link back at its
    // old index.
    std::vector<Link> links;  // in the order made
    std::map<std::string, int, std::less<>> modes;
    int current = 0;
    std::set<int> open;                                // models opened for work
    std::map<int, std::vector<std::string>> work_setups;
    std::vector<Entry> journal;  // since the last checkpoint, oldest first
    // Lets was_removed tell a deleted object from one that never existed. Undoing the removal
    // takes the entry out again.
    std::set<Ref> removed;       // objects deleted, as the layer still knows them
    std::set<int> untaken;       // models whose object section the layer could not take
};

// Built at the first call, so that declarations made while other static objects are being set up
// find the maps ready.
Schema& schema() {
    static Schema s;
    return s;
}
Store& store() {
    static Store s;
    return s;
}

// Class, group, relation, mark and mode names go through here, which makes " Nozzle " and "NOZZLE"
// one name. Object names and identifiers are just trimmed and keep their case.
std::string key(std::string_view s) { return upper(trim(s)); }

// The undo must write the store directly. One that called a journaling function would push new
// entries while rollback is trying to empty the list.
void journal(std::function<void()> undo, std::function<void()> accept = {}) {
    store().journal.push_back({std::move(undo), std::move(accept)});
}

// The pointer stays valid while other objects come and go, since map nodes do not move, but it
// ends when this object is erased.
Object* live(Ref r) {
    auto it = store().objects.find(r);
    return it == store().objects.end() ? nullptr : &it->second;
}

int no_object(Ref r) { return post_error(err::kNoSuchObject, {}, {r.object, r.model}); }

// A model keeping an object section the layer did not take gets no objects: its save writes
// that section as it came, which new objects would replace.
int refuse_untaken(int model) {
    // create and adopt ask this before they touch the model or the store.
    return store().untaken.count(model) ? post_error(err::kUnreadObjects, {}, {model}) : 0;
}

// The element of an object and those it owns: erased when its creation is undone or its
// deletion accepted. One already erased is passed by.
void erase_object_element(Ref r, const std::vector<int>& owned = {}) {
    model::Model* m = model::slot(r.model);
    if (!m) return;
    model::erase_element(*m, r.object);
    for (int e : owned) model::erase_element(*m, e);
}

// Replaces an object's state and journals the old one: every attribute, group and mark change
// goes through here, so that one undo entry serves them all.
template <class F>
int change(Ref object, F&& f) {
    Object* o = live(object);
    if (!o) return no_object(object);
    // A full copy lets f fail half-way: the copy replaces its partial work and no entry is
    // journaled.
    Object before = *o;
    if (int e = f(*o)) {
        *o = std::move(before);
        return e;
    }
    // The copy moves into the entry and out again, so the undo is good for one run. Order matters:
    // after changes from A to B to C, the entries put back B and then A.
    journal([object, before = std::move(before)]() mutable { store().objects[object] = std::move(before); });
    return 0;
}

}  // namespace

// The kind held must match the declared one exactly, without conversion: the integer 5 is refused
// for a real attribute, and 5.0 for an integer one.
bool fits(const AttributeDef& d, const Value& v) {
    switch (d.type) {
        case Type::kInt: return std::holds_alternative<std::int64_t>(v);
        case Type::kReal:
        case Type::kDouble: return std::holds_alternative<double>(v);
        case Type::kText: {
            const auto* s = std::get_if<std::string>(&v);
            // Trailing blanks do not count: for width 4, "AB" followed by six blanks fits as two
            // characters, while "ABCDE" does not fit.
            return s && rtrim(*s).size() <= d.width;
        }
    }
    return false;
}

// ---- Declarations ------------------------------------------------------------------------------

void define_class(std::string_view name, std::string_view parent) { schema().parent[key(name)] = key(parent); }

bool class_known(std::string_view name) { return schema().parent.count(key(name)) != 0; }

// Answers "" for a root as well as for an unknown class; class_known tells the two apart.
std::string class_parent(std::string_view name) {
    const auto it = schema().parent.find(key(name));
    return it == schema().parent.end() ? std::string() : it->second;
}

// Climbs the parents from cls. With NOZZLE declared under PIPEPART, asking for PIPEPART compares
// NOZZLE, steps up and matches. A class derives from itself, even an undeclared one, since the
// comparison comes before the lookup. An empty base matches nothing.
bool derives_from(std::string_view cls, std::string_view base) {
    std::string c = key(cls);
    const std::string b = key(base);
    // The depth is bounded by the number of classes, whatever loop a redeclaration made.
    for (std::size_t steps = 0; steps <= schema().parent.size() && !c.empty(); ++steps) {
        if (c == b) return true;
        auto it = schema().parent.find(c);
        if (it == schema().parent.end()) return false;
        c = it->second;
    }
    return false;
}

// Replaces the whole group if it was declared before, which ends the pointers attribute_def gave
// out for it. Values already stored in objects are left as they are.
void define_group(std::string_view group, std::vector<AttributeDef> attributes) {
    // Normalised here because attribute_def compares these names as they stand and set_attribute
    // stores values under them.
    for (auto& a : attributes) a.name = key(a.name);
    schema().groups[key(group)] = std::move(attributes);
}

const AttributeDef* attribute_def(std::string_view group, std::string_view attribute) {
    auto it = schema().groups.find(key(group));
    if (it == schema().groups.end()) return nullptr;
    const std::string a = key(attribute);
    for (const auto& d : it->second)
        if (d.name == a) return &d;
    return nullptr;
}

// A relation may be given as its own inverse; both lines then write the same entry.
void define_inverse(std::string_view rel, std::string_view inverse) {
    schema().inverse[key(rel)] = key(inverse);
    schema().inverse[key(inverse)] = key(rel);
}

void define_holder(std::string_view cls) { schema().holders.insert(key(cls)); }

std::string inverse_of(std::string_view rel) {
    auto it = schema().inverse.find(key(rel));
    return it == schema().inverse.end() ? std::string{} : it->second;
}

// ---- Objects -----------------------------------------------------------------------------------

int create(int model, std::string_view cls, int* ier, std::string_view type, std::string_view name,
           std::string_view identifier, int element) {
    *ier = 0;
    // The checks come before add_element, the last step that can fail, so a refusal leaves model,
    // store and journal untouched.
    if (!class_known(cls)) {
        *ier = post_error(err::kNoSuchClass, {trim(cls)});
        return 0;
    }
    // Lengths are measured without trailing blanks, but leading blanks count, although the stored
    // text loses them.
    for (auto [text, room] : {std::pair{type, kClassLen}, {name, kNameLen}, {identifier, kIdentifierLen}})
        if (rtrim(text).size() > room) {
            *ier = post_error(err::kTooLong, {rtrim(text)}, {static_cast<int>(room)});
            return 0;
        }
    // A non-blank identifier must be new to the model whatever the class, hence the empty class
    // passed here. Blank identifiers may repeat.
    if (!trim(identifier).empty() && by_identifier(model, {}, identifier)) {
        *ier = post_error(err::kNameTaken, {trim(identifier)});
        return 0;
    }
    model::Model* m = model::slot(model);
    if (!m) {
        *ier = post_error(err::kNoModel, {}, {model});
        return 0;
    }
    if ((*ier = refuse_untaken(model))) return 0;
    int handle = 0;
    if (int e = model::add_element(*m, kObjectType, 1, {}, &handle)) {
        *ier = e;
        return 0;
    }
    Object o;
    o.cls = key(cls);
    o.type = key(type);
    o.name = std::string(trim(name));
    o.identifier = std::string(trim(identifier));
    // This is the element the caller names, not the one just added, whose number becomes the
    // object's handle.
    o.element = element;
    const Ref r{model, handle};
    store().objects[r] = std::move(o);
    // Takes back both halves of a creation, the object in the store and its element in the model.
    // The owned list is copied out before the erase that would destroy it.
    journal([r] {
        const Object* made = live(r);
        const std::vector<int> owned = made ? made->owned : std::vector<int>{};
        store().objects.erase(r);
        erase_object_element(r, owned);
    });
    return handle;
}

// For callers with changes of their own to take back: their undo runs in turn with those of this
// layer.
void record_change(std::function<void()> undo) { journal(std::move(undo)); }

// Makes an object of an element the model already has, where create adds a new one.
int adopt(Ref r, std::string_view cls) {
    if (!class_known(cls)) return post_error(err::kNoSuchClass, {trim(cls)});
    const model::Model* m = model::slot(r.model);
    if (!m) return post_error(err::kNoModel, {}, {r.model});
    if (int e = refuse_untaken(r.model)) return e;
    // The element must exist and not be an object yet; both failures give the same error.
    if (!model::record(*m, r.object) || live(r)) return no_object(r);
    Object o;
    o.cls = key(cls);
    store().objects[r] = std::move(o);
    // The element was there before the call, so undoing takes just the object away.
    journal([r] { store().objects.erase(r); });
    return 0;
}

// Takes the object and its links out of the store at once, but leaves its elements in the model
// until checkpoint, so that a roll-back can bring the object back whole.
int remove(Ref r) {
    Store& s = store();
    Object* o = live(r);
    if (!o) return no_object(r);
    // An object at either end of a LOG_LINK cannot go while the live object at the other end is of
    // a holder class or one derived from it. This is settled before anything changes, so a refusal
    // needs no undo.
    for (const Link& l : s.links) {
        if (l.from != r && l.to != r) continue;
        const Object* other = live(l.from == r ? l.to : l.from);
        if (other && l.kind == "LOG_LINK" &&
            std::any_of(schema().holders.begin(), schema().holders.end(),
                        [&](const std::string& c) { return derives_from(other->cls, c); }))
            return post_error(err::kStillLinked, {}, {r.object});
    }
    // Copied before the move below empties the object, because the accept step needs this list and
    // the undo needs the whole state.
    std::vector<int> owned = o->owned;
    Object before = std::move(*o);
    // The whole list is kept, not just the dropped links, so the undo restores their places among
    // the others. It may overwrite the current list because later link changes have been undone by
    // then.
    std::vector<Link> links_before = s.links;
    std::erase_if(s.links, [r](const Link& l) { return l.from == r || l.to == r; });
    s.objects.erase(r);
    s.removed.insert(r);
    journal(
        [r, before = std::move(before), links_before = std::move(links_before)]() mutable {
            store().objects[r] = std::move(before);
            store().links = std::move(links_before);
            store().removed.erase(r);
        },
        // An object read back in the meantime keeps its element.
        [r, owned = std::move(owned)] {
            if (!live(r)) erase_object_element(r, owned);
        });
    return 0;
}

const Object* find(Ref r) { return live(r); }

// Turns false again once an object with this handle is live, for example after it was read back
// from an image.
bool was_removed(Ref r) { return !live(r) && store().removed.count(r) != 0; }

std::vector<int> by_name(int model, std::string_view name) {
    std::vector<int> out;
    const std::string_view n = trim(name);
    // Without this, a blank name would match the objects that have none.
    if (n.empty()) return out;
    for (const auto& [r, o] : store().objects)
        if (r.model == model && equal(o.name, n)) out.push_back(r.object);
    return out;
}

int by_identifier(int model, std::string_view cls, std::string_view identifier) {
    const std::string_view id = trim(identifier);
    if (id.empty()) return 0;
    // An empty class accepts any object; otherwise objects of derived classes match too. The first
    // match ends the search.
    for (const auto& [r, o] : store().objects)
        if (r.model == model && equal(o.identifier, id) && (trim(cls).empty() || derives_from(o.cls, cls)))
            return r.object;
    return 0;
}

int of_element(int model, int element) {
    // Objects without an element hold 0, so 0 must not be searched for.
    if (element == 0) return 0;
    for (const auto& [r, o] : store().objects)
        if (r.model == model && o.element == element) return r.object;
    return 0;
}

// Appends without looking for duplicates. These elements are erased along with the object's own
// once its removal is accepted.
int own_elements(Ref r, std::vector<int> elements) {
    return change(r, [&elements](Object& o) {
        o.owned.insert(o.owned.end(), elements.begin(), elements.end());
        return 0;
    });
}

// Changes the stored number alone; the element attached before stays in the model.
int attach(Ref r, int element) {
    return change(r, [element](Object& o) {
        o.element = element;
        return 0;
    });
}

std::vector<int> objects_of(int model) {
    std::vector<int> out;
    for (const auto& [r, o] : store().objects)
        if (r.model == model) out.push_back(r.object);
    return out;
}

// ---- Attributes --------------------------------------------------------------------------------

int add_group(Ref object, std::string_view group, int* occurrence) {
    *occurrence = 0;
    // Asked before change(), since indexing o.groups below would create an entry for whatever name
    // it is given.
    if (!schema().groups.count(key(group))) return post_error(err::kNoSuchAttribute, {trim(group), ""});
    return change(object, [&](Object& o) {
        auto& g = o.groups[key(group)];
        // The new occurrence starts without values, and attribute() answers nullopt until they are
        // set. Counting starts at 1, so the first one added is reported as 1.
        g.emplace_back();
        *occurrence = static_cast<int>(g.size());
        return 0;
    });
}

int remove_group(Ref object, std::string_view group, int occurrence) {
    return change(object, [&](Object& o) {
        auto it = o.groups.find(key(group));
        if (it == o.groups.end() || occurrence < 1 || occurrence > static_cast<int>(it->second.size()))
            return post_error(err::kNoOccurrence, {trim(group)}, {occurrence});
        // Later occurrences move down: taking 2 out of 3 makes the former third the second, so a
        // number held by a caller may point elsewhere afterwards.
        it->second.erase(it->second.begin() + (occurrence - 1));
        // The last occurrence takes the group's entry with it, which keeps an empty group out of
        // the image.
        if (it->second.empty()) o.groups.erase(it);
        return 0;
    });
}

// A missing object counts as 0 too, without an error being posted.
int occurrences(Ref object, std::string_view group) {
    const Object* o = live(object);
    if (!o) return 0;
    auto it = o->groups.find(key(group));
    return it == o->groups.end() ? 0 : static_cast<int>(it->second.size());
}

int set_attribute(Ref object, std::string_view group, int occurrence, std::string_view attribute, Value v) {
    const AttributeDef* d = attribute_def(group, attribute);
    if (!d) return post_error(err::kNoSuchAttribute, {trim(group), trim(attribute)});
    if (!fits(*d, v)) return post_error(err::kBadValue, {trim(attribute)});
    // Stored without the trailing blanks that fits() left out of the width.
    if (auto* s = std::get_if<std::string>(&v)) *s = std::string(rtrim(*s));
    return change(object, [&](Object& o) {
        auto it = o.groups.find(key(group));
        if (it == o.groups.end() || occurrence < 1 || occurrence > static_cast<int>(it->second.size()))
            return post_error(err::kNoOccurrence, {trim(group)}, {occurrence});
        // d->name is already in normal form, so attribute() finds the value under it. The
        // occurrence must come from add_group; setting a value does not add one.
        it->second[static_cast<std::size_t>(occurrence - 1)][d->name] = std::move(v);
        return 0;
    });
}

// A missing object, group, occurrence or value all give nullopt. What is found comes as stored,
// without a look at its declaration.
std::optional<Value> attribute(Ref object, std::string_view group, int occurrence, std::string_view attribute) {
    const Object* o = live(object);
    if (!o) return std::nullopt;
    auto it = o->groups.find(key(group));
    if (it == o->groups.end() || occurrence < 1 || occurrence > static_cast<int>(it->second.size()))
        return std::nullopt;
    const auto& occ = it->second[static_cast<std::size_t>(occurrence - 1)];
    auto a = occ.find(key(attribute));
    if (a == occ.end()) return std::nullopt;
    return a->second;
}

// ---- Relations ---------------------------------------------------------------------------------

int link(Ref from, std::string_view relation, std::string_view kind, Ref to, std::string_view role) {
    // Both ends must be live, but they may lie in different models.
    if (!live(from)) return no_object(from);
    if (!live(to)) return no_object(to);
    if (trim(relation).empty()) return post_error(err::kBadRelation, {trim(relation)});
    Link l{from, to, key(relation), key(kind), key(role)};
    Store& s = store();
    // A repeated link succeeds without a journal entry. With one, undoing the repeat would erase
    // the earlier link, since the undo below goes by value.
    if (std::find(s.links.begin(), s.links.end(), l) != s.links.end()) return 0;
    s.links.push_back(l);
    journal([l] { std::erase(store().links, l); });
    return 0;
}

// Removes the first match and stops. If A and B are inverses, a link from 1 to 2 under A can also
// be removed as one from 2 to 1 under B. An empty kind matches whatever kind the link has, and the
// role is not compared.
int unlink(Ref from, std::string_view relation, std::string_view kind, Ref to) {
    Store& s = store();
    const std::string r = key(relation), k = key(kind), inv = inverse_of(relation);
    for (std::size_t i = 0; i < s.links.size(); ++i) {
        const Link& l = s.links[i];
        const bool direct = l.from == from && l.to == to && l.relation == r;
        const bool reverse = l.from == to && l.to == from && !inv.empty() && l.relation == inv;
        if ((direct || reverse) && (k.empty() || l.kind == k)) {
            // Copied first, because l refers into the vector and the erase moves the next link
            // into its place.
            Link gone = l;
            s.links.erase(s.links.begin() + static_cast<std::ptrdiff_t>(i));
            // The old index fits again once later changes are undone; min keeps the insert within
            // the list in any case.
            journal([gone, i] {
                auto& ls = store().links;
                ls.insert(ls.begin() + static_cast<std::ptrdiff_t>(std::min(i, ls.size())), gone);
            });
            return 0;
        }
    }
    return post_error(err::kBadRelation, {r});
}

// Changes the class alone: groups, values, links and marks stay as they were.
int reclass(Ref r, std::string_view cls) {
    if (!class_known(cls)) return post_error(err::kNoSuchClass, {trim(cls)});
    return change(r, [&](Object& o) {
        o.cls = key(cls);
        return 0;
    });
}

// Reads a link from its start by relation and from its end by the inverse: with A and B inverses,
// a link from 1 to 2 under A gives 2 for object 1 and A, and 1 for object 2 and B. Without a
// declared inverse the end sees nothing.
std::vector<Ref> related(Ref object, std::string_view relation, std::string_view kind) {
    std::vector<Ref> out;
    const std::string r = key(relation), k = key(kind), inv = inverse_of(relation);
    for (const Link& l : store().links) {
        if (!k.empty() && l.kind != k) continue;
        if (l.from == object && l.relation == r)
            out.push_back(l.to);
        else if (l.to == object && !inv.empty() && l.relation == inv)
            out.push_back(l.from);
    }
    return out;
}

std::vector<Link> links() { return store().links; }

// ---- Marks and work modes ----------------------------------------------------------------------

int mark(Ref object, std::string_view m) {
    return change(object, [&](Object& o) {
        o.marks.insert(key(m));
        return 0;
    });
}

bool marked(Ref object, std::string_view m) {
    const Object* o = live(object);
    return o && o->marks.count(key(m));
}

int set_work_mode(std::string_view mode, int value) {
    auto& modes = store().modes;
    const std::string k = key(mode);
    auto it = modes.find(k);
    // An unset mode also reads as 0, so this is kept beside the old value: the undo erases a key
    // that was new and rewrites one that held a value, even 0.
    const bool had = it != modes.end();
    const int previous = had ? it->second : 0;
    modes[k] = value;
    journal([k, had, previous] {
        if (had)
            store().modes[k] = previous;
        else
            store().modes.erase(k);
    });
    return previous;
}

int work_mode(std::string_view mode) {
    auto it = store().modes.find(key(mode));
    return it == store().modes.end() ? 0 : it->second;
}

void declare_setups(std::string_view scope, std::vector<std::string> names) {
    for (auto& n : names) n = key(n);
    schema().setups[key(scope)] = std::move(names);
}

std::vector<std::string> setups(std::string_view scope) {
    auto it = schema().setups.find(key(scope));
    return it == schema().setups.end() ? std::vector<std::string>{} : it->second;
}

int open_work(int model) {
    if (!model::slot(model)) return post_error(err::kNoModel, {}, {model});
    // Not journaled: a roll-back leaves the model open, until its slot is placed anew or the store
    // is cleared.
    store().open.insert(model);
    return 0;
}

bool work_open(int model) { return store().open.count(model) != 0; }

int add_work_setup(int model, std::string_view name) {
    if (!model::slot(model)) return post_error(err::kNoModel, {}, {model});
    auto& names = store().work_setups[model];
    const std::string k = key(name);
    // A known name must return before the journal call, or the undo would pop a name this call did
    // not add.
    if (std::find(names.begin(), names.end(), k) != names.end()) return 0;
    names.push_back(k);
    // pop_back hits the right name because undo runs newest first: after adding X and then Y, Y's
    // entry runs before X's.
    journal([model] { store().work_setups[model].pop_back(); });
    return 0;
}

std::vector<std::string> work_setups(int model) {
    auto it = store().work_setups.find(model);
    return it == store().work_setups.end() ? std::vector<std::string>{} : it->second;
}

int select_model(int model) {
    // The caller gets the old number so that it can switch back. The new one is not checked, and
    // the switch is not journaled.
    const int previous = store().current;
    store().current = model;
    return previous;
}

int current_model() { return store().current; }

// ---- Journal -----------------------------------------------------------------------------------

void checkpoint() {
    // Taken out of the store before any accept step runs, so those steps already see an empty
    // journal.
    auto entries = std::move(store().journal);
    store().journal.clear();
    for (auto& e : entries)
        if (e.accept) e.accept();
}

void rollback() {
    auto& j = store().journal;
    // Undo entries journal nothing themselves: they write the store directly.
    while (!j.empty()) {
        // Off the list before it runs, so the round shortens the list whatever the undo does.
        auto e = std::move(j.back());
        j.pop_back();
        e.undo();
    }
}

std::size_t pending_changes() { return store().journal.size(); }

void clear() {
    // Drops pending changes without undoing or accepting them, so the elements of objects removed
    // in this step stay in their models. The schema is kept.
    store() = Store{};
    reset_object_groups();
}

// ---- Print -------------------------------------------------------------------------------------

namespace {

void print_value(std::ostream& os, const Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v))
        os << *i;
    else if (const auto* d = std::get_if<double>(&v)) {
        // The shortest text that reads back as the same number: 60.3, not 60.299999999999997.
        char text[32];
        // The shortest text of a double has at most 24 characters, as in -2.2250738585072014e-308,
        // so 32 suffice and the error code needs no check.
        const auto r = std::to_chars(text, text + sizeof text, *d);
        os << std::string_view(text, static_cast<std::size_t>(r.ptr - text));
    }
    else
        os << '"' << std::get<std::string>(v) << '"';
}

}  // namespace

// Lists objects in Ref order, links in the order made and modes by name, so equal stores print
// alike. Schema and journal are not shown.
std::string print() {
    std::ostringstream os;
    os.precision(17);
    for (const auto& [r, o] : store().objects) {
        os << "object " << r.model << '.' << r.object << " class " << o.cls << " type " << o.type << " name \""
           << o.name << "\" id \"" << o.identifier << "\" element " << o.element;
        for (const auto& m : o.marks) os << " mark " << m;
        os << '\n';
        for (const auto& [g, occs] : o.groups)
            for (std::size_t i = 0; i < occs.size(); ++i) {
                os << "  " << g << '(' << i + 1 << ')';
                for (const auto& [a, v] : occs[i]) {
                    os << ' ' << a << '=';
                    print_value(os, v);
                }
                os << '\n';
            }
    }
    for (const Link& l : store().links)
        os << "link " << l.from.model << '.' << l.from.object << ' ' << l.relation << ' ' << l.kind << ' '
           << l.to.model << '.' << l.to.object << ' ' << l.role << '\n';
    for (const auto& [m, v] : store().modes) os << "mode " << m << ' ' << v << '\n';
    return os.str();
}

// ---- Images ------------------------------------------------------------------------------------
// "VLKOBJ01", then big-endian 32-bit counts and numbers, texts as a count and their bytes:
//   objects: count, each {handle, class, type, name, identifier, element, marks (count, texts),
//            groups (count, each {name, occurrences (count, each {values (count, each
//            {attribute, tag 0 int 1 double 2 text, value})})})}
//   links:   count, each {from, to model (0: the same), to, relation, kind, role}  (those from the model's objects)
// "VLKOBJ02" puts before the objects the classes of the objects and their ancestors, each before
// the classes under it: count, each {class, parent ("" a root)}. A session that reads the model
// declares those it does not know, so the objects keep their places in the class tree.

namespace {

constexpr char kMagic[] = "VLKOBJ01";
// The same layout followed by the classes of the objects with their ancestors.
constexpr char kMagicWithClasses[] = "VLKOBJ02";

using Writer = ByteWriter;
using Reader = ByteReader;

}  // namespace

namespace {

// Objects by handle and links whose to.model 0 means the same model, as an image.
std::vector<unsigned char> write_image(const std::vector<std::pair<int, const Object*>>& objects,
                                       const std::vector<const Link*>& links, int model) {
    Writer w;
    // Eight characters, without the terminating zero of the array.
    w.out.assign(kMagicWithClasses, kMagicWithClasses + 8);
    // Each class after its parent; a loop a redeclaration made ends where it closes.
    std::vector<std::pair<std::string, std::string>> classes;
    std::set<std::string> seen;
    for (const auto& [h, op] : objects) {
        std::vector<std::pair<std::string, std::string>> chain;
        // Stops at the root or at a class already written, whose ancestors are then listed too.
        // For NOZZLE under PIPEPART the chain is NOZZLE, PIPEPART and goes out reversed; another
        // class under PIPEPART then adds just itself.
        for (std::string c = op->cls; !c.empty() && !seen.count(c);) {
            seen.insert(c);
            const auto it = schema().parent.find(c);
            // A class missing from the schema is written as a root.
            const std::string parent = it != schema().parent.end() ? it->second : "";
            chain.emplace_back(c, parent);
            c = parent;
        }
        classes.insert(classes.end(), chain.rbegin(), chain.rend());
    }
    w.u32(static_cast<std::uint32_t>(classes.size()));
    for (const auto& [c, parent] : classes) {
        w.text(c);
        w.text(parent);
    }
    w.u32(static_cast<std::uint32_t>(objects.size()));
    for (const auto& [h, op] : objects) {
        const Object& o = *op;
        w.u32(static_cast<std::uint32_t>(h));
        w.text(o.cls);
        w.text(o.type);
        w.text(o.name);
        w.text(o.identifier);
        w.u32(static_cast<std::uint32_t>(o.element));
        w.u32(static_cast<std::uint32_t>(o.marks.size()));
        for (const auto& m : o.marks) w.text(m);
        w.u32(static_cast<std::uint32_t>(o.groups.size()));
        for (const auto& [g, occs] : o.groups) {
            w.text(g);
            w.u32(static_cast<std::uint32_t>(occs.size()));
            for (const auto& occ : occs) {
                w.u32(static_cast<std::uint32_t>(occ.size()));
                for (const auto& [a, v] : occ) {
                    w.text(a);
                    if (const auto* i = std::get_if<std::int64_t>(&v)) {
                        w.u32(0);
                        // The unsigned form keeps the bit pattern, so a negative number comes back
                        // unchanged when parse casts it.
                        w.u64(static_cast<std::uint64_t>(*i));
                    } else if (const auto* d = std::get_if<double>(&v)) {
                        w.u32(1);
                        w.f64(*d);
                    } else {
                        w.u32(2);
                        w.text(std::get<std::string>(v));
                    }
                }
            }
        }
    }
    w.u32(static_cast<std::uint32_t>(links.size()));
    for (const Link* l : links) {
        w.u32(static_cast<std::uint32_t>(l->from.object));
        // 0 for the model itself lets the image be read into another slot. A link into another
        // model keeps that slot's number.
        w.u32(static_cast<std::uint32_t>(l->to.model == model ? 0 : l->to.model));
        w.u32(static_cast<std::uint32_t>(l->to.object));
        w.text(l->relation);
        w.text(l->kind);
        w.text(l->role);
    }
    return w.out;
}

}  // namespace

std::vector<unsigned char> image(int model) {
    std::vector<std::pair<int, const Object*>> mine;
    for (int h : objects_of(model)) mine.emplace_back(h, &store().objects.at(Ref{model, h}));
    std::vector<const Link*> ls;
    // A link belongs to the image of the model it starts from; one that merely ends here is left
    // to the other model. The pointers hold while the link list is not changed.
    for (const Link& l : store().links)
        if (l.from.model == model) ls.push_back(&l);
    return write_image(mine, ls, model);
}

// Works on objects outside the store. As the model passed on is 0, a link's to.model goes out as
// given, and from.model is not written at all.
std::vector<unsigned char> image_of(const std::map<int, Object>& objects, const std::vector<Link>& links) {
    std::vector<std::pair<int, const Object*>> all;
    for (const auto& [h, o] : objects) all.emplace_back(h, &o);
    std::vector<const Link*> ls;
    for (const Link& l : links) ls.push_back(&l);
    return write_image(all, ls, 0);
}

namespace {

// Filled while parsing and installed only after parse returned no complaint, so a half-read image
// never reaches the store.
struct Parsed {
    std::map<int, Object> objects;
    std::vector<Link> links;  // from.model and to.model 0: the model read into
    std::vector<std::pair<std::string, std::string>> classes;  // class, parent
};

// Reads an image for a model (nullptr: without checking its elements); "" or what is wrong. A
// value of another kind than the session declares is refused unless `any_kind`: a model the read
// accepted keeps its values, which the attribute reads refuse then.
std::string parse(std::span<const unsigned char> bytes, const model::Model* m, Parsed& out,
                  bool any_kind = false) {
    // The length is tested first, or memcmp could read past the end.
    if (bytes.size() < 8 ||
        (std::memcmp(bytes.data(), kMagic, 8) != 0 && std::memcmp(bytes.data(), kMagicWithClasses, 8) != 0))
        return "not an object image";
    const bool with_classes = std::memcmp(bytes.data(), kMagicWithClasses, 8) == 0;
    Reader r{bytes};
    r.at = 8;
    if (with_classes) {
        // A class takes at least two empty texts.
        for (std::uint32_t k = r.count(8); k > 0 && !r.bad; --k) {
            std::string c = r.text(kClassLen);
            std::string parent = r.text(kClassLen);
            if (c.empty()) r.bad = true;
            out.classes.emplace_back(std::move(c), std::move(parent));
        }
    }
    auto& objs = out.objects;
    // An object takes at least 4 words of counts and 4 empty texts.
    const std::uint32_t n = r.count(8 * 4);
    for (std::uint32_t i = 0; i < n && !r.bad; ++i) {
        const int h = static_cast<int>(r.u32());
        Object o;
        o.cls = r.text(kClassLen);
        o.type = r.text(kClassLen);
        o.name = r.text(kNameLen);
        o.identifier = r.text(kIdentifierLen);
        o.element = static_cast<int>(r.u32());
        for (std::uint32_t k = r.count(4); k > 0 && !r.bad; --k) o.marks.insert(r.text(kTextRoom));
        for (std::uint32_t g = r.count(8); g > 0 && !r.bad; --g) {
            const std::string g_name = r.text(kTextRoom);
            auto& occs = o.groups[g_name];
            for (std::uint32_t k = r.count(4); k > 0 && !r.bad; --k) {
                auto& occ = occs.emplace_back();
                // A value takes at least 12 bytes: 4 for the count of the attribute's text, 4 for
                // the tag and 4 for an empty text.
                for (std::uint32_t a = r.count(12); a > 0 && !r.bad; --a) {
                    std::string name = r.text(kTextRoom);
                    const std::uint32_t tag = r.u32();
                    if (tag == 0)
                        occ[name] = static_cast<std::int64_t>(r.u64());
                    else if (tag == 1)
                        occ[name] = r.f64();
                    else if (tag == 2)
                        occ[name] = r.text(kTextRoom);
                    else
                        r.bad = true;
                    // A value the declarations give another type or width is no value of this layer.
                    if (const AttributeDef* d = attribute_def(g_name, name);
                        !any_kind && !r.bad && d && !fits(*d, occ[name]))
                        r.bad = true;
                }
            }
        }
        // Handles must be positive and must not repeat, and an object must name a class. That
        // class need not be declared.
        if (h <= 0 || objs.count(h) || o.cls.empty()) r.bad = true;
        // Each object is an element of type 40 of its model.
        if (!r.bad && m && !model::is_kind(*m, h, kObjectType))
            return "object " + std::to_string(h) + " is no object element of the model";
        objs.emplace(h, std::move(o));
    }
    // A link takes at least 24 bytes: three numbers and three empty texts of 4 bytes each.
    const std::uint32_t nl = r.count(24);
    for (std::uint32_t i = 0; i < nl && !r.bad; ++i) {
        Link l;
        l.from.object = static_cast<int>(r.u32());
        l.to.model = static_cast<int>(r.u32());
        l.to.object = static_cast<int>(r.u32());
        l.relation = r.text(kTextRoom);
        l.kind = r.text(kTextRoom);
        l.role = r.text(kTextRoom);
        // A link ends at an object of this model or of another slot.
        if (!objs.count(l.from.object) || (l.to.model == 0 && !objs.count(l.to.object)) || l.to.model < 0 ||
            l.to.model > model::kSlots || l.to.object <= 0)
            r.bad = true;
        out.links.push_back(std::move(l));
    }
    // Reading must end exactly at the last byte, so left-over bytes are refused like missing ones.
    if (r.bad || r.at != bytes.size()) return "damaged object image";
    return {};
}

// Links from other models into this one go too, or they would end at objects no longer there.
// Nothing is journaled, so a roll-back cannot bring any of it back.
void drop_model(int model) {
    Store& s = store();
    std::erase_if(s.links, [model](const Link& l) { return l.from.model == model || l.to.model == model; });
    std::erase_if(s.objects, [model](const auto& p) { return p.first.model == model; });
}

void install(int model, Parsed p) {
    // What the store held for the model is replaced, not merged.
    drop_model(model);
    // The session's own declarations stand: only a class it does not know is declared.
    for (const auto& [c, parent] : p.classes)
        if (!class_known(c)) define_class(c, parent);
    Store& s = store();
    for (auto& [h, o] : p.objects) s.objects[Ref{model, h}] = std::move(o);
    for (Link& l : p.links) {
        // An image written from slot 2 and installed in slot 3 thus gets its inner links from 3 to
        // 3.
        l.from.model = model;
        if (l.to.model == 0) l.to.model = model;
        s.links.push_back(std::move(l));
    }
}

// The layer keeps its part of each model in the model's file.
[[maybe_unused]] const bool kHooked = [] {
    model::SectionHooks h;
    // The hook is handed the model and not its number, so the slot is found by comparing
    // addresses. A model in no slot has no objects here and keeps the bytes it came with.
    h.save = [](const model::Model& m) {
        // A section the layer did not take is written as it came while the model has no objects.
        for (int n = 1; n <= model::kSlots; ++n)
            if (model::slot(n) == &m)
                return !objects_of(n).empty() ? image(n)
                       : store().untaken.count(n)
                           ? m.kept[static_cast<std::size_t>(model::Section::kObjects)]
                           : std::vector<unsigned char>{};
        return m.kept[static_cast<std::size_t>(model::Section::kObjects)];
    };
    // The strict reading: a value of another kind than declared is a complaint here, while the
    // hook below lets it pass. The parsed objects are discarded.
    h.check = [](const model::Model& m, std::span<const unsigned char> bytes) {
        Parsed p;
        return parse(bytes, &m, p);
    };
    // A model coming or going ends the step: what was pending is accepted first.
    h.placed = [](int n, const model::Model* m) {
        // Must come before drop_model: an undo entry left over would later write objects of the
        // old model into the slot.
        checkpoint();
        drop_model(n);
        // The next model in the slot is opened for work afresh.
        store().open.erase(n);
        store().work_setups.erase(n);
        store().untaken.erase(n);
        Parsed p;
        if (!m) return;
        const auto& kept = m->kept[static_cast<std::size_t>(model::Section::kObjects)];
        if (kept.empty()) return;
        // A section that does not parse is not lost: the slot is marked untaken, save writes the
        // bytes back, and create, adopt and read_image refuse the model.
        if (parse(kept, m, p, true).empty())
            install(n, std::move(p));
        else
            store().untaken.insert(n);
    };
    // Done by the initialiser of kHooked, so no other code has to call for it.
    model::set_section_hooks(model::Section::kObjects, std::move(h));
    return true;
}();

}  // namespace

std::string read_image(int model, const std::vector<unsigned char>& bytes) {
    if (store().untaken.count(model)) return "the model keeps an object section not taken";
    Parsed p;
    // Parsed in full before the store is touched, so a refusal changes nothing.
    if (std::string bad = parse(bytes, model::slot(model), p); !bad.empty()) return bad;
    // Installed before the checkpoint below, because accepting a pending removal asks whether the
    // object is live: one the image brings back must be in the store by then, or its element would
    // be erased.
    install(model, std::move(p));
    // What was read is the state a roll-back comes back to.
    checkpoint();
    return {};
}

}  // namespace host::objects
