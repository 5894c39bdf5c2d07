// The columns of a class's attribute that carry a role (HM031), and the set-up service pcla2s.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"
#include "host/piping/piping.h"

namespace {

using RoleKey = std::tuple<std::string, std::string, std::string>;  // class, attribute, role

// State shared by the setters and the services below. Column and component lists are looked up by
// normalised names, while groups are reached by position, so removing or reordering entries would
// change what issued group numbers mean.
struct Roles {
    std::map<RoleKey, std::vector<std::string>> columns;
    std::vector<std::vector<std::string>> setup_calls;
    std::map<std::string, std::vector<std::string>> components;
    std::vector<std::pair<int, std::string>> groups;  // group number - 1 -> model and class
};

Roles& roles() {
    static Roles r;
    return r;
}

// Setter and lookup must both build their key here. Class and attribute are trimmed and put in
// capitals, but the role is only trimmed: " pipe" and "PIPE" meet, whereas the roles "Name" and
// "NAME" stay apart.
RoleKey role_key(std::string_view cls, std::string_view attribute, std::string_view role) {
    return {host::upper(host::trim(cls)), host::upper(host::trim(attribute)), std::string(host::trim(role))};
}

}  // namespace

namespace host::piping {
void set_column_role(std::string_view cls, std::string_view attribute, std::string_view role,
                     std::vector<std::string> columns) {
    roles().columns[role_key(cls, attribute, role)] = std::move(columns);
}
// Returns the live record, not a copy: later pcla2s calls show up in it and reset_roles empties
// it.
const std::vector<std::vector<std::string>>& setup_service_calls() { return roles().setup_calls; }
// The name is normalised as in gj0pho, which would otherwise not find it. A second call replaces
// the whole list.
void set_components(std::string_view object, std::vector<std::string> components) {
    roles().components[host::upper(host::trim(object))] = std::move(components);
}
void reset_roles() { roles() = Roles(); }
}  // namespace host::piping

extern "C" {

// Gives the columns set for the class, attribute and role as a list of eight-character names, in
// the order they were set. The caller gets ownership of the list on success.
int gtbssa(const char* cls, const char* attribute, const char* role, int* columns, int* ier, std::size_t cls_len,
           std::size_t attribute_len, std::size_t role_len) {
    *columns = 0;
    const host::CharArg c(cls, cls_len), a(attribute, attribute_len), r(role, role_len);
    if (int e = host::journal::enter("GTBSSA", std::string(a.text()) + "." + std::string(r.text())))
        return host::fail(ier, e);
    const auto it = roles().columns.find(role_key(c.text(), a.text(), r.text()));
    // No entry and an entry without columns are answered alike: success, with columns left at 0
    // and no list made.
    if (it == roles().columns.end() || it->second.empty()) return host::succeed(ier);
    const int eight = 8;
    if (gusini(&eight, columns, ier)) return host::kFailed;
    for (const std::string& name : it->second) {
        // The list was made for items of eight bytes, so a shorter name goes through a fixed
        // eight-character buffer; passing its own data would let the list read past its end.
        const host::Fixed<8> f(name);
        int at = 0;
        if (guspus(columns, f.data(), &at, ier)) {
            // A separate status for the release keeps the first error in ier.
            int e = 0;
            gusend(columns, &e);
            *columns = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

// Does no set-up work, but records the arguments for setup_service_calls. Texts keep their full
// passed length, blanks included, and the word is added as decimal text: 12 becomes "12" in the
// fourth place.
int pcla2s(const char* first, const char* second, const char* third, const int* word, int* ier,
           std::size_t first_len, std::size_t second_len, std::size_t third_len) {
    if (int e = host::journal::enter("PCLA2S")) return host::fail(ier, e);
    roles().setup_calls.push_back({std::string(first, first_len), std::string(second, second_len),
                                   std::string(third, third_len), std::to_string(*word)});
    return host::succeed(ier);
}

// Answers from the lists given to set_components, with the same eight-character items and the same
// 0 for nothing found as gtbssa.
int gj0pho(const char* object, int* components, int* ier, std::size_t object_len) {
    *components = 0;
    const std::string o = host::upper(host::trim(std::string_view(object, object_len)));
    if (int e = host::journal::enter("GJ0PHO", o)) return host::fail(ier, e);
    const auto it = roles().components.find(o);
    if (it == roles().components.end() || it->second.empty()) return host::succeed(ier);
    const int eight = 8;
    if (gusini(&eight, components, ier)) return host::kFailed;
    for (const std::string& c : it->second) {
        const host::Fixed<8> f(c);
        int at = 0;
        if (guspus(components, f.data(), &at, ier)) {
            int e = 0;
            gusend(components, &e);
            *components = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

// Gives out a number for the objects of a class in a model, to be passed to gtbwvo. If no object
// there derives from the class, group stays 0 and the call succeeds.
int gtbsgr(const int* model, const char* cls, int* group, int* ier, std::size_t cls_len) {
    *group = 0;
    const std::string c(host::trim(std::string_view(cls, cls_len)));
    if (int e = host::journal::enter("GTBSGR", c)) return host::fail(ier, e);
    bool any = false;
    for (int h : host::objects::objects_of(*model))
        if (const host::objects::Object* o = host::objects::find({*model, h}); o && host::objects::derives_from(o->cls, c))
            any = true;
    if (!any) return host::succeed(ier);
    // The model and class are kept, not the objects found, so gtbwvo sees the model as it is when
    // called. The number is the size after adding: the first group is 1, and asking again for the
    // same class yields a new number.
    roles().groups.emplace_back(*model, c);
    *group = int(roles().groups.size());
    return host::succeed(ier);
}

// Lists the names of the group's objects, not their handles as psursd does. If none is left in the
// model, objects stays 0 and the call succeeds.
int gtbwvo(const int* group, const int* /*mode*/, int* objects, int* ier) {
    *objects = 0;
    if (int e = host::journal::enter("GTBWVO")) return host::fail(ier, e);
    // Testing for less than 1 first keeps a negative number from turning into a huge unsigned one.
    // With two groups, 1 and 2 pass while 0 and 3 are refused.
    if (*group < 1 || std::size_t(*group) > roles().groups.size())
        return host::fail(ier, host::post_error(host::err::kNoSuchList, {}, {*group}));
    const auto& [model, cls] = roles().groups[std::size_t(*group - 1)];
    const int eight = 8;
    for (int h : host::objects::objects_of(model)) {
        const host::objects::Object* o = host::objects::find({model, h});
        if (!o || !host::objects::derives_from(o->cls, cls)) continue;
        // Made at the first match, so an empty result leaves no list to release.
        if (*objects == 0 && gusini(&eight, objects, ier)) return host::kFailed;
        const host::Fixed<8> name(o->name);
        int at = 0;
        if (guspus(objects, name.data(), &at, ier)) {
            int e = 0;
            gusend(objects, &e);
            *objects = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

}  // extern "C"
