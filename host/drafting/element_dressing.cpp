// The attributes of elements dressed in a view, kept with the view as one record of seven
// integers per element: the element and its six attributes.
#include "host/drafting/element_dressing.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/drafting/internal.h"
#include "host/drafting/record_tables.h"
#include "host/journal/journal.h"

using namespace host::model;
using host::drafting::kIntegers;

namespace {

constexpr const char* kDressing = "A10DA";
constexpr const char* kModificationState = "A10MV";
constexpr std::size_t kDressingValues = 7;

// The view's dressing rows; false when the record is damaged (not whole rows).
bool dressing_rows(const Model& m, int view, std::vector<int>* out) {
    out->clear();
    std::span<const Word> b;
    if (!host::drafting::stored(m, kDressing, false, &b, view, 0)) return false;
    if (b.empty()) return true;
    out->resize(std::size_t(get32(b[1], 4)));
    read_parameter_values(b, kIntegers, int(out->size()), out->data());
    return out->size() % kDressingValues == 0;
}

int damaged_dressing(int* ier, int view) { return refuse(ier, err::kBadValue, {kDressing}, {view}); }

}  // namespace

extern "C" {

int a10rda(const int* n, const int* view, const int* elem, int* line_type, int* thickness, int* colour,
           int* blinking, int* visibility, int* selectability, int* ier) {
    int* const out[6] = {line_type, thickness, colour, blinking, visibility, selectability};
    for (int* o : out) *o = -1;
    if (int e = host::journal::enter("A10RDA", std::to_string(*view) + " " + std::to_string(*elem)))
        return host::fail(ier, e);
    Model* m = host::drafting::view_model(n, *view, ier);
    if (!m || !element_arg(*m, *elem, ier)) return host::kFailed;
    std::vector<int> rows;
    if (!dressing_rows(*m, *view, &rows)) return damaged_dressing(ier, *view);
    for (std::size_t r = 0; r < rows.size(); r += kDressingValues)
        if (rows[r] == *elem)
            for (std::size_t i = 0; i < 6; ++i) *out[i] = rows[r + 1 + i];
    return host::succeed(ier);
}

int a10mda(const int* n, const int* view, const int* elem, const int* line_type, const int* thickness,
           const int* colour, const int* blinking, const int* visibility, const int* selectability, int* ier) {
    if (int e = host::journal::enter("A10MDA", std::to_string(*view) + " " + std::to_string(*elem)))
        return host::fail(ier, e);
    Model* m = host::drafting::view_model(n, *view, ier);
    if (!m || !element_arg(*m, *elem, ier)) return host::kFailed;
    std::vector<int> rows;
    if (!dressing_rows(*m, *view, &rows)) return damaged_dressing(ier, *view);
    const std::array<int, 6> values = {*line_type, *thickness, *colour, *blinking, *visibility, *selectability};
    std::vector<int> kept;
    for (std::size_t r = 0; r < rows.size(); r += kDressingValues)
        if (rows[r] != *elem) kept.insert(kept.end(), rows.begin() + long(r), rows.begin() + long(r + kDressingValues));
    bool dressed = false;
    for (int v : values) dressed = dressed || v != -1;
    if (dressed) {
        kept.push_back(*elem);
        kept.insert(kept.end(), values.begin(), values.end());
    }
    if (kept.empty()) {
        if (const int e = find_parameter(*m, kDressing, *view)) erase_element(*m, e);
        return host::succeed(ier);
    }
    if (const int e = set_parameter(*m, kDressing, kIntegers, int(kept.size()), kept.data(), *view)) return refuse(ier, e);
    return host::succeed(ier);
}

int a10mve(const int* n, const int* record, const char* mode, int* state, int* ier, std::size_t mode_len) {
    *state = 0;
    const std::string_view how(mode, std::min<std::size_t>(mode_len, 4));
    if (int e = host::journal::enter("A10MVE", std::to_string(*record) + " " + std::string(how)))
        return host::fail(ier, e);
    if (how != "READ") return refuse(ier, err::kBadValue, {how}, {*record});
    Model* m = host::drafting::view_model(n, *record, ier);
    if (!m) return host::kFailed;
    std::span<const Word> b;
    if (!host::drafting::stored(*m, kModificationState, false, &b, *record, 1))
        return refuse(ier, err::kBadValue, {kModificationState}, {*record});
    if (!b.empty()) read_parameter_values(b, kIntegers, 1, state);
    return host::succeed(ier);
}

int a10dre(const int* n, const int* record, const int* copy, int* ier) {
    if (int e = host::journal::enter("A10DRE", std::to_string(*record) + " " + std::to_string(*copy)))
        return host::fail(ier, e);
    if (!host::drafting::view_model(n, *record, ier)) return host::kFailed;
    return yutend(copy, ier);
}

int gicbli(const int* n, const int* elem, const int* blinking, int* ier) {
    if (int e = host::journal::enter("GICBLI", std::to_string(*elem))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m || !element_arg(*m, *elem, ier)) return host::kFailed;
    // Blinking is the display's own; the store keeps no word for it.
    if (*blinking != 0 && *blinking != 1) return refuse(ier, err::kBadValue, {}, {*blinking});
    return host::succeed(ier);
}

int gbmvpa(const int* n, const int* elem, const int* option, int* ier) {
    if (int e = host::journal::enter("GBMVPA", std::to_string(*elem) + " " + std::to_string(*option)))
        return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m || !element_arg(*m, *elem, ier)) return host::kFailed;
    return host::succeed(ier);
}

}  // extern "C"
