// What the export tests share: a folder of their own for the files and the log, the exchange's
// shipped tables, a host model put as model 1, and WG1WRI called as the multi-model session calls it.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "vlk_test_paths.h"

namespace export_test {

// The shipped mapping tables, as declaration lines.
constexpr const char* kTables =
    "VLKDXF.GENERAL.COLOR_TABLE STRING \"$VLKDXF_DATA/color.tab\"\n"
    "VLKDXF.GENERAL.LINE_TYPE_TABLE STRING \"$VLKDXF_DATA/line_type.tab\"\n"
    "VLKDXF.GENERAL.CHARACTER_FONT_TABLE STRING \"$VLKDXF_DATA/character_font.tab\"\n"
    "VLKDXF.GENERAL.LAYER_TABLE STRING \"$VLKDXF_DATA/layer.tab\"\n"
    "VLKDXF.GENERAL.PATTERN_TABLE STRING \"$VLKDXF_DATA/pattern.tab\"\n";
constexpr const char* kStartModel =
    "VLKDXF.EXPORT.DXF_START_MODEL STRING \"$VLKDXF_DATA/start.dxf\"\n";

// Everything a command writes, its standard output and error together: what a peer reading the
// written file says of it.
inline std::string Output(const std::string& command) {
    std::string text;
    if (std::FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
        ::pclose(p);
    }
    return text;
}

class ExportFixture : public ::testing::Test {
  protected:
    explicit ExportFixture(const char* prefix) : prefix_(prefix) {}
    void SetUp() override {
        std::string tmpl = "/tmp/drexim-" + prefix_ + "-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        ::setenv("KXELIB_TMP", dir_.c_str(), 1);
        ::setenv("VLKDXF_DATA", kVlkdxfDir, 1);
        host::model::clear_all();
        guerjo();
    }
    void TearDown() override {
        host::model::clear_all();
        host::decl::reset();
        guerjo();
        ::unsetenv("VELKA_DECL");
        std::filesystem::remove_all(dir_);
    }
    // Writes the exchange's declarations (the "[VLKDXF]" section) with `body` after its first line
    // and makes them the ones the host reads.
    void WriteDeclarations(const std::string& body) {
        const std::string file = dir_ + "/test.decl";
        std::ofstream(file) << "# velka-decl v1\n[VLKDXF]\n" << body;
        ::setenv("VELKA_DECL", file.c_str(), 1);
        host::decl::reset();
    }
    // Puts the drawing `text` as model 1.
    void Model(const std::string& text) {
        std::string why;
        auto m = host::model::build(text, &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
    }
    // Runs WG1WRI on model 1 and gives ier.
    static int Export(const std::string& file, int overwrite = 0) {
        static const host::Bound<int(const int*, const int*, const int*, char*, int*, std::size_t)>
            wg1wri{"DREXIM", "WG1WRI"};
        std::array<char, 1024> name{};
        name.fill(' ');
        file.copy(name.data(), file.size());
        const int model = 1, length = static_cast<int>(file.size());
        int ier = -1;
        wg1wri(&model, &overwrite, &length, name.data(), &ier, name.size());
        return ier;
    }
    // A routine of the module DREXIM, loaded through the binder, by its symbol: the batch entries
    // stand in no entry table. Null when there is none.
    static void* ModuleSymbol(const char* symbol) {
        int ier = 0;
        const host::binder::Module* module = host::binder::load("DREXIM", &ier);
        if (module == nullptr) return nullptr;
        void* handle = ::dlopen(module->path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr) return nullptr;
        void* found = ::dlsym(handle, symbol);
        ::dlclose(handle);  // the binder keeps the module loaded
        return found;
    }
    static std::string Slurp(const std::string& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string prefix_;
    std::string dir_;
};

}  // namespace export_test
