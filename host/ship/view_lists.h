#pragma once
// The design views of parts' view lists: a part has a view list when it has both views
// (part_views.h), gj7fprv gives its handle last, and ftargf gives the primitives of its design
// view (option 11) in a new list of 4-byte handles, none when none were declared.
#include <vector>

#include "host/ship/part_views.h"

extern "C" {

int ftargf(const int* model, const int* view_list, const int* option, int* list, int* ier);

}  // extern "C"

namespace host::ship {

inline constexpr int kDesignViewPrimitives = 11;

// Gives the part both views, and so a view list, whose design view holds the primitives; the
// view list's handle comes back.
int set_design_view(int model, int part, std::vector<int> primitives);
void reset_view_lists();

}  // namespace host::ship
