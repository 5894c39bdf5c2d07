// Spaces of parts at an offset distance, and the duplicates of an element's dependants.
#include <map>
#include <tuple>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/ship/ship_services.h"

namespace hm = host::model;

namespace {

struct Space {
    std::vector<int> elements;
    int refusal = 0;
};

struct Spaces {
    std::map<std::tuple<int, int, double>, Space> spaces;
    std::map<std::pair<int, int>, std::vector<int>> dependants;
    int join_refusal = 0;
};

Spaces& spaces() {
    static Spaces s;
    return s;
}

int push_be32(int* stack, int value, int* ier) {
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(value));
    int at = 0;
    return guspus(stack, w, &at, ier);
}

void drop(int* stack) {
    int e = 0;
    if (*stack) gusend(stack, &e);
    *stack = 0;
}

// A copy of an element (type, form and data block) in its model.
int copy_of(const int* model, int element, int* copy, int* ier) {
    hm::Model* m = hm::slot(*model);
    const hm::Word* r = m ? hm::record(*m, element) : nullptr;
    if (!r) return host::fail(ier, host::post_error(m ? hm::err::kNoSuchElement : hm::err::kBadSlot, {}, {element}));
    const hm::Header h = hm::header(r);
    const std::vector<hm::Word> data(hm::block(r).begin(), hm::block(r).end());
    if (int e = hm::add_element(*m, h.type, h.form, data, copy)) return host::fail(ier, host::post_error(e, {}, {element}));
    return host::kOk;
}

// The declared space of an element at a distance into a new stack.
int space_of(const int* model, const int* element, double distance, int* elements, int* code, int* ier) {
    *code = 0;
    const auto it = spaces().spaces.find({*model, *element, distance});
    if (it == spaces().spaces.end()) return host::kOk;
    if (it->second.refusal) {
        *code = it->second.refusal;
        return host::kOk;
    }
    const int four = 4;
    if (gusini(&four, elements, ier)) return host::kFailed;
    for (int e : it->second.elements)
        if (push_be32(elements, e, ier)) {
            drop(elements);
            return host::kFailed;
        }
    return host::kOk;
}

}  // namespace

namespace host::ship {

void set_space(int model, int element, double distance, std::initializer_list<int> elements, int refusal) {
    spaces().spaces[{model, element, distance}] = Space{elements, refusal};
}
void set_dependants(int model, int element, std::initializer_list<int> dependants) {
    spaces().dependants[{model, element}] = dependants;
}
void refuse_join(int code) { spaces().join_refusal = code; }
void reset_spaces() { spaces() = Spaces{}; }

}  // namespace host::ship

extern "C" {

int gcwdup(const int* model, const int* element, int* pairs, int* ier) {
    *pairs = 0;
    if (int e = host::journal::enter("GCWDUP")) return host::fail(ier, e);
    const int four = 4;
    if (gusini(&four, pairs, ier)) return host::kFailed;
    const auto it = spaces().dependants.find({*model, *element});
    if (it != spaces().dependants.end()) {
        std::vector<int> copies;  // erased again when the pairs cannot be handed out
        for (int source : it->second) {
            int copy = 0;
            const bool made = copy_of(model, source, &copy, ier) == host::kOk;
            if (made) copies.push_back(copy);
            if (!made || push_be32(pairs, source, ier) || push_be32(pairs, copy, ier)) {
                int e = 0;
                for (int c : copies) gieras(model, &c, &e);
                drop(pairs);
                return host::kFailed;
            }
        }
    }
    return host::succeed(ier);
}

int gbdspc(const int* model, const int* element, const double* distance, int* elements, int* ier) {
    *elements = 0;
    if (int e = host::journal::enter("GBDSPC")) return host::fail(ier, e);
    int code = 0;
    if (space_of(model, element, *distance, elements, &code, ier)) return host::kFailed;
    if (code) return host::fail(ier, host::post_error(code, {}, {*element}));
    return host::succeed(ier);
}

int gwdspc(const int* model, const int* element, const double* distance, int* count, int* elements, int* error) {
    *count = 0;
    *elements = 0;
    if (int e = host::journal::enter("GWDSPC")) return host::fail(error, e);
    int code = 0;
    if (space_of(model, element, *distance, elements, &code, error)) return host::kFailed;
    if (code) return host::fail(error, code);
    int size = 0;
    if (*elements && gusinf(elements, &size, count, error)) return host::kFailed;
    return host::succeed(error);
}

int gcdtll(const int* model, const int* elements, const double* parameter, const double* tolerances, int* result,
           int* ier) {
    (void)parameter, (void)tolerances;
    *result = 0;
    if (int e = host::journal::enter("GCDTLL")) return host::fail(ier, e);
    int size = 0, count = 0;
    if (gusinf(elements, &size, &count, ier)) return host::kFailed;
    if (const int code = spaces().join_refusal) {
        spaces().join_refusal = 0;
        return host::fail(ier, host::post_error(code, {}, {count}));
    }
    hm::Model* m = hm::slot(*model);
    if (!m) return host::fail(ier, host::post_error(hm::err::kBadSlot, {}, {*model}));
    constexpr int kSolid = 17, kSolidForm = 2;
    if (int e = hm::add_element(*m, kSolid, kSolidForm, {}, result)) return host::fail(ier, host::post_error(e));
    return host::succeed(ier);
}

int gweras(const int* model, const int* element, int* ier) {
    if (int e = host::journal::enter("GWERAS")) return host::fail(ier, e);
    return gieras(model, element, ier);
}

}  // extern "C"
