// The object walk: each object of the drawing into one neutral object, then every group named
// by the dictionary that lists it.
#include <cstring>
#include <new>
#include <vector>

#include "dxf/dnfp.h"
#include "kxelib/mda/mda_int.h"

namespace {

using Reader = KXX_CODE (*)();

// The default-dictionary and layout kinds are numbers asked of the loaded drawing, so they come in
// as arguments. The flag is passed by reference because only the first dictionary met is the main
// one: the sequence dictionary, group, dictionary gives the main parser, the group parser, then
// the plain dictionary parser.
Reader ReaderOf(int kind, int wdflt, int layout, bool& first_dictionary) {
    if (kind == kObjDictionary) {
        if (!first_dictionary) return dnfp__ParseDictionaryObject;
        first_dictionary = false;
        return dnfp__ParseMainDictionaryObject;
    }
    if (kind == kObjMlinestyle) return dnfp__ParseMlineStyleObject;
    if (kind == kObjGroup) return dnfp__ParseGroupObject;
    if (kind == wdflt) return dnfp__ParseDictionarywdfltObj;
    if (kind == layout) return dnfp__ParseLayoutObject;
    return dnfp__ParseUnsupportedObject;
}

// The name under which the first dictionary among the group's reactors lists it.
void NameGroup(MDA_PTR ptr) {
    void* e = nullptr;
    // A group that cannot be locked keeps the name it has, and the walk goes on.
    if (mda_LockEntity(MDA_LOCK_WRITE, ptr, &e) != 0) return;
    auto* g = static_cast<dxf_group_object*>(e);
    for (MDA_COUNT i = 0; i < g->num_soft_back_ptr; ++i) {
        const MDA_PTR d = g->soft_back_ptr[i];
        int type = 0, form = 0;
        // A back pointer may lead to an entity of another kind, so type and form are checked
        // before the cast to a dictionary below.
        if (d == 0 || !mda_IsValidDbptr(d) || mda_ReadTypeForm(d, &type, &form) != 0 ||
            ddf_MakeTF(unsigned(type), unsigned(form)) != DXF_DICTIONARY_OBJECT_TF)
            continue;
        void* de = nullptr;
        if (mda_LockEntity(0, d, &de) != 0) continue;
        const auto* dict = static_cast<dxf_dictionary_object*>(de);
        bool found = false;
        // The entry that points back at the group holds its name: if soft_ptr[2].obj_ptr equals
        // ptr, the name is soft_ptr[2].entry_desc.
        for (MDA_COUNT k = 0; k < dict->num_soft_ptr && !found; ++k)
            if (dict->soft_ptr[k].obj_ptr == ptr) {
                dxfi__CopyName(g->name, sizeof g->name, dict->soft_ptr[k].entry_desc);
                found = true;
            }
        // Unlocked before the break, so the dictionary is released whether or not it lists the
        // group.
        mda_UnlockEntity(0, d);
        if (found) break;
    }
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
}

}  // namespace

KXX_CODE dnfp__DispatchObject(int /*options*/) {
    // Records already in dnfp_g are used again. One made here stays in dnfp_g even if the other
    // fails, and FreeState deletes it.
    if (dnfp_g.objhdr == nullptr) dnfp_g.objhdr = new (std::nothrow) AdObjHdr;
    if (dnfp_g.obj == nullptr) dnfp_g.obj = new (std::nothrow) AdObj;
    if (dnfp_g.objhdr == nullptr || dnfp_g.obj == nullptr) return DNFP_MALLOC_ERR;
    const int wdflt = adDictionarywdfltObjtype(dnfp_g.dwg);
    dnfp__CheckKit();
    const int layout = adLayoutObjtype(dnfp_g.dwg);
    dnfp__CheckKit();
    adStartObjectGet(dnfp_g.dwg);
    dnfp__CheckKit();
    bool first_dictionary = true;
    while (adGetObject(dnfp_g.dwg, dnfp_g.objhdr, dnfp_g.obj) != 0) {
        dnfp__CheckKit();
        // The flag lives outside the loop, so the choice of main dictionary holds for the whole
        // walk.
        Reader read = ReaderOf(dnfp_g.objhdr->objtype, wdflt, layout, first_dictionary);
        if (KXX_CODE rc = read(); rc != 0) return rc;
    }
    dnfp__CheckKit();
    // Naming waits until all objects are read, because a group may come before the dictionary that
    // lists it.
    MDA_ENTITY_LIST* lists = mda__CurModel->entity_lists;
    if (lists == nullptr || lists->counts[DXF_GROUP_OBJECT_TFI] <= 0) return 0;
    // The pointers are gathered first, so the cycle over the list is over before NameGroup locks
    // and changes entities.
    std::vector<MDA_PTR> groups;
    lists->cursors[DXF_GROUP_OBJECT_TFI] = lists->heads[DXF_GROUP_OBJECT_TFI];
    for (MDA_PTR p = 0; mda_CycleEntityList(lists, DXF_GROUP_OBJECT_TFI, &p) == 0;)
        groups.push_back(p);
    for (MDA_PTR p : groups) NameGroup(p);
    return 0;
}
