// Where two structural parts meet, as the host's part-link services give it: declared geometry,
// a holder's side as a new plane, the limits between a holder and a slave replacing the list they
// are given; and the view type and ship part symbols of the framework.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/ship_views.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/ship/part_links.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "host/tests/host_fixture.h"

namespace {

// Every test is also a check for lists left unfreed: the number of live lists is noted at the
// start and must be the same at the end.
class PartLinkServices : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::model::clear_all();
        host::model::put(1, host::model::make_model(1e5, 1.0));
        host::ship::reset();
        host::extract::reset_ship_views();
        lists_ = host::live_lists();
    }
    void TearDown() override {
        // Compared before anything is cleared, so a test has to free its own lists, including
        // those the services hand to it.
        EXPECT_EQ(host::live_lists(), lists_);
        host::ship::reset();
        host::extract::reset_ship_views();
        host::journal::reset();
        guerjo();
        host::model::clear_all();
        HostTest::TearDown();
    }
    std::size_t lists_ = 0;
    const int n_ = 1;
};

TEST_F(PartLinkServices, DeclaredGeometryAndNoneOtherwise) {
    host::ship::set_free_geometry(1, 5, 51);
    host::ship::set_gap_geometry(1, 5, 52);
    host::ship::set_limit_geometry(1, 5, 53);
    const double gap = 0.0;
    // Object 5 has all three geometries and object 6 has none. Both succeed, and the missing ones
    // read as element 0 and not as an error.
    for (int object : {5, 6}) {
        int a = -1, b = -1, e1 = -1, e2 = -1, e3 = -1, ier = -1;
        EXPECT_EQ(gj7free(&n_, &object, &e1, &ier), 0);
        EXPECT_EQ(sh2rgap(&n_, &object, &gap, &e2, &a, &b, &ier), 0);
        EXPECT_EQ(f2rligrr(&n_, &object, "        ", &e3, &ier, 8), 0);
        EXPECT_EQ(ier, 0);
        const bool declared = object == 5;
        EXPECT_EQ(e1, declared ? 51 : 0);
        EXPECT_EQ(e2, declared ? 52 : 0);
        EXPECT_EQ(e3, declared ? 53 : 0);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 0);
    }
    // The fault hits object 5, which does have free geometry, so the 0 below shows that a failed
    // call doesn't give out the declared 51.
    host::journal::fail("GJ7FREE", 77);
    int object = 5, e = -1, ier = 0;
    EXPECT_EQ(gj7free(&n_, &object, &e, &ier), 1);
    EXPECT_EQ(ier, 77);
    EXPECT_EQ(e, 0);
}

TEST_F(PartLinkServices, AHoldersSideIsANewPlane) {
    // Side 1 of holder 5, as an origin (1, 2, 3) followed by the two axes (1, 0, 0) and (0, 1, 0).
    host::ship::set_holder_side(1, 5, 1, {1, 2, 3, 1, 0, 0, 0, 1, 0});
    const int holder = 5, one = 1, zero = 0;
    int side = -1, ier = -1;
    char name[16];
    // The name is blank-filled text with no terminator; its length of 16 goes in as the last
    // argument.
    std::memset(name, ' ', sizeof name);
    EXPECT_EQ(sh2rpfc(&n_, &holder, name, &one, &side, &ier, sizeof name), 0);
    ASSERT_NE(side, 0);
    // Reads the element's record back from the model, so the side is known to be a plane and not
    // just a number that isn't 0.
    EXPECT_EQ(host::model::header(host::model::record(*host::model::slot(1), side)).type, host::model::kind::kPlane);
    // Side 0 is set nowhere: like every answer the host has not been given, it is refused.
    int other = -1;
    EXPECT_EQ(sh2rpfc(&n_, &holder, name, &zero, &other, &ier, sizeof name), 1);
    EXPECT_EQ(other, 0);
}

TEST_F(PartLinkServices, TheLimitsReplaceTheListGivenAndNameTheirCompanion) {
    // Holder 5 and slave 6 have companion 9 and three limits. The 0 in the middle must keep its
    // place in the list, as the position of a limit carries meaning for the reader.
    host::ship::set_limit_between(1, 5, 6, 9, {61, 0, 62});
    const int holder = 5, slave = 6, other = 7, side = 0;
    // The companion is read and written by the call: its 3 is replaced by 9. The limits handle
    // starts at 0, so the first call has no earlier list to replace.
    int companion = 3, limits = 0, ier = -1;
    EXPECT_EQ(f2rlimon(&n_, &holder, "F2BPLATE", &slave, "F2WEB   ", &companion, "        ", &side, &side, &limits,
                       &ier, 8, 8, 8),
              0);
    EXPECT_EQ(companion, 9);
    EXPECT_EQ(list_words(limits), (std::vector<int>{61, 0, 62}));
    // A second slave with no limits: the list it was given is freed and an empty one made.
    EXPECT_EQ(f2rlimon(&n_, &holder, "F2BPLATE", &other, "F2WEB   ", &companion, "        ", &side, &side, &limits,
                       &ier, 8, 8, 8),
              0);
    // Holder 5 and slave 7 have nothing set, so the 9 from the first call stays. The handle passed
    // in was that of the first list; had it not been freed, the count in TearDown would be one too
    // high.
    EXPECT_EQ(companion, 9) << "kept when the limit names none";
    EXPECT_TRUE(list_words(limits).empty());
    gusend(&limits, &ier);
}

TEST_F(PartLinkServices, ViewTypesAndSymbolsAsDeclared) {
    host::extract::set_view_type(1, 4, host::extract::kIsometricView);
    host::extract::set_ship_symbols(1, 5, 2);
    int view = 4, type = -1, ier = -1;
    EXPECT_EQ(a10rit(&n_, &view, &type, &ier), 0);
    EXPECT_EQ(type, 6003);
    // View 3 has no type set, and that is answered with 0 and no error.
    view = 3;
    EXPECT_EQ(a10rit(&n_, &view, &type, &ier), 0);
    EXPECT_EQ(type, 0);

    // Entry sizes in bytes: 16 for an object and 120 for a symbol record.
    const int sixteen = 16, record = 120;
    int objects = 0, symbols = 0, at = 0;
    ASSERT_EQ(gusini(&sixteen, &objects, &ier), 0);
    ASSERT_EQ(gusini(&record, &symbols, &ier), 0);
    for (int object : {5, 6}) {
        unsigned char entry[16] = {};
        // The object number takes the first four bytes, big-endian, and the other twelve stay
        // zero.
        host::store_be32(entry, static_cast<std::uint32_t>(object));
        ASSERT_EQ(guspus(&objects, entry, &at, &ier), 0);
    }
    const int joints = 0;
    EXPECT_EQ(rtsyb3d(&n_, &objects, &joints, &symbols, &ier), 0);
    int size = 0, count = 0;
    gusinf(&symbols, &size, &count, &ier);
    // Object 5 was declared with 2 symbols and object 6 with none, so the list ends up with 2 + 0
    // entries.
    EXPECT_EQ(count, 2);
    // A list of another entry size is refused.
    int wrong = 0;
    const int four = 4;
    // Entries of 4 bytes where the call expects 16, so it is refused even though the list is
    // empty.
    ASSERT_EQ(gusini(&four, &wrong, &ier), 0);
    EXPECT_EQ(rtsyb3d(&n_, &wrong, &joints, &symbols, &ier), 1);
    EXPECT_NE(ier, 0);
    guerjo();
    // All three lists belong to the test, the refused one too, and TearDown counts them.
    for (int* h : {&objects, &symbols, &wrong}) gusend(h, &ier);
}

}  // namespace
