// DWG files imported through WG2REA: the kit has them converted to DXF by LibreDWG in a separate
// process and reads that. The host model must hold what ezdxf reads from the converter's DXF
// file; every way the conversion can fail leaves the model as it was, with the exchange error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "import_fixture.h"
#include "spaces_report.h"
#include "vlk_test_paths.h"

namespace {

namespace fs = std::filesystem;

// The sample DWG files of the Debian package z88-data (releases 2000 and 2004).
constexpr const char* kSamples = "/usr/share/z88";

std::string Output(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p.get())) out.append(buf, n);
    return out;
}

// A value that ends at 360 or more is the same angle as that less 360.
double Angle(double a) {
    return a >= 360 ? a - 360 : a;
}

class DwgImport : public import_test::ImportFixture {
  protected:
    DwgImport() : ImportFixture("dwg") {}
    void SetUp() override {
        ImportFixture::SetUp();
        if (HasFatalFailure()) return;
        Declarations("");
        EmptyModel();
        // The conversions' temporary files go to a folder of the test's own, to be seen gone.
        tmp_ = dir_ + "/tmp";
        fs::create_directory(tmp_);
        setenv("TMPDIR", tmp_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TMPDIR");
        unsetenv("VLK_DWG_CONVERTER");
        unsetenv("VLK_DWG_TIMEOUT");
        ImportFixture::TearDown();
    }
    bool TmpEmpty() const { return fs::is_empty(tmp_); }
    // What the test's own run of the converter makes of `dwg`, read by ezdxf.
    std::vector<std::vector<std::string>> Expected(const std::string& dwg) {
        const std::string dxf = dir_ + "/expected.dxf";
        const std::string convert = std::string("node '") + kDwgScript + "' '" + kDwgPackage +
                                    "' '" + dwg + "' '" + dxf + "' >/dev/null";
        EXPECT_EQ(std::system(convert.c_str()), 0) << convert;
        std::istringstream in(Output(std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                     "/dxf_entities.py '" + dxf + "'"));
        std::vector<std::vector<std::string>> rows;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            rows.emplace_back();
            for (std::string w; words >> w;) rows.back().push_back(w);
        }
        return rows;
    }
    std::string tmp_;
};

using Reals = std::vector<double>;

void ExpectSameSets(std::vector<Reals> want, std::vector<Reals> got, const char* what) {
    // Ordered by values rounded well above the tolerance: the last bits of a value read from DWG
    // and of the same value through the converter's DXF text may differ.
    auto key = [](const Reals& v) {
        std::vector<long long> k;
        for (double x : v) k.push_back(std::llround(x * 1e6));
        return k;
    };
    auto byKey = [&](const Reals& a, const Reals& b) { return key(a) < key(b); };
    std::sort(want.begin(), want.end(), byKey);
    std::sort(got.begin(), got.end(), byKey);
    ASSERT_EQ(want.size(), got.size()) << what;
    for (std::size_t k = 0; k < want.size(); ++k) {
        ASSERT_EQ(want[k].size(), got[k].size()) << what << " " << k;
        for (std::size_t c = 0; c < want[k].size(); ++c)
            EXPECT_NEAR(want[k][c], got[k][c], 1e-9) << what << " " << k << " value " << c;
    }
}

// Each sample on its own, so that they run side by side.
class DwgSample : public DwgImport, public testing::WithParamInterface<const char*> {};

TEST_P(DwgSample, HoldsTheLinesArcsPointsAndTextsOfItsConvertedDrawing) {
    const std::string dwg = std::string(kSamples) + "/" + GetParam() + ".dwg";
    ASSERT_TRUE(fs::exists(dwg)) << "the DWG samples of z88-data are missing (scripts/deps installs them)";
    {
        std::vector<Reals> lines, points, arcs;
        std::size_t texts = 0;
        for (const auto& row : Expected(dwg)) {
            Reals v;
            for (std::size_t k = 1; k < row.size(); ++k) v.push_back(std::stod(row[k]));
            if (row[0] == "line") lines.push_back(v);
            // A text is imported as a point at its place with the text's data beside it.
            if (row[0] == "point" || row[0] == "text") points.push_back(v);
            if (row[0] == "text") ++texts;
            if (row[0] == "arc") arcs.push_back({v[0], v[1], v[2], v[3], v[4], Angle(v[5])});
        }
        ASSERT_FALSE(lines.empty());
        EmptyModel();
        const std::string base = fs::path(dwg).stem().string();
        testing::internal::CaptureStdout();
        const int ier = Import(dwg);
        const std::string console = testing::internal::GetCapturedStdout();
        ASSERT_EQ(ier, 0) << Log(base);

        std::vector<Reals> gotLines, gotPoints, gotArcs;
        for (const import_test::Element& e : Imported())
            (e.kind == "line" ? gotLines : gotPoints).push_back(e.xyz);
        std::size_t gotTexts = 0;
        using namespace host::model;
        import_test::ForEachElement(*slot(1), [&](const Header& h, auto v) {
            if (h.type == kind::kCircle)
                gotArcs.push_back({v(9), v(10), v(11), v(12), v(13), Angle(v(14))});
            if (h.type == kind::kAnnotationData) ++gotTexts;
        });
        ExpectSameSets(lines, gotLines, "lines");
        ExpectSameSets(points, gotPoints, "points");
        ExpectSameSets(arcs, gotArcs, "arcs");
        EXPECT_EQ(texts, gotTexts);

        // A 2004 file is read through the converter, and the run log names the DWG release read
        // and the converter's release; a 2000 file is read by the kit itself.
        const std::string log = Log(base);
        // Every entity of the spaces of the converted drawing is made or named.
        std::string why;
        EXPECT_EQ(spaces_report::Reported(Slurp(dir_ + "/" + base + ".log"), &why),
                  spaces_report::Peer(dir_ + "/expected.dxf"))
            << why;
        const std::string release = dwg.find("b16_n") != std::string::npos ? "AC1018" : "AC1015";
        if (release == "AC1018") {
            EXPECT_NE(log.find("DWG file read through a converter: release " + release), std::string::npos)
                << log;
            EXPECT_NE(log.find("(libredwg-web 0.7.14)"), std::string::npos) << log;
            EXPECT_NE(console.find("DWG file read through a converter"), std::string::npos);
            // How the file was read is no failure.
            EXPECT_NE(log.find("*** Warning (DXFI_TRELLIFORM_ERR) *** File of a release newer"), std::string::npos)
                << log;
        } else {
            EXPECT_EQ(log.find("through a converter"), std::string::npos) << log;
        }
        EXPECT_EQ(log.find("*** Error (DXFI_TRELLIFORM_ERR)"), std::string::npos) << log;
        EXPECT_TRUE(TmpEmpty());
        // The kit's errors are those of the converter's DXF file read as such: a release newer
        // than the kit's is one for a 2004 file.
        EmptyModel();
        testing::internal::CaptureStdout();
        ASSERT_EQ(Import(dir_ + "/expected.dxf"), 0);
        testing::internal::GetCapturedStdout();
        auto errors = [](const std::string& text) {
            std::size_t n = 0;
            for (std::size_t at = text.find("TRELLIFORM"); at != std::string::npos;
                 at = text.find("TRELLIFORM", at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(errors(log), errors(Log("expected"))) << log;
        EXPECT_EQ(log.find("newer than the toolkit's") != std::string::npos, release == "AC1018") << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Z88, DwgSample,
                         testing::Values("b16_n", "b16step1", "b16step2", "b16step3", "b16step4",
                                         "b16step5"));

TEST_F(DwgImport, FilesAndConvertersThatFailLeaveTheModelAloneWithinTheLimit) {
    std::string good;
    {
        std::ifstream src(std::string(kSamples) + "/b16step1.dwg", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(src), {});
    }
    ASSERT_EQ(good.substr(0, 6), "AC1015");
    // A file the converter reads.
    std::string newer;
    {
        std::ifstream src(std::string(kSamples) + "/b16_n.dwg", std::ios::binary);
        newer.assign(std::istreambuf_iterator<char>(src), {});
    }
    ASSERT_EQ(newer.substr(0, 6), "AC1018");
    std::string damaged = good;
    // The locator of the header section points past the end of the file.
    for (int k = 0; k < 4; ++k) damaged[0x1a + k] = k == 3 ? '\x7f' : '\xf0';
    // The bytes of the object map section (its locator is the third) no longer match their CRC.
    std::string garbled = good;
    std::uint32_t map = 0;
    for (int k = 3; k >= 0; --k) map = map << 8 | static_cast<unsigned char>(good[0x2c + k]);
    ASSERT_LT(map + 64, good.size());
    for (std::uint32_t k = map; k < map + 64; ++k) garbled[k] = static_cast<char>(~garbled[k]);

    auto script = [&](const std::string& name, const std::string& body) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    };
    const struct Case {
        const char* name;
        std::string bytes;
        std::string converter;  // empty: the shipped one
        const char* timeout;
        const char* cause;      // what the run log says
    } cases[] = {
        // Release 2000, read by the kit itself.
        {"truncated.dwg", good.substr(0, 3000), "", nullptr, "section 0 lies past the end of the file"},
        {"damaged.dwg", damaged, "", nullptr, "section 0 lies past the end of the file"},
        {"garbled.dwg", garbled, "", nullptr, "the object map is damaged (a page's CRC or size does not match)"},
        {"header-only.dwg", "AC1015 and nothing of a drawing", "", nullptr, "the file ends inside its header"},
        // Release 2004, read through the converter.
        {"truncated-2004.dwg", newer.substr(0, 3000), "", nullptr, "the DWG converter refused the file"},
        {"failing.dwg", newer, script("fail.sh", "echo cannot do it >&2; exit 3"), nullptr,
         "refused the file (exit status 3: cannot do it)"},
        {"sleeping.dwg", newer, script("sleep.sh", "sleep 120"), "2",
         "did not finish within 2 s and was stopped"},
        {"flooding.dwg", newer, script("flood.sh", "head -c 2G /dev/zero > \"$2\""), nullptr,
         "output passed its bound"},
        {"silent.dwg", newer, script("silent.sh", "exit 0"), nullptr, "the converter wrote no DXF file"},
        {"missing.dwg", newer, dir_ + "/no-such-converter", nullptr, "cannot be run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir_ + "/" + c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        if (c.converter.empty()) unsetenv("VLK_DWG_CONVERTER");
        else setenv("VLK_DWG_CONVERTER", c.converter.c_str(), 1);
        if (c.timeout) setenv("VLK_DWG_TIMEOUT", c.timeout, 1);
        else unsetenv("VLK_DWG_TIMEOUT");
        EmptyModel();
        const std::string before = host::model::print(*host::model::slot(1));
        const auto start = std::chrono::steady_clock::now();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int ier = Import(file);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(ier, 19904);
        EXPECT_EQ(host::model::print(*host::model::slot(1)), before);
        // Each refusal ends by itself; only a converter kept past its bound takes minutes.
        EXPECT_LT(seconds, 60.0);
        const std::string log = Log(fs::path(file).stem().string());
        EXPECT_NE(log.find("The DWG file cannot be read."), std::string::npos) << log;
        EXPECT_NE(log.find(c.cause), std::string::npos) << log;
        EXPECT_TRUE(TmpEmpty());
        guerjo();
    }
}

}  // namespace
