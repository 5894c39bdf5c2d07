#pragma once
// The view lists of parts: a part declared with a design view has a view list, whose handle
// gj7fprv gives as its last output, and ftargf gives the primitives of that design view (option
// 11) in a new list of 4-byte handles. The handle is 0 for a part declared with none.
#include <vector>

extern "C" {

int ftargf(const int* model, const int* view_list, const int* option, int* list, int* ier);

}  // extern "C"

namespace host::ship {

inline constexpr int kDesignViewPrimitives = 11;

// Gives the part a view list whose design view holds the primitives; its handle comes back.
int set_design_view(int model, int part, std::vector<int> primitives);
// The handle of a part's view list, 0 when it has none.
int view_list_of(int model, int part);
void reset_part_views();

}  // namespace host::ship
