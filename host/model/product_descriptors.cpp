// The descriptors a product-data system attaches to elements of a model: kept beside the model's
// words, by model serial and element, and removed one type at a time.
#include <map>
#include <set>
#include <string>
#include <utility>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace host::model {
namespace {

// The host's "no such data" word, as its other element-data removals give it.
constexpr int kNoDescriptor = 1726;

using Key = std::pair<std::uint64_t, int>;
std::map<Key, std::set<int>>& descriptors() {
    static std::map<Key, std::set<int>> d;
    return d;
}

}  // namespace

void set_product_descriptors(const Model& m, int elem, std::initializer_list<int> types) {
    if (types.size() == 0)
        descriptors().erase({m.serial, elem});
    else
        descriptors()[{m.serial, elem}] = std::set<int>(types);
}

std::vector<int> product_descriptors(const Model& m, int elem) {
    const auto it = descriptors().find({m.serial, elem});
    return it == descriptors().end() ? std::vector<int>{} : std::vector<int>(it->second.begin(), it->second.end());
}

int product_descriptor_answer(const Model& m, int elem) noexcept {
    return descriptors().count({m.serial, elem}) ? 0 : 1;
}

void reset_product_descriptors() noexcept { descriptors().clear(); }

}  // namespace host::model

using namespace host::model;

extern "C" int gizddeo(const int* elem, const int* type, int* ier) {
    if (int e = host::journal::enter("GIZDDEO", std::to_string(*type))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m || !element_arg(*m, *elem, ier)) return host::kFailed;
    // A type the element does not carry has nothing to remove; an element that carries none at
    // all has no descriptor data.
    const auto it = descriptors().find({m->serial, *elem});
    if (it == descriptors().end()) return refuse(ier, kNoDescriptor, {}, {*type});
    it->second.erase(*type);
    if (it->second.empty()) descriptors().erase(it);
    return host::succeed(ier);
}
