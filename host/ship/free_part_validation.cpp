// The validation of free parts as declared (see free_part_validation.h).
#include "host/ship/free_part_validation.h"

#include <algorithm>
#include <map>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"

namespace {

struct Validation {
    int status = 0;
    std::vector<host::ship::Finding> findings;
};

std::map<std::pair<int, int>, Validation>& validations() {
    static std::map<std::pair<int, int>, Validation> v;
    return v;
}

void drop(int* list) {
    int e = 0;
    if (*list) gusend(list, &e);
    *list = 0;
}

// Frees a list of list handles together with the lists it holds.
void drop_nested(int* list) {
    std::vector<int> inner;
    int e = 0;
    if (*list && host::read_handles(*list, inner, &e) == host::kOk)
        for (int l : inner) drop(&l);
    drop(list);
}

}  // namespace

namespace host::ship {

void set_validation(int model, int part, int status, std::vector<Finding> findings) {
    validations()[{model, part}] = Validation{status, std::move(findings)};
}
int validation_status(int model, int part) {
    const auto it = validations().find({model, part});
    return it == validations().end() ? 0 : it->second.status;
}
std::vector<Finding> validation_findings(int model, int part) {
    const auto it = validations().find({model, part});
    return it == validations().end() ? std::vector<Finding>{} : it->second.findings;
}
void reset_validation() { validations().clear(); }

}  // namespace host::ship

extern "C" {

int gj7vfpm(const int* model, const int* parts, int* statuses, int* findings, int* kinds, int* counted, int* found,
            int* ier) {
    *statuses = *findings = *kinds = *counted = *found = 0;
    if (int e = host::journal::enter("GJ7VFPM")) return host::fail(ier, e);
    std::vector<int> list;
    if (*parts != 0 && host::read_handles(*parts, list, ier)) return host::kFailed;
    if (list.empty()) return host::succeed(ier);
    auto failed = [&] {
        const host::KeptError kept;
        drop(statuses);
        drop_nested(findings);
        drop_nested(kinds);
        *counted = *found = 0;
        return host::kFailed;
    };
    if (host::new_handle_list({}, statuses, ier) || host::new_handle_list({}, findings, ier) ||
        host::new_handle_list({}, kinds, ier))
        return failed();
    for (int part : list) {
        const int status = host::ship::validation_status(*model, part);
        const std::vector<host::ship::Finding> f = host::ship::validation_findings(*model, part);
        int features = 0, feature_kinds = 0;
        if (!f.empty()) {
            std::vector<int> ids, ks;
            for (const auto& x : f) ids.push_back(x.feature), ks.push_back(x.kind);
            if (host::new_handle_list(ids, &features, ier)) return failed();
            if (host::new_handle_list(ks, &feature_kinds, ier)) return drop(&features), failed();
        }
        // Once pushed, the nested lists are freed with their holders.
        if (host::push_handle(*findings, features, ier)) return drop(&features), drop(&feature_kinds), failed();
        if (host::push_handle(*kinds, feature_kinds, ier)) return drop(&feature_kinds), failed();
        if (host::push_handle(*statuses, status, ier)) return failed();
        *found += int(f.size());
    }
    *counted = int(list.size());
    return host::succeed(ier);
}

int gj7udfp(const int* model, const int* part, const int* solid, int* ier) {
    (void)solid;
    if (int e = host::journal::enter("GJ7UDFP")) return host::fail(ier, e);
    const auto it = validations().find({*model, *part});
    if (it == validations().end() || it->second.status == 0) return host::succeed(ier);
    if (it->second.status < 0)
        return host::fail(ier, host::post_error(host::ship::kSolidNotUpdatable, {}, {*part}));
    it->second.status = 0;
    return host::succeed(ier);
}

int gj7rdb(const int* model, const int* part, int* deleted, int* spare, int* ier) {
    *deleted = *spare = 0;
    if (int e = host::journal::enter("GJ7RDB")) return host::fail(ier, e);
    const auto it = validations().find({*model, *part});
    if (it == validations().end()) return host::succeed(ier);
    auto& f = it->second.findings;
    const auto branch = [](const host::ship::Finding& x) { return x.kind == 4 || x.kind == 5; };
    *deleted = int(std::count_if(f.begin(), f.end(), branch));
    f.erase(std::remove_if(f.begin(), f.end(), branch), f.end());
    return host::succeed(ier);
}

}  // extern "C"
