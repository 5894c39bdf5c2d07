// Whether a compact piping object or a nozzle lies in the part of the model a view shows: its
// nodes or connection points tested against the view's cut and keep solids.
#include <array>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/clipping_solids.h"
#include "host/extract/framework.h"
#include "host/extract/piping_tables.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plntextr.h"

namespace {

// The point list and the temporary point of one call, released on every path.
struct ClipScratch {
    // A handle of 0 means there is nothing to release, which lets rtcpclp return at any point
    // after the scratch is set up.
    int list = 0;
    int point = 0;
    const int* model;
    ~ClipScratch() {
        const int off = 0;
        int previous = 0, ignored = 0, own = 0;
        // gueact is set to 0 during the release and put back afterwards, and the codes go to
        // locals, so the ier of a call that failed survives.
        gueact(&off, &previous);
        if (point != 0) gieras(model, &point, &own);
        if (list != 0) gusend(&list, &own);
        gueact(&previous, &ignored);
    }
};

bool clip_subtype(const host::Fixed<8>& type, const char* base) {
    const host::Fixed<8> b(base);
    return rtsubtp(type.data(), b.data(), type.size(), b.size()) != 0;
}

}  // namespace

// shown starts as 1 and drops to 0 at the very end, after the members are emptied, so a failed
// call leaves it at 1.
extern "C" int rtcpclp(const int* model, const int* object, const char* type, const int* members, const int* cutsolid,
                       const int* keepsolid, int* shown, int* ier, std::size_t type_len) {
    *ier = 0;
    *shown = 1;
    if (*cutsolid == 0 && *keepsolid == 0) return host::kOk;
    ClipScratch s{0, 0, model};
    const host::Fixed<8> kind(host::CharArg(type, type_len < 8 ? type_len : 8).raw());
    const bool segment = kind.text() == "SEGMNTBE" || kind.text() == "SEGMNTMI";
    if (segment) {
        int nodes[3] = {};
        if (gtbssn(model, object, &nodes[0], &nodes[1], &nodes[2], ier)) return host::kFailed;
        const int size = 4;
        if (gusini(&size, &s.list, ier)) return host::kFailed;
        for (int i = 0; i < 3; ++i) {
            // The third node is optional: a 0 there leaves a list of two.
            if (i == 2 && nodes[i] == 0) break;
            const host::be_i32 word(nodes[i]);
            int at = 0;
            if (guspus(&s.list, &word, &at, ier)) return host::kFailed;
        }
    } else if (clip_subtype(kind, "PIPEPART") || clip_subtype(kind, "NOZZLE")) {
        const int which = 1;
        const host::Fixed<8> fluid("R6FLUCTR");
        if (gtbscr(model, object, &which, fluid.data(), &s.list, ier, fluid.size())) return host::kFailed;
    }
    int size = 0, count = 0;
    // An object without points leaves count at 0, so the loop is skipped and it ends as not shown.
    if (s.list != 0 && gusinf(&s.list, &size, &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        host::be_i32 word;
        if (gusrea(&s.list, &i, &word, ier)) return host::kFailed;
        const int handle = word;
        double position[3] = {};
        if (segment) {
            if (gtbrnd(model, &handle, position, ier)) return host::kFailed;
        } else {
            char name[8];
            double direction[3], vector[3];
            if (gtbrcr(model, &handle, name, position, direction, vector, ier, sizeof name)) return host::kFailed;
        }
        // gsoios takes the handle of a point, not coordinates, so a temporary point is made for
        // each position.
        if (giwpt(model, position, &s.point, ier)) return host::kFailed;
        int code = 0;
        if (*cutsolid != 0) {
            if (gsoios(model, &s.point, cutsolid, &code, ier)) return host::kFailed;
        }
        // A code of 1 or more from the cut solid rejects the point. Below 1 the keep solid
        // decides, or the point counts at once when there is none. Cut code 0 with keep code 1
        // shows the object; cut code 1 moves on to the next point. One accepted point is enough,
        // and its temporary point is left to ClipScratch.
        if (*cutsolid == 0 || code < 1) {
            if (*keepsolid == 0) return host::kOk;
            if (gsoios(model, &s.point, keepsolid, &code, ier)) return host::kFailed;
            if (code >= 1) return host::kOk;
        }
        if (gieras(model, &s.point, ier)) return host::kFailed;
        // Zeroed so that ClipScratch does not erase the point a second time.
        s.point = 0;
    }
    // No point is shown: nothing the object's members would draw stays.
    int msize = 0, mcount = 0;
    if (gusinf(members, &msize, &mcount, ier)) return host::kFailed;
    for (int j = 1; j <= mcount; ++j) {
        plntextr::MemberRecord m{};
        if (gusrea(members, &j, &m, ier)) return host::kFailed;
        int drawn = m.drawn;
        // The list is emptied rather than freed, because the record in members still holds its
        // handle.
        if (drawn != 0 && gusemp(&drawn, ier)) return host::kFailed;
    }
    *shown = 0;
    return host::kOk;
}
