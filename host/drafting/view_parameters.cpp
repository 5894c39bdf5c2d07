// Generation parameters of views and the drawing setups of a model, as parameters of the view
// element and of the model.
#include "host/drafting/view_parameters.h"

#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/internal.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

using namespace host::model;
using host::drafting::kIntegers;
using host::drafting::view_model;

namespace {

constexpr const char* kFilletWord = "A10FI";
constexpr const char* kAttributeMode = "A10PS";
constexpr const char* kOldLayer = "A10LA";
constexpr const char* kViewSetup = "G6SETUP";
constexpr const char* kSetups = "G6SETUPS";

// One integer kept with a view; `absent` when never written.
int read_view_value(const int* n, const int* view, const char* routine, const char* name, int absent, int* value,
                    int* ier) {
    *value = absent;
    if (int e = host::journal::enter(routine, std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    std::span<const Word> b;
    if (!host::drafting::stored(*m, name, false, &b, *view)) return refuse(ier, err::kBadValue, {name}, {*view});
    if (!b.empty()) read_parameter_values(b, kIntegers, 1, value);
    return host::succeed(ier);
}

int write_view_value(const int* n, const int* view, const char* routine, const char* name, int low, int high,
                     const int* value, int* ier) {
    if (int e = host::journal::enter(routine, std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    if (*value < low || *value > high) return refuse(ier, err::kBadValue, {name}, {*value});
    if (const int e = set_parameter(*m, name, kIntegers, 1, value, *view)) return refuse(ier, e);
    return host::succeed(ier);
}

// The setups declared for the model; false when the record is damaged.
bool declared_setups(const Model& m, std::vector<int>* out) {
    out->clear();
    const int r = find_parameter(m, kSetups);
    if (!r) return true;
    const auto b = block(record(m, r));
    if (!parameter_fits(b) || get32(b[1], 0) != kIntegers) return false;
    const int count = get32(b[1], 4);
    out->resize(std::size_t(count));
    read_parameter_values(b, kIntegers, count, out->data());
    return true;
}

}  // namespace

int host::drafting::add_drawing_setup(Model& m, int elem) {
    std::vector<int> setups;
    if (!declared_setups(m, &setups)) return host::model::err::kBadValue;
    setups.push_back(elem);
    return set_parameter(m, kSetups, kIntegers, int(setups.size()), setups.data());
}

extern "C" {

int a10rfi(const int* n, const int* view, int* word, int* ier) {
    return read_view_value(n, view, "A10RFI", kFilletWord, 0, word, ier);
}
int a10mfi(const int* n, const int* view, const int* word, int* ier) {
    return write_view_value(n, view, "A10MFI", kFilletWord, INT32_MIN, INT32_MAX, word, ier);
}
int a10rps(const int* n, const int* view, int* mode, int* ier) {
    return read_view_value(n, view, "A10RPS", kAttributeMode, 0, mode, ier);
}
int a10mps(const int* n, const int* view, const int* mode, int* ier) {
    return write_view_value(n, view, "A10MPS", kAttributeMode, 0, 1, mode, ier);
}
int a10mla(const int* n, const int* view, const int* layer, int* ier) {
    return write_view_value(n, view, "A10MLA", kOldLayer, -1, 254, layer, ier);
}
int a10rla(const int* n, const int* view, int* layer, int* ier) {
    return read_view_value(n, view, "A10RLA", kOldLayer, -1, layer, ier);
}

int g6assu(const int* n, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("G6ASSU")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    std::vector<int> setups, standing;
    if (!declared_setups(*m, &setups)) return refuse(ier, err::kBadValue, {kSetups});
    for (int s : setups)
        if (s > 0 && record(*m, s)) standing.push_back(s);
    if (standing.empty()) return host::succeed(ier);
    return element_list(standing, list, ier);
}

int g6arsu(const int* n, const int* view, int* setup, int* ier) {
    return read_view_value(n, view, "G6ARSU", kViewSetup, 0, setup, ier);
}

int g6aasu(const int* n, const int* view, const int* setup, int* ier) {
    if (int e = host::journal::enter("G6AASU", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    if (*setup != 0) {
        std::vector<int> setups;
        if (!declared_setups(*m, &setups)) return refuse(ier, err::kBadValue, {kSetups});
        bool known = false;
        for (int s : setups) known = known || s == *setup;
        if (!known || !record(*m, *setup)) return refuse(ier, err::kNoSuchElement, {}, {*setup});
    }
    if (const int e = set_parameter(*m, kViewSetup, kIntegers, 1, setup, *view)) return refuse(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
