// The elements that form the 3D graphic of a structure part: the graphic element of a member,
// the graphics of a plate's representation objects, of its related plate element and of that
// element's sub-plates, and the face of a compound.
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/objects/relation_reads.h"
#include "host/objects/routines.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::OwnedStack;

class Graphic3d {
  public:
    Graphic3d(const int* model, int* list, int* count) : model_(model), list_(list), count_(count) {}

    int run(int mode, int part, int* ier) {
        int current = part;
        host::Name8 cls, type;
        if (gj0erx(model_, &current, cls.data(), type.data(), ier, 8, 8)) return host::kFailed;
        if (occurrence(&current, cls, ier)) return host::kFailed;
        int compound = 0, web = 0, face = 0;
        if (gj7icw(model_, &current, &compound, &web, &face, ier)) return host::kFailed;
        if (current == compound && web != 0) current = web;
        if (gj0erx(model_, &current, cls.data(), type.data(), ier, 8, 8)) return host::kFailed;
        int related = 0;
        host::Name8 related_cls;
        if (mode != 0 && j70rfed(model_, &current, "        ", &related, related_cls.data(), ier, 8, 8)) return host::kFailed;
        if (cls.text() != "F2BPLATE") {
            int graphic = 0;
            if (gwrsgr(model_, &current, &graphic, ier) || (graphic && add(graphic, ier))) return host::kFailed;
        } else if (plate(mode, current, cls, related, related_cls, ier)) {
            return host::kFailed;
        }
        if (part == compound && face != 0) {
            int graphic = 0;
            if (gwrsgr(model_, &face, &graphic, ier) || (graphic && add(graphic, ier))) return host::kFailed;
        }
        return host::kOk;
    }

  private:
    // The first occurrence of the object that has graphics and an identifier.
    int occurrence(int* current, host::Name8& cls, int* ier) {
        OwnedStack occurrences;
        int n = 0;
        if (gj0esm(model_, current, cls.data(), &n, &occurrences.handle, ier, 8)) return host::kFailed;
        for (int i = 1; i <= n; ++i) {
            int o = 0;
            host::Name8 o_cls, o_type;
            if (hulparts::read_word(occurrences.handle, i, &o, ier) ||
                gj0erx(model_, &o, o_cls.data(), o_type.data(), ier, 8, 8))
                return host::kFailed;
            OwnedStack graphics;
            int none = -1;
            const int three = 3;
            if (gj0rse(model_, &o, o_cls.data(), "HAS     ", "HAS_GRPH", &three, "F8GMBR  F2PLAGRRF8PEXSOL",
                       &graphics.handle, &none, ier, 8, 8, 8, 8))
                return host::kFailed;
            if (graphics.handle == 0) continue;
            char identifier[72];
            int second = 0;
            if (gj0rid(model_, &o, identifier, &second, ier, sizeof identifier)) return host::kFailed;
            *current = o;
            cls = o_cls;
            if (second != 0) break;
        }
        return host::kOk;
    }

    int plate(int mode, int current, const host::Name8& cls, int related, const host::Name8& related_cls, int* ier) {
        OwnedStack objects, classes;
        const int four = 4, eight = 8;
        if (gusini(&four, &objects.handle, ier) || gusini(&eight, &classes.handle, ier)) return host::kFailed;
        auto push = [&](int o, const host::Name8& c) {
            int at = 0;
            return hulparts::push_word(objects.handle, o, ier) || guspus(&classes.handle, c.data(), &at, ier);
        };
        if (related != 0) {
            if ((mode == 1 || mode == 3) && push(related, related_cls)) return host::kFailed;
            const int one = 1;
            if ((mode == 2 || mode == 3) &&
                gj0rse(model_, &related, related_cls.data(), "HAS     ", "CONTAINS", &one, "F2SUBPLA", &objects.handle,
                       &classes.handle, ier, 8, 8, 8, 8))
                return host::kFailed;
        } else if (push(current, cls)) {
            return host::kFailed;
        }
        std::vector<int> listed;
        if (hulparts::read_words(objects.handle, listed, ier)) return host::kFailed;
        for (int i = 1; i <= static_cast<int>(listed.size()); ++i) {
            int o = listed[static_cast<std::size_t>(i - 1)];
            host::Name8 o_cls;
            OwnedStack representations, representation_classes;
            if (gusrea(&classes.handle, &i, o_cls.data(), ier) ||
                gj0rsc(model_, &o, o_cls.data(), "F2PHAGRR", &representations.handle, &representation_classes.handle,
                       ier, 8, 8))
                return host::kFailed;
            std::vector<int> found;
            if (hulparts::read_words(representations.handle, found, ier)) return host::kFailed;
            for (int r : found) {
                OwnedStack elements;
                if (gj0gsg(model_, &r, &elements.handle, ier)) return host::kFailed;
                if (elements.handle == 0) continue;
                int size = 0, n = 0;
                if (hulparts::stack_info(elements.handle, &size, &n, ier)) return host::kFailed;
                if (n == 0) continue;
                if (*list_ == 0 && hulparts::new_stack(4, list_, ier)) return host::kFailed;
                if (j70xcop(&elements.handle, list_, ier)) return host::kFailed;
                *count_ += n;
            }
        }
        return host::kOk;
    }

    int add(int graphic, int* ier) {
        if (*list_ == 0 && hulparts::new_stack(4, list_, ier)) return host::kFailed;
        if (hulparts::push_word(*list_, graphic, ier)) return host::kFailed;
        ++*count_;
        return host::kOk;
    }

    const int* model_;
    int* list_;
    int* count_;
};

}  // namespace

extern "C" {

int sh2x3dg2(const int* model, const int* mode, const int* part, int* list, int* count, int* ier) {
    *ier = 0;
    *list = 0;
    *count = 0;
    Graphic3d graphic(model, list, count);
    if (graphic.run(*mode, *part, ier)) {
        int scratch = 0;
        j70xijx(list, &scratch);
        *count = 0;
        return host::kFailed;
    }
    return host::kOk;
}

int sh2x3dg(const int* model, const int* part, int* list, int* count, int* ier) {
    const int both = 3;
    return sh2x3dg2(model, &both, part, list, count, ier);
}

}  // extern "C"
