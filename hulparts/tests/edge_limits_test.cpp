// The limit type of a contour edge: a plain limit, or limited by its design words, by a detail
// in its contour group or by a physical link to a limit connection, and the edge's number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"
#include "host_fixture.h"

namespace edge_limits_test {

namespace objects = host::objects;

const host::Bound<int(const int*, const int*, int*, int*, int*)> sh2ltyp{"HULPARTS", "SH2LTYP"};

struct EdgeCase {
    const char* name;
    bool flagged;      // design words 6 and 11 both 1
    bool half_flag;    // only the sixth word 1
    bool detail;       // a detail among the contour group's graphics
    int links;         // physical links to limit connections
    bool takes_owner;  // the last link takes the edge's owner (link value 0)
    int type;
};

class EdgeLimit : public hulparts_test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        for (const char* c : {"F2PLIMIT", "F2CTRGR2", "F2CXLPLA", "F2BPLATE", "F2GRAPHC"}) objects::define_class(c);
        objects::define_inverse("HAS", "BELONGS");
        objects::define_group("NUMBER", {{"NUMBER", objects::Type::kInt, 0}});
        lists_before_ = host::live_lists();
    }
    void TearDown() override {
        EXPECT_EQ(host::live_lists(), lists_before_);
        HostFixture::TearDown();
    }
    int object(const char* cls) {
        int ier = 0;
        const int o = objects::create(kModel, cls, &ier);
        EXPECT_NE(o, 0);
        return o;
    }
    // An edge of a plate with the case's contour group, design words and links; its number 7.
    int edge(const EdgeCase& c) {
        const int e = object("F2PLIMIT"), plate = object("F2BPLATE");
        int occurrence = 0;
        objects::add_group({kModel, e}, "NUMBER", &occurrence);
        objects::set_attribute({kModel, e}, "NUMBER", occurrence, "NUMBER", std::int64_t{7});
        const int group = object("F2CTRGR2");
        objects::link({kModel, e}, "HAS", "HAS_GRPH", {kModel, group});
        for (bool is_detail : {false, c.detail}) {
            const int graphic = object("F2GRAPHC");
            objects::link({kModel, group}, "HAS", "HAS_GRPH", {kModel, graphic});
            // The object layer links objects only: the fixture shows this graphic as a detail.
            if (is_detail) host::model::set16(host::model::record(*host::model::slot(kModel), graphic)[0], 0, 28);
        }
        std::array<int, 9> words{};
        words[1] = c.flagged || c.half_flag ? 1 : 0;
        words[6] = c.flagged ? 1 : 0;
        host::ship::set_design_words(kModel, e, 3, words);
        host::ship::set_owner(kModel, e, plate);
        for (int i = 0; i < c.links; ++i) {
            const int link = object("F2CXLPLA");
            objects::link({kModel, link}, "HAS", "PHS_LINK", {kModel, e});
            const bool takes = c.takes_owner && i == c.links - 1;
            host::ship::set_link_value(kModel, link, plate, takes ? 0 : 1);
        }
        objects::checkpoint();
        return e;
    }
    std::size_t lists_before_ = 0;
};

TEST_F(EdgeLimit, TypeByPrecedenceAndNumberAlways) {
    const std::vector<EdgeCase> cases = {
        {"plain limit", false, false, false, 0, false, 3},
        {"flagged by its words", true, false, false, 0, false, 0},
        {"only one of the two words", false, true, false, 0, false, 3},
        {"detail in the contour group", false, false, true, 0, false, 1},
        {"flagged and with a detail", true, false, true, 0, false, 1},
        {"linked, detail and flagged", true, false, true, 1, true, 2},
        {"linked to the second of two", false, false, false, 2, true, 2},
        {"links that take another part", false, false, true, 2, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int e = edge(c);
        int type = -1, number = -1, ier = -1;
        EXPECT_EQ(sh2ltyp(&kModel, &e, &type, &number, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(number, 7);
        EXPECT_EQ(objects::pending_changes(), 0u);
    }
}

TEST_F(EdgeLimit, ANumberThatCannotBeReadFailsAfterTheType) {
    const int e = edge({"", false, false, true, 0, false, 1});
    {
        host::journal::fail("GJ0ERD", 9100);
        int type = -1, number = -1, ier = 0;
        EXPECT_EQ(sh2ltyp(&kModel, &e, &type, &number, &ier), 1);
        EXPECT_EQ(ier, 9100);
        EXPECT_EQ(type, 1);
        EXPECT_EQ(number, 0);
        guerjo();
    }
    // A site that keeps the number as a text that is no number; the schema is put back after.
    struct IntegerNumberAgain {
        ~IntegerNumberAgain() { objects::define_group("NUMBER", {{"NUMBER", objects::Type::kInt, 0}}); }
    } restore;
    objects::define_group("NUMBER", {{"NUMBER", objects::Type::kText, 16}});
    ASSERT_EQ(objects::set_attribute({kModel, e}, "NUMBER", 1, "NUMBER", std::string("SEVEN")), 0);
    objects::checkpoint();
    int type = -1, number = -1, ier = 0;
    EXPECT_EQ(sh2ltyp(&kModel, &e, &type, &number, &ier), 1);
    EXPECT_EQ(ier, 20004);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(number, 0);
}

TEST_F(EdgeLimit, AFailingHostCallFailsWithItsErrorAndLeavesNoStack) {
    const int e = edge({"", true, false, true, 2, true, 2});
    each_call_failing([&](const std::string& routine, int) {
        const std::size_t lists = host::live_lists();
        int type = -1, number = -1, ier = -1;
        const int r = sh2ltyp(&kModel, &e, &type, &number, &ier);
        call_made();
        SCOPED_TRACE(routine);
        if (routine.empty()) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(type, 2);
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(ier, 9100);
        }
        EXPECT_EQ(host::live_lists(), lists);
        EXPECT_EQ(objects::pending_changes(), 0u);
    });
}

}  // namespace edge_limits_test
