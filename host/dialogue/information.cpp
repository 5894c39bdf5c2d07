// The dialogue information values, kept by name.
#include "host/dialogue/information.h"

#include <algorithm>
#include <map>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

namespace host::dialogue {
namespace {

// Keeps lists, texts and integers under names in one process-wide store, with a separate map for
// each sort of value, so one name may hold a value of each. The writers called from outside cut
// the name with rtrim, enter the journal, and store the value; where the dialogue has a field of
// that key they also append to its values. The readers cut the name the same way, which is what
// makes both sides meet on one key. Resetting empties the store but does not take back values
// already appended to fields.
struct Information {
    std::map<std::string, std::vector<std::string>, std::less<>> lists;
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, int, std::less<>> integers;
};
Information& information() {
    static Information i;
    return i;
}

}  // namespace

// Returns a copy, so a later write or reset does not disturb the caller. A name never set and a
// list stored with no elements both give an empty vector.
std::vector<std::string> information_list(std::string_view name) {
    const auto it = information().lists.find(host::rtrim(name));
    return it == information().lists.end() ? std::vector<std::string>{} : it->second;
}
std::string information_text(std::string_view name) {
    const auto it = information().texts.find(host::rtrim(name));
    return it == information().texts.end() ? std::string() : it->second;
}
// Leaves *value untouched when the name is unknown, so the result must be tested before the value
// is used.
bool information_integer(std::string_view name, int* value) {
    const auto it = information().integers.find(host::rtrim(name));
    if (it == information().integers.end()) return false;
    *value = it->second;
    return true;
}
void reset_information() { information() = Information{}; }

}  // namespace host::dialogue

extern "C" {

int ibomch(const char* name, const int* list, int* ier, std::size_t name_len) {
    const std::string key(host::rtrim({name, name_len}));
    if (int e = host::journal::enter("IBOMCH", key)) return host::fail(ier, e);
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return host::kFailed;
    std::vector<std::string> elements;
    for (int i = 1; i <= count; ++i) {
        std::string e(std::size_t(size), ' ');
        if (gusrea(list, &i, e.data(), ier)) return host::kFailed;
        elements.push_back(std::move(e));
    }
    // A panel field of that name takes the texts as its next values, like iboki4's integers.
    if (host::dialogue::Field* f = host::dialogue::fields().by_key(key)) {
        // Checked for the whole list before the first append, so a refused list adds nothing to
        // the field and leaves the stored list as it was.
        if (f->values.size() + elements.size() > std::size_t(host::dialogue::kMaxValues))
            return host::fail(ier, host::post_error(host::err::kValuePosition, {key},
                                                    {int(f->values.size() + elements.size())}));
        // The field gets trimmed copies while the stored list keeps full-width elements; this must
        // run before the move below empties the vector.
        for (const std::string& e : elements)
            f->values.push_back(host::dialogue::Value{host::dialogue::kText, 0, 0, std::string(host::rtrim(e))});
    }
    host::dialogue::information().lists[key] = std::move(elements);
    return host::succeed(ier);
}

int ibokch(const char* name, const char* text, const int* len, int* ier, std::size_t name_len, std::size_t text_len) {
    const std::string key(host::rtrim({name, name_len}));
    if (int e = host::journal::enter("IBOKCH", key)) return host::fail(ier, e);
    // The negative case is cut before the cast, which would otherwise turn it into a huge size:
    // with text_len 8, a length of -3 gives 0 and 20 gives 8.
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(*len, 0)), text_len);
    host::dialogue::information().texts[key] = std::string(text, n);
    if (host::dialogue::Field* f = host::dialogue::fields().by_key(key)) {
        if (f->values.size() >= std::size_t(host::dialogue::kMaxValues))
            return host::fail(ier, host::post_error(host::err::kValuePosition, {key}, {int(f->values.size() + 1)}));
        f->values.push_back(
            host::dialogue::Value{host::dialogue::kText, 0, 0, std::string(host::rtrim(std::string_view(text, n)))});
    }
    return host::succeed(ier);
}

int iboki4(const char* name, const int* value, int* ier, std::size_t name_len) {
    const std::string key(host::rtrim({name, name_len}));
    if (int e = host::journal::enter("IBOKI4", key)) return host::fail(ier, e);
    // The named integer; a panel field of that name also takes it as its next value (list fills).
    host::dialogue::information().integers[key] = *value;
    if (host::dialogue::Field* f = host::dialogue::fields().by_key(key))
        f->values.push_back(host::dialogue::Value{host::dialogue::kInteger, *value, 0, {}});
    return host::succeed(ier);
}

}  // extern "C"
