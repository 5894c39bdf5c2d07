// Messages posted to the mail list on a real database (SQLite, and PostgreSQL beside the private
// server of scripts/pg): the rows they leave, senders and subjects with quotes stored as given,
// the layer's entry for statements issued while one runs, and failures that store nothing and
// leave the dictionary as it was.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/global_pool.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

using pdqtest::pad;
using Rows = std::vector<std::vector<std::string>>;

const host::Bound<decltype(dmbsma)> bsma{"PDQRYOBJ", "DMBSMA"};
using pdqtest::dmexon;
// The two trailing sizes are the lengths of the name and the value, which are passed as bare
// pointers with no terminator counted.
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                    "DMPARW"};

// The whole message.
constexpr int kWhole = -1000000;

// The tests share the single table MAIL_LIST and the field ier. Each post overwrites ier, so a
// test has to check it before posting again.
class MailList : public pdqtest::HostSession {
protected:
    void SetUp() override {
        qdb::drv::refuse_none();
        open("CREATE TABLE &ENV.MAIL_LIST ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, FROM_USER CHAR(8), "
             "FOR_USER CHAR(8), SUBJECT VARCHAR(50), STATUS CHAR(1), SEND_DATE TIMESTAMP, FORMAT INTEGER, "
             "MESSAGE VARCHAR(200));\n");
        // A skip or a fatal failure inside open returns only from open, so SetUp has to stop here
        // itself or it would go on without a usable session.
        if (IsSkipped() || HasFatalFailure()) return;
        // The mail environment's insert view is the test's table.
        const std::string name = "0 $VI_MAIL.MAIL_LIST", value = "0 " + env_ + ".MAIL_LIST";
        const int global = 2;
        ASSERT_EQ(dmparw(&global, name.data(), value.data(), &ier, name.size(), value.size()), 0) << ier;
        // The database's own name for the session user is learned by storing USER in a CHAR(8)
        // column and reading it back, so it has the form a posted row would show. The value rows
        // puts ahead of the requested columns makes FROM_USER index 1.
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".MAIL_LIST ($COID, $COMPID, FROM_USER) VALUES ('USERROW1', 'U', USER)"),
                  0);
        user = rows("MAIL_LIST", {"FROM_USER"}, 8)[0][1];
        ASSERT_NE(exec("DELETE FROM " + env_ + ".MAIL_LIST"), 1);
    }
    // This runs even when a test stopped at a fatal assertion, so hooks, refusals and the
    // execution lock are cleared here before the session is torn down.
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        const int off = 0;
        dmexon(&off);
        // SetUp sets only the second name. Both are dropped so that the next test starts without
        // either.
        pdtest::GlobalPool::forget("$VIEWI_MAIL_LIST");
        pdtest::GlobalPool::forget("$VI_MAIL.MAIL_LIST");
        HostSession::TearDown();
    }
    // The sender, addressee and subject go in blank-padded to 8, 8 and 50 characters. The declared
    // length travels apart from the real size of the message, so a test can make the two disagree:
    // 9 with "only this, not the rest" stores "only this".
    int post(const std::string& from, const std::string& to, const std::string& subject, int format,
             const std::string& message, int length = kWhole) {
        // The marker for the whole message lies far from the lengths under test, because -1 must
        // reach the routine as a real length.
        const int n = length == kWhole ? int(message.size()) : length;
        // A result left by an earlier post can't pass for this one's.
        ier = -1;
        return bsma(pad(from, 8).data(), pad(to, 8).data(), pad(subject, 50).data(), &format, &n, message.data(),
                    &ier, 8, 8, 50, message.size());
    }
    // The order of the columns fixes the indexes the tests use, from FROM_USER at 1 to SEND_DATE
    // at 7.
    Rows mail() {
        return rows("MAIL_LIST", {"FROM_USER", "FOR_USER", "SUBJECT", "STATUS", "FORMAT", "MESSAGE", "SEND_DATE"}, 60);
    }

    std::string user;
    int ier = -1;
};

TEST_P(MailList, MessagesAreStoredAsGiven) {
    struct Case {
        std::string from, to, subject;
        int format;
        std::string message;
        int length;
        // The expected values. An empty sender or addressee stands for the session's user, which
        // is what a blank name is stored as.
        std::string sender, addressee, stored;
    };
    const std::vector<Case> cases = {
        {"", "BOB", "It's 100% _done_ ''", 7, "say 'hi'; DROP TABLE MAIL_LIST; --", kWhole, "", "BOB",
         "say 'hi'; DROP TABLE MAIL_LIST; --"},
        {"O'NEIL", "", "s", -2, "only this, not the rest", 9, "O'NEIL", "", "only this"},
        {"A'',--", "X'); --", "'", 0, "", kWhole, "A'',--", "X'); --", ""},
        // Macro-like text and backslashes are the literal's own.
        {"\\", "A&B", "&$VIEWI_MAIL_LIST &ENV. ends in \\", 1, "m", kWhole, "\\", "A&B", "m"},
        // Fields of apostrophes only: the longest literals, each still short of the next field.
        {std::string(8, '\''), std::string(8, '\''), std::string(50, '\''), 2, "m", kWhole, std::string(8, '\''),
         std::string(8, '\''), "m"},
    };
    // Collects the $COID of every message. Five cases must leave five different values.
    std::set<std::string> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        // Only the result 1 counts as a failure, since on the first pass the table is already
        // empty.
        ASSERT_NE(exec("DELETE FROM " + env_ + ".MAIL_LIST"), 1);
        ASSERT_EQ(post(c.from, c.to, c.subject, c.format, c.message, c.length), 0) << ier;
        const Rows got = mail();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0][0], "00000000");
        EXPECT_EQ(got[0][1], c.sender.empty() ? user : c.sender);
        EXPECT_EQ(got[0][2], c.addressee.empty() ? user : c.addressee);
        EXPECT_EQ(got[0][3], c.subject);
        // The caller passes neither a status nor a date. The routine supplies both, and the date
        // is checked only for being there.
        EXPECT_EQ(got[0][4], "W");
        EXPECT_EQ(got[0][5], std::to_string(c.format));
        EXPECT_EQ(got[0][6], c.stored);
        EXPECT_NE(got[0][7], "<null>");
        const Rows id = rows("MAIL_LIST", {"$COID"}, 8);
        ids.insert(id[0][1]);
    }
    EXPECT_EQ(ids.size(), cases.size());
}

TEST_P(MailList, WhileAStatementRunsEveryStatementTakesTheLayersOtherEntry) {
    const int on = 1, off = 0;
    pdtest::clear_taps();
    dmexon(&on);
    const int r = post("ME", "YOU", "locked", 1, "text");
    // The lock goes off before the first assertion and before mail() reads the table.
    dmexon(&off);
    EXPECT_EQ(r, 0) << ier;
    // The texts are copied first because clear_taps comes before the checks.
    const std::vector<std::string> exc = pdtest::tap("dbexc").texts, exec_texts = pdtest::tap("dbexec").texts;
    pdtest::clear_taps();
    EXPECT_TRUE(exec_texts.empty());
    ASSERT_EQ(exc.size(), 3u);
    EXPECT_TRUE(exc[0].starts_with("PREPARE CMAIL FROM INSERT"));
    // The sender, the addressee and the subject at their places.
    EXPECT_EQ(exc[0].substr(399, 11), "'ME      ',");
    // The three literals start 50 characters apart, at 399, 449 and 499. An 8-character name takes
    // 11 with its quotes and comma, and the subject takes 53.
    EXPECT_EQ(exc[0].substr(449, 11), "'YOU     ',");
    EXPECT_EQ(exc[0].substr(499, 53), "'" + pad("locked", 50) + "',");
    EXPECT_TRUE(exc[1].starts_with("EXECUTE CMAIL USING DESCRIPTOR :DBDA1"));
    EXPECT_TRUE(exc[2].starts_with("PURGE CMAIL"));
    EXPECT_EQ(mail().size(), 1u);
}

TEST_P(MailList, FailuresStoreNothingAndRestoreTheDictionary) {
    struct Case {
        const char* label;
        const char* routine;  // a host routine that fails (55), or
        const char* statement;  // a statement that fails: the database refuses the insert where
                                // the statement reaches it, and a purge finds it purged already
        int ier;
    };
    // A failing host routine doesn't always pass its own code on: 55 comes back from the first
    // two, but 16410 from the name test.
    const std::vector<Case> cases = {
        {"the split of the mail table", "DBC2EX", "", 55},
        {"the dictionary", "DMCCEV", "", 55},
        {"the view's name test", "CRKTST", "", 16410},
        {"the preparation", "", "PREPARE CMAIL", 410},
        {"the insert", "", "EXECUTE CMAIL", 410},
        {"the purge", "", "PURGE CMAIL", 944},
    };
    // Taken once before the loop, so a declaration left behind by one case also shows in the cases
    // after it.
    const int depth = host::dmdict::declarations();
    const std::string current = host::dmdict::current();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The good post that ends the previous case may have left this name set.
        pdtest::GlobalPool::forget("$VIEWI_MAIL_LIST");
        if (*c.routine) host::journal::fail(c.routine, 55);
        const std::string failing = c.statement;
        bool hit = false;
        if (failing.starts_with("PURGE")) {
            // The hook runs the same purge just ahead of the layer's, which then finds nothing to
            // purge. The flag is set before that call, so a repeat through this hook is let by.
            pdtest::tap("dbexec").before = [&](std::string_view s) {
                if (hit || !s.starts_with(failing)) return;
                hit = true;
                qdb::Dbca a{}, d{};
                const std::string first(s);
                pdqtest::layer_exec(first.data(), &a, &d, first.size());
            };
        } else if (!failing.empty()) {
            qdb::drv::Refusal r;
            // The database sees the insert and not the cursor's name, so the refusal matches on
            // the column list.
            r.match = "FROM_USER,FOR_USER";
            r.step = failing.starts_with("PREPARE") ? qdb::drv::Step::Prepare : qdb::drv::Step::Run;
            r.times = 1;
            qdb::drv::refuse_statements(r);
        }
        EXPECT_EQ(post("ME", "YOU", "s", 1, "m"), 1);
        if (!failing.empty()) {
            // Exactly one failure must have happened: a refusal counted by the driver, or the
            // hook's hit. The call also disarms the refusal.
            EXPECT_EQ(qdb::drv::refuse_none() + (hit ? 1 : 0), 1);
        }
        pdtest::clear_taps();
        host::journal::reset();
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(host::dmdict::declarations(), depth);
        EXPECT_EQ(host::dmdict::current(), current);
        guerjo();
        // The purge comes after the insert has run, so that case makes no claim about the row.
        if (std::string_view(c.label) != "the purge") {
            EXPECT_TRUE(mail().empty());
        }
        ASSERT_NE(exec("DELETE FROM " + env_ + ".MAIL_LIST"), 1);
        // Nothing is left prepared or labelled to refuse the next message.
        ASSERT_EQ(post("ME", "YOU", "s", 1, "m"), 0) << ier;
        ASSERT_NE(exec("DELETE FROM " + env_ + ".MAIL_LIST"), 1);
    }
    // A length the message does not hold is refused before anything runs.
    for (int length : {-1, 5, 40000}) {
        // The message holds 4 characters, so 5 is the first length too long.
        SCOPED_TRACE(length);
        EXPECT_EQ(post("ME", "YOU", "s", 1, "four", length), 1);
        EXPECT_EQ(ier, 16267);
        guerjo();
    }
    EXPECT_TRUE(mail().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, MailList, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
