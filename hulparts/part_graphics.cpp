// The 3D graphic elements of a part: from its update list, or the element itself for a
// displayable geometric element.
#include <array>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "host/callconv.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::failed;

constexpr int kCollect = 300;
constexpr int kGraphicLine = 39;
constexpr std::array<int, 8> kGraphicKinds = {34, 44, 45, 48, 51, 52, 26, 39};

enum class Family { kGeneral, kSurface };

bool wanted(Family f, int type, int subtype) {
    if (f == Family::kSurface) return type == 5;
    return (type == 18 && (subtype == 1 || subtype == 2)) || type == 28 || type == 17;
}

int extract(Family family, const char* name, const int* model, const int* codes, const int* kinds, const int* st4,
            const int* st5, int* count, int* list, int* ier) {
    *ier = 0;
    *count = 0;
    *list = 0;
    auto fail = [&] {
        hulparts::free_stack(list);
        *count = 0;
        return failed(ier, name);
    };
    if (hulparts::new_stack(4, list, ier)) return fail();
    int size = 0, lines = 0;
    if (hulparts::stack_info(*codes, &size, &lines, ier)) return fail();
    for (int i = 1; i <= lines; ++i) {
        int code = 0, kind = 0;
        if (hulparts::read_word(*codes, i, &code, ier)) return fail();
        if (code != kCollect) continue;
        if (hulparts::read_word(*kinds, i, &kind, ier)) return fail();
        kind = std::abs(kind);
        if (std::find(kGraphicKinds.begin(), kGraphicKinds.end(), kind) == kGraphicKinds.end()) continue;
        int graphics = 0, n = 0;
        if (hulparts::read_word(kind == 26 ? *st5 : *st4, i, &graphics, ier)) return fail();
        if (graphics == 0) continue;
        if (hulparts::stack_info(graphics, &size, &n, ier)) return fail();
        for (int g = 1; g <= n; ++g) {
            int elem = 0, type = 0, subtype = 0;
            if (hulparts::read_word(graphics, g, &elem, ier)) return fail();
            if (kind != kGraphicLine) {
                if (girtps(model, &elem, &type, &subtype, ier)) return fail();
                if (!wanted(family, type, subtype)) continue;
            }
            if (hulparts::push_word(*list, elem, ier)) return fail();
            ++*count;
        }
    }
    if (*count == 0) hulparts::free_stack(list);
    return host::kOk;
}

}  // namespace

extern "C" {

int j70x3ge(const int* model, const int* codes, const int* kinds, const int* piles, const int* st4, const int* st5,
            int* count, int* list, int* ier) {
    (void)piles;
    return extract(Family::kGeneral, "J70X3GE ", model, codes, kinds, st4, st5, count, list, ier);
}

int j70x3gs(const int* model, const int* codes, const int* kinds, const int* piles, const int* st4, const int* st5,
            int* count, int* list, int* ier) {
    (void)piles;
    return extract(Family::kSurface, "J70X3GS ", model, codes, kinds, st4, st5, count, list, ier);
}

int j70x3dg(const int* model, const int* element, int* list, int* count, int* ier) {
    *ier = 0;
    *list = 0;
    *count = 0;
    int type = 0, subtype = 0;
    if (girtps(model, element, &type, &subtype, ier)) return failed(ier, "J70X3DG ");
    if (type == 2 || type == 3 || (type >= 20 && type <= 23)) {
        if (hulparts::new_stack(4, list, ier) || hulparts::push_word(*list, *element, ier)) {
            hulparts::free_stack(list);
            return failed(ier, "J70X3DG ");
        }
        *count = 1;
        return host::kOk;
    }
    if (type != 1003) return host::kOk;
    // The part element's structure object is what the dispatch regenerates.
    int part = 0;
    if (gj2pre(model, element, &part, ier)) return failed(ier, "J70X3DG ");
    if (part == 0) return host::kOk;
    std::array<int, 5> update{};
    auto release = [&] {
        int e = 0, none = 0;
        j70xpu2(&update[0], &update[1], &none, &update[2], &none, &none, &e);
        hulparts::free_stack(&update[3]);
        hulparts::free_stack(&update[4]);
    };
    for (int& s : update)
        if (hulparts::new_stack(4, &s, ier)) {
            release();
            return failed(ier, "J70X3DG ");
        }
    const int request = kCollect, flag = 0;
    int extra = 0;
    const int r = j70xruu(model, &part, &request, &flag, &update[0], &update[1], &update[2], &update[3], &update[4],
                          &extra, ier) ||
                  j70x3ge(model, &update[0], &update[1], &update[2], &update[3], &update[4], count, list, ier);
    // The stacks of stacks 4 and 5 hold a stack per line.
    for (int which : {3, 4}) {
        int size = 0, n = 0, e = 0;
        if (!hulparts::stack_info(update[static_cast<std::size_t>(which)], &size, &n, &e))
            for (int i = 1; i <= n; ++i) {
                int s = 0;
                if (!hulparts::read_word(update[static_cast<std::size_t>(which)], i, &s, &e)) hulparts::free_stack(&s);
            }
    }
    release();
    if (r) {
        hulparts::free_stack(list);
        *count = 0;
        return failed(ier, "J70X3DG ");
    }
    return host::kOk;
}

}  // extern "C"

namespace {

// The value a display switch sets: 1 sets 0, 2 sets 1, 0 nothing (-1); anything else is refused.
bool switch_value(int argument, int* value) {
    switch (argument) {
        case 0: *value = -1; return true;
        case 1: *value = 0; return true;
        case 2: *value = 1; return true;
        default: return false;
    }
}

}  // namespace

extern "C" {

int j70xmae(const int* model, const char* name, const int* pick, const int* colour, const int* layer,
            const int* highlight, const int* show, int* ier, std::size_t name_len) {
    *ier = 0;
    int kind = 0, element = 0;
    if (j70rad0(model, name, &kind, &element, ier, name_len)) return failed(ier, "J70XMAE ");
    *ier = 0;
    constexpr int kPart = 6, kAssembly = 7;
    if (element == 0 || kind == 0 || kind == kAssembly) return host::kOk;
    hulparts::OwnedStack list;
    if (kind == kPart) {
        int count = 0;
        if (sh2x3dg(model, &element, &list.handle, &count, ier)) return failed(ier, "J70XMAE ");
        hulparts::OwnedStack covers, geometry, names;
        if (j70rcov(model, &element, &covers.handle, &geometry.handle, &names.handle, ier))
            return failed(ier, "J70XMAE ");
        if (covers.handle && *highlight != 0) {
            if (list.handle == 0 && hulparts::new_stack(4, &list.handle, ier)) return failed(ier, "J70XMAE ");
            if (egcpil(&geometry.handle, &list.handle, ier)) return failed(ier, "J70XMAE ");
        }
    } else if (hulparts::new_stack(4, &list.handle, ier) || hulparts::push_word(list.handle, element, ier)) {
        return failed(ier, "J70XMAE ");
    }
    int size = 0, n = 0;
    if (list.handle && hulparts::stack_info(list.handle, &size, &n, ier)) return failed(ier, "J70XMAE ");
    if (n > 0) {
        using Setter = int (*)(const int*, const int*, const int*, int*);
        const std::pair<int, Setter> switches[] = {{*highlight, j70sthl}, {*pick, j70stpk}, {*show, j70stns}};
        // A bad switch is refused before anything is set, so that no attribute changes alone.
        int values[3] = {};
        for (int i = 0; i < 3; ++i)
            if (!switch_value(switches[i].first, &values[i]))
                return hulparts::raise_and_report(ier, hulparts::kErrNotFound, "J70XMAE ");
        for (int i = 0; i < 3; ++i)
            if (values[i] >= 0 && switches[i].second(model, &list.handle, &values[i], ier))
                return failed(ier, "J70XMAE ");
        if (*colour >= 0 && j70stco(model, &list.handle, colour, ier)) return failed(ier, "J70XMAE ");
        if (*layer >= 0 && j70stla(model, &list.handle, layer, ier)) return failed(ier, "J70XMAE ");
    }
    return hulparts::report(ier, "J70XMAE ");
}

}  // extern "C"
