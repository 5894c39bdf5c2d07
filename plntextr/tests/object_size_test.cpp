// The drawing size of piping objects: the largest outside diameter the tables give for the
// object that carries the sizes, chosen by the first type rule that holds.
#include <string>
#include <vector>

#include "host/extract/piping_tables.h"
#include "host/journal/journal.h"
#include "host/objects/objects.h"
#include "host/tests/model_fixture.h"
#include "plntextr/plntextr.h"

namespace {

namespace objects = host::objects;

// The tests ask rtobsiz for the size of one object at a time, after storing diameters in the
// piping tables and linking objects as a model would. A nozzle or pipe is sized from its own
// values, a part through its linked catalogue object, and a segment through the catalogue object
// of its pipe. Object store, tables and failure journal outlive a fixture, so SetUp and TearDown
// both clear them.
class PipingObjectSize : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(1, "draft D1\n");
        objects::clear();
        objects::define_class("PIPE");
        objects::define_class("PIPEPART", "PIPE");  // a part is also a pipe: the part rule comes first
        objects::define_class("VALVE", "PIPEPART");
        objects::define_class("SEGMNTPI");
        objects::define_class("NOZZLE");
        objects::define_class("CATALOG");
        objects::define_class("SUPPORT");
        objects::define_inverse("PIPE", "PIPEOF");
        objects::define_inverse("VALVE", "VALVEOF");
        host::extract::reset_piping_tables();
        host::journal::reset();
    }
    void TearDown() override {
        host::extract::reset_piping_tables();
        host::journal::reset();
        objects::clear();
        guerjo();
        ModelTest::TearDown();
    }
    int make(const char* cls) {
        int ier = 0;
        const int o = objects::create(1, cls, &ier);
        EXPECT_NE(o, 0);
        return o;
    }
    void sizes(int object, const char* attribute, std::vector<double> v) {
        host::extract::set_column_values(1, object, attribute, "PIPEOD", std::move(v));
    }
    // Hands back the error code; the size itself comes through the pointer.
    int size_of(int object, const char* type, double* size) {
        int ier = 0;
        const host::Fixed<8> t(type);
        rtobsiz(&n_, &object, t.data(), size, &ier, t.size());
        return ier;
    }
    const int n_ = 1;
};

TEST_F(PipingObjectSize, TheLargestDiameterOfTheSizedObject) {
    struct Case {
        const char* what;
        const char* type;
        std::vector<double> own;      // values of the object's own sizes (none when empty)
        std::vector<double> catalog;  // values of the object it is sized through
        double size;
        int ier;
    };
    // The 9.0 stored on the segment and on the valve is a decoy: the results 0.0889 and 0.0483
    // must come from the catalogue object. The support has a value of 0.5, yet its type matches no
    // rule, so it gives 31234 and size 0.
    const Case cases[] = {
        {"pipe, one size", "PIPE", {0.1683}, {}, 0.1683, 0},
        {"pipe, two sizes", "PIPE", {0.0603, 0.1143}, {}, 0.1143, 0},
        {"values at or below 0", "PIPE", {0.0, -2.0}, {}, 0.0, 0},
        {"no sizes in the tables", "PIPE", {}, {}, 0.0, 31234},
        {"nozzle", "NOZZLE", {0.2191}, {}, 0.2191, 0},
        {"segment through its pipe's catalogue", "SEGMNTPI", {9.0}, {0.0889}, 0.0889, 0},
        {"a part that is a pipe too: the part rule", "VALVE", {9.0}, {0.0483, 0.0334}, 0.0483, 0},
        {"another type", "SUPPORT", {0.5}, {}, 0.0, 31234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty store. The framework has already run SetUp once, so
        // TearDown comes first; its own TearDown closes the last round.
        TearDown();
        SetUp();
        const int object = make(c.type);
        const char* attribute = std::string(c.type) == "NOZZLE" ? "NZIDATA" : "PIPESIZE";
        // With no values the column is not set at all, which gives 31234. A column that is set but
        // empty gives code 0, as the next test shows.
        if (!c.own.empty()) sizes(object, attribute, c.own);
        if (std::string(c.type) == "SEGMNTPI") {
            const int pipe = make("PIPE"), catalog = make("CATALOG");
            host::extract::set_segment_pipe(1, object, pipe);
            ASSERT_EQ(objects::link({1, pipe}, "PIPE", "LOG_LINK", {1, catalog}), 0);
            sizes(catalog, "PIPESIZE", c.catalog);
        } else if (!c.catalog.empty()) {
            const int catalog = make("CATALOG");
            ASSERT_EQ(objects::link({1, object}, c.type, "LOG_LINK", {1, catalog}), 0);
            sizes(catalog, "PIPESIZE", c.catalog);
        }
        // Starts at a value no case expects, so that a size of 0 has to be written by the routine.
        double size = -1;
        EXPECT_EQ(size_of(object, c.type, &size), c.ier);
        EXPECT_DOUBLE_EQ(size, c.size);
    }
}

TEST_F(PipingObjectSize, AnEmptySizeListIsSizeZeroAndAFailedTableReadKeepsItsCode) {
    const int pipe = make("PIPE");
    host::extract::set_column_values(1, pipe, "PIPESIZE", "PIPEOD", {});
    double size = -1;
    EXPECT_EQ(size_of(pipe, "PIPE", &size), 0);
    EXPECT_EQ(size, 0.0);
    // The list is filled so that there are entries to read when GUSREA is made to fail.
    sizes(pipe, "PIPESIZE", {0.1, 0.2});
    host::journal::fail("GUSREA", 4242);
    EXPECT_EQ(size_of(pipe, "PIPE", &size), 4242);
    host::journal::fail("GTBSSP", 4243);
    EXPECT_EQ(size_of(make("SEGMNTPI"), "SEGMNTPI", &size), 4243);
    EXPECT_EQ(size, 0.0);
}

}  // namespace
