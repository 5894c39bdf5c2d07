// The section of a solid by a support: a box cut by planes in closed form, the polyhedral result of
// a surface support turned into closed curves (segments shared by two polygons dropped), options,
// and a host failure at each call leaving nothing behind.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_measures.h"
#include "host/kernel/planar_intersections.h"
#include "host/kernel/solid_sections.h"
#include "host/model/blocks.h"
#include "hulgmt/tests/hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

// Cuts a box by planes and by a skin support, and compares the resulting curves and faces with
// corners and lengths worked out by hand. A typical test builds the solid and the support, notes
// the element count, calls the section routine, reads the two result stacks and frees them. The
// tests with a skin support run on modeller answers declared beforehand, so these must be in place
// before the cut. The failure tests arm the journal once the inputs exist and reset it before they
// inspect the model, so the injected code meets the section call and not the checks.
constexpr double kTol = 1e-9;

class SolidSectionBySupportTest : public HulgmtTest {
  protected:
    // The box [0, 2] x [0, 3] x [0, 4] as a polyhedral solid of six faces.
    int box() {
        hm::Solid s;
        // The bits of k choose the coordinates: bit 0 gives x, bit 1 y and bit 2 z. For k = 5
        // (binary 101) the vertex is (2, 0, 4), and the faces below call it number 6 because they
        // count from 1.
        for (int k = 0; k < 8; ++k) s.vertices.push_back({(k & 1) ? 2.0 : 0.0, (k & 2) ? 3.0 : 0.0, (k & 4) ? 4.0 : 0.0});
        // Each ring runs counter-clockwise seen from outside the box. For example 1, 3, 4, 2 is
        // (0,0,0), (0,3,0), (2,3,0), (2,0,0), whose turn points to -z, out of the bottom. Keep
        // that sense when changing a ring.
        const std::vector<std::vector<int>> quads = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5},
                                                     {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
        for (const auto& q : quads) s.faces.push_back({{0, 0, 1}, {q}});
        int e = 0;
        EXPECT_EQ(hm::add_element(model(), 17, 1, hm::solid_block(s), &e), 0);
        return e;
    }
    // Runs one of two entries that take the same arguments: sh2xbss when general is true,
    // otherwise sh2xssm. The return value is the routine's own, 0 or 1 in these tests, while ier
    // carries the error code, so callers check both.
    int cut(int support, int element, int option, int& curves, int& skins, int& ier, bool general = false) {
        return general ? sh2xbss(&m_, &support, &element, &option, &curves, &skins, &ier)
                       : sh2xssm(&m_, &support, &element, &option, &curves, &skins, &ier);
    }
    // The ends of the member lines of a composite curve (or of the curve itself).
    std::vector<std::array<V3, 2>> pieces(int curve) {
        // A plain curve counts as its own single member, so callers need not ask whether an
        // outline is composite.
        std::vector<int> members{curve};
        if (type_of(curve) == hm::kind::kCompositeCurve) {
            const auto b = hm::block(hm::record(model(), curve));
            members.clear();
            // The first block of a composite holds the member count, and blocks 1 to count each
            // start with one member's element number. Hence k starts at 1 and the bound is
            // included.
            for (int k = 1; k <= hm::get32(b[0], 0); ++k) members.push_back(hm::get32(b[std::size_t(k)], 0));
        }
        std::vector<std::array<V3, 2>> out;
        for (int c : members) {
            int s = 0, e = 0, ier = 0;
            const int mode = 1;
            V3 a{}, b{};
            double w1[3], w2[3];
            // Only the two end points a and b are kept. The vectors w1 and w2 are there because
            // the call fills them too.
            EXPECT_EQ(ysslmo(&c, &mode, &s, a.data(), w1, &e, b.data(), w2, &ier), 0);
            out.push_back({a, b});
        }
        return out;
    }
    // Adds the straight distance between the ends of each piece, which equals the curve length
    // only because the sections tested here consist of straight lines.
    double length(const std::vector<std::array<V3, 2>>& ps) {
        double l = 0;
        for (const auto& p : ps) l += std::hypot(p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]);
        return l;
    }
    // The corners of a planar face, in polygon order.
    std::vector<V3> corners(int face) {
        std::vector<host::kernel::Vec> poly;
        EXPECT_TRUE(host::kernel::face_polygon(model(), face, poly));
        return {poly.begin(), poly.end()};
    }
    // Whether every wanted corner is one of the polygon's, to kTol.
    void expect_corners(std::vector<V3> got, const std::vector<V3>& want) {
        // With equal counts and wanted corners further apart than the tolerance, finding each
        // wanted corner also proves there is no extra one. The order is left free, since a section
        // polygon may start at any corner and run either way. A failed assertion leaves this
        // helper only, not the test that called it.
        ASSERT_EQ(got.size(), want.size());
        for (const V3& w : want) {
            const bool found = std::any_of(got.begin(), got.end(), [&](const V3& g) {
                return std::abs(g[0] - w[0]) < kTol && std::abs(g[1] - w[1]) < kTol && std::abs(g[2] - w[2]) < kTol;
            });
            EXPECT_TRUE(found) << w[0] << " " << w[1] << " " << w[2];
        }
    }
    int setting() {
        // Starting from -1 makes a read that stores nothing differ from the 0 the tests expect.
        int v = -1, ier = 0;
        EXPECT_EQ(girbrp(&m_, &v, &ier), 0);
        return v;
    }
};

// One cutting plane, given by a point o and two directions u and v, with the corners of the
// section it must give. The directions need not be unit or perpendicular: in the "corner" case
// their scalar product is 1.
struct PlaneCase {
    const char* name;
    V3 o, u, v;
    std::vector<V3> corners;
};

TEST_F(SolidSectionBySupportTest, PlaneCutsTheBoxInItsClosedFormSection) {
    const double r5 = std::sqrt(5.0);
    // The corners follow from the plane equations. "level" is z = 1. "tilted" is z = 1 + x / 2,
    // which reaches z = 2 at x = 2. "corner" is x + y + z = 2, which meets the three axes at 2 and
    // so gives a triangle.
    const std::vector<PlaneCase> cases = {
        {"level", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {{0, 0, 1}, {2, 0, 1}, {2, 3, 1}, {0, 3, 1}}},
        {"tilted", {0, 0, 1}, {1, 0, 0.5}, {0, 1, 0}, {{0, 0, 1}, {2, 0, 2}, {2, 3, 2}, {0, 3, 1}}},
        {"corner", {2, 0, 0}, {-1, 1, 0}, {-1, 0, 1}, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}},
    };
    // Matched to the cases by index, so both lists must keep the same order. The level section is
    // 2 + 3 + 2 + 3 = 10. The tilted one has two sides of 3 and two of sqrt(2 * 2 + 1 * 1) =
    // sqrt(5). The triangle has three sides of 2 * sqrt(2).
    const std::vector<double> perimeters = {10, 2 * r5 + 6, 3 * 2 * std::sqrt(2.0)};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PlaneCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const int b = box(), pl = plane(c.o, c.u, c.v);
        const int before = geometry_count();
        int curves = 0, skins = 0, ier = 0;
        ASSERT_EQ(cut(pl, b, 2, curves, skins, ier), 0) << ier;
        const std::vector<int> faces = entries(skins), outlines = entries(curves);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(type_of(faces[0]), hm::kind::kFace);
        expect_corners(corners(faces[0]), c.corners);
        ASSERT_EQ(outlines.size(), 1u);
        const auto ps = pieces(outlines[0]);
        // A convex section has as many sides as corners, so an edge split in two or left out shows
        // here even when the perimeter is right.
        EXPECT_EQ(ps.size(), c.corners.size());
        EXPECT_NEAR(length(ps), perimeters[i], kTol);
        // The closed curve runs from its start back to it.
        EXPECT_NEAR(std::hypot(ps.back()[1][0] - ps.front()[0][0], ps.back()[1][1] - ps.front()[0][1],
                               ps.back()[1][2] - ps.front()[0][2]), 0, kTol);
        EXPECT_GT(geometry_count(), before);
        // The cut must leave the setting as the test found it, otherwise later modelling calls
        // would run under a changed value.
        EXPECT_EQ(setting(), 0);
        free_stack(curves);
        free_stack(skins);
    }
}

TEST_F(SolidSectionBySupportTest, OptionChoosesCurvesSkinsOrBothAndLeavesNoOtherElement) {
    // Geometry left by option: the face with its plane and 4 sides; the outline of 4 lines.
    struct Case {
        int option;
        bool curves, skins;
        int added;
    } cases[] = {{0, true, false, 5}, {1, false, true, 6}, {2, true, true, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const int b = box(), pl = plane({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
        // Counted again in each round and after the inputs are made, because the boxes and planes
        // of earlier rounds stay in the model.
        const int before = geometry_count();
        int curves = 0, skins = 0, ier = 0;
        ASSERT_EQ(cut(pl, b, c.option, curves, skins, ier), 0) << ier;
        EXPECT_EQ(curves != 0, c.curves);
        EXPECT_EQ(skins != 0, c.skins);
        EXPECT_EQ(geometry_count(), before + c.added);
        free_stack(curves);
        free_stack(skins);
    }
}

TEST_F(SolidSectionBySupportTest, PlaneMissingTheSolidGivesNothing) {
    // The plane z = 10 lies above the top of the box at z = 4.
    const int b = box(), pl = plane({0, 0, 10}, {1, 0, 0}, {0, 1, 0});
    const int before = geometry_count();
    // The outputs start at -1 so that the checks for 0 prove the routine writes them even when
    // there is no section.
    int curves = -1, skins = -1, ier = -1;
    ASSERT_EQ(cut(pl, b, 2, curves, skins, ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(curves, 0);
    EXPECT_EQ(skins, 0);
    EXPECT_EQ(geometry_count(), before);
}

TEST_F(SolidSectionBySupportTest, OptionOutsideTheRangeIsRefused) {
    const int b = box(), pl = plane({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    const int before = geometry_count();
    // Both entries must refuse the values on either side of the valid range 0 to 2, with the same
    // code and before any element is made.
    for (bool general : {false, true})
        for (int option : {3, -1}) {
            int curves = 0, skins = 0, ier = 0;
            EXPECT_EQ(cut(pl, b, option, curves, skins, ier, general), 1);
            EXPECT_EQ(ier, 500);
            EXPECT_EQ(curves, 0);
            EXPECT_EQ(skins, 0);
        }
    EXPECT_EQ(geometry_count(), before);
}

TEST_F(SolidSectionBySupportTest, OtherSupportsGiveNothing) {
    // A point is not a surface that can cut the box. The call still succeeds, and the caller
    // learns of the empty result only from the two zero lists.
    const int b = box(), p = point({0, 0, 1});
    const int before = geometry_count();
    int curves = 0, skins = 0, ier = 0;
    ASSERT_EQ(cut(p, b, 2, curves, skins, ier), 0) << ier;
    EXPECT_EQ(curves, 0);
    EXPECT_EQ(skins, 0);
    EXPECT_EQ(geometry_count(), before);
}

TEST_F(SolidSectionBySupportTest, StructureObjectOfSubtypeOneTakesTheSolidRoute) {
    const int b = box(), pl = plane({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    int curves = 0, skins = 0, ier = 0;
    // The box is an element of type 17 and subtype 1, so the general entry must give what the
    // direct one gives for the same plane: one face and an outline of length 10.
    ASSERT_EQ(cut(pl, b, 2, curves, skins, ier, true), 0) << ier;
    EXPECT_EQ(entries(skins).size(), 1u);
    ASSERT_EQ(entries(curves).size(), 1u);
    EXPECT_NEAR(length(pieces(entries(curves)[0])), 10, kTol);
    free_stack(curves);
    free_stack(skins);
}

TEST_F(SolidSectionBySupportTest, GeneralEntryIntersectsOtherElementsWithTheSupport) {
    // A face standing across the plane z = 1: its line there; with option 1 the curve is erased but
    // stays listed.
    const int wall = face(plane({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), {{0, 0, 0}, {2, 0, 0}, {2, 0, 4}, {0, 0, 4}});
    const int pl = plane({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    int curves = 0, skins = 0, ier = 0;
    ASSERT_EQ(cut(pl, wall, 0, curves, skins, ier, true), 0) << ier;
    const std::vector<int> got = entries(curves);
    ASSERT_EQ(got.size(), 1u);
    const auto ps = pieces(got[0]);
    EXPECT_NEAR(length(ps), 2, kTol);
    EXPECT_NEAR(ps[0][0][2], 1, kTol);
    EXPECT_EQ(skins, 0);
    free_stack(curves);
}

TEST_F(SolidSectionBySupportTest, HostFailureAtAnyCallLeavesNothingAndRestoresTheSetting) {
    // This first, successful run only collects the names of the host routines called, so the loop
    // below follows the implementation without a list kept by hand.
    host::journal::record(true);
    {
        const int b = box(), pl = plane({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
        int curves = 0, skins = 0, ier = 0;
        ASSERT_EQ(cut(pl, b, 2, curves, skins, ier), 0) << ier;
        free_stack(curves);
        free_stack(skins);
    }
    std::set<std::string> routines;
    for (const auto& c : host::journal::calls()) routines.insert(c.routine);
    host::journal::reset();
    // Guards against an empty recording, with which the loop below would pass without testing
    // anything.
    ASSERT_TRUE(routines.count("GBSSAC"));
    for (const std::string& r : routines) {
        SCOPED_TRACE(r);
        const int b = box(), pl = plane({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
        const int before = geometry_count();
        // Armed only after the inputs exist and are counted, so that building them cannot trip the
        // failure.
        host::journal::fail(r, 77);
        int curves = 0, skins = 0, ier = 0;
        const int failed = cut(pl, b, 2, curves, skins, ier);
        host::journal::reset();
        if (failed) {
            EXPECT_EQ(curves, 0);
            EXPECT_EQ(skins, 0);
            EXPECT_EQ(geometry_count(), before);
        } else {
            // Only a failure on the way back (the setting put back) is not the routine's.
            free_stack(curves);
            free_stack(skins);
        }
        EXPECT_EQ(setting(), 0);
    }
}

TEST_F(SolidSectionBySupportTest, RefusedEraseOfAFacePartLeavesOnlyThatPart) {
    // Option 0 erases the section face with its plane and its four sides: an erase refused on one
    // of them leaves that one alone.
    for (int nth = 1; nth <= 5; ++nth) {
        SCOPED_TRACE(nth);
        const int b = box(), pl = plane({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
        const int before = geometry_count();
        host::journal::fail("GIERAS", 77, nth);
        int curves = 0, skins = 0, ier = 0;
        // The refused erase makes the whole cut fail, even though the outline had been asked for
        // and could be made.
        EXPECT_EQ(cut(pl, b, 0, curves, skins, ier), 1);
        host::journal::reset();
        EXPECT_EQ(ier, 77);
        EXPECT_EQ(curves, 0);
        // The single extra element is the one whose erase was refused. The outline is gone as
        // well, since no list is returned through which the caller could free it.
        EXPECT_EQ(geometry_count(), before + 1);
    }
}

// The polyhedral data block of a section result: vertices, edges and records of edge groups, as
// the solid modeller lays it out.
std::vector<hm::Word> polyhedral_block(const std::vector<V3>& vertices, const std::vector<std::array<int, 2>>& edges,
                                       const std::vector<std::vector<int>>& records) {
    const std::size_t nv = vertices.size();
    std::vector<hm::Word> b(3 * nv + 5, 0);
    auto half = [&](std::size_t slot, std::size_t k, int v) {
        // The block grows as it is written, so the size of the records and of the edge table need
        // not be worked out first.
        if (b.size() < slot) b.resize(slot, 0);
        hm::set16(b[slot - 1], 2 * (k - 1), std::int16_t(v));
    };
    // Turns a running number of a half into its word and place: half 117 is place 1 of word 30,
    // since 116 / 4 + 1 = 30 and 116 % 4 + 1 = 1.
    auto half_at = [&](std::size_t h, int v) { half((h - 1) / 4 + 1, (h - 1) % 4 + 1, v); };
    half(1, 1, int(nv));
    half(1, 3, int(edges.size()));
    for (std::size_t a = 1; a <= nv; ++a)
        for (std::size_t k = 0; k < 3; ++k) b[3 * a + 2 + k] = hm::real_word(vertices[a - 1][k]);
    std::size_t s = 3 * nv + 6;
    for (const auto& group : records) {
        // Four leading words, then the group's count and edge numbers rounded up to whole words. A
        // group of 4 edges needs 5 halves, so 2 words, which makes sub 6 and the whole record 8.
        const std::size_t sub = 4 + (group.size() + 1 + 3) / 4;
        half(s, 1, int(sub + 2));
        half(s, 2, 1);
        const std::size_t r = s + 2;
        half(r, 1, int(sub));
        half(r, 2, 1);
        // Steps over the four leading words of the sub-record: 16 halves, and 1 more because
        // halves count from 1.
        std::size_t h = (r - 1) * 4 + 17;
        half_at(h++, int(group.size()));
        for (int e : group) half_at(h++, e);
        s += sub + 2;
    }
    const std::size_t p = s;
    // The position of the edge table is known only once the records are laid out, so this header
    // word is filled in last.
    hm::set32(b[1], 0, int(p));
    for (std::size_t e = 1; e <= edges.size(); ++e) {
        // Each edge takes three halves in a row: start vertex, end vertex and a mark, which starts
        // cleared. Entries are not aligned to words, so edge 2 begins in the last half of the
        // table's first word.
        const std::size_t h = (p - 1) * 4 + 3 * e - 2;
        half_at(h, edges[e - 1][0]);
        half_at(h + 1, edges[e - 1][1]);
        half_at(h + 2, 0);
    }
    return b;
}

class SupportSectionTest : public SolidSectionBySupportTest {
  protected:
    // The rectangle [0, 2] x [0, 3] at z = 1 split in two polygons along x = 1: the middle edge
    // comes once in each.
    int result_block() {
        const std::vector<V3> v = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {2, 3, 1}, {1, 3, 1}, {0, 3, 1}};
        // Edges 2 and 8 join the same vertices, 2 and 5, in opposite directions. The two polygons
        // thus share a segment but not an edge number, and the shared one has to be recognised by
        // its end points.
        const std::vector<std::array<int, 2>> e = {{1, 2}, {2, 5}, {5, 6}, {6, 1}, {2, 3}, {3, 4}, {4, 5}, {5, 2}};
        int block = 0;
        EXPECT_EQ(hm::add_element(model(), 99, 1, polyhedral_block(v, e, {{1, 2, 3, 4}, {5, 6, 7, 8}}), &block), 0);
        return block;
    }
    // The modeller's answers for a support: its mesh, the combination's result and its records.
    void declare_modeller(int support, int block, int boolean_code = 0) {
        namespace hk = host::kernel;
        hk::Answer temp, mesh, result, items, first, second;
        temp.creates.push_back({99, 1, {}});
        hk::declare("GBSEXP", hk::key_of({support}) + " MAILLAGE", temp);
        mesh.creates.push_back({18, 1, {}});
        hk::declare("GBSTIP", "", mesh);
        result.code = boolean_code;
        if (!boolean_code) result.creates.push_back({99, 2, {}});
        hk::declare("GIWBOP", "", result);
        items.ints = {2, 1};
        hk::declare("SOHISE", "", items);
        // The two answers differ in their first number, 1 then 2, like the two records that
        // result_block() lays out, one per polygon.
        first.ints = {1, block};
        second.ints = {2, block};
        hk::declare("SORLSV", "", first);
        hk::declare("SORLSV", "", second);
    }
    int level_skin() {
        return skin({face(plane({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), {{0, 0, 1}, {2, 0, 1}, {2, 3, 1}, {0, 3, 1}})});
    }
    // A box and a level skin with the modeller's answers for them.
    void prepare(int& solid, int& support) {
        // Clears answers left from an earlier run, so that the cut meets only those declared
        // below.
        host::kernel::reset();
        const int block = result_block();
        solid = box();
        support = level_skin();
        declare_modeller(support, block);
    }
    // The host calls of a section that succeeds; skin_is_support tells whether its one skin is the
    // support itself.
    std::vector<host::journal::Call> calls_of_cut(int option, bool* skin_is_support = nullptr) {
        int b = 0, sk = 0;
        prepare(b, sk);
        // Recording starts after the inputs are built, and the calls are copied before the results
        // are read or freed. The list thus holds the calls of the cut alone, and a position
        // counted in it can be used to fail the same call in a second run.
        host::journal::record(true);
        int curves = 0, skins = 0, ier = 0;
        EXPECT_EQ(cut(sk, b, option, curves, skins, ier), 0) << ier;
        std::vector<host::journal::Call> calls = host::journal::calls();
        host::journal::reset();
        if (skin_is_support) *skin_is_support = entries(skins) == std::vector<int>{sk};
        free_stack(curves);
        free_stack(skins);
        return calls;
    }
};

TEST_F(SupportSectionTest, SharedSegmentsAreDroppedAndTheOutlineCloses) {
    const int block = result_block();
    const int b = box(), sk = level_skin();
    declare_modeller(sk, block);
    const int before = geometry_count();
    int curves = 0, skins = 0, ier = 0;
    ASSERT_EQ(cut(sk, b, 0, curves, skins, ier), 0) << ier;
    const std::vector<int> got = entries(curves);
    ASSERT_EQ(got.size(), 1u);
    const auto ps = pieces(got[0]);
    // Splitting at x = 1 also cuts the long sides in two, so the outline has 6 lines: 1 + 1 + 3 +
    // 1 + 1 + 3 = 10.
    EXPECT_EQ(ps.size(), 6u);
    EXPECT_NEAR(length(ps), 10, kTol);
    for (const auto& p : ps) EXPECT_FALSE(std::abs(p[0][0] - 1) < kTol && std::abs(p[1][0] - 1) < kTol);
    EXPECT_EQ(skins, 0);
    // The outline (its 6 lines and the closed curve) is all that is left: working copy, mesh and
    // result are gone.
    EXPECT_EQ(geometry_count(), before + 7);
    free_stack(curves);
}

TEST_F(SupportSectionTest, SkinSupportGivesOneSkinPerSectionCurve) {
    const int block = result_block();
    const int b = box(), sk = level_skin();
    declare_modeller(sk, block);
    int curves = 0, skins = 0, ier = 0;
    ASSERT_EQ(cut(sk, b, 2, curves, skins, ier), 0) << ier;
    EXPECT_EQ(entries(curves).size(), 1u);
    const std::vector<int> got = entries(skins);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(type_of(got[0]), hm::kind::kSkin);
    free_stack(curves);
    free_stack(skins);
}

TEST_F(SupportSectionTest, MeshMissingTheSolidGivesNothing) {
    const int b = box(), sk = level_skin();
    // The combination answers that the two bodies do not meet. The cut must treat this code as an
    // empty section and not pass it on as an error.
    declare_modeller(sk, 0, kSolidsApart);
    const int before = geometry_count();
    int curves = 0, skins = 0, ier = 0;
    ASSERT_EQ(cut(sk, b, 2, curves, skins, ier), 0) << ier;
    EXPECT_EQ(curves, 0);
    EXPECT_EQ(skins, 0);
    EXPECT_EQ(geometry_count(), before);
}

TEST_F(SupportSectionTest, HostFailureAtAnyCallLeavesNothing) {
    for (const char* r : {"GIRBRP", "GICBRP", "GBSEXP", "GBSTIP", "GIWBOP", "GIRCAS", "SOHISE", "GIALI4", "GIUCNZ",
                          "SORLSV", "GCWLN", "GISRAS"}) {
        SCOPED_TRACE(r);
        // A round that fails early may leave declared answers unused, and they must not reach the
        // next round.
        host::kernel::reset();
        const int block = result_block();
        const int b = box(), sk = level_skin();
        declare_modeller(sk, block);
        // The declared result block is already in the model and so is part of this count. What
        // must vanish is whatever the cut itself made.
        const int before = geometry_count();
        host::journal::fail(r, 77);
        int curves = 0, skins = 0, ier = 0;
        EXPECT_EQ(cut(sk, b, 1, curves, skins, ier), 1);
        host::journal::reset();
        EXPECT_EQ(ier, 77);
        EXPECT_EQ(curves, 0);
        EXPECT_EQ(skins, 0);
        EXPECT_EQ(geometry_count(), before);
    }
}


TEST_F(SupportSectionTest, FailedReadOfTheCombinedResultLeavesNothing) {
    // The read of the list that names the combination's result fails: the result still goes.
    int nth = 0;
    bool listed = false;
    // Counts the reads up to and including the first one after GIRCAS. If two reads came before
    // it, nth would be 3.
    for (const auto& c : calls_of_cut(0)) {
        if (c.routine == "GIRCAS") listed = true;
        if (c.routine != "GUSREA") continue;
        ++nth;
        if (listed) break;
    }
    ASSERT_TRUE(listed);
    int b = 0, sk = 0;
    prepare(b, sk);
    const int before = geometry_count();
    host::journal::fail("GUSREA", 77, nth);
    int curves = 0, skins = 0, ier = 0;
    EXPECT_EQ(cut(sk, b, 0, curves, skins, ier), 1);
    host::journal::reset();
    EXPECT_EQ(ier, 77);
    EXPECT_EQ(curves, 0);
    EXPECT_EQ(geometry_count(), before);
}

TEST_F(SupportSectionTest, FailureAfterTheSkinIsMadeKeepsTheGivenSkinSupport) {
    // The section curve runs along the skin's own boundary: the skin made for it is the support
    // itself, which a failing push must not take with it. The last call of each routine is the
    // push of that skin.
    for (const char* r : {"GUSINI", "GUSPUS"}) {
        SCOPED_TRACE(r);
        int calls = 0;
        bool itself = false;
        // The number of calls in a successful run is also the position of the last one, which is
        // the call to fail below.
        for (const auto& c : calls_of_cut(2, &itself)) calls += c.routine == r;
        // The case means something only if the skin returned is the support itself. Otherwise the
        // checks that it survives would hold trivially.
        ASSERT_TRUE(itself);
        int b = 0, sk = 0;
        prepare(b, sk);
        host::journal::fail(r, 77, calls);
        int curves = 0, skins = 0, ier = 0;
        EXPECT_EQ(cut(sk, b, 2, curves, skins, ier), 1);
        host::journal::reset();
        EXPECT_EQ(ier, 77);
        EXPECT_TRUE(live(sk));
        EXPECT_TRUE(live(b));
    }
}

}  // namespace
}  // namespace hulgmt_test
