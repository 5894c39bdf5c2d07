// INSERT reads each component's descriptor record as it stands: nothing of the record of an instance
// inserted before stands in for what a later record lacks.
#include "qdbfront/cmdlang/tests/modify_fixture.h"

namespace {

using modtest::B;
using modtest::be32;
using modtest::dbda;
using modtest::instance;
using modtest::kPieceColumns;
using modtest::Modify;
using modtest::Rec;

class InsertDescriptors : public Modify {};

TEST_P(InsertDescriptors, ARecordShortOfItsColumnsTakesNoneOfTheRecordBefore) {
    options({});
    ASSERT_EQ(command(gspins, instance("COI00001", {{"P1", 1}})), 0) << why();
    // The same four columns announced, the last (TXT) cut off the record: TXT is left out of the
    // row, as in a session that inserted nothing before, though the data record holds a text.
    std::string cut = dbda("PIECE", kPieceColumns);
    cut.resize(cut.size() - 44);
    cut.replace(4, 4, be32(int(cut.size())));
    std::vector<Rec> input = instance("COI00002", {{"P3", 3}});
    input[2] = B(cut);
    options({});
    ASSERT_EQ(command(gspins, input), 0) << why();
    EXPECT_EQ(rows("PIECE", "$COID,$COMPID,N,TXT"), (std::vector<std::string>{"COI00001|P1|1|n1", "COI00002|P3|3|-"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, InsertDescriptors, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
