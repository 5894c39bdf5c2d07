// Showing skins, joining faces into a skin, erasing edge curves and lofting through a chain.
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

// Tests four skin services: sh2visk shows or hides a skin with what it rests on, sh2ccfa joins a
// stack of faces, sh2dbsk erases edge curves and sh2csur lofts through a stack of curves. Joining
// and lofting do not depend on real geometry: the answers of GSFMSK and GSCCSR are declared before
// the call, some for handles that do not exist yet. The journal then tells how often and with
// which elements the host was called.
class SkinServicesTest : public HulgmtTest {
  protected:
    bool shown(int e) { return (hm::header(hm::record(model(), e)).state & hm::kShow) != 0; }
    // Squares are one wide and callers place them 2 apart, so neighbours never touch (0 to 1, then
    // 2 to 3). Whether faces join is thus decided by the declared codes alone.
    int square_face(int basis, double x0) { return face(basis, {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0 + 1, 1, 0}, {x0, 1, 0}}); }
    // Declares the answers of the face joiner in the order of its calls; it gives the skin back.
    void joins(std::vector<int> codes, int skin) {
        for (int c : codes) {
            host::kernel::Answer a;
            a.code = c;
            a.ints = {skin};
            host::kernel::declare("GSFMSK", "", a);
        }
    }
};

TEST_F(SkinServicesTest, ShowingASkinReachesItsFacesBasesAndBoundaries) {
    // The two counts lie on either side of the limit of ten faces, so both ways of holding the
    // list are run.
    for (int faces : {2, 11}) {
        SCOPED_TRACE(faces);
        const int basis = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
        std::vector<int> fs;
        for (int k = 0; k < faces; ++k) fs.push_back(square_face(basis, 2.0 * k));
        const int s = skin(fs);
        const int hide = 0;
        host::journal::reset();
        host::journal::record(true);
        int ier = -1;
        EXPECT_EQ(sh2visk(&m_, &s, &hide, &ier), 0);
        EXPECT_FALSE(shown(s) || shown(basis) || shown(fs[0]) || shown(fs.back()));
        int b = 0;
        std::vector<int> boundary;
        // With 11 faces the last one is the first past the limit, so its boundary shows that the
        // longer list is worked through to its end.
        ASSERT_TRUE(hm::face_parts(model(), fs.back(), b, boundary));
        for (int e : boundary) EXPECT_FALSE(shown(e));
        // Host arrays only beyond ten faces, and released.
        EXPECT_EQ(host::journal::count("GIALI4"), faces > 10 ? 1 : 0);
        EXPECT_EQ(host::journal::count("GIARES"), faces > 10 ? 2 : 0);
    }
}

TEST_F(SkinServicesTest, ShowingAnythingButASkinDoesNothing) {
    const int basis = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    const int f = square_face(basis, 0);
    const int hide = 0;
    for (int e : {f, basis}) {
        int ier = -1;
        // A face or plane is no error: the call returns 0 and the element stays shown, so the
        // return value does not tell a caller that nothing was hidden.
        EXPECT_EQ(sh2visk(&m_, &e, &hide, &ier), 0);
        EXPECT_TRUE(shown(e));
    }
}

TEST_F(SkinServicesTest, FacesAreJoinedPassAfterPass) {
    const int basis = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    struct Case {
        const char* name;
        int faces;
        std::vector<int> codes;  // of the joiner, call by call
        int result, ier, calls;
    };
    // With codes 2653, 0, 0 the second face is put off, the third joins, and a new pass joins the
    // second: 3 calls. With 0, 2653, 2653 the third face is refused, tried again because the skin
    // has grown, and refused again; a pass without progress ends in 2653. Code 7 stops at the
    // first call, leaving the second answer unused.
    const Case cases[] = {
        {"one face", 1, {}, 0, 0, 0},
        {"the second joins after the third", 3, {2653, 0, 0}, 0, 0, 3},
        {"one face touches none", 3, {0, 2653, 2653}, 1, 2653, 3},
        {"another code fails at once", 3, {7, 0}, 1, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::kernel::reset();
        host::journal::reset();
        std::vector<int> fs;
        for (int k = 0; k < c.faces; ++k) fs.push_back(square_face(basis, 2.0 * k));
        const int stack = stack_of(fs);
        // The handle is a forecast, so nothing may add an element between this line and the call.
        joins(c.codes, model().elements() + 1);  // the skin of the first face is made next
        host::journal::record(true);
        int s = -1, ier = -1;
        EXPECT_EQ(sh2ccfa(&m_, &stack, &s, &ier), c.result);
        EXPECT_EQ(ier, c.ier);
        // Holds for the failing cases too: the skin built so far is handed back along with the
        // error.
        ASSERT_NE(s, 0);
        EXPECT_EQ(type_of(s), hm::kind::kSkin);
        EXPECT_EQ(host::journal::count("GSFMSK"), c.calls);
        free_stack(stack);
        guerjo();
    }
}

TEST_F(SkinServicesTest, EdgeCurvesOfASkinAreErased) {
    const int basis = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    const int f = square_face(basis, 0);
    const int s = skin({f});
    int b = 0;
    std::vector<int> boundary;
    // The boundary must be read before the call, while the curves to look for still exist.
    ASSERT_TRUE(hm::face_parts(model(), f, b, boundary));
    int ier = -1;
    EXPECT_EQ(sh2dbsk(&m_, &s, &ier), 0);
    for (int e : boundary) EXPECT_FALSE(live(e));
    EXPECT_TRUE(live(s) && live(f) && live(basis));
}

TEST_F(SkinServicesTest, SurfaceThroughCurvesGivenOutOfChainOrder) {
    const int first = line({0, 0, 0}, {1, 0, 0}), middle = line({0, 1, 0}, {1, 1, 0}), last = line({0, 2, 0}, {1, 2, 0});
    // The copies are made in the order given: middle, first, last.
    const int e = model().elements();
    // The answers below are keyed by these handles, so the copies must be the next three elements
    // made.
    const int cm = e + 1, cf = e + 2, cl = e + 3;
    auto answer = [](int code) {
        host::kernel::Answer a;
        a.code = code;
        if (code == 0) a.creates = {{5, 1, {}}};
        return a;
    };
    // The middle curve pairs with either neighbour in both orders, while first and last refuse
    // each other with 23. That leaves one chain, with the middle curve between the other two.
    for (auto [a, b] : {std::pair{cm, cf}, {cf, cm}, {cm, cl}, {cl, cm}})
        host::kernel::declare("GSCCSR", host::kernel::key_of({a, b}), answer(0));
    for (auto [a, b] : {std::pair{cf, cl}, {cl, cf}}) host::kernel::declare("GSCCSR", host::kernel::key_of({a, b}), answer(23));
    host::kernel::declare("GSCCSR", "", answer(0));  // the loft's second step
    const int before = geometry_count();
    const int stack = stack_of({middle, first, last});
    host::journal::record(true);
    int result = 0, ier = -1;
    EXPECT_EQ(sh2csur(&m_, &stack, &result, &ier), 0);
    EXPECT_EQ(ier, 0);
    ASSERT_NE(result, 0);
    EXPECT_EQ(type_of(result), hm::kind::kSurface);
    EXPECT_EQ(geometry_count(), before + 1);  // copies and trial surfaces gone
    // The loft starts from the end added in the second pass.
    std::vector<std::string> keys;
    for (const auto& call : host::journal::calls())
        if (call.routine == "GSCCSR") keys.push_back(call.key);
    // Guards the index below, which would wrap round on an unsigned size under 2.
    ASSERT_GE(keys.size(), 2u);
    // The loft takes the last two calls, so its opening pair is the last but one: the copy of the
    // last curve, then that of the middle one.
    EXPECT_EQ(keys[keys.size() - 2], host::kernel::key_of({cl, cm}));
    free_stack(stack);
}

TEST_F(SkinServicesTest, CurvesThatFormNoChainGiveNoSurface) {
    const int a = line({0, 0, 0}, {1, 0, 0}), b = line({0, 1, 0}, {1, 1, 0}), c = line({0, 2, 0}, {1, 2, 0});
    host::kernel::Answer no;
    no.code = 2656;
    host::kernel::declare("GSCCSR", "", no);
    const int before = geometry_count();
    const int stack = stack_of({a, b, c});
    int result = -1, ier = -1;
    EXPECT_EQ(sh2csur(&m_, &stack, &result, &ier), 1);
    // The host answered 2656, but a missing chain is reported as 23, the routine's own code.
    EXPECT_EQ(ier, 23);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(geometry_count(), before);
    free_stack(stack);
}

// The copies are erased at the end; an eraser that fails there fails the call, which leaves
// neither copies nor surface.
TEST_F(SkinServicesTest, FailingDisposalOfTheCopiesFailsTheSurface) {
    const int a = line({0, 0, 0}, {1, 0, 0}), b = line({0, 1, 0}, {1, 1, 0});
    host::kernel::Answer joined;
    // The pair joins and a surface is made, so the failing eraser meets a call that already has a
    // result to give up.
    joined.creates = {{5, 1, {}}};
    host::kernel::declare("GSCCSR", "", joined);
    const int before = geometry_count();
    const int stack = stack_of({a, b});
    host::journal::fail("GIERAS", 45);
    int result = -1, ier = -1;
    EXPECT_EQ(sh2csur(&m_, &stack, &result, &ier), 1);
    EXPECT_EQ(ier, 45);
    EXPECT_EQ(result, 0);
    // Neither copies nor surface remain, although the eraser reported a failure on the way.
    EXPECT_EQ(geometry_count(), before);
    EXPECT_TRUE(live(a) && live(b));
    free_stack(stack);
    host::journal::reset();
    guerjo();
}

}  // namespace
}  // namespace hulgmt_test
