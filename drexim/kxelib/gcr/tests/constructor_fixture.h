#pragma once
// The GDX model fixture with what the constructor tests ask of the message counts and of a model
// of another dictionary.
#include "kxelib/ddf/tests/test_dictionary.h"
#include "kxelib/gdx/tests/gdx_model_fixture.h"

class ConstructorTest : public GdxModelTest {
  protected:
    // How often a message was posted or issued.
    static int Counted(KXX_CODE code) {
        MPM_ERROR_COUNT key{code, 0, 0, 0};
        const auto* hit =
            static_cast<const MPM_ERROR_COUNT*>(otm_GetObject(OTM_QUIET, mpm__ErrorTree, &key));
        return hit != nullptr ? hit->total : 0;
    }
    // A model of another dictionary.
    int ForeignModel() {
        MDA_MODEL_INFO info{};
        mda_GetModelDefaults(0, &info);
        info.ddf = &tst::kDict;
        int model = 0;
        EXPECT_EQ(mda_AllocateModel(0, &info, &model), 0);
        return model;
    }
};
