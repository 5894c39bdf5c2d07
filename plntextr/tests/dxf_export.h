#pragma once
// The drawing of model 1 exported through the exchange module as a DXF file in a directory of its
// own (the exchange's settings pointed there), and what a command prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "vlk_test_paths.h"

// What a command writes on its standard output and error.
inline std::string command_output(const std::string& command) {
    std::string text;
    if (std::FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
        ::pclose(p);
    }
    return text;
}

inline bool ezdxf_present() { return command_output("/usr/bin/python3 -c 'import ezdxf'").empty(); }

class DxfExport {
  public:
    DxfExport() {
        char tmpl[] = "/tmp/plntextr-dxf-XXXXXX";
        if (::mkdtemp(tmpl) == nullptr) return;
        dir_ = tmpl;
        const std::filesystem::path decl = dir_ / "test.decl";
        std::ifstream in(std::filesystem::path(kVlkdxfDir) / "vlkdxf.decl");
        std::stringstream text;
        text << in.rdbuf();
        std::ofstream(decl) << text.str() << "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" << dir_.string() << "\"\n";
        ::setenv("KXELIB_TMP", dir_.c_str(), 1);
        ::setenv("VLKDXF_DATA", kVlkdxfDir, 1);
        ::setenv("VELKA_DECL", decl.c_str(), 1);
        host::decl::reset();
    }
    ~DxfExport() {
        ::unsetenv("VELKA_DECL");
        ::unsetenv("VLKDXF_DATA");
        ::unsetenv("KXELIB_TMP");
        host::decl::reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    DxfExport(const DxfExport&) = delete;
    DxfExport& operator=(const DxfExport&) = delete;

    // Writes model 1 into the file of that name; the exchange's ier.
    int write(const std::string& leaf) {
        file_ = (dir_ / leaf).string();
        using Wg1wri = int(const int*, const int*, const int*, const char*, int*, std::size_t);
        const host::Bound<Wg1wri> wg1wri{"DREXIM", "WG1WRI"};
        host::Fixed<1024> name(file_);
        const int model = 1, overwrite = 1, length = static_cast<int>(file_.size());
        int ier = -1;
        wg1wri(&model, &overwrite, &length, name.data(), &ier, name.size());
        return ier;
    }
    // What ezdxf reads of the file, one line an entity, then "AUDIT <errors>".
    std::string view() const { return command_output(std::string("/usr/bin/python3 ") + kDxfView + " " + file_); }
    const std::string& file() const { return file_; }
    bool made() const { return !dir_.empty(); }

  private:
    std::filesystem::path dir_;
    std::string file_;
};
