// The hardware and software description and the configuration data built from the host's answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "host/capture/capture.h"
#include "host/capture/recorder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "sessrply/areas.h"
#include "sessrply/sessrply.h"

namespace {

std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

class Environment : public ::testing::Test {
protected:
    void SetUp() override {
        sessrply::reset_areas();
        host::recorder::reset();
        host::capture::reset();
        host::journal::reset();
        auto& env = host::recorder::environment();
        env.version1 = "VELKA 2.1";
        env.version2 = "REL 7";
        env.machine_text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
        env.os_code = 5;
        sizes(12800, 2560);
        host::capture::assign("PRJ", "/tmp/prj.file", host::capture::kDefaultMaxBytes, "PROJ.DATA.SET");
    }
    void TearDown() override {
        host::capture::reset();
        host::journal::reset();
    }
    static void sizes(int a, int b) {
        std::string item(8, '\0');
        host::store_be32(item.data(), std::uint32_t(a));
        host::store_be32(item.data() + 4, std::uint32_t(b));
        host::recorder::state().items[1] = item;
    }
    std::string describe() {
        std::string d(160, '#');
        int count = 0, ier = 0;
        EXPECT_EQ(rdccdh(d.data(), &count, &ier, d.size()), 0);
        EXPECT_EQ(count, 8);
        return d;
    }
};

TEST_F(Environment, DescriptionLinesByConsole) {
    struct Case {
        const char* screen_e;
        const char* line3;
        const char* line6;
    };
    for (const Case c : {Case{"V01     ", "PHIGS COL 3D", "HIJKLMNOPQRSTUVWXYZ0"},
                         Case{"X01     ", "5080 COL 3D", "MNOPQRSTUVWXYZ012345"}}) {
        SCOPED_TRACE(c.screen_e);
        host::recorder::environment().screen_e = c.screen_e;
        const std::string d = describe();
        EXPECT_EQ(d.substr(0, 20), pad("VELKA 2.1", 20));
        EXPECT_EQ(d.substr(20, 20), pad("REL 7", 20));
        EXPECT_EQ(d.substr(40, 20), pad(c.line3, 20));
        EXPECT_EQ(d.substr(60, 20), pad("X86  AIX", 20));
        EXPECT_EQ(d.substr(80, 20), pad(c.screen_e, 20));
        EXPECT_EQ(d.substr(100, 20), c.line6);
        EXPECT_EQ(d.substr(120, 20), pad("1280", 20));
        EXPECT_EQ(d.substr(140, 8), " 100  20");
        EXPECT_EQ(d.substr(148), std::string(12, '#'));
        char lines[5 * 20];
        int count = 0, ier = 0;
        ASSERT_EQ(rdrhse(lines, &count, &ier, 20), 0);
        EXPECT_EQ(count, 5);
        EXPECT_EQ(std::string(lines, 100), d.substr(40, 100));
    }
}

TEST_F(Environment, ConfigurationData) {
    struct Case {
        const char* version2;
        int size1;
        const char* product;
        int want1;
    };
    for (const Case c : {Case{"REL 7", 12800, "VELKA", 100}, {"REL DIRECTORY", 1280000, "DIRECTORY", 0},
                         {"REL DIRECTORYX", 1279999, "VELKA", 9999}}) {
        SCOPED_TRACE(c.version2);
        host::recorder::environment().version2 = c.version2;
        sizes(c.size1, 256);
        int ints[3] = {7, 7, 7}, ier = 0;
        char version[20], level[20], product[16], project[80];
        ASSERT_EQ(rdrcda(ints, version, level, product, project, &ier, 20, 20, 16, 80), 0);
        EXPECT_EQ((std::array{ints[0], ints[1], ints[2]}), (std::array{0, c.want1, 2}));
        EXPECT_EQ(std::string(version, 20), pad("VELKA 2.1", 20));
        EXPECT_EQ(std::string(level, 20), pad("V2R1GA", 20));
        EXPECT_EQ(std::string(product, 16), pad(c.product, 16));
        EXPECT_EQ(std::string(project, 80), pad("PROJ.DATA.SET", 80));
    }
}

TEST_F(Environment, HostFailuresGiveOne) {
    for (const char* routine : {"MNTVER", "MNTSCO", "MNTMAC", "RDCINF", "DSNAMB"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 42);
        int ints[3] = {7, 7, 7}, ier = 0;
        char version[20] = {'#'}, level[20], product[16], project[80];
        EXPECT_EQ(rdrcda(ints, version, level, product, project, &ier, 20, 20, 16, 80), 1);
        EXPECT_EQ(ier, 1);
        EXPECT_EQ(ints[0], 0);
        EXPECT_EQ(version[0], ' ');
        host::journal::reset();
    }
    host::capture::reset();  // no project file
    int ints[3], ier = 0;
    char version[20], level[20], product[16], project[80];
    EXPECT_EQ(rdrcda(ints, version, level, product, project, &ier, 20, 20, 16, 80), 1);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// A model written into a library that is also the capture model file.
class ModelReferences : public Environment {
protected:
    void SetUp() override {
        Environment::SetUp();
        host::model::clear_all();
        host::dm::reset();
        dir_ = fs::temp_directory_path() / ("exr_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        ddn_ = host::model::resolve_library(dir_.string());
        ASSERT_FALSE(ddn_.empty());
        ddn_.resize(8, ' ');
        host::model::put(1, host::model::make_model(1000.0, 1.0));
        int slot = 1, zero = 0, ier = 0;
        const std::string name = pad("HULL", 80);
        ASSERT_EQ(gimwri(&slot, ddn_.data(), name.data(), &zero, &zero, &ier, 8, 80), 0) << ier;
        host::capture::assign(ddn_, (dir_ / "lib").string(), host::capture::kDefaultMaxBytes, "MODEL.LIB");
        host::dm::set_library(host::rtrim(ddn_), "MODEL", "MODEL.LIB", dir_ / "lib");
        auto& co1 = sessrply::rdrco1();
        std::memcpy(co1.capture_model_dd, ddn_.data(), 8);
        std::memcpy(co1.project_file, pad("PROJ.DATA.SET", 80).data(), 80);
    }
    void TearDown() override {
        host::model::clear_all();
        host::dm::reset();
        fs::remove_all(dir_);
        Environment::TearDown();
    }
    fs::path dir_;
    std::string ddn_;
};

TEST_F(ModelReferences, CaptureModelLines) {
    for (const bool allocated : {false, true}) {
        SCOPED_TRACE(allocated);
        int ier = 0;
        if (allocated) {
            ASSERT_EQ(gifall("MODEL   ", ddn_.data(), "3", &ier, 8, 8, 1), 0);
        }
        std::string lines(4 * 80, '#');
        const int kind = 0;
        int count = 4;
        const std::string name = pad("HULL", 80);
        ASSERT_EQ(rdrexr(&kind, name.data(), lines.data(), &count, &ier, 80, 80), 0) << ier;
        EXPECT_EQ(count, 4);
        EXPECT_EQ(lines.substr(0, 80), pad("MODEL.LIB", 44) + pad(ddn_, 36));
        EXPECT_EQ(lines.substr(80, 80), name);
        EXPECT_EQ(lines.substr(160, 8), "VLKMDL01");
        const auto* m = host::model::slot(host::model::current());
        char counts[48];
        std::snprintf(counts, sizeof counts, "%5lld%5lld",
                      static_cast<long long>(m->g(host::model::ges::kIndexUsed) - 1),
                      static_cast<long long>(m->g(host::model::ges::kDataUsed) - 1));
        EXPECT_EQ(lines.substr(160 + 64, 10), counts);
        EXPECT_EQ(lines.substr(240, 80), pad("PROJ.DATA.SET", 80));
        // A file allocated before stays allocated; one allocated here is freed.
        EXPECT_EQ(host::dm::library_allocated(host::rtrim(ddn_)), allocated);
        if (allocated) gifres(ddn_.data(), &ier, 8);
    }
}

TEST_F(ModelReferences, FailingStepsGiveOne) {
    for (const char* routine : {"GIFDSN", "GIMVER", "GIFALL", "GIFRES"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 77);
        std::string lines(4 * 80, '#');
        const int kind = 0;
        int count = 4, ier = 0;
        const std::string name = pad("HULL", 80);
        EXPECT_EQ(rdrexr(&kind, name.data(), lines.data(), &count, &ier, 80, 80), 1);
        EXPECT_EQ(ier, 1);
        host::journal::reset();
        // Only a free that failed leaves the file allocated.
        const bool still = host::dm::library_allocated(host::rtrim(ddn_));
        EXPECT_EQ(still, std::string(routine) == "GIFRES");
        if (still) gifres(ddn_.data(), &ier, 8);
    }
}

TEST_F(ModelReferences, ReplayReferences) {
    auto& co1 = sessrply::rdrco1();
    host::capture::assign("FT12F001", (dir_ / "cap").string(), host::capture::kDefaultMaxBytes, "CAPTURE.FILE");
    std::memcpy(co1.replay_dd, "FT12F001", 8);
    std::memcpy(co1.record, pad("SESSION", 80).data(), 80);
    std::memcpy(co1.replay_model_dd, ddn_.data(), 8);
    std::memcpy(co1.replay_model, pad("HULL", 80).data(), 80);
    for (const int option : {0, 1}) {
        co1.replay_options[2] = option;
        std::string lines(4 * 80, '#');
        const int kind = 1;
        int count = 4, ier = 0;
        ASSERT_EQ(rdrexr(&kind, co1.record, lines.data(), &count, &ier, 80, 80), 0);
        EXPECT_EQ(count, option ? 4 : 2);
        EXPECT_EQ(lines.substr(0, 80), pad("CAPTURE.FILE", 80));
        EXPECT_EQ(lines.substr(80, 80), pad("SESSION", 80));
        EXPECT_EQ(lines.substr(160, 80), option ? pad("MODEL.LIB", 80) : std::string(80, ' '));
    }
}

}  // namespace
