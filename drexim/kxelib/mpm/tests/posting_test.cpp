/*
 * Follows postings from the call that makes them to the error stack, the exception handlers, the
 * console and the log. Tests post with mpm__SetError or mpm__IssueError, then compare the stacked
 * texts, the captured output, the counters and the order of raised exceptions. Handlers either
 * record what they get or leave by throwing, which shows what state the manager is in at that
 * moment. Log tests put the real output routine back, because the capturing one never writes to a
 * file, and close the log before reading it.
 */
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include "kxelib/dof/tests/write_limit.h"
#include "kxelib/mpm/tests/message_fixture.h"

namespace {

// Raises in the order they arrive; shared by the tests and emptied in SetUp.
std::vector<std::pair<KXX_CODE, KXX_CODE>> g_raised;

int RecordRaise(KXX_CODE exception, KXX_CODE code) {
    g_raised.emplace_back(exception, code);
    return 0;
}

// Stands for a handler that never returns to the manager, so nothing after the raise is run.
int Leave(KXX_CODE exception, KXX_CODE code) {
    throw MPM_JUMP{exception, code};
}

class PostingTest : public MessageTest {
  protected:
    void SetUp() override {
        MessageTest::SetUp();
        g_raised.clear();
    }
};

TEST_F(PostingTest, StacksBannerAndTextNewestFirst) {
    EXPECT_EQ(mpm__SetError(0, OLM_INVALIDPOSITION, MPM_ERROR, 5), OLM_INVALIDPOSITION);
    EXPECT_EQ(mpm__SetError(0, OLM_INVALIDSIZE, MPM_WARNING, 0), OLM_INVALIDSIZE);
    EXPECT_EQ(mpm__SetError(MPM_NOBANNER, OLM_NULLPOINTER, MPM_WARNING), OLM_NULLPOINTER);
    // The newest record comes first, and MPM_NOBANNER leaves only the message text of its own
    // posting.
    EXPECT_EQ(StackTexts(), (std::vector<std::string>{
                                "NULL pointer\n",
                                "*** Warning (OLM_INVALIDSIZE) ***\nInvalid size = 0\n",
                                "*** Error (OLM_INVALIDPOSITION) ***\nInvalid position = 5\n",
                            }));
    EXPECT_EQ(mpm__LastError, OLM_NULLPOINTER);
    EXPECT_EQ(mpm__LastErrorLevel, MPM_WARNING);
    // The counters are indexed by severity: 2 holds warnings, 3 errors and 4 fatal messages.
    EXPECT_EQ(mpm__ErrorLevelCount[3], 1);
    EXPECT_EQ(mpm__ErrorLevelCount[2], 2);
    EXPECT_TRUE(g_output.empty());
}

// One posting can raise twice: first the exception tied to the message itself, then its severity
// as an exception number.
TEST_F(PostingTest, RaisesTheRecordsExceptionThenTheSeverity) {
    RegisterHandler(KXX_EXC_MEMORY, RecordRaise);
    RegisterHandler(MPM_ERROR, RecordRaise);
    mpm__SetError(0, OLM_NOMEMORY, MPM_ERROR);
    EXPECT_EQ(g_raised, (std::vector<std::pair<KXX_CODE, KXX_CODE>>{{KXX_EXC_MEMORY, OLM_NOMEMORY},
                                                                    {MPM_ERROR, OLM_NOMEMORY}}));
}

TEST_F(PostingTest, InvalidCodeStacksInvalidMessageAndRaisesOnlyTheSeverity) {
    // This handler is registered only to prove that it stays silent: an unknown code has no
    // exception of its own to raise.
    RegisterHandler(KXX_EXC_NONE, RecordRaise);
    RegisterHandler(MPM_ERROR, RecordRaise);
    // The high half is module 7 and the low half message 1; validation fails because that module
    // has no messages.
    const KXX_CODE bogus = 0x70001;  // no module 7
    EXPECT_EQ(mpm__SetError(0, bogus, MPM_ERROR), bogus);
    EXPECT_EQ(StackTexts(),
              std::vector<std::string>{"*** Error (UNKNOWN) ***\n..... INVALID MESSAGE .....\n"});
    EXPECT_EQ(g_raised, (std::vector<std::pair<KXX_CODE, KXX_CODE>>{{MPM_ERROR, bogus}}));
}

TEST_F(PostingTest, IssueLimitRefusesAfterTheLimitButStillReturnsTheCode) {
    RegisterHandler(KXX_EXC_MAXERROR, RecordRaise);
    // With a limit of 2, postings 0 and 1 are stacked; the third is refused and raises
    // KXX_EXC_MAXERROR, yet the caller still gets its code back.
    mpm__MaxError = 2;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mpm__SetError(0, OLM_INVALIDSIZE, MPM_ERROR, i), OLM_INVALIDSIZE);
    EXPECT_EQ(mpm__ErrorStack->count, 2);
    EXPECT_EQ(g_raised,
              (std::vector<std::pair<KXX_CODE, KXX_CODE>>{{KXX_EXC_MAXERROR, OLM_INVALIDSIZE}}));
    mpm__SetError(0, OLM_NULLPOINTER, MPM_ERROR);  // another code has its own counter
    EXPECT_EQ(mpm__ErrorStack->count, 3);
    // No count, no limit.
    mpm__SetError(MPM_NOCOUNT, OLM_INVALIDSIZE, MPM_ERROR, 9);
    // The code is already over its limit, so only MPM_NOCOUNT lets this fourth record through.
    EXPECT_EQ(mpm__ErrorStack->count, 4);
}

TEST_F(PostingTest, SeverityLimitRefusesTheWholeSeverity) {
    // The limit covers the severity as a whole: the second warning has a different code but is
    // refused all the same, while the error passes.
    mpm__MaxErrorLevel[2] = 1;  // warnings
    mpm__SetError(0, OLM_INVALIDSIZE, MPM_WARNING, 1);
    mpm__SetError(0, OLM_NULLPOINTER, MPM_WARNING);
    mpm__SetError(0, OLM_NULLPOINTER, MPM_ERROR);
    EXPECT_EQ(mpm__ErrorStack->count, 2);
    EXPECT_EQ(mpm__ErrorLevelCount[2], 2);  // the refused one is counted
}

TEST_F(PostingTest, ClearStackTakesBackTheCounts) {
    mpm__SetError(0, OLM_INVALIDSIZE, MPM_ERROR, 1);
    mpm__SetError(0, OLM_INVALIDSIZE, MPM_ERROR, 2);
    // Only the code matters for the lookup; the other fields of the key are fillers.
    MPM_ERROR_COUNT key{OLM_INVALIDSIZE, 0, 0, 0};
    auto* counter = static_cast<MPM_ERROR_COUNT*>(otm_GetObject(0, mpm__ErrorTree, &key));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->count, 2);
    mpm_ClearStack(0);
    // The counter record stays in the tree and is brought down from 2 to 0, so the pointer fetched
    // before the clear can still be read.
    EXPECT_EQ(counter->count, 0);
    EXPECT_EQ(counter->total, 0);
    EXPECT_EQ(mpm__ErrorLevelCount[3], 0);
    EXPECT_EQ(mpm__ErrorStack->count, 0);
    EXPECT_EQ(mpm__LastError, 0);
}

// One set of dump options and the exact text it should print for records A and B.
struct DumpCase {
    int options;
    std::string printed;
};

class DumpStackTest : public PostingTest, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(DumpStackTest, PrintsTheChosenRecordsAndEmptiesTheStack) {
    mpm__SetError(MPM_NOBANNER, OLM_INVALIDSIZE, MPM_ERROR, 1);  // A
    mpm__SetError(MPM_NOBANNER, OLM_INVALIDSIZE, MPM_ERROR, 2);  // B
    mpm_DumpStack(GetParam().options);
    EXPECT_EQ(Written(stderr), GetParam().printed);
    EXPECT_EQ(mpm__ErrorStack->count, 0);
    EXPECT_EQ(mpm__LastError, 0);
    // Unlike mpm_ClearStack, which takes the counts back, a dump leaves both errors counted, so
    // they still weigh against the limits.
    EXPECT_EQ(mpm__ErrorLevelCount[3], 2);  // a dump keeps the counts
}

// Each printed record is followed by an empty line. With options 0 nothing is printed, but the
// stack is emptied even so.
INSTANTIATE_TEST_SUITE_P(
    Options, DumpStackTest,
    ::testing::Values(DumpCase{MPM_DUMP_ALL, "Invalid size = 2\n\nInvalid size = 1\n\n"},
                      DumpCase{MPM_DUMP_OLDEST, "Invalid size = 1\n\n"},
                      DumpCase{MPM_DUMP_NEWEST, "Invalid size = 2\n\n"}, DumpCase{0, ""}));

TEST_F(PostingTest, IssueErrorPrintsAtOnceAndEmptiesTheStack) {
    mpm__SetError(0, OLM_INVALIDSIZE, MPM_ERROR, 1);
    EXPECT_EQ(mpm__IssueError(0, OLM_INVALIDPOSITION, MPM_FATAL, 4), OLM_INVALIDPOSITION);
    // Only the issued message appears: the error stacked before it is dropped unprinted when the
    // stack is emptied.
    EXPECT_EQ(Written(stderr), "*** Fatal (OLM_INVALIDPOSITION) ***\nInvalid position = 4\n\n");
    EXPECT_EQ(mpm__ErrorStack->count, 0);
    EXPECT_EQ(mpm__ErrorLevelCount[4], 1);
}

// The first error or fatal message printed, on one line; warnings and what was never printed
// are no cause.
TEST_F(PostingTest, TheFirstErrorPrintedIsKeptAsTheCause) {
    // The fixture does not reset the first cause, so the test clears it both before and after.
    mpm__FirstCause.clear();
    mpm__IssueError(0, OLM_INVALIDSIZE, MPM_WARNING, 1);
    // This error is stacked and then cleared without being printed, so it does not count as a
    // cause.
    mpm__SetError(0, OLM_INVALIDSIZE, MPM_ERROR, 2);
    mpm_ClearStack(0);
    EXPECT_EQ(mpm__FirstCause, "");
    mpm__SetError(0, OLM_INVALIDSIZE, MPM_ERROR, 3);
    mpm_DumpStack(MPM_DUMP_ALL);
    mpm__IssueError(0, OLM_INVALIDPOSITION, MPM_FATAL, 4);
    // The dump prints size 3 before the fatal message is issued, and the first one printed is
    // kept.
    EXPECT_EQ(mpm__FirstCause, "*** Error (OLM_INVALIDSIZE) *** Invalid size = 3");
    mpm__FirstCause.clear();
}

TEST_F(PostingTest, IssueNowOptionPrintsWithoutStackingAndKeepsTheStack) {
    mpm__SetError(0, OLM_INVALIDSIZE, MPM_ERROR, 1);
    // The global option makes mpm__SetError act on this posting at once, though the call itself
    // asks only for tokens.
    mpm__Option = MPM_ISSUENOW;
    std::FILE* console = stdout;
    // Tokens come before the message's own arguments: the stream token takes one value, the source
    // token a name and a line, and the end token stops the scan, which leaves 6 for the text.
    EXPECT_EQ(mpm__SetError(MPM_TOKENS, OLM_INVALIDPOSITION, MPM_WARNING, MPM_TOKEN_STREAM, console,
                            MPM_TOKEN_SOURCE, "olm_AddObject", 42, MPM_TOKEN_END, 6),
              OLM_INVALIDPOSITION);
    mpm__Option = 0;
    EXPECT_EQ(Written(stdout), "*** Warning (OLM_INVALIDPOSITION) ***\nInvalid position = 6\n\n");
    // The error posted earlier is still there: printing through the option neither stacks the new
    // message nor empties the stack.
    EXPECT_EQ(mpm__ErrorStack->count, 1);
    EXPECT_STREQ(mpm__File, "olm_AddObject");
    EXPECT_EQ(mpm__Line, 42);
}

TEST_F(PostingTest, ExtraTextGoesBetweenBannerAndMessage) {
    // The posting takes over this text and frees it, so it must be allocated and is not freed
    // here.
    char* extra = strdup("in block 3: ");
    // Token 7 takes no value with it, so the end token is still recognized and 12 reaches the
    // message.
    mpm__SetError(MPM_TOKENS, OLM_INVALIDSIZE, MPM_ERROR, MPM_TOKEN_TEXT, extra, 7, MPM_TOKEN_END,
                  12);  // unknown token 7 is skipped on its own
    EXPECT_EQ(StackTexts(),
              std::vector<std::string>{
                  "*** Error (OLM_INVALIDSIZE) ***\nin block 3: Invalid size = 12\n"});
}

TEST_F(PostingTest, RefusedPostingFreesItsExtraText) {
    // A limit of 0 refuses the very first posting, so its extra text never reaches a stacked
    // record.
    mpm__MaxError = 0;
    mpm__SetError(MPM_TOKENS, OLM_INVALIDSIZE, MPM_ERROR, MPM_TOKEN_TEXT, strdup("lost"),
                  MPM_TOKEN_END, 1);
    EXPECT_EQ(mpm__ErrorStack->count, 0);  // the sanitizer build checks the text was freed
}

TEST_F(PostingTest, HandlerLeavingByThrowLeavesAConsistentManager) {
    RegisterHandler(KXX_EXC_MEMORY, Leave);
    try {
        mpm__SetError(0, OLM_NOMEMORY, MPM_ERROR);
        FAIL() << "the handler did not leave";
    } catch (const MPM_JUMP& jump) {
        EXPECT_EQ(jump.exception, KXX_EXC_MEMORY);
        EXPECT_EQ(jump.code, OLM_NOMEMORY);
    }
    // The record was stacked before the handler ran, so it survives the throw complete with banner
    // and text.
    EXPECT_EQ(StackTexts(),
              std::vector<std::string>{"*** Error (OLM_NOMEMORY) ***\nOut of memory\n"});
    // Also when the posting is issued at once.
    EXPECT_THROW(mpm__IssueError(0, OLM_NOMEMORY, MPM_ERROR), MPM_JUMP);
    EXPECT_EQ(mpm__ErrorStack->count, 1);  // the stack is dumped only after the handlers return
}

TEST_F(PostingTest, IssueMessagePrintsOnStandardOutputWithoutBannerOrCounting) {
    // An issued message is not an error: it goes to standard output, carries no severity banner
    // and leaves counters and stack untouched.
    mpm_IssueMessage(0, OLM_INVALIDSIZE, 3);
    EXPECT_EQ(Written(stdout), "Invalid size = 3\n\n");
    EXPECT_EQ(mpm__ErrorLevelCount[3], 0);
    EXPECT_EQ(mpm__ErrorStack->count, 0);
}

TEST_F(PostingTest, LogReceivesEveryLineAndTheConsoleCanBeSwitchedOff) {
    const std::string name = ::testing::TempDir() + "mpm_log_test.log";
    std::remove(name.c_str());
    // The capturing routine would only fill the vector; the log file needs the real one.
    mpm__Output = saved_output();
    ASSERT_EQ(mpm_OpenLog(0, name.c_str()), 0);
    std::FILE* sink = std::tmpfile();
    mpm__Option = MPM_NOCONSOLE;
    // The temporary file takes the place of the console for this posting, so anything wrongly sent
    // there can be measured.
    mpm__IssueError(MPM_TOKENS, OLM_INVALIDSIZE, MPM_ERROR, MPM_TOKEN_STREAM, sink, MPM_TOKEN_END,
                    8);
    mpm__Option = 0;
    // A position of 0 shows that not one byte went to the console stream.
    EXPECT_EQ(std::ftell(sink), 0);
    std::fclose(sink);
    // Closing flushes the log, so it has to come before the file is read back.
    ASSERT_EQ(mpm_CloseLog(), 0);
    std::ifstream log(name);
    std::stringstream content;
    content << log.rdbuf();
    EXPECT_EQ(content.str(), "*** Error (OLM_INVALIDSIZE) ***\nInvalid size = 8\n\n");
    std::remove(name.c_str());
}

// The open failure goes through the normal posting path, and the log stream stays null so that
// later output skips the log.
TEST_F(PostingTest, LogOpenFailureIsPostedAndReturned) {
    EXPECT_EQ(mpm_OpenLog(0, "/nonexistent-dir/x.log"), MPM_OPENERROR);
    EXPECT_EQ(StackTexts(),
              std::vector<std::string>{"*** Error (MPM_OPENERROR) ***\nError opening file "
                                       "/nonexistent-dir/x.log for write.\n"});
    EXPECT_EQ(mpm__Stream, nullptr);
}

// A shared log folder: what another planted under the log's name is neither followed nor cut.
TEST_F(PostingTest, ALogNameThatIsALinkOrAnotherNameOfAFileIsRefusedAndLeftAlone) {
    const std::string dir = ::testing::TempDir() + "mpm_planted";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    const std::string victim = dir + "/victim", log = dir + "/run.log";
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        // The victim is rewritten in each round, so the comparison below does not depend on the
        // round before.
        std::ofstream(victim) << "keep";
        // Removes the link left by the previous round, not the file it leads to.
        std::filesystem::remove(log);
        if (hard) {
            std::filesystem::create_hard_link(victim, log);
        } else {
            std::filesystem::create_symlink(victim, log);
        }
        EXPECT_EQ(mpm_OpenLog(0, log.c_str()), MPM_OPENERROR);
        EXPECT_EQ(mpm__Stream, nullptr);
        std::ifstream in(victim);
        // Neither truncated nor appended to: the refusal has to come before anything is written.
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "keep");
        // Drops the posted open error and its counts, so the next round starts clean.
        mpm_ClearError();
    }
    // The run's own earlier log is kept: this run goes on at its end.
    std::filesystem::remove(log);
    // A plain file with a single name is accepted, and its existing text must still be there after
    // the run.
    std::ofstream(log) << "an earlier run's text\n";
    mpm__Output = saved_output();
    ASSERT_EQ(mpm_OpenLog(0, log.c_str()), 0);
    mpm__Option = MPM_NOCONSOLE;
    mpm__IssueError(MPM_TOKENS, OLM_INVALIDSIZE, MPM_ERROR, MPM_TOKEN_END, 8);
    mpm__Option = 0;
    ASSERT_EQ(mpm_CloseLog(), 0);
    std::ifstream in(log);
    // The old line is followed by the new message, so the log is opened for appending.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}),
              "an earlier run's text\n*** Error (OLM_INVALIDSIZE) ***\nInvalid size = 8\n\n");
    std::filesystem::remove_all(dir);
}

// A FIFO without a reader must not hang the run, and a link to nowhere creates nothing.
TEST_F(PostingTest, ALogNameThatIsNoRegularFileIsRefusedAtOnce) {
    const std::string dir = ::testing::TempDir() + "mpm_odd";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    const std::string log = dir + "/run.log", target = dir + "/nowhere";
    // Each case puts a different kind of object under the log's name; only the dangling link uses
    // the target path.
    const struct {
        const char* what;
        void (*plant)(const std::string& log, const std::string& target);
    } cases[] = {
        {"fifo",
         [](const std::string& l, const std::string&) { ASSERT_EQ(::mkfifo(l.c_str(), 0600), 0); }},
        {"directory",
         [](const std::string& l, const std::string&) { std::filesystem::create_directory(l); }},
        {"dangling link",
         [](const std::string& l, const std::string& t) { std::filesystem::create_symlink(t, l); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears whatever the last case left, be it a FIFO, a directory or a link, because
        // planting the next one needs the name free.
        std::filesystem::remove_all(log);
        c.plant(log, target);
        // For the FIFO, getting a result at all is part of the test: a blocking open for writing
        // would wait for a reader.
        EXPECT_EQ(mpm_OpenLog(0, log.c_str()), MPM_OPENERROR);
        EXPECT_EQ(mpm__Stream, nullptr);
        // Opening through the dangling link with permission to create would make this target
        // appear.
        EXPECT_FALSE(std::filesystem::exists(target));
        mpm_ClearError();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(PostingTest, ALogThatLostLinesSaysSoOnTheConsole) {
    const std::string name = ::testing::TempDir() + "mpm_full.log";
    std::remove(name.c_str());
    mpm__Output = saved_output();
    ASSERT_EQ(mpm_OpenLog(0, name.c_str()), 0);
    mpm__Option = MPM_NOCONSOLE;
    {
        // The limit ends with this block, before the log is closed, so the loss has to be
        // remembered until the close reports it.
        WriteLimit full(0);  // as a full disk: nothing reaches the file
        mpm__IssueError(MPM_TOKENS, OLM_INVALIDSIZE, MPM_ERROR, MPM_TOKEN_END, 8);
    }
    mpm__Option = 0;
    // Capturing begins just before the close, so the text found comes from the close and not from
    // the posting.
    testing::internal::CaptureStderr();
    mpm_CloseLog();
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("the log " + name + " is incomplete"), std::string::npos) << console;
    std::remove(name.c_str());
}

TEST_F(PostingTest, ClearErrorResetsCountersAndStack) {
    mpm__SetError(0, OLM_INVALIDSIZE, MPM_ERROR, 1);
    mpm_ClearError();
    EXPECT_EQ(mpm__ErrorStack->count, 0);
    // The counter records themselves are gone here, whereas mpm_ClearStack keeps them and only
    // lowers their values.
    EXPECT_EQ(mpm__ErrorTree->count, 0);
    EXPECT_EQ(mpm__ErrorLevelCount[3], 0);
}

}  // namespace
