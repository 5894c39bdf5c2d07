// The entries of a dictionary: name and entity handle of each, in the stream's order. Each
// kind of dictionary keeps them in records of its own, alike in layout.
#include "dxf/dnfp.h"

KXX_CODE dnfp__ReadDictionaryItems(const char* label, bool strict, void* owner, MDA_COUNT* n,
                                   dxf_dictionary_object_soft_ptr** items) {
    static_assert(sizeof(dxf_dictionary_object_soft_ptr) ==
                  sizeof(dxf_main_dictionary_object_soft_ptr));
    static_assert(sizeof(dxf_dictionary_object_soft_ptr) ==
                  sizeof(dxf_dictionarywdflt_object_soft_ptr));
    *n = 0;
    *items = nullptr;
    const AdObj& k = *dnfp_g.obj;
    if (k.count <= 0 || k.blob[0] == nullptr) return 0;
    AdBlobCursor in = adStartBlobRead(k.blob[0]);
    dnfp__CheckKit();
    // Each item takes at least its name's length and its handle.
    if (in == nullptr || static_cast<long long>(k.count) * 12 > adBlobSize(in)) {
        if (in != nullptr) adEndBlobRead(in);
        dnfp__WarnIncomplete(label, dnfp_g.objhdr->handle);
        return 0;
    }
    KXX_CODE rc = mda_Malloc(0, owner, sizeof **items * std::size_t(k.count), items);
    if (rc == 0) *n = static_cast<MDA_COUNT>(k.count);
    for (long i = 0; rc == 0 && i < k.count; ++i) {
        AdDicItem item;
        adReadDicItem(in, &item);
        dnfp__CheckKit();
        dxf_dictionary_object_soft_ptr& e = (*items)[i];
        dxfi__CopyName(e.entry_desc, sizeof e.entry_desc, item.name.c_str());
        const KXX_CODE found = dnfp__GetPtrFromObjHandle(&item.handle, &e.obj_ptr);
        if (found != 0) {
            e.obj_ptr = 0;
            if (strict) rc = found;
        }
    }
    adEndBlobRead(in);
    dnfp__CheckKit();
    return rc;
}
