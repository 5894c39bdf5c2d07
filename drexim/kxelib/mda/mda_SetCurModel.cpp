#include "kxelib/mda/mda_int.h"

KXX_CODE mda_SetCurModel(int model) {
    if (model == mda__CurModelNum) return 0;
    if (model <= 0 || model > kMdaMaxModels) {
        // No current model; the current dictionary stays as it was.
        mda__CurModelNum = 0;
        mda__CurModel = nullptr;
        return 0;
    }
    mda__CurModelNum = model;
    mda__CurModel = &mda__Model[model];
    ddf__Current = mda__CurModel->ddf;
    ddf__ClearTFCache();
    if (mda__CurModel->callbacks.on_current != nullptr) mda__CurModel->callbacks.on_current(model);
    return 0;
}
