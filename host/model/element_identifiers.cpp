// HM018 and HM125 as the data-management writes use them: an element of the current model turned
// into its reference, type and form; the identifier the host keeps for an element.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "host/journal/journal.h"
#include "host/model/curve_data.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

namespace host::model {
namespace {

std::map<int, std::string>& identifiers() {
    static std::map<int, std::string> ids;
    return ids;
}

}  // namespace

void set_identifier(int reference, std::string_view identifier) {
    if (identifier.empty())
        identifiers().erase(reference);
    else
        identifiers()[reference] = std::string(identifier);
}

}  // namespace host::model

extern "C" {

int giucnv(const int* elem, int* ref, int* type, int* form, int* fourth, int* ier) {
    using namespace host::model;
    *ref = *type = *form = *fourth = 0;
    if (int e = host::journal::enter("GIUCNV")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const Word* r = element_arg(*m, *elem, ier);
    if (!r) return host::kFailed;
    const Header h = header(r);
    // This store's references are the element numbers.
    *ref = *elem;
    *type = h.type;
    *form = h.form;
    // The fourth value: the extent of the element's curve data (0: none).
    *fourth = curve_data_extent(*m, *elem);
    return host::succeed(ier);
}

int lecide(const int* ref, int* len, char* identifier, std::size_t identifier_len) {
    if (host::journal::enter("LECIDE")) return 0;
    const auto it = host::model::identifiers().find(*ref);
    if (it == host::model::identifiers().end()) return 0;
    const std::size_t n = std::min(it->second.size(), identifier_len);
    std::memcpy(identifier, it->second.data(), n);
    *len = int(n);
    return 0;
}

}  // extern "C"
