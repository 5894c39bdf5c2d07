/*
 * Tests how cfg_ProcessCommandLine splits arguments into configuration text and remaining words,
 * and how that text overrides a file's. Rewrite makes one call against cfgt::kDict, copies both
 * results and frees them, so the tests compare plain strings. The override test calls the function
 * itself and hands the configuration text to Parse.
 */
#include "kxelib/cfg/tests/config_fixture.h"

namespace {

// The two flags tell a null result from an empty string, which the copies alone would not.
struct Rewritten {
    std::string config;
    std::string other;
    bool config_none;
    bool other_none;
};

Rewritten Rewrite(std::vector<const char*> args) {
    // Starting from a non-null value proves that a null result was written by the call.
    char* config = reinterpret_cast<char*>(1);
    char* other = reinterpret_cast<char*>(1);
    EXPECT_EQ(cfg_ProcessCommandLine(0, static_cast<std::int32_t>(args.size()), args.data(),
                                     &cfgt::kDict, &config, &other),
              0);
    Rewritten r{config ? config : "", other ? other : "", config == nullptr, other == nullptr};
    // The strings were copied above, and free accepts null.
    std::free(config);
    std::free(other);
    return r;
}

TEST_F(ConfigTest, OptionsBecomeAssignmentsInTheirSections) {
    const Rewritten r = Rewrite({"prog", "-d", "export", "-lf", "run.log", "model.dwg"});
    // The options -d and -lf are found by their short descriptions and written under the field
    // names; string values gain quotes.
    EXPECT_EQ(r.config, "general:direction=\"export\";log_file=\"run.log\";");
    EXPECT_EQ(r.other, "model.dwg");
    // Sections in name order, assignments in the order given, numbers bare.
    EXPECT_EQ(Rewrite({"p", "-max_error", "3", "-n", "2", "-d", "x", "-max_error", "4"}).config,
              "arrays:n=2;general:max_error=3;direction=\"x\";max_error=4;");
}

TEST_F(ConfigTest, NothingToRewrite) {
    const Rewritten none = Rewrite({"prog"});
    EXPECT_TRUE(none.config_none);
    EXPECT_TRUE(none.other_none);
    const Rewritten unknown = Rewrite({"prog", "-zz", "value", "a", "b"});
    EXPECT_TRUE(unknown.config_none);
    // The unknown option itself is dropped, but the word after it stays as an ordinary argument.
    EXPECT_EQ(unknown.other, "value a b");
    // An option with nothing after it is passed over.
    EXPECT_TRUE(Rewrite({"prog", "-d"}).config_none);
}

TEST_F(ConfigTest, RewrittenOptionsOverrideTheFile) {
    std::vector<const char*> args = {"prog", "-max_error", "5", "-d", "import"};
    char* config = nullptr;
    char* other = nullptr;
    cfg_ProcessCommandLine(0, 5, args.data(), &cfgt::kDict, &config, &other);
    const int model = Parse("general:\nmax_error = 1;\n", config);
    std::free(config);
    EXPECT_EQ(Entity<cfgt::General>(model, cfgt::kGeneral)->max_error, 5);
    EXPECT_STREQ(Entity<cfgt::General>(model, cfgt::kGeneral)->direction, "import");
    // A value the field cannot take is reported against the command line.
    args = {"prog", "-max_error", "many"};
    cfg_ProcessCommandLine(0, 3, args.data(), &cfgt::kDict, &config, &other);
    Parse("general:\n", config);
    std::free(config);
    EXPECT_TRUE(Reported("<cmd-line>"));
}

TEST_F(ConfigTest, LongCommandLinesAreKeptWhole) {
    std::vector<std::string> words(600, "argument");
    std::vector<const char*> args = {"prog"};
    for (const std::string& w : words) args.push_back(w.c_str());
    // 600 words of 8 letters with a space between neighbours: 600 * 9 - 1 = 5399 characters.
    EXPECT_EQ(Rewrite(args).other.size(), 600u * 9 - 1);
}

}  // namespace
