// The model's block definitions: every block header first, then each block's entities between
// its BLOCK and ENDBLK.
#include <cctype>
#include <string>

#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

namespace {

// Only the two whole names match, in any case: "*MODEL_SPACE" is a space, "*Paper_Space0" is not
// and goes through both passes as an ordinary block.
bool IsSpace(const char* name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "*model_space" || lower == "*paper_space";
}

// A pointer that is invalid or can't be locked counts as no dictionary, so the caller leaves the
// handle out instead of failing. The type is copied out so that the lock can be dropped before it
// is compared.
bool IsDictionary(MDA_PTR ptr) {
    void* e = nullptr;
    if (!mda_IsValidDbptr(ptr) || mda_LockEntity(0, ptr, &e) != 0) return false;
    const MDA_TF tf = dxfi__Header(e)->TF;
    mda_UnlockEntity(0, ptr);
    return tf == DXF_DICTIONARY_OBJECT_TF || tf == DXF_MAIN_DICTIONARY_OBJECT_TF ||
           tf == DXF_DICTIONARYWDFLT_OBJECT_TF;
}

// Fills the shared table record from defaults first, since it still holds whatever entry was
// written through it before.
KXX_CODE Header(MDA_PTR ptr, const dxf_block* b) {
    AdTableRec& rec = *dnff_g.table;
    adSetDefaultBlockheader(&rec);
    dnfp__CheckKit();
    if (KXX_CODE rc = dnff__FormatExtEntData(&b->dxfxed, &rec.xdata); rc != 0) return rc;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(ptr, &rec.handle); rc != 0) return rc;
    rec.name = b->bname;
    rec.flags = static_cast<std::uint8_t>(b->bflag);
    rec.xrefindex = b->xrefindex;
    // Dictionaries are not written here: a block keeps none rather than one that is missing, and
    // none that names an item of another kind.
    if (IsDictionary(b->xdictionary))
        if (KXX_CODE rc = dnff__GetObjhandleFromPtr(b->xdictionary, &rec.xdict); rc != 0) return rc;
    // The seek only tells whether the drawing has a header of this handle. It reads into a scratch
    // record so that the one just filled stays intact.
    AdTableRec scratch;
    if (adSeekBlockheader(dnff_g.dwg, &rec.handle, &scratch)) {
        adReplaceBlockheader(dnff_g.dwg, &rec);
    } else {
        // The seek that found nothing may have left an error in the kit; without clearing it, the
        // check below could blame the add for it.
        adErrorClear();
        adAddBlockheader(dnff_g.dwg, &rec);
    }
    dnfp__CheckKit();
    return 0;
}

// Needs the block's header in the drawing already: the header is sought by handle and its entity
// list becomes dnff_g.list, the target for what follows. The caller puts the former list back.
KXX_CODE Contents(MDA_PTR ptr, dxf_block* b) {
    AdHandle h;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(ptr, &h); rc != 0) return rc;
    AdTableRec scratch;
    adSeekBlockheader(dnff_g.dwg, &h, &scratch);
    dnfp__CheckKit();
    dnff_g.list = adEntityList(dnff_g.dwg, &h);
    dnfp__CheckKit();
    if (dnff_g.list == nullptr) return DNFF_ENT_WRITE_ERR;
    AdEntHdr& k = *dnff_g.enthdr;
    AdProps& p = dnff_g.ent->props;
    k.enttype = kEntBlock;
    adSetEntityDefaults(dnff_g.dwg, &k, dnff_g.ent);
    dnfp__CheckKit();
    b->dxfhdr.space = 0;
    if (KXX_CODE rc = dnff__FormatSubent(&b->dxfhdr); rc != 0) return rc;
    if (KXX_CODE rc = dnff__FormatExtrusions(&b->dxfhdr); rc != 0) return rc;
    p.setPoint(10, dnfp__Point(b->xyzloc));
    p.setText(1, b->xref);
    p.setText(2, b->bname);
    // An empty second name falls back to the first: bname "DOOR" with bname2 "" gives "DOOR" in
    // both 2 and 3.
    p.setText(3, b->bname2[0] != '\0' ? b->bname2 : b->bname);
    p.setInt(70, static_cast<std::uint8_t>(b->bflag));
    if (KXX_CODE rc = dnff_FormatEntity(ptr); rc != 0) return rc;
    // The attribute definitions come right after the block's beginning.
    for (MDA_COUNT i = 0; i < b->num_attr && b->att_def != nullptr; ++i)
        if (dnff__IsKind(b->att_def[i], 400))
            if (KXX_CODE rc = dnff__FormatAttributeDefinition(b->att_def[i]); rc != 0) return rc;
    for (MDA_COUNT i = 0; i < b->num_ent; ++i) {
        const MDA_PTR child = b->ent_ptr[i];
        void* e = nullptr;
        if (KXX_CODE rc = mda_LockEntity(MDA_LOCK_WRITE, child, &e); rc != 0) return rc;
        // The model's own entity is changed here, hence the write lock and the modified unlock.
        // The change is in place before the child is formatted by its pointer.
        dxfi__Entity(e)->dxfhdr.space = 0;
        if (KXX_CODE rc = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, child); rc != 0) return rc;
        if (KXX_CODE rc = dnff__FormatEntityData(child); rc != 0) return rc;
    }
    // The entity header and data are reused for ENDBLK, so the defaults are set again to drop what
    // the last child left. No model entity stands behind it, hence the pointer 0.
    k.enttype = kEntEndblk;
    adSetEntityDefaults(dnff_g.dwg, &k, dnff_g.ent);
    dnfp__CheckKit();
    return dnff_FormatEntity(0);
}

// Runs one step over the block list from its head, leaving out the two spaces. The step's result
// is held until the block is unlocked, so a failing step leaves no lock behind; a failed unlock is
// reported in its place.
template <class Step>
KXX_CODE Pass(Step step, bool write_lock) {
    MDA_ENTITY_LIST* lists = dnff__EntityList;
    lists->cursors[DNFF_BLOCKS] = lists->heads[DNFF_BLOCKS];
    MDA_PTR ptr = 0;
    while (mda_CycleEntityList(lists, DNFF_BLOCKS, &ptr) == 0) {
        void* e = nullptr;
        if (KXX_CODE rc = mda_LockEntity(write_lock ? MDA_LOCK_WRITE : 0, ptr, &e); rc != 0)
            return rc;
        auto* b = static_cast<dxf_block*>(e);
        const KXX_CODE rc = IsSpace(b->bname) ? 0 : step(ptr, b);
        if (mda_UnlockEntity(0, ptr) != 0)
            return mpm__SetError(0, 6, MPM_ERROR, "dnff__DispatchBlocks", __LINE__);
        if (rc != 0) return rc;
    }
    return 0;
}

}  // namespace

// Two passes, so that an insert inside one block can refer to a block that comes later in the
// list. The list in use is saved before the second pass and put back, and the flag cleared,
// whether or not that pass fails.
KXX_CODE dnff__DispatchBlocks() {
    if (KXX_CODE rc = Pass(Header, false); rc != 0) return rc;
    const AdEntityList model = dnff_g.list;
    dnff__processing_blocks = 1;
    const KXX_CODE rc = Pass(Contents, true);
    dnff_g.list = model;
    dnff__processing_blocks = 0;
    return rc;
}
