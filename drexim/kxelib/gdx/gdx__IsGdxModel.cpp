#include <cstdlib>

#include "kxelib/gdx/gdx_int.h"
#include "kxelib/mda/mda_int.h"

namespace {
// The store refuses a model that is not in use with a posting. Here that is an answer, not an
// error: the refusal is neither counted nor printed, its record leaves the error stack again and
// the last error stays as it was.
bool gdx__ModelInUse(int model, MDA_MODEL_INFO* info) {
    const int option = mpm__Option;
    const KXX_CODE last = mpm__LastError, last_level = mpm__LastErrorLevel;
    const int depth = mpm__ErrorStack != nullptr ? mpm__ErrorStack->count : 0;
    mpm__Option = (option & ~MPM_ISSUENOW) | MPM_NOCOUNT;
    const KXX_CODE rc = mda_GetModelInfo(model, info);
    mpm__Option = option;
    if (rc == 0) return true;
    while (mpm__ErrorStack != nullptr && mpm__ErrorStack->count > depth) {
        auto* record = static_cast<MPM_ERROR_RECORD*>(olm_GetObject(0, mpm__ErrorStack, OLM_FIRST));
        if (record == nullptr) break;
        std::free(record->text);
        record->text = nullptr;
        olm_RemoveObject(0, mpm__ErrorStack, OLM_FIRST);
    }
    mpm__SetGlobal(0, last, last_level);
    return false;
}
}  // namespace

bool gdx__IsGdxModel(int model) {
    if (model < 1 || model > kMdaMaxModels || gdx__DDF == nullptr) return false;
    // A model in use answers by its dictionary alone, read where the store keeps it.
    if (mda__Model[model].in_use) return mda__Model[model].ddf == gdx__DDF;
    MDA_MODEL_INFO info{};
    return gdx__ModelInUse(model, &info) && info.ddf == gdx__DDF;
}
