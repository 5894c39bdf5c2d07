// Whether the deck's contour has a segment drawn from a sketch: a segment of it carrying a graphic
// contour group.
#include <functional>
#include <string>
#include <vector>

#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

#include "host/callconv.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

inline const host::Bound<int(const int*)> sh2tskt2{"HULFREEP", "SH2TSKT2"};
inline const host::Bound<int(const int*, const int*)> sh2tskt{"HULFREEP", "SH2TSKT"};

class SketchTests : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        objects::define_class("F2CTRGR2");
        objects::define_class("F2CTRGR1");
        objects::define_class("F2SEGMEN");
    }
    // A segment of the deck, with a contour group of a class (none for nullptr).
    void segment(const char* group_cls) {
        const int s = object("F2SEGMEN");
        objects::link({kModel, deck}, "SEGMENT", "", {kModel, s});
        if (group_cls) objects::link({kModel, s}, "HAS", "HAS_GRPH", {kModel, object(group_cls)});
    }
};

TEST_F(SketchTests, ASegmentWithAGraphicContourGroupMakesADrawnContour) {
    struct Case {
        std::vector<const char*> segments;
        int answer;
    };
    const Case cases[] = {
        {{}, 0},
        {{nullptr, "F2CTRGR1"}, 0},
        {{nullptr, "F2CTRGR2"}, 1},
    };
    for (const Case& c : cases) {
        for (const char* g : c.segments) segment(g);
        EXPECT_EQ(sh2tskt2(&deck), c.answer) << c.segments.size();
    }
}

TEST_F(SketchTests, AFailingHostCallEndsTheQuestionWithItsErrorCleared) {
    segment(nullptr);
    segment("F2CTRGR2");
    objects::checkpoint();
    each_call_failing([&](const std::string& failing, int nth) {
        const int answer = sh2tskt2(&deck);
        call_made();
        // The current model's number is no call that can fail.
        if (failing == "GIUNUM") return;
        // The answer found so far is no (the drawn segment comes last); nothing is left pending.
        EXPECT_EQ(answer, failing.empty() ? 1 : 0) << failing << nth;
        int ier = 0;
        EXPECT_EQ(gueror(&ier), 0) << failing << nth;
        EXPECT_EQ(objects::pending_changes(), 0u) << failing << nth;
    });
}

// The questions are asked in the middle of the part operations' work: one that fails on a part
// that is gone, or on a damaged record set, answers no and takes back nothing of that work.
TEST_F(SketchTests, AFailedQuestionKeepsTheCallersPendingWork) {
    int damaged = 0, ier = 0;
    const int eight = 8;
    ASSERT_EQ(gusini(&eight, &damaged, &ier), 0);
    const double wide = 1.0;
    int at = 0;
    ASSERT_EQ(guspus(&damaged, &wide, &at, &ier), 0);
    const int gone = 99999;
    struct Case {
        const char* name;
        std::function<int()> ask;
    } const cases[] = {
        {"a part that is gone", [&] { return sh2tskt2(&gone); }},
        {"a record set of 8-byte types", [&] { return sh2tskt(&damaged, &damaged); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int mine = object("F2SEGMEN");
        EXPECT_EQ(c.ask(), 0);
        int e = 0;
        EXPECT_EQ(gueror(&e), 0);
        EXPECT_NE(objects::find({kModel, mine}), nullptr);
    }
    ASSERT_EQ(gusend(&damaged, &ier), 0);
}

// A record set of groups (a key and the fields of its entry), freed with every stack it holds.
class RecordSet {
public:
    explicit RecordSet(const std::vector<std::pair<int, std::vector<int>>>& groups) {
        const int four = 4, entry = 52;
        int ier = 0;
        gusini(&four, &keys, &ier);
        gusini(&four, &values, &ier);
        for (const auto& [key, fields] : groups) {
            int v = 0;
            gusini(&entry, &v, &ier);
            for (int f : fields) {
                unsigned char e[52] = {};
                host::store_be32(e, static_cast<std::uint32_t>(f));
                int at = 0;
                guspus(&v, e, &at, &ier);
            }
            push(keys, key);
            push(values, v);
            held.push_back(v);
        }
    }
    ~RecordSet() {
        int ier = 0;
        for (int v : held) gusend(&v, &ier);
        gusend(&keys, &ier);
        gusend(&values, &ier);
    }
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;
    int keys = 0, values = 0;

private:
    static void push(int s, int v) {
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(v));
        int at = 0, ier = 0;
        guspus(&s, w, &at, &ier);
    }
    std::vector<int> held;
};

TEST_F(SketchTests, ARecordRefersToASketchWhenARecordOfTypeOneHoldsADetailName) {
    const struct {
        std::vector<std::pair<int, std::vector<int>>> groups;
        int answer;
    } cases[] = {
        {{}, 0},
        {{{34, {265}}, {40, {265}}}, 0},                  // detail names in records of other types only
        {{{1, {230, 12}}, {1, {230}}, {1, {12, 265}}}, 1},  // in the last record of type 1
        {{{1, {265}}, {34, {1}}}, 1},
    };
    for (const auto& c : cases) {
        RecordSet r(c.groups);
        EXPECT_EQ(sh2tskt(&r.keys, &r.values), c.answer) << c.groups.size();
    }
}

TEST_F(SketchTests, AFailingCallInTheRecordQuestionLeavesNothingPending) {
    RecordSet r({{1, {230}}, {1, {265}}});
    each_call_failing([&](const std::string& failing, int nth) {
        const int answer = sh2tskt(&r.keys, &r.values);
        call_made();
        if (failing.empty()) {
            EXPECT_EQ(answer, 1);
        }
        int ier = 0;
        EXPECT_EQ(gueror(&ier), 0) << failing << nth;
    });
}

}  // namespace
}  // namespace hulfreep_test
