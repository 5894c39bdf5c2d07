// Which end connector of a member lies at which end: the stiffener of the ship fixture with its
// two end connectors placed at chosen points.
#include <array>

#include "host/binder/binder.h"
#include "host/extract/piping_tables.h"
#include "ship_fixture.h"

namespace hulparts_test {
namespace {

// Checks three routines that relate a member's connectors to its ends: the connector nearer to a
// point, the connector at an end, and the end nearer to a connector. The fixture links three
// connectors to a member that runs from x 100 to x 900, and the tests then place the first two.
// Positions are kept in host tables outside the model, which are reset before and after each test.
const host::Bound<int(const int*, const int*, const double*, int*, int*)> gj7ptco{"HULPARTS", "GJ7PTCO"};
const host::Bound<int(const int*, const int*, const int*, int*, int*)> gj7exco{"HULPARTS", "GJ7EXCO"};
const host::Bound<int(const int*, const int*, const int*, int*, int*)> gj7copt{"HULPARTS", "GJ7COPT"};
// Expected when gj7copt is asked for a position at which the member has no connector.
constexpr int kBadRequest = 20003;

using P = std::array<double, 3>;

class MemberEndConnectors : public ShipFixture {
protected:
    // The order of linking sets the positions: ends_[0] is at position 1, ends_[1] at position 2
    // and the extra connector at position 3.
    void SetUp() override {
        ShipFixture::SetUp();
        host::extract::reset_piping_tables();
        member_ = object("F8MEMPHY", "L-9");
        for (int& c : ends_) {
            c = object("F2CONNEC");
            host::objects::link({kModel, member_}, "CONNECTR", "", {kModel, c});
        }
        // A third connector, never one of the ends.
        host::objects::link({kModel, member_}, "CONNECTR", "", {kModel, object("F2CONNEC")});
        host::ship::set_end_points(kModel, member_, {100, 0, 0}, {900, 0, 0});
    }
    // The positions are cleared here too, so that they do not reach the next test that uses these
    // tables.
    void TearDown() override {
        host::extract::reset_piping_tables();
        ShipFixture::TearDown();
    }
    void place(const P& first, const P& second) {
        host::extract::set_node_position(kModel, ends_[0], first);
        host::extract::set_node_position(kModel, ends_[1], second);
    }
    int member_ = 0;
    std::array<int, 2> ends_{};
};

// From (120, 5, 0) the first connector is about 20.6 away and the second 780, so the first is
// taken. With the connectors exchanged, a point near x 100 gives the second. The point at x 5 lies
// 5 from both, and the first wins.
TEST_F(MemberEndConnectors, NearerConnectorOfAPointTheFirstOnATie) {
    struct Case {
        P first, second, point;
        int expected;  // index of the connector
    };
    const Case cases[] = {
        {{100, 0, 0}, {900, 0, 0}, {120, 5, 0}, 0},
        {{100, 0, 0}, {900, 0, 0}, {880, 0, 3}, 1},
        {{900, 0, 0}, {100, 0, 0}, {120, 0, 0}, 1},
        {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        place(c.first, c.second);
        int connector = -1, ier = -1;
        EXPECT_EQ(gj7ptco(&kModel, &member_, c.point.data(), &connector, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(connector, ends_[static_cast<std::size_t>(c.expected)]);
    }
}

// The connectors lie 5 off the ends, so nearness decides and not equal coordinates. End 1 gives
// the second connector and end 2 the first. The end numbers 0 and 3 are no error: the call
// succeeds with connector 0.
TEST_F(MemberEndConnectors, ConnectorAtEachEndAndNoneForAnotherEndNumber) {
    // Placed the other way round: the first connector sits at the member's end.
    place({905, 0, 0}, {95, 0, 0});
    const std::array<std::pair<int, int>, 4> cases{{{1, ends_[1]}, {2, ends_[0]}, {0, 0}, {3, 0}}};
    for (const auto& [end, expected] : cases) {
        int connector = -1, ier = -1;
        EXPECT_EQ(gj7exco(&kModel, &member_, &end, &connector, &ier), 0) << end;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(connector, expected) << end;
    }
}

// The point x 110 is 10 from the start and 790 from the end, which gives end 1. The point (500,
// 40, 0) is equally far from both and also gives 1.
TEST_F(MemberEndConnectors, EndNearerAConnectorEndOneOnATie) {
    struct Case {
        P at;
        int position, expected;
    };
    const Case cases[] = {{{110, 0, 0}, 1, 1}, {{890, 0, 0}, 1, 2}, {{500, 40, 0}, 2, 1}, {{900, 0, 0}, 2, 2}};
    for (const Case& c : cases) {
        // Only the connector asked for is moved. Positions count from 1, the array from 0.
        host::extract::set_node_position(kModel, ends_[static_cast<std::size_t>(c.position) - 1], c.at);
        int end = -1, ier = -1;
        EXPECT_EQ(gj7copt(&kModel, &member_, &c.position, &end, &ier), 0);
        EXPECT_EQ(end, c.expected);
    }
    // A position the member lists no connector at.
    const int beyond = 4;
    int end = -1, ier = 0;
    EXPECT_EQ(gj7copt(&kModel, &member_, &beyond, &end, &ier), 1);
    EXPECT_EQ(ier, kBadRequest);
    EXPECT_EQ(end, 0);
}

TEST_F(MemberEndConnectors, AFailingHostCallIsTheRoutinesFailureAndLeavesNoList) {
    place({100, 0, 0}, {900, 0, 0});
    const double point[3] = {880, 0, 0};
    const int end = 2, position = 2;
    each_call_failing([&](const std::string& failing, int) {
        // Each call has its own error number, because a failing host call may strike just one of
        // the three and a shared variable could be overwritten by the next.
        int connector = -1, at = -1, ier = 0, ier2 = 0, ier3 = 0;
        const int r1 = gj7ptco(&kModel, &member_, point, &connector, &ier);
        const int r2 = gj7exco(&kModel, &member_, &end, &connector, &ier2);
        const int r3 = gj7copt(&kModel, &member_, &position, &at, &ier3);
        call_made();
        // The distance is a plain function: it cannot fail.
        if (failing == "DIST2") return;
        if (failing.empty()) {
            EXPECT_EQ(r1 + r2 + r3, 0);
            EXPECT_EQ(at, 2);
        } else {
            // At least one of the three must fail, and at least one must carry the number 9100;
            // which one depends on the routine made to fail.
            EXPECT_EQ(r1 + r2 + r3 >= 1, true) << failing;
            EXPECT_TRUE(ier == 9100 || ier2 == 9100 || ier3 == 9100) << failing;
        }
    });
}

}  // namespace
}  // namespace hulparts_test
