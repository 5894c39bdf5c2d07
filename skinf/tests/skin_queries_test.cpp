// Words of untyped records, and the queries between the skin topology and the stack records.
#include <cstring>
#include <functional>

#include "skinf_fixture.h"

using namespace skinf_test;
namespace st = skinf::area::stacks;

TEST_F(SkinfTest, SequenceWordsAreBigEndianAtTheirIndex) {
    unsigned char rec[12] = {};
    const int index = 2, value = 0x01020304;
    int ier = -1, back = 0;
    EXPECT_EQ(skseqw(rec, &index, &value, &ier), 0);
    EXPECT_EQ(ier, 0);
    const unsigned char want[12] = {0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(rec, want, 12), 0);
    EXPECT_EQ(skseqr(rec, &index, &back, &ier), 0);
    EXPECT_EQ(back, value);
}

TEST_F(SkinfTest, FacesOfASkinAreItsConsecutiveGlobalIndices) {
    set_topology();
    struct Case {
        int skin, result, ier;
        std::vector<int> faces;
    };
    for (const Case& c : {Case{1, 0, 0, {1, 2}}, Case{2, 0, 0, {3, 4}}, Case{0, 1, 1000, {}}, Case{3, 1, 1000, {}}}) {
        SCOPED_TRACE(c.skin);
        int stack = -1, ier = -1;
        EXPECT_EQ(skqsaa(&c.skin, &stack, &ier), c.result);
        EXPECT_EQ(ier, c.ier);
        if (c.result == 0) {
            EXPECT_EQ(items(stack), c.faces);
            free_list(stack);
        } else {
            EXPECT_EQ(stack, 0);
            EXPECT_EQ(host::error_trace().back().code, 1000);
            EXPECT_EQ(host::error_trace().back().text, "SKQSAA;");
        }
    }
}

TEST_F(SkinfTest, AFaceNumberFindsItsSkinAndIndexWithoutItsSign) {
    set_topology();
    struct Case {
        int number, result, skin, index, ier;
    };
    for (const Case& c : {Case{11, 0, 1, 1, 0}, Case{12, 0, 1, 2, 0}, Case{22, 0, 2, 4, 0}, Case{0, 1, 0, 0, 1000},
                          Case{13, 1, 0, 0, 2000}}) {
        SCOPED_TRACE(c.number);
        int skin = 0, index = 0, ier = -1;
        EXPECT_EQ(skqasa(&c.number, &skin, &ier), c.result);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(skqas2(&c.number, &index, &ier), c.result);
        if (c.result == 0) {
            EXPECT_EQ(skin, c.skin);
            EXPECT_EQ(index, c.index);
        }
    }
}

TEST_F(SkinfTest, ATopologyTablePastTheDataAreaFindsNothing) {
    set_topology();
    namespace t = host::skin_topology;
    t::set(t::word::kFaceCount, 1 << 30);
    const int number = 11, skin_no = 1;
    int skin = 0, stack = 0, ier = 0;
    EXPECT_EQ(skqasa(&number, &skin, &ier), 1);
    EXPECT_EQ(ier, 2000);
    EXPECT_EQ(skqsaa(&skin_no, &stack, &ier), 1);
}

// Counts that promise more faces than the topology holds are refused, before any stack grows.
TEST_F(SkinfTest, AFaceCountBeyondTheFacesOfTheTopologyIsRefused) {
    set_topology();
    namespace t = host::skin_topology;
    struct Case {
        std::int32_t faces, count1, count2;
        int result1, result2;
    };
    // The face count word itself may promise more than the per-face tables hold.
    for (const Case& c : {Case{4, 2, 3, 0, 1}, Case{4, 0x7fffffff, 2, 1, 1}, Case{4, 2, 0x7fffffff, 0, 1},
                          Case{4, 0x7fffffff, 0x7fffffff, 1, 1}, Case{1 << 30, 2, 1 << 29, 0, 1}}) {
        SCOPED_TRACE(c.count2);
        t::set(t::word::kFaces, c.faces);
        const std::int32_t counts[] = {c.count1, c.count2};
        t::set(t::word::kFaceCount, t::put_table(counts));
        for (const auto& [skin, result] : {std::pair{1, c.result1}, std::pair{2, c.result2}}) {
            int stack = -1, ier = -1;
            EXPECT_EQ(skqsaa(&skin, &stack, &ier), result);
            EXPECT_EQ(ier, result ? 1000 : 0);
            if (result == 0) free_list(stack);
        }
    }
}

namespace {

// A radius-point record as hradpts holds it.
std::array<unsigned char, 32> radius_point(int code, int face, double radius, int skin, int point, double position) {
    std::array<unsigned char, 32> r{};
    host::store_be32(&r[0], std::uint32_t(code));
    host::store_be32(&r[4], std::uint32_t(face));
    host::store_be_f64(&r[8], radius);
    host::store_be32(&r[16], std::uint32_t(skin));
    host::store_be32(&r[20], std::uint32_t(point));
    host::store_be_f64(&r[24], position);
    return r;
}

}  // namespace

TEST_F(SkinfTest, RadiusPointsAreCollectedByCodeSkinAndFace) {
    set_topology();
    const int points = stack(st::kRadPts);
    push(points, radius_point(7, 1, 5.0, 1, 90, 0.5).data());   // 1: on face 1 (number 11)
    push(points, radius_point(8, 1, 6.0, 1, 91, 1.0).data());   // 2: end of face 1, before face 2
    push(points, radius_point(7, 3, 9.0, 2, 92, 0.0).data());   // 3: start of face 3, after face 2, other skin
    push(points, radius_point(9, 0, 4.0, 1, 93, 0.0).data());   // 4: on no face
    push(points, radius_point(9, 1, 4.0, 1, 94, 0.999).data()); // 5: near the end of face 1 only

    int skin = -1, stack_out = 0, ier = -1;
    double radius = -1;
    const int code = 7;
    ASSERT_EQ(skqimp(&code, &skin, &stack_out, &radius, &ier), 0);
    EXPECT_EQ(items(stack_out), (std::vector<int>{1, 3}));
    EXPECT_EQ(skin, 2);
    EXPECT_EQ(radius, 9.0);
    free_list(stack_out);

    const int skin_one = 1;
    ASSERT_EQ(skqim2(&skin_one, &stack_out, &ier), 0);
    EXPECT_EQ(items(stack_out), (std::vector<int>{1, 2, 5}));
    free_list(stack_out);

    // Face number 12 is global face 2: the point at position 1.0 of face 1 is at its start; the
    // one at 0.999 is not, nor the start of face 3, which lies on the other skin.
    const int face_two = 12;
    ASSERT_EQ(skqim3(&face_two, &stack_out, &ier), 0);
    EXPECT_EQ(items(stack_out), (std::vector<int>{2}));
    free_list(stack_out);

    const int no_face = 40;
    ASSERT_EQ(skqim3(&no_face, &stack_out, &ier), 0);
    EXPECT_TRUE(items(stack_out).empty());
    free_list(stack_out);
}

TEST_F(SkinfTest, AFailedRadiusQueryTracesItsStatusAndLeavesNoStack) {
    set_topology();
    push(stack(st::kRadPts), radius_point(7, 1, 5.0, 1, 90, 0.5).data());
    struct Case {
        const char* routine;
        int nth, code;
    };
    const int code = 7;
    for (const Case& c : {Case{"GUSINI", 1, 30000 + 5}, Case{"GUSREA", 1, 40000 + 5}, Case{"GUSPUS", 1, 50000 + 5}}) {
        SCOPED_TRACE(c.routine);
        host::journal::fail(c.routine, 5, c.nth);
        int skin = 0, out = -1, ier = 0;
        double radius = 0;
        EXPECT_EQ(skqimp(&code, &skin, &out, &radius, &ier), 1);
        EXPECT_EQ(ier, c.code);
        EXPECT_EQ(out, 0);
        EXPECT_EQ(host::error_trace().back().code, c.code);
        EXPECT_EQ(host::error_trace().back().text, "SKQIMP;");
        host::journal::reset();
    }
}

TEST_F(SkinfTest, AnEdgeRecordStandsForItsElementOrItsParent) {
    set_topology();
    const int edges = stack(st::kEdges);
    auto record = [](int mark, int second, int third) {
        std::array<unsigned char, 20> r{};
        host::store_be32(&r[0], std::uint32_t(mark));
        host::store_be32(&r[4], std::uint32_t(second));
        host::store_be32(&r[8], std::uint32_t(third));
        return r;
    };
    // Record 1 names the edge line and face a1; record 2 names the curve, whose parent is face b1.
    push(edges, record(501, s_.edge, s_.a1).data());
    push(edges, record(502, s_.curve, s_.a2).data());
    host::model::set_parent(model(), s_.curve, s_.b1);
    struct Case {
        int element, mark;
    };
    for (const Case& c : {Case{s_.edge, 501}, Case{s_.a1, 501}, Case{s_.b1, 502}}) {
        SCOPED_TRACE(c.element);
        int mark = 0, ier = -1;
        EXPECT_EQ(skqci2(&c.element, &mark, &ier), 0);
        EXPECT_EQ(mark, c.mark);
    }
    // By topological face number, with its sign: -12 is face a2, which only record 2 names through
    // its third word, but that record has a parent, so nothing matches.
    int mark = 0, ier = 0;
    const int a1_number = 11, a2_number = -12, unsigned_a2 = 12;
    EXPECT_EQ(skqcia(&a1_number, &mark, &ier), 0);
    EXPECT_EQ(mark, 501);
    EXPECT_EQ(skqcia(&a2_number, &mark, &ier), 1);
    EXPECT_EQ(ier, 20036);
    EXPECT_EQ(skqcia(&unsigned_a2, &mark, &ier), 1);
    EXPECT_EQ(ier, 20036);
    // When the host withdraws the error the query goes on, with no mark.
    host::set_withdraw_errors(true);
    EXPECT_EQ(skqci2(&s_.a2, &mark, &ier), 0);
    EXPECT_EQ(mark, 0);
}

// A stack handle in "SKMBDC" whose records are not of the stack's size is not read into a record.
TEST_F(SkinfTest, AStackOfAnotherRecordSizeIsNotRead) {
    set_topology();
    const int big = 64, face = 11, skin = 1;
    int other = 0, ier = 0;
    ASSERT_EQ(gusini(&big, &other, &ier), 0);
    std::array<unsigned char, 64> rec{};
    host::store_be32(&rec[4], std::uint32_t(s_.edge));
    host::store_be32(&rec[8], std::uint32_t(s_.edge));
    push(other, rec.data());
    struct Case {
        const char* name;
        int word, ier, traced;  // traced: the parameter recorded, 0 for none
        std::function<int()> call;
    };
    int mark = 0, out = 0, pair[2] = {};
    const Case cases[] = {
        {"edge records", st::kEdges, 4, 0, [&] { return skqci2(&s_.edge, &mark, &ier); }},
        {"radius points", st::kRadPts, 20004, 20004, [&] { return skqim2(&skin, &out, &ier); }},
        {"face points", st::kEndPts, 4, 30004, [&] { return skgext(&face, pair, &ier); }},
        {"temporary elements", st::kTemp, 4, 0, [&] { return skgnet(&ier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int kept = stack(c.word);
        ASSERT_EQ(skinf::area::write(skinf::area::kStacks, c.word, other, &ier), 0);
        EXPECT_EQ(c.call(), 1);
        EXPECT_EQ(ier, c.ier);
        if (c.traced) {
            EXPECT_EQ(host::error_trace().back().code, c.traced);
        }
        EXPECT_EQ(mark, 0);
        EXPECT_EQ(out, 0);
        ASSERT_EQ(skinf::area::write(skinf::area::kStacks, c.word, kept, &ier), 0);
        guerjo();
    }
    free_list(other);
}

TEST_F(SkinfTest, ARadiusTextIsHighlightedWithThePointsOfItsRadiusPoints) {
    const host::Bound<int(I, I, int*)> skghtx{"SKINF", "SKGHTX"};
    const auto point = [&](double x) {
        const double p[3] = {x, 0, 0};
        int e = 0;
        EXPECT_EQ(host::model::make_point(model(), p, &e), 0);
        return e;
    };
    const int text = point(0), other = point(1), p1 = point(2), p2 = point(3), p3 = point(4);
    const int points = stack(st::kRadPts), eight = 8;
    int ends = 0, ier = 0;
    ASSERT_EQ(gusini(&eight, &ends, &ier), 0);
    set(skinf::area::kStacks, st::kEndPts, ends);
    push(points, radius_point(text, 1, 5.0, 1, p1, 0.5).data());
    push(points, radius_point(other, 1, 6.0, 1, p3, 0.2).data());
    push(points, radius_point(text, -2, 5.0, 1, p2, 0.7).data());  // inactive: highlighted all the same
    const auto lit = [&](int e) { return host::model::highlighted(model(), e); };
    for (int value : {1, 0}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(skghtx(&text, &value, &ier), 0) << ier;
        EXPECT_EQ(lit(text), value == 1);
        EXPECT_EQ(lit(p1), value == 1);
        EXPECT_EQ(lit(p2), value == 1);
        EXPECT_FALSE(lit(other));
        EXPECT_FALSE(lit(p3));
    }
    // A failing highlight of a point is traced at its call site.
    host::journal::fail("GIIHLT", 77, 3);
    const int on = 1;
    EXPECT_EQ(skghtx(&text, &on, &ier), 1);
    ASSERT_FALSE(host::error_trace().empty());
    EXPECT_EQ(host::error_trace().back().code, 10077);
    EXPECT_EQ(host::error_trace().back().text, "SKGHTX;");
    EXPECT_TRUE(lit(p1));
    EXPECT_FALSE(lit(p2));
    guerjo();
    free_list(ends);
}

// Skin A (faces 1 and 2) and skin B (faces 3 and 4, open) with radius points: the faces get their
// highlight and text value, the face end points their inactive flag.
TEST_F(SkinfTest, ASkinShowsItsFacesAndEndPointsAsItsRadiusPointsAsk) {
    const host::Bound<int(I, int*)> skgvsa{"SKINF", "SKGVSA"};
    namespace t = host::skin_topology;
    const auto point = [&] {
        const double p[3] = {0, 0, 0};
        int e = 0;
        EXPECT_EQ(host::model::make_point(model(), p, &e), 0);
        return e;
    };
    const std::array<int, 4> face_elems{s_.a1, s_.a2, s_.b1, s_.b2};
    std::array<int, 4> marks{};
    std::array<int, 5> ends{};
    for (int& m : marks) m = point();
    for (int& e : ends) e = point();
    const int edges = stack(st::kEdges), eight = 8;
    for (std::size_t f = 0; f < 4; ++f) {
        std::array<unsigned char, 20> r{};
        host::store_be32(&r[0], std::uint32_t(marks[f]));
        host::store_be32(&r[4], std::uint32_t(s_.edge));
        host::store_be32(&r[8], std::uint32_t(face_elems[f]));
        push(edges, r.data());
    }
    int endpts = 0, ier = 0;
    ASSERT_EQ(gusini(&eight, &endpts, &ier), 0);
    set(skinf::area::kStacks, st::kEndPts, endpts);
    // Skin A: its two end points (closed); skin B: three (open).
    for (auto [e, f] : {std::pair{ends[0], 1}, {ends[1], 2}, {ends[2], 3}, {ends[3], 4}, {ends[4], 4}}) {
        std::array<unsigned char, 8> r{};
        host::store_be32(&r[0], std::uint32_t(e));
        host::store_be32(&r[4], std::uint32_t(f));
        push(endpts, r.data());
    }
    struct Point {
        int code, face, skin;
        double position;
    };
    struct Case {
        const char* name;
        int skin;
        std::array<std::int32_t, 4> ids;
        std::vector<Point> points;
        std::vector<std::array<int, 2>> shown;  // per face of the skin: highlight, text value
        std::vector<int> flags;                 // per end point of the skin
    };
    const Case cases[] = {
        {"no radius point", 2, {11, -12, 21, 22}, {}, {{0, 1}, {0, 1}}, {1, 1, 1}},
        {"a run beyond the middle of its face", 2, {11, -12, 21, 22},
         {{7, 3, 2, 0.7}, {9, 1, 1, 0.5}, {7, 3, 2, 0.8}}, {{1, 1}, {1, 3}}, {0, 0, 0}},
        {"a run that crosses to the next face", 2, {11, -12, 21, 22},
         {{7, 3, 2, 0.7}, {7, 3, 2, 0.2}}, {{1, 3}, {1, 1}}, {0, 0, 0}},
        {"points without runs", 2, {11, -12, 21, 22}, {{7, 4, 2, 0.2}, {8, 3, 2, 0.9}}, {{1, 3}, {1, 3}},
         {0, 0, 0}},
        {"inactive faces of a closed skin", 1, {-11, -12, 21, 22}, {{7, 1, 1, 0.2}}, {{0, 1}, {0, 1}}, {1, 1}},
        {"a point on an inactive face counts for nothing", 1, {11, -12, 21, 22}, {{7, -2, 1, 0.2}},
         {{0, 1}, {0, 1}}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t::clear();
        t::set(t::word::kSkins, 2);
        t::set(t::word::kFaces, 4);
        const std::int32_t counts[] = {2, 2}, closed[] = {1, 0};
        t::set(t::word::kFaceCount, t::put_table(counts));
        t::set(t::word::kFaceElem, t::put_table(std::array<std::int32_t, 4>{s_.a1, s_.a2, s_.b1, s_.b2}));
        t::set(t::word::kFaceId, t::put_table(c.ids));
        t::set(t::word::kClosed, t::put_table(closed));
        int points = stack(st::kRadPts);
        ASSERT_EQ(gusemp(&points, &ier), 0);
        for (const Point& p : c.points) push(points, radius_point(p.code, p.face, 5.0, p.skin, 0, p.position).data());
        host::journal::reset();
        host::journal::record(true);
        ASSERT_EQ(skgvsa(&c.skin, &ier), 0) << ier;
        const std::size_t first = c.skin == 1 ? 0 : 2;
        for (std::size_t f = 0; f < c.shown.size(); ++f) {
            EXPECT_EQ(host::model::highlighted(model(), marks[first + f]), c.shown[f][0] == 1) << f;
            EXPECT_EQ(attributes(marks[first + f]).line_type, c.shown[f][1]) << f;
        }
        std::vector<int> flags;
        for (const auto& call : host::journal::calls())
            if (call.routine == "GIITNS") flags.push_back(call.key.back() - '0');
        EXPECT_EQ(flags, c.flags);
    }
    // A failing highlight is traced at its call site.
    host::journal::reset();
    host::journal::fail("GIIHLT", 77);
    const int skin = 1;
    EXPECT_EQ(skgvsa(&skin, &ier), 1);
    ASSERT_FALSE(host::error_trace().empty());
    EXPECT_EQ(host::error_trace().back().code, 170077);
    EXPECT_EQ(host::error_trace().back().text, "SKGVSA;");
    guerjo();
    host::journal::reset();
    free_list(endpts);
}
