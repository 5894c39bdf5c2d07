#include "kxelib/gdx/gdx_int.h"
#include "kxelib/mda/mda_int.h"

// The store's model information does not tell a freed model from a live one; the model table
// does.
bool gdx__IsGdxModel(int model) {
    if (model < 1 || model > kMdaMaxModels || gdx__DDF == nullptr) return false;
    const MDA_MODEL& m = mda__Model[model];
    return m.in_use && m.ddf == gdx__DDF;
}
