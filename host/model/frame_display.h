#pragma once
// The frame display state a view keeps beside its detail words: 1 shown, 0 hidden. It lives in
// the second half of the view's filter word, one above the state so that 0 means none kept.
#include "host/model/internal.h"

namespace host::model {

// The kept state, or -1 when none was kept since the detail words were last written.
int kept_frame_display(const Word* view);
void keep_frame_display(Word* view, int state);

}  // namespace host::model
