// A view's graphic attribute codes (see graphic_codes.h).
#include "viewgen/params/graphic_codes.h"

#include "host/callconv.h"
#include "host/drafting/services.h"
#include "viewgen/viewgen.h"

// Decodes the first word with gbrcoh, then sets to 0 a code that is negative or above its limit of
// 1, 1, 2 or 3.
int viewgen::read_graphic_codes(int view, int words[2], int codes[4], int* ier) {
    if (a10rpr(&kModel, &view, words, ier)) return host::kFailed;
    gbrcoh(&words[0], codes);
    const int highest[4] = {1, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        if (codes[i] < 0 || codes[i] > highest[i]) codes[i] = 0;
    return host::kOk;
}
