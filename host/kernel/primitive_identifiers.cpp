// Identifiers of solid primitives (see primitive_identifiers.h).
#include "host/kernel/primitive_identifiers.h"

#include <algorithm>
#include <map>

#include "host/callconv.h"
#include "host/journal/journal.h"

namespace {

// Answers a primitive's identifier from one process-wide table keyed by model and feature number.
// The setter fills or replaces entries, the reset empties the table for every model, and the query
// builds a default text for a pair it does not find.
std::map<std::pair<int, int>, std::string>& primitive_identifiers() {
    static std::map<std::pair<int, int>, std::string> m;
    return m;
}

}  // namespace

namespace host::kernel {

void set_primitive_identifier(int model, int feature, std::string identifier) {
    primitive_identifiers()[{model, feature}] = std::move(identifier);
}
void reset_primitive_identifiers() { primitive_identifiers().clear(); }

}  // namespace host::kernel

extern "C" {

int gbride(const int* model, const int* context, const int* feature, int* length, char* identifier, int* ier,
           std::size_t identifier_len) {
    (void)context;
    *length = 0;
    const host::CharOut out(identifier, identifier_len);
    // Cleared ahead of the journal call, so a refused call leaves length 0 and no old text.
    out.clear();
    if (int e = host::journal::enter("GBRIDE")) return host::fail(ier, e);
    const auto it = primitive_identifiers().find({*model, *feature});
    // Feature 7 without an entry gives "PRIMITIVE 7", length 11; with an 8-character buffer the
    // reported length is 8.
    const std::string text = it != primitive_identifiers().end() ? it->second : "PRIMITIVE " + std::to_string(*feature);
    out.assign(text);
    *length = int(std::min(text.size(), identifier_len));
    return host::succeed(ier);
}

}  // extern "C"
