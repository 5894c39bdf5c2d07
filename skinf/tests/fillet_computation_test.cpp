// The fillet computation: each piece the kernel gives judged by the verdicts of its two skins
// (orders, codes, notes), and the step that runs it over the command's stacks.
#include <map>

#include "host/dialogue/fields.h"
#include "host/kernel/vectors.h"
#include "skinf/dialogue/piece_judgement.h"
#include "skinf_fixture.h"

namespace {

using host::kernel::Answer;
using host::kernel::Created;
using host::kernel::key_of;
using host::kernel::made;
using host::kernel::MeshRecord;
using skinf::dialogue::judge_piece;
using skinf::dialogue::PieceJudgement;
namespace st = skinf::area::stacks;
using Orders = std::vector<std::array<int, 3>>;

// Each row feeds judge_piece one pair of verdicts and fixed end codes, then compares everything it
// fills in. Rows with the same verdicts but another command or end code show what tips the
// outcome: (1,1) gives the single order {5,1,2} under 31, but {5,1,0} and {5,0,2} under 32, one
// order per end.
TEST(FilletPieceJudgement, EachPairOfVerdictsGivesItsOrdersCodesAndNote) {
    struct Case {
        const char* name;
        int v1, v2, command;
        int a1, a2;  // the fillet-end codes of ends 1 and 2
        Orders orders;
        std::vector<int> codes;
        std::array<int, 2> note;
    };
    // A rejected end counts as verdict 10 from then on: (1,1) with code 4 at end 1 leaves 20016
    // and goes on as (10,1), which orders only {5,0,2}. Code 8 does not reject an end here, as the
    // first row shows. Where both ends reach the analysis of a (3,3) pair, equal codes 4 give
    // 20017, equal codes 8 give 20018, and 4 against 8 gives 20019.
    const Case cases[] = {
        {"(1,1) in TRIM ALL", 1, 1, 31, 0, 8, {{5, 1, 2}}, {}, {0, 0}},
        {"(1,1) in TRIM EL1", 1, 1, 32, 0, 0, {{5, 1, 0}, {5, 0, 2}}, {}, {0, 0}},
        {"(1,1) end 1 rejected, judged (10,1)", 1, 1, 31, 4, 0, {{5, 0, 2}}, {20016}, {0, 0}},
        {"(2,2) in TRIM ALL", 2, 2, 31, 0, 0, {{5, 2, 1}}, {}, {0, 0}},
        {"(2,2) in NO TRIM", 2, 2, 33, 0, 0, {{5, 0, 1}, {5, 2, 0}}, {}, {0, 0}},
        {"(2,2) both ends rejected", 2, 2, 31, 2, 2, {}, {20016, 20016}, {0, 0}},
        {"(3,10) in TRIM ALL", 3, 10, 31, 0, 0, {{5, 1, 1}}, {}, {0, 0}},
        {"(3,10) in NO TRIM", 3, 10, 33, 0, 0, {{5, 1, 0}, {5, 0, 1}}, {}, {0, 0}},
        {"(3,10) end 1 rejected, judged (2,10)", 3, 10, 31, 4, 0, {{5, 0, 1}}, {20016}, {0, 0}},
        {"(3,10) end 2 rejected, judged (1,10)", 3, 10, 31, 0, 4, {{5, 1, 0}}, {20016}, {0, 0}},
        {"(10,3) in TRIM ALL", 10, 3, 31, 0, 0, {{5, 2, 2}}, {}, {0, 0}},
        {"(10,3) in TRIM EL1", 10, 3, 32, 0, 0, {{5, 2, 0}, {5, 0, 2}}, {}, {0, 0}},
        {"(10,2)", 10, 2, 31, 8, 4, {{5, 2, 0}}, {}, {0, 0}},
        {"(10,10)", 10, 10, 31, 0, 0, {}, {}, {0, 0}},
        {"(1,11)", 1, 11, 31, 0, 0, {}, {}, {1, 1}},
        {"(11,2)", 11, 2, 31, 0, 0, {}, {}, {2, 2}},
        {"(11,11)", 11, 11, 31, 0, 0, {}, {}, {11, 0}},
        {"(1,2) on boundaries", 1, 2, 31, 8, 0, {}, {20018}, {0, 0}},
        {"(2,1) quiet", 2, 1, 31, 4, 14, {}, {}, {0, 0}},
        {"(3,3) quiet", 3, 3, 31, 6, 14, {}, {}, {0, 0}},
        {"(3,3) parallel", 3, 3, 31, 4, 4, {}, {20017}, {0, 0}},
        {"(3,3) on boundaries", 3, 3, 31, 8, 8, {}, {20018}, {0, 0}},
        {"(3,3) differing", 3, 3, 31, 4, 8, {}, {20019}, {0, 0}},
        {"(3,3) one end unanalysed", 3, 3, 31, 0, 4, {}, {20030}, {0, 0}},
        {"(3,1) analysed, then (1,10)", 3, 1, 31, 0, 4, {{5, 1, 0}}, {20017}, {0, 0}},
        {"(2,3) pushes its 0, then (10,2)", 2, 3, 31, 0, 6, {{5, 2, 0}}, {0}, {0, 0}},
        {"(1,3) analysed, then (10,1)", 1, 3, 31, 8, 0, {{5, 0, 2}}, {20018}, {0, 0}},
        {"(3,2) analysed, then (2,10) rejected", 3, 2, 31, 4, 4, {}, {20017, 20016}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The analyser hands back the end's code through the reference and reports success with 0,
        // so a code such as 4 is a finding about the end and not a failure.
        const skinf::dialogue::EndAnalysis analyse = [&](int end, int& code) {
            code = end == 1 ? c.a1 : c.a2;
            return 0;
        };
        PieceJudgement j;
        // The 5 is the piece number, which comes back as the first word of every order in the
        // table.
        ASSERT_EQ(judge_piece(c.v1, c.v2, 5, c.command, analyse, j), 0);
        EXPECT_EQ(j.orders, c.orders);
        EXPECT_EQ(j.codes, c.codes);
        EXPECT_EQ(j.note, c.note);
        EXPECT_FALSE(j.unexpected);
    }
}

TEST(FilletPieceJudgement, APairNoRowJudgesOrAFailedAnalysisIsTold) {
    // The comma expression sets the code to 0 and then returns 0: every end is accepted and no
    // analysis fails.
    const skinf::dialogue::EndAnalysis fine = [](int, int& code) { return code = 0, 0; };
    PieceJudgement j;
    // No row covers verdict 5. The call still returns 0, and the caller learns of the pair through
    // the unexpected flag and the verdicts kept beside it.
    ASSERT_EQ(judge_piece(2, 5, 1, 31, fine, j), 0);
    EXPECT_TRUE(j.unexpected);
    EXPECT_EQ(j.verdicts, (std::array<int, 2>{2, 5}));
    EXPECT_TRUE(j.orders.empty());
    // An analysis that fails ends the judgement, whatever the row.
    int calls = 0;
    // Only end 2 fails; end 1 is accepted with code 0. A judgement therefore has to stop even when
    // one end has already been analysed well.
    const skinf::dialogue::EndAnalysis failing = [&](int end, int& code) {
        ++calls;
        code = 0;
        return end == 2 ? 1 : 0;
    };
    // The first element is spelled std::pair so that the list's type can be deduced; the plain
    // braces after it rely on that.
    for (auto [v1, v2] : {std::pair{1, 1}, {3, 3}, {3, 1}, {10, 1}}) {
        calls = 0;
        // The analyser's 1 comes out as the result. For (10,1) this also shows that end 2 is the
        // one analysed, since end 1 would have succeeded.
        EXPECT_EQ(judge_piece(v1, v2, 1, 31, failing, j), 1) << v1 << "," << v2;
        EXPECT_TRUE(j.orders.empty());
        // Two calls at most: no end is analysed a second time after the failure.
        EXPECT_LE(calls, 2);
    }
}

// The step over a started module, FILLET TRIM ALL of skin A (side 1) and skin B (side -1).
class SkinfFilletComputation : public SkinfStepTest {
  protected:
    // The base fixture goes first because the settings, the selection and the model used below
    // exist only once it has run.
    void SetUp() override {
        SkinfStepTest::SetUp();
        using namespace skinf::area;
        int ier = 0;
        ASSERT_EQ(write_real(kSettings, settings::kRadius, 12.5, &ier), 0);
        set(kSelection, selection::kElem1, s_.skin_a);
        set(kSelection, selection::kElem2, s_.skin_b);
        set(kSelection, selection::kSide1, 1);
        set(kSelection, selection::kSide2, -1);
        // The last three values are a unit vector, 0.7071 being one over the square root of two,
        // at right angles to the (1, 0, 0) before it.
        const std::array<double, 9> tilted{0, 0, 0, 1, 0, 0, 0, 0.7071067811865476, 0.7071067811865476};
        for (int& b : bases_) ASSERT_EQ(host::model::make_planar_surface(model(), tilted, &b), 0);
    }
    // The kernel's answer is declared under the same two skins and sides that SetUp writes into
    // the selection, so the two must be changed together.
    std::string key() const { return key_of({s_.skin_a, 1, s_.skin_b, -1}); }
    // Looks the field up by name, then reads its first position. EXPECT is used because an ASSERT
    // cannot return from a function that yields a value.
    static int key_extr() {
        int id = 0, ier = 0, kind = 0, value = 0, len = 0;
        const int key_len = 8, pos = 1;
        double real = 0;
        EXPECT_EQ(gmiqid(&key_len, "KEY_EXTR", &id, &ier, 8), 0);
        EXPECT_EQ(gmikey(&id, &pos, &kind, &value, &real, &len, nullptr, &ier, 0), 0);
        return value;
    }
    // Plants a known value, 7 in the tests below, so that a preset by the step can be told from a
    // field it never touched.
    static void set_key_extr(int value) {
        int id = 0, ier = 0;
        const int key_len = 8, pos = 1, kind = host::dialogue::kInteger, none = 0;
        const double real = 0;
        ASSERT_EQ(gmiqid(&key_len, "KEY_EXTR", &id, &ier, 8), 0);
        ASSERT_EQ(gmokey(&id, &pos, &kind, &value, &real, &none, " ", &ier, 1), 0);
    }
    // Both ends of every result curve at one point: each result is closed on its skin.
    static void declare_closed_ends() {
        // Both points of the answer use these coordinates. They are two separate elements at one
        // place, which is what makes a curve count as closed.
        const std::vector<std::int32_t> at = skinf_test::point_ints(0, 0, 0);
        Answer e;
        e.creates = {{host::model::kind::kPoint, 1, at}, {host::model::kind::kPoint, 1, at}};
        e.ints = {made(1), made(2), 0, 0};
        host::kernel::declare("GSLIMP", "", e);
        Answer none;
        none.ints = {0};
        none.lists = {{}, {}};
        host::kernel::declare("GSWHPB", "", none);
    }
    // R1 on skin A and R2 on skin B share the key edge, R3 on skin A has the key curve alone.
    Answer fillet(int code = 0) const {
        // Builds one result mesh with a single record: the skin it lies on, the key curve it
        // belongs to, and the face it refers to by its place among the created elements.
        const auto on = [](int skin, int key, int curve, int face) {
            MeshRecord r{curve, 1, {{skin, 1}, {0, curve}, {key, 1}, {0, curve}}};
            return Created{host::kernel::kFilletMesh, 1, host::kernel::mesh_ints({r}, {face})};
        };
        Answer a;
        a.code = code;
        // The faces must come first: they take places 1 to 3 and the meshes 4 to 6, and both the
        // made() references and the element numbers the tests expect depend on that.
        for (int b : bases_) a.creates.push_back({host::model::kind::kFace, 1, {b, 0}});
        a.creates.push_back(on(s_.skin_a, s_.edge, s_.edge, made(1)));
        a.creates.push_back(on(s_.skin_b, s_.edge, s_.edge, made(2)));
        a.creates.push_back(on(s_.skin_a, s_.curve, s_.curve, made(3)));
        // The lists are all results, those on skin A with a side value for each, then those on
        // skin B with theirs. R1 and R3 (places 4 and 6) are on A, R2 (place 5) on B.
        a.lists = {{made(4), made(5), made(6)}, {made(4), made(6)}, {1, 1}, {made(5)}, {1}};
        return a;
    }

    std::array<int, 3> bases_{};
};

TEST_F(SkinfFilletComputation, AKernelWithoutPiecesLeavesNoOrderAndPresetsTheExtrapolationKey) {
    // What an earlier computation left is emptied first.
    const unsigned char r36[36] = {}, r12[12] = {}, r16[16] = {}, r8[8] = {}, r4[4] = {};
    // One zero record per stack, each of that stack's own record size: 36 bytes are the nine words
    // of a result, 12 the three of an order.
    for (auto [word, rec] : {std::pair<int, const void*>{st::kResultStack, r36}, {st::kOrderStack, r12},
                             {st::kSymbolStack, r16}, {st::kRadiusStack, r8}, {st::kExtrapDone, r16},
                             {st::kExtrapStack, r4}})
        push(stack(word), rec);
    set(skinf::area::kSettings, skinf::area::settings::kExtrapolMode, 1);
    set_key_extr(7);
    Answer none;
    none.lists = {{}, {}, {}, {}, {}};
    host::kernel::declare("GSSTSK", key(), none);
    // Counted after the setup, so that a difference at the end can only come from the step itself.
    const auto before = host::host_storage_counts();
    ASSERT_TRUE(step("SKTCCP"));
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    for (int word : {st::kResultStack, st::kOrderStack, st::kSymbolStack, st::kExtrapDone, st::kExtrapStack})
        EXPECT_TRUE(items(stack(word)).empty() || stack_words(word, 1).empty()) << word;
    // The radius list: the pair (1, 0), then the radius.
    const auto radii = stack_words(st::kRadiusStack, 2);
    // Exactly two records: the zero record pushed above is gone and not merely followed by new
    // ones.
    ASSERT_EQ(radii.size(), 2u);
    EXPECT_EQ(radii[0], (std::vector<int>{1, 0}));
    // The radius was read as two 32-bit words. They are stored back in big-endian order, first
    // word in front, to form the eight bytes of the double again.
    unsigned char b[8];
    host::store_be32(b, std::uint32_t(radii[1][0]));
    host::store_be32(b + 4, std::uint32_t(radii[1][1]));
    EXPECT_EQ(host::load_be_f64(b), 12.5);
    // With extrapolation of all, the key field is preset to 0.
    EXPECT_EQ(key_extr(), 0);
    EXPECT_EQ(host::host_storage_counts().lists, before.lists);
}

TEST_F(SkinfFilletComputation, ClosedResultsAreKeptWithTheirNoteAndGiveNoOrder) {
    declare_closed_ends();
    host::kernel::declare("GSSTSK", key(), fillet());
    const auto before = host::host_storage_counts();
    ASSERT_TRUE(step("SKTCCP"));
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    // Elements are numbered in the order they are made: the three faces follow the last base
    // surface as +1 to +3, so the first mesh is +4. The type check below guards this sum.
    const int r1 = bases_[2] + 4, r2 = r1 + 1, r3 = r1 + 2;
    ASSERT_EQ(attributes(r1).type, host::kernel::kFilletMesh);
    // Taken from the top: the curve's piece (R3 alone, closed on A: (11, 3)), then the edge's
    // (closed on both).
    const auto results = stack_words(st::kResultStack, 9);
    ASSERT_EQ(results.size(), 2u);
    // Words 2 and 3 are the results on skin A and skin B, 0 where there is none; words 4 and 5 are
    // their side values times the skin's side, and the last two are the note. The edge's piece has
    // 1 and 1 * -1 = -1, and its note {11, 0} is the one the table gives for (11,11).
    EXPECT_EQ(results[0], (std::vector<int>{s_.curve, r3, 0, 1, 0, 0, 0, 3, 2}));
    EXPECT_EQ(results[1], (std::vector<int>{s_.edge, r1, r2, 1, -1, 0, 0, 11, 0}));
    EXPECT_TRUE(stack_words(st::kOrderStack, 3).empty());
    EXPECT_TRUE(stack_words(st::kSymbolStack, 4).empty());
    EXPECT_EQ(host::host_storage_counts().lists, before.lists);
    // Every end point made on the way is gone.
    EXPECT_EQ(host::model::next_element(model(), 0, host::model::kind::kPoint), 0);
}

// A result on skin B alone whose ends both meet it: (3, 10), one order (i, 1, 1) in TRIM ALL,
// its symbol drawn, and the extrapolation key preset to that one order.
TEST_F(SkinfFilletComputation, AnAcceptedPieceGivesItsOrderAndSymbol) {
    for (double x : {0.0, 50.0, 0.0, 50.0}) {  // the end curves of the result, apart
        Answer e;
        // Each answer holds two points at the same x, while successive answers lie 50 apart, so
        // the result does not close on itself.
        e.creates = {{host::model::kind::kPoint, 1, skinf_test::point_ints(x, 0, 0)}};
        e.creates.push_back(e.creates.front());
        e.ints = {made(1), made(2), 0, 0};
        host::kernel::declare("GSLIMP", "", e);
    }
    Answer meets, plain, unlinked;
    meets.ints = {0};
    meets.lists = {{s_.edge}, {s_.curve}};  // one crossing, one boundary that stays
    host::kernel::declare("GSWHPB", "", meets);
    plain.ints = {0, 1, 0};
    host::kernel::declare("GISEDG", key_of({s_.edge, 0}), plain);
    unlinked.ints = {0};
    host::kernel::declare("GIRNLK", key_of({s_.curve}), unlinked);
    Answer a;
    MeshRecord r{s_.curve, 1, {{s_.skin_b, 1}, {0, s_.curve}, {s_.curve, 1}, {0, s_.curve}}};
    a.creates = {{host::model::kind::kFace, 1, {bases_[0], 0}},
                 {host::kernel::kFilletMesh, 1, host::kernel::mesh_ints({r}, {made(1)})}};
    // Place 1 is the face, so the mesh is place 2. The lists for skin A stay empty, which leaves
    // end 1 of the piece without a result.
    a.lists = {{made(2)}, {}, {}, {made(2)}, {1}};
    host::kernel::declare("GSSTSK", key(), a);
    // The end analysis: only the end on skin B has a contact curve.
    Answer chain, end_point, symbol;
    chain.lists = {{s_.curve}};
    end_point.creates = {{host::model::kind::kPoint, 1, skinf_test::point_ints(0, 3, 4)}};
    symbol.creates = {{host::model::kind::kPoint, 1, {}}};
    host::kernel::declare("SKSMPL", key_of({s_.curve, 1}), end_point);
    host::kernel::declare("SKSMPL", key_of({s_.curve, 2}), end_point);
    host::kernel::declare("SKSBSY", key_of({s_.curve, 1}), symbol);
    // One face is created before the mesh here, so the mesh is the second element after the last
    // base surface.
    const int result = bases_[2] + 2;
    host::kernel::declare("SKGMHN", key_of({result}), chain);
    set_key_extr(7);
    const auto before = host::host_storage_counts();
    ASSERT_TRUE(step("SKTCCP"));
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    ASSERT_EQ(attributes(result).type, host::kernel::kFilletMesh);
    // Word 5: the side value 1 times skin B's side -1.
    EXPECT_EQ(stack_words(st::kResultStack, 9), (std::vector<std::vector<int>>{{s_.curve, 0, result, 0, -1, 0, 0, 0, 0}}));
    // Piece 1 with the pair (1, 1), as in the judgement table's row for (3,10) in TRIM ALL.
    EXPECT_EQ(stack_words(st::kOrderStack, 3), (std::vector<std::vector<int>>{{1, 1, 1}}));
    const auto symbols = stack_words(st::kSymbolStack, 4);
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0][0], 1);
    EXPECT_EQ(attributes(symbols[0][1]).type, host::model::kind::kPoint);
    EXPECT_EQ((std::vector<int>{symbols[0][2], symbols[0][3]}), (std::vector<int>{0, 0}));
    EXPECT_EQ(key_extr(), 1);
    EXPECT_EQ(host::host_storage_counts().lists, before.lists);
}

TEST_F(SkinfFilletComputation, AKernelErrorIsShownAndThePiecesItGaveAreStillJudged) {
    declare_closed_ends();
    // The answer carries an error code together with its full set of results, so the step has both
    // an error to show and two pieces to judge.
    host::kernel::declare("GSSTSK", key(), fillet(3001));
    set(skinf::area::kSettings, skinf::area::settings::kExtrapolMode, 1);
    set_key_extr(7);
    ASSERT_TRUE(step("SKTCCP"));
    ASSERT_FALSE(lines_.empty());
    EXPECT_NE(lines_.front().find("3001"), std::string::npos) << lines_.front();
    // Both pieces are there, the same number as when the kernel reports no error.
    EXPECT_EQ(stack_words(st::kResultStack, 9).size(), 2u);
    // The key field is preset only after a clean computation.
    EXPECT_EQ(key_extr(), 7);
    guerjo();
}

TEST_F(SkinfFilletComputation, AFailingHostCallEndsTheStepAndFreesItsLists) {
    declare_closed_ends();
    host::kernel::declare("GSSTSK", key(), fillet());
    set(skinf::area::kSettings, skinf::area::settings::kExtrapolMode, 1);
    // With the extrapolation mode at 1 a completed step would preset the field to 0, so finding 7
    // afterwards shows that the preset was not reached.
    set_key_extr(7);
    const auto before = host::host_storage_counts();
    // The ends of the second piece taken cannot be measured.
    host::journal::fail("GSOIOO", 777, 2);
    ASSERT_TRUE(step("SKTCCP"));
    // The piece judged before the failure keeps its record; the one whose measuring failed adds
    // none.
    EXPECT_EQ(stack_words(st::kResultStack, 9).size(), 1u);
    EXPECT_EQ(key_extr(), 7);
    // The early end must release the lists too, so the count is the same as before the step.
    EXPECT_EQ(host::host_storage_counts().lists, before.lists);
    guerjo();
}

}  // namespace
