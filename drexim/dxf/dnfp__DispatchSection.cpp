/*
 * Runs the stages of the read in a fixed order and stops at the first nonzero code. The block
 * record table comes after the entity and block stages because it is built from the block list,
 * and insert names are resolved last.
 */
#include "dxf/dnfp.h"

KXX_CODE dnfp__DispatchSection() {
    if (KXX_CODE rc = dnfp__ParseHeader(); rc != 0) return rc;
    if (KXX_CODE rc = dnfp__DispatchTable(); rc != 0) return rc;
    if (KXX_CODE rc = dnfp__DispatchEntity(0); rc != 0) return rc;
    if (KXX_CODE rc = dnfp__DispatchBlock(); rc != 0) return rc;
    if (KXX_CODE rc = dnfp__DispatchObject(0); rc != 0) return rc;
    if (KXX_CODE rc = dnfp__CreateBlockRecordTable(); rc != 0) return rc;
    if (KXX_CODE rc = dnfp__DispatchClasses(0); rc != 0) return rc;
    return dnfp__ResolveInsertBlockName(0);
}
