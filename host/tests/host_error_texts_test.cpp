#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/binder/binder.h"
#include "host/errors/state.h"
#include "host/tests/host_fixture.h"

namespace {

// The numbers the modules raise that reach the user through the host's error report, with the
// module that raises them: each is to read as a sentence, never as "Host error N". Left out, as
// they never reach that report:
// - the database front end's statuses, answered in its ier or communication area by routines that
//   end well, and printed by its own command session;
// - the detail space's numbered and host messages, shown as messages of their own (not errors);
// - numbers a module tolerates and clears, or turns into one of its own before it fails
//   (the kernel's 3556, 3993, 4803, 12567, 12655 and the like);
// - the drafting-view module's closing messages that carry no more than "done".
struct Raised {
    const char* module;
    int code;
};
constexpr Raised kRaised[] = {
    // data management
    {"PDMODSTO", 16106}, {"PDSQLCOR", 16123}, {"PDSTREAM", 16125}, {"SPACEOPS", 16125}, {"PDQRYOBJ", 16128},
    {"PDSTREAM", 16130}, {"PDMODSTO", 16150}, {"PDSTREAM", 16156}, {"PDSTREAM", 16157}, {"PDSTREAM", 16176},
    {"PDMODSTO", 16184}, {"PDSQLCOR", 16259}, {"PDQRYOBJ", 16274}, {"PDHOSTIF", 16275}, {"SPACEOPS", 16278},
    {"PDHOSTIF", 16278}, {"PDHOSTIF", 16284}, {"SPACEOPS", 16294}, {"PDMODSTO", 16410}, {"PDQRYOBJ", 16410},
    {"PDSQLCOR", 16410}, {"PDSTREAM", 16410}, {"PDHOSTIF", 16410}, {"SPACEOPS", 16410}, {"PDVARVWS", 16410},
    {"PDSTREAM", 16456}, {"PDSTREAM", 16460}, {"PDSTREAM", 16465}, {"PDSTREAM", 16470}, {"PDSTREAM", 16480},
    {"PDSTREAM", 16481}, {"PDSTREAM", 16482}, {"PDSTREAM", 16483}, {"PDSTREAM", 16485}, {"PDSTREAM", 16490},
    {"PDSTREAM", 16491}, {"PDSTREAM", 16492}, {"PDSTREAM", 16494}, {"PDSTREAM", 16500}, {"PDSTREAM", 16510},
    {"PDSTREAM", 16515}, {"PDHOSTIF", 16552}, {"PDMODSTO", 16554}, {"PDQRYOBJ", 16554}, {"PDSQLCOR", 16554},
    {"PDHOSTIF", 16600}, {"PDHOSTIF", 16602}, {"PDHOSTIF", 16620}, {"PDHOSTIF", 16628}, {"PDQRYOBJ", 16651},
    {"PDSQLCOR", 16758}, {"PDQRYOBJ", 21127}, {"PDSTREAM", 23410}, {"PDSTREAM", 23420}, {"PDSTREAM", 23430},
    {"PDQRYOBJ", 30253}, {"PDQRYOBJ", 30381},
    // the multi-model session and its exports
    {"MULTIMDL", 756}, {"MULTIMDL", 6301}, {"MULTIMDL", 6323}, {"MULTIMDL", 6324}, {"MULTIMDL", 6326},
    {"MULTIMDL", 6330}, {"MULTIMDL", 6331}, {"MULTIMDL", 6334}, {"MULTIMDL", 20001},
    // the exchange
    {"DREXIM", 19901}, {"DREXIM", 19902}, {"DREXIM", 19903}, {"DREXIM", 19904}, {"DREXIM", 19905},
    // skins
    {"SKINF", 20002}, {"SKINF", 20003}, {"SKINF", 20014}, {"SKINF", 20022}, {"SKINF", 20031},
    {"SKINF", 20036}, {"SKINF", 20037}, {"SKINF", 20039}, {"SKINF", 20157}, {"SKNSURFC", 20002},
    // the ship structure
    {"HULPARTS", 12399}, {"HULPARTS", 12541}, {"HULPARTS", 20002}, {"HULPARTS", 20003}, {"HULPARTS", 20004},
    {"HULPARTS", 20014}, {"HULPARTS", 20015}, {"HULPARTS", 55555}, {"HULPARTS", 55556}, {"HULFREEP", 7971},
    {"HULFREEP", 20003}, {"HULFPDLG", 20008}, {"HULFPDLG", 20009}, {"HULGMT", 142}, {"HULGMT", 202},
    {"HULGMT", 500}, {"HULGMT", 1997}, {"HULGMT", 2653},
    // piping and plant extraction
    {"PIPSPC", 20002}, {"PIPSPC", 20040}, {"PIPSPC", 20041}, {"PIPSPC", 20042}, {"PIPSPC", 20043},
    {"PIPSPC", 20044}, {"PIPSPC", 20301}, {"PIPSPC", 20302}, {"SPACEOPS", 20301}, {"PLNTEXTR", 12399},
    {"PLNTEXTR", 30000}, {"PLNTEXTR", 30010}, {"PLNTEXTR", 30030}, {"PLNTEXTR", 30040}, {"PLNTEXTR", 30050},
    {"PLNTEXTR", 31234}, {"PLNTEXTR", 31500}, {"PLNTEXTR", 31501}, {"PLNTEXTR", 33001}, {"PLNTEXTR", 33050},
    {"PLNTEXTR", 36110}, {"PLNTEXTR", 36220}, {"PLNTEXTR", 39000}, {"PLNTEXTR", 39010},
    // drafting views
    {"VIEWGEN", 9708}, {"VIEWGEN", 20117}, {"VIEWGEN", 20118}, {"VIEWGEN", 21008}, {"VIEWGEN", 21017},
    {"VIEWGEN", 21019}, {"VIEWGEN", 21024}, {"VIEWGEN", 21036}, {"VIEWGEN", 21100}, {"VIEWGEN", 21101},
    {"VIEWGEN", 21102}, {"VIEWGEN", 21154}, {"VIEWGEN", 21158}, {"VIEWGEN", 21161}, {"VIEWGEN", 21163},
    {"VIEWGEN", 21164}, {"VIEWGEN", 21166}, {"VIEWGEN", 21169}, {"VIEWGEN", 21171}, {"VIEWGEN", 21174},
    {"VIEWGEN", 21175}, {"VIEWGEN", 21178}, {"VIEWGEN", 21181}, {"VIEWGEN", 21189}, {"VIEWGEN", 21191},
    {"VIEWGEN", 21195}, {"VIEWGEN", 21213}, {"VIEWGEN", 21214}, {"VIEWGEN", 21215},
};

TEST(HostErrorTexts, EveryNumberAModuleRaisesReadsAsASentence) {
    for (const Raised& r : kRaised)
        EXPECT_FALSE(host::message_text(r.code, r.module).empty()) << r.module << " " << r.code;
}

// One number, a meaning for each module that gives it one; no module named, no guess.
TEST(HostErrorTexts, ANumberOfSeveralMeaningsIsWordedByItsModule) {
    EXPECT_EQ(host::message_text(20002, "SKINF"), "The skin is not continuous within the model tolerance");
    EXPECT_EQ(host::message_text(20002, "hulparts"),
              "A name, title or record is not found, or a field is of the wrong type");
    EXPECT_EQ(host::message_text(20301, "SPACEOPS"), "No model of the session can be made active");
    EXPECT_EQ(host::message_text(20002, ""), "");
    EXPECT_EQ(host::message_text(20002, "VIEWGEN"), "");
    // A number with one meaning is worded so whoever raises it.
    EXPECT_EQ(host::message_text(16554, "SPACEOPS"), host::message_text(16554, ""));
}

TEST_F(HostTest, ModuleTextsAreFilledWithTheirParameters) {
    const struct {
        int code;
        std::initializer_list<std::string_view> texts;
        std::initializer_list<int> ints;
        const char* text;
    } cases[] = {
        {16410, {"ENV.PART_LIST"}, {41}, "A host string or name routine refused \"ENV.PART_LIST\" (code 41)"},
        {6331, {}, {12, 3}, "Model object 12 is not in visu object 3"},
        {16294, {"SMITH"}, {}, "The lock is held by SMITH, who is not the current database user"},
        {7971, {"PLATE-1", "PLATE-2"}, {}, "Parts PLATE-1 and PLATE-2 depend on each other in a cycle"},
        {16651, {"$ROWID"}, {}, "Column $ROWID is not the \"$COID\" or \"$COMPID\" column a long field needs"},
    };
    for (const auto& c : cases) {
        host::post_error(c.code, c.texts, c.ints);
        EXPECT_EQ(host::error_message(c.code), c.text);
        guerjo();
    }
}

// The report takes the module from the one running when the error was raised, after it has
// returned as well.
TEST_F(HostTest, TheReportWordsTheNumberAsTheRaisingModuleDoes) {
    int ier = 0;
    ASSERT_NE(host::binder::load("SKINF", &ier), nullptr) << ier;
    {
        host::binder::ModuleScope running(host::binder::block_of("SKINF"));
        ier = host::post_error(20002);
    }
    EXPECT_EQ(host::module_of(20002), "SKINF");
    EXPECT_EQ(gueror(&ier), 1);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "*** Error 20002 - The skin is not continuous within the model tolerance");
    // Raised where no module runs, the number has no meaning to give it.
    lines_.clear();
    ier = host::post_error(20002);
    EXPECT_EQ(gueror(&ier), 1);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "*** Error 20002 - Host error 20002");
}

}  // namespace
