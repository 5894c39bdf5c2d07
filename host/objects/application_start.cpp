// The start of the object layer and the ship-structure objects for an application's tools.
#include "host/objects/application_start.h"

#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/text_lists.h"
#include "host/objects/objects.h"

namespace {

constexpr int kSetupNameLen = int(host::objects::kClassLen);

}  // namespace

extern "C" {

int gj0srm(const int* model, const char*, const char* application, const char* right, int* list1, int* list2,
           int* ier, std::size_t, std::size_t application_len, std::size_t right_len) {
    *list1 = *list2 = 0;
    if (int e = host::journal::enter("GJ0SRM")) return host::fail(ier, e);
    if (!host::objects::work_open(*model)) return host::fail(ier, host::post_error(host::objects::err::kNoModel, {}, {*model}));
    if (host::new_text_list(host::objects::setups(host::CharArg(application, application_len).text()), kSetupNameLen, list1, ier))
        return host::kFailed;
    if (host::new_text_list({std::string(host::CharArg(right, right_len).text())}, kSetupNameLen, list2, ier)) {
        int drop = 0;
        gusend(list1, &drop);
        *list1 = 0;
        return host::kFailed;
    }
    return host::succeed(ier);
}

int gj7trac(const int* model, int* ier) {
    if (int e = host::journal::enter("GJ7TRAC")) return host::fail(ier, e);
    if (!host::objects::work_open(*model)) return host::fail(ier, host::post_error(host::objects::err::kNoModel, {}, {*model}));
    return host::succeed(ier);
}

int gj7init(const int* number, int* ier) {
    if (int e = host::journal::enter("GJ7INIT", std::to_string(*number))) return host::fail(ier, e);
    if (*number <= 0) return host::fail(ier, host::post_error(host::objects::err::kNoModel, {}, {*number}));
    return host::fail(ier, host::post_error(host::err::kAreaExists, {"J7OBJECT"}));
}

}  // extern "C"
