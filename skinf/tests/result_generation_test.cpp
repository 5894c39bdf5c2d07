// The curves of a command's results collected from the result and extrapolation records.
#include "skinf_fixture.h"

using namespace skinf_test;
using host::kernel::Answer;
namespace st = skinf::area::stacks;

namespace {

const host::Bound<int(int*, int*)> skgmcv{"SKINF", "SKGMCV"};

// Builds a zeroed record of size bytes, writes the words into it big-endian from the start and
// pushes it. The caller must keep 4 bytes per word within size and pass the record size of the
// list: three words with 12 fill an order record exactly, one word with 36 leaves eight zero
// words.
void push_words(int list, std::initializer_list<int> words, std::size_t size) {
    std::vector<unsigned char> r(size);
    std::size_t k = 0;
    for (int w : words) host::store_be32(&r[4 * k++], std::uint32_t(w));
    int at = 0, ier = 0;
    EXPECT_EQ(guspus(&list, r.data(), &at, &ier), 0);
}

}  // namespace

// The kind of the second element decides which results count. Kind 13 takes both records in order
// without removing the repeated edge. Kind 4 takes only the result an extrapolation record names,
// here a2 through the 2 in {1, 2, 1, 1}, and command 41 takes none.
TEST_F(SkinfTest, ResultCurvesComeFromEveryRecordOrOnlyTheExtrapolatedOnes) {
    struct Case {
        const char* name;
        int command, kind;
        bool extrapolated;
        std::vector<int> curves;
    };
    // Fillet elements a1 and a2 have the curves (edge) and (curve, edge); relimit results are mesh
    // objects whose records name their curves.
    const Case cases[] = {
        {"fillet, skin as second element: every record", 31, 13, false, {s_.edge, s_.curve, s_.edge}},
        {"fillet, plane as second element: the extrapolated record", 32, 4, true, {s_.curve, s_.edge}},
        {"fillet, plane, nothing extrapolated: no list", 31, 4, false, {}},
        {"an edge fillet adds nothing", 41, 13, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(skinf::area::kSettings, skinf::area::settings::kCommandCode, c.command);
        set(skinf::area::kSelection, skinf::area::selection::kType2, c.kind);
        host::kernel::reset();
        Answer one, two;
        one.lists = {{s_.edge}};
        two.lists = {{s_.curve, s_.edge}};
        host::kernel::declare("SKGCAS", host::kernel::key_of({s_.a1, 2}), one);
        host::kernel::declare("SKGCAS", host::kernel::key_of({s_.a2, 2}), two);
        push_words(stack(st::kResultStack), {s_.a1}, 36);
        push_words(stack(st::kResultStack), {s_.a2}, 36);
        if (c.extrapolated) push_words(stack(st::kExtrapDone), {1, 2, 1, 1}, 16);
        int list = 0, ier = -1;
        EXPECT_EQ(skgmcv(&list, &ier), 0);
        // A handle of 0 means that no list was made. Command 41 is kept apart because it returns a
        // list, though an empty one, that the test must free.
        if (c.curves.empty() && c.command != 41) {
            EXPECT_EQ(list, 0);
        } else {
            EXPECT_EQ(items(list), c.curves);
            free_list(list);
        }
        // Both stacks are shared by the cases, so they are emptied here; otherwise the next case
        // would also collect these records.
        for (int w : {st::kResultStack, st::kExtrapDone}) {
            int h = stack(w);
            ASSERT_EQ(gusemp(&h, &ier), 0);
        }
    }
}

TEST_F(SkinfTest, RelimitCurvesAreTheChainsOfTheirResultsAndAnUnreadableChainIsPassedOver) {
    set(skinf::area::kSettings, skinf::area::settings::kCommandCode, 11);
    set(skinf::area::kSelection, skinf::area::selection::kType2, 13);
    const auto ints = host::kernel::mesh_ints({{s_.edge, 1, {}}, {s_.curve, 1, {}}}, {});
    std::vector<host::model::Word> words((ints.size() + 1) / 2);
    // Integers are packed two to a word, at bytes 0 and 4: index 4 lands in word 2 at byte 0,
    // index 5 in the same word at byte 4.
    for (std::size_t i = 0; i < ints.size(); ++i) host::model::set32(words[i / 2], (i % 2) * 4, ints[i]);
    int chain = 0;
    ASSERT_EQ(host::model::add_element(model(), host::kernel::kFilletMesh, 1, words, &chain), 0);
    // Placed ahead of the readable chain, so that stopping at the first failure would lose the two
    // expected curves.
    push_words(stack(st::kResultStack), {s_.a1}, 36);  // a face: no chain
    push_words(stack(st::kResultStack), {chain}, 36);
    int list = 0, ier = -1;
    EXPECT_EQ(skgmcv(&list, &ier), 0);
    EXPECT_EQ(items(list), (std::vector<int>{s_.edge, s_.curve}));
    EXPECT_TRUE(lines_.empty());
    free_list(list);
    guerjo();
}

// Runs skgmge on two fillet results with one extrapolation between them. The kernel answers are
// keyed by the elements each step should pass on, so a surface, a face and a skin appear only if
// the right elements reach each call. The connection surface and its face are made in all three
// cases; the skin is missing only for concatenation mode 1 with command 31.
TEST_F(SkinfTest, TwoExtrapolationsOfOneFilletMeetOnAConnectionSurfaceAndMakeOneSkin) {
    using host::kernel::made;
    const host::Bound<int(I, I, I, int*)> skgmge{"SKINF", "SKGMGE"};
    struct Case {
        const char* name;
        int concat, result_mode, command;
        bool skin;
    };
    for (const Case& c : {Case{"trim all without concatenation", 2, 3, 31, true},
                          Case{"concatenated results are left to the relimit", 1, 3, 31, false},
                          Case{"no trim makes its skin all the same", 1, 3, 33, true}}) {
        SCOPED_TRACE(c.name);
        host::kernel::reset();
        // Makes a line of length 10 at the given height and returns its element number. EXPECT is
        // used because the ASSERT macros return without a value and cannot stand in a function
        // that returns one.
        auto line = [&](double y) {
            const double p[3] = {0, y, 0}, q[3] = {10, y, 0};
            int e = 0;
            EXPECT_EQ(host::model::make_line(model(), p, 1, q, 1, &e), 0);
            return e;
        };
        const int la = line(1), lb = line(2), x1 = line(3), x2 = line(4);
        const std::array<double, 9> z0{0, 0, 0, 1, 0, 0, 0, 1, 0};
        int base1 = 0, base2 = 0;
        ASSERT_EQ(host::model::make_planar_surface(model(), z0, &base1), 0);
        ASSERT_EQ(host::model::make_planar_surface(model(), z0, &base2), 0);
        // With the parents set, each extrapolation line leads to its base surface: la gives x1 as
        // its edge and x1 has base1 as parent, and lb leads through x2 to base2 in the same way.
        host::model::set_parent(model(), x1, base1);
        host::model::set_parent(model(), x2, base2);
        auto declare_ints = [](const char* routine, std::initializer_list<int> key, std::vector<std::int32_t> ints) {
            Answer a;
            a.ints = std::move(ints);
            host::kernel::declare(routine, host::kernel::key_of(key), a);
        };
        declare_ints("GISEDG", {la, 0}, {x1, 1, 0});
        declare_ints("GISEDG", {lb, 0}, {x2, 1, 0});
        // The links of x1 and x2 lead to b1 and b2, which is how these two faces come to head the
        // hgen list checked below.
        declare_ints("GISLNK", {x1, 0}, {s_.b1});
        declare_ints("GISLNK", {x2, 0}, {s_.b2});
        Answer surface;
        surface.creates = {{host::model::kind::kSurface, 1, {}}};
        host::kernel::declare("GSCCSR", host::kernel::key_of({base1, base2}), surface);
        // Must be read after the last element of the set-up and before skgmge runs, since new
        // elements are numbered in the order they are made. If the model holds 40 elements, the
        // surface is 41, the face 42 and the skin 43.
        const int s = model().elements() + 1;  // the surface the kernel makes
        declare_ints("GIRNLK", {s}, {3});
        // The surface has three linked edges. The face below is declared for the edge and the
        // curve only, so x1, on which the surface was built, must be left out when the face is
        // made.
        declare_ints("GISLNK", {s, 1}, {x1});
        declare_ints("GISLNK", {s, 2}, {s_.edge});
        declare_ints("GISLNK", {s, 3}, {s_.curve});
        Answer face;
        face.creates = {{host::model::kind::kFace, 1, {base1, 0}}};
        host::kernel::declare("SKSFAC", host::kernel::key_of({s_.edge, s_.curve}), face);
        Answer skin;
        skin.creates = {{host::model::kind::kSkin, 1, {0, 0}}};
        // The key is put together by hand because it has three groups: the two fillet elements, an
        // empty group, and the face just made, s + 1.
        host::kernel::declare("SKSSK2", host::kernel::key_of({s_.a1, s_.a2}) + " /  / " + std::to_string(s + 1), skin);

        set(skinf::area::kSettings, skinf::area::settings::kConcatMode, c.concat);
        set(skinf::area::kSettings, skinf::area::settings::kResultMode, c.result_mode);
        set(skinf::area::kSettings, skinf::area::settings::kCommandCode, c.command);
        set(skinf::area::kStacks, st::kColStand, 44);
        set(skinf::area::kStacks, st::kLayStand, -1);
        set(skinf::area::kStacks, st::kShoStand, -1);
        // The extrapolation line sits in the sixth word of the first result and in the seventh
        // word of the second, so both positions are read.
        push_words(stack(st::kResultStack), {s_.a1, 0, 0, 0, 0, la, 0}, 36);
        push_words(stack(st::kResultStack), {s_.a2, 0, 0, 0, 0, 0, lb}, 36);
        push_words(stack(st::kOrderStack), {1, 2, 0}, 12);
        push_words(stack(st::kExtrapDone), {1, 2, 2, 1}, 16);
        const int four = 4;
        int hgen = 0, skins = 0, faces = 0, ier = -1;
        for (int* l : {&hgen, &skins, &faces}) ASSERT_EQ(gusini(&four, l, &ier), 0);
        ASSERT_EQ(skgmge(&hgen, &skins, &faces, &ier), 0) << ier;
        EXPECT_EQ(items(faces), (std::vector<int>{s + 1}));
        // The colour standard 44 is applied. The standards of -1 leave the surface on layer 0 and
        // hidden.
        EXPECT_EQ(attributes(s).colour, 44);
        EXPECT_EQ(attributes(s).layer, 0);
        EXPECT_FALSE(shown(s));
        // The extrapolation lines and their base surfaces are only a means to the connection
        // surface and must be erased once it exists.
        for (int gone : {la, lb, base1, base2}) EXPECT_FALSE(live(gone));
        // The fillet elements a1 and a2 join hgen only when they went into a skin; otherwise the
        // list ends after the two linked faces.
        if (c.skin) {
            EXPECT_EQ(items(hgen), (std::vector<int>{s_.b1, s_.b2, s_.a1, s_.a2}));
            EXPECT_EQ(items(skins), (std::vector<int>{s + 2}));
        } else {
            EXPECT_EQ(items(hgen), (std::vector<int>{s_.b1, s_.b2}));
            EXPECT_TRUE(items(skins).empty());
        }
        for (int l : {hgen, skins, faces}) free_list(l);
        for (int w : {st::kResultStack, st::kOrderStack, st::kExtrapDone}) {
            int h = stack(w);
            ASSERT_EQ(gusemp(&h, &ier), 0);
        }
    }
}

// The command and the order record together choose the symbol. Command 11 draws from the curve
// chain of the result. For a fillet, a zero third word asks for the limit element in the sixth
// word of the result, and a third word of 2 asks for the fillet element itself.
TEST_F(SkinfTest, TheSymbolOfAnOrderRecordIsDrawnFromWhatItAsksFor) {
    const host::Bound<int(I, int*, int*)> skgcsy{"SKINF", "SKGCSY"};
    struct Case {
        const char* name;
        int command;
        std::array<int, 3> order;
        int limit1;
        const char* kernel;  // the symbol routine that draws it, "" for none
    };
    const Case cases[] = {
        {"relimit: the curve chain of the record", 11, {1, 0, 0}, s_.edge, "SKSMSY"},
        {"fillet, first end only: its limit element", 31, {1, 1, 0}, s_.edge, "SKSMSY"},
        {"fillet, first end only without limit: nothing", 32, {1, 1, 0}, 0, ""},
        {"fillet, both ends: the fillet element", 31, {1, 1, 2}, s_.edge, "SKSBSY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::kernel::reset();
        set(skinf::area::kSettings, skinf::area::settings::kCommandCode, c.command);
        Answer chain;
        chain.lists = {{s_.edge, s_.curve}};
        // The chain is declared in all cases but is keyed by a1, so it matters only where the
        // chain of the result is asked for.
        host::kernel::declare("SKGMHN", host::kernel::key_of({s_.a1}), chain);
        Answer symbol;
        symbol.creates = {{host::model::kind::kPoint, 1, {}}};
        host::kernel::declare("SKSMSY", host::kernel::key_of({1, 3}), symbol);
        host::kernel::declare("SKSBSY", host::kernel::key_of({s_.a1, 1}), symbol);
        push_words(stack(st::kResultStack), {s_.a1, 0, 0, 0, 0, c.limit1, 0}, 36);
        push_words(stack(st::kOrderStack), {c.order[0], c.order[1], c.order[2]}, 12);
        host::journal::record(true);
        const int one = 1;
        // The start value -5 is no element number, so finding it afterwards proves that skgcsy
        // left the output alone when there was nothing to draw, although it returned 0.
        int drawn = -5, ier = -1;
        EXPECT_EQ(skgcsy(&one, &drawn, &ier), 0);
        if (*c.kernel) {
            // The symbol is the element made last, so its number equals the element count.
            EXPECT_EQ(drawn, model().elements());
            EXPECT_EQ(host::journal::count(c.kernel), 1);
        } else {
            EXPECT_EQ(drawn, -5);
        }
        host::journal::reset();
        const int two = 2;
        // Only one order record was pushed, so index 2 is out of range and gives error 4.
        EXPECT_EQ(skgcsy(&two, &drawn, &ier), 1);
        EXPECT_EQ(ier, 4);
        for (int w : {st::kResultStack, st::kOrderStack}) {
            int h = stack(w);
            ASSERT_EQ(gusemp(&h, &ier), 0);
        }
    }
}


// Each case makes the end points of a piece on the two results and checks the resulting code,
// together with the number of boundary tests spent on it. The count shows where the routine stops
// early: two tests when the first point is on its boundary, one when it is not, none when the
// second skin has no result.
TEST_F(SkinfTest, TheEndsOfAPieceAreClassifiedByTheirPointsNormalsAndBoundaries) {
    const host::Bound<int(const void*, I, int*, int*)> skgana{"SKINF", "SKGANA"};
    using host::kernel::key_of;
    struct Case {
        const char* name;
        int second_skin, second_result;
        double second_x;                          // where the second end point lies
        std::vector<std::vector<std::int32_t>> boundary1;  // what the boundary test answers for the first
        int code, boundary_tests;
    };
    // In the boundary answers two lists, even empty ones, mean that the point is on the boundary,
    // and a single list means that it is off it.
    const Case cases[] = {
        {"touching ends on both boundaries, skins at an angle", s_.skin_b, s_.curve, 0.0, {{}, {}}, 10, 2},
        {"ends apart on parallel skins, the first off its boundary", s_.skin_a, s_.curve, 50.0, {{}}, 4, 1},
        {"no result on the second skin", s_.skin_b, 0, 0.0, {{}, {}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::kernel::reset();
        set(skinf::area::kSelection, skinf::area::selection::kElem1, s_.skin_a);
        set(skinf::area::kSelection, skinf::area::selection::kElem2, c.second_skin);
        for (int curve : {s_.edge, s_.curve}) {
            Answer chain;
            chain.lists = {{curve}};
            host::kernel::declare("SKGMHN", key_of({curve}), chain);
        }
        // End 2 of the piece: on the first skin's result end 2, on the second's end 1.
        Answer p1, p2;
        // Both points share y = 10 and z = 0, so their distance is second_x alone: 0 makes the
        // ends touch and 50 sets them apart.
        p1.creates = {{host::model::kind::kPoint, 1, point_ints(0, 10, 0)}};
        p2.creates = {{host::model::kind::kPoint, 1, point_ints(c.second_x, 10, 0)}};
        host::kernel::declare("SKSMPL", key_of({s_.edge, 2}), p1);
        host::kernel::declare("SKSMPL", key_of({s_.curve, 1}), p2);
        Answer first, second;
        first.ints = {0};
        first.lists = c.boundary1;
        second.ints = {0};
        second.lists = {{}, {}};
        // The boundary answers are keyed by points that do not exist yet. They hold only while the
        // routine makes the point on the first result before the one on the second, giving the
        // next two element numbers.
        host::kernel::declare("GSWHPB", key_of({model().elements() + 1, s_.skin_a}), first);
        host::kernel::declare("GSWHPB", key_of({model().elements() + 2, c.second_skin}), second);
        unsigned char rec[36] = {};
        host::store_be32(rec, std::uint32_t(s_.edge));
        host::store_be32(rec + 4, std::uint32_t(s_.edge));
        host::store_be32(rec + 8, std::uint32_t(c.second_result));
        host::journal::record(true);
        const int end = 2;
        int code = -1, ier = -1;
        EXPECT_EQ(skgana(rec, &end, &code, &ier), 0) << ier;
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(host::journal::count("GSWHPB"), c.boundary_tests);
        // A search from 0 that returns 0 finds no point at all, so both temporary points were
        // erased.
        EXPECT_EQ(host::model::next_element(model(), 0, host::model::kind::kPoint), 0);
        host::journal::reset();
    }
    // A failing normal ends the routine, its points erased all the same.
    host::journal::fail("SKSBNM", 55, 2);
    // The selection and the kernel answers of the last case still hold, with touching ends. This
    // record does have a second result, so the routine gets as far as the normals, where the
    // second call fails.
    unsigned char rec[36] = {};
    host::store_be32(rec + 4, std::uint32_t(s_.edge));
    host::store_be32(rec + 8, std::uint32_t(s_.curve));
    const int end = 2;
    int code = -1, ier = 0;
    EXPECT_EQ(skgana(rec, &end, &code, &ier), 1);
    EXPECT_EQ(ier, 55);
    EXPECT_EQ(host::model::next_element(model(), 0, host::model::kind::kPoint), 0);
}
