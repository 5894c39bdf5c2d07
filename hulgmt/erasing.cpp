// Erasing an element with the geometry that hangs on it, and erasing a stack of elements that
// may be gone already.
#include <vector>

#include "host/lists/lists.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {


// Erases the elements built on a surface, those built on the surfaces among them first (down to
// the third level); a surface without any is left alone.
bool erase_built_on_levels(int model, int surface, int level, int* ier) {
    hulgmt::OwnedStack built;
    if (girprs(&model, &surface, &hulgmt::kBuiltOn, built.out(), ier)) return true;
    if (built.handle() == 0) return false;
    std::vector<int> entries;
    if (built.entries(entries, ier)) return true;
    if (entries.empty()) return false;
    // The first call passes level 1, so surfaces found at levels 1 and 2 are searched in turn,
    // while those found at level 3 are erased without a search of their own. The recursion runs
    // before the erase below because it needs the surface d to exist still.
    if (level < 3) {
        for (int d : entries) {
            int type = 0, sub = 0;
            if (girtps(&model, &d, &type, &sub, ier)) return true;
            if (type == hulgmt::type::kSurface && erase_built_on_levels(model, d, level + 1, ier)) return true;
        }
    }
    if (gcwsip(&model, &surface, ier)) return true;
    // Ownership passes to sh2dpsw, which frees the stack; without release it would be freed twice.
    const int stack = built.release();
    return sh2dpsw(&model, &stack, ier) != 0;
}

// Erases an element, then the stack of what was built on it (sh2dpsw frees the stack).
bool erase_then_built_on(int model, int elem, hulgmt::OwnedStack& built, int* ier) {
    // The caller must have filled built beforehand, since the relation can no longer be read from
    // elem once it is erased. If this erase fails, the stack stays with the caller's holder.
    if (gieras(&model, &elem, ier)) return true;
    if (built.handle() == 0) return false;
    const int stack = built.release();
    return sh2dpsw(&model, &stack, ier) != 0;
}

bool erase_with_geometry(int model, int elem, int* ier) {
    int type = 0, sub = 0;
    if (girtps(&model, &elem, &type, &sub, ier)) return true;
    switch (type) {
    case hulgmt::type::kFace: {
        int base = 0, base_type = 0;
        if (girbas(&model, &elem, &base, &base_type, ier)) return true;
        if (base_type == hulgmt::type::kSurface) {
            hulgmt::OwnedStack built;
            // The list is read while face and base both exist. It may name the face erased next,
            // which sh2dpsw tolerates as an element already gone.
            if (girprs(&model, &base, &hulgmt::kBuiltOn, built.out(), ier)) return true;
            if (gieras(&model, &elem, ier)) return true;
            return erase_then_built_on(model, base, built, ier);
        }
        // The face goes before the base it lies on, whose handle was read above.
        if (gieras(&model, &elem, ier)) return true;
        return gieras(&model, &base, ier) != 0;
    }
    case hulgmt::type::kSkin: {
        hulgmt::OwnedStack faces, senses, third;
        if (gsfisk(&model, &elem, faces.out(), senses.out(), third.out(), ier)) return true;
        std::vector<int> list;
        if (faces.entries(list, ier)) return true;
        // Just what is built on the base surfaces is erased here; the skin itself is left to
        // soxeff, after all its faces have been handled.
        for (int face : list) {
            int base = 0, base_type = 0;
            if (girbas(&model, &face, &base, &base_type, ier)) return true;
            if (base_type == hulgmt::type::kSurface && erase_built_on_levels(model, base, 1, ier)) return true;
        }
        faces.free();
        senses.free();
        third.free();
        return soxeff(&elem, ier) != 0;
    }
    case hulgmt::type::kSolidSurface:
    case hulgmt::type::kVolume:
        return soxeff(&elem, ier) != 0;
    case hulgmt::type::kSolid:
        if (sub == 2) {
            // For this subtype mfaefb runs first, and the list of dependents is read after it but
            // before the solid is erased.
            if (mfaefb(&model, &elem, ier)) return true;
            hulgmt::OwnedStack built;
            if (gircas(&model, &elem, &hulgmt::kBuiltOn, built.out(), ier)) return true;
            return erase_then_built_on(model, elem, built, ier);
        }
        return gieras(&model, &elem, ier) != 0;
    case hulgmt::type::kSurface: {
        hulgmt::OwnedStack built;
        if (girprs(&model, &elem, &hulgmt::kBuiltOn, built.out(), ier)) return true;
        return erase_then_built_on(model, elem, built, ier);
    }
    default:
        return gieras(&model, &elem, ier) != 0;
    }
}

}  // namespace

extern "C" {

int sh2eras(const int* model, const int* element, const int* flag, int* ier) {
    *ier = 0;
    // Any flag other than 1 erases the element alone.
    if (*flag == 1) return erase_with_geometry(*model, *element, ier) ? 1 : 0;
    return gieras(model, element, ier) ? 1 : 0;
}

int sh2dpsw(const int* model, const int* stack, int* ier) {
    *ier = 0;
    // The stack belongs to this routine from here on, also when it returns early with an error, so
    // callers must release their own hold first.
    hulgmt::OwnedStack owned(*stack);
    if (owned.handle() == 0) return 0;
    std::vector<int> elems;
    if (owned.entries(elems, ier)) return 1;
    for (int elem : elems) {
        int type = 0, sub = 0;
        if (girtps(model, &elem, &type, &sub, ier)) {
            // An element may be listed twice or have vanished with an earlier one. Such errors are
            // cleared and the walk goes on; any other error stops it, leaving the later elements
            // in place.
            if (!hulgmt::gone_when_read(*ier)) return 1;
            gj0rjo();
            *ier = 0;
            continue;
        }
        int failed = 0;
        if (type == hulgmt::type::kSkin || type == hulgmt::type::kFace || type == hulgmt::type::kVolume) {
            failed = soxeff(&elem, ier);
        } else if (type == hulgmt::type::kSolid) {
            const int option = 1;
            failed = gj7eras(model, &elem, &option, ier);
        } else {
            failed = gieras(model, &elem, ier);
        }
        if (failed) {
            // The erase has its own test for errors that mean the element is gone, separate from
            // the one used for reading its type.
            if (!hulgmt::gone_when_erased(*ier)) return 1;
            gj0rjo();
            *ier = 0;
        }
    }
    // The stack is freed by an explicit call instead of by its holder, so that a failure to free
    // it reaches ier and the return value.
    const int handle = owned.release();
    return gusend(&handle, ier) ? 1 : 0;
}

}  // extern "C"
