// The faces of the stiffener's and the deck's solids gathered by side into growable arrays.
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/ship/part_positioning.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

// Checks which surfaces GJ7FFMT puts in each of its two growable arrays for a member, for a plate
// and for a part it refuses. The answers the routine reads must be declared before the call: first
// the faces of a solid or of a plate's sides, then the surfaces of each face. The call is wrapped
// so that the arrays are copied into plain vectors and released at once, which lets a test repeat
// it. The last test repeats it with host calls failing in turn.
inline const host::Bound<int(const int*, const int*, int*, int*, int*, int*, int*, int*, int*, int*, int*, int*,
                             int*)>
    gj7ffmt{"HULFREEP", "GJ7FFMT"};

class FaceSides : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (int part : {stiffener, deck}) {
            // Both parts get the flag and a solid; frame1 gets neither here, which the refusal
            // test relies on.
            host::ship::set_type_flag(kModel, part, 1);
            const int solid = element(17);
            host::ship::set_geometry_word(kModel, part, solid);
            solids.push_back(solid);
        }
        objects::checkpoint();
    }
    // A face of the model whose surfaces are new elements: the face and its surfaces.
    std::pair<int, std::vector<int>> face_of(int surfaces) {
        const int face = element(18);
        std::vector<int> made;
        for (int i = 0; i < surfaces; ++i) made.push_back(element(5));
        host::kernel::Answer a;
        a.lists.push_back(std::vector<std::int32_t>(made.begin(), made.end()));
        host::kernel::declare("GIRKRS", host::kernel::key_of({face}), a);
        return {face, made};
    }
    // Each inner vector becomes one list of the answer, so the caller's nesting decides the
    // grouping: {{f1, f3}, {f2}} answers with two lists, {{f1, f2, f3}} with one.
    static void faces_of(const char* routine, const std::string& key, std::vector<std::vector<int>> lists) {
        host::kernel::Answer a;
        for (const auto& l : lists) a.lists.push_back(std::vector<std::int32_t>(l.begin(), l.end()));
        host::kernel::declare(routine, key, a);
    }
    struct Sides {
        int failed = 0, ier = 0, skin1 = 0, skin2 = 0;
        int arrays[2] = {};
        std::vector<int> side[2];
    };
    // Handles and error code start at -1, so a 0 found afterwards was written by the routine and
    // is not a leftover.
    Sides run(int part) {
        Sides s;
        int count[2] = {-1, -1}, capacity[2] = {-1, -1}, base[2] = {-1, -1};
        s.arrays[0] = s.arrays[1] = -1;
        s.ier = -1;
        s.failed = gj7ffmt(&kModel, &part, &s.arrays[0], &count[0], &capacity[0], &base[0], &s.arrays[1], &count[1],
                           &capacity[1], &base[1], &s.skin1, &s.skin2, &s.ier);
        call_made();
        for (int k = 0; k < 2; ++k) {
            // A zero handle means no array: its side stays empty and there is nothing to release.
            if (s.arrays[k] == 0) continue;
            EXPECT_LE(count[k], capacity[k]);
            // Items start one past the base: with base 40 and count 3 they are entries 41 to 43.
            // They must be copied before the release below.
            const int* items = host::table_at<int>(host::table_anchor(), base[k] + 1, sizeof(int));
            s.side[k].assign(items, items + count[k]);
            int e = 0;
            giares(&s.arrays[k], &e);
        }
        return s;
    }
    // In SetUp's order: the stiffener's solid at 0, the deck's at 1.
    std::vector<int> solids;
};

TEST_F(FaceSides, ASolidsFacesGoToTheirSides) {
    const auto [f1, s1] = face_of(2);
    const auto [f2, s2] = face_of(1);
    // Enough surfaces on one face for the array to grow more than once.
    const auto [f3, s3] = face_of(20);
    faces_of("GIRFSU", host::kernel::key_of({solids[0]}), {{f1, f2, f3}});
    // The plate's answer is keyed by the part and not by its solid, with one list per side.
    faces_of("GJ7GMF", std::to_string(deck), {{f1, f3}, {f2}});
    auto joined = [](std::initializer_list<std::vector<int>> parts) {
        std::vector<int> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        const char* what;
        int part;
        std::vector<int> side1, side2;
    };
    // Order counts, by face and then by surface: the stiffener expects 2 + 1 + 20 = 23 surfaces on
    // side one, the deck 2 + 20 = 22 and 1.
    const Case cases[] = {
        {"a member: every face on the first side", stiffener, joined({s1, s2, s3}), {}},
        {"a plate: its faces by side", deck, joined({s1, s3}), s2},
    };
    for (const Case& c : cases) {
        const Sides s = run(c.part);
        EXPECT_EQ(s.failed, 0) << c.what;
        EXPECT_EQ(s.ier, 0) << c.what;
        EXPECT_EQ(s.side[0], c.side1) << c.what;
        EXPECT_EQ(s.side[1], c.side2) << c.what;
        EXPECT_EQ(s.skin1, 0) << c.what;
        EXPECT_EQ(s.skin2, 0) << c.what;
    }
}

TEST_F(FaceSides, APartNeitherPlateNorMemberIsRefused) {
    const Sides s = run(frame1);
    EXPECT_EQ(s.failed, 1);
    EXPECT_EQ(s.ier, 11210);  // not of the two classes
    EXPECT_EQ(s.arrays[0], 0);
    EXPECT_EQ(s.arrays[1], 0);
}

TEST_F(FaceSides, AFailingCallLeavesNoArray) {
    const auto first = face_of(9);
    const auto second = face_of(1);
    // A named copy, since a structured binding cannot be captured by a lambda before C++20.
    const std::vector<int> s1 = first.second;
    faces_of("GJ7GMF", std::to_string(deck), {{first.first}, {second.first}});
    each_call_failing([&](const std::string& failing, int nth) {
        const Sides s = run(deck);
        // An empty name marks the run in which no call fails, so the normal result is expected.
        if (failing.empty()) {
            EXPECT_EQ(s.side[0], s1);
            return;
        }
        // Releasing a grown array's old copy only tidies up; the axis system is put back anyway.
        if (failing == "GIARES" || failing == "GICCAX") return;
        EXPECT_EQ(s.failed, 1) << failing << " " << nth;
        EXPECT_EQ(s.ier, 9100) << failing << " " << nth;
        EXPECT_EQ(s.arrays[0], 0) << failing << " " << nth;
        EXPECT_EQ(s.arrays[1], 0) << failing << " " << nth;
    });
}

}  // namespace
}  // namespace hulfreep_test
