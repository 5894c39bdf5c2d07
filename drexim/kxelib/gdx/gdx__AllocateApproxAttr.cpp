/*
 * Gives the current workspace its three attribute arrays with one blank entry each. A failure
 * resets all three, because the presence of attr_words alone tells a later call that they exist.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__AllocateApproxAttr() {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->attr_words.present()) return 0;
    if (!ws->attr_words.resize(1, 0) || !ws->attr_values.resize(1, 0) ||
        !ws->attr_starts.resize(1, 0)) {
        ws->attr_words.reset();
        ws->attr_values.reset();
        ws->attr_starts.reset();
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    ws->attr_words[0] = 0;
    ws->attr_values[0] = nullptr;
    ws->attr_starts[0] = 0;
    ws->num_of_attrs = 0;
    ws->attr_capacity = 1;
    return 0;
}
