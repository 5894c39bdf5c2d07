// A started import run over a host model of one drawing: the mapping tables of the test data, the
// import's trees and an attribute stack on the run's mapping record; what the run says is kept in
// g_import_said.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "aimp/aimp.h"
#include "aitx/aitx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxfi.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"
#include "vlk_test_paths.h"

namespace aimp_test {

// Sets up a complete import run around each test and takes it down again. SetUp makes a scratch
// directory, puts a freshly built host model in as model 1, writes a run configuration into the
// directory and starts axtx before aitx. TearDown ends them in the opposite order, with started_
// telling it whether there is a run to end. The message hook adds to the global string from before
// the start, so a failed start can print what was said.
inline std::string g_import_said;

class ImportRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array and not a string literal, since mkdtemp puts the directory's name over
        // the X characters in place.
        char tmpl[] = "/tmp/aimp-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ::setenv("KXELIB_TMP", dir_.c_str(), 1);
        g_import_said.clear();
        mpm__Output = [](const char* text, std::FILE*) {
            g_import_said += text;
            return 0;
        };
        host::model::clear_all();
        guerjo();
        std::string why;
        auto m = host::model::build("model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\n"
                                    "view 1 0 0 0 -500 500 -400 400\n",
                                    &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
        axtx_VlkModel = 1;
        axtx_Deallocate = 0;
        const std::string data = kVlkdxfDir;
        const std::string cfg = dir_ + "/run.cfg";
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before axtx_Initialize is given its path.
        std::ofstream(cfg) << "velka_initialize_parameters:\n dlname = \"" << dir_ << "\";\n"
                           << "velka_general_parameters:\n direction = \"import\";\n"
                           << " color_table = \"" << data << "/color.tab\";\n"
                           << " line_type_table = \"" << data << "/line_type.tab\";\n"
                           << " character_font_table = \"" << data << "/character_font.tab\";\n"
                           << " layer_table = \"" << data << "/layer.tab\";\n"
                           << " pattern_table = \"" << data << "/pattern.tab\";\n"
                           << "velka_import_parameters:\n units = \"mm\";\n curve_tol = 0.1;\n";
        const char* argv[] = {"vlkdxf", cfg.c_str()};
        ASSERT_EQ(axtx_Initialize(2, argv), 0) << g_import_said;
        // Reached only when axtx_Initialize returned 0. A failed ASSERT leaves SetUp early but
        // gtest still calls TearDown, which then skips the terminate calls.
        started_ = true;
        aitx_Initialize();
        EAM_ATTR_INFO attr{};
        dxfi_InitAttrInfo(0, &attr);
        stack_ = eam_AllocateAttrStack(0, &attr);
        aimp__SetAttrStack(axtx_MapInfo, stack_);
    }
    void TearDown() override {
        if (started_) {
            // The mapping record lets go of the stack before it is freed, so the terminate calls
            // below do not find a dangling pointer there.
            aimp__SetAttrStack(axtx_MapInfo, nullptr);
            if (stack_ != nullptr) eam_FreeAttrStack(0, stack_);
            aitx_Terminate();
            axtx_Terminate();
        }
        mpm__Output = nullptr;
        mpm__Option = 0;
        host::model::clear_all();
        guerjo();
        std::filesystem::remove_all(dir_);
        ::unsetenv("KXELIB_TMP");
    }
    std::string dir_;
    bool started_ = false;
    OLM_LIST* stack_ = nullptr;
};

}  // namespace aimp_test
