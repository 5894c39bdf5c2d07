// Hull forms in the ship object list of a 3D drawing, so that the link pass draws the stiffeners
// attached to the hull: they join the list as stiffener entries when the list holds a stiffener
// and the hull attachment setting is on.
#include <cstdio>

#include "host/callconv.h"
#include "host/extract/framework.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/ship_services.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plntextr.h"
#include "plntextr/ship_drawing.h"

namespace {

constexpr int kHullAttachmentSetting = 11;
constexpr int kGraphicEntrySize = 28;

// The lists of the hull-form search and of the setting; freed on every way out.
struct HullFormLists {
    int found[3] = {};
    int setting[4] = {};
    ~HullFormLists() {
        for (int* l : {&found[0], &found[1], &found[2], &setting[0], &setting[1], &setting[2], &setting[3]}) {
            int own = 0;
            if (*l != 0) gusend(l, &own);
            *l = 0;
        }
    }
};

bool is_stiffener(const char* cls) {
    const host::Name8 stiffener("J7SFTYP");
    return rtsubtp(cls, stiffener.data(), 8, stiffener.size()) != 0;
}

// Appends the model's hull forms to the ship object list, each with a new empty graphic-element
// list.
bool append_hull_forms(const int* model, const int* objects, HullFormLists& l, int* ier) {
    int level = 0, kept = 0, ignored = 0;
    if (f8rlevm(model, &level, ier) || gj0eox(model, &level, &kept, ier)) return true;
    const host::Name8 hull("F2HUFORM");
    const host::Fixed<8> scope("INSTANCE");
    const int one = 1;
    const bool failed = gj0efx(model, &one, hull.data(), &one, scope.data(), &l.found[0], &l.found[1], &l.found[2],
                               ier, hull.size(), scope.size()) != 0;
    int own = 0;
    gj0eox(model, &kept, &ignored, &own);
    kept = 0;
    if (failed) return true;
    int size = 0, count = 0;
    if (l.found[0] != 0 && gusinf(&l.found[0], &size, &count, ier)) return true;
    for (int i = 1; i <= count; ++i) {
        host::be_i32 w;
        if (gusrea(&l.found[0], &i, &w, ier)) return true;
        const int form = w;
        host::Name8 cls, type;
        if (gj0erx(model, &form, cls.data(), type.data(), ier, cls.size(), type.size())) return true;
        plntextr::ObjectRecord entry{};
        entry.obj = form;
        entry.xflag = 1;
        host::copy_out("J7SFTYP", entry.objtype, 8);
        host::copy_out("", entry.rep, 8);
        int graphics = 0, at = 0;
        const int entry_size = kGraphicEntrySize;
        if (gusini(&entry_size, &graphics, ier)) return true;
        entry.members = graphics;
        if (guspus(objects, &entry, &at, ier)) {
            gusend(&graphics, &own);
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int rtbhat(const int* model, const int* objects, int* stiffeners, int* attachment, int* ier) {
    *stiffeners = *attachment = 0;
    HullFormLists l;
    if (*objects == 0) return host::kOk;
    const auto run = [&]() -> bool {
        int view = 0;
        const int selector = kHullAttachmentSetting, spare = 0;
        if (rtbstup(model, &view, &selector, &spare, &l.setting[0], &l.setting[1], &l.setting[2], &l.setting[3], ier))
            return true;
        int size = 0, count = 0;
        if (l.setting[3] != 0) {
            if (gusinf(&l.setting[3], &size, &count, ier)) return true;
            host::be_i32 w;
            const int first = 1;
            if (count >= 1 && gusrea(&l.setting[3], &first, &w, ier)) return true;
            if (count >= 1 && w != 0) *attachment = 1;
        }
        if (gusinf(objects, &size, &count, ier)) return true;
        for (int i = 1; i <= count; ++i) {
            plntextr::ObjectRecord entry{};
            if (gusrea(objects, &i, &entry, ier)) return true;
            if (is_stiffener(entry.objtype)) *stiffeners = 1;
        }
        return *stiffeners == 1 && *attachment == 1 && append_hull_forms(model, objects, l, ier);
    };
    if (!run()) return host::kOk;
    if (f2tdbg()) {
        std::printf(" <rtbhat>   error : %d\n", *ier);
        std::fflush(stdout);
    }
    return host::kFailed;
}
