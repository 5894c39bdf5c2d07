// The curves of a command's results collected from the result and extrapolation records.
#include "skinf_fixture.h"

using namespace skinf_test;
using host::kernel::Answer;
namespace st = skinf::area::stacks;

namespace {

const host::Bound<int(int*, int*)> skgmcv{"SKINF", "SKGMCV"};

// Stores the words big-endian from the start of a zeroed record of size bytes and pushes it on the
// list. The words must fit in size, which has to match the record size of the list: {a1} with 36
// gives a1 followed by eight zero words.
void push_words(int list, std::initializer_list<int> words, std::size_t size) {
    std::vector<unsigned char> r(size);
    std::size_t k = 0;
    for (int w : words) host::store_be32(&r[4 * k++], std::uint32_t(w));
    int at = 0, ier = 0;
    EXPECT_EQ(guspus(&list, r.data(), &at, &ier), 0);
}

}  // namespace

// With kind 13 the curves of both results are joined in record order, and the edge, which both
// have, stays in twice. With kind 4 only a result named by an extrapolation record counts: {1, 2,
// 1, 1} brings in the second result, a2, and leaves a1 out.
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
        // Two empty outcomes differ: a fillet with nothing extrapolated leaves the handle at 0,
        // while command 41 gives a real list without items, which has to be freed.
        if (c.curves.empty() && c.command != 41) {
            EXPECT_EQ(list, 0);
        } else {
            EXPECT_EQ(items(list), c.curves);
            free_list(list);
        }
        // The stacks outlive a case. A leftover extrapolation record from the second case would
        // give the third one curves.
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
    // Two integers share one model word, the even index at byte 0 and the odd one at byte 4. The
    // word count is rounded up, so 5 integers take 3 words and the last half stays unused.
    for (std::size_t i = 0; i < ints.size(); ++i) host::model::set32(words[i / 2], (i % 2) * 4, ints[i]);
    int chain = 0;
    ASSERT_EQ(host::model::add_element(model(), host::kernel::kFilletMesh, 1, words, &chain), 0);
    // The unreadable record goes in first, so the curves found below prove that the loop carries
    // on after it.
    push_words(stack(st::kResultStack), {s_.a1}, 36);  // a face: no chain
    push_words(stack(st::kResultStack), {chain}, 36);
    int list = 0, ier = -1;
    EXPECT_EQ(skgmcv(&list, &ier), 0);
    EXPECT_EQ(items(list), (std::vector<int>{s_.edge, s_.curve}));
    EXPECT_TRUE(lines_.empty());
    free_list(list);
    guerjo();
}
