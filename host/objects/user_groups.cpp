// User attribute groups of ship-structure objects: definitions, attachments and values.
#include "host/objects/user_groups.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/objects/attribute_tables.h"

namespace {

namespace objects = host::objects;

// Keeps user attribute groups in one process-wide store: definitions by group key, attachments by
// model and object, and values by model, holder, group and attribute. An attachment names a
// holder, the object whose values are read, so several objects can share one set of values. The
// extern "C" services enter the journal, resolve group and holder, then work on that store or hand
// back lists. Groups of kind MULTIVAL also get columns in the attribute tables. Group names are
// trimmed and upper-cased before they serve as keys, so a new entry point has to do the same or
// its look-ups miss.
struct GroupDef {
    std::string name, kind;
    std::vector<objects::UserAttribute> attributes;
};
struct Attached {
    std::string group;
    int holder = 0;
};
struct UserGroups {
    std::map<std::string, GroupDef> groups;
    // Keyed by model and object. Each group appears at most once in a vector, because
    // attach_user_group changes an existing entry instead of adding another.
    std::map<std::pair<int, int>, std::vector<Attached>> attached;
    // The second number is the holder, not the object asked about. If object 5 is attached with
    // holder 9, its values are found under 9.
    std::map<std::tuple<int, int, std::string, std::string>, objects::Value> values;
};

UserGroups& ug() {
    static UserGroups u;
    return u;
}

std::string group_key(const char* group, std::size_t len) { return host::upper(host::trim({group, len})); }

// The pointer leads into the store: redefining the group changes what it points at, and
// clear_user_groups leaves it dangling.
const GroupDef* def_of(const std::string& group) {
    const auto it = ug().groups.find(group);
    return it == ug().groups.end() ? nullptr : &it->second;
}

const objects::UserAttribute* attribute_of(const GroupDef& d, std::string_view attribute) {
    for (const auto& a : d.attributes)
        if (host::equal(a.name, attribute)) return &a;
    return nullptr;
}

// Returns 0 when the group is not attached, so 0 cannot serve as a holder. The comparison is exact
// and needs a group that has already been through group_key.
int holder_of(int model, int object, const std::string& group) {
    const auto it = ug().attached.find({model, object});
    if (it == ug().attached.end()) return 0;
    for (const Attached& a : it->second)
        if (a.group == group) return a.holder;
    return 0;
}

// The table column type that keeps a multi-valued attribute's rows.
std::string column_type(const std::string& type) {
    if (type == "R8" || type == "R") return "R";
    if (type == "I4" || type == "I") return "I";
    if (type == "C") return "C072";
    return type;
}

// The handle is zeroed first so that an undo step can tell a list that was made from one that was
// not.
int new_list(int size, int* list, int* ier) {
    *list = 0;
    return gusini(&size, list, ier);
}

// The width must equal the item size the list was created with, since guspus is given only a
// pointer and no length. The field starts as blanks, so a short text leaves no stray bytes.
int push_fixed(int list, std::string_view text, std::size_t width, int* ier) {
    std::string field(width, ' ');
    host::copy_out(text, field.data(), width);
    int at = 0;
    return guspus(&list, field.data(), &at, ier);
}

// Handles go into lists as four big-endian bytes whatever the machine's own order: 258 is stored
// as 00 00 01 02.
int push_be(int list, int value, int* ier) {
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(value));
    int at = 0;
    return guspus(&list, w, &at, ier);
}

// The text a value is compared with a discrete list by.
std::string written(const objects::Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        char buf[32];
        // Fifteen significant digits without trailing zeros: 12.50 gives "12.5" and 2.0 gives "2".
        // Entries of a discrete list are compared with this spelling. The longest result, with
        // sign and exponent, fits the 32 bytes.
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return buf;
    }
    return std::get<std::string>(v);
}

int no_group(int* ier, std::string_view group, std::string_view attribute = {}) {
    return host::fail(ier, host::post_error(objects::err::kNoSuchAttribute, {group, attribute}));
}

}  // namespace

namespace host::objects {

void define_user_group(std::string_view group, std::string_view name, std::string_view kind,
                       std::vector<UserAttribute> attributes) {
    // An existing definition is replaced whole, while attachments and values already stored for
    // the group stay.
    ug().groups[host::upper(host::trim(group))] = {std::string(name), std::string(kind), std::move(attributes)};
}

// A holder of 0 stands for the object itself. Attaching again only changes the holder and keeps
// the group's place in the order gj2asj lists.
void attach_user_group(int model, int object, std::string_view group, int holder) {
    const std::string g = host::upper(host::trim(group));
    auto& list = ug().attached[{model, object}];
    for (Attached& a : list)
        if (a.group == g) {
            a.holder = holder ? holder : object;
            return;
        }
    list.push_back({g, holder ? holder : object});
}

// Checks neither definition, attachment nor type; gj2amj does that before it calls here.
void set_user_value(int model, int holder, std::string_view group, std::string_view attribute, Value value) {
    ug().values[{model, holder, host::upper(host::trim(group)), host::upper(host::trim(attribute))}] =
        std::move(value);
}

// Hands back a copy, so the result outlives later changes to the store. Empty means no value was
// ever set under this holder.
std::optional<Value> user_value(int model, int holder, std::string_view group, std::string_view attribute) {
    const auto it = ug().values.find({model, holder, host::upper(host::trim(group)), host::upper(host::trim(attribute))});
    if (it == ug().values.end()) return std::nullopt;
    return it->second;
}

namespace {
// Kept outside UserGroups, which is why clear_user_groups has to reset it separately.
bool g_restore_skipped = false;
}  // namespace

void set_restore_skipped(bool skipped) { g_restore_skipped = skipped; }

void clear_user_groups() {
    ug() = UserGroups{};
    g_restore_skipped = false;
}

}  // namespace host::objects

extern "C" {

int gj2asj(const int* model, const int* object, int* groups, int* holders, int* ier) {
    *groups = *holders = 0;
    if (int e = host::journal::enter("GJ2ASJ")) return host::fail(ier, e);
    if (!objects::find({*model, *object}))
        return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {*object}));
    int g = 0, h = 0;
    // Releases what was made so far. Its own error variable keeps the release from overwriting the
    // cause already in ier.
    auto undo = [&] {
        int e = 0;
        if (g) gusend(&g, &e);
        if (h) gusend(&h, &e);
        return host::kFailed;
    };
    if (new_list(8, &g, ier) || new_list(4, &h, ier)) return undo();
    // An object without groups is no error: the caller gets two empty lists. Otherwise item n of
    // one list belongs to item n of the other.
    if (const auto it = ug().attached.find({*model, *object}); it != ug().attached.end())
        for (const Attached& a : it->second)
            if (push_fixed(g, a.group, 8, ier) || push_be(h, a.holder, ier)) return undo();
    *groups = g;
    *holders = h;
    return host::succeed(ier);
}

int gj2atj(const int* model, const int* object, const char* group, int* holder, int* ier, std::size_t group_len) {
    *holder = 0;
    // An unattached group is reported as success with holder 0, unlike in gj2arj and gj2anj, which
    // refuse it.
    if (int e = host::journal::enter("GJ2ATJ")) return host::fail(ier, e);
    *holder = holder_of(*model, *object, group_key(group, group_len));
    return host::succeed(ier);
}

int gj2asg(const char* group, char* name, char* kind, int* names, int* types, int* descriptions, int* lengths,
           int* ier, std::size_t group_len, std::size_t name_len, std::size_t kind_len) {
    host::pad(name, name_len);
    host::pad(kind, kind_len);
    *names = *types = *descriptions = *lengths = 0;
    const std::string g = group_key(group, group_len);
    if (int e = host::journal::enter("GJ2ASG", g)) return host::fail(ier, e);
    const GroupDef* d = def_of(g);
    if (!d) return no_group(ier, g);
    int lists[4] = {0, 0, 0, 0};
    auto undo = [&] {
        int e = 0;
        for (int& l : lists)
            if (l) gusend(&l, &e);
        return host::kFailed;
    };
    if (new_list(8, &lists[0], ier) || new_list(8, &lists[1], ier) || new_list(72, &lists[2], ier) ||
        new_list(8, &lists[3], ier))
        return undo();
    // The four lists grow in step, so the same position in each describes the same attribute.
    for (const auto& a : d->attributes)
        if (push_fixed(lists[0], a.name, 8, ier) || push_fixed(lists[1], a.type, 8, ier) ||
            push_fixed(lists[2], a.description, 72, ier) || push_fixed(lists[3], a.length, 8, ier))
            return undo();
    // The outputs are filled only once every push has succeeded. After a failure the texts stay
    // blank and the handles 0, never pointing at a released list.
    host::copy_out(d->name, name, name_len);
    host::copy_out(d->kind, kind, kind_len);
    *names = lists[0];
    *types = lists[1];
    *descriptions = lists[2];
    *lengths = lists[3];
    return host::succeed(ier);
}

int gj2aij(const int* model, const int* object, const char* group, int* status, std::size_t group_len) {
    *status = 0;
    const std::string g = group_key(group, group_len);
    if (int e = host::journal::enter("GJ2AIJ", g)) return *status = e, host::kFailed;
    const objects::Object* o = objects::find({*model, *object});
    if (!o) return *status = host::post_error(objects::err::kNoSuchObject, {}, {*object}), host::kFailed;
    const GroupDef* d = def_of(g);
    if (!d) return *status = host::post_error(objects::err::kNoSuchAttribute, {g}), host::kFailed;
    // Only an object that is its own holder is refused. One that shares another's values passes
    // and becomes its own holder: object 5 with holder 9 then reads under 5, where nothing is
    // found until it is written.
    if (holder_of(*model, *object, g) == *object)
        return *status = host::post_error(objects::kAlreadyAttached, {g}), host::kFailed;
    objects::attach_user_group(*model, *object, g, *object);
    if (host::equal(d->kind, "MULTIVAL"))
        for (const auto& a : d->attributes) {
            const std::string type = column_type(a.type);
            objects::declare_column(o->cls, g, a.name, type);
            // A column is added only if the table is absent or lacks that name, so rows already
            // kept in a column survive. The table is fetched anew for each attribute because
            // setting a column may have just created it.
            if (!objects::table(*model, *object, g) ||
                [&] {
                    for (const auto& c : *objects::table(*model, *object, g))
                        if (host::equal(c.name, a.name)) return false;
                    return true;
                }())
                objects::set_table_column(*model, *object, g, {a.name, type, {}});
        }
    return host::kOk;
}

int gj2anj(const int* model, const int* object, const char* group, int* rows, int* ier, std::size_t group_len) {
    *rows = 0;
    const std::string g = group_key(group, group_len);
    if (int e = host::journal::enter("GJ2ANJ", g)) return host::fail(ier, e);
    const GroupDef* d = def_of(g);
    const int holder = holder_of(*model, *object, g);
    if (!d || holder == 0) return no_group(ier, g);
    if (!host::equal(d->kind, "MULTIVAL")) return host::fail(ier, host::post_error(objects::kNotMultiValued, {g}));
    // The row count is the longest column's: columns of 3 and 5 values give 5. Without a table it
    // stays 0, which is still a success. The table is the holder's, not necessarily the object's.
    if (const auto* t = objects::table(*model, holder, g))
        for (const auto& c : *t) *rows = std::max(*rows, static_cast<int>(c.values.size()));
    return host::succeed(ier);
}

int gj2arj(const int* model, const int* object, const char* group, const char* attribute, void* value, int* holder,
           int* ier, std::size_t group_len, std::size_t attribute_len, std::size_t value_len) {
    *holder = 0;
    const std::string g = group_key(group, group_len);
    const std::string_view att = host::trim({attribute, attribute_len});
    if (int e = host::journal::enter("GJ2ARJ", g)) return host::fail(ier, e);
    const GroupDef* d = def_of(g);
    const objects::UserAttribute* a = d ? attribute_of(*d, att) : nullptr;
    const int h = holder_of(*model, *object, g);
    if (!a || h == 0) return no_group(ier, g, att);
    const std::optional<objects::Value> v = objects::user_value(*model, h, g, att);
    // The declared type decides how many bytes are written to the caller's buffer: four for I,
    // eight for R, value_len for text. A value that is absent or of another kind reads as 0 for
    // the numeric types.
    if (a->type == "I") {
        const std::int32_t i = v && std::holds_alternative<std::int64_t>(*v) ? std::int32_t(std::get<std::int64_t>(*v)) : 0;
        std::memcpy(value, &i, sizeof i);
    } else if (a->type == "R") {
        const double r = v && std::holds_alternative<double>(*v) ? std::get<double>(*v) : 0.0;
        std::memcpy(value, &r, sizeof r);
    } else {
        host::pad(static_cast<char*>(value), value_len);
        // A number stored under a text attribute is spelled out by written; an absent value leaves
        // the field blank.
        if (v) host::copy_out(written(*v), static_cast<char*>(value), value_len);
    }
    *holder = h;
    return host::succeed(ier);
}

int gj2amj(const int* model, const int* object, const char* group, const char* attribute, const void* value, int* ier,
           std::size_t group_len, std::size_t attribute_len, std::size_t value_len) {
    const std::string g = group_key(group, group_len);
    const std::string_view att = host::trim({attribute, attribute_len});
    if (int e = host::journal::enter("GJ2AMJ", g)) return host::fail(ier, e);
    const GroupDef* d = def_of(g);
    const objects::UserAttribute* a = d ? attribute_of(*d, att) : nullptr;
    // Reading works through a shared holder, but writing is allowed only on the holder itself.
    // With object 5 held by 9, a write through 5 is refused, so it cannot alter what other objects
    // share.
    if (!a || holder_of(*model, *object, g) != *object) return no_group(ier, g, att);
    objects::Value v;
    if (a->type == "I") {
        std::int32_t i = 0;
        // Copied bytewise because the caller's pointer is untyped and may not be aligned for the
        // type.
        std::memcpy(&i, value, sizeof i);
        v = std::int64_t(i);
    } else if (a->type == "R") {
        double r = 0;
        std::memcpy(&r, value, sizeof r);
        v = r;
    } else {
        v = std::string(host::rtrim({static_cast<const char*>(value), value_len}));
    }
    // An empty discrete list allows every value. The check comes before the store, so a refused
    // value leaves the old one in place.
    if (!a->discrete.empty()) {
        const std::string w = written(v);
        bool listed = false;
        for (const auto& allowed : a->discrete) listed = listed || host::equal(allowed, w);
        if (!listed) return host::fail(ier, host::post_error(objects::kNotDiscrete, {att, w}));
    }
    objects::set_user_value(*model, *object, g, att, std::move(v));
    return host::succeed(ier);
}

int gj2ant(const char* type, const char* text, char* out, int* ier, std::size_t type_len, std::size_t text_len,
           std::size_t out_len) {
    (void)type, (void)type_len;
    // Blanked before the journal is entered, so a failure there returns a blank text instead of
    // old contents.
    host::pad(out, out_len);
    if (int e = host::journal::enter("GJ2ANT")) return host::fail(ier, e);
    host::copy_out(host::rtrim({text, text_len}), out, out_len);
    return host::succeed(ier);
}

// The answer is the return value itself, 1 when a restore was marked as skipped, so there is no
// ier to report through.
int ibawqm(const int* which) {
    host::journal::enter("IBAWQM", std::to_string(*which));
    return host::objects::g_restore_skipped ? 1 : 0;
}

int ibawmm(const char* mode, const int* value, int* previous, int* ier, std::size_t mode_len) {
    *previous = 0;
    // Keyed by the mode and the value set, so that a journal shows when a mode was switched.
    const std::string name(host::CharArg(mode, mode_len).text());
    // Switching DELTA to 1 is entered as "DELTA=1". A failure here returns before the mode is
    // touched, with previous at 0.
    if (int e = host::journal::enter("IBAWMM", name + "=" + std::to_string(*value))) return host::fail(ier, e);
    *previous = objects::set_work_mode(name, *value);
    return host::succeed(ier);
}

}  // extern "C"
