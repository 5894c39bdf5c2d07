// A model written by its file type word: DXF and DWG through the exchange module, bound by name,
// VRML through the host; any other word refused before anything is written.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/decl/decl.h"
#include "host/mmsession/references.h"
#include "host/model/routines.h"
#include "multimdl/multimdl.h"
#include "scene.h"
#include "session_fixture.h"
#include "vlk_test_paths.h"

namespace {

namespace fs = std::filesystem;

using Mdlwrx = int(const int*, const int*, const char*, const int*, const char*, int*, std::size_t, std::size_t);

constexpr const char* kDrawing =
    "model 100000 1\n"
    "draft A3\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -500 500 -400 400\n"
    "dline 0 0 10 10 colour=2\n"
    "dline 0 10 10 0 layer=7\n"
    "dcircle 5 5 2 0 360\n";

using mmdl_test::slurp;

// What a command prints, its errors with it.
std::string output(const std::string& command) {
    std::string text;
    if (std::FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
        ::pclose(p);
    }
    return text;
}

class ModelExport : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        char tmpl[] = "/tmp/mmdl-export-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ::setenv("KXELIB_TMP", dir_.c_str(), 1);
        ::setenv("VLKDXF_DATA", kVlkdxfDir, 1);
        // The shipped declarations, with the exchange's log in the test's folder.
        const fs::path decl = dir_ / "test.decl";
        std::ofstream(decl) << slurp(fs::path(kVlkdxfDir) / "vlkdxf.decl")
                            << "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" << dir_.string() << "\"\n";
        ::setenv("VELKA_DECL", decl.c_str(), 1);
        host::decl::reset();
        std::string why;
        auto m = host::model::build(kDrawing, &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
    }
    void TearDown() override {
        ::unsetenv("VELKA_DECL");
        host::decl::reset();
        fs::remove_all(dir_);
        SessionTest::TearDown();
    }
    // MDLWRX on model 1, as the host calls it; gives the result and sets ier.
    int write(const std::string& type, const fs::path& file, int overwrite, int* ier,
              const host::Bound<Mdlwrx>& routine = mdlwrx_) {
        const host::Fixed<8> word(type);
        host::Fixed<1024> name(file.string());
        const int model = 1, length = static_cast<int>(file.string().size());
        return routine(&model, &overwrite, word.data(), &length, name.data(), ier, word.size(), name.size());
    }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename() != "test.decl") out.push_back(e.path().filename().string());
        return out;
    }

    static inline const host::Bound<Mdlwrx> mdlwrx_{"MULTIMDL", "MDLWRX"};
    fs::path dir_;
};

// Each type word: the writer it reaches, what MDLWRX gives and ier, and the start of the file
// written ("" for none).
TEST_F(ModelExport, TheTypeWordPicksTheWriter) {
    struct Case {
        const char* type;
        const char* file;
        int result, ier;
        const char* starts;
    };
    const Case cases[] = {
        {".dxf", "plan.dxf", 0, 0, "  0\nSECTION"},
        // The exchange takes the format from the name, the release from the shipped
        // declarations: 12.
        {".dwg", "plan.dwg", 0, 0, "AC1009"},
        {".wrl", "plan.wrl", 0, 0, "#VRML V2.0 utf8\n"},
        {".DWG", "upper.dwg", 1, 20001, ""},
        {".dxfx", "trailing.dxf", 1, 20001, ""},
        {".wr", "short.wrl", 1, 20001, ""},
        {"dxf", "nopoint.dxf", 1, 20001, ""},
        {"", "blank.dxf", 1, 20001, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        int ier = -1;
        EXPECT_EQ(write(c.type, dir_ / c.file, 0, &ier), c.result);
        EXPECT_EQ(ier, c.ier);
        const bool written = fs::exists(dir_ / c.file);
        EXPECT_EQ(written, *c.starts != '\0');
        if (written) {
            EXPECT_EQ(slurp(dir_ / c.file).rfind(c.starts, 0), 0u);
        }
    }
}

// The writers get a copy of the name as long as they take it: a short field and a length beyond it
// name the file that the field holds.
TEST_F(ModelExport, ANameFieldShorterThanItsLengthIsReadNoFurther) {
    const std::string file = (dir_ / "p.wrl").string();
    const host::Fixed<8> word(".wrl");
    const std::string field = file;  // no padding after the name
    const int model = 1, overwrite = 0, length = 4000;
    int ier = -1;
    const host::Bound<Mdlwrx>& routine = mdlwrx_;
    ASSERT_EQ(routine(&model, &overwrite, word.data(), &length, field.data(), &ier, word.size(), field.size()), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(ModelExport, TheDxfFileOpensWithoutAuditErrors) {
    if (output("/usr/bin/python3 -c 'import ezdxf'") != "") GTEST_SKIP() << "no ezdxf";
    int ier = -1;
    ASSERT_EQ(write(".dxf", dir_ / "plan.dxf", 0, &ier), 0);
    ASSERT_EQ(ier, 0) << slurp(dir_ / "plan.log");
    const std::string view = output(std::string("/usr/bin/python3 ") + kDxfView + " " + (dir_ / "plan.dxf").string());
    EXPECT_NE(view.find("AUDIT 0"), std::string::npos) << view;
    // Both lines where the model has them, the second on its layer, each in its own colour through
    // the colour table (host 2 is DXF red, host 1 white); the circle.
    EXPECT_NE(view.find("LINE layer=0 color=1 ltype=CONTINUOUS invisible=0 (0.000000,0.000000,0.000000) "
                        "(10.000000,10.000000,0.000000)"),
              std::string::npos)
        << view;
    EXPECT_NE(view.find("LINE layer=7 color=7 ltype=CONTINUOUS invisible=0 (0.000000,10.000000,0.000000) "
                        "(10.000000,0.000000,0.000000)"),
              std::string::npos)
        << view;
    EXPECT_NE(view.find("PS CIRCLE layer=0 color=7"), std::string::npos) << view;
}

// The shipped declarations as they are: the run log goes into VLKDXF_LOG, whatever the current
// folder, and the current folder without it.
TEST_F(ModelExport, TheShippedDeclarationsKeepTheRunLogInTheLogFolder) {
    const fs::path logs = dir_ / "logs", cwd = dir_ / "cwd";
    fs::create_directories(logs);
    fs::create_directories(cwd);
    const fs::path was = fs::current_path();
    fs::current_path(cwd);
    ::setenv("VELKA_DECL", (fs::path(kVlkdxfDir) / "vlkdxf.decl").c_str(), 1);
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named);
        if (named) {
            ::setenv("VLKDXF_LOG", logs.c_str(), 1);
        } else {
            ::unsetenv("VLKDXF_LOG");
        }
        host::decl::reset();
        fs::remove(logs / "p.log");
        int ier = -1;
        EXPECT_EQ(write(".dxf", dir_ / "p.dxf", 1, &ier), 0);
        EXPECT_EQ(ier, 0) << host::error_message(ier);
        EXPECT_EQ(fs::exists(logs / "p.log"), named);
        EXPECT_EQ(fs::exists(cwd / "p.log"), !named);
    }
    fs::current_path(was);
}

TEST_F(ModelExport, AnExistingFileIsLeftWithoutLeaveToReplaceIt) {
    for (const char* type : {".dxf", ".wrl"}) {
        SCOPED_TRACE(type);
        const fs::path file = dir_ / (std::string("kept") + type);
        std::ofstream(file) << "kept";
        int ier = 0;
        EXPECT_EQ(write(type, file, 0, &ier), 0) << "the writer was called";
        EXPECT_NE(ier, 0);
        EXPECT_EQ(slurp(file), "kept");
        EXPECT_EQ(write(type, file, 1, &ier), 0);
        EXPECT_EQ(ier, 0) << slurp(dir_ / "kept.log");
        EXPECT_NE(slurp(file), "kept");
    }
}

TEST_F(ModelExport, WithoutTheExchangeModuleNothingIsWritten) {
    // A module path that holds this module and not the exchange.
    const fs::path modules = dir_ / "modules";
    fs::create_directory(modules);
    fs::create_symlink(fs::path(kModuleDir) / "multimdl.so", modules / "multimdl.so");
    const char* saved = std::getenv("VLK_MODULE_PATH");
    const std::string old = saved ? saved : "";
    ::setenv("VLK_MODULE_PATH", modules.c_str(), 1);
    host::binder::reset();
    const host::Bound<Mdlwrx> alone{"MULTIMDL", "MDLWRX"};
    int ier = -1;
    EXPECT_EQ(write(".dxf", dir_ / "plan.dxf", 1, &ier, alone), 1);
    EXPECT_EQ(ier, 4);
    EXPECT_EQ(write(".dwg", dir_ / "plan.dwg", 1, &ier, alone), 1);
    EXPECT_EQ(ier, 4);
    // VRML needs no exchange.
    EXPECT_EQ(write(".wrl", dir_ / "plan.wrl", 1, &ier, alone), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(files(), (std::vector<std::string>{"modules", "plan.wrl"}));
    ::setenv("VLK_MODULE_PATH", old.c_str(), 1);
    host::binder::reset();
    mdlwrx_.unbind();
}

// The preparation of the model comes first; the first host call that fails ends MDLWRX with its
// error, before any writer runs.
TEST_F(ModelExport, AFailedPreparationWritesNothing) {
    for (const char* routine : {"GIDELT", "GIOK", "GIMTAS"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::journal::record(true);
        host::journal::fail(routine, 321);
        int ier = 0;
        EXPECT_EQ(write(".dxf", dir_ / "plan.dxf", 1, &ier), 1);
        EXPECT_EQ(ier, 321);
        EXPECT_EQ(host::journal::count("BNDEXIS"), 0);
    }
    host::journal::reset();
    host::journal::record(true);
    int ier = 0;
    ASSERT_EQ(write(".wrl", dir_ / "plan.wrl", 1, &ier), 0);
    std::vector<std::string> order;
    for (const auto& c : host::journal::calls())
        if (c.routine == "GIDELT" || c.routine == "GIOK" || c.routine == "GIMTAS" || c.routine == "VR1WRI")
            order.push_back(c.routine);
    EXPECT_EQ(order, (std::vector<std::string>{"GIDELT", "GIOK", "GIMTAS", "VR1WRI"}));
    EXPECT_TRUE(fs::exists(dir_ / "plan.wrl"));
    EXPECT_FALSE(fs::exists(dir_ / "plan.dxf"));
}

// The multi-model API's write of a model read into the work area: a file reference is written by
// the type its name ends in, through the same export.
class ApiWrite : public ModelExport {
  protected:
    void SetUp() override {
        ModelExport::SetUp();
        mmdl_test::install_event_routine();
        scene_ = mmdl_test::Scene();
        // A plan whose slab is hatched: the exchange reads a hatch's pattern from the current model.
        std::string why;
        auto plan = host::model::build(kHatchedPlan, &why);
        ASSERT_TRUE(plan) << why;
        const int shape = host::model::next_element(*plan, 0, kShapeType);
        const int pattern = host::model::next_element(*plan, 0, kPatternType);
        host::model::put(1, std::move(plan));
        const int one = 1, hatching = 0;
        int e = 0;
        ASSERT_EQ(gicpsh(&one, &shape, &pattern, &hatching, &e), 0) << host::error_message(e);
        host::mmsession::store("USER", "plan", host::model::image(*host::model::slot(1)));
        std::string ref = "plan";
        int len = 4, reuse = 0, draw = 1, kind = 2, image = 0, ident_len = 0;
        const int options[5] = {};
        char ident[80];
        int ier = 0;
        ASSERT_EQ(read_(&number_, "USER", &len, ref.data(), &reuse, options, kIdentity, &draw, &kind, &image,
                        &model_object_, &ident_len, ident, &ier, 4, ref.size(), sizeof ident),
                  0)
            << host::error_message(ier);
    }
    int write_as(const fs::path& file, int overwrite, int* ier) {
        const std::string place = file.string();
        const int len = static_cast<int>(place.size()), zone = 0;
        return write_(&number_, &zone, "FILE", &len, place.data(), &overwrite, ier, 4, place.size());
    }
    static constexpr double kIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    static constexpr int kShapeType = 102, kPatternType = 1004;
    static constexpr const char* kHatchedPlan =
        "model 100000 1\n"
        "detail TREE\n"
        "bplane 0 0 0 1 0 0 0 1 0\n"
        "dcircle 0 0 3 0 360 layer=7\n"
        "master\n"
        "symbol TREE detail=2\n"
        "pattern SLAB 3 4 0\n"
        "draft SITE\n"
        "bplane 0 0 0 1 0 0 0 1 0\n"
        "view 1 0 0 0 -20 220 140 -20\n"
        "dline 0 0 200 0 layer=1\n"
        "dcircle 150 60 6 0 360 colour=5\n"
        "shape 0 0 polygon 1 100 80 180 80 180 110 100 110 material 0 1 domain 1 form=1\n";
    static inline const host::Bound<decltype(g7mrea)> read_{"MULTIMDL", "G7MREA"};
    static inline const host::Bound<decltype(g7mwri)> write_{"MULTIMDL", "G7MWRI"};
    mmdl_test::Scene scene_;
    int number_ = 5, model_object_ = 0;
};

TEST_F(ApiWrite, AFileReferenceIsWrittenByTheTypeItsNameEndsIn) {
    struct Case {
        const char* file;
        int result, ier;
        const char* starts;  // "" for no file
        const char* message = "";  // the start of the refusal's text
    };
    const Case cases[] = {
        {"plan.dxf", 0, 0, "  0\nSECTION"},
        {"plan.dwg", 0, 0, "AC1009"},
        {"plan.wrl", 0, 0, "#VRML V2.0 utf8\n"},
        {"plan.step", 1, 20001, "", "File type .step is none of \".dxf\", \".dwg\", \".wrl\""},
        // The ending is the type whatever its case.
        {"plan.DXF", 0, 0, "  0\nSECTION"},
        {"plan.Wrl", 0, 0, "#VRML V2.0 utf8\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        int ier = -1;
        EXPECT_EQ(write_as(dir_ / c.file, 0, &ier), c.result);
        EXPECT_EQ(ier, c.ier);
        if (*c.message != '\0') {
            EXPECT_EQ(host::error_message(ier), c.message);
        }
        const bool written = fs::exists(dir_ / c.file);
        EXPECT_EQ(written, *c.starts != '\0');
        if (written) {
            EXPECT_EQ(slurp(dir_ / c.file).rfind(c.starts, 0), 0u);
        }
        EXPECT_EQ(host::mmsession::open_brackets(), 0);
    }
}

TEST_F(ApiWrite, AnExistingFileIsLeftUntouchedWithoutOverwrite) {
    for (const char* file : {"kept.dxf", "kept.wrl"}) {
        SCOPED_TRACE(file);
        std::ofstream(dir_ / file) << "kept";
        int ier = 0;
        EXPECT_EQ(write_as(dir_ / file, 0, &ier), 1);
        EXPECT_NE(ier, 0);
        EXPECT_EQ(slurp(dir_ / file), "kept");
        EXPECT_EQ(write_as(dir_ / file, 1, &ier), 0) << host::error_message(ier);
        EXPECT_NE(slurp(dir_ / file), "kept");
    }
}

TEST_F(ApiWrite, WithoutTheExchangeModuleNoDxfIsWritten) {
    const fs::path modules = dir_ / "modules";
    fs::create_directory(modules);
    fs::create_symlink(fs::path(kModuleDir) / "multimdl.so", modules / "multimdl.so");
    const char* saved = std::getenv("VLK_MODULE_PATH");
    const std::string old = saved ? saved : "";
    ::setenv("VLK_MODULE_PATH", modules.c_str(), 1);
    host::binder::reset();
    read_.unbind();
    write_.unbind();
    int ier = -1;
    EXPECT_EQ(write_as(dir_ / "plan.dxf", 1, &ier), 1);
    EXPECT_EQ(ier, 4);
    EXPECT_FALSE(fs::exists(dir_ / "plan.dxf"));
    ::setenv("VLK_MODULE_PATH", old.c_str(), 1);
    host::binder::reset();
    read_.unbind();
    write_.unbind();
}


// The kinds of the entities a DXF file holds, in their order.
std::string entities_of(const std::string& dxf) {
    std::istringstream in(dxf);
    std::string code, value, out;
    bool inside = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        const auto digits = code.find_first_not_of(' ');
        if (digits == std::string::npos || (code.substr(digits) != "0" && code.substr(digits) != "2")) continue;
        if (code.substr(digits) == "2") {
            inside = inside || value == "ENTITIES";
        } else if (value == "ENDSEC") {
            inside = false;
        } else if (inside) {
            out += value + ' ';
        }
    }
    return out;
}

// The session writes the model read into it, not the work area's own model nor the meta model: the
// file holds what the model's own export writes, hatch included.
TEST_F(ApiWrite, TheFileHoldsTheElementsOfTheModelRead) {
    for (const char* type : {".dxf", ".wrl"}) {
        SCOPED_TRACE(type);
        const fs::path direct = dir_ / (std::string("direct") + type), session = dir_ / (std::string("session") + type);
        int ier = -1;
        ASSERT_EQ(write(type, direct, 0, &ier), 0);
        ASSERT_EQ(ier, 0);
        ASSERT_EQ(write_as(session, 0, &ier), 0) << host::error_message(ier);
        if (std::string(type) == ".dxf") {
            EXPECT_EQ(entities_of(slurp(session)), "CIRCLE LINE INSERT ") << slurp(dir_ / "session.log");
            EXPECT_EQ(entities_of(slurp(session)), entities_of(slurp(direct)));
        } else {
            EXPECT_EQ(slurp(session), slurp(direct));
        }
    }
    // The host's own format: the file is the model's image.
    const fs::path native = dir_ / "session.vlm";
    int ier = -1;
    ASSERT_EQ(write_as(native, 0, &ier), 0) << host::error_message(ier);
    std::string why;
    const auto back = host::model::read_file(native.string(), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_TRUE(host::model::image(*back) == host::model::image(*host::model::slot(1)));
}

// A host call of the write that fails leaves the session as it was: the model's origin while no
// file was written, no bracket or descriptor area open; a write that went through moved the origin.
TEST_F(ApiWrite, AFailingCallOfTheWriteLeavesTheSessionAsItWas) {
    const int key = host::mmsession::kMetaModel;
    int zone = 0, own = 0;
    ASSERT_EQ(gmares(&key, &model_object_, &zone, &own), 0);
    const auto origin = host::mmsession::description(zone, 20);
    const fs::path file = dir_ / "failing.dxf";
    host::journal::reset();
    host::journal::record(true);
    int ier = -1;
    ASSERT_EQ(write_as(dir_ / "first.dxf", 1, &ier), 0) << host::error_message(ier);
    std::vector<std::string> routines;
    for (const auto& c : host::journal::calls())
        // A mark that cannot be closed stays open: the host's own fault, not the write's.
        if (c.routine != "LDMWOK" && c.routine != "LDMWFIN" &&
            std::find(routines.begin(), routines.end(), c.routine) == routines.end())
            routines.push_back(c.routine);
    ASSERT_GT(routines.size(), 10u);
    // Back to the origin read, for each run to start from.
    const std::string back = "plan";
    const int len = int(back.size()), overwrite = 1, none = 0;
    for (const std::string& routine : routines) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        ASSERT_EQ(write_(&number_, &none, "USER", &len, back.data(), &overwrite, &ier, 4, back.size()), 0);
        ASSERT_EQ(host::mmsession::description(zone, 20), origin);
        fs::remove(file);
        const int areas = host::mmsession::open_descriptor_areas(), brackets = host::mmsession::open_brackets();
        host::journal::fail(routine, 77);
        const int r = write_as(file, 1, &ier);
        EXPECT_EQ(host::mmsession::open_brackets(), brackets);
        // A failing end of an area leaves that area as it was.
        if (routine != "MDAEND") {
            EXPECT_EQ(host::mmsession::open_descriptor_areas(), areas);
        }
        if (r != 0 || ier != 0) {
            // Once the file is there its place is the origin, even when what follows fails.
            if (!fs::exists(file)) {
                EXPECT_EQ(host::mmsession::description(zone, 20), origin);
            }
        } else {
            EXPECT_TRUE(fs::exists(file));
            EXPECT_NE(host::mmsession::description(zone, 20), origin);
        }
    }
}

}  // namespace
