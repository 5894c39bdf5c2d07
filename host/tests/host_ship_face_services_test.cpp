// Limits of a plate given new geometry, and a plate's representation rebuilt.
#include <gtest/gtest.h>

#include <vector>

#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/face_services.h"
#include "host/ship/ship_services.h"
#include "host/tests/ship_host_fixture.h"

namespace {

// The plate's contour has two limits, lying on the first two lines. The third line belongs to no
// limit at first, so a test that finds it in the contour knows the move put it there.
class FaceServices : public ShipHostTest {
  protected:
    static constexpr int kModel = 1;
    void SetUp() override {
        ShipHostTest::SetUp();
        host::journal::reset();
        host::objects::define_class("F2BPLATE");
        host::objects::define_class("F2PLIMIT");
        int ier = 0;
        plate_ = host::objects::create(kModel, "F2BPLATE", &ier);
        for (int& l : limits_) l = host::objects::create(kModel, "F2PLIMIT", &ier);
        for (int& e : lines_) e = element();
        host::ship::set_contour(kModel, plate_, {{limits_[0], lines_[0]}, {limits_[1], lines_[1]}});
    }
    // The line's content is a single zero word; the tests tell these elements apart by number.
    static int element() {
        int e = 0;
        const host::model::Word w{};
        EXPECT_EQ(host::model::add_element(*host::model::slot(kModel), 2, 1, {&w, 1}, &e), 0);
        return e;
    }
    // Wraps the long argument list. The two 8s at the end are the lengths of the class names. The
    // six words start at -1 and must come back 0 whether the move succeeds or is refused, as both
    // kinds of test go through here.
    int move(int limit, int element, int* flag, int* ier) {
        int w[6] = {-1, -1, -1, -1, -1, -1};
        const int r = gj7mlim(&kModel, &plate_, "F2BPLATE", &limit, "F2PLIMIT", &element, flag, &w[0], &w[1], &w[2],
                              &w[3], &w[4], &w[5], ier, 8, 8);
        for (int x : w) EXPECT_EQ(x, 0);
        return r;
    }
    int plate_ = 0;
    int limits_[2]{}, lines_[3]{};
};

TEST_F(FaceServices, ALimitTakesTheNewGeometryInThePlatesContour) {
    int flag = 0, ier = -1;
    ASSERT_EQ(move(limits_[1], lines_[2], &flag, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(host::ship::limit_geometry(kModel, limits_[1]), lines_[2]);
    EXPECT_EQ(host::ship::limit_shape(kModel, limits_[1]),
              host::model::element_polyline(*host::model::slot(kModel), lines_[2]));
    // The limit moved is the second, so entry 0 must keep its line while entry 1 changes from the
    // second line to the third.
    const auto c = host::ship::contour_of(kModel, plate_);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].element, lines_[0]);
    EXPECT_EQ(c[1].element, lines_[2]);
}

TEST_F(FaceServices, AMissingObjectOrElementOrAnInjectedFaultChangesNothing) {
    // Numbers 50 past the last ones the fixture made, so they name nothing in the model.
    const int unknown_object = limits_[1] + 50, unknown_element = lines_[2] + 50;
    struct Case {
        int limit, element;
        const char* fault;
    };
    // The first two cases each have one bad argument. In the third both arguments are valid, so
    // the failure can come only from the injected fault.
    const Case cases[] = {{unknown_object, lines_[2], nullptr},
                          {limits_[0], unknown_element, nullptr},
                          {limits_[0], lines_[2], "GJ7MLIM"}};
    for (const Case& c : cases) {
        if (c.fault) host::journal::fail(c.fault, 9100);
        int flag = 0, ier = 0;
        EXPECT_EQ(move(c.limit, c.element, &flag, &ier), 1);
        EXPECT_NE(ier, 0);
        EXPECT_EQ(flag, 0);
        // The second and third cases aim at this very limit, so its old line shows that a refused
        // move left the contour as it was.
        EXPECT_EQ(host::ship::contour_of(kModel, plate_)[0].element, lines_[0]);
        guerjo();
    }
}

TEST_F(FaceServices, ARebuiltRepresentationIsCountedForItsPlate) {
    const int zero = 0, one = 1;
    int ier = -1;
    // The same call is made twice on purpose: a rebuild is counted each time, not once per plate.
    ASSERT_EQ(gj7pgr(&kModel, &plate_, "F2BPLATE", &zero, &one, "F2PLAGRR", &ier, 8, 8), 0);
    ASSERT_EQ(gj7pgr(&kModel, &plate_, "F2BPLATE", &zero, &one, "F2PLAGRR", &ier, 8, 8), 0);
    EXPECT_EQ(host::ship::regenerations(kModel, plate_), 2);
    const int missing = plate_ + 50;
    EXPECT_EQ(gj7pgr(&kModel, &missing, "F2BPLATE", &zero, &one, "F2PLAGRR", &ier, 8, 8), 1);
    EXPECT_EQ(ier, host::objects::err::kNoSuchObject);
    host::journal::fail("GJ7PGR", 9100);
    EXPECT_EQ(gj7pgr(&kModel, &plate_, "F2BPLATE", &zero, &one, "F2PLAGRR", &ier, 8, 8), 1);
    EXPECT_EQ(ier, 9100);
    // The count is still 2: neither the missing plate nor the injected failure added to it.
    EXPECT_EQ(host::ship::regenerations(kModel, plate_), 2);
}

}  // namespace
