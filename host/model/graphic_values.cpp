// Graphic values by model, element and name; refused for an element that does not exist.
#include "host/model/graphic_values.h"

#include <map>
#include <string>
#include <tuple>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/routines.h"

namespace {

using GraphicKey = std::tuple<int, int, std::string>;

// One map for the whole process, shared by the reading and writing routines and emptied only as a
// whole by reset_graphic_values.
std::map<GraphicKey, int>& graphic_values() {
    static std::map<GraphicKey, int> values;
    return values;
}

// The element must exist: its type is read for that.
int graphic_value_element(const int* model, const int* element, int* ier) {
    int type = 0, form = 0;
    return girtps(model, element, &type, &form, ier);
}

}  // namespace

extern "C" int girgvs(const int* model, const int* element, const char* name, int* value, int* ier,
                      std::size_t name_len) {
    *value = 0;
    // gicgvs passes the name through the same 16-character form, so both routines arrive at the
    // same key for the same name.
    const std::string key(host::Fixed<16>(host::CharArg(name, name_len).text()).text());
    if (int e = host::journal::enter("GIRGVS", key)) return host::fail(ier, e);
    if (graphic_value_element(model, element, ier)) return host::kFailed;
    // Looked up with find, because indexing the map would insert an entry for each name merely
    // asked about.
    const auto it = graphic_values().find({*model, *element, key});
    if (it != graphic_values().end()) *value = it->second;
    return host::succeed(ier);
}

extern "C" int gicgvs(const int* model, const int* element, const char* name, const int* value, int* ier,
                      std::size_t name_len) {
    const std::string key(host::Fixed<16>(host::CharArg(name, name_len).text()).text());
    if (int e = host::journal::enter("GICGVS", key)) return host::fail(ier, e);
    if (graphic_value_element(model, element, ier)) return host::kFailed;
    // A second write under the same key replaces the first. A stored 0 reads back just like a
    // value never set.
    graphic_values()[{*model, *element, key}] = *value;
    return host::succeed(ier);
}

namespace host::model {
void reset_graphic_values() { graphic_values().clear(); }
}  // namespace host::model
