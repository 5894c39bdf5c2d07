// Panel variables of the piping panels and the value sets of the object layer, kept by name.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/piping/piping.h"

namespace {

// The one store behind both groups of routines. A name holds one variant, so it is either an
// integer or a text at any time, and writing the other kind replaces it. The transparent
// std::less<> lets lookups search by string_view without building a std::string.
struct PanelValues {
    std::map<std::string, std::variant<int, std::string>, std::less<>> variables;
    std::map<std::string, std::vector<std::string>, std::less<>> value_sets;
};

// Built on the first call and kept until the program ends, so values persist from one call to the
// next.
PanelValues& panel_values() {
    static PanelValues p;
    return p;
}

// A length of zero or less means the whole argument, and a larger one is capped at name_len. With
// "ABC" blank-padded to 8, length 2 gives "AB", while 0 or 20 gives "ABC". Trailing blanks must
// go, since they would make a different map key.
std::string variable_name(const char* name, const int* length, std::size_t name_len) {
    const std::size_t n = *length > 0 ? std::min(std::size_t(*length), name_len) : name_len;
    return std::string(host::rtrim(host::CharArg(name, n).raw()));
}

int no_value(int* ier, const std::string& name) {
    return host::fail(ier, host::post_error(host::piping::kNoPanelValue, {name}));
}

}  // namespace

namespace host::piping {
// Replaces the whole set of that name instead of adding to it.
void set_value_set(std::string_view name, std::vector<std::string> values) {
    panel_values().value_sets[std::string(rtrim(name))] = std::move(values);
}
// Returns a copy, so later writes do not change a value already fetched.
std::optional<std::variant<int, std::string>> panel_value(std::string_view name) {
    const auto& v = panel_values().variables;
    const auto it = v.find(rtrim(name));
    if (it == v.end()) return std::nullopt;
    return it->second;
}
void set_panel_integer(std::string_view name, int value) { panel_values().variables[std::string(rtrim(name))] = value; }
// Drops the value sets as well, since both maps live in the one object.
void reset_panel_values() { panel_values() = PanelValues(); }
}  // namespace host::piping

extern "C" {

int pu7gvi1(const char* name, const int* name_length, int* value, int* ier, std::size_t name_len) {
    const std::string n = variable_name(name, name_length, name_len);
    if (int e = host::journal::enter("PU7GVI1", n)) return host::fail(ier, e);
    auto v = host::piping::panel_value(n);
    // The field is asked only when the variable has no value. A text variable therefore hides an
    // integer field of the same name, and the call is refused.
    if (!v) v = host::piping::panel_field_value(n);
    if (!v || !std::holds_alternative<int>(*v)) return no_value(ier, n);
    *value = std::get<int>(*v);
    return host::succeed(ier);
}

int pu7pvi1(const char* name, const int* name_length, const int* value, int* ier, std::size_t name_len) {
    const std::string n = variable_name(name, name_length, name_len);
    if (int e = host::journal::enter("PU7PVI1", n)) return host::fail(ier, e);
    // Overwrites a text of the same name too, after which pu7gvt1 refuses it.
    panel_values().variables[n] = *value;
    return host::succeed(ier);
}

int pu7gvt1(const char* name, const int* name_length, char* text, const int* text_length, int* ier,
            std::size_t name_len, std::size_t text_len) {
    const std::string n = variable_name(name, name_length, name_len);
    if (int e = host::journal::enter("PU7GVT1", n)) return host::fail(ier, e);
    auto v = host::piping::panel_value(n);
    if (!v) v = host::piping::panel_field_value(n);
    if (!v || !std::holds_alternative<std::string>(*v)) return no_value(ier, n);
    // The same rule as for names: with text_len 8, a length of 5 gives 5, while 0 or 12 gives 8.
    const std::size_t room = *text_length > 0 ? std::min(std::size_t(*text_length), text_len) : text_len;
    host::CharOut(text, room).assign(std::get<std::string>(*v));
    return host::succeed(ier);
}

int pu7pvt1(const char* name, const int* name_length, const char* text, const int* text_length, int* ier,
            std::size_t name_len, std::size_t text_len) {
    const std::string n = variable_name(name, name_length, name_len);
    if (int e = host::journal::enter("PU7PVT1", n)) return host::fail(ier, e);
    const std::size_t room = *text_length > 0 ? std::min(std::size_t(*text_length), text_len) : text_len;
    // The named value of a list column takes the text as its next line.
    if (host::piping::append_list_value(n, host::CharArg(text, room).raw())) return host::succeed(ier);
    // Reached only when no list column took the text. Storing it after an append as well would put
    // a variable in front of the field, because the readers look at variables first.
    panel_values().variables[n] = std::string(host::CharArg(text, room).raw());
    return host::succeed(ier);
}

int pu7cvv(const char* name, const int* name_length, int* has_value, int* ier, std::size_t name_len) {
    *has_value = 0;
    const std::string n = variable_name(name, name_length, name_len);
    if (int e = host::journal::enter("PU7CVV", n)) return host::fail(ier, e);
    *has_value = host::piping::panel_value(n) || host::piping::panel_field_value(n) ? 1 : 0;
    // A 1 says nothing about the kind, so a read of the wrong kind can still be refused.
    return host::succeed(ier);
}

int gj0pso(const int* /*context*/, const char* name, int* values, int* ier, std::size_t name_len) {
    *values = 0;
    const host::CharArg n(name, name_len);
    if (int e = host::journal::enter("GJ0PSO", n.str())) return host::fail(ier, e);
    const auto& sets = panel_values().value_sets;
    const auto it = sets.find(n.text());
    // An unknown name and an empty set give the same answer: success with 0, and no list is
    // created.
    if (it == sets.end() || it->second.empty()) return host::succeed(ier);
    const int eight = 8;
    if (gusini(&eight, values, ier)) {
        *values = 0;
        return host::kFailed;
    }
    for (const std::string& v : it->second) {
        const host::Fixed<8> f(v);
        int at = 0;
        if (guspus(values, f.data(), &at, ier)) {
            // The half-filled list is ended with its own error word, so that ier keeps the error
            // from guspus.
            int own = 0;
            gusend(values, &own);
            *values = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int pu4fcsk(const int* list, const char* key, int* position, int* ier, std::size_t key_len) {
    *position = 0;
    if (int e = host::journal::enter("PU4FCSK")) return host::fail(ier, e);
    // Handle 0 stands for no list, which counts as not found, not as an error.
    if (*list == 0) return host::succeed(ier);
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return host::kFailed;
    const host::Fixed<8> k(host::CharArg(key, key_len).raw());
    // Sized by the list's own entry size, which may differ from 8. The clamp keeps a negative size
    // from turning into a huge unsigned one.
    std::vector<char> entry(std::size_t(std::max(size, 0)));
    for (int i = 1; i <= count; ++i) {
        if (gusrea(list, &i, entry.data(), ier)) return host::kFailed;
        // At most the first 8 characters of an entry count. Stopping at the first match gives 2
        // for key "B" in "A", "B", "B".
        if (host::equal(std::string_view(entry.data(), std::min<std::size_t>(entry.size(), 8)), k.raw())) {
            *position = i;
            break;
        }
    }
    return host::succeed(ier);
}

}  // extern "C"
