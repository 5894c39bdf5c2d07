// The frame display state of a view (see frame_display.h).
#include "host/model/frame_display.h"

#include "host/journal/journal.h"
#include "host/model/routines.h"

namespace host::model {

// The word is the state plus one, 0 for none; a stored word of any value reads without overflow.
int kept_frame_display(const Word* view) {
    return static_cast<int>(static_cast<std::uint32_t>(get32(block(view)[10], 4)) - 1u);
}

void keep_frame_display(Word* view, int state) { set32(block(view)[10], 4, state + 1); }

}  // namespace host::model

using namespace host::model;

extern "C" {

int gicdts(const int* n, const int* view, int* state, int* ier) {
    if (int e = host::journal::enter("GICDTS", std::to_string(*view))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    Word* v = kind_arg(*m, *view, kind::kView, 0, ier);
    if (!v) return host::kFailed;
    if (*state != 0 && *state != 1) return refuse(ier, err::kBadValue, {}, {*view});
    const int previous = kept_frame_display(v);
    keep_frame_display(v, *state);
    *state = previous < 0 ? 0 : previous;
    return host::succeed(ier);
}

}  // extern "C"
