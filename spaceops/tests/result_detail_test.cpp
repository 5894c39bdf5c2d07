// The result detail of a selected element, shown through the task module, on SQLite and
// PostgreSQL.
#include <gtest/gtest.h>

#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/dialogue/monitor.h"
#include "host/dmhost/data_areas.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/storage.h"
#include "host/spacereq/tasks.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;
namespace da = host::dmareas;

// Takes no arguments: what it shows comes from the state SetUp leaves in the pool, the field
// store, model 1 and the detail areas.
const host::Bound<decltype(dmdiro)> diro{"SPACEOPS", "DMDIRO"};
// Hides the dmparw that sptest brings in, so the unqualified call in SetUp reaches this one.
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                   "DMPARW"};
// The field's selection, the stored detail and its removal must all use this number; a change in
// one place alone would make the step look for a detail that is not there.
constexpr int kElement = 17;

class ResultDetail : public SpaceSession {
protected:
    // open_structure clears the model store, so host model 1 can be put in only after it.
    void SetUp() override {
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, S_TYPE_REP) VALUES (" + hexs(id("P1")) +
                       ", " + hexs(id("M1")) + ", 'GEOMETRY')"),
                  0);
        commit();
        // Both sizes passed to dmparw include the 2 length bytes that lp puts in front.
        const std::string n = lp("$RESULT_DETAIL"), v = lp("SELECT S_TYPE_REP FROM VELKA_MODEL");
        const int kind = 2;
        int ier = 0;
        ASSERT_EQ(dmparw(&kind, n.data(), v.data(), &ier, n.size(), v.size()), 0) << ier;
        // Host model 1 holds the selected element, whose detail is the stored row (P1, M1).
        host::model::put(1, host::model::make_model(100000.0, 1.0));
        host::dialogue::reset();
        // Field 6 is declared with its selected element before it is entered.
        host::dialogue::fields().declare("ICUESP", 6, {host::dialogue::kInteger}).element = kElement;
        host::dialogue::fields().enter(6);
        // The key stands twice in the row, as coid and compid and again as the two 8-byte columns,
        // and it must match the VELKA_MODEL row inserted above. The area's own table is
        // VELKA_DETAIL, while the text shown is read from VELKA_MODEL.
        da::Row row;
        row.table = env_ + ".VELKA_DETAIL";
        row.coid = id("P1");
        row.compid = id("M1");
        row.columns = {{"$COID", 452, 8, da::fixed(id("P1"), 8), 0}, {"$COMPID", 452, 8, da::fixed(id("M1"), 8), 0}};
        ASSERT_TRUE(da::put(da::Owner::detail, 1, kElement, da::area_of({row})));
    }
    // The areas, fields and information live outside the fixture, so they are emptied here or the
    // next test would start with them. The base class comes last, as it ends the session.
    void TearDown() override {
        da::clear();
        host::dialogue::reset();
        host::dialogue::reset_information();
        SpaceSession::TearDown();
    }
    // Runs the step; the messages it reported.
    std::vector<std::string> run() {
        std::vector<std::string> lines;
        // The sink holds a reference to the local lines, so the old one must be back before run
        // returns. The check on diro is an EXPECT for that reason: a failure still reaches the
        // restoring call.
        auto old = host::set_message_sink([&](std::string_view l) { lines.emplace_back(l); });
        // The step returns 0 in the failure cases too; only the messages tell them apart.
        EXPECT_EQ(diro(), 0);
        host::set_message_sink(old);
        return lines;
    }
};

TEST_P(ResultDetail, ShowsTheStoredRow) {
    const std::size_t lists = host::live_lists();
    const auto lines = run();
    // The streamed lines.front() is evaluated only when the check fails, so an empty vector is not
    // read.
    EXPECT_TRUE(lines.empty()) << lines.front();
    const auto& shown = host::spacereq::shown_rows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(host::rtrim(shown[0]), "GEOMETRY");
    EXPECT_EQ(host::spacereq::shown_lists(), (std::pair<int, int>{1, 1}));
    EXPECT_EQ(host::dialogue::information_list("C_IND_PL"), std::vector<std::string>{id("M1")});
    EXPECT_EQ(host::dialogue::information_text("CUR_ENVI"), env_);
    EXPECT_EQ(host::live_lists(), lists) << "every stack is freed";
}

TEST_P(ResultDetail, FailuresAreReportedAndShowNothing) {
    struct Case {
        const char* what;
        const char* fail;  // a host routine made to fail, or none
        // The case without a routine removes the stored detail, which nothing puts back, so it has
        // to stay last.
        int code;
    } cases[] = {{"display refused", "CSBICR", 75}, {"no selection", "GMISEL", 76}, {"no stored row", nullptr, 21132}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fail) {
            host::journal::fail(c.fail, c.code);
        } else {
            da::remove(da::Owner::detail, 1, kElement);
        }
        host::spacereq::set_master_tables("", "", 0);  // forgets what was shown
        const std::size_t lists = host::live_lists();
        const auto lines = run();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find("Error " + std::to_string(c.code)), std::string::npos) << lines.front();
        EXPECT_TRUE(host::spacereq::shown_rows().empty());
        EXPECT_EQ(host::live_lists(), lists);
        // Drops the pending error, so that the next case starts without it.
        guerjo();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ResultDetail, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
