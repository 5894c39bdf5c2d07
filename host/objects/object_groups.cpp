// Object groups, the lock name and the visualisation mode (see object_groups.h).
#include "host/objects/object_groups.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/model/model.h"
#include "host/objects/objects.h"

namespace host::objects {
namespace object_groups_store {

struct Store {
    std::map<std::pair<int, int>, std::vector<int>> groups;
    std::map<int, int> visual_modes;
    std::string lock;
    int trap = 1;
};

Store& store() {
    static Store s;
    return s;
}

int check_model(const int* model, int* ier) {
    if (!host::model::slot(*model)) return host::fail(ier, host::post_error(err::kNoSuchObject, {}, {0, *model}));
    return host::kOk;
}

}  // namespace object_groups_store

std::vector<int> group_members(int model, int group) {
    const auto& g = object_groups_store::store().groups;
    const auto it = g.find({model, group});
    return it == g.end() ? std::vector<int>{} : it->second;
}
int change_trap() { return object_groups_store::store().trap; }
void reset_object_groups() { object_groups_store::store() = object_groups_store::Store{}; }

}  // namespace host::objects

extern "C" {

int gj0rgrp(const int* model, const int* group, int* ier) {
    if (int e = host::journal::enter("GJ0RGRP")) return host::fail(ier, e);
    if (host::objects::object_groups_store::check_model(model, ier)) return host::kFailed;
    host::objects::object_groups_store::store().groups.erase({*model, *group});
    return host::succeed(ier);
}

int gj0agrp(const int* model, const int* group, const int* stack, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("GJ0AGRP")) return host::fail(ier, e);
    if (host::objects::object_groups_store::check_model(model, ier)) return host::kFailed;
    std::vector<int> given;
    if (host::read_handles(*stack, given, ier)) return host::kFailed;
    for (int o : given)
        if (!host::objects::find({*model, o}))
            return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {o, *model}));
    auto& members = host::objects::object_groups_store::store().groups[{*model, *group}];
    for (int o : given)
        if (std::find(members.begin(), members.end(), o) == members.end()) members.push_back(o);
    *count = static_cast<int>(members.size());
    return host::succeed(ier);
}

int gj0lms(char* name, int* ier, std::size_t name_len) {
    host::pad(name, name_len);
    if (int e = host::journal::enter("GJ0LMS")) return host::fail(ier, e);
    const std::string& lock = host::objects::object_groups_store::store().lock;
    std::copy_n(lock.begin(), std::min(lock.size(), name_len), name);
    return host::succeed(ier);
}

int gj0lns(const char* name, int* ier, std::size_t name_len) {
    if (int e = host::journal::enter("GJ0LNS")) return host::fail(ier, e);
    host::objects::object_groups_store::store().lock =
        std::string(host::rtrim(std::string_view(name, std::min(name_len, host::kNameLen))));
    return host::succeed(ier);
}

int gj0mtrp(const int* flag, int* ier) {
    if (int e = host::journal::enter("GJ0MTRP")) return host::fail(ier, e);
    host::objects::object_groups_store::store().trap = *flag;
    return host::succeed(ier);
}

int girmvi(const int* model, int* mode, int* ier) {
    *mode = 0;
    if (int e = host::journal::enter("GIRMVI")) return host::fail(ier, e);
    if (host::objects::object_groups_store::check_model(model, ier)) return host::kFailed;
    const auto& m = host::objects::object_groups_store::store().visual_modes;
    if (const auto it = m.find(*model); it != m.end()) *mode = it->second;
    return host::succeed(ier);
}

int gicmvi(const int* model, const int* mode, int* ier) {
    if (int e = host::journal::enter("GICMVI")) return host::fail(ier, e);
    if (host::objects::object_groups_store::check_model(model, ier)) return host::kFailed;
    host::objects::object_groups_store::store().visual_modes[*model] = *mode;
    return host::succeed(ier);
}

}  // extern "C"
