/*
 * Makes a block that holds its own copies of the entity and attribute definition db_ptrs. Both
 * names are normalised in the caller's buffers before they are copied, so these must be writable.
 * An allocation failure is carried in rc to dxcr__Finish, which frees the entity.
 */
#include "dxf/dxcr.h"

KXX_CODE dxcr_Block(int /*options*/, MDA_PTR orig, int flag, char* name, char* name2,
                    const char* description, const double* base, const char* xref,
                    int num_ent, int num_attr, const MDA_PTR* entities, const MDA_PTR* attr_defs,
                    int model, MDA_PTR* out) {
    *out = 0;
    dxf_block* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_BLOCK_TF, &e); rc != 0) return rc;
    e->bflag = flag;
    if (name != nullptr) {
        dxcr__CheckBlockName(name);
        dxfi__CopyName(e->bname, sizeof e->bname, name);
    }
    if (name2 != nullptr) {
        dxcr__CheckBlockName(name2);
        dxfi__CopyName(e->bname2, sizeof e->bname2, name2);
    }
    if (description != nullptr) dxfi__CopyName(e->description, sizeof e->description, description);
    dxcr__Copy3(e->xyzloc, base);
    if (xref != nullptr) dxfi__CopyName(e->xref, sizeof e->xref, xref);
    // A negative count is taken as 0, so the size below cannot wrap: -1 gives an empty list.
    e->num_ent = num_ent > 0 ? num_ent : 0;
    // The entity list exists also when it is empty.
    KXX_CODE rc = mda_Malloc(0, e, static_cast<std::size_t>(e->num_ent) * sizeof(MDA_PTR),
                             &e->ent_ptr);
    for (MDA_COUNT i = 0; rc == 0 && entities != nullptr && i < e->num_ent; ++i)
        e->ent_ptr[i] = entities[i];
    e->num_attr = num_attr > 0 ? num_attr : 0;
    if (rc == 0 && num_attr >= 1)
        rc = dxcr__CopyArray(e, attr_defs, static_cast<std::size_t>(num_attr) * sizeof(MDA_PTR),
                             &e->att_def);
    // DXCR_NO_REFS is left out because the block refers to other entities, whose back pointers
    // have to be recorded.
    return dxcr__Finish(rc, e, orig, out, 0, __FILE_NAME__, __LINE__);
}
