#pragma once
// The framework's services to the ship discipline's 2D content (HM113, HM177, HM301, HM058,
// HM013): ship symbols, annotation limits, annotation counts, the association records of the
// view and the hand-over of annotation pairs. A test sets the counts, the generation value and
// the association items, and reads back what was handed over.
#include <cstddef>
#include <utility>
#include <vector>

extern "C" {

// Draws the ship symbols of the symbol list in the view's 2D content.
int rtsyb2d(const int* model, const int* view, const int* objstk, const int* symbols, const double* normal,
            const double* value, int* ier);
// Limits the annotations of the pile to the generation value.
int rtablim(const int* model, const int* pile, const int* value, int* ier);
// The host's generation value for the mode (0: none).
int sh2mgen1(const int* mode, int* value);
// A numeric attribute (8) of an object class (8): its value, 0 when undeclared.
int g6arnv(const char* type, const char* attribute, int* value, int* ier, std::size_t type_len,
           std::size_t attribute_len);
// The list of the items whose associations are due (4-byte elements); 0 when none.
int r9mmlc(const int* mode, int* list);
// The view's association handle.
int r9rsht(const int* view, int* handle, int* ier);
// The association records of an item under a handle: a new list of 4-byte records, 0 when none.
int r9rats0(const int* model, const int* handle, const int* item, int* records, int* ier);
// Refreshes one association record with a pair of doubles.
int r9updat(const int* model, const int* record, const double* pair, int* ier);
// Hands the annotation pairs (8-byte: annotation element, object) over to the ship objects.
int sh2ccp(const int* model, const int* objstk, const int* pairs, int* ier);

}  // extern "C"

namespace host::extract {

struct ShipAnnotationState {
    std::vector<std::pair<int, int>> pairs;  // what sh2ccp was handed
    std::vector<int> refreshed;              // the records r9updat refreshed
    std::vector<int> items;                  // what r9mmlc lists
    std::vector<std::pair<int, int>> symbol_views, limits;  // (view, symbols) and (pile count, value)
    int generation = 0, count = 0;
    int records_per_item = 0;
};

ShipAnnotationState& ship_annotations();
void reset_ship_annotations();

}  // namespace host::extract
