// The end of a cutting plane's definition: its temporary elements and highlight go, and its two
// named work areas with them.
#include <cstring>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/dialogue/plane_areas.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// Empties a dialogue variable when it holds one element.
int empty_if_one(const char* key, int* ier) {
    if (viewgen::has_value(key, ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 1 && viewgen::reset_variable(key, ier)) return host::kFailed;
    return host::kOk;
}

// Selector 1 (the isometric and user-defined planes) also clears the rotation's elements.
int end_plane_definition(bool full) {
    int ier = 0, previous = 0;
    const int off = 0;
    gueact(&off, &previous);
    [&] {
        if (empty_if_one("PERPENDI", &ier)) return;
        const host::Name8 first(viewgen::kPlaneWordsArea), second(viewgen::kPlaneVectorArea);
        // The words as the plane definition writes them, big-endian.
        viewgen::PlaneWords area{};
        const int length = int(sizeof area), offset = 0;
        if (giarea(first.data(), &length, &offset, &area, &ier, first.size())) {
            if (ier == host::err::kNoSuchArea) {
                guerjo();
                ier = 0;
            }
            return;
        }
        const int words[7] = {area.flip,     area.normal_arrow, area.origin_point, area.plane,
                              area.in_use,   area.first_arrow,  area.second_arrow};
        for (int w : {words[1], words[2]})
            if (w != 0) viewgen::delete_quietly(w);
        const int unhighlight = 0;
        if (full) {
            if (words[3] != 0) {
                int ignored = 0;
                giihlt(&kModel, &words[3], &unhighlight, &ignored);
                guerjo();
            }
            if (words[5] != 0) viewgen::delete_quietly(words[5]);
            if (words[6] != 0) viewgen::delete_quietly(words[6]);
            if (empty_if_one("ROT_VALU", &ier)) return;
        } else if (words[3] != 0 && giihlt(&kModel, &words[3], &unhighlight, &ier)) {
            return;
        }
        // Word 5 is the flag that word 4 is a plane made in place of the picked one.
        if (words[4] != 0 && words[3] != 0) viewgen::delete_quietly(words[3]);
        if (giadel(first.data(), &ier, first.size())) return;
        giadel(second.data(), &ier, second.size());
        ier = 0;
        guerjo();
    }();
    if (ier != 0) {
        const int n = 7;
        bftier(&ier, "A1TNP2;", &n, 7);
    }
    gueact(&previous, &previous);
    if (ier != 0) gueror(&ier);
    return 0;
}

}  // namespace

extern "C" {

int a1tnp3() { return end_plane_definition(true); }
int a1tnp2() { return end_plane_definition(false); }

}  // extern "C"
