// A symbol table into a container entity and one entry entity per table entry, each entered
// under its drawing handle; the container last, under the table's own handle.
#include <cstring>

#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

namespace {
// Every container kind shares this layout, and every entry kind begins like an application.
using Container = dxf_application_table;
using Entry = dxf_application_table_data;

KXX_CODE OneEntry(const DNFP_TABLE_WALK& w, int position, MDA_PTR* ptr) {
    void* e = nullptr;
    if (KXX_CODE rc = mda_MallocEntity2(0, mda__CurModelNum, w.entry_tf, &e); rc != 0) return rc;
    const int got = w.get(dnfp_g.dwg, dnfp_g.table);
    dnfp__CheckKit();
    const AdTableRec& rec = *dnfp_g.table;
    auto* entry = static_cast<Entry*>(e);
    KXX_CODE rc = got ? 0 : DNFP_NULL_MEMPTR;
    if (rc == 0) {
        adBinaryObjhandleToAscii(&rec.handle, entry->entry_handle);
        adBinaryObjhandleToAscii(&rec.owner, entry->owner_handle);
        if (adFileVersionLoaded(dnfp_g.dwg) >= 5 && rec.xdata != nullptr)
            rc = dnfp__ReadExtEntData(rec.xdata, &entry->dxfxed, e, position);
    }
    if (rc == 0) {
        dxfi__CopyName(entry->entry_name, sizeof entry->entry_name, rec.name.c_str());
        entry->xrefindex = rec.xrefindex;
        entry->purgedflag = static_cast<char>(rec.purged);
        if (w.table != kTblStyle) entry->flag = static_cast<std::int8_t>(rec.flags);
        rc = w.fill(e);
    }
    if (rc == 0) rc = dnfp__CreateEntity(0, &rec.handle, &rec.owner, e, ptr);
    if (rc != 0 || *ptr == 0 || dxfi__Header(e)->db_ptr != *ptr) {
        mda_FreeEntity(0, e);
        return rc;
    }
    if (dnfp__DNFPFunc != nullptr) dnfp__DNFPFunc(*ptr, e);
    return mda_UnlockEntity(MDA_UNLOCK_MODIFIED, *ptr);
}
}  // namespace

KXX_CODE dnfp__ParseTable(const DNFP_TABLE_WALK& w) {
    void* c = nullptr;
    if (KXX_CODE rc = mda_MallocEntity2(0, mda__CurModelNum, w.container_tf, &c); rc != 0) return rc;
    auto* table = static_cast<Container*>(c);
    w.start(dnfp_g.dwg);
    dnfp__CheckKit();
    const long count = w.count(dnfp_g.dwg);
    dnfp__CheckKit();
    table->num_entries = static_cast<MDA_COUNT>(count);
    std::strcpy(table->name, w.name);
    KXX_CODE rc = 0;
    if (count > 0) rc = mda_Malloc(0, c, std::size_t(count) * sizeof(MDA_PTR), &table->table_data);
    for (long i = 0; i < count && rc == 0; ++i) rc = OneEntry(w, int(i), &table->table_data[i]);
    MDA_PTR ptr = 0;
    if (rc == 0) {
        const AdHandle* controls = adCtrlObjhandlePtr(dnfp_g.dwg);
        dnfp__CheckKit();
        const AdHandle control = controls != nullptr ? controls[w.table] : AdHandle{};
        rc = dnfp__CreateEntity(0, &control, &control, c, &ptr);
    }
    if (rc != 0 || ptr == 0 || dxfi__Header(c)->db_ptr != ptr) {
        mda_FreeEntity(0, c);
        return rc;
    }
    if (dnfp__DNFPFunc != nullptr) dnfp__DNFPFunc(ptr, c);
    if (mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr) != 0)
        return mpm__SetError(0, 6, MPM_ERROR, "dnfp__ParseTable", __LINE__);
    return 0;
}
