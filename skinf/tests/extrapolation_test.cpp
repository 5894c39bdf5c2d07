// Pieces of the extrapolation: the keep test of a new result record, the deletion of a record's
// elements, and the face points of the skins worked on.
#include "skinf_fixture.h"

using namespace skinf_test;
using host::kernel::Answer;
using host::kernel::made;
namespace st = skinf::area::stacks;

namespace {

const host::Bound<int(const void*, I, I, I, unsigned char*, int*)> skgex3{"SKINF", "SKGEX3"};
const host::Bound<int(const void*, int*)> skgdbl{"SKINF", "SKGDBL"};

// Words are numbered from 1 as in the record's layout, so word w starts at byte 4 * (w - 1): word
// 3 fills bytes 8 to 11. A word must lie in 1 to 9, since nothing checks it against the 36 bytes;
// words not named stay 0.
std::array<unsigned char, 36> record_of(std::initializer_list<std::pair<int, int>> words) {
    std::array<unsigned char, 36> r{};
    for (auto [w, v] : words) host::store_be32(&r[4 * std::size_t(w - 1)], std::uint32_t(v));
    return r;
}

// Three reals become six 32-bit words, high half first: x = 1.0 gives 0x3FF00000, 0 and then four
// zeros for y and z.
std::vector<std::int32_t> point_ints(double x) {
    std::vector<std::int32_t> out;
    for (double v : {x, 0.0, 0.0}) {
        unsigned char b[8];
        host::store_be_f64(b, v);
        out.push_back(std::int32_t(host::load_be32(b)));
        out.push_back(std::int32_t(host::load_be32(b + 4)));
    }
    return out;
}

// The ends that gslimp gives, at x = a and x = b.
void declare_ends(double a, double b) {
    Answer e;
    e.creates = {{host::model::kind::kPoint, 1, point_ints(a)}, {host::model::kind::kPoint, 1, point_ints(b)}};
    // made(1) and made(2) tie the first two result words to the points this same answer creates,
    // in the order of e.creates.
    e.ints = {made(1), made(2), 0, 0};
    host::kernel::declare("GSLIMP", "", e);
}

}  // namespace

class Extrapolation : public SkinfTest {
  protected:
    // Each call adds a new mesh element, so a test can follow several of them separately.
    int mesh() {
        const auto ints = host::kernel::mesh_ints({{s_.edge, 1, {}}}, {});
        // Two 32-bit integers share one model word, hence the rounding up: five integers need
        // three words, and integer 3 goes into word 1 at offset 4.
        std::vector<host::model::Word> words((ints.size() + 1) / 2);
        for (std::size_t i = 0; i < ints.size(); ++i) host::model::set32(words[i / 2], (i % 2) * 4, ints[i]);
        int e = 0;
        EXPECT_EQ(host::model::add_element(model(), host::kernel::kFilletMesh, 1, words, &e), 0);
        return e;
    }
    int point_at(double x) {
        const double p[3] = {x, 0, 0};
        int e = 0;
        EXPECT_EQ(host::model::make_point(model(), p, &e), 0);
        return e;
    }
    int points() {
        int n = 0;
        // The walk starts before the first element with 0 and ends when next_element gives 0
        // again.
        for (int e = host::model::next_element(model(), 0, 1); e; e = host::model::next_element(model(), e, 1)) ++n;
        return n;
    }
};

TEST_F(Extrapolation, ARecordIsKeptWhenItsCurveStartsAtThePointReached) {
    struct Case {
        const char* name;
        int command, target;
        bool curve;           // the record has a curve (else limit elements in words 6 and 7)
        std::vector<std::pair<double, double>> ends;  // per gslimp call
        bool keep;
    };
    // The point reached lies at x = 0 throughout. The record is expected to be kept exactly where
    // one of the declared ends is 0, whichever of the two gslimp calls gives it: in the second
    // case the first call gives 40 and 50, the second gives 0 and 40.
    const Case cases[] = {
        {"relimit: at the first end", 11, 1, true, {{0.0, 40.0}, {0.0, 40.0}}, true},
        {"relimit: at the second end", 21, 1, true, {{40.0, 50.0}, {0.0, 40.0}}, true},
        {"relimit: at neither", 12, 1, true, {{30.0, 40.0}, {30.0, 40.0}}, false},
        {"fillet: the second limit element reaches it", 31, 2, false, {{30.0, 40.0}, {50.0, 0.0}}, true},
        {"fillet: no limit element reaches it", 32, 1, false, {{30.0, 40.0}, {50.0, 60.0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers are used up call by call, so those a case leaves unplayed must not reach the
        // next one.
        host::kernel::reset();
        for (auto [a, b] : c.ends) declare_ends(a, b);
        const int curve = c.curve ? mesh() : 0, reached = point_at(0.0);
        // Below command 30 the curve stands in word 1. For a fillet its place depends on the
        // target, word 3 for target 1 and word 2 for target 2; here it is 0 in both fillet cases,
        // which leaves the limit elements of words 6 and 7 to decide.
        const auto rec = c.command < 30 ? record_of({{1, curve}})
                                        : record_of({{c.target == 1 ? 3 : 2, curve}, {6, s_.edge}, {7, s_.curve}});
        // 7 is neither of the expected values, so a call that never writes the flag fails the
        // test.
        unsigned char keep = 7;
        int ier = -1;
        // Counted after the reached point is made and before the call, so what must vanish again
        // is exactly the points created by the gslimp answers.
        const int before = points();
        EXPECT_EQ(skgex3(rec.data(), &c.command, &c.target, &reached, &keep, &ier), 0) << ier;
        EXPECT_EQ(keep, c.keep ? 1 : 0);
        EXPECT_EQ(points(), before);  // the end points are erased
    }
}

TEST_F(Extrapolation, TheElementsOfARecordAreDeletedByTheCommand) {
    struct Case {
        int command, kind;
        bool first_deleted, contacts_deleted;
    };
    // The kind matters only below command 30: kind 24 loses its first element under 21 but not
    // under 11, and kind 130 keeps it under both 21 and 12. The two commands above 30 delete all
    // three elements.
    const Case cases[] = {
        {21, 13, true, false}, {21, 130, false, false}, {21, 24, true, false}, {11, 24, false, false},
        {12, 130, false, false}, {12, 13, true, false}, {31, 13, true, true}, {33, 24, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.kind);
        set(skinf::area::kSettings, skinf::area::settings::kCommandCode, c.command);
        set(skinf::area::kSelection, skinf::area::selection::kType2, c.kind);
        const int first = mesh(), r1 = mesh(), r2 = mesh();
        // Below 30 the record does not name r1 and r2, so their survival shows that nothing
        // outside the record is touched.
        const auto rec = c.command < 30 ? record_of({{1, first}}) : record_of({{1, first}, {2, r1}, {3, r2}});
        int ier = -1;
        EXPECT_EQ(skgdbl(rec.data(), &ier), 0);
        EXPECT_EQ(!live(first), c.first_deleted);
        EXPECT_EQ(!live(r1), c.contacts_deleted);
        EXPECT_EQ(!live(r2), c.contacts_deleted);
    }
}

TEST_F(Extrapolation, FacePointsAndTheirNeighboursFollowTheSkinsOrder) {
    set_topology();
    namespace t = host::skin_topology;
    const std::int32_t closed[] = {0, 1};  // skin A open, skin B closed
    t::set(t::word::kClosed, t::put_table(closed));
    // An entry is eight bytes: the point, then the position of its face in the topology.
    const int eight = 8;
    int list = 0, ier = 0;
    ASSERT_EQ(gusini(&eight, &list, &ier), 0);
    set(skinf::area::kStacks, st::kEndPts, list);
    // Skin A: points 101 (face 1), 102 (face 2) and its end 103; skin B: 201 (face 3), 202 (face 4).
    for (auto [p, f] : {std::pair{101, 1}, {102, 2}, {103, 2}, {201, 3}, {202, 4}}) {
        unsigned char r[8];
        host::store_be32(r, std::uint32_t(p));
        host::store_be32(r + 4, std::uint32_t(f));
        push(list, r);
    }
    struct Case {
        int face, result, first, second, code;
    };
    // Face 12 is the last of the open skin A, so its second point is the separate end 103. Face 22
    // is the last of the closed skin B, which has no end entry, so its second point is B's first,
    // 201. Faces 0 and 99 fail with different codes.
    for (const Case& c : {Case{11, 0, 101, 102, 0}, Case{12, 0, 102, 103, 0}, Case{21, 0, 201, 202, 0},
                          Case{22, 0, 202, 201, 0}, Case{0, 1, 0, 0, 10000}, Case{99, 1, 0, 0, 42000}}) {
        SCOPED_TRACE(c.face);
        // Starting from -1 shows that a refused face sets both results to 0 rather than leaving
        // them alone.
        int pair[2] = {-1, -1};
        EXPECT_EQ(skgext(&c.face, pair, &ier), c.result);
        EXPECT_EQ(pair[0], c.first);
        EXPECT_EQ(pair[1], c.second);
        if (c.result) {
            EXPECT_EQ(host::error_trace().back().code, c.code);
            EXPECT_EQ(host::error_trace().back().text, "SKGEXT;");
        }
        guerjo();
    }
    // The area word is set to 0 along with the release, so it does not keep the handle of a freed
    // list.
    free_list(list);
    set(skinf::area::kStacks, st::kEndPts, 0);
}

TEST_F(Extrapolation, SkinsAreTangentAtAnEndWhenTheirNormalsAreParallelThere) {
    const host::Bound<int(I, I, int*, int*)> skgwtg{"SKINF", "SKGWTG"};
    // Skin C lies on the plane z = 5, above skin A and parallel to it; skin B stands upright.
    const std::array<double, 9> z5{0, 0, 5, 0, 1, 0, 1, 0, 0};
    int surface = 0, face = 0, skin_c = 0;
    ASSERT_EQ(host::model::make_planar_surface(model(), z5, &surface), 0);
    // C++ has no arrays of length zero, so a one-element array is passed as an empty span: the
    // face gets no boundaries.
    const int no_bounds[] = {0};
    ASSERT_EQ(host::model::make_face(model(), surface, std::span<const int>(no_bounds, 0), &face), 0);
    const int faces[] = {face}, senses[] = {1};
    ASSERT_EQ(host::model::make_skin(model(), faces, senses, false, &skin_c), 0);
    struct Case {
        const char* name;
        int command, kind, second;
        bool asks;  // the kernels are asked
        int flag;
    };
    // The last two cases use skin C, the one that gives flag 1 in the second case. Their 0
    // therefore comes from the test being skipped, not from the angle between the skins.
    const Case cases[] = {
        {"relimit: skins at an angle", 11, 13, s_.skin_b, true, 0},
        {"break: parallel skins", 21, 13, skin_c, true, 1},
        {"a curve as second element is not tested", 12, 24, skin_c, false, 0},
        {"a fillet is not tested", 31, 13, skin_c, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::kernel::reset();
        set(skinf::area::kSettings, skinf::area::settings::kCommandCode, c.command);
        set(skinf::area::kSelection, skinf::area::selection::kType2, c.kind);
        set(skinf::area::kSelection, skinf::area::selection::kElem1, s_.skin_a);
        set(skinf::area::kSelection, skinf::area::selection::kElem2, c.second);
        const int chain_curve = mesh();
        Answer chain;
        chain.lists = {{s_.edge}};
        // The two answers form a chain: the record's curve leads to the edge, and the edge with
        // end 2 leads to a point at x = 1 and the direction (0, 1, 0).
        host::kernel::declare("SKGMHN", host::kernel::key_of({chain_curve}), chain);
        Answer end;
        end.creates = {{host::model::kind::kPoint, 1, point_ints(1.0)}};
        end.reals = {0, 1, 0};
        host::kernel::declare("SKSMPL", host::kernel::key_of({s_.edge, 2}), end);
        const auto rec = record_of({{1, chain_curve}});
        push(stack(st::kResultStack), rec.data());
        host::journal::record(true);
        const int record = 1, at_end = 2;
        int flag = -1, ier = -1;
        const int before = points();
        EXPECT_EQ(skgwtg(&record, &at_end, &flag, &ier), 0) << ier;
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(host::journal::count("SKSBNM"), c.asks ? 2 : 0);
        // The point that the SKSMPL answer creates must be gone again when the routine returns.
        EXPECT_EQ(points(), before);
        host::journal::reset();
        int h = stack(st::kResultStack);
        // The result stack is emptied so that the next case's record is number 1 again; otherwise
        // record 1 would still name this case's curve.
        ASSERT_EQ(gusemp(&h, &ier), 0);
    }
}
