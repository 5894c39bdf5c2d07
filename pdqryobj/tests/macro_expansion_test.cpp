// Macros run from the macro table, and the macro of an environment, on a real database (SQLite,
// and PostgreSQL beside the private server of scripts/pg).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/dbdriver/driver.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdsqlcor/tests/front_end_state.h"
#include "pdqryobj/tests/host_session.h"
#include "pdqryobj/tests/module_areas.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(dmcex)> cex{"PDQRYOBJ", "DMCEX"};
const host::Bound<decltype(dmcpro)> cpro{"PDQRYOBJ", "DMCPRO"};
using pdqtest::dmexon;

struct Outcome {
    int result = -1, ier = -1;
};

class MacroExpansion : public pdqtest::HostSession {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        host::journal::reset();
        open("CREATE TABLE QLMSYS.MACRO_LIST (MACRO_NAME CHAR(27), MACRO_TEXT VARCHAR(2000));\n"
             "CREATE TABLE &ENV.PROFILE_USER_1 (ENV CHAR(8), MACRO_NAME CHAR(27));\n"
             "CREATE TABLE &ENV.NUMS ($COID CHAR(8), $COMPID CHAR(8), N CHAR(8));\n");
        if (IsSkipped() || HasFatalFailure()) return;
        macro("M3", insert(1) + insert(2) + insert(3));
        macro("$VIEWS_M3", insert(4));
        macro("MX", insert(5));
        macro("BAD", "EXECUTE IMMEDIATE INSERT INTO " + env_ + ".NOSUCH VALUES (1) ;;" + insert(6));
        macro("LOOP", "EXPAND 'SELECT MACRO_TEXT FROM QLMSYS.MACRO_LIST WHERE MACRO_NAME = 'LOOP' ' ;;");
        const std::string grow = "EXPAND 'SELECT MACRO_TEXT FROM QLMSYS.MACRO_LIST WHERE MACRO_NAME = 'GROW' ' ;;";
        macro("GROW", insert(1) + grow + grow);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        host::journal::reset();
        pdqtest::HostSession::TearDown();
    }

    // The command that inserts the row numbered n into NUMS.
    std::string insert(int n) {
        const std::string id = "ROW0000" + std::to_string(n);
        return "EXECUTE IMMEDIATE INSERT INTO " + env_ + ".NUMS ($COID, $COMPID, N) VALUES ('OBJECT01', '" + id +
               "', 'N" + std::to_string(n) + "') ;;";
    }
    static std::string doubled(const std::string& s) {
        std::string out;
        for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out;
    }
    void macro(const std::string& name, const std::string& text) {
        ASSERT_EQ(exec("INSERT INTO QLMSYS.MACRO_LIST (MACRO_NAME, MACRO_TEXT) VALUES ('" + doubled(name) + "', '" +
                       doubled(text) + "')"),
                  0);
    }
    // The rows the macros inserted, by their numbers, and committed or not.
    std::vector<std::string> inserted() {
        std::vector<std::string> out;
        for (const auto& r : rows("NUMS", {"N"}, 8)) out.push_back(r[1]);
        exec("DELETE FROM " + env_ + ".NUMS");
        exec("COMMIT WORK");
        return out;
    }

    Outcome run(const std::string& name) {
        Outcome o;
        const std::string n = pad(name, 27);
        o.result = cex(n.data(), &o.ier, n.size());
        return o;
    }
    Outcome environment(const std::string& env) {
        Outcome o;
        const std::string e = pad(env, 8);
        o.result = cpro(e.data(), &o.ier, e.size());
        return o;
    }
};

TEST_P(MacroExpansion, TheCommandsOfTheNamedMacroRunInOrder) {
    struct Case {
        const char* name;
        int result;
        int ier;  // -1: any failure
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"M3", 0, 0, {"N1", "N2", "N3"}},
        // A dollar name is the name of a macro, not a variable.
        {"$VIEWS_M3", 0, 0, {"N4"}},
        // An underscore is no wildcard: no macro is named so.
        {"M_", 1, 390, {}},
        {"NONE", 1, 390, {}},
        // The first command fails: the next one is not run.
        {"BAD", 1, -1, {}},
        // A macro that expands into itself ends when the stream can hold no more levels.
        {"LOOP", 1, 640, {}},
        // One that doubles at each level ends there too, after the commands in front of it.
        {"GROW", 1, 640, std::vector<std::string>(9, "N1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = run(c.name);
        EXPECT_EQ(o.result, c.result);
        if (c.ier >= 0) {
            EXPECT_EQ(o.ier, c.ier);
        } else {
            EXPECT_NE(o.ier, 0);
        }
        EXPECT_EQ(inserted(), c.rows);
    }
    // Every failure gave the stream back.
    EXPECT_EQ(run("M3").result, 0);
}

TEST_P(MacroExpansion, NamesThatAreNoNamesAreRefusedBeforeAnythingRuns) {
    for (const char* name : {"M3'", "M%", "&$VIEWS_M3", "M3;;EXECUTE", "M3 EX", "", "/*M3"}) {
        SCOPED_TRACE(name);
        pdtest::clear_taps();
        const Outcome o = run(name);
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.ier, 16410);
        EXPECT_TRUE(pdtest::tap("dbxdec").texts.empty());
        EXPECT_EQ(inserted(), std::vector<std::string>{});
    }
}

TEST_P(MacroExpansion, TheCommandOfALongNameEndsAtItsTerminator) {
    const std::string name(27, 'Q');
    macro(name, insert(7));
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    pdtest::clear_taps();
    const Outcome o = run(name);
    ASSERT_EQ(o.result, 0) << o.ier;
    const std::vector<std::string> labels = pdtest::tap("dblabw").texts;
    EXPECT_EQ(labels, std::vector<std::string>{pad(":INTERNA", 18)});
    EXPECT_EQ(inserted(), std::vector<std::string>{"N7"});
    const std::string command(pdqrytest::areas().dmcord, 200);
    const std::string text = "EXPAND 'SELECT MACRO_TEXT FROM QLMSYS.MACRO_LIST WHERE MACRO_NAME = '" + name + "' '";
    // The owner has 6 characters: an owner of 8 would end the text at 101.
    ASSERT_EQ(text.size(), 99u);
    EXPECT_EQ(command, text + std::string(99, ' ') + ";;");
}

TEST_P(MacroExpansion, FailuresOfTheStreamEndTheMacroAndGiveTheStreamBack) {
    // Its third command expands another macro, with a select of its own.
    macro("M2E", insert(1) + insert(2) + "EXPAND 'SELECT MACRO_TEXT FROM QLMSYS.MACRO_LIST WHERE MACRO_NAME = 'MX' ' ;;");
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    using qdb::drv::Step;
    enum class How { NoRoomForTheLabel, LabelGone, Refused, ClosedAlready, HostRoutine };
    struct Case {
        const char* what;
        const char* macro;
        How how;
        std::string match;  // the statement the database refuses, or the host routine that fails
        Step step;
        int after;  // the statements refused or the host routine's calls let through first
        int ier;
        std::vector<std::string> rows;
    };
    const std::string expansion = "MACRO_LIST WHERE MACRO_NAME";
    const Case cases[] = {
        {"no room for the stream's label", "M3", How::NoRoomForTheLabel, "", {}, 0, 855, {}},
        {"the declaration finds no label", "M3", How::LabelGone, "", {}, 0, 840, {}},
        {"the first fetch's expansion", "M3", How::Refused, expansion, Step::Fetch, 0, 410, {}},
        {"the third fetch's expansion", "M2E", How::Refused, expansion, Step::Run, 1, 410, {"N1", "N2"}},
        {"the second command", "M3", How::Refused, "'ROW00002'", Step::Run, 0, 410, {"N1"}},
        {"the close finds the stream closed", "M3", How::ClosedAlready, "", {}, 0, 982, {"N1", "N2", "N3"}},
        {"the name's measure", "M3", How::HostRoutine, "CRKSUP", {}, 0, 16410, {}},
        {"the owner's measure", "M3", How::HostRoutine, "CRKSUP", {}, 1, 16410, {}},
        {"the owner's test", "M3", How::HostRoutine, "CRKTST", {}, 1, 16410, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool hit = false;
        std::optional<pdtest::front::FullLabelTable> full;
        switch (c.how) {
        case How::NoRoomForTheLabel:
            pdtest::front::drop_label(":INTERNA");  // when an earlier call left it
            full.emplace();
            ASSERT_TRUE(full->full());
            hit = true;
            break;
        case How::LabelGone:
            pdtest::tap("dbxdec").before = [&](std::string_view) {
                if (!std::exchange(hit, true)) {
                    EXPECT_EQ(pdtest::front::drop_label(":INTERNA"), 0);
                }
            };
            break;
        case How::Refused:
            qdb::drv::refuse_statements({.match = c.match, .step = c.step, .after = c.after, .times = 1});
            break;
        case How::ClosedAlready:
            pdtest::tap("dbxclo").before = [&](std::string_view name) {
                if (!std::exchange(hit, true)) {
                    EXPECT_EQ(pdtest::front::close_stream(name), 0);
                }
            };
            break;
        case How::HostRoutine:
            host::journal::fail(c.match, 777, c.after + 1);
            hit = true;
            break;
        }
        const Outcome o = run(c.macro);
        pdtest::clear_taps();
        host::journal::reset();
        full.reset();
        if (c.how == How::Refused) hit = qdb::drv::refuse_none() == 1;
        EXPECT_TRUE(hit);
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.ier, c.ier);
        EXPECT_EQ(inserted(), c.rows);
        const Outcome again = run("M3");
        EXPECT_EQ(again.result, 0) << again.ier;
        EXPECT_EQ(inserted(), (std::vector<std::string>{"N1", "N2", "N3"}));
    }
}

TEST_P(MacroExpansion, TheMacroOfAnEnvironmentComesFromZprTheProfileOrItsName) {
    macro(env_, insert(8));
    macro("O'E", insert(9));
    for (const char* row : {"'E2', 'MX'", "'E3', NULL"})
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".PROFILE_USER_1 (ENV, MACRO_NAME) VALUES (" + row + ")"), 0);
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".PROFILE_USER_1 (ENV, MACRO_NAME) VALUES ('" + env_ + "', NULL)"), 0);
    macro("E2", insert(1));
    macro("E3", insert(3));
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    host::dm::set_zpr_macro("E1", "M3");
    struct Case {
        std::string env;
        int result, ier;
        std::vector<std::string> rows;
        bool profile_read;
    };
    const Case cases[] = {
        {"E1", 0, 0, {"N1", "N2", "N3"}, false},
        {"E2", 0, 0, {"N5"}, true},
        // A null name in the profile: the environment's own macro.
        {"E3", 0, 0, {"N3"}, true},
        {env_, 0, 0, {"N8"}, true},
        // No row: the environment's name, which has no macro.
        {"E4", 1, 390, {}, true},
        // A quote in the environment stays in its value; the name it gives is refused.
        {"O'E", 1, 16410, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        pdtest::clear_taps();
        const Outcome o = environment(c.env);
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(o.ier, c.ier);
        EXPECT_EQ(inserted(), c.rows);
        bool read = false;
        for (const std::string& s : pdtest::tap("dbexec").texts) read = read || s.starts_with("DECLARE CPROF");
        EXPECT_EQ(read, c.profile_read);
    }
    host::journal::fail("DMCPR2", 55);
    const Outcome refused = environment("E1");
    EXPECT_EQ(refused.result, 1);
    EXPECT_EQ(refused.ier, 55);
    EXPECT_EQ(inserted(), std::vector<std::string>{});
}

TEST_P(MacroExpansion, AnEnvironmentTheBlankRemovalFailsOnGoesIntoTheProfileReadAsGiven) {
    pdtest::clear_taps();
    // Its result is not tested: the statement holds the environment, never what the service left.
    host::journal::fail("CRKSUP", 777);
    environment("E2");
    const std::string want =
        "DECLARE CPROF CURSOR FOR SELECT MACRO_NAME FROM " + env_ + ".PROFILE_USER_1 WHERE ENV = 'E2      ' ; ";
    std::string declared;
    for (const std::string& s : pdtest::tap("dbexec").texts)
        if (s.starts_with("DECLARE CPROF")) declared = s.substr(0, want.size());
    EXPECT_EQ(declared, want);
    inserted();
}

TEST_P(MacroExpansion, FailuresOfTheProfileReadCloseItsCursor) {
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".PROFILE_USER_1 (ENV, MACRO_NAME) VALUES ('E2', 'MX')"), 0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    using qdb::drv::Step;
    // The database refuses the profile's select at a step; the label has no room, the close and
    // the purge find the cursor ended already.
    struct Case {
        const char* statement;
        std::optional<Step> refused;
        int ier;
    };
    for (const Case& c : {Case{"LAB_DMCPRO", {}, 855}, Case{"DECLARE CPROF", Step::Prepare, 410},
                          Case{"OPEN CPROF", Step::Run, 410}, Case{"FETCH CPROF", Step::Fetch, 410},
                          Case{"CLOSE CPROF", {}, 948}, Case{"PURGE CPROF", {}, 944}}) {
        SCOPED_TRACE(c.statement);
        const std::string_view st(c.statement);
        bool hit = false;
        std::optional<pdtest::front::FullLabelTable> full;
        if (c.refused) {
            qdb::drv::refuse_statements({.match = "PROFILE_USER_1 WHERE ENV", .step = *c.refused, .times = 1});
        } else if (st.starts_with("LAB")) {
            full.emplace();
            hit = full->full();
        } else {
            pdtest::tap("dbexec").before = [&](std::string_view s) {
                if (hit || !s.starts_with(st)) return;
                hit = true;
                EXPECT_EQ(pdtest::front::exec(std::string(st) + " ;"), 0);
            };
        }
        const Outcome o = environment("E2");
        pdtest::clear_taps();
        full.reset();
        if (c.refused) hit = qdb::drv::refuse_none() == 1;
        EXPECT_TRUE(hit);
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.ier, c.ier);
        EXPECT_EQ(inserted(), std::vector<std::string>{});
        // The profile's descriptor label goes with the cursor.
        EXPECT_EQ(pdtest::front::drop_label("LAB_DMCPRO"), 840);
        const Outcome again = environment("E2");
        EXPECT_EQ(again.result, 0) << again.ier;
        EXPECT_EQ(inserted(), std::vector<std::string>{"N5"});
    }
    // Nested, a failure ends the cursor the nested way too, with no abnormal end.
    {
        const int on = 1, off = 0;
        dmexon(&on);
        const int abends = host::dmtrace::abends();
        qdb::drv::refuse_statements({.match = "PROFILE_USER_1 WHERE ENV", .step = Step::Fetch, .times = 1});
        pdtest::tap("dbexc");  // keeps the texts
        const Outcome o = environment("E2");
        const std::vector<std::string> nested = pdtest::tap("dbexc").texts;
        pdtest::clear_taps();
        const bool hit = qdb::drv::refuse_none() == 1;
        const Outcome again = environment("E2");
        dmexon(&off);
        EXPECT_TRUE(hit);
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.ier, 410);
        EXPECT_EQ(host::dmtrace::abends(), abends);
        EXPECT_TRUE(std::any_of(nested.begin(), nested.end(),
                                [](const std::string& s) { return s.starts_with("PURGE CPROF"); }));
        EXPECT_EQ(again.result, 0) << again.ier;
        EXPECT_EQ(inserted(), std::vector<std::string>{"N5"});
    }
    // With the execution lock set the profile statements go the nested way.
    const int on = 1, off = 0;
    dmexon(&on);
    const Outcome nested = environment("E2");
    dmexon(&off);
    EXPECT_EQ(nested.result, 0) << nested.ier;
    EXPECT_EQ(inserted(), std::vector<std::string>{"N5"});
    bool declared = false;
    for (const std::string& s : pdtest::tap("dbexc").texts) declared = declared || s.starts_with("DECLARE CPROF");
    EXPECT_TRUE(declared);
}

INSTANTIATE_TEST_SUITE_P(Backends, MacroExpansion, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
