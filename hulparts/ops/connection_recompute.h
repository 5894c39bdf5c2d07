#pragma once
// The working values of one recompute of a part's connections and relations, shared by its trace
// refresh and its connection steps (one call; none kept from one call to the next).
#include <array>
#include <vector>

#include "host/callconv.h"

namespace hulparts::recompute {

using Vec = std::array<double, 3>;
inline constexpr int kPartKey = 34, kEndKey = 1, kPlaneKey = 40;

struct Recompute {
    int model = 0, part = 0, pile = 0, stack = 0;
    host::Name8 cls, type;
    int compound = 0, web = 0, face = 0;
    // The trace refresh.
    int twisted = 0, support_flag = 0, reference = 0;
    host::Fixed<16> reference_name;
    int previous_plane = 0, new_plane = 0, view = 0;
    int contour_state = 0, contour_status = 0, contour = 0, contour2 = 0;
    // The contour's elements as read once it was made: the clean-up erases these, not what a
    // second read of the stack would give.
    std::vector<int> contour_items;
    bool items_read = false;
    int support = 0, support_type = 0;
    int start = 0, end = 0, offset = 0;
    Vec start_at{}, end_at{}, offset_at{};
    Vec direction{}, normal{};
    int named[2] = {0, 0};
    int twist = 0, copy = 0, approximation = 0, derived = 0;
};

// The trace, direction and normal computed again from the record and handed to the part's
// representation update.
int refresh_trace(Recompute& r, int* ier);
// Releases what the trace refresh made (errors go to the word given and are rolled back).
void release_trace(Recompute& r, int* ier);

}  // namespace hulparts::recompute
