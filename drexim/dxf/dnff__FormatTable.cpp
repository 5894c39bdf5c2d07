/*
 * Writes the entries of one symbol table with the callbacks of a DNFF_TABLE_WRITE. One shared
 * record, dnff_g.table, serves all entries, so reset must run before the handle, extended data,
 * name and flags are put in, and store comes last. The first error ends the loop, and the locks
 * taken are still released.
 */
#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnff__FormatTable(MDA_PTR table, const DNFF_TABLE_WRITE& how) {
    if (table == 0) return 0;
    void* t = nullptr;
    if (KXX_CODE rc = mda_LockEntity(0, table, &t); rc != 0) return rc;
    const auto* c = static_cast<const dxf_application_table*>(t);
    KXX_CODE rc = 0;
    for (MDA_COUNT i = 0; i < c->num_entries && rc == 0; ++i) {
        const MDA_PTR ptr = c->table_data[i];
        void* e = nullptr;
        // A failed lock leaves by break, past the unlock that would have no lock to release.
        if ((rc = mda_LockEntity(0, ptr, &e)) != 0) break;
        const auto* entry = static_cast<const dxf_application_table_data*>(e);
        AdTableRec& rec = *dnff_g.table;
        how.reset(&rec);
        dnfp__CheckKit();
        rc = dnff__GetObjhandleFromPtr(ptr, &rec.handle);
        if (rc == 0) rc = dnff__FormatExtEntData(&entry->dxfxed, &rec.xdata);
        if (rc == 0) {
            rec.name = entry->entry_name;
            rec.flags = static_cast<std::uint8_t>(entry->flag);
            rc = how.fill(e, &rec);
        }
        if (rc == 0) how.store(e, &rec);
        // An unlock error counts only if nothing failed before it.
        if (KXX_CODE unlock = mda_UnlockEntity(0, ptr); rc == 0) rc = unlock;
    }
    if (rc == 0 && (c->num_entries > 0 || how.remove_empty)) dnff__RemoveEntry(DNFF_TABLES, table);
    if (mda_UnlockEntity(0, table) != 0)
        return mpm__SetError(0, 6, MPM_ERROR, "dnff__FormatTable", __LINE__);
    return rc;
}
