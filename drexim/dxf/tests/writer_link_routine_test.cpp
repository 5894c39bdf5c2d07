// The link routine of a write is handed each entity once it is written, and may change the model
// meanwhile: the entities written after a change see the model as it then is.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dxf/tests/dxf_model_fixture.h"

namespace {

class WriterLinkRoutine : public DxfModelTest {
  protected:
    MDA_PTR AddLine(int model, const char* layer, double x) {
        void* e = nullptr;
        MDA_PTR p = 0;
        EXPECT_EQ(mda_AllocateEntity2(MDA_DEFAULTS, model, DXF_LINE_TF, &e, &p), 0);
        auto* l = static_cast<dxf_line*>(e);
        std::strcpy(l->dxfhdr.lay_name, layer);
        std::strcpy(l->dxfhdr.line_type, "BYLAYER");
        l->dxfhdr.color = 256;
        l->dxfhdr.extrusion[2] = 1.0;
        l->xyzend[0] = x;
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
        return p;
    }
    // The layers of the lines read back from the file, in the order of their end points.
    std::vector<std::string> LineLayers(const std::string& file) {
        const int back = NewDxfModel();
        EXPECT_EQ(dxfi_ParseFile(0, back, file.c_str(), nullptr), 0);
        std::vector<std::pair<double, std::string>> lines;
        for (MDA_PTR p : All(back, DXF_LINE_TFI)) {
            const auto l = Read<dxf_line>(p);
            lines.emplace_back(l.xyzend[0], l.dxfhdr.lay_name);
        }
        std::sort(lines.begin(), lines.end());
        std::vector<std::string> out;
        for (auto& [x, name] : lines) out.push_back(name);
        return out;
    }
};

// What the link routine below does once, at the first line written.
MDA_PTR g_layer = 0;
const char* g_new_name = nullptr;
int g_lines = 0;

void RenameAtFirstLine(MDA_PTR ptr, void*) {
    int type = 0, form = 0;
    if (mda_ReadTypeForm(ptr, &type, &form) != 0 || ddf_MakeTF(type, form) != DXF_LINE_TF) return;
    if (g_lines++ != 0) return;
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, g_layer, &e), 0);
    auto* l = static_cast<dxf_layer_table_data*>(e);
    dxfi__CopyName(l->entry_name, sizeof l->entry_name, g_new_name);
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, g_layer);
}

// A layer renamed by the link routine after the first line: a later line naming its old name is
// on the current layer, one naming its new name on the renamed layer (written under its old name,
// as the layer table was written before).
TEST_F(WriterLinkRoutine, ALayerRenamedMeanwhileIsFoundByItsNewNameOnly) {
    const auto layers = AddLayers(model_, {{"0", 7}, {"A", 1}, {"B", 2}});
    AddLine(model_, "A", 1);
    AddLine(model_, "C", 2);
    AddLine(model_, "A", 3);
    AddLine(model_, "B", 4);
    g_layer = layers[1];
    g_new_name = "C";
    g_lines = 0;
    const std::string out = tmp_ + "/renamed.dxf";
    ASSERT_EQ(dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, model_, out.c_str(), RenameAtFirstLine), 0);
    EXPECT_EQ(g_lines, 4);
    EXPECT_EQ(LineLayers(out), (std::vector<std::string>{"A", "A", "0", "B"}));
}

}  // namespace
