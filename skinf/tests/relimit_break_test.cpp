// Relimit and break of the command's skins by their recorded cutting elements, with declared cuts:
// which pieces become results, what the kernel's outputs join, and how a partial cut is reported.
#include <array>
#include <initializer_list>

#include "host/dialogue/monitor.h"
#include "skinf_fixture.h"

namespace {

using namespace skinf::area;
using host::kernel::Answer;
using host::kernel::made;
using host::kernel::MeshRecord;
using skinf_test::I;
using skinf_test::skgrcp;

const host::Bound<int(I, int*, I, int*)> skgrbk{"SKINF", "SKGRBK"};

class SkinfRelimitBreak : public SkinfTest {
  protected:
    void SetUp() override {
        SkinfTest::SetUp();
        // The program's pool holds the texts of the report.
        host::dialogue::reset();
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("SKINF", &ier), host::kOk) << host::error_message(ier);
        for (int* h : {&hgen_, &hadd_, &cleanup_}) {
            const int four = 4;
            int ier = 0;
            ASSERT_EQ(gusini(&four, h, &ier), 0);
        }
        set(skinf::area::kStacks, stacks::kCleanup, cleanup_);
        set(kSelection, selection::kElem1, s_.skin_a);
        set(kSelection, selection::kElem2, s_.skin_b);
        set(kSelection, selection::kSide1, 1);
        set(kSelection, selection::kSide2, -1);
        set(kSelection, selection::kType2, 13);
        set(kSettings, settings::kConcatMode, 1);
        set(kSettings, settings::kResultMode, 3);
        // A diagnostic drawn for the command, which a clean cut removes.
        const double a[3] = {5, 5, 0};
        ASSERT_EQ(host::model::make_point(model(), a, &drawn_), 0);
        push_handle(cleanup_, drawn_);
    }
    void TearDown() override {
        for (int h : {hgen_, hadd_, cleanup_, hres_})
            if (h) free_list(h);
        host::dialogue::reset();
        SkinfTest::TearDown();
    }
    static void record(std::initializer_list<int> words) {
        std::array<unsigned char, 36> r{};
        std::size_t i = 0;
        for (int w : words) host::store_be32(&r[4 * i++], std::uint32_t(w));
        push(get(skinf::area::kStacks, stacks::kResultStack), r.data());
    }
    // A cut of skin A into pieces touching the listed elements each; the code comes with them.
    static void declare_cut(const std::string& key, const std::vector<std::vector<int>>& touching, int code,
                            std::vector<std::vector<std::int32_t>> outputs = {{}, {}, {}}) {
        Answer a;
        a.code = code;
        std::vector<std::int32_t> pieces;
        for (const auto& t : touching) {
            MeshRecord r;
            for (int e : t) r.items.push_back({e, 0});
            a.creates.push_back({host::kernel::kFilletMesh, 1, host::kernel::mesh_ints({r}, {})});
            pieces.push_back(made(static_cast<int>(a.creates.size())));
        }
        a.lists = {pieces};
        for (auto& o : outputs) a.lists.push_back(std::move(o));
        host::kernel::declare("GSSRSK", key, a);
    }
    static void declare_flag(const char* routine, const std::string& key, int flag) {
        Answer a;
        a.ints = {flag};
        host::kernel::declare(routine, key, a);
    }
    int run() {
        int ier = 0;
        const int failed = skgrbk(&hgen_, &hres_, &hadd_, &ier);
        ier_ = ier;
        return failed;
    }
    std::string cut_key(std::initializer_list<int> cutting, std::initializer_list<int> sides, int skin = 0) const {
        std::string k = std::to_string(skin ? skin : s_.skin_a) + " /";
        for (int e : cutting) k += " " + std::to_string(e);
        k += " /";
        for (int v : sides) k += " " + std::to_string(v);
        return k;
    }

    int hgen_ = 0, hadd_ = 0, cleanup_ = 0, hres_ = 0, ier_ = 0, drawn_ = 0;
};

TEST_F(SkinfRelimitBreak, FilletWithoutTrimOnlyTakesTheTemporaryElementsAsGenerated) {
    set(kSettings, settings::kCommandCode, 33);
    push_handle(stack(stacks::kTemp), s_.curve);
    record({s_.edge, s_.edge, s_.curve, 1, -1});
    host::journal::record(true);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(items(hgen_), std::vector<int>{s_.curve});
    EXPECT_TRUE(items(stack(stacks::kTemp)).empty());
    EXPECT_TRUE(items(hres_).empty());
    EXPECT_EQ(host::journal::count("GSSRSK"), 0);
    EXPECT_TRUE(live(drawn_));
}

TEST_F(SkinfRelimitBreak, ACleanFilletCutMakesEveryPieceAResultAndRemovesTheDrawnDiagnostics) {
    set(kSettings, settings::kCommandCode, 32);
    // The fillet records: key element, contact curves on the two skins, their sides.
    record({s_.curve, s_.edge, s_.curve, 1, -1});
    declare_cut(cut_key({s_.edge}, {1}), {{s_.edge}, {s_.edge, s_.curve}}, 0);
    EXPECT_EQ(run(), 0) << ier_;
    const std::vector<int> pieces = items(hres_);
    ASSERT_EQ(pieces.size(), 2u);
    for (int p : pieces) EXPECT_TRUE(live(p));
    // Concatenation on at the start of the command: the key element joins the generated list.
    EXPECT_EQ(items(hgen_), std::vector<int>{s_.curve});
    EXPECT_FALSE(live(drawn_));
    EXPECT_TRUE(items(cleanup_).empty());
    EXPECT_EQ(get(kSettings, settings::kResultMode), 3);
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

TEST_F(SkinfRelimitBreak, APieceByPieceCutKeepsThePiecesBoundedOnBothSidesAndReportsThePartialCut) {
    set(kSettings, settings::kCommandCode, 12);
    record({s_.edge, 1, -1});
    record({s_.curve, -1, 1});
    // The second record was extrapolated to the second skin: TRIM EL1 leaves it out of the cut.
    const std::array<unsigned char, 16> x{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 2};
    push(stack(stacks::kExtrapDone), x.data());
    declare_cut(cut_key({s_.edge}, {1}), {{s_.edge, s_.curve, s_.plane}, {s_.edge, s_.skin_b}, {s_.edge, s_.curve}},
                4905);
    // Pieces 2 and 3 (elements made after the scene) touch two elements: the second skin does not
    // count against the first skin's piece, the curve does.
    const int p2 = drawn_ + 2, p3 = drawn_ + 3;
    declare_flag("SKGAMH", host::kernel::key_of({p2, s_.edge}), 1);
    declare_flag("SKGAMH", host::kernel::key_of({p2, s_.skin_b}), 0);
    declare_flag("SKGAMH", host::kernel::key_of({p3, s_.edge}), 0);
    host::journal::record(true);
    EXPECT_EQ(run(), 0) << ier_;
    EXPECT_EQ(items(hres_), (std::vector<int>{drawn_ + 1, p2}));
    EXPECT_EQ(host::journal::count("SKGVMH"), 1);
    ASSERT_FALSE(lines_.empty());
    EXPECT_NE(lines_.back().find("20024"), std::string::npos) << lines_.back();
    EXPECT_EQ(get(kSettings, settings::kResultMode), 2);
    EXPECT_TRUE(live(drawn_));
    EXPECT_TRUE(items(cleanup_).empty());
}

TEST_F(SkinfRelimitBreak, AFailedCutKillsTheKernelsOutputsAndIsReportedWithoutFailingTheRoutine) {
    set(kSettings, settings::kCommandCode, 32);
    // No concatenation: the report names no dialogue text, which only a running dialogue holds.
    set(kSettings, settings::kConcatMode, 2);
    record({s_.curve, s_.edge, s_.curve, 1, -1});
    const double a[3] = {9, 9, 0};
    int leftover = 0;
    ASSERT_EQ(host::model::make_point(model(), a, &leftover), 0);
    declare_cut(cut_key({s_.edge}, {1}), {{s_.edge}}, 7, {{leftover}, {}, {}});
    EXPECT_EQ(run(), 0) << ier_;
    EXPECT_FALSE(live(leftover));
    EXPECT_TRUE(items(hres_).empty());
    EXPECT_TRUE(items(hadd_).empty());
    EXPECT_TRUE(live(drawn_));
    ASSERT_FALSE(lines_.empty());
    EXPECT_NE(lines_.back().find("20025"), std::string::npos) << lines_.back();
}

TEST_F(SkinfRelimitBreak, TrimAllWhosePiecesMissTheSecondSkinLeavesItUncutAndSaysSo) {
    set(kSettings, settings::kCommandCode, 11);
    record({s_.edge, 1, -1});
    declare_cut(cut_key({s_.edge}, {1}), {{s_.edge}}, 0);
    host::journal::record(true);
    EXPECT_EQ(run(), 0) << ier_;
    EXPECT_EQ(host::journal::count("GSSRSK"), 1);
    EXPECT_EQ(items(hres_).size(), 1u);
    ASSERT_FALSE(host::error_trace().empty());
    EXPECT_EQ(host::error_trace().back().text, "SKGRBK: PLUS DE MHN SUR JSKIN2;");
    // The first skin cut cleanly: nothing reported, the diagnostics removed.
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    EXPECT_FALSE(live(drawn_));
    guerjo();
}

TEST_F(SkinfRelimitBreak, AHostFailureGivesTheCallSiteAndTheCalleesError) {
    set(kSettings, settings::kCommandCode, 32);
    record({s_.curve, s_.edge, s_.curve, 1, -1});
    // A piece that is no fillet mesh object: its touching elements cannot be read.
    Answer cut;
    cut.code = 4905;
    cut.lists = {{s_.curve}, {}, {}, {}};
    host::kernel::declare("GSSRSK", cut_key({s_.edge}, {1}), cut);
    EXPECT_EQ(run(), 1);
    EXPECT_NE(ier_, 0);
    ASSERT_FALSE(host::error_trace().empty());
    EXPECT_EQ(host::error_trace().back().text, "SKGRBK;");
    EXPECT_EQ(host::error_trace().back().code, 220000 + ier_);
    guerjo();
}

TEST_F(SkinfRelimitBreak, TrimAllCutsTheSecondSkinByThePiecesOfTheFirstThatTouchIt) {
    set(kSettings, settings::kCommandCode, 11);
    // The records come from where the skins meet: the edge, side 1 on skin A and -1 on skin B.
    Answer meet;
    meet.lists = {{s_.edge}, {1}, {-1}};
    host::kernel::declare("GSCXSK", host::kernel::key_of({s_.skin_a, s_.skin_b}), meet);
    const int one = 1;
    int ier = 0, results = stack(stacks::kResultStack);
    ASSERT_EQ(skgrcp(&s_.skin_a, &one, &s_.skin_b, &one, &results, &ier), 0) << ier;
    // Skin A falls into a piece along skin B and one away from it.
    const int p1 = drawn_ + 1, p2 = drawn_ + 2, q1 = drawn_ + 3;
    declare_cut(cut_key({s_.edge}, {1}), {{s_.edge, s_.skin_b}, {s_.edge}}, 0);
    // Skin B is cut by the first piece alone, on its side times minus the product of the skins'
    // sides (1 and -1): 1.
    declare_cut(cut_key({p1}, {1}, s_.skin_b), {{p1, s_.edge}}, 0);
    declare_flag("SKGAMH", host::kernel::key_of({q1, p1}), 0);
    host::journal::record(true);
    EXPECT_EQ(run(), 0) << ier_;
    EXPECT_EQ(host::journal::count("GSSRSK"), 2);
    // Every piece of the first skin is a result; the unbounded piece of the second is let go.
    EXPECT_EQ(items(hres_), (std::vector<int>{p1, p2}));
    EXPECT_EQ(host::journal::count("SKGVMH"), 1);
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    EXPECT_FALSE(live(drawn_));
}

}  // namespace
