// Selection steps: the arrow direction reversed, the filter or setup chosen copied into its choice
// variable, and the setup picked given to the first view of the current plane.
#include <string>
#include <tuple>
#include <vector>

#include "host/drafting/view_parameters.h"
#include "host/kernel/declared.h"
#include "host/mmsession/element_models.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using SelectionStep = int (*)();
namespace hd = host::dialogue;

class SelectionSteps : public viewtest::ViewTest {
protected:
    void SetUp() override {
        start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\ndpoint 3 4\n", {});
        open_view_function();
        view_ = views().at(0);
        int ier = 0;
        ASSERT_EQ(gicvie(&kModel, &view_, &ier), 0);
        hd::panels().create("", "SESSION", "SESSION");
        hd::panels().create("SESSION", "PANEL", "PANEL20");
        hd::panels().create("PANEL20", "FIELD", "LISETUPS");
        hd::panels().create("PANEL20", "FIELD", "FILTRES");
        messages_.clear();
    }
    static int step(const char* name) {
        auto f = viewtest::step_address<SelectionStep>(name);
        EXPECT_NE(f, nullptr) << name;
        return f ? f() : -1;
    }
    static std::vector<double> reals_of(const char* key) {
        std::vector<double> out;
        for (const auto& v : hd::fields().by_key(key)->values) out.push_back(v.real);
        return out;
    }
    int view_ = 0;
};

TEST_F(SelectionSteps, TheArrowDirectionIsReversed) {
    EXPECT_EQ(step("A1TSIA"), 0);
    EXPECT_EQ(reals_of("AROW_DIR"), (std::vector<double>{-0.0, -1.0}));
    EXPECT_EQ(step("A1TSIA"), 0);
    EXPECT_EQ(reals_of("AROW_DIR"), (std::vector<double>{0.0, 1.0}));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(SelectionSteps, TheChosenFilterOrSetupIsCopiedIntoItsChoice) {
    for (const auto& [step_name, chosen, choice] :
         {std::tuple{"A1TL8U", "JFILTER", "JFILTERC"}, std::tuple{"A1TL7U", "JSETUP", "JSETUPC"}}) {
        SCOPED_TRACE(step_name);
        EXPECT_EQ(step(step_name), 0);
        EXPECT_FALSE(has(choice));
        put(chosen, 12);
        EXPECT_EQ(step(step_name), 0);
        EXPECT_EQ(get(choice), 12);
    }
    EXPECT_TRUE(messages_.empty());
}

// The setup picked goes to the plane's first view, its name to the panel and itself to the choice.
TEST_F(SelectionSteps, TheSetupPickedIsGivenToTheView) {
    const int setup = host::model::next_element(*host::model::slot(kModel), 0, host::model::kind::kDrawPoint);
    int ier = 0;
    const std::string name = "DEFAULT";
    const int len = int(name.size());
    ASSERT_EQ(gicide(&kModel, &setup, &len, name.data(), &ier, name.size()), 0);
    ASSERT_EQ(host::drafting::add_drawing_setup(*host::model::slot(kModel), setup), 0);
    put("JSETUP", setup);
    EXPECT_EQ(step("A1TS7U"), 0);
    int given = 0;
    ASSERT_EQ(g6arsu(&kModel, &view_, &given, &ier), 0);
    EXPECT_EQ(given, setup);
    EXPECT_EQ(hd::fields().by_key("LISETUPS")->values.at(0).text.substr(0, 7), "DEFAULT");
    EXPECT_EQ(hd::fields().by_key("JSETUPC")->element, setup);
    EXPECT_FALSE(has("JSETUP"));
    EXPECT_TRUE(messages_.empty());
}

// The filter picked goes to the plane's first view, its name to the panel and itself to the
// choice; "JFILTER" is emptied once the views were drawn again, and kept while nobody asked for
// that. No pick leaves the view's filter.
TEST_F(SelectionSteps, TheFilterPickedIsGivenToTheView) {
    int ier = 0, filter = 0, given = -1;
    std::vector<int> visible(256, 1);
    const std::string name = "HALF";
    const int len = int(name.size());
    ASSERT_EQ(giwfil(&kModel, &len, name.data(), visible.data(), &filter, &ier, name.size()), 0);
    EXPECT_EQ(step("A1TS8U"), 0);
    ASSERT_EQ(gircf1(&kModel, &view_, &given, &ier), 0);
    EXPECT_EQ(given, 0);
    int plane = 0;
    ASSERT_EQ(girbpl(&kModel, &plane, &ier), 0);
    host::kernel::declare("O6SAMD", host::kernel::key_of({plane}), host::kernel::Answer{});
    host::journal::record(true);
    for (int reframe : {0, 1}) {
        SCOPED_TRACE(reframe);
        ASSERT_EQ(gicfil(&kModel, &given, &given, &view_, &ier), 0);
        put("JFILTER", filter);
        if (reframe) put("REFRAME", 1);
        EXPECT_EQ(step("A1TS8U"), 0);
        ASSERT_EQ(gircf1(&kModel, &view_, &given, &ier), 0);
        EXPECT_EQ(given, filter);
        EXPECT_EQ(hd::fields().by_key("FILTRES")->values.at(0).text.substr(0, 4), "HALF");
        EXPECT_EQ(get("JFILTERC"), filter);
        EXPECT_EQ(has("JFILTER"), reframe == 0);
        EXPECT_EQ(host::journal::count("O6SAMD"), reframe);
        given = 0;
    }
    host::journal::record(false);
    host::kernel::reset();
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// A filter shown from another model is given as its copy in this one, with a notice; a copy the
// host refuses, saying nothing else, leaves the view's filter as it was.
TEST_F(SelectionSteps, AFilterShownFromAnotherModelIsGivenAsItsCopy) {
    int ier = 0, shown = 0, copy = 0, given = -1;
    std::vector<int> visible(256, 1);
    for (auto [name, filter] : {std::pair{std::string("SHOWN"), &shown}, std::pair{std::string("COPY"), &copy}}) {
        const int len = int(name.size());
        ASSERT_EQ(giwfil(&kModel, &len, name.data(), visible.data(), filter, &ier, name.size()), 0);
    }
    host::mmsession::show_from_overlay(shown, 1);
    host::kernel::Answer copied;
    copied.ints = {copy};
    host::kernel::declare("B3MMCOP", host::kernel::key_of({shown}), copied);
    put("JFILTER", shown);
    EXPECT_EQ(step("A1TS8U"), 0);
    ASSERT_EQ(gircf1(&kModel, &view_, &given, &ier), 0);
    EXPECT_EQ(given, copy);
    EXPECT_EQ(get("JFILTERC"), copy);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("20364"), std::string::npos) << messages_[0];

    messages_.clear();
    host::kernel::reset();
    host::kernel::Answer refused;
    refused.code = host::model::err::kBadValue;
    host::kernel::declare("B3MMCOP", "", refused);
    put("JFILTER", shown);
    EXPECT_EQ(step("A1TS8U"), 0);
    ASSERT_EQ(gircf1(&kModel, &view_, &given, &ier), 0);
    EXPECT_EQ(given, copy);
    EXPECT_FALSE(has("JFILTER"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(std::to_string(host::model::err::kBadValue)), std::string::npos) << messages_[0];
    host::mmsession::show_from_overlay(shown, 0);
    host::kernel::reset();
}

}  // namespace
