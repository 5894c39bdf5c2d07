/*
 * Appends a block's pointer, name and handle text to dnfp__BlockList, which must exist by then;
 * dnfp__CreateBlockRecordTable later reads the records in that order.
 */
#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnfp__DefineBlock(MDA_PTR block, const char* name, const AdHandle* handle) {
    DNFP_BLOCK_RECORD rec{};
    rec.db_ptr = block;
    dxfi__CopyName(rec.name, sizeof rec.name, name);
    adBinaryObjhandleToAscii(handle, rec.handle);
    olm_AddObject(0, dnfp__BlockList, OLM_LAST, &rec);
    return 0;
}
