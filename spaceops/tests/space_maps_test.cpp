// Space maps with the volume update, on SQLite and PostgreSQL: a model's map stored with its box, a
// part's map merged from its models' maps, and a map too large stored empty.
#include <gtest/gtest.h>

#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

class SpaceMaps : public SpaceSession {
protected:
    void SetUp() override {
        open_structure("VLKQLMA.CSB_SPACEMAP_ACTIVE LOGICAL TRUE\nVLKQLMA.CSB_VOXEL_SIZE STRING 10.0\n");
        if (IsSkipped() || HasFatalFailure()) return;
        part("LEAF");
        model("LEAF", "M1", {{0, 10, 0, 20, 0, 5}});
        model("LEAF", "M2", {{100, 105, 0, 5, 0, 5}});
        commit();
    }
    // The map stored in a BOUNDING_BOX row, with its VALID and TYPE, as cell boxes.
    struct Stored {
        bool found = false;
        std::string valid, type;
        std::vector<std::vector<int>> cells;
    };
    Stored stored(const std::string& compid) {
        Stored s;
        qdbtest::Da da(3);
        da.type(0, 453, 1);
        da.type(1, 453, 1);
        da.type(2, 457, 32766);
        const int len = int(qdb::sqlda_size(3));
        EXPECT_EQ(pdqtest::dmlabw("DESCRIPTOR", "MAP_BACK", da.get(), &len, pair_, 10, 8, std::size_t(len)), 0);
        EXPECT_EQ(exec("DECLARE MB CURSOR FOR SELECT VALID, TYPE, $DATA FROM " + env_ + ".BOUNDING_BOX WHERE $COID = " +
                       hexs(id("LEAF")) + " AND $COMPID = " + hexs(compid)),
                  0);
        EXPECT_EQ(exec("OPEN MB"), 0);
        if (exec("FETCH MB USING DESCRIPTOR :MAP_BACK") == 0) {
            s.found = true;
            s.valid = std::string(reinterpret_cast<const char*>(da.data(0)), 1);
            s.type = std::string(reinterpret_cast<const char*>(da.data(1)), 1);
            if (da.ind(2) >= 0) s.cells = host::spacereq::map_cells(da.data(2));
        }
        exec("CLOSE MB");
        exec("PURGE MB");
        pdqtest::dmlabd("MAP_BACK", pair_, 8);
        return s;
    }
};

TEST_P(SpaceMaps, ModelMapsMergeIntoThePartMap) {
    for (const char* m : {"M1", "M2"}) ASSERT_EQ(update_model("LEAF", m), 0) << m;
    const Stored m1 = stored(id("M1"));
    ASSERT_TRUE(m1.found);
    EXPECT_EQ(m1.valid, "V");
    EXPECT_EQ(m1.type, "M");
    EXPECT_EQ(m1.cells, (std::vector<std::vector<int>>{{0, 1, 0, 2, 0, 0}}));
    ASSERT_EQ(update_part("LEAF"), 0);
    const Stored p = stored("CSB ENC ");
    ASSERT_TRUE(p.found);
    EXPECT_EQ(p.valid, "V");
    EXPECT_EQ(p.type, "P");
    EXPECT_EQ(p.cells, (std::vector<std::vector<int>>{{0, 1, 0, 2, 0, 0}, {10, 10, 0, 0, 0, 0}}));
}

// A box whose map would pass the limit is reported and stored as an empty map.
TEST_P(SpaceMaps, AMapTooLargeIsStoredEmpty) {
    store_geometry("LEAF", "M1", {{0, 2000, 0, 2000, 0, 2000}});
    testing::internal::CaptureStdout();
    ASSERT_EQ(update_model("LEAF", "M1"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" *** csbubb :dmdmap ,spacemap size >32700"), std::string::npos) << out;
    const Stored m1 = stored(id("M1"));
    ASSERT_TRUE(m1.found);
    EXPECT_EQ(m1.valid, "V");
    EXPECT_TRUE(m1.cells.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, SpaceMaps,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
