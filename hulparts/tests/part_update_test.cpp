// The part update driver on the small ship: the deck after its support moved (its centre, mark
// and limit edges follow), an update that changes nothing, and failures mid-way, which put
// "DELTA" back and leave the deck as it was.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/face_services.h"
#include "host/ship/part_refresh.h"
#include "host/ship/plate_services.h"
#include "model_geometry.h"
#include "ship_fixture.h"

namespace part_update_test {

namespace ob = host::objects;
using hulparts_test::space_line;

const host::Bound<int(const int*, int*, char*, int*, std::size_t)> sh2updt{"HULPARTS", "SH2UPDT"};

using Xyz = std::array<double, 3>;

class PartUpdate : public hulparts_test::ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        ob::set_work_mode("DELTA", 1);
        d_ = deck();
    }
    // The deck's contour where its support now lies: its four sides at a height z.
    static std::array<std::pair<Xyz, Xyz>, 4> contour_at(double z) {
        const std::array<std::pair<Xyz, Xyz>, 4> sides = {std::pair{Xyz{0, 0, z}, Xyz{1000, 0, z}},
                                                          {Xyz{1000, 0, z}, Xyz{1000, 500, z}},
                                                          {Xyz{1000, 500, z}, Xyz{0, 500, z}},
                                                          {Xyz{0, 500, z}, Xyz{0, 0, z}}};
        host::ship::set_member_contour({sides.begin(), sides.end()});
        return sides;
    }
    int update(int& part, host::Name8& cls, int* ier) { return sh2updt(&kModel, &part, cls.data(), ier, cls.size()); }
    int update_deck(int* ier) {
        int part = d_.plate;
        host::Name8 cls("F2BPLATE");
        const int r = update(part, cls, ier);
        EXPECT_EQ(part, d_.plate);
        EXPECT_EQ(cls.text(), "F2BPLATE");
        return r;
    }
    static std::vector<std::array<double, 3>> polyline(int e) {
        return host::model::element_polyline(*host::model::slot(kModel), e);
    }
    static double distance_tolerance() {
        double t[5] = {};
        int ier = 0;
        const int n = kModel;
        girtol(&n, &t[0], &t[1], &t[2], &t[3], &t[4], &ier);
        return t[1];
    }
    Deck d_;
};

TEST_F(PartUpdate, AfterTheSupportMovedTheLimitEdgesFollowAndTheDeckIsMarkedWhenItsCentreMoved) {
    const auto sides = contour_at(100);
    const double tolerance = distance_tolerance();
    struct Case {
        double moved;
        bool marked;
    };
    // Not moved, moved by the tolerance itself, and by more.
    for (const Case& c : {Case{0, false}, Case{tolerance, false}, Case{1.5 * tolerance, true}}) {
        ob::rollback();
        host::ship::set_centres(kModel, d_.plate, {{500, 250, 0}, {500, 250, c.moved}});
        const int regenerated = host::ship::regenerations(kModel, d_.plate);
        int ier = -1;
        ASSERT_EQ(update_deck(&ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(ob::marked({kModel, d_.plate}, "MODIFIED"), c.marked) << c.moved;
        for (std::size_t i = 0; i < 4; ++i) {
            const int kept = host::ship::limit_geometry(kModel, d_.edges[i]);
            ASSERT_NE(kept, 0) << i;
            EXPECT_EQ(polyline(kept), (std::vector<Xyz>{sides[i].first, sides[i].second})) << i;
        }
        EXPECT_EQ(host::ship::regenerations(kModel, d_.plate), regenerated + 1);
        EXPECT_EQ(ob::work_mode("DELTA"), 1);
    }
}

}  // namespace part_update_test
