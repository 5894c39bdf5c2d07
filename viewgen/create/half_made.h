#pragma once
// What a creation step that fails half-way does so that no half-made view stays behind.

namespace viewgen {

// The standard's automatic identifier, pending until a new view takes it (1); read with the
// host's error reporting suspended, 0 when it cannot be read.
int pending_identifier();

// Removes a view begun by a step, with its plane and identification text, and the hand-over of
// it in the variable of created_id (null: none), the host's error reporting suspended so that
// the step's own error is the one reported. An automatic identifier that was pending (1) is
// pending again for the next view, and the plane current before (0: none) current again.
void remove_half_made_view(int view, int bplane, const int* created_id, int identifier, int plane_before);

}  // namespace viewgen
