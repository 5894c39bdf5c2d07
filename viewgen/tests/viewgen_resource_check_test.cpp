// The resource check before views are computed: the needs the operation kind asks the host for,
// their publication, the memory warning and its edge, and the pieces of a section cut counted
// from its cutting line.
#include <string>
#include <vector>

#include "host/drafting/resources.h"
#include "viewgen/tests/view_test_fixture.h"

namespace {

using viewtest::kModel;

const char* const kResourceDrawing =
    "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\nline 0 0 0 10 0 0\nline 0 0 0 0 20 0\n";

class ResourceCheck : public viewtest::ViewTest {
protected:
    void SetUp() override {
        host::drafting::reset_resources();
        start(kResourceDrawing, {"TYP_EVAL", "TYP_CREA", "VAR_VIEW", "IND_NEC", "DAT_NEC", "PREM_SEL", "LIST_ELT"},
              {"SWI1_CUT"});
        auto& store = host::dialogue::fields();
        using host::dialogue::kInteger;
        using host::dialogue::kReal;
        store.declare("INFO_ELT", 5, {kInteger, kInteger, kInteger, kInteger, kReal, kReal, kReal, kReal, kReal});
        store.enter(5);
        put("VAR_VIEW", views().at(0));
        step_ = viewtest::step_address<int (*)(const int*, const int*)>("A1TGMM");
        ASSERT_NE(step_, nullptr);
    }
    void TearDown() override {
        host::drafting::reset_resources();
        viewtest::ViewTest::TearDown();
    }
    int check() {
        messages_.clear();
        const int evaluation = id("TYP_EVAL"), creation = id("TYP_CREA");
        return step_(&evaluation, &creation);
    }
    bool reported(int number) const {
        for (const std::string& m : messages_)
            if (viewtest::shows(m, number)) return true;
        return false;
    }
    // The cutting line: one entry per element with its straight-cut flag as value 3.
    static void cutting_line(const std::vector<int>& flags) {
        auto* f = host::dialogue::fields().by_key("INFO_ELT");
        f->values.clear();
        for (int flag : flags) {
            for (int v : {7, 1, flag, 0}) f->values.push_back({host::dialogue::kInteger, v, 0, ""});
            for (int k = 0; k < 5; ++k) f->values.push_back({host::dialogue::kReal, 0, 0.0, ""});
        }
        f->pointer = int(flags.size());
    }
    int (*step_)(const int*, const int*) = nullptr;
};

// The needs by kind: the drawing's own view, all views, a new view and a view on the current one.
TEST_F(ResourceCheck, TheNeedsOfTheKindArePublished) {
    int one_kb[2] = {}, all_kb[2] = {};
    host::drafting::computation_needs(kModel, 1, &one_kb[0], &one_kb[1]);
    host::drafting::computation_needs(kModel, int(views().size()), &all_kb[0], &all_kb[1]);
    struct Case {
        int kind;
        int index, data;
    };
    // Kind 0 publishes the current view's update values as the host gives them (none yet here).
    const Case cases[] = {{0, 0, 0}, {9, all_kb[0], all_kb[1]}, {1, one_kb[0], one_kb[1]},
                          {2, one_kb[0], one_kb[1]}, {4, one_kb[0], one_kb[1]},  {7, one_kb[0], one_kb[1]},
                          {12, one_kb[0], one_kb[1]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        host::drafting::set_model_memory(kModel, 1 << 30, 1 << 30);
        put("TYP_EVAL", c.kind);
        EXPECT_EQ(check(), 0);
        EXPECT_EQ(get("IND_NEC"), c.index);
        EXPECT_EQ(get("DAT_NEC"), c.data);
        EXPECT_FALSE(reported(21181));
    }
}

// Exactly the need is enough; a kilobyte short of either is warned of with the four values.
TEST_F(ResourceCheck, MemoryShortOfTheNeedIsWarnedOf) {
    int need[2] = {};
    host::drafting::computation_needs(kModel, 1, &need[0], &need[1]);
    struct Case {
        int index_kb, data_kb, result;
    };
    const Case cases[] = {{need[0], need[1], 0}, {need[0] - 1, need[1], 1}, {need[0], need[1] - 1, 1}};
    put("TYP_EVAL", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index_kb << " " << c.data_kb);
        host::drafting::set_model_memory(kModel, c.index_kb * 1024 + 1023, c.data_kb * 1024 + 1023);
        EXPECT_EQ(check(), c.result);
        EXPECT_EQ(reported(21181), c.result == 1);
        if (c.result) {
            EXPECT_NE(messages_.front().find("index " + std::to_string(c.index_kb) + " KB and data " +
                                             std::to_string(c.data_kb) + " KB for a need of " +
                                             std::to_string(need[0]) + " KB and " + std::to_string(need[1])),
                      std::string::npos)
                << messages_.front();
        }
        // Published all the same.
        EXPECT_EQ(get("IND_NEC"), need[0]);
    }
}

// The NURBS elements are looked for only when the memory was enough: a memory warning stands
// for the whole check.
TEST_F(ResourceCheck, TheNurbsSearchWaitsForEnoughMemory) {
    int need[2] = {};
    host::drafting::computation_needs(kModel, 1, &need[0], &need[1]);
    put("TYP_EVAL", 1);
    for (const bool short_of_memory : {false, true}) {
        SCOPED_TRACE(short_of_memory);
        const int kb = short_of_memory ? need[0] - 1 : need[0];
        host::drafting::set_model_memory(kModel, kb * 1024, need[1] * 1024);
        host::journal::reset();
        host::journal::record(true);
        EXPECT_EQ(check(), short_of_memory ? 1 : 0);
        EXPECT_EQ(host::journal::count("GUMSEL"), short_of_memory ? 0 : 1);
        host::journal::reset();
    }
}

// No kind to evaluate, or two: nothing asked, nothing written, nothing shown.
TEST_F(ResourceCheck, WithoutOneKindNothingIsAsked) {
    for (int entries : {0, 2}) {
        SCOPED_TRACE(entries);
        auto* f = host::dialogue::fields().by_key("TYP_EVAL");
        f->values.assign(std::size_t(entries), host::dialogue::Value{host::dialogue::kInteger, 9, 0, ""});
        host::journal::reset();
        host::journal::record(true);
        EXPECT_EQ(check(), 0);
        EXPECT_EQ(host::journal::count("A10MEM") + host::journal::count("A10ME2") + host::journal::count("GIZMEM"), 0);
        host::journal::reset();
        EXPECT_FALSE(has("IND_NEC"));
        EXPECT_TRUE(messages_.empty());
    }
}

// A failing host call of the check is shown and answered 1; the needs are not written when the
// host could not give them.
TEST_F(ResourceCheck, AFailingHostCallIsShownAndAnswered) {
    put("TYP_EVAL", 9);
    viewtest::sweep({"A10MEM", "GIZMEM", "G7MLSM", "MDLDRW"}, [] {}, [this](int*) { return check(); },
                    [this](int r, int, const char* routine) {
                        EXPECT_EQ(r, 1);
                        const std::string name(routine);
                        // The session's models failing is the step's answer, without a message.
                        EXPECT_EQ(messages_.empty(), name == "G7MLSM" || name == "MDLDRW");
                    });
}

// The option words of a creation: a section cut or a section counts the pieces of the cut being
// defined from the straight-cut flags of its cutting line (the first element's flag is not read,
// nor the last one's), or from the picked elements when the cut is straight.
TEST_F(ResourceCheck, TheCreationOptionsCountThePiecesOfTheCut) {
    // The seven words the host was asked with.
    auto asked = [this](int kind) {
        put("TYP_EVAL", kind);
        host::journal::reset();
        host::journal::record(true);
        check();
        std::string key;
        for (const auto& c : host::journal::calls())
            if (c.routine == "A10ME2") key = c.key;
        host::journal::reset();
        return key;
    };
    struct Case {
        std::vector<int> flags;
        int count;
    };
    const Case cases[] = {
        {{0, 1, 1, 0, 1, 0, 0}, 6}, {{0, 0, 0, 0}, 1}, {{0, 2, 2, 0}, 1}, {{0, 1, 0, 1}, 3}, {{0}, 1}, {{}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags.size() << " elements");
        cutting_line(c.flags);
        EXPECT_EQ(asked(2), "-1 1 0 0 0 0 0 " + std::to_string(c.count));
        EXPECT_EQ(asked(3), "-1 1 1 0 0 0 0 " + std::to_string(c.count));
        int position = 0, rows = 0, ier = 0;
        const int info = id("INFO_ELT");
        gmiptr(&info, &position, &rows, &ier);
        EXPECT_EQ(position, int(c.flags.size()));
    }
    // A cut being picked: straight, the pieces are the picked elements; otherwise one.
    put("PREM_SEL", 5);
    for (const char* cut : {"DROI_SWI", "BRIS_SWI"}) {
        SCOPED_TRACE(cut);
        put("SWI1_CUT", std::string(cut));
        auto* list = host::dialogue::fields().by_key("LIST_ELT");
        list->values.assign(3, host::dialogue::Value{host::dialogue::kInteger, 4, 0, ""});
        list->pointer = 3;
        EXPECT_EQ(asked(2), std::string("-1 1 0 0 0 0 0 ") + (std::string(cut) == "DROI_SWI" ? "3" : "1"));
    }
    // The other kinds: the view they name and the word they set.
    EXPECT_EQ(asked(1), "-1 0 0 0 0 0 0 0");
    EXPECT_EQ(asked(4), "-1 0 0 0 0 1 0 0");
    put("TYP_CREA", 1);
    const std::string view = std::to_string(views().at(0));
    EXPECT_EQ(asked(5), view + " 0 0 0 0 1 0 0");
    EXPECT_EQ(asked(6), view + " 0 0 0 0 0 1 0");
    EXPECT_EQ(asked(7), view + " 0 0 1 0 0 0 0");
    EXPECT_EQ(asked(8), view + " 0 0 0 1 0 0 0");
    EXPECT_EQ(asked(12), "0 0 0 0 0 0 0 0");
}

}  // namespace
