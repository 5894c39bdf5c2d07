/*
 * Writes a model to a file through dnff, making it current for the call and then putting the
 * caller's current model back.
 */
#include "dxf/dnff.h"
#include "dxf/dxfi.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/ugn/ugn.h"

KXX_CODE dxfi_FormatFile(int options, int model, const char* file, DXFI_ENTITY_FUNC func) {
    if (model < 0 || model > kMdaMaxModels || !mda__Model[model].in_use)
        return DXFI_INVALID_FORMAT_MODEL;
    const int saved = mda__CurModelNum;
    mda_SetCurModel(model);
    KXX_CODE rc = 0;
    // Tested before the file, so an empty model gives DXFI_MODEL_EMPTY even where the file exists.
    if (mda__Model[model].entity_count == 0) {
        rc = DXFI_MODEL_EMPTY;
    } else if (ugn_FileExist(0, file) && !(options & DXFI_FORMAT_OVERWRITE)) {
        rc = DXFI_FILE_EXISTS;
    } else {
        rc = dnff_FormatFile(options & (DXFI_MULTI_PSPACES | DXFI_AUDIT), file, func);
    }
    mda_SetCurModel(saved);
    return rc;
}
