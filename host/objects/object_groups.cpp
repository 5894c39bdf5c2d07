// Numbered object groups (see object_groups.h).
#include "host/objects/object_groups.h"

#include <algorithm>
#include <map>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"

namespace {

// Keeps numbered lists of object handles in one map, filled by gj0agrp, emptied by gj0rgrp and
// read through group_members. Handles are not checked against the object store here, and changes
// are not journaled for a roll-back.
std::map<int, std::vector<int>>& object_groups() {
    static std::map<int, std::vector<int>> g;
    return g;
}

}  // namespace

namespace host::objects {

std::vector<int> group_members(int group) {
    const auto it = object_groups().find(group);
    // An unknown group reads as empty and gets no entry by being asked for.
    return it == object_groups().end() ? std::vector<int>{} : it->second;
}
void clear_object_groups() { object_groups().clear(); }

}  // namespace host::objects

extern "C" {

int gj0rgrp(const int* group, int* ier) {
    if (int e = host::journal::enter("GJ0RGRP")) return host::fail(ier, e);
    object_groups().erase(*group);
    return host::succeed(ier);
}

int gj0agrp(const int* group, const int* list, int* ier) {
    if (int e = host::journal::enter("GJ0AGRP")) return host::fail(ier, e);
    std::vector<int> added;
    // Read into a separate list first, so a failed read leaves the group as it was.
    if (host::read_handles(*list, added, ier)) return host::kFailed;
    std::vector<int>& members = object_groups()[*group];
    // Adding 4, 7, 4 to a group holding 7 gives 7, 4.
    for (int o : added)
        if (std::find(members.begin(), members.end(), o) == members.end()) members.push_back(o);
    return host::succeed(ier);
}

}  // extern "C"
