// Shading kept beside the elements of each model; type attributes as declared.
#include "host/ship/graphic_attributes.h"

#include <map>
#include <string>
#include <utility>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

// Both maps hold only what was set, so a lookup that finds nothing means the default: shading 0 or
// a blank text. Shading is keyed by model and element, type attributes by type and attribute name.
struct AttributeState {
    std::map<std::pair<int, int>, int> shading;
    std::map<std::pair<std::string, std::string>, std::string> type_attributes;
};
AttributeState& attribute_state() {
    static AttributeState s;
    return s;
}

// The element must be live in the model.
int missing_element(const int* model, const int* element, int* ier) {
    // Type and form are read only to learn whether the call succeeds. Callers return kFailed
    // without touching ier again, so the code there is the one girtps leaves.
    int type = 0, form = 0;
    return girtps(model, element, &type, &form, ier);
}

}  // namespace

namespace host::ship {

void set_type_attribute(std::string_view type, std::string_view attribute, std::string_view value) {
    // Both names go into the key untrimmed; a second call for the same pair replaces the value.
    attribute_state().type_attributes[{std::string(type), std::string(attribute)}] = std::string(value);
}
void reset_graphic_attributes() { attribute_state() = AttributeState{}; }

}  // namespace host::ship

extern "C" {

int girsha(const int* model, const int* element, int* shading, int* ier) {
    *shading = 0;
    if (int e = host::journal::enter("GIRSHA", std::to_string(*element))) return host::fail(ier, e);
    if (missing_element(model, element, ier)) return host::kFailed;
    // Looked up with find, since operator[] would add an entry for each element merely read.
    if (const auto it = attribute_state().shading.find({*model, *element}); it != attribute_state().shading.end()) *shading = it->second;
    return host::succeed(ier);
}

int gicsha(const int* model, const int* element, const int* shading, int* ier) {
    if (int e = host::journal::enter("GICSHA", std::to_string(*element))) return host::fail(ier, e);
    if (missing_element(model, element, ier)) return host::kFailed;
    // Checked before the store, so a refused value such as -1 or 256 leaves the earlier shading in
    // place; 0 and 255 are accepted.
    if (*shading < 0 || *shading > 255)
        return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {*shading}));
    attribute_state().shading[{*model, *element}] = *shading;
    return host::succeed(ier);
}

int f2ratc(const char* type, const char* attribute, char* value, int* ier, std::size_t type_len,
           std::size_t attribute_len, std::size_t value_len) {
    host::CharOut out(value, value_len);
    // Cleared before the journal is entered, so a failure there and an undeclared pair both leave
    // no stale text.
    out.clear();
    const std::string t(host::CharArg(type, type_len).text()), a(host::CharArg(attribute, attribute_len).text());
    if (int e = host::journal::enter("F2RATC", t + " " + a)) return host::fail(ier, e);
    if (const auto it = attribute_state().type_attributes.find({t, a}); it != attribute_state().type_attributes.end())
        out.assign(it->second);
    return host::succeed(ier);
}

}  // extern "C"
