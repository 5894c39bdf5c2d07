// The selection of a skin as a main element: the skin picked or the current one, its back step,
// and the test step that offers the current skin.
#include <algorithm>
#include <cstring>

#include "host/dialogue/fields.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/kernel/skin_kernels.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

constexpr int kLineSkinSelection = 35;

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
    if (host::read_handle(list, first, &skin, ier)) return 1;
    *call = 4;
    char name[80];
    int len = 0;
    if (giride(&model, &skin, &len, name, ier, sizeof name)) return 1;
    len = std::clamp(len, 0, 16);
    *call = 5;
    char line[kLineSkinSelection];
    std::fill(std::begin(line), std::end(line), ' ');
    const int key_len = 7, room = kLineSkinSelection - len;
    int prompt = 0;
    if (gmiprp(&key_len, "CUR_SKI     ", &room, line, &prompt, ier, 12, kLineSkinSelection)) return 1;
    if (prompt + 1 <= kLineSkinSelection) {
        const int n = std::min(len, kLineSkinSelection - prompt);
        std::memcpy(line + prompt, name, std::size_t(n));
        std::fill(line + prompt + n, std::end(line), ' ');
    }
    *call = 6;
    const int one = 1, zero = 0;
    int answer = 0;
    if (giistp(line, &one, &zero, &zero, &answer, ier, kLineSkinSelection)) return 1;
    return 0;
}

constexpr int kSameSkinSelected = 20001, kBadSelectionCount = 4, kSkinSelected = 13;

}  // namespace

namespace skinf::dialogue {

int report(int code, int* ier) {
    *ier = code;
    return gueror(ier);
}

// The point element at the pick position, 0 when the pick carries none (the pick's second word
// is 1 when it does).
int pick_point(int flag, int& point, int* ier) {
    point = 0;
    if (flag == 0) return 0;
    const int latest = 0, one = 1, off = 0, model = 1;
    int words[2] = {};
    if (gmisew(&latest, words, ier)) return 1;
    if (words[1] != 1) return 0;
    if (gictmm(&one, ier)) return 1;
    if (gmiseg(&latest, &one, &one, &point, ier)) {
        // Left on, the mode would make every element created after this one temporary.
        int ignored = 0;
        gictmm(&off, &ignored);
        return 1;
    }
    if (gictmm(&off, ier)) return 1;
    return giitns(&model, &point, &one, ier);
}

int record_selection(int element, int type, int point, int* ier, int how) {
    using namespace skinf::area;
    std::int32_t nsel = 0;
    if (read(kSelection, selection::kNsel, nsel, ier)) return 1;
    nsel = (nsel == 2 ? 0 : nsel) + 1;
    if (write(kSelection, selection::kNsel, nsel, ier)) return 1;
    if (nsel == 1)
        return write(kSelection, selection::kElem1, element, ier) || write(kSelection, selection::kHow1, how, ier) ||
               write(kSelection, selection::kPick1, point, ier);
    return write(kSelection, selection::kElem2, element, ier) || write(kSelection, selection::kHow2, how, ier) ||
           write(kSelection, selection::kType2, type, ier) || write(kSelection, selection::kPick2, point, ier);
}

// Whether a piece belongs to the first main element: a face is looked up in its faces, a surface by
// the basis of each of them.
int piece_of_first(int element, int type, bool& hit, int* ier) {
    hit = false;
    std::int32_t elem1 = 0;
    if (skinf::area::read(skinf::area::kSelection, skinf::area::selection::kElem1, elem1, ier)) return 1;
    const int model = 1;
    skinf::engine::OwnedList faces, senses, third;
    if (gsfisk(&model, &elem1, faces.handle(), senses.handle(), third.handle(), ier)) return 1;
    if (type != host::model::kind::kSurface) {
        int found = 0;
        if (skgvpf(faces.handle(), &element, &found, ier)) return 1;
        hit = found != 0;
        return 0;
    }
    for (;;) {
        int face = 0, empty = 0, basis = 0, basis_type = 0;
        if (host::pop_handle(*faces.handle(), &face, &empty, ier)) return 1;
        if (empty) return 0;
        if (girbas(&model, &face, &basis, &basis_type, ier)) return 1;
        if (basis == element) return hit = true, 0;
    }
}

}  // namespace skinf::dialogue

namespace {

using skinf::dialogue::pick_point;
using skinf::dialogue::report;

// A skin recorded as the next main element: picked, or the current skin without a pick point.
int select_skin(bool current) {
    using namespace skinf::area;
    int ier = 0;
    const int model = 1, none = 0;
    if (gsdmhn(&model, &none, &ier)) return 0;
    std::int32_t nsel = 0, elem1 = 0;
    if (read(kSelection, selection::kNsel, nsel, &ier)) return 0;
    int skin = 0, flag = 0;
    if (current) {
        std::int32_t list = 0;
        const int first = 1;
        if (read(kStacks, stacks::kCurSkins, list, &ier) || host::read_handle(list, first, &skin, &ier)) return 0;
    } else {
        const int latest = 0;
        if (gmisel(&latest, &skin, &flag, &ier)) return 0;
    }
    if (nsel == 1) {
        if (read(kSelection, selection::kElem1, elem1, &ier)) return 0;
        if (skin == elem1 && report(kSameSkinSelected, &ier)) return 0;
    }
    if (skgvsk(&skin, &ier)) return 0;
    int point = 0;
    if (!current && pick_point(flag, point, &ier)) return 0;
    if (skinf::dialogue::record_selection(skin, kSkinSelected, point, &ier)) return 0;
    const int on = 1;
    skshlt(&skin, &on, &ier);
    return 0;
}

}  // namespace

extern "C" {

int sktssk() { return select_skin(false); }
int sktsk2() { return select_skin(true); }

int sknssk() {
    using namespace skinf::area;
    int ier = 0;
    std::int32_t nsel = 0, elem = 0;
    if (read(kSelection, selection::kNsel, nsel, &ier)) return 0;
    if (nsel != 1 && nsel != 2) {
        report(kBadSelectionCount, &ier);
        return 0;
    }
    if (read(kSelection, nsel == 2 ? selection::kElem2 : selection::kElem1, elem, &ier)) return 0;
    const int off = 0;
    if (skshlt(&elem, &off, &ier)) return 0;
    skgnel(&ier);
    return 0;
}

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
