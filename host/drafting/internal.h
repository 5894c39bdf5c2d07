#pragma once
// What the drafting records' files share: the size codes of their model parameters and the read
// of a stored record.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "host/model/internal.h"
#include "host/model/model.h"

namespace host::drafting {
inline constexpr int kIntegers = 4;   // 32-bit integers
inline constexpr int kTextBase = 10;  // texts: 10 + their length
inline constexpr int kMaxText = 80;   // the longest text a record holds
// Owned by a view: the drafting elements it was drawn with.
inline constexpr const char* kMadeBy = "A10VIEWE";
// Owned by a view: the 3D element each of those was made from, in their order.
inline constexpr const char* kMadeFrom = "A10VIEW3";
// Owned by a view: its lock word (2 locked: its drawing is not made again; 0 free).
inline constexpr const char* kLockRecord = "A10LK";

// The values of a stored record: false when one of the name is stored with another size code
// (integers, or a text of 1 to kMaxText characters) or with fewer than `values` values (written
// by another road, or damaged), which its readers refuse rather than read as the form they
// expect. `b` stays empty when none is stored.
bool stored(const host::model::Model& m, std::string_view name, bool text, std::span<const host::model::Word>* b,
            int owner = 0, int values = 1);
// The view's model, or nullptr with ier posted.
inline host::model::Model* view_model(const int* n, int view, int* ier) {
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::kind_arg(*m, view, host::model::kind::kView, 0, ier)) return nullptr;
    return m;
}
// The drafting elements a view was drawn with; false when its record is of another form or names
// other kinds.
bool drawing_of(const host::model::Model& m, int view, std::vector<int>* out);
}  // namespace host::drafting

namespace host::drafting {
// Owned by a view: its clipping profile (reals, x and y of each point) and surface (an integer).
inline constexpr const char* kClipProfile = "A10CLP";
inline constexpr const char* kClipSurface = "A10CLS";
// The view's clipping profile in its own coordinates (empty when it has none); false when the
// record is damaged.
bool clipping_of(const host::model::Model& m, int view, std::vector<std::array<double, 2>>* out);
}  // namespace host::drafting
