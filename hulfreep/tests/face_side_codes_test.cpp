// The side of two face sets against a reference plane, and the face-to-face contact of two plates
// whose closest faces are nearly parallel.
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "host/model/skins.h"
#include "host/callconv.h"
#include "host/kernel/declared.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/ship/part_positioning.h"
#include "hulfreep/tests/ship_fixture.h"
#include "hulparts/tests/model_geometry.h"

namespace hulfreep_test {
namespace {

const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const double*, const int*,
                      const int*, const int*, const int*, int*, int*, int*, int*)>
    codes_sh2ffa{"HULFREEP", "SH2FFA"};

class FaceSideCodes : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        // The reference is the xy plane itself, so a plane made with plane_at(z, 0) lies at
        // distance |z| from it.
        reference = plane_at(0, 0);
        objects::checkpoint();
    }
    // A plane through (0, 0, z) turned about the x axis by an angle (degrees) from the xy plane.
    static int plane_at(double z, double degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        // The origin comes first, then the x axis, then a second axis in the yz plane. At 0
        // degrees that is the y axis; at 7 degrees it is about (0, 0.993, 0.122), which tilts the
        // normal by the same angle.
        const std::array<double, 9> d{0, 0, z, 1, 0, 0, 0, std::cos(a), std::sin(a)};
        int p = 0, ier = 0;
        EXPECT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(d)).data(), &p, &ier), 0);
        return p;
    }
    // The deck as a plate whose solid has one face on each side, each face's surface a plane.
    void deck_faces(const std::vector<int>& surfaces) {
        host::ship::set_type_flag(kModel, deck, 1);
        host::ship::set_geometry_word(kModel, deck, element(17));
        std::vector<int> faces;
        for (int s : surfaces) {
            const int face = element(18);
            host::kernel::Answer a;
            a.lists.push_back({s});
            host::kernel::declare("GIRKRS", host::kernel::key_of({face}), a);
            faces.push_back(face);
        }
        host::kernel::Answer sides;
        sides.lists.push_back({faces[0]});
        sides.lists.push_back(std::vector<std::int32_t>(faces.begin() + 1, faces.end()));
        host::kernel::declare("GJ7GMF", std::to_string(deck), sides);
    }
    // The fields start at -1 so that a value the routine wrote can be told from one it left alone.
    struct Result {
        int failed = -1, side = -1, first = -1, second = -1, ier = -1;
    };
    Result run(int part1, int part2, const std::vector<int>& set1, const std::vector<int>& set2,
               double tolerance = 5.0) {
        Result r;
        const int n1 = static_cast<int>(set1.size()), n2 = static_cast<int>(set2.size()), unused = 0;
        r.failed = codes_sh2ffa(&kModel, &reference, &unused, &part1, &part2, &tolerance, &n1, set1.data(), &n2, set2.data(),
                          &r.side, &r.first, &r.second, &r.ier);
        return r;
    }
    int reference = 0;
};

// The means decide, not the closest face: {20, 30} has mean 25 and loses to 10. In a tie, as {10,
// 30} against {20}, the second set wins. An empty set loses to one with faces, and two empty sets
// give side 2. The last two results are flags, 1 for the chosen set and 0 for the other.
TEST_F(FaceSideCodes, TheNearerSetByItsMeanDistanceGivesTheSide) {
    struct Case {
        const char* what;
        std::vector<double> heights1, heights2;
        int side, first, second;
    };
    const Case cases[] = {
        {"first nearer", {10}, {20, 30}, 1, 1, 0},
        {"second nearer", {20, 30}, {10}, 2, 0, 1},
        {"equally near", {10, 30}, {20}, 2, 0, 1},
        {"an empty first set", {}, {40}, 2, 0, 1},
        {"an empty second set", {40}, {}, 1, 1, 0},
        {"both sets empty", {}, {}, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> set1, set2;
        for (double z : c.heights1) set1.push_back(plane_at(z, 0));
        for (double z : c.heights2) set2.push_back(plane_at(z, 0));
        // A member and a plate: no search for faces in contact.
        const Result r = run(stiffener, deck, set1, set2);
        EXPECT_EQ(r.failed, 0) << r.ier;
        EXPECT_EQ(r.ier, 0);
        EXPECT_EQ(r.side, c.side);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.second, c.second);
    }
}

// The second set lies at 500, farther than the first in every case, so the side is 1 unless
// contact turns it into 3. The first flag stays 1 either way.
TEST_F(FaceSideCodes, PlatesWhoseClosestFacesLieTogetherGiveCodeThree) {
    struct Case {
        const char* what;
        double height, degrees;
        int side;
    };
    // Height alone does not decide: at 200 a tilt of five degrees still gives 3 and seven degrees
    // does not, while a parallel plane gives 3 at height 2 but not at 50.
    const Case cases[] = {
        {"parallel and touching", 2, 0, 3},
        {"five degrees apart", 200, 5, 3},
        {"seven degrees apart", 200, 7, 1},
        {"parallel and apart", 50, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh fixture, because deck_faces adds elements and declares
        // answers for the same deck. This makes the reference plane anew too.
        TearDown();
        SetUp();
        deck_faces({plane_at(0, 0), plane_at(-12, 0)});
        const std::vector<int> set1{plane_at(c.height, c.degrees)}, set2{plane_at(500, 0)};
        const Result r = run(deck, bulkhead, set1, set2);
        EXPECT_EQ(r.failed, 0) << r.ier;
        EXPECT_EQ(r.side, c.side);
        EXPECT_EQ(r.first, 1);
    }
}

TEST_F(FaceSideCodes, AReferenceThatGivesNoPointIsRefused) {
    // An element of type 2 takes the place of the plane. The side then comes back as 0 and not as
    // the preset -1, so a refusal still writes it.
    reference = element(2);
    const Result r = run(stiffener, deck, {plane_at(10, 0)}, {plane_at(20, 0)});
    EXPECT_EQ(r.failed, 1);
    EXPECT_NE(r.ier, 0);
    EXPECT_EQ(r.side, 0);
}

TEST_F(FaceSideCodes, AFailingCallLeavesNoListNorSkin) {
    deck_faces({plane_at(0, 0), plane_at(-12, 0)});
    // The first set touches the deck's face at 0, so the clean run gives code 3 and the failures
    // also strike the calls of the contact search.
    const std::vector<int> set1{plane_at(2, 0)}, set2{plane_at(500, 0)};
    // The planes and faces are made before the count, so an element above it was left by the
    // routine.
    const int before = hulparts_test::live_elements();
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        const Result r = run(deck, bulkhead, set1, set2);
        call_made();
        if (routine.empty()) {
            EXPECT_EQ(r.side, 3);
            return;
        }
        // A failing call need not fail the routine, so the error code is checked just when it
        // does. The element count must hold in both cases.
        if (r.failed) {
            EXPECT_EQ(r.ier, 9100);
        }
        EXPECT_EQ(hulparts_test::live_elements(), before);
    });
}

}  // namespace
}  // namespace hulfreep_test
