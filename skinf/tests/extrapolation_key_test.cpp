// The key field of the extrapolation is preset with the order that one extrapolation would take.
#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "skinf_fixture.h"

namespace {

using namespace skinf::area;

// Fixture that declares the key field by hand and calls the preset routine directly, with the
// order stack filled by each case. The dialogue is reset on both sides of a test, so neither the
// field nor its value carries over.
class SkinfExtrapolationKey : public SkinfTest {
  protected:
    void SetUp() override {
        SkinfTest::SetUp();
        host::dialogue::reset();
        host::dialogue::fields().enter(0);
        field_ = &host::dialogue::fields().declare("KEY_EXTR", 0, {host::dialogue::kInteger});
    }
    void TearDown() override {
        host::dialogue::reset();
        SkinfTest::TearDown();
    }
    // Replaces the whole stack, so orders of an earlier case do not count as candidates. Each
    // record is three big-endian words, 12 bytes.
    void orders(std::initializer_list<std::array<int, 3>> recs) {
        int h = stack(stacks::kOrderStack), ier = 0;
        gusemp(&h, &ier);
        for (const auto& r : recs) {
            unsigned char b[12];
            for (int w = 0; w < 3; ++w) host::store_be32(b + 4 * w, std::uint32_t(r[std::size_t(w)]));
            push(h, b);
        }
    }
    // The preset value, -1 for none.
    int preset() {
        // Emptied first, because the routine may leave the field untouched and an old value would
        // then pass for a new preset. -1 marks that outcome, as 0 is a real value meaning all.
        field_->values.clear();
        int ier = -1;
        EXPECT_EQ(skgexa(&ier), 0) << ier;
        return field_->values.empty() ? -1 : field_->values.front().integer;
    }
    host::dialogue::Field* field_ = nullptr;
    const host::Bound<int(int*)> skgexa{"SKINF", "SKGEXA"};
};

// In mode 2 a number is preset only when exactly one order qualifies. For command 32 an order
// qualifies when its second word is not 0: of {1,0,2}, {2,1,0} and {2,0,2} only the middle one
// does, giving 2, while two such orders give no preset.
TEST_F(SkinfExtrapolationKey, TheValueFollowsTheModeTheCommandAndTheOrders) {
    struct Case {
        const char* name;
        int mode, command, kind;
        std::initializer_list<std::array<int, 3>> orders;
        int value;
    };
    const Case cases[] = {
        {"all", 1, 32, 13, {{1, 1, 0}, {1, 0, 2}}, 0},
        {"trim all, one order", 2, 31, 13, {{1, 1, 2}}, 1},
        {"trim all, two orders", 2, 31, 13, {{1, 1, 2}, {2, 1, 2}}, -1},
        {"relimit el1 on a curve, one order", 2, 12, 24, {{1, 1, 0}}, 1},
        {"trim el1: the only order on the first skin", 2, 32, 13, {{1, 0, 2}, {2, 1, 0}, {2, 0, 2}}, 2},
        {"trim el1: two candidates", 2, 32, 13, {{1, 1, 0}, {2, 1, 0}}, -1},
        {"relimit el1 on a skin: none asks the first skin", 2, 12, 13, {{1, 0, 2}}, -1},
        {"no trim sets nothing", 2, 33, 13, {{1, 1, 0}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(kSettings, settings::kExtrapolMode, c.mode);
        set(kSettings, settings::kCommandCode, c.command);
        set(kSelection, selection::kType2, c.kind);
        orders(c.orders);
        EXPECT_EQ(preset(), c.value);
    }
}

TEST_F(SkinfExtrapolationKey, AFailureIsTracedWithItsOffset) {
    set(kSettings, settings::kExtrapolMode, 1);
    // Calls the routine directly afterwards, since preset() expects success.
    host::journal::fail("GMIQID", 9);
    int ier = 0;
    EXPECT_EQ(skgexa(&ier), 1);
    ASSERT_FALSE(host::error_trace().empty());
    // The failing code 9 is traced as 100000 + 9, under the name of the routine that met it.
    EXPECT_EQ(host::error_trace().back().code, 100009);
    EXPECT_EQ(host::error_trace().back().text, "SKGEXA;");
    guerjo();
}

}  // namespace
