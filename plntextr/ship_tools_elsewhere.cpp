// Stand-ins for the ship drawing's replacement, cut-test, exact-solid, cutout and polyline
// routines until their own definitions join the module: each gives way to the real one.
#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "plntextr/extraction_records.h"
#include "plntextr/part_positioning.h"

extern "C" {

// The new element into the first replacement sub-list; sub-lists still showing their own
// element are emptied.
[[gnu::weak]] int rtbgrep(const int*, const int* elements, const int* element, int* ier) {
    *ier = 0;
    int list = *elements, size = 0, count = 0;
    if (list == 0) return host::kOk;
    if (gusinf(&list, &size, &count, ier)) return host::kFailed;
    bool placed = false;
    for (int i = 1; i <= count; ++i) {
        plntextr::MemberRecord m{};
        if (gusrea(&list, &i, &m, ier)) return host::kFailed;
        int sub = m.drawn;
        if (sub == 0) continue;
        int ssize = 0, scount = 0;
        if (gusinf(&sub, &ssize, &scount, ier)) return host::kFailed;
        host::be_i32 first(0);
        const int one = 1;
        if (scount > 0 && gusrea(&sub, &one, &first, ier)) return host::kFailed;
        if (int(first) == int(m.elem) && gusemp(&sub, ier)) return host::kFailed;
        if (!placed) {
            const host::be_i32 w(*element);
            int at = 0;
            if (guspus(&sub, &w, &at, ier)) return host::kFailed;
            placed = true;
        }
    }
    return host::kOk;
}

// The plane is taken to miss.
[[gnu::weak]] int rtcutpl(const int*, const int*, const int*, int* code, int* ier) {
    *code = 2;
    return host::succeed(ier);
}

// Without a declaration to read the option is on.
[[gnu::weak]] int rtbadp() { return 1; }

[[gnu::weak]] int rtbcupr(const int*, const int*, const int*, const int*, int* ier) { return host::succeed(ier); }

// A copy of the curve stands for its polyline.
[[gnu::weak]] int rtbzpll(const int* model, const int* curve, int* polyline, int* ier) {
    *polyline = 0;
    const int option = 1;
    int pairs = 0;
    if (gcwdup(model, curve, &option, &pairs, ier)) return host::kFailed;
    // The model store's native words: the curve, then its copy.
    int copy = 0;
    const int second = 2;
    const int failed = gusrea(&pairs, &second, &copy, ier);
    int own = 0;
    gusend(&pairs, &own);
    if (failed) return host::kFailed;
    *polyline = copy;
    return host::kOk;
}

[[gnu::weak]] int j70zpll(const int* model, const int* curve, int* polyline, int* ier) {
    return rtbzpll(model, curve, polyline, ier);
}

}  // extern "C"
