// Dialogue variables by name as host lists (see variable_lists.h).
#include "host/dialogue/variable_lists.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"

namespace {

using host::dialogue::Field;

// Moves the rows of a dialogue variable to and from host lists and reads its event flag. Each
// entry point starts with listed_variable, which cuts the name, enters the journal and looks the
// field up; when it gives nullptr, ier is already set and the caller just returns. The routines
// with an output clear it first, so a refused name leaves 0 there.
Field* listed_variable(const char* routine, const int* name_len, const char* name, std::size_t name_size, int* ier) {
    // The smallest of three limits holds: a name_len of 20 on a 12-character string reads 8, and a
    // negative one reads none.
    const std::size_t n = std::min({name_size, std::size_t(8), std::size_t(std::max(*name_len, 0))});
    const std::string key(host::rtrim(std::string_view(name, n)));
    if (int e = host::journal::enter(routine, key)) return host::fail(ier, e), nullptr;
    Field* f = host::dialogue::fields().by_key(key);
    if (!f) host::fail(ier, host::post_error(host::err::kNoSuchVariable, {key}));
    return f;
}

}  // namespace

extern "C" {

int ibimi4(const int* name_len, const char* name, int* list, int* ier, std::size_t name_size) {
    *list = 0;
    const Field* f = listed_variable("IBIMI4", name_len, name, name_size, ier);
    if (!f) return host::kFailed;
    std::vector<int> values;
    // Rows without a value are left out, so list positions can differ from row numbers: 7,
    // nothing, 9 gives 7 and 9.
    for (const auto& v : f->values)
        if (v.kind != host::dialogue::kNoValue) values.push_back(v.integer);
    if (values.empty()) return host::succeed(ier);
    if (host::new_handle_list(values, list, ier)) return host::kFailed;
    return host::succeed(ier);
}

int ibimch(const int* name_len, const char* name, int* list, int* ier, std::size_t name_size) {
    *list = 0;
    const Field* f = listed_variable("IBIMCH", name_len, name, name_size, ier);
    if (!f) return host::kFailed;
    const int size = int(host::dialogue::kTextLen);
    for (const auto& v : f->values) {
        if (v.kind == host::dialogue::kNoValue) continue;
        // The list is made at the first row that holds a value; without one, list stays 0 and the
        // call succeeds.
        if (*list == 0 && gusini(&size, list, ier)) return host::kFailed;
        host::Fixed<host::dialogue::kTextLen> text(v.text);
        int at = 0;
        if (guspus(list, text.data(), &at, ier)) {
            const host::KeptError kept;
            // gusend reports into e, so the failure of guspus stays in ier.
            int e = 0;
            gusend(list, &e);
            *list = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int ibomi4(const int* name_len, const char* name, const int* list, int* ier, std::size_t name_size) {
    Field* f = listed_variable("IBOMI4", name_len, name, name_size, ier);
    if (!f) return host::kFailed;
    std::vector<int> values;
    // List 0, which ibimi4 gives for a variable without values, is taken as an empty list and
    // appends nothing.
    if (*list != 0 && host::read_handles(*list, values, ier)) return host::kFailed;
    // Checked for the whole list before the first row is added, so a list that is too long leaves
    // the variable as it was.
    if (f->values.size() + values.size() > std::size_t(host::dialogue::kMaxValues))
        return host::fail(ier, host::post_error(host::err::kValuePosition, {f->key}, {int(f->values.size() + values.size())}));
    for (int v : values) f->values.push_back(host::dialogue::Value{host::dialogue::kInteger, v, 0, {}});
    return host::succeed(ier);
}

int ibievt(const int* name_len, const char* name, int* flag, int* ier, std::size_t name_size) {
    *flag = 0;
    // Reading changes neither counter, so the flag stays 1 until events_cleared has caught up with
    // events.
    const Field* f = listed_variable("IBIEVT", name_len, name, name_size, ier);
    if (!f) return host::kFailed;
    *flag = f->events > f->events_cleared ? 1 : 0;
    return host::succeed(ier);
}

}  // extern "C"
