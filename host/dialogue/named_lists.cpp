// Dialogue variables by name, to and from host lists (see named_lists.h).
#include "host/dialogue/named_lists.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/interface_values.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/text_lists.h"

namespace {

using host::dialogue::Field;
using host::dialogue::Value;

// Each function here looks up one dialogue variable by name, answers kFailed when the lookup gives
// null, and otherwise reads or changes that field. The readers zero their outputs before the
// lookup, so a refused name leaves 0 and not a stale handle or count. List results are gathered in
// a vector and passed to the host list routines, whose return code becomes the function's own.
// Only iboraz and ibomi4 change the field; iboraz also moves the event mark that ibievt compares
// against.
constexpr int kNamedTextLen = 80;

}  // namespace

extern "C" {

int iboraz(const int* name_len, const char* name, int* ier, std::size_t name_size) {
    Field* f = host::dialogue::variable_by_name("IBORAZ", name_len, name, name_size, ier);
    if (!f) return host::kFailed;
    f->values.clear();
    f->pointer = 0;
    f->element = f->second = 0;
    // The event count is kept and only the mark moves up to it: with events at 3 the mark becomes
    // 3 and ibievt answers 0 until events grows past 3.
    f->events_cleared = f->events;
    return host::succeed(ier);
}

int ibisel(const int* name_len, const char* name, int* count, int* element, int* ier, std::size_t name_size) {
    *count = *element = 0;
    const Field* f = host::dialogue::variable_by_name("IBISEL", name_len, name, name_size, ier);
    if (!f) return host::kFailed;
    const std::vector<int> picks = host::dialogue::selected_elements(*f);
    *count = int(picks.size());
    if (!picks.empty()) *element = picks.front();
    return host::succeed(ier);
}

int ibimsl(const int* name_len, const char* name, int* list, int* ier, std::size_t name_size) {
    *list = 0;
    const Field* f = host::dialogue::variable_by_name("IBIMSL", name_len, name, name_size, ier);
    if (!f) return host::kFailed;
    return host::new_handle_list(host::dialogue::selected_elements(*f), list, ier);
}

int ibimi4(const int* name_len, const char* name, int* list, int* ier, std::size_t name_size) {
    *list = 0;
    const Field* f = host::dialogue::variable_by_name("IBIMI4", name_len, name, name_size, ier);
    if (!f) return host::kFailed;
    std::vector<int> values;
    // The integer member is taken whatever the value's kind, so the list has one entry per value,
    // in the same order.
    for (const Value& v : f->values) values.push_back(v.integer);
    return host::new_handle_list(values, list, ier);
}

int ibimch(const int* name_len, const char* name, int* list, int* ier, std::size_t name_size) {
    *list = 0;
    const Field* f = host::dialogue::variable_by_name("IBIMCH", name_len, name, name_size, ier);
    if (!f) return host::kFailed;
    std::vector<std::string> texts;
    for (const Value& v : f->values) texts.push_back(v.text);
    return host::new_text_list(texts, kNamedTextLen, list, ier);
}

int ibomi4(const int* name_len, const char* name, const int* list, int* ier, std::size_t name_size) {
    Field* f = host::dialogue::variable_by_name("IBOMI4", name_len, name, name_size, ier);
    if (!f) return host::kFailed;
    std::vector<int> values;
    if (host::read_handles(*list, values, ier)) return host::kFailed;
    // The limit is tested on the whole sum before the first value is appended, so a list that is
    // too long leaves the variable unchanged. Reaching exactly kMaxValues is allowed.
    if (f->values.size() + values.size() > std::size_t(host::dialogue::kMaxValues))
        return host::fail(ier, host::post_error(host::err::kValuePosition, {f->key},
                                                {int(f->values.size() + values.size())}));
    for (int v : values) f->values.push_back(Value{host::dialogue::kInteger, v, 0, {}});
    return host::succeed(ier);
}

int ibievt(const int* name_len, const char* name, int* flag, int* ier, std::size_t name_size) {
    *flag = 0;
    const Field* f = host::dialogue::variable_by_name("IBIEVT", name_len, name, name_size, ier);
    if (!f) return host::kFailed;
    *flag = f->events > f->events_cleared ? 1 : 0;
    return host::succeed(ier);
}

}  // extern "C"
