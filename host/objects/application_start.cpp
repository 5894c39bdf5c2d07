// The start of the object layer and the ship-structure objects for an application's tools.
#include "host/objects/application_start.h"

#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"

namespace {

namespace objects = host::objects;

// A new list of 8-byte names; 0 again when filling it fails.
int name_list(const std::vector<std::string>& names, int* list, int* ier) {
    const int size = int(objects::kClassLen);
    if (gusini(&size, list, ier)) return host::kFailed;
    for (const std::string& n : names) {
        char word[objects::kClassLen];
        host::copy_out(n, word, sizeof word);
        int at = 0;
        if (guspus(list, word, &at, ier)) {
            int drop = 0;
            gusend(list, &drop);
            *list = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int gj0srm(const int* model, const char*, const char* application, const char* right, int* list1, int* list2,
           int* ier, std::size_t, std::size_t application_len, std::size_t right_len) {
    *list1 = *list2 = 0;
    if (int e = host::journal::enter("GJ0SRM")) return host::fail(ier, e);
    if (!objects::work_open(*model)) return host::fail(ier, host::post_error(objects::err::kNoModel, {}, {*model}));
    if (name_list(objects::setups(host::CharArg(application, application_len).text()), list1, ier))
        return host::kFailed;
    if (name_list({std::string(host::CharArg(right, right_len).text())}, list2, ier)) {
        int drop = 0;
        gusend(list1, &drop);
        *list1 = 0;
        return host::kFailed;
    }
    return host::succeed(ier);
}

int gj7trac(const int* model, int* ier) {
    if (int e = host::journal::enter("GJ7TRAC")) return host::fail(ier, e);
    if (!objects::work_open(*model)) return host::fail(ier, host::post_error(objects::err::kNoModel, {}, {*model}));
    return host::succeed(ier);
}

int gj7init(const int* number, int* ier) {
    if (int e = host::journal::enter("GJ7INIT", std::to_string(*number))) return host::fail(ier, e);
    if (*number <= 0) return host::fail(ier, host::post_error(objects::err::kNoModel, {}, {*number}));
    return host::fail(ier, host::post_error(host::err::kAreaExists, {"J7OBJECT"}));
}

}  // extern "C"
