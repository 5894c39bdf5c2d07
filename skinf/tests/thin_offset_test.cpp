// THIN OFS through the dialogue: the side vector on the skin, the offset by the remembered
// thickness, a failed offset's diagnostics and a face taken out before computing again.
#include <array>
#include <string>
#include <vector>

#include "host/decl/user_values.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "skinf_fixture.h"

namespace {

using host::kernel::Answer;
using host::kernel::key_of;

class SkinfThinOffset : public SkinfModuleTest {
  protected:
    // The side vector stands at the origin of skin A, along z.
    void declare_side(int fillets = 0) {
        Answer at;
        at.creates = {{host::model::kind::kPoint, 1, skinf_test::point_ints(0, 0, 0)}};
        at.reals = {0, 0, 3};
        host::kernel::declare("SKSBPL", key_of({s_.skin_a, 0}), at);
        Answer check;
        check.ints = {fillets};
        host::kernel::declare("YTCRVI", key_of({s_.skin_a}), check);
        const int eight = 8;
        const double thickness = 2.5;
        int ier = 0;
        ASSERT_EQ(vexput("FRMTOF  ", "FRMTOFF7", &eight, &thickness, &ier, 8, 8), 0);
    }
    // The vector line standing in the model, 0 when none.
    int vector_line() { return host::model::next_element(model(), s_.curve, host::model::kind::kLine); }
    void TearDown() override {
        // The offset kernel's request area outlives the command.
        int ier = 0;
        giadel("SODIAGNO", &ier, 8);
        guerjo();
        SkinfModuleTest::TearDown();
    }
};

TEST_F(SkinfThinOffset, TheSkinIsOffsetTowardsTheSideTheVectorShows) {
    declare_side();
    Answer offset;
    offset.creates = {{host::model::kind::kFace, 1, {s_.surface_b, 0}}};
    // Reversing the vector hands the kernel the negated thickness.
    host::kernel::declare("GSSOSK", std::to_string(s_.skin_a) + " -2.5", offset);
    const std::string script =
        "menu THIN OFS\npick SKIN " + std::to_string(s_.skin_a) + "\npick VECTEUR 0\nchoose YES_STD\n";
    host::journal::record(true);
    ASSERT_TRUE(play(script)) << message_;
    EXPECT_EQ(host::journal::count("GSSOSK"), 1);
    EXPECT_EQ(host::journal::count("SKSKG2"), 1);
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    // The result stands; the vector replaced and the one shown at the end are gone, no point left.
    EXPECT_NE(host::model::next_element(model(), s_.b2, host::model::kind::kFace), 0);
    EXPECT_EQ(host::model::next_element(model(), 0, host::model::kind::kPoint), 0);
    EXPECT_EQ(vector_line(), 0);
    // Held back from the clean-up, the vector shown is the opposite of the first, of the display
    // length.
    host::journal::fail("step", 99, 1, "SKTNET");
    EXPECT_FALSE(play(script));
    const int reversed = vector_line();
    ASSERT_NE(reversed, 0);
    EXPECT_EQ(host::model::next_element(model(), reversed, host::model::kind::kLine), 0);
    std::array<unsigned char, 64> b{};
    const int one = 1, words = 8;
    int ier = 0;
    ASSERT_EQ(girmat(&one, &reversed, &words, b.data(), &ier), 0);
    EXPECT_DOUBLE_EQ(host::load_be_f64(&b[8]), 20.0);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(host::load_be_f64(&b[8 * (2 + i)]), i == 2 ? -1.0 : 0.0);
}

TEST_F(SkinfThinOffset, AFailedOffsetShowsItsDiagnosticsAndAFaceTakenOutLetsItBeComputedAgain) {
    declare_side();
    const std::string key = std::to_string(s_.skin_a) + " 2.5";
    Answer failed, diagnostics;
    failed.code = 3000;
    host::kernel::declare("GSSOSK", key, failed);
    diagnostics.creates = {{host::model::kind::kPoint, 1, skinf_test::point_ints(1, 1, 0)}};
    diagnostics.lists = {{host::kernel::made(1)}, {}, {}};
    host::kernel::declare("GBPSE1", "", diagnostics);
    Answer masked;
    masked.ints = {s_.skin_a};
    host::kernel::declare("GSFMSK", key_of({s_.skin_a, s_.a1}), masked);
    host::journal::record(true);
    ASSERT_TRUE(play("menu THIN OFS\npick SKIN " + std::to_string(s_.skin_a) + "\nchoose YES_STD\npick FACE_DEL " +
                     std::to_string(s_.a1) + "\nchoose YES_END\nchoose YES_STD\nchoose YES_END\n"))
        << message_;
    // Each failure drew its diagnostic thick and in colour 1 and offered the face removal; its end
    // erased the diagnostic and went back to the thickness, where the source skin was offset
    // again. The clean-up took the vector away.
    EXPECT_EQ(host::journal::count("GICTHK"), 2);
    EXPECT_EQ(host::journal::count("GICCOL"), 2);
    EXPECT_EQ(host::journal::count("GSFMSK"), 1);
    EXPECT_EQ(host::journal::count("GSSOSK"), 2);
    EXPECT_EQ(host::model::next_element(model(), 0, host::model::kind::kPoint), 0);
    EXPECT_EQ(vector_line(), 0);
}

// How one computation ends, by what the kernel answers: the diagnostics fetched only from code
// 3000 on, a result that came out in spite of an error kept as it is, and the two errors of the
// command's own. A kernel's error is shown as it is dismissed.
struct OffsetOutcome {
    const char* name;
    int kernel_code;
    bool result;
    bool diagnostics_fail;
    int fillets;  // fillet curves the skin check finds
    int fetches, finishes;
    std::vector<std::string> shown;  // the errors shown, in order
};

class SkinfThinOffsetOutcomes : public SkinfThinOffset, public ::testing::WithParamInterface<OffsetOutcome> {};

TEST_P(SkinfThinOffsetOutcomes, OneComputation) {
    const OffsetOutcome& c = GetParam();
    declare_side(c.fillets);
    Answer offset;
    offset.code = c.kernel_code;
    if (c.result) offset.creates = {{host::model::kind::kFace, 1, {s_.surface_b, 0}}};
    host::kernel::declare("GSSOSK", std::to_string(s_.skin_a) + " 2.5", offset);
    Answer diagnostics;
    diagnostics.code = c.diagnostics_fail ? 4711 : 0;
    host::kernel::declare("GBPSE1", "", diagnostics);
    host::journal::record(true);
    ASSERT_TRUE(play("menu THIN OFS\npick SKIN " + std::to_string(s_.skin_a) + "\nchoose YES_STD\n")) << message_;
    EXPECT_EQ(host::journal::count("GSSOSK"), 1);
    EXPECT_EQ(host::journal::count("GBPSE1"), c.fetches);
    EXPECT_EQ(host::journal::count("SKSKG2"), c.finishes);
    EXPECT_EQ(host::model::next_element(model(), s_.b2, host::model::kind::kFace) != 0, c.result);
    ASSERT_EQ(lines_.size(), c.shown.size());
    for (std::size_t i = 0; i < c.shown.size(); ++i)
        EXPECT_EQ(lines_[i].rfind("*** Error " + c.shown[i] + " ", 0), 0u) << lines_[i];
}

const OffsetOutcome kOffsetOutcomes[] = {
    {"AResultInSpiteOfAnError", 3100, true, false, 0, 0, 0, {"3100"}},
    {"BelowTheDiagnosedCodes", 2999, false, false, 0, 0, 0, {"2999"}},
    {"DiagnosticsNotFetched", 3000, false, true, 0, 1, 0, {"3000", "4711", "20152"}},
    {"ASkinWithFillets", 0, true, false, 1, 0, 1, {"20153"}},
};
INSTANTIATE_TEST_SUITE_P(Kernel, SkinfThinOffsetOutcomes, ::testing::ValuesIn(kOffsetOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
