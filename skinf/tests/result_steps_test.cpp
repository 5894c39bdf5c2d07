// The result level of the fillet, relimit and break commands: symbols removed on acceptance, the
// command held while one is shown, and carried out with the current skins fixed once none is.
#include <array>
#include <initializer_list>

#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "skinf_fixture.h"

namespace {

using namespace skinf::area;

// The tests share one starting selection: skin_a as first element, skin_b as second with type 13,
// result mode 3 and concatenation mode 2. Each test overrides only the words it cares about before
// it runs a step.
class SkinfResultSteps : public SkinfTest {
  protected:
    void SetUp() override {
        SkinfTest::SetUp();
        host::dialogue::reset();
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("SKINF", &ier), host::kOk) << host::error_message(ier);
        // Each list is created with its record size in bytes and its handle is stored under the
        // matching word of the stacks area. The symbol stack takes 16 because symbol() pushes four
        // 4-byte words; the other three have 4-byte records.
        for (auto [word, size] : {std::pair{stacks::kSymbolStack, 16}, {stacks::kExtrapStack, 4},
                                  {stacks::kCurSkins, 4}, {stacks::kCleanup, 4}}) {
            int h = 0;
            ASSERT_EQ(gusini(&size, &h, &ier), 0);
            set(skinf::area::kStacks, word, h);
        }
        // extrapol_available() dereferences the result of find() without a check, so this panel
        // has to exist before a test asks about it.
        ASSERT_TRUE(host::dialogue::panels().create("", "CHOICE", "EXTRAPOL"));
        set(kSettings, settings::kResultMode, 3);
        set(kSettings, settings::kConcatMode, 2);
        set(kSelection, selection::kElem1, s_.skin_a);
        set(kSelection, selection::kElem2, s_.skin_b);
        set(kSelection, selection::kType2, 13);
    }
    // The handles are looked up in the stacks area, so the four lists made by SetUp are freed
    // while that area can still be read, ahead of the base class's own teardown.
    void TearDown() override {
        for (int word : {stacks::kSymbolStack, stacks::kExtrapStack, stacks::kCurSkins, stacks::kCleanup})
            free_list(stack(word));
        host::dialogue::reset();
        SkinfTest::TearDown();
    }
    static void step(const char* name) {
        int answer = 0, ier = 0;
        EXPECT_EQ(host::dialogue::call_step("SKINF", name, &answer, &ier), host::kOk) << name;
    }
    int line(double y) {
        const double a[3] = {0, y, 0}, b[3] = {1, y, 0};
        int e = 0;
        EXPECT_EQ(host::model::make_line(model(), a, 1, b, 1, &e), 0);
        return e;
    }
    // Packs the words big-endian into one 16-byte record. At most four words fit, and those not
    // given stay zero: {1, s1, 0, 0} puts 1 in bytes 0 to 3 and s1 in bytes 4 to 7.
    void symbol(std::initializer_list<int> words) {
        std::array<unsigned char, 16> r{};
        std::size_t i = 0;
        for (int w : words) host::store_be32(&r[4 * i++], std::uint32_t(w));
        push(stack(stacks::kSymbolStack), r.data());
    }
    int count_of(int word) const {
        int size = 0, n = 0, ier = 0, h = stack(word);
        EXPECT_EQ(gusinf(&h, &size, &n, &ier), 0);
        return n;
    }
    static bool extrapol_available() { return host::dialogue::panels().find("EXTRAPOL")->available; }
};

// The two records name three lines between them and the fourth line is in neither, so its survival
// shows that the step erases by record and not everything in the model.
TEST_F(SkinfResultSteps, AcceptingTheResultsErasesEverySymbolWithTheElementsItRecords) {
    const int s1 = line(1), s2 = line(2), extra = line(3), kept = line(4);
    symbol({1, s1, 0, 0});
    symbol({2, s2, extra, 0});
    step("SKTEEX");
    EXPECT_FALSE(live(s1));
    EXPECT_FALSE(live(s2));
    EXPECT_FALSE(live(extra));
    EXPECT_TRUE(live(kept));
    EXPECT_EQ(count_of(stacks::kSymbolStack), 0);
}

TEST_F(SkinfResultSteps, WhileASymbolIsShownOnlyTheExtrapolationIsWithheld) {
    set(kSettings, settings::kCommandCode, 31);
    // The list is filled beforehand so that finding it empty after the step proves it was cleared.
    push_handle(stack(stacks::kCurSkins), s_.skin_b);
    const int piece = line(1);
    std::array<unsigned char, 36> rec{};
    host::store_be32(rec.data(), std::uint32_t(piece));
    push(stack(stacks::kResultStack), rec.data());
    symbol({1, line(2), 0, 0});
    // Recording starts just before the step, so the zero count of SKSHLT below covers the whole
    // step.
    host::journal::record(true);
    step("SKTEST");
    EXPECT_FALSE(extrapol_available());
    EXPECT_TRUE(items(stack(stacks::kCurSkins)).empty());
    EXPECT_EQ(count_of(stacks::kResultStack), 1);
    EXPECT_EQ(host::journal::count("SKSHLT"), 0);
}

// No symbol is pushed here, so the step carries the command out instead of holding it. The list of
// current skins is not emptied between cases: the second would see skin_a twice if the step
// appended, and the third would still see it if the step left the list alone.
TEST_F(SkinfResultSteps, CarryingOutTheCommandFixesTheCurrentSkinsAndResetsItsStacks) {
    struct Case {
        int command, result_mode;
        std::vector<int> skins;  // current skins after the step; -1 stands for the first element
    };
    const Case cases[] = {
        {33, 3, {-1}},  // FILLET NO TRIM: the first element only
        {31, 3, {-1}},  // concatenation off: the first element only
        {21, 3, {}},    // BREAK: none
        {33, 2, {}},    // a partial result: none
    };
    for (const Case& c : cases) {
        // Command and mode are folded into one number for the failure message: command 33 in mode
        // 2 shows as 332.
        SCOPED_TRACE(c.command * 10 + c.result_mode);
        set(kSettings, settings::kCommandCode, c.command);
        set(kSettings, settings::kResultMode, c.result_mode);
        // New lines are needed in each round because the step erases both of them.
        const int vector = line(5), temp = line(6);
        set(kSelection, selection::kVec1, vector);
        push_handle(stack(stacks::kTemp), temp);
        step("SKTEST");
        EXPECT_TRUE(extrapol_available());
        std::vector<int> want;
        for (int e : c.skins) want.push_back(e == -1 ? s_.skin_a : e);
        EXPECT_EQ(items(stack(stacks::kCurSkins)), want);
        // The mode returns to 3 even in the last case, which starts the step with 2.
        EXPECT_EQ(get(kSettings, settings::kResultMode), 3);
        // The side vector is erased; temporary elements made by the command are gone.
        EXPECT_FALSE(live(vector));
        EXPECT_EQ(get(kSelection, selection::kVec1), 0);
        EXPECT_FALSE(live(temp));
        for (int w : {stacks::kTemp, stacks::kResultStack, stacks::kOrderStack, stacks::kSymbolStack,
                      stacks::kExtrapDone, stacks::kExtrapStack})
            EXPECT_EQ(count_of(w), 0) << w;
        EXPECT_TRUE(live(s_.skin_a));
        EXPECT_TRUE(lines_.empty()) << lines_.front();
    }
}

}  // namespace
