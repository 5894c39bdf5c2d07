// The free-part conversion command on the ship fixture: what is converted, in which order, what
// the result lists and the FREESTR report say, and what is deleted at the end.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/model/model.h"
#include "host/ship/plate_family.h"
#include "hulfreep/tests/conversion_fakes.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

namespace fs = std::filesystem;

const host::Bound<int(const int*, const int*, int*, int*, int*)> j70clas{"HULFREEP", "J70CLAS"};

// What the part conversions called from the command do in these tests, and what they saw.
struct Conversions {
    std::vector<int> converted;                // parts given to the conversion of one part, in order
    std::map<int, int> replacement;            // part -> new object that replaces it
    std::set<int> failing;                     // parts whose conversion fails
    std::vector<int> split;                    // plates given to the split
    std::map<int, std::vector<int>> pieces;    // plate -> pieces it is split into
    std::vector<int> finished;                 // pieces finished after the split
};
Conversions& seen() {
    static Conversions c;
    return c;
}


int fake_libr(const int* model, int* part, int* solid, int* ier) {
    (void)model;
    seen().converted.push_back(*part);
    *solid = 0;
    if (seen().failing.count(*part)) return host::fail(ier, 4711);
    if (auto it = seen().replacement.find(*part); it != seen().replacement.end()) *part = it->second;
    *solid = 9000 + *part;
    *ier = 0;
    return 0;
}

int fake_cvp(const int* model, const int* plate, int* pieces, int* designations, int* names, int* ier) {
    (void)model;
    seen().split.push_back(*plate);
    *pieces = *designations = *names = 0;
    if (seen().failing.count(*plate)) return host::fail(ier, 4712);
    const int four = 4, sixteen = 16, wide = 72;
    gusini(&four, pieces, ier);
    gusini(&sixteen, designations, ier);
    gusini(&wide, names, ier);
    for (int piece : seen().pieces[*plate]) {
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(piece));
        std::string name = "PIECE " + std::to_string(piece), designation = "D" + std::to_string(piece);
        name.resize(72, ' ');
        designation.resize(16, ' ');
        int at = 0;
        guspus(pieces, w, &at, ier);
        guspus(designations, designation.data(), &at, ier);
        guspus(names, name.data(), &at, ier);
    }
    *ier = 0;
    return 0;
}

int fake_cufp(const int* model, const int* pieces, const int* designations, const int* names, int* ier) {
    (void)model, (void)designations, (void)names;
    int size = 0, n = 0;
    if (*pieces) gusinf(pieces, &size, &n, ier);
    for (int i = 1; i <= n; ++i) {
        unsigned char w[4];
        gusrea(pieces, &i, w, ier);
        seen().finished.push_back(static_cast<int>(host::load_be32(w)));
    }
    *ier = 0;
    return 0;
}

class FreeConversion : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        seen() = Conversions{};
        for (const char* c : {"F2SUBPLA", "F2COVER ", "F2COLLAR", "J7SURSUP", "J7UNSPRF", "J7SPLTRF"})
            objects::define_class(c);
        objects::define_class("F8MEMCUR", "F8MEMPHY");
        host::binder::register_routine("HULFREEP", "SH2LIBR", reinterpret_cast<void*>(&fake_libr));
        host::binder::register_routine("HULFREEP", "SH2CVP", reinterpret_cast<void*>(&fake_cvp));
        host::binder::register_routine("HULFREEP", "SH2CUFP", reinterpret_cast<void*>(&fake_cufp));
        ConversionFakes::install();
        dir_ = fs::path(::testing::TempDir()) /
               ("free_conversion_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        host::decl::load_files();
        ASSERT_TRUE(host::decl::load_text("[VLKAEC]\nVLKAEC.DATA.QWT.PNX.COPY_OUT STRING \"" + dir_.string() + "\"\n"));
    }
    void TearDown() override {
        fs::remove_all(dir_);
        ShipFixture::TearDown();
    }

    // A part the command takes: an object of type "INSTANCE".
    int instance(const char* cls, const char* identifier) {
        int ier = 0;
        const int o = objects::create(kModel, cls, &ier, "INSTANCE", {}, identifier);
        EXPECT_NE(o, 0) << cls;
        return o;
    }

    struct Run {
        int status = 0, ier = 0;
        std::vector<int> result, failed;
        std::string out;
    };
    Run convert(int selection) {
        Run r;
        int result = -1, failed = -1;
        r.ier = -1;
        ::testing::internal::CaptureStdout();
        r.status = j70clas(&kModel, &selection, &result, &failed, &r.ier);
        r.out = ::testing::internal::GetCapturedStdout();
        r.result = handles(result);
        r.failed = handles(failed);
        free_list(&result);
        free_list(&failed);
        return r;
    }
    Run convert(std::initializer_list<int> parts) {
        int selection = list_of(parts);
        Run r = convert(selection);
        free_list(&selection);
        return r;
    }

    std::vector<std::string> report() const {
        std::ifstream in(dir_ / "FREESTR");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(std::string(host::trim(l)));
        return lines;
    }
    // The report's lines after its seven header lines, blanks at the end dropped.
    std::vector<std::string> body() const {
        auto lines = report();
        return lines.size() > 7 ? std::vector<std::string>(lines.begin() + 7, lines.end()) : lines;
    }
    static int count(const std::vector<int>& v, int x) { return static_cast<int>(std::count(v.begin(), v.end(), x)); }
    static std::size_t at(const std::vector<int>& v, int x) {
        return static_cast<std::size_t>(std::find(v.begin(), v.end(), x) - v.begin());
    }

    fs::path dir_;
};

// No selection fails at once, with the failed list still handed over and nothing written.
TEST_F(FreeConversion, NoSelectionFailsWithItsError) {
    int selection = 0, result = -1, failed = -1, ier = 0;
    EXPECT_EQ(j70clas(&kModel, &selection, &result, &failed, &ier), 1);
    EXPECT_EQ(ier, 1000);
    EXPECT_EQ(result, 0);
    EXPECT_NE(failed, 0);
    EXPECT_TRUE(handles(failed).empty());
    free_list(&failed);
    EXPECT_FALSE(fs::exists(dir_ / "FREESTR"));
}

// Slaves are converted before their masters and a compound's members before the part heading
// it; each part once, however often it was selected; each converted part is reported alone.
TEST_F(FreeConversion, SlavesBeforeMastersEachOnce) {
    const int deck2 = instance("F2BPLATE", "DECK 3");
    const int beam = instance("F8MEMCUR", "DECK 3 BEAM");
    const int bracket2 = instance("F2BPLATE", "BRACKET 3");
    const int web = instance("F8MEMPHY", "COMPOUND WEB");
    const int flange = instance("F8MEMPHY", "COMPOUND FLANGE");
    dependency({{deck2, 1}, {beam, 0}});
    dependency({{beam, 1}, {bracket2, 0}});
    host::ship::set_compound_members(kModel, web, {flange});
    const Run r = convert({deck2, web, beam, deck2, bracket2});
    ASSERT_EQ(r.status, 0) << r.ier;
    const auto& order = seen().converted;
    ASSERT_EQ(order.size(), 5u);
    for (int p : {deck2, beam, bracket2, web, flange}) EXPECT_EQ(count(order, p), 1) << p;
    EXPECT_LT(at(order, bracket2), at(order, beam));
    EXPECT_LT(at(order, beam), at(order, deck2));
    EXPECT_LT(at(order, flange), at(order, web));
    // Part, name, end of part, for each in the order converted.
    std::vector<int> want;
    for (int p : order) want.insert(want.end(), {p, -1});
    EXPECT_EQ(r.result, want);
    EXPECT_TRUE(r.failed.empty());
    const std::map<int, std::string> names = {{deck2, "DECK 3"}, {beam, "DECK 3 BEAM"}, {bracket2, "BRACKET 3"},
                                               {web, "COMPOUND WEB"}, {flange, "COMPOUND FLANGE"}};
    std::vector<std::string> lines;
    for (int p : order)
        lines.insert(lines.end(), {"/ Part :", "/       " + names.at(p), "/       ----> Correctly converted to Free Part",
                                   "/"});
    lines.insert(lines.end(), {"/ Part :", "/", "/", "/ " + std::string(52, '-'), "/",
                               "/     0 part(s) failed during conversion", "/"});
    EXPECT_EQ(body(), lines);
    EXPECT_NE(r.out.find("Processing part  1 / 5"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Processing part  2 /"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace hulfreep_test
