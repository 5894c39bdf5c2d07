/*
 * Frees the attribute storage of the current approximation workspace and zeroes its counts; the
 * workspace itself stays. Values are freed up to the first null.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_int.h"

void gdx__FreeApproxAttr() {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws == nullptr) return;
    if (ws->attr_values.present()) {
        for (int i = 0; i < ws->attr_capacity && ws->attr_values[i] != nullptr; ++i)
            std::free(ws->attr_values[i]);
    }
    ws->attr_words.reset();
    ws->attr_values.reset();
    ws->attr_starts.reset();
    ws->num_of_attrs = 0;
    ws->attr_capacity = 0;
}
