// The fixture of the export mapping tests: a host model of the test's making put as model 1 and
// a started translator run with the shipped tables, whose export driver's trees are made.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "aomp/aomp.h"
#include "aotx/aotx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxfi.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"
#include "vlk_test_paths.h"

namespace {

inline std::string g_said;

class ExportMappingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/aomp-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ::setenv("KXELIB_TMP", dir_.c_str(), 1);
        g_said.clear();
        mpm__Output = [](const char* text, std::FILE*) {
            g_said += text;
            return 0;
        };
        host::model::clear_all();
        guerjo();
    }
    void TearDown() override {
        if (started_) {
            aotx_Terminate();
            axtx_Terminate();
        }
        mpm__Output = nullptr;
        mpm__Option = 0;
        host::model::clear_all();
        guerjo();
        std::filesystem::remove_all(dir_);
        ::unsetenv("KXELIB_TMP");
    }
    // Builds host model 1 from `drawing` and starts an export run with the shipped tables and
    // `general` and `exports` lines in their sections; the export driver's trees are made.
    void Start(const std::string& drawing, const std::string& general = "",
               const std::string& exports = "") {
        std::string why;
        auto m = host::model::build(drawing, &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
        axtx_VlkModel = 1;
        axtx_Deallocate = 0;
        const std::string data = kVlkdxfDir;
        const std::string cfg = dir_ + "/run.cfg";
        std::ofstream(cfg) << "velka_initialize_parameters:\n dlname = \"" << dir_ << "\";\n"
                           << "velka_general_parameters:\n direction = \"export\";\n"
                           << " exchange_file = \"" << dir_ << "/out.dxf\";\n"
                           << " color_table = \"" << data << "/color.tab\";\n"
                           << " line_type_table = \"" << data << "/line_type.tab\";\n"
                           << " character_font_table = \"" << data << "/character_font.tab\";\n"
                           << " layer_table = \"" << data << "/layer.tab\";\n"
                           << " pattern_table = \"" << data << "/pattern.tab\";\n"
                           << general << "\n"
                           << "velka_export_parameters:\n dxf_start_model = \"" << data
                           << "/start.dxf\";\n"
                           << exports << "\n";
        const char* argv[] = {"vlkdxf", cfg.c_str()};
        ASSERT_EQ(axtx_Initialize(2, argv), 0) << g_said;
        started_ = true;
        ASSERT_EQ(aotx_Initialize(), 0) << g_said;
    }
    // The placement matrix of the element being mapped.
    static void Place(const double (&m)[12]) { std::memcpy(axtx_MapInfo->user, m, sizeof m); }
    // The handles the mapping routines listed, in order.
    static std::vector<MDA_PTR> Made() {
        std::vector<MDA_PTR> out;
        axtx_MapInfo->cursor = 0;
        while (auto* p = static_cast<MDA_PTR*>(olm_CycleList(0, axtx_MapInfo))) out.push_back(*p);
        return out;
    }
    template <class T>
    static T Read(MDA_PTR ptr) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, ptr, &e), 0);
        T copy{};
        if (e != nullptr) std::memcpy(static_cast<void*>(&copy), e, sizeof(T));
        mda_UnlockEntity(0, ptr);
        return copy;
    }
    static MDA_TF KindOf(MDA_PTR ptr) {
        int type = 0, form = 0;
        mda_ReadTypeForm(ptr, &type, &form);
        return ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form));
    }
    std::string dir_;
    bool started_ = false;
};

constexpr const char* kHead = "model 100000 10\ntolerances 0.1 0.001 100000 0.03 20\ndraft A\n"
                              "bplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n";

}  // namespace
