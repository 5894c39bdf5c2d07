// The model's classes, unless the drawing has a class of that name already.
#include <cctype>
#include <set>
#include <string>

#include "dxf/dnff.h"
#include "kxelib/mda/mda_int.h"

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// The set starts with the drawing's class names in lower case and grows with each class added, so
// one lookup covers both the drawing and the model's earlier classes.
KXX_CODE dnff__DispatchClasses(int /*options*/) {
    MDA_ENTITY_LIST* lists = mda__CurModel->entity_lists;
    if (lists == nullptr || lists->counts[DXF_CLASS_TFI] <= 0) return 0;
    std::set<std::string> names;
    AdClass cls;
    adStartClassGet(dnff_g.dwg);
    const long n = adNumClasses(dnff_g.dwg);
    for (long i = 0; i < n && adGetClass(dnff_g.dwg, &cls); ++i) names.insert(Lower(cls.dxfname));
    dnfp__CheckKit();
    lists->cursors[DXF_CLASS_TFI] = lists->heads[DXF_CLASS_TFI];
    MDA_PTR ptr = 0;
    while (mda_CycleEntityList(lists, DXF_CLASS_TFI, &ptr) == 0) {
        void* e = nullptr;
        if (KXX_CODE rc = mda_LockEntity(0, ptr, &e); rc != 0) return rc;
        const auto* c = static_cast<const dxf_class*>(e);
        // Insertion succeeds only for a new name: if the drawing has "WIPEOUT", the model's
        // "Wipeout" is left out, and of two equal names in the model the first wins.
        if (names.insert(Lower(c->name)).second) {
            // The record still holds the last class read or added, so it is emptied before being
            // filled.
            cls = AdClass{};
            cls.classnum = c->classnum;
            cls.dxfname = c->name;
            cls.cppname = c->cppclassname;
            cls.appname = c->appname;
            cls.version = c->version;
            cls.wasproxy = c->wasaproxy;
            cls.isentity = c->itemclassid;
            adAddClass(dnff_g.dwg, &cls);
            dnfp__CheckKit();
        }
        if (KXX_CODE rc = mda_UnlockEntity(0, ptr); rc != 0) return rc;
    }
    return 0;
}
