#pragma once
// The ship fixture with what the conversion, flip and validation steps read besides: the
// dialogue variables and panel objects of their tools, solids to convert, a report area, and the
// steps themselves as the registered program's function table gives them.
#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/dialogue/monitor.h"
#include "host/dialogue/program.h"
#include "host/dmhost/dmhost.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/solid_primitives.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/object_groups.h"
#include "host/ship/free_part_validation.h"
#include "host/ship/free_parts.h"
#include "hulfreep/tests/ship_fixture.h"

namespace conversion_test {

namespace dlg = host::dialogue;
namespace fs = std::filesystem;
namespace objects = host::objects;
using Plane = std::array<double, 9>;

using Step5 = int (*)(const int*, const int*, const int*, const int*, const int*);
using Step7 = int (*)(const int*, const int*, const int*, const int*, const int*, const int*, const int*);
using Step2 = int (*)(const int*, const int*);
using Writer = int (*)(const int*, const int*, const char*, std::size_t);

// The address of a step in the registered program's function table.
template <class F>
F step(const char* name) {
    const dlg::Program* p = dlg::program("HULFPDLG");
    if (!p) {
        int ier = 0;
        if (dlg::register_module("HULFPDLG", &ier)) return nullptr;
        p = dlg::program("HULFPDLG");
    }
    for (const dlg::FunctionEntry* e = p->table;; ++e) {
        const std::string n(e->name, strnlen(e->name, sizeof e->name));
        if (n == dlg::kTableEnd) return nullptr;
        if (n == name && e->address) return reinterpret_cast<F>(e->address);
    }
}

// A routine of the module that no dialogue names, by its symbol.
template <class F>
F symbol(const char* name) {
    int ier = 0;
    const host::binder::Module* m = host::binder::load("HULFPDLG", &ier);
    return m ? reinterpret_cast<F>(dlsym(m->handle, name)) : nullptr;
}

// An 80-character report line.
inline std::string line80(std::string s) {
    s.resize(80, ' ');
    return s;
}

class ConversionFixture : public hulfreep_test::ShipFixture {
protected:
    void SetUp() override {
        reset_tools();
        ShipFixture::SetUp();
        for (const char* c : {"F2PLIMIT", "F2PLAGRR", "R6USRPRT", "F2CXLOCR", "J7PLPTY0", "J7CUPTY0", "J7FACTY0",
                              "J7CRVSUP", "J7SURSUP", "F3DGRAPH", "J7UNSPRF", "F2STRUCT"})
            objects::define_class(c);
        objects::define_class("J7DECK01", "J7PLPTY0");
        objects::define_group("F2THICKN", {{"F2THICKN", objects::Type::kDouble, 0},
                                           {"F2OREXTR", objects::Type::kInt, 0}});
        objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 0}});
        objects::define_group("NUMBER", {{"NUMBER", objects::Type::kInt, 0}});
        auto& m = *host::model::slot(kModel);
        const double p[4][3] = {{0, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}, {0, 1000, 0}};
        for (int k = 0; k < 4; ++k) ASSERT_EQ(host::model::make_line(m, p[k], 1, p[(k + 1) % 4], 1, &rect[k]), 0);
        host::kernel::declare("GSOPOB", "", {});
        // The session works in object model 1, as the tools' searches expect.
        objects::select_model(kModel);

        auto& f = dlg::fields();
        f.enter(1);
        for (const char* k : {"COLM_CMP", "COLM_AEC", "COLM_RES", "PART_TY1", "PART_TY2", "COL_LINE", "FILENAME"})
            f.declare(k, 1, {dlg::kText});
        for (const char* k : {"COLM_JEL", "MODE_SEL", "STSE_PIL", "INT_ZERO", "ANA_MODE"})
            f.declare(k, 1, {dlg::kInteger});
        f.declare("EQU_SOL", 1, {dlg::kInteger}).selection = dlg::kMultiSelection;
        for (const char* k : {"BT_SHNU", "BT_SHUF", "BT_SHWB", "BT_SHER", "BT_SHAL", "BT_FOUP", "BT_SHIB", "BT_SHDB",
                              "BT_SHWS", "BT_SHRS"})
            f.declare(k, 1, {});
        for (const char* k : {"CONVERT", "COLM_CMP", "COLM_AEC", "COLM_RES", "COL_LINE"})
            dlg::panels().create("", "FIELD", k);

        // One folder per test and process (other checkouts run the same tests at the same time),
        // with a short name: a file name the tools take has 80 characters at most.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::path(::testing::TempDir()) /
               ("hfp" + std::to_string(std::hash<std::string>{}(test) % 100000) + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        setenv("VELKA_DATE", "2026-05-04 09:30:15", 1);
        objects::checkpoint();
        lists_before_ = host::live_lists();
    }
    void TearDown() override {
        unsetenv("VELKA_DATE");
        fs::remove_all(dir_);
        ShipFixture::TearDown();
        reset_tools();
    }
    static void reset_tools() {
        dlg::fields().clear();
        dlg::panels().clear();
        host::dm::reset();
        host::ship::reset_validation();
        host::objects::reset_object_groups();
        host::kernel::primitives::reset_primitives();
    }

    // The report area declared on the test's folder.
    void declare_area() {
        host::decl::reset();
        host::decl::load_files();
        ASSERT_TRUE(host::decl::load_text("[VLKAEC]\nVLKAEC.DATA.QWT.PNX.COPY_OUT STRING \"" + dir_.string() + "\"\n"));
    }
    std::vector<std::string> member(const char* name) const {
        std::ifstream in(dir_ / name);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    static int id(const char* key) { return dlg::fields().by_key(key)->id; }
    static dlg::Field& field(const char* key) { return *dlg::fields().by_key(key); }
    static std::vector<std::string> texts(const char* key) {
        std::vector<std::string> out;
        for (const auto& v : field(key).values) out.push_back(std::string(host::rtrim(v.text)));
        return out;
    }
    static std::vector<int> integers(const char* key) {
        std::vector<int> out;
        for (const auto& v : field(key).values) out.push_back(v.integer);
        return out;
    }
    static void set_integer(const char* key, int value) {
        field(key).values.assign(1, dlg::Value{dlg::kInteger, value, 0, {}});
    }
    static void set_text(const char* key, const std::string& text) {
        field(key).values.assign(1, dlg::Value{dlg::kText, 0, 0, text});
    }
    static void pick(const std::vector<int>& elements) {
        auto& f = field("EQU_SOL");
        f.values.clear();
        for (int e : elements) f.values.push_back(dlg::Value{dlg::kInteger, e, 0, {}});
    }
    static void press(const char* button) { ++field(button).events; }
    static std::vector<std::string> messages() { return host::dm::monitor_lines(); }

    // A solid of one prism of the rectangle between the planes z = 0 and z = thickness, named.
    int prism(const char* name, double thickness = 12) {
        int solid = 0;
        EXPECT_EQ(host::kernel::solids::make_solid(kModel, &solid), 0);
        std::array<int, 2> faces{};
        const Plane bottom{0, 1, 0, 0, 0, 1, 0, 0, 0}, top{0, 1, 0, 0, 0, 1, thickness, 0, 0};
        EXPECT_EQ(host::kernel::solids::add_prism(kModel, solid, rect, {0, 0, 1}, bottom, top, bottom, 0.01, &faces), 0);
        // The host's solids are of the solid form 2; the kernel's store makes them of form 1.
        host::model::set16(host::model::record(*host::model::slot(kModel), solid)[0], 2, 2);
        name_element(solid, name);
        return solid;
    }
    static void name_element(int element, const std::string& name) {
        int ier = 0;
        const int length = int(name.size());
        EXPECT_EQ(gicide(&kModel, &element, &length, name.data(), &ier, name.size()), 0);
    }
    // A named solid made the part's geometry.
    int geometry(int part, const char* name) {
        const int solid = prism(name);
        host::ship::set_geometry_word(kModel, part, solid);
        return solid;
    }
    // A structure object holding a solid as its geometry.
    int holder(const char* cls, int solid, const char* identifier = "") {
        const int o = object(cls, identifier);
        objects::attach({kModel, o}, solid);
        host::ship::set_geometry_word(kModel, o, solid);
        return o;
    }
    static bool highlighted(int element) { return host::model::highlighted(*host::model::slot(kModel), element); }

    std::array<int, 4> rect{};
    fs::path dir_;
};

}  // namespace conversion_test
