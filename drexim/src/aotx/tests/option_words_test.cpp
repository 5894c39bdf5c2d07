// The export's option words are told exactly: a value is the word only when it has the word's
// bytes and length, case included. Values that share the word's first byte, or only differ past
// it, are where a quick test of that byte could go wrong.
#include <cstring>
#include <initializer_list>

#include "aomp/tests/export_fixture.h"

namespace {

using OptionWords = ExportMappingTest;

bool Is(const char* value, const char* word) {
    return value != nullptr && std::strcmp(value, word) == 0;
}

// Every value tried, set to every field at once: each field is asked for its own word only.
constexpr const char* kValues[] = {
    nullptr, "",     "v",     "vie",   "view",  "view ", "views",  "View",    "VIEW",
    "wiew",  "p",    "pape",  "paper", "Paper", "papers", "m",     "model",   "models",
    "nomap", "nomaP", "n",    "no",    "No",    "no ",    "non",   "explode", "explodE",
    "e",     "y",     "ye",   "yes",   "Yes",   "yess",   "model\n",
};

TEST_F(OptionWords, EachTestIsTheWordExactly) {
    Start(std::string(kHead) + "dpoint 1 2\n");
    ASSERT_NE(axtx_CfgOutput, nullptr);
    VLKCFG_EXPORT& e = *axtx_CfgOutput;
    const VLKCFG_EXPORT kept = e;
    for (const char* value : kValues) {
        SCOPED_TRACE(value != nullptr ? value : "(absent)");
        char* v = const_cast<char*>(value);
        e.draft = e.view_2d = e.process_unused_detail = e.process_unused_symbol = v;
        EXPECT_EQ(aotx__IsModelOptionSet() != 0, Is(value, "model"));
        EXPECT_EQ(aotx__IsPaperOptionSet() != 0, value == nullptr || Is(value, "paper"));
        EXPECT_EQ(aotx__IsNomapOptionSet() != 0, Is(value, "nomap"));
        EXPECT_EQ(aotx__IsViewOptionSet() != 0, Is(value, "view"));
        EXPECT_EQ(aotx__IsExplodeOptionSet() != 0, value == nullptr || Is(value, "explode"));
        EXPECT_EQ(aotx__IsProcessUnusedDetailOptionSet() != 0, Is(value, "yes"));
        EXPECT_EQ(aotx__IsProcessUnusedSymbolOptionSet() != 0, Is(value, "yes"));
    }
    e = kept;
}

// An element in no-show is left out only for "no" of its parameter, one of no-pick only for "no"
// of its own; "yes" for both takes every element without asking for its attributes.
TEST_F(OptionWords, ShownAndPickedElementsFollowTheirParametersExactly) {
    Start(std::string(kHead) + "dpoint 0 0 show=0\ndpoint 1 0 pick=0\ndpoint 2 0\n");
    ASSERT_NE(axtx_CfgOutput, nullptr);
    VLKCFG_EXPORT& e = *axtx_CfgOutput;
    const VLKCFG_EXPORT kept = e;
    const int hidden = host::model::slot(1)->elements() - 2, unpicked = hidden + 1,
              plain = hidden + 2;
    for (const char* show : kValues) {
        for (const char* pick : {static_cast<const char*>(nullptr), "no", "n", "yes", "nO"}) {
            SCOPED_TRACE(std::string(show != nullptr ? show : "(absent)") + " / " +
                         (pick != nullptr ? pick : "(absent)"));
            e.process_no_show = const_cast<char*>(show);
            e.process_no_pick = const_cast<char*>(pick);
            const bool every = Is(show, "yes") && Is(pick, "yes");
            EXPECT_EQ(aotx_ProcessElement(1, hidden), every || !Is(show, "no") ? 1 : 0);
            EXPECT_EQ(aotx_ProcessElement(1, unpicked), every || !Is(pick, "no") ? 1 : 0);
            EXPECT_EQ(aotx_ProcessElement(1, plain), 1);
        }
    }
    e = kept;
}

}  // namespace
