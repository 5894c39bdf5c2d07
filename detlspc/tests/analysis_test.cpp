// ANALYZE run from scripts: the report in zone 3 of the details a detail uses and of those that
// use it, with the library header of a detail from a library, and the report written again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "detlspc/detlspc.h"
#include "host/dialogue/detail_space.h"
#include "host/dialogue/report_zone.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

namespace ds = host::detail_space;
namespace hm = host::model;

// EDGE (2), DECK (4) holding three dittos of EDGE, HULL (6) holding one ditto of DECK; added by the
// fixture as elements 8 to 11.
constexpr const char* kAnalysisModel = R"(model 100000 1
detail EDGE form=4
point 1 2 3
master
detail DECK form=4
point 0 0 0
master
detail HULL form=4
point 5 5 5
master
point 100 200 300
)";

using Lines = std::vector<std::string>;

class AnalysisRun : public ::testing::Test {
protected:
    void SetUp() override {
        hm::clear_all();
        host::journal::reset();
        std::string why;
        auto m = hm::build(kAnalysisModel, &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
        for (auto [of, in] : {std::pair{2, 4}, {2, 4}, {2, 4}, {4, 6}}) {
            std::array<hm::Word, 13> ditto{};
            hm::set32(ditto[0], 0, of);
            for (int k : {1, 5, 9}) hm::set_real(ditto[std::size_t(k)], 1.0);
            int made = 0;
            ASSERT_EQ(hm::add_element_in(model(), hm::kind::kSpaceDitto, 1, ditto, in, 0, &made), 0);
        }
    }
    void TearDown() override {
        hm::clear_all();
        host::journal::reset();
    }
    hm::Model& model() { return *hm::slot(1); }
    // The report lines of the run, from the first template on.
    Lines report(const std::string& script) {
        int ier = 0;
        ds::run(&fdet3d, "item 1 7\n" + script, "test", &ier);
        EXPECT_EQ(ier, 0);
        const auto& z = ds::report_zone_lines();
        const auto at = std::find_if(z.begin(), z.end(), [](const std::string& l) { return l.starts_with("TEMPLATE") || l == "WRITE 1"; });
        return Lines(at, z.end());
    }
};

TEST_F(AnalysisRun, ReportsTheDetailsUsedAndUsing) {
    struct Case {
        const char* detail;
        Lines lines;
    };
    const Case cases[] = {
        {"DECK",
         {"TEMPLATE ZTD3TUDB 8 1 9", "WRITE 1", "ITEM 1 \"DECK\"", "ITEM 3 \"EDGE\" 3 0", "WRITE 2", "ITEM 0",
          "TEMPLATE ZTD3TURB 8 1 9", "WRITE 1", "ITEM 1 \"DECK\"", "ITEM 3 \"HULL\" 1 0", "WRITE 2", "ITEM 0", "OFF 3"}},
        {"EDGE",
         {"WRITE 1", "TEMPLATE ZTD2TUD1 1 1 3", "ITEM 1 \"EDGE\"", "TEMPLATE ZTD3TURB 8 1 9", "WRITE 1",
          "ITEM 1 \"EDGE\"", "ITEM 3 \"DECK\" 3 0", "WRITE 2", "ITEM 0", "OFF 3"}},
        {"HULL",
         {"TEMPLATE ZTD3TUDB 8 1 9", "WRITE 1", "ITEM 1 \"HULL\"", "ITEM 3 \"DECK\" 1 0", "WRITE 2", "ITEM 0",
          "WRITE 1", "TEMPLATE ZTD2TUR1 1 1 4", "ITEM 1 \"HULL\"", "OFF 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        SetUp();
        EXPECT_EQ(report(std::string("name ") + c.detail + "\nitem 1 1\n"), c.lines);
    }
}

TEST_F(AnalysisRun, ADetailFromALibraryGetsItsHeaderAndTheZoneCanAskAgain) {
    std::array<hm::Word, 8> lib{};
    hm::set_text(lib, "EDGE            STEEL PARTS");
    hm::set_element_block(model(), 2, kLibraryBlock, lib);
    const Lines first = report("name EDGE\n");
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0], "WRITE 1");
    EXPECT_EQ(first[1], "TEMPLATE ZTD2TLIB 1 1 4");
    EXPECT_EQ(first[2], "ITEM 1 \"STEEL PARTS\"");
    // Asked for line 5, the zone gets the same report from the table kept in travai.
    const std::size_t before = ds::report_zone_lines().size();
    ASSERT_EQ(ds::report_zone_ask_line(5), 0);
    const auto& z = ds::report_zone_lines();
    EXPECT_EQ(z[before], "LINE 5");
    EXPECT_EQ(Lines(z.begin() + long(before) + 1, z.end()), first);
}

TEST_F(AnalysisRun, ARefusedLineEndsTheReportAndWorkspaceModeReturnsToDetails) {
    report("name DECK\n");
    const auto items = [] {
        const auto& z = ds::report_zone_lines();
        return std::count_if(z.begin(), z.end(), [](const std::string& l) { return l.starts_with("ITEM"); });
    };
    const auto before = items();
    ds::set_report_zone_limit(int(before) + 2);
    EXPECT_EQ(d3tzaf(), 0);
    EXPECT_EQ(items(), before + 2);

    host::journal::record(true);
    report("item 19 2\n");
    EXPECT_EQ(host::journal::count("DETANS"), 1);
    EXPECT_EQ(ds::output().back(), "PROMPT 3: KEY DETAIL NAME OR NUMBER;");  // DETAIL mode again
}

}  // namespace
