// The selection of a skin as a main element: the test step that offers the current skin.
#include <algorithm>
#include <cstring>

#include "host/dialogue/fields.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

constexpr int kLine = 35;

// The current skin's name after the prompt "CURRENT SKIN:", shown as the step's prompt; false
// when there is exactly one current skin and it was shown. A failure gives true with its call
// number n in 1000 * n + ier.
int offer_current_skin(int* ier, int* call) {
    using namespace skinf::area;
    const int model = 1;
    std::int32_t list = 0;
    *call = 1;
    if (read(kStacks, stacks::kCurSkins, list, ier)) return 1;
    *call = 2;
    int size = 0, count = 0;
    if (gusinf(&list, &size, &count, ier)) return 1;
    if (count != 1) return *call = 0, 1;
    *call = 3;
    int skin = 0;
    const int first = 1;
    if (gusrea(&list, &first, &skin, ier)) return 1;
    *call = 4;
    char name[80];
    int len = 0;
    if (giride(&model, &skin, &len, name, ier, sizeof name)) return 1;
    len = std::clamp(len, 0, 16);
    *call = 5;
    char line[kLine];
    std::fill(std::begin(line), std::end(line), ' ');
    const int key_len = 7, room = kLine - len;
    int prompt = 0;
    if (gmiprp(&key_len, "CUR_SKI     ", &room, line, &prompt, ier, 12, kLine)) return 1;
    if (prompt + 1 <= kLine) {
        const int n = std::min(len, kLine - prompt);
        std::memcpy(line + prompt, name, std::size_t(n));
        std::fill(line + prompt + n, std::end(line), ' ');
    }
    *call = 6;
    const int one = 1, zero = 0;
    int answer = 0;
    if (giistp(line, &one, &zero, &zero, &answer, ier, kLine)) return 1;
    return 0;
}

}  // namespace

extern "C" {

int sktski() {
    // The test never reports to the user: a failure only keeps YES_CURR from being offered.
    int silent = 0, saved = 0;
    gueact(&silent, &saved);
    int ier = 0, call = 0;
    const int hidden = offer_current_skin(&ier, &call);
    if (hidden && call) skinf::engine::trace(1000 * call + ier, "SKTSKI;");
    gueact(&saved, &silent);
    return hidden;
}

}  // extern "C"
