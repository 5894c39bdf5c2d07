#pragma once
// The module started and the dialogue of a relimit or break open, for its steps called one by one
// with the picks a test sets; side vectors and relimit marks as the declared kernels give them.
#include <string>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "host/kernel/relimit_marks.h"
#include "skinf_fixture.h"

// The dialogues by their segment (1-based after the global one) and start step.
struct RelimitDialogue {
    int segment;
    const char* start;
};
inline constexpr RelimitDialogue kRelimitTrimAll{4, "SKURAI"}, kRelimitTrimEl1{5, "SKUR1I"}, kBreak{6, "SKUBRK"};

// Every relimiting element meets the skins at both ends, over as many judgements (two calls
// each, for the start of the first and the end of the last record's curve) as asked; the chain
// and the symbol of a result. With first_missed the first end asked is not met: its candidate
// boundary is dropped at the skin's edge.
inline void declare_met_ends(const skinf_test::Scene& s_, int judgements = 8, bool first_missed = false) {
    using host::kernel::Answer;
    using host::kernel::made;
    for (int k = 0; k < 2 * judgements; ++k) {
        Answer ends;
        const double x = k % 2 == 0 ? 0 : 50;
        ends.creates = {{host::model::kind::kPoint, 1, skinf_test::point_ints(x, 0, 0)},
                        {host::model::kind::kPoint, 1, skinf_test::point_ints(50 - x, 0, 0)}};
        ends.ints = {made(1), made(2), 0, 0};
        host::kernel::declare("GSLIMP", "", ends);
    }
    Answer meets, plain, chain, symbol;
    if (first_missed) {
        Answer missed, dropped;
        missed.ints = {0};
        missed.lists = {{s_.curve}, {s_.edge}};
        host::kernel::declare("GSWHPB", "", missed);
        dropped.ints = {s_.edge, 0, 1};
        host::kernel::declare("GISEDG", host::kernel::key_of({s_.curve, 0}), dropped);
    }
    meets.ints = {0};
    meets.lists = {{s_.edge}, {s_.curve}};
    host::kernel::declare("GSWHPB", "", meets);
    plain.ints = {0, 1, 0};
    host::kernel::declare("GISEDG", host::kernel::key_of({s_.edge, 0}), plain);
    chain.lists = {{s_.curve}};
    host::kernel::declare("SKGMHN", "", chain);
    symbol.creates = {{host::model::kind::kPoint, 1, {}}};
    host::kernel::declare("SKSMSY", "", symbol);
}

// The faces the propagation joins to a face picked on skin A.
inline void declare_joined(const skinf_test::Scene& s_, int face, std::vector<std::int32_t> joined) {
    host::kernel::Answer a;
    a.lists = {std::move(joined)};
    host::kernel::declare("GSCPC3", "1 " + std::to_string(face) + " / " + std::to_string(s_.skin_a), a);
}

// The mark of a curve: a line that shows it, and the mark naming that line.
inline void declare_curve_mark(int curve) {
    host::kernel::Answer a;
    a.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)},
                 {host::kernel::kFilletMesh, host::kernel::kRelimitMarkForm,
                  host::kernel::mesh_ints({{host::kernel::made(1), 1, {}}}, {})}};
    host::kernel::declare("GSCMHN", host::kernel::key_of({curve}), a);
}

class SkinfRelimitTest : public SkinfStartedTest {
  protected:
    void open(const RelimitDialogue& d) { SkinfStartedTest::open(d.segment, d.start); }
    // The side vectors of the two skins: a line each, made anew at every call.
    static void declare_vectors(std::initializer_list<int> skins) {
        host::kernel::Answer vector;
        vector.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)}};
        for (int s : skins) host::kernel::declare("SKSBVC", host::kernel::key_of({s, 0}), vector);
    }
    // Skin A picked as the first element (key SKIN1 or SKI), with its side vector when asked.
    void pick_first(const char* key, bool vector) {
        declare_vectors({s_.skin_a});
        pick(key, s_.skin_a);
        ASSERT_TRUE(step("SKTSSK"));
        if (vector) {
            ASSERT_TRUE(step("SKTCVC"));
        }
    }
    // The command left and its dialogue closed, for the next case of a table.
    void leave() {
        EXPECT_TRUE(step("SKUMEX"));
        host::dialogue::close_segment(segment_);
        segment_ = 0;
    }
    int sel(int word) { return get(skinf::area::kSelection, word); }
    int command() { return get(skinf::area::kSettings, skinf::area::settings::kCommandCode); }
    std::vector<int> temp() { return items(stack(skinf::area::stacks::kTemp)); }
    // The faces a relimit mark holds, in order; empty for an element that is none.
    std::vector<int> mark_faces(int mark) {
        std::vector<int> faces;
        if (!host::model::is_kind(model(), mark, host::kernel::kFilletMesh, host::kernel::kRelimitMarkForm)) return {};
        EXPECT_TRUE(host::kernel::mesh_faces(model(), mark, faces));
        return faces;
    }
    bool extrapolation_available() {
        const host::dialogue::PanelObject* o = host::dialogue::panels().find("EXTRAPOL");
        return o && o->available;
    }

};
