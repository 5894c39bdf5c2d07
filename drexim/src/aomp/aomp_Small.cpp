// The paper-space push, the extrusion of a placement matrix and the duplicate test.
#include "aomp/aomp.h"
#include "aotx/aotx.h"
#include "dxf/dxfi.h"
#include "kxelib/gdx/gdx_kernel.h"

// Pushes a changed copy of the front header, so the entry below keeps its space and the caller has
// to pop this one; without both options the copy goes on with the space it inherited.
KXX_CODE aomp_SetSpaceFlag() {
    DXF_HDR record{};
    if (KXX_CODE code = dxfi_GetFromHeaderStack(0, &record); code != 0) return code;
    if (aotx__IsPaperOptionSet() && aotx__IsExplodeOptionSet()) record.space = 1;
    olm_AddObject(0, dxfi__HeaderStack, OLM_FIRST, &record);
    return 0;
}

KXX_CODE aomp_MatrixToDXFExtVect(const double* matrix, double* extrusion) {
    const double z[3] = {0.0, 0.0, 1.0};
    return gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, matrix, z, extrusion);
}

MDA_PTR aomp_IsDuplicateEntity(int element) {
    // The second half of a found record is the entity already made; 0 means none.
    const std::int32_t key[2] = {element, 0};
    const auto* found = static_cast<const std::int32_t*>(
        otm_GetObject(OTM_QUIET, aotx__GetXrefTree(), key));
    return found != nullptr ? static_cast<MDA_PTR>(found[1]) : 0;
}
