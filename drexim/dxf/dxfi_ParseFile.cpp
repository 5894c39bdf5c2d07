#include <cstdlib>

#include "dxf/dnfp.h"
#include "dxf/dxfi.h"
#include "kxelib/mda/mda_int.h"

KXX_CODE dxfi_ParseFile(int options, int model, const char* file, DXFI_ENTITY_FUNC func) {
    if (model < 0 || model > kMdaMaxModels || !mda__Model[model].in_use)
        return DXFI_INVALID_PARSE_MODEL;
    const int saved = mda__CurModelNum;
    mda_SetCurModel(model);
    void* probe = nullptr;
    int kind = 0;
    KXX_CODE rc = 0;
    // The header entity made at allocation does not count.
    if (mda__Model[model].entity_count > 1 && !(options & DXFI_PARSE_NOT_EMPTY)) {
        rc = DXFI_MODEL_NOT_EMPTY;
    } else {
        const int reader_options = options & (DXFI_CONVERT_POLYLINES | DXFI_ONLY_ACAD_XDATA |
                                              DXFI_MULTI_PSPACES | DXFI_AUDIT);
        // A file the probe cannot open is left to the reader, which refuses it by name.
        kxx_GetFileType(0, file, &kind, &probe);
        rc = dnfp_ParseFile(reader_options, file, probe, func);
        if (rc == 0) rc = dxfi_CreateLayerTable(0, model);
    }
    mda_SetCurModel(saved);
    // A file that looks like IGES comes with its end-of-line bytes in a block of their own.
    if (probe != nullptr && kind == KXX_FT_IGES) std::free(static_cast<KXX_FTI_IGES*>(probe)->delimiter);
    std::free(probe);
    return rc;
}
