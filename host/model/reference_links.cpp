// Reference elements and the links from reference identifiers to elements.
#include "host/model/reference_links.h"

#include <array>
#include <map>
#include <string>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/model/internal.h"

namespace {

namespace hm = host::model;

struct Link {
    int element = 0;
    std::string name;
};

// One table serves the whole process, built on first use and not split by model; an entry stays
// until its identifier is linked again or reset_links runs.
std::map<int, Link>& links() {
    static std::map<int, Link> table;
    return table;
}

}  // namespace

namespace host::model {

int make_reference_element(Model& m, int reference, int* elem) {
    std::array<Word, 1> b{};
    // The identifier takes bytes 0 to 3; the rest of the word stays zero from the initialiser.
    set32(b[0], 0, reference);
    return add_element(m, kReferenceType, 1, b, elem);
}

void link_reference(int reference, int element, std::string_view name) {
    // Linking an identifier again replaces its earlier entry; a name shorter than 8 characters is
    // kept whole.
    links()[reference] = Link{element, std::string(name.substr(0, 8))};
}

void reset_links() noexcept {
    links().clear();
}

}  // namespace host::model

extern "C" {

int decnfr(const int* identifier, const int*, int* reference, int* extra, int* ier) {
    *reference = *extra = 0;
    if (int e = host::journal::enter("DECNFR")) return host::fail(ier, e);
    hm::Model* m = hm::current_model(ier);
    if (!m) return host::kFailed;
    const hm::Word* r = hm::kind_arg(*m, *identifier, hm::kReferenceType, 0, ier);
    if (!r) return host::kFailed;
    // An empty block has no word 0, so it is refused before get32 reads it.
    if (hm::block_length(r) < 1)
        return hm::refuse(ier, hm::err::kModelBroken, {"reference"}, {*identifier});
    *reference = hm::get32(hm::block(r)[0], 0);
    return host::succeed(ier);
}

int reacle(const int* reference, int* element, char* name, int* ier, std::size_t name_len) {
    *element = 0;
    host::CharOut out(name, name_len);
    // Cleared before the first exit, so a failure leaves no stale name beside element 0.
    out.clear();
    if (int e = host::journal::enter("REACLE")) return host::fail(ier, e);
    auto it = links().find(*reference);
    if (it == links().end()) return hm::refuse(ier, hm::err::kNoSuchElement, {}, {*reference});
    *element = it->second.element;
    out.assign(it->second.name);
    return host::succeed(ier);
}

int gcwtit(const int* n, const int*, const int*, const char* name, int* stack, int* ier,
           std::size_t name_len) {
    *stack = 0;
    hm::Model* m = hm::model_arg(n, ier);
    if (!m) return host::kFailed;
    std::string key(name, name_len);
    // "AB  " becomes "AB"; for an all-blank name npos + 1 wraps to 0 and the key becomes empty.
    key.erase(key.find_last_not_of(' ') + 1);
    host::kernel::Played p;
    if (int e = host::kernel::play("GCWTIT", key, *m, p)) return host::fail(ier, e);
    // play can return 0 and still carry a code, so the elements listed as made are erased before
    // failing.
    if (p.code) {
        for (int e : p.made) hm::erase_element(*m, e);
        return host::fail(ier, p.code);
    }
    // Without the list the caller would have no numbers for the new elements, so they are erased
    // here too.
    if (int e = hm::element_list(p.made, stack, ier)) {
        for (int made : p.made) hm::erase_element(*m, made);
        return e;
    }
    return host::succeed(ier);
}

}  // extern "C"
