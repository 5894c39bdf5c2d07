#pragma once
// A started library and DXF layer, with DXF models made the exchange core's way and a geometry
// model for the bridge.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "dxf/dxfi.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/olm/olm.h"

// The whole of a file as written.
inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whether a message of the code, holding the text where one is given, was posted.
inline bool Posted(KXX_CODE code, const char* text = nullptr) {
    if (mpm__ErrorStack == nullptr) return false;
    for (OLM_NODE* n = mpm__ErrorStack->first; n != nullptr; n = n->next) {
        const auto* r = static_cast<MPM_ERROR_RECORD*>(olm_Object(n));
        if (r->code == code && (text == nullptr || std::strstr(r->text, text) != nullptr))
            return true;
    }
    return false;
}

class DxfModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kxedxfXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        tmp_ = pattern;
        ::setenv("KXELIB_TMP", tmp_.c_str(), 1);
        kxx_Initialize();
        mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
        ASSERT_EQ(gdx_Initialize(), 0);
        ASSERT_EQ(dxfi_Initialize(), 0);
        ASSERT_EQ(dxcr_Initialize(0), 0);
        model_ = NewDxfModel();
    }
    void TearDown() override {
        for (int m : models_) mda_FreeModel(0, m);
        dxfi_Terminate();
        kxx_Terminate();
        mpm__Option = 0;
        std::filesystem::remove_all(tmp_);
        ::unsetenv("KXELIB_TMP");
    }

    // The exchange core's allocation of a DXF model (with back pointers, as the export asks).
    int NewDxfModel(int version = kDxfiInitialVersion) {
        MDA_MODEL_INFO info{};
        mda_GetModelDefaults(0, &info);
        std::snprintf(info.name, sizeof info.name, "DXF");
        info.backptrs = 1;
        EXPECT_EQ(dxfi_InitModelInfo(0, &info), 0);
        static_cast<DXFI_MODEL_INFO*>(info.user_data)->version = version;
        int model = 0;
        EXPECT_EQ(mda_AllocateModel(0, &info, &model), 0);
        models_.push_back(model);
        return model;
    }
    int NewGdxModel() {
        MDA_MODEL_INFO info{};
        mda_GetModelDefaults(0, &info);
        gdx_InitModelInfo(0, &info);
        int model = 0;
        EXPECT_EQ(mda_AllocateModel(0, &info, &model), 0);
        gdx_InitTolerances(0, model);
        models_.push_back(model);
        return model;
    }
    void Forget(int model) { std::erase(models_, model); }

    static std::int32_t Count(int model) { return mda__Model[model].entity_count; }
    static int KindCount(int model, int tfi) { return mda__Model[model].entity_lists->counts[tfi]; }
    // Every entity of a kind in the model, in its list's order.
    static std::vector<MDA_PTR> All(int model, int tfi) {
        std::vector<MDA_PTR> out;
        MDA_ENTITY_LIST* lists = mda__Model[model].entity_lists;
        if (lists->counts[tfi] <= 0) return out;
        lists->cursors[tfi] = lists->heads[tfi];
        for (MDA_PTR p = 0; mda_CycleEntityList(lists, tfi, &p) == 0;) out.push_back(p);
        return out;
    }

    // Locks an entity for reading; a copy of its record comes back and the lock is released.
    template <class T>
    static T Read(MDA_PTR ptr) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, ptr, &e), 0);
        T copy{};
        if (e != nullptr) std::memcpy(static_cast<void*>(&copy), e, sizeof(T));
        mda_UnlockEntity(0, ptr);
        return copy;
    }
    // Runs f on the locked entity and releases it (modified).
    template <class T, class F>
    static void With(MDA_PTR ptr, F f) {
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, ptr, &e), 0);
        f(static_cast<T*>(e));
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
    }
    static MDA_TF TF(MDA_PTR ptr) {
        int type = 0, form = 0;
        mda_ReadTypeForm(ptr, &type, &form);
        return ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form));
    }

    // A layer table holding layer entries of the given names and colours.
    std::vector<MDA_PTR> AddLayers(int model, const std::vector<std::pair<const char*, int>>& layers,
                                   const char* line_type = "CONTINUOUS") {
        std::vector<MDA_PTR> entries;
        for (const auto& [name, color] : layers) {
            void* e = nullptr;
            MDA_PTR p = 0;
            EXPECT_EQ(mda_AllocateEntity2(0, model, DXF_LAYER_TABLE_DATA_TF, &e, &p), 0);
            auto* l = static_cast<dxf_layer_table_data*>(e);
            dxfi__CopyName(l->entry_name, sizeof l->entry_name, name);
            dxfi__CopyName(l->line_type, sizeof l->line_type, line_type);
            l->color_num = color;
            l->flag = color < 0 ? 2 : 0;
            mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
            entries.push_back(p);
        }
        void* t = nullptr;
        MDA_PTR tp = 0;
        EXPECT_EQ(mda_AllocateEntity2(0, model, DXF_LAYER_TABLE_TF, &t, &tp), 0);
        auto* table = static_cast<dxf_layer_table*>(t);
        table->num_entries = static_cast<MDA_COUNT>(entries.size());
        mda_Malloc(0, t, entries.size() * sizeof(MDA_PTR), &table->table_data);
        for (std::size_t i = 0; i < entries.size(); ++i) table->table_data[i] = entries[i];
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, tp);
        EXPECT_EQ(mda__SetBackPtrs(0, tp), 0);
        return entries;
    }

    std::string tmp_;
    int model_ = 0;
    std::vector<int> models_;
};
