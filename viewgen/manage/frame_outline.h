#pragma once
// The frame outline of the current view shown as temporary elements in the frame block.

namespace viewgen {

// Deletes what the outline holds, quietly, and clears its words.
void drop_frame_outline();

}  // namespace viewgen
