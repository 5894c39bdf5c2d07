// The fillet between two planar skins meeting at an angle, computed by the declared fillet
// kernel: piece records paired through key elements, the surface standards on the results, the
// free edges at the piece ends, and the grouping of results into skins.
#include "skinf_fixture.h"

#include "host/kernel/surface_crossings.h"

using namespace skinf_test;
using host::kernel::Answer;
using host::kernel::Created;
using host::kernel::made;
using host::kernel::MeshRecord;
namespace st = skinf::area::stacks;

namespace {

// A fillet result on a skin with a key element: one mesh record (its element the curve on the
// skin) whose sub-list heads the skin and the key, each followed by its curve; and its faces.
Created result_on(int skin, int key, int curve, std::vector<int> faces) {
    // In each item the second number is how far on the item with its curve lies: {skin, 1} finds
    // its curve one item later, in {0, curve}. A changed order of the items needs other distances.
    MeshRecord r{curve, 1, {{skin, 1}, {0, curve}, {key, 1}, {0, curve}}};
    return {host::kernel::kFilletMesh, 1, host::kernel::mesh_ints({r}, faces)};
}
// A result tied to nothing but one key element.
Created loose_result(int key, int curve, std::vector<int> faces) {
    // The distance 0 gives the key element no curve item of its own, so the key is all that this
    // result can be tied by.
    MeshRecord r{curve, 1, {{key, 0}}};
    return {host::kernel::kFilletMesh, 1, host::kernel::mesh_ints({r}, faces)};
}

// End curves: two points made at each call, free ends.
void declare_free_ends() {
    // The two integers after the created elements are the flags of the ends; 0 and 0 leave both
    // ends unflagged, and a 1 in either place makes another answer altogether.
    Answer a;
    a.creates = {{1, 1, {}}, {1, 1, {}}};
    a.ints = {made(1), made(2), 0, 0};
    a.reals = {0.0, 1.0};
    host::kernel::declare("GSLIMP", "", a);
}
// An end curve crosses the key element nowhere.
void declare_no_crossing() {
    // The integer is the status and the two lists are the candidates and the crossings, in the
    // order that declare_crossings fills them further down. Status 0 with empty lists is a
    // successful search that met nothing.
    Answer a;
    a.ints = {0};
    a.lists = {{}, {}};
    host::kernel::declare("GSWHPB", "", a);
}

// Reads a list of pieces back as nine integers each. The buffer holds 36 bytes, so it fits lists
// set up with that piece size, the default of run(). Pieces are numbered from 1, and their words
// are stored with the high byte first.
std::vector<std::array<int, 9>> records(int list) {
    int size = 0, count = 0, ier = 0;
    EXPECT_EQ(gusinf(&list, &size, &count, &ier), 0);
    std::vector<std::array<int, 9>> out;
    for (int i = 1; i <= count; ++i) {
        unsigned char r[36];
        EXPECT_EQ(gusrea(&list, &i, r, &ier), 0);
        std::array<int, 9> w{};
        for (std::size_t k = 0; k < 9; ++k) w[k] = int(host::load_be32(r + 4 * k));
        out.push_back(w);
    }
    return out;
}

}  // namespace

// Sets up two skins whose fillet comes from declared kernel answers. The four surfaces in bases_
// carry the faces that fillet() creates, so a test can read on them whether the colour, layer and
// show standards were applied. Whoever calls run() owns the two lists and frees them.
class SkinFillet : public SkinfTest {
  protected:
    void SetUp() override {
        SkinfTest::SetUp();
        // Nine numbers give a plane: a point, then two directions in it. This one passes through
        // the origin, along x and along the diagonal between y and z, so it is tilted by 45
        // degrees.
        const std::array<double, 9> tilted{0, 0, 0, 1, 0, 0, 0, 0.7071067811865476, 0.7071067811865476};
        for (int& s : bases_) ASSERT_EQ(host::model::make_planar_surface(model(), tilted, &s), 0);
        set(skinf::area::kStacks, st::kColStand, 40);
        set(skinf::area::kStacks, st::kLayStand, 7);
        set(skinf::area::kStacks, st::kShoStand, 1);
        // These are the default answers for the end curves. A test that calls
        // host::kernel::reset() loses them and has to declare again the ones it needs.
        declare_free_ends();
        declare_no_crossing();
    }
    // The kernel's answer for skin A (side 1) and skin B (side -1): R1 on A and R2 on B share the
    // key element edge, R3 on A has the key curve alone, R4 on B hangs on face a2 only.
    Answer fillet(int code = 0) const {
        // made(n) stands for the nth element created, so the order of the creates fixes the
        // numbers in the lists: the four faces are 1 to 4 and R1 to R4 are 5 to 8. The lists hold
        // all results, those on skin A, their side values, those on skin B and their side values.
        Answer a;
        a.code = code;
        for (int b : bases_) a.creates.push_back({host::model::kind::kFace, 1, {b, 0}});
        a.creates.push_back(result_on(s_.skin_a, s_.edge, s_.edge, {made(1)}));
        a.creates.push_back(result_on(s_.skin_b, s_.edge, s_.edge, {made(2)}));
        a.creates.push_back(result_on(s_.skin_a, s_.curve, s_.curve, {made(3)}));
        a.creates.push_back(loose_result(s_.a2, s_.curve, {made(4)}));
        a.lists = {{made(5), made(6), made(7), made(8)}, {made(5), made(7)}, {1, -1}, {made(6), made(8)}, {1, 1}};
        return a;
    }
    // The answer is filed under these skins and sides, so they must match the arguments that run()
    // passes; a side changed in one place has to be changed in the other.
    std::string key() const { return host::kernel::key_of({s_.skin_a, 1, s_.skin_b, -1}); }
    // Creates the list of pieces before the call, because skgccp fills a list it is given. A piece
    // is nine words of 4 bytes, hence 36; another size is passed to see it refused. The value
    // returned is that of skgccp, 0 for success.
    int run(int* pieces, int* free, int* ier, int piece_size = 36) {
        EXPECT_EQ(gusini(&piece_size, pieces, ier), 0);
        const int side1 = 1, side2 = -1;
        return skgccp(&s_.skin_a, &side1, &s_.skin_b, &side2, pieces, free, ier);
    }
    // Gives the first point of the model, or 0 when there is none: an element number and not a
    // count. Comparing it with 0 works because the fixture itself leaves no points in the model.
    int points_left() { return host::model::next_element(model(), 0, host::model::kind::kPoint); }

    std::array<int, 4> bases_{};
};

// R1 and R2 both name edge as key and become one piece. R3 is alone on its key curve and makes a
// piece with an empty second place. R4 has no link to a skin and ends up in the list of free
// results.
TEST_F(SkinFillet, ResultsArePairedThroughTheirKeyElementsIntoPieces) {
    host::kernel::declare("GSSTSK", key(), fillet());
    int pieces = 0, free = -1, ier = -1;
    ASSERT_EQ(run(&pieces, &free, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    // The results made are the four elements after the four faces.
    const int r1 = bases_[3] + 5, r2 = r1 + 1, r3 = r1 + 2, r4 = r1 + 3;
    ASSERT_EQ(attributes(r1).type, host::kernel::kFilletMesh);
    const auto got = records(pieces);
    ASSERT_EQ(got.size(), 2u);
    // The words are the key element, the result on skin A, the result on skin B and their two
    // sides. R2 was declared with side value 1 but is expected as -1, which fits the value
    // multiplied by the side -1 passed for skin B; R1 keeps 1 * 1 = 1.
    EXPECT_EQ(got[0], (std::array<int, 9>{s_.edge, r1, r2, 1, -1, 0, 0, 0, 0}));
    EXPECT_EQ(got[1], (std::array<int, 9>{s_.curve, r3, 0, -1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(items(free), (std::vector<int>{r4}));
    for (int b : bases_) {
        EXPECT_EQ(attributes(b).colour, 40);
        EXPECT_EQ(attributes(b).layer, 7);
        EXPECT_TRUE(shown(b));
    }
    // Registration covers R4 too, although it belongs to no piece, and follows the order of the
    // kernel's first list.
    EXPECT_EQ(host::kernel::registered_skins(), (std::vector<int>{r1, r2, r3, r4}));
    // Every end curve made on the way is erased.
    EXPECT_EQ(points_left(), 0);
    free_list(free);
    free_list(pieces);
}

TEST_F(SkinFillet, NoStandardLeavesColourAndLayerAndHidesTheResults) {
    set(skinf::area::kStacks, st::kColStand, -1);
    set(skinf::area::kStacks, st::kLayStand, -1);
    set(skinf::area::kStacks, st::kShoStand, -1);
    host::kernel::declare("GSSTSK", key(), fillet());
    int pieces = 0, free = 0, ier = 0;
    ASSERT_EQ(run(&pieces, &free, &ier), 0);
    for (int b : bases_) {
        // Colour 1 and layer 0 are what the surfaces had when they were made, so -1 means "leave
        // alone" for these two standards. For the show standard the same -1 hides the surface.
        EXPECT_EQ(attributes(b).colour, 1);
        EXPECT_EQ(attributes(b).layer, 0);
        EXPECT_FALSE(shown(b));
    }
    free_list(free);
    free_list(pieces);
}

TEST_F(SkinFillet, KernelFailuresEndTheFilletAsTheyShould) {
    struct Case {
        const char* name;
        bool declared_results;
        int code, inject, ier;
        std::size_t pieces;
        bool finished;  // the standards reached the results
    };
    // A code from the kernel does not always stop the work. With 2997 the results are ignored: no
    // pieces and no standards. With 5 both pieces are built and the standards applied, and then
    // the call still fails with 5. An answer with neither results nor code becomes error 20007.
    const Case cases[] = {
        {"2997 with results stops at once", true, 2997, 0, 2997, 0, false},
        {"another code after the work", true, 5, 0, 5, 2, true},
        {"neither results nor code", false, 0, 0, 20007, 0, false},
        {"the kernel cannot be called", true, 0, 9, 9, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::kernel::reset();
        declare_free_ends();
        declare_no_crossing();
        Answer a = c.declared_results ? fillet(c.code) : Answer{};
        host::kernel::declare("GSSTSK", key(), a);
        if (c.inject) host::journal::fail("GSSTSK", c.inject);
        // The row with code 5 turns these surfaces to colour 40, and all rows share them. Without
        // the return to colour 1, the rows after it would seem to have had their standards
        // applied.
        for (int b : bases_) {
            const int one = 1, colour = 1;
            int e = 0;
            ASSERT_EQ(giccol(&one, &b, &colour, &e), 0);
        }
        int pieces = 0, free = -1, ier = 0;
        EXPECT_EQ(run(&pieces, &free, &ier), 1);
        EXPECT_EQ(ier, c.ier);
        // The variable starts at -1, so a 0 here shows that skgccp cleared it itself. After a
        // failure there is no free list to release, while the list of pieces still belongs to the
        // caller.
        EXPECT_EQ(free, 0);
        EXPECT_EQ(records(pieces).size(), c.pieces);
        EXPECT_EQ(attributes(bases_[0]).colour, c.finished ? 40 : 1);
        free_list(pieces);
        guerjo();
    }
}

TEST_F(SkinFillet, ResultsWithoutTheirSideValuesMakeNoPiece) {
    for (const std::size_t values : {2u, 4u}) {  // the values of skin 1, then of skin 2
        SCOPED_TRACE(values);
        host::kernel::reset();
        declare_free_ends();
        declare_no_crossing();
        Answer a = fillet();
        // Lists 2 and 4 hold one side value for each result on the skin. Dropping the last leaves
        // two results with one value, and the whole call fails with 4: even the result that kept
        // its value makes no piece.
        a.lists[values].pop_back();
        host::kernel::declare("GSSTSK", key(), a);
        int pieces = 0, free = -1, ier = 0;
        EXPECT_EQ(run(&pieces, &free, &ier), 1);
        EXPECT_EQ(ier, 4);
        EXPECT_EQ(free, 0);
        EXPECT_EQ(records(pieces).size(), 0u);
        free_list(pieces);
    }
}

TEST_F(SkinFillet, APieceListOfAnotherSizeIsRefusedBeforeTheKernel) {
    host::kernel::declare("GSSTSK", key(), fillet());
    host::journal::record(true);
    int pieces = 0, free = 0, ier = 0;
    // A size of 32 bytes leaves room for eight words and not nine. The journal count of 0 below
    // shows that the size is checked before the kernel is asked, so no elements are made for a
    // list that could not take them.
    EXPECT_EQ(run(&pieces, &free, &ier, 32), 1);
    EXPECT_EQ(ier, 4);
    EXPECT_EQ(host::journal::count("GSSTSK"), 0);
    free_list(pieces);
}

TEST_F(SkinFillet, AFreeEdgeIsTakenFromALinkedCrossingWithOneUnboundedEdgeOutsideTheResults) {
    // A result on skin A with the key edge; its record element is face a1, which marks it.
    int result = 0;
    const auto block = result_on(s_.skin_a, s_.edge, s_.a1, {});
    // The model stores 8-byte words and the block holds 4-byte integers, so two share a word, the
    // first at byte 0 and the second at byte 4. The + 1 rounds up: five integers need (5 + 1) / 2
    // = 3 words, where plain halving would give 2 and lose the last.
    std::vector<host::model::Word> words((block.ints.size() + 1) / 2);
    for (std::size_t i = 0; i < block.ints.size(); ++i) host::model::set32(words[i / 2], (i % 2) * 4, block.ints[i]);
    ASSERT_EQ(host::model::add_element(model(), block.type, 1, words, &result), 0);
    struct Case {
        const char* name;
        // status is the answer of GSWHPB; edge, last and bounded are the three values GISEDG
        // answers. word is the edge expected in the record, 0 for none. Finding no free edge is
        // still a success, so ier stays 0 in those rows.
        int status, linked, edge, last, bounded, word, ier;
    };
    const int b1 = s_.b1, a1 = s_.a1;
    // Face b2 of skin B again, of no skin: a crossing that is linked to none.
    int basis = 0, loose = 0;
    std::vector<int> boundary;
    ASSERT_TRUE(host::model::face_parts(model(), s_.b2, basis, boundary));
    ASSERT_EQ(host::model::make_face(model(), basis, boundary, &loose), 0);
    // The first row meets every condition, and each row after it breaks one. The row with a1 is
    // turned down because a1 is the record element of the result built above, so that edge is part
    // of the result itself.
    const Case cases[] = {
        {"free edge", 0, 1, b1, 1, 0, b1, 0},
        {"crossing not linked", 0, 0, b1, 1, 0, 0, 0},
        {"bounded edge", 0, 1, b1, 1, 1, 0, 0},
        {"a second edge follows", 0, 1, b1, 0, 0, 0, 0},
        {"the edge belongs to the result", 0, 1, a1, 1, 0, 0, 0},
        {"no edge", 0, 1, 0, 1, 0, 0, 0},
        {"the crossing cannot be analysed", 1, 1, b1, 1, 0, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::kernel::reset();
        declare_free_ends();
        Answer where;
        where.ints = {c.status};
        const int crossing = c.linked ? s_.b2 : loose;
        where.lists = {{}, {crossing}};
        // GISEDG is answered under the number of the crossing, so the same variable has to go into
        // this list and into the key below. A linked row uses face b2, an unlinked one its copy
        // without a skin.
        host::kernel::declare("GSWHPB", "", where);
        Answer edge;
        edge.ints = {c.edge, c.last, c.bounded};
        host::kernel::declare("GISEDG", host::kernel::key_of({crossing, 0}), edge);
        unsigned char rec[36] = {};
        host::store_be32(rec, std::uint32_t(s_.edge));
        host::store_be32(rec + 4, std::uint32_t(result));
        host::store_be32(rec + 24, 77);  // words 6 and 7 are cleared before they are judged
        int ier = 0;
        EXPECT_EQ(skgcdf(rec, &ier), c.ier ? 1 : 0);
        EXPECT_EQ(ier, c.ier);
        // The two words are judged on success only; nothing is promised about them when the
        // crossing cannot be analysed.
        if (!c.ier) {
            EXPECT_EQ(int(host::load_be32(rec + 20)), c.word);
            EXPECT_EQ(int(host::load_be32(rec + 24)), c.word);
        }
        EXPECT_EQ(points_left(), 0);
        guerjo();
    }
    // A record of zeros names neither a key element nor a result, and is refused with 4.
    unsigned char empty[36] = {};
    int ier = 0;
    EXPECT_EQ(skgcdf(empty, &ier), 1);
    EXPECT_EQ(ier, 4);
}

TEST_F(SkinFillet, EndCurvesOfAResultWithAFlaggedEndAreRefusedAndErased) {
    int result = 0, end1 = -1, end2 = -1, ier = 0;
    // The arguments are the result and then the skin. Here a skin stands in the result's place and
    // 0 in the skin's, and the call is refused with 4.
    EXPECT_EQ(skgcex(&s_.skin_a, &result, &end1, &end2, &ier), 1);
    EXPECT_EQ(ier, 4);
    const auto block = result_on(s_.skin_a, s_.edge, s_.a1, {});
    std::vector<host::model::Word> words((block.ints.size() + 1) / 2);
    for (std::size_t i = 0; i < block.ints.size(); ++i) host::model::set32(words[i / 2], (i % 2) * 4, block.ints[i]);
    ASSERT_EQ(host::model::add_element(model(), block.type, 1, words, &result), 0);
    host::kernel::reset();
    Answer flagged;
    flagged.creates = {{1, 1, {}}, {1, 1, {}}};
    // One raised flag, here that of the second end, is enough to refuse both ends. The two points
    // have been made by then, so the call has to erase them and set both outputs back to 0, as the
    // checks below expect.
    flagged.ints = {made(1), made(2), 0, 1};
    host::kernel::declare("GSLIMP", "", flagged);
    EXPECT_EQ(skgcex(&result, &s_.skin_a, &end1, &end2, &ier), 1);
    EXPECT_EQ(ier, 4);
    EXPECT_EQ(end1, 0);
    EXPECT_EQ(end2, 0);
    EXPECT_EQ(points_left(), 0);
}

TEST_F(SkinFillet, AMeshRecordNamingNoCurveOfTheSkinIsRefused) {
    // The first item points before itself, or past the record's items: no curve is taken.
    for (const int position : {-2, -1, 7}) {
        SCOPED_TRACE(position);
        // The position counts from the item that holds it. From the first of three items, 1 would
        // reach the curve edge and 2 the other curve; -2 and -1 fall before the record and 7 past
        // its end.
        const MeshRecord r{s_.edge, 1, {{s_.a2, position}, {0, s_.edge}, {0, s_.curve}}};
        const auto ints = host::kernel::mesh_ints({r}, {});
        std::vector<host::model::Word> words((ints.size() + 1) / 2);
        for (std::size_t i = 0; i < ints.size(); ++i) host::model::set32(words[i / 2], (i % 2) * 4, ints[i]);
        int result = 0, end1 = -1, end2 = -1, ier = 0;
        ASSERT_EQ(host::model::add_element(model(), host::kernel::kFilletMesh, 1, words, &result), 0);
        host::kernel::reset();
        // The end curves could be made without trouble here, so the refusal with 4 comes from the
        // record and not from an absent kernel answer.
        declare_free_ends();
        EXPECT_EQ(skgcex(&result, &s_.skin_a, &end1, &end2, &ier), 1);
        EXPECT_EQ(ier, 4);
        EXPECT_EQ(end1, 0);
        EXPECT_EQ(end2, 0);
        EXPECT_EQ(points_left(), 0);
    }
}

TEST_F(SkinFillet, ResultsTouchingThroughKeyElementsAreGroupedIntoOneSkin) {
    // R1 and R3 share k2, R2 and R3 share k3: one skin after a second pass.
    const int k1 = s_.a1, k2 = s_.a2, k3 = s_.b1, k4 = s_.b2;
    // Makes a result that touches two key elements and has no curve for either, as both distances
    // are 0. Such a result can be grouped by its keys alone.
    auto make = [&](int x, int y) {
        MeshRecord r{s_.edge, 1, {{x, 0}, {y, 0}}};
        const auto ints = host::kernel::mesh_ints({r}, {});
        std::vector<host::model::Word> words((ints.size() + 1) / 2);
        for (std::size_t i = 0; i < ints.size(); ++i) host::model::set32(words[i / 2], (i % 2) * 4, ints[i]);
        int e = 0;
        EXPECT_EQ(host::model::add_element(model(), host::kernel::kFilletMesh, 1, words, &e), 0);
        return e;
    };
    struct Case {
        int command;
        bool stops;
        const char* kernel;
    };
    for (const Case& c : {Case{33, false, "SKSSKI"}, Case{31, true, "SKSSK2"}}) {
        SCOPED_TRACE(c.kernel);
        set(skinf::area::kSettings, skinf::area::settings::kCommandCode, c.command);
        // The order matters. Starting from R1 with k1 and k2, the first pass finds nothing in
        // common with R2, then takes R3 through k2 and gains k3. Only a second pass can take R2
        // through k3, which brings in k4.
        const int r1 = make(k1, k2), r2 = make(k3, k4), r3 = make(k2, k3);
        Answer skin;
        skin.creates = {{host::model::kind::kSkin, 1, {0, 0}}};
        const std::string keys = host::kernel::key_of({k1, k2, k3, k4});
        // The answer is filed under the key elements in the order the grouping gathers them, k1,
        // k2, k3, k4. Command 31 uses the other kernel routine and adds the stop elements after a
        // slash, so a wrong group or order would find no answer.
        host::kernel::declare(c.kernel, c.stops ? keys + " / " + std::to_string(s_.edge) : keys, skin);
        const int four = 4;
        int results = 0, skins = 0, stops = 0, ier = 0;
        ASSERT_EQ(gusini(&four, &results, &ier), 0);
        ASSERT_EQ(gusini(&four, &skins, &ier), 0);
        ASSERT_EQ(gusini(&four, &stops, &ier), 0);
        for (int r : {r1, r2, r3}) push_handle(results, r);
        if (c.stops) push_handle(stops, s_.edge);
        const int first = 0;
        ASSERT_EQ(skgcct(&first, &results, &skins, &stops, &ier), 0) << ier;
        // Grouping uses up its input: the handles leave this list, and further down the result
        // elements are gone from the model, replaced by the single skin. The emptied list itself
        // still has to be freed.
        EXPECT_TRUE(items(results).empty());
        const auto made_skins = items(skins);
        ASSERT_EQ(made_skins.size(), 1u);
        EXPECT_EQ(attributes(made_skins[0]).type, host::model::kind::kSkin);
        for (int r : {r1, r2, r3}) EXPECT_FALSE(live(r));
        for (int l : {results, skins, stops}) free_list(l);
    }
}

namespace {

// The end curves of the result: end 1 at a, end 2 at b.
void declare_ends_at(double a, double b) {
    // Both answers are declared under the same empty key and are used in turn, so the first serves
    // end 1 and the second end 2. Swapping them would swap the ends.
    for (double x : {a, b}) {
        Answer e;
        e.creates = {{host::model::kind::kPoint, 1, point_ints(x, 0, 0)}, {host::model::kind::kPoint, 1, point_ints(x, 5, 0)}};
        e.ints = {made(1), made(2), 0, 0};
        host::kernel::declare("GSLIMP", "", e);
    }
}

// Called once for each end, end 1 first, since these answers too are used in the order they are
// declared.
void declare_crossings(std::vector<std::int32_t> candidates, std::vector<std::int32_t> crossings, int status = 0) {
    Answer a;
    a.ints = {status};
    a.lists = {std::move(candidates), std::move(crossings)};
    host::kernel::declare("GSWHPB", "", a);
}

}  // namespace

TEST_F(SkinFillet, TheEndsOfAResultAreJudgedAgainstTheLimitingElement) {
    int result = 0;
    const auto block = result_on(s_.skin_a, s_.edge, s_.a1, {});
    std::vector<host::model::Word> words((block.ints.size() + 1) / 2);
    for (std::size_t i = 0; i < block.ints.size(); ++i) host::model::set32(words[i / 2], (i % 2) * 4, block.ints[i]);
    ASSERT_EQ(host::model::add_element(model(), block.type, 1, words, &result), 0);
    const int edge = s_.edge, curve = s_.curve;
    struct Case {
        // Verdicts: 10 when both ends are met, 1 when end 1 is not, 2 when end 2 is not, 3 when
        // neither is, and 11 for a closed result, whose two ends lie at the same place.
        const char* name;
        int limit;
        double end2;  // end 1 lies at x = 0
        std::vector<std::vector<std::int32_t>> candidates, crossings;  // per end
        // With 0 both edges get the plain answer: no edge, last, not bounded. Otherwise curve
        // answers with this edge as a bounded one, which turns an end that has curve among its
        // candidates into one not met.
        int flagged_boundary;  // an edge of candidate `curve` flagged: that element
        int result, verdict, ier;
        bool warned;
    };
    // In the row for end 1, end 1 has the candidates edge and curve, and curve is flagged, so it
    // is not met; end 2 has edge alone and is met, which gives 1. With the same pair at both ends
    // the verdict is 3. An end without any crossing is an error, 4, and not a verdict.
    const Case cases[] = {
        {"a closed result", s_.a1, 0.0, {}, {}, 0, 0, 11, 0, false},
        {"a plane", s_.plane, 100.0, {}, {}, 0, 0, 3, 0, false},
        {"a face met at both ends", s_.a1, 100.0, {{edge}, {edge}}, {{7}, {7}}, 0, 0, 10, 0, false},
        {"crossed twice, one boundary, none dropped", s_.a1, 100.0, {{edge}, {edge, edge}}, {{7}, {7, 8}}, 0, 0, 10, 0,
         true},
        {"end 1 crossed past its boundaries left on a skin", s_.skin_a, 100.0, {{edge, curve}, {edge}},
         {{7, 8}, {7}}, edge, 0, 1, 0, false},
        {"neither end met", s_.skin_a, 100.0, {{edge, curve}, {edge, curve}}, {{7, 8}, {7, 8}}, edge, 0, 3, 0, false},
        {"no crossing", s_.a1, 100.0, {{edge}, {edge}}, {{}, {}}, 0, 1, 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::kernel::reset();
        declare_ends_at(0.0, c.end2);
        // The rows for the closed result and the plane declare nothing here: their verdicts need
        // no answer about crossings.
        for (std::size_t i = 0; i < c.candidates.size(); ++i) declare_crossings(c.candidates[i], c.crossings[i]);
        Answer plain, flagged;
        plain.ints = {0, 1, 0};
        flagged.ints = {c.flagged_boundary, 1, 1};
        host::kernel::declare("GISEDG", host::kernel::key_of({edge, 0}), plain);
        host::kernel::declare("GISEDG", host::kernel::key_of({curve, 0}), c.flagged_boundary ? flagged : plain);
        // The warning of an earlier row would otherwise still be the first line and be counted for
        // this one.
        lines_.clear();
        int verdict = -1, ier = -1;
        EXPECT_EQ(skgcpt(&c.limit, &result, &verdict, &ier), c.result);
        EXPECT_EQ(ier, c.ier);
        if (!c.result) {
            EXPECT_EQ(verdict, c.verdict);
        }
        // Error 20023 is only reported, not returned: in the row that expects it the call still
        // gives 0, ier 0 and verdict 10.
        EXPECT_EQ(!lines_.empty() && lines_.front().find("Error 20023") != std::string::npos, c.warned);
        EXPECT_EQ(points_left(), 0);
        guerjo();
    }
}

namespace {

// The data block of a line from a to b: parameters 0 and 1, the direction b - a and the origin a.
std::vector<std::int32_t> line_ints(std::array<double, 3> a, std::array<double, 3> b) {
    // Eight reals become sixteen integers, the high half of each first. The direction is not
    // normalised, so that parameter 1 lands on b: from z = 0 to 2 the direction is (0, 0, 2), and
    // the origin plus once the direction is z = 2.
    std::vector<std::int32_t> out;
    for (double v : {0.0, 1.0, b[0] - a[0], b[1] - a[1], b[2] - a[2], a[0], a[1], a[2]}) {
        unsigned char w[8];
        host::store_be_f64(w, v);
        out.push_back(std::int32_t(host::load_be32(w)));
        out.push_back(std::int32_t(host::load_be32(w + 4)));
    }
    return out;
}

}  // namespace

// The end curves of the result against a surface: end 1 runs from z = 0 to 2 at x = 0, end 2
// from z = 3 to 4 at x = 100, both along z. (No negative real: a declared block would read its
// high word as an element made.)
class SkinFilletSurfaceEnds : public SkinFillet {
  protected:
    // The result is made before any limiting surface, so made_left() can start from it and see
    // just what a test adds afterwards.
    void SetUp() override {
        SkinFillet::SetUp();
        const auto block = result_on(s_.skin_a, s_.edge, s_.a1, {});
        std::vector<host::model::Word> words((block.ints.size() + 1) / 2);
        for (std::size_t i = 0; i < block.ints.size(); ++i)
            host::model::set32(words[i / 2], (i % 2) * 4, block.ints[i]);
        ASSERT_EQ(host::model::add_element(model(), block.type, 1, words, &result_), 0);
    }
    void declare_line_ends() {
        // This drops the default answers as well as those of an earlier round, so anything else a
        // test wants to declare has to come after this function.
        host::kernel::reset();
        for (double x : {0.0, 100.0}) {
            const double low = x == 0.0 ? 0.0 : 3.0, high = x == 0.0 ? 2.0 : 4.0;
            Answer e;
            e.creates = {{host::model::kind::kLine, 1, line_ints({x, 0, low}, {x, 0, high})},
                         {host::model::kind::kPoint, 1, point_ints(x, 5, 0)}};
            e.ints = {made(1), made(2), 0, 0};
            host::kernel::declare("GSLIMP", "", e);
        }
    }
    int surface(std::array<double, 9> def) {
        int e = 0;
        EXPECT_EQ(host::model::make_planar_surface(model(), def, &e), 0);
        return e;
    }
    // Elements left after the result: the test's surfaces only.
    int made_left() {
        int n = 0;
        // Kind 0 walks through elements of every kind. The limiting surfaces stay in the model
        // from round to round and are left out of the count.
        for (int e = host::model::next_element(model(), result_, 0); e; e = host::model::next_element(model(), e, 0))
            if (host::model::header(host::model::record(model(), e)).type != host::model::kind::kSurface) ++n;
        return n;
    }
    int result_ = 0;
};

TEST_F(SkinFilletSurfaceEnds, AnEndIsMetWhereItCrossesTheSurfaceBetweenItsEnds) {
    struct Case {
        const char* name;
        std::array<double, 9> surface;
        int verdict;
    };
    // The first plane rises from z = 1 at x = 0 to z = 3.5 at x = 100, inside 0 to 2 and 3 to 4,
    // so both ends are met. The level plane z = 1 cuts end 1 but passes below end 2, giving 2; z =
    // 3.5 does the reverse and z = 10 passes above both. The plane x = 50 is parallel to the ends,
    // and y = 0 contains them.
    const Case cases[] = {
        {"both ends met", {0, 0, 1, 100, 0, 2.5, 0, 1, 0}, 10},
        {"end 1 met, end 2 crossed beyond its end", {0, 0, 1, 1, 0, 0, 0, 1, 0}, 2},
        {"end 2 met, end 1 crossed beyond its end", {0, 0, 3.5, 1, 0, 0, 0, 1, 0}, 1},
        {"neither end met", {0, 0, 10, 1, 0, 0, 0, 1, 0}, 3},
        {"the ends run along the surface off it", {50, 0, 0, 0, 1, 0, 0, 0, 1}, 3},
        {"the ends lie in the surface", {0, 0, 0, 1, 0, 0, 0, 0, 1}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        declare_line_ends();
        const int limit = surface(c.surface);
        lines_.clear();
        int verdict = -1, ier = -1;
        ASSERT_EQ(skgcpt(&limit, &result_, &verdict, &ier), 0) << ier;
        EXPECT_EQ(verdict, c.verdict);
        EXPECT_EQ(ier, 0);
        // A search that finds no crossing is neither reported nor left pending.
        EXPECT_TRUE(lines_.empty());
        EXPECT_EQ(host::pending_error(), 0);
        EXPECT_EQ(made_left(), 0);
    }
}

TEST_F(SkinFilletSurfaceEnds, AFailingCallEndsTheJudgementAndLeavesNothingMade) {
    struct Case {
        const char* routine;
        int nth, faults;
        int result, verdict, ier, left;
    };
    // Most failures come back as ier 9. A failing GSCTIS does not: after one fault another try
    // succeeds and the verdict is still 10, and after four end 1 counts as not met while end 2 is
    // met, giving 1 with nothing pending.
    const Case cases[] = {
        {"GSDISF", 1, 1, 1, 0, 9, 0},
        {"GSOPOS", 2, 1, 1, 0, 9, 0},
        {"GUCSUR", 1, 1, 1, 0, 9, 0},
        {"GSOPOC", 1, 1, 1, 0, 9, 0},
        {"GSOIOO", 2, 1, 1, 0, 9, 0},
        // The search is tried again from the curve's other end; when every try fails the end is
        // not met.
        {"GSCTIS", 1, 1, 0, 10, 0, 0},
        {"GSCTIS", 1, 4, 0, 1, 0, 0},
        // The erasure of the first element made fails (the first two calls are the end curves'):
        // the others still go.
        {"GIERAS", 3, 1, 1, 10, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.routine) + " x" + std::to_string(c.faults));
        declare_line_ends();
        // This is the plane that meets both ends, with verdict 10 when nothing fails, so any other
        // outcome is due to the injected fault.
        const int limit = surface({0, 0, 1, 100, 0, 2.5, 0, 1, 0});
        for (int k = 0; k < c.faults; ++k) host::journal::fail(c.routine, 9, c.nth);
        int verdict = -1, ier = -1;
        EXPECT_EQ(skgcpt(&limit, &result_, &verdict, &ier), c.result);
        EXPECT_EQ(ier, c.ier);
        if (c.result == 0) {
            EXPECT_EQ(verdict, c.verdict);
            EXPECT_EQ(host::pending_error(), 0);
        }
        EXPECT_EQ(made_left(), c.left);
        // The elements are gathered first and erased afterwards, because the walk needs the
        // current element to find the next. This removes the surface and anything left over, so
        // the next row counts from zero.
        std::vector<int> after;
        for (int e = host::model::next_element(model(), result_, 0); e; e = host::model::next_element(model(), e, 0))
            after.push_back(e);
        for (int e : after) host::model::erase_element(model(), e);
        // Faults that were armed but not used up must not reach the next row.
        host::journal::reset();
        guerjo();
    }
}

TEST_F(SkinFilletSurfaceEnds, ASurfaceOfAKindNotKeptIsRefused) {
    declare_line_ends();
    std::vector<host::model::Word> words(9);
    int limit = 0;
    // This surface is entered by hand, with 2 where the other elements added here have 1 and with
    // nine words of zero. It is refused with its own error code, and the end curves must be gone
    // as after any other failure.
    ASSERT_EQ(host::model::add_element(model(), host::model::kind::kSurface, 2, words, &limit), 0);
    int verdict = -1, ier = -1;
    EXPECT_EQ(skgcpt(&limit, &result_, &verdict, &ier), 1);
    EXPECT_EQ(ier, host::kernel::kSurfaceNotKept);
    EXPECT_EQ(made_left(), 0);
    guerjo();
}
