// The DXF model kind in the store: its record, its header entity, the current user record, the
// parse and format entries' refusals and the start and stop of the layer.
#include <fstream>

#include "dxf/tests/dxf_model_fixture.h"

namespace {

using ModelKind = DxfModelTest;

// Allocating a model makes its header in the same step. The header is entity number 1, it is the
// only entity, and it stays locked once. Its address in the user record can therefore be used
// without a further lock.
TEST_F(ModelKind, AllocationMakesTheLockedHeaderAndFreeingTakesItAway) {
    const DXFI_MODEL_INFO* info = dxfi__ModelInfo(model_);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->version, 14);
    EXPECT_EQ(info->file_type, KXX_FT_DXF_TEXT);
    EXPECT_EQ(mda_PtrNumber(info->hdr_ptr), 1u);
    EXPECT_EQ(TF(info->hdr_ptr), DXF_HEADER_TF);
    EXPECT_EQ(mda_LockCount(mda__Entry(info->hdr_ptr)->status), 1u);
    EXPECT_EQ(Count(model_), 1);
    EXPECT_EQ(mda__Model[model_].ddf, &dxfi_ddf);

    // The current user record follows the current model.
    const int other = NewDxfModel();
    EXPECT_EQ(dxfi__CurModelInfo, dxfi__ModelInfo(other));
    mda_SetCurModel(model_);
    EXPECT_EQ(dxfi__CurModelInfo, info);
    mda_SetCurModel(other);
    EXPECT_EQ(mda_FreeModel(0, other), 0);
    Forget(other);
    // Freeing the current model leaves no current record at all. The pointer goes null and does
    // not fall back to model_, so code that reads it after a free must set a current model first.
    EXPECT_EQ(dxfi__CurModelInfo, nullptr);
}

TEST_F(ModelKind, ParseEntryRefusesBadModelsAndModelsThatHoldEntities) {
    const std::string file = tmp_ + "/in.dxf";
    std::ofstream(file) << "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
    const int freed = NewDxfModel();
    mda_FreeModel(0, freed);
    Forget(freed);
    mda_SetCurModel(model_);
    // A negative number, 65 and a number that was valid until its model was freed are all refused,
    // each entry answering with its own code. A refusal may not move the current model, which the
    // last check of the loop sees to.
    for (int bad : {-1, 65, freed}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(dxfi_ParseFile(0, bad, file.c_str(), nullptr), DXFI_INVALID_PARSE_MODEL);
        EXPECT_EQ(dxfi_FormatFile(4, bad, file.c_str(), nullptr), DXFI_INVALID_FORMAT_MODEL);
        EXPECT_EQ(mda__CurModelNum, model_);
    }
    const double a[3] = {0, 0, 0};
    MDA_PTR p = 0;
    ASSERT_EQ(dxcr_Point(0, 0, a, model_, &p), 0);
    const int other = NewDxfModel();
    // The model's callback is called while the newer model is current, so the refusal must come
    // from what model_ holds, the header and one point. The current model has to be the same
    // afterwards.
    EXPECT_EQ(mda__Model[model_].callbacks.parse_file(16, model_, file.c_str(), 0),
              DXFI_MODEL_NOT_EMPTY);
    EXPECT_EQ(mda__CurModelNum, other);
    // With option 8 the reader is reached.
    EXPECT_NE(dxfi_ParseFile(8, model_, file.c_str(), nullptr), DXFI_MODEL_NOT_EMPTY);
    EXPECT_EQ(mda__CurModelNum, other);
}

TEST_F(ModelKind, FormatEntryKeepsAnExistingFileWithoutOverwrite) {
    const std::string file = tmp_ + "/out.dxf";
    std::ofstream(file) << "keep";
    EXPECT_EQ(dxfi_FormatFile(0, model_, file.c_str(), nullptr), DXFI_FILE_EXISTS);
    {
        std::ifstream in(file);
        std::string kept;
        in >> kept;
        EXPECT_EQ(kept, "keep");
    }
    // Here only the objection to the existing file must be gone. Any other result of the write
    // passes.
    EXPECT_NE(dxfi_FormatFile(4, model_, file.c_str(), nullptr), DXFI_FILE_EXISTS);
    // A model that lost its header to a restore holds nothing to format.
    ASSERT_EQ(dxfi__ReleaseHeader(0, model_), 0);
    EXPECT_EQ(Count(model_), 0);
    // File and option are the same as in the call before. Only the entity count has dropped from 1
    // to 0, so the refusal comes from the empty model.
    EXPECT_EQ(dxfi_FormatFile(4, model_, file.c_str(), nullptr), DXFI_MODEL_EMPTY);
}

TEST_F(ModelKind, RestartLeavesTheDefaultHeaderAloneOnTheStack) {
    // The pushed header is a copy of the top one with another layer name. If it outlived a
    // restart, the count would be above 1 or the top would name WALLS instead of 0.
    DXF_HDR pushed{};
    dxfi_GetFromHeaderStack(0, &pushed);
    dxfi__CopyName(pushed.lay_name, sizeof pushed.lay_name, "WALLS");
    olm_AddObject(0, dxfi__HeaderStack, OLM_FIRST, &pushed);
    // This start comes without a stop before it, so the start itself has to drop the pushed
    // header.
    ASSERT_EQ(dxfi_Initialize(), 0);
    EXPECT_EQ(dxfi__HeaderStack->count, 1);
    ASSERT_EQ(dxfi_Terminate(), 0);
    EXPECT_EQ(dxfi__HeaderStack, nullptr);
    ASSERT_EQ(dxfi_Initialize(), 0);
    ASSERT_EQ(dxfi__HeaderStack->count, 1);
    DXF_HDR top{};
    dxfi_GetFromHeaderStack(0, &top);
    EXPECT_STREQ(top.lay_name, "0");
    // The families are registered.
    EXPECT_EQ(kxx__Table[DXFI_ID].count, 11);
    EXPECT_EQ(kxx__Table[DMAP_ID].count, 7);
    EXPECT_EQ(kxx__Table[DGDX_ID].count, 19);
}

}  // namespace
