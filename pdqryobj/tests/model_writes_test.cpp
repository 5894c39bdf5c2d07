// Model and detail writes on a real database (SQLite, and PostgreSQL beside the private server of
// scripts/pg): the write prepared with the columns the host adds, run by the statement runner and
// read back; the part's project-property count, the notice to the product-structure partner, the
// checks of an existing detail, texts stored as given, and failures that leave the database as it
// was once rolled back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/binder/binder.h"
#include "host/dbdriver/driver.h"
#include "host/dmhost/detail_queries.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/propmem/propmem.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/current_project.h"
#include "pdqryobj/tests/host_session.h"
#include "pdqryobj/tests/object_write_request.h"
#include "pdqryobj/tests/write_context_support.h"
#include "pdsqlcor/tests/error_params.h"
#include "pdsqlcor/tests/global_pool.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

using objtest::Cols, objtest::Request, objtest::Result, objtest::Rows, objtest::hex, objtest::pad;
namespace journal = host::journal;

const host::Bound<decltype(dmggwm)> gwm{"PDQRYOBJ", "DMGGWM"};
const host::Bound<decltype(dmggwd)> gwd{"PDQRYOBJ", "DMGGWD"};
const host::Bound<decltype(dmgrop)> grop{"PDQRYOBJ", "DMGROP"};
const host::Bound<decltype(dmgric)> gric{"PDQRYOBJ", "DMGRIC"};

// The names the writes refreshed a property count for since recording began: the property
// layer asks the property memory for the instance of each name it counts, and the memory keeps
// the last name asked.
struct Asked {
    int times = 0;
    std::string last;
    bool operator==(const Asked&) const = default;
    friend void PrintTo(const Asked& a, std::ostream* os) { *os << a.times << " '" << a.last << "'"; }
};
Asked asked() {
    const int n = journal::count("PMIRPA");
    return {n, n ? pdqtest::pad(host::propmem::state().attribute, 70) : ""};
}
Asked asked(const std::vector<std::string>& names) {
    return {int(names.size()), names.empty() ? "" : names.back()};
}

constexpr int kModelModelWrites = 3;
const std::string kBlankName(70, ' ');

class ModelWrites : public pdqtest::HostSession {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        host::propmem::reset();
        open("CREATE TABLE &ENV.VELKA_DETAIL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
             "S_TYPE_REP CHAR(8), C_NICKNAME VARCHAR(80), C_TYPE CHAR(1), C_VERSION INTEGER, C_REVISION CHAR(3), "
             "C_RESPONSIBLE CHAR(8), C_LASTMOD TIMESTAMP, C_LASTMOD_USER CHAR(8), C_CREATE TIMESTAMP, "
             "C_CREATE_USER CHAR(8), C_COMPNAME_DATA CHAR(18), C_COMPID_DATA CHAR(8), C_SIZE FLOAT, "
             "C_LAST_REPOSITORY VARCHAR(263), C_SOFT_VER CHAR(26), C_INTFORM CHAR(5), C_XMIN FLOAT);\n"
             // The long-field table the storage place names.
             "CREATE TABLE &ENV.LF00001 ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL);\n",
             // A site that keeps the data records of replaced models.
             "VLKQLMA.STORAGE.LF_METADATA LOGICAL .TRUE.\n");
        if (IsSkipped() || HasFatalFailure()) return;
        // The host's model: its size for the writes, its volume not asked for (the module keeps
        // the answer of an earlier write), and one detail element.
        ::setenv("VLKCSB_DBMS_LOCK", "NO", 1);
        host::dm::set_model_size(kModelModelWrites, 0.0);
        std::string why;
        auto m = host::model::build("model 1000 1\nelement 94:1 0\n", &why);
        ASSERT_TRUE(m) << why;
        element_ = m->elements();
        host::model::put(kModelModelWrites, std::move(m));
        int ier = 0;
        ASSERT_EQ(giuchg(&kModelModelWrites, &ier), 0) << ier;
        host::dm::set_detail(kModelModelWrites, element_, {"BRACKET", 94, 0, 0, 0});
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        int e = 0;
        envfre("DATMGT03", &e, 8);
        for (const char* table : {"PART_LIST", "VELKA_MODEL", "VELKA_DETAIL", "LF00001"})
            for (const char* m : {"S", "U", "I", "D"}) pdtest::GlobalPool::forget(std::string("$VIEW") + m + "_" + table);
        ::unsetenv("VLKCSB_DBMS_LOCK");
        host::model::remove(kModelModelWrites);
        if (property_session_) {
            int close = 0, ier = 0;
            objtest::gpisas(&close, &ier);
        }
        host::propmem::reset();
        HostSession::TearDown();
    }

    Result model(const Request& q) {
        Result res;
        const std::string mt = pad("PART_LIST", 18), ot = pad("VELKA_MODEL", 18), store = pad("B", 8),
                          place = pad("LF00001", 263);
        res.r =
            gwm(&kModelModelWrites, &q.nmas, &q.nobj, q.names.data(), q.texts.data(), env8_.data(),
                mt.data(), ot.data(), store.data(), place.data(), res.flags, res.coid.data(),
                res.compid.data(), pair_, &res.ier, 18, 512, 8, 18, 18, 8, 263, 8, 8);
        EXPECT_EQ(res.r != 0, res.ier != 0);
        return res;
    }
    // A detail of the host's model; the identifiers are the stored row's when the host knows them.
    Result detail(const Request& q, const std::string& coid = std::string(8, ' '),
                  const std::string& compid = std::string(8, ' ')) {
        Result res;
        res.coid = coid;
        res.compid = compid;
        const std::string mt = pad("PART_LIST", 18), ot = pad("VELKA_DETAIL", 18), store = pad("B", 8),
                          place = pad("LF00001", 263);
        res.r = gwd(&kModelModelWrites, &element_, &q.nmas, &q.nobj, q.names.data(), q.texts.data(),
                    env8_.data(), mt.data(), ot.data(), store.data(), place.data(), res.flags,
                    res.coid.data(), res.compid.data(), pair_, &res.ier, 18, 512, 8, 18, 18, 8, 263,
                    8, 8);
        EXPECT_EQ(res.r != 0, res.ier != 0);
        return res;
    }
    // The caller's completion: the queued statements run, the context freed; 0 or the code.
    int complete() {
        const int release = 1;
        int ier = -1;
        return grop(&release, pair_, &ier) ? ier : 0;
    }

    Rows select(const std::string& s, int columns) { return objtest::rows(pair_, s, columns); }
    std::size_t count(const std::string& table) { return select("SELECT $COID FROM " + env_ + "." + table, 1).size(); }

    // A current project whose property type for this environment is type.
    void project(int type) { objtest::make_project_current(env_, type, &property_session_); }
    // The row identifier text of a part's master row, as the property memory knows objects.
    std::string part_row(const std::string& coid) { return coid + "00000000" + env8_ + pad("PART_LIST", 18); }

    int element_ = 0;
    bool property_session_ = false;
};

const Cols kPartModelWrites = {{"S_PART_NUMBER", "'A-100'"}};
const Cols kModelColumns = {{"S_TYPE_REP", "'CATPART'"}, {"C_NAME", "'first'"}};

TEST_P(ModelWrites, AModelIsPreparedWithTheHostsNicknameThenRunAndReadBack) {
    host::dm::set_host_nickname("HOSTNICK");
    const Request q(kPartModelWrites, kModelColumns);
    const Request before = q;
    const Result first = model(q);
    ASSERT_EQ(first.r, 0) << first.ier;
    EXPECT_EQ((std::vector<int>{first.flags[0], first.flags[1], first.flags[2], first.flags[3]}),
              (std::vector<int>{1, 1, 1, 1}));
    // The caller's count and arrays stay as they were; the write carries the nickname.
    EXPECT_EQ(q.nobj, before.nobj);
    EXPECT_EQ(q.names, before.names);
    EXPECT_EQ(q.texts, before.texts);
    const pdqrytest::OpenContext c = pdqrytest::open_context();
    ASSERT_EQ(c.queue.size(), 2u);
    EXPECT_NE(c.queue[1].find(",C_NICKNAME,"), std::string::npos) << c.queue[1];
    EXPECT_NE(c.queue[1].find(",'HOSTNICK',"), std::string::npos) << c.queue[1];
    // Nothing is written before the caller completes the write.
    EXPECT_EQ(count("PART_LIST"), 0u);
    EXPECT_EQ(count("VELKA_MODEL"), 0u);

    // The long-field write that follows learns the table and kind of this write.
    int i = 0;
    std::string kind(8, ' '), text(8, ' '), id(8, ' '), owner(8, ' '), table = pad("recup du catab", 27);
    char c8[8], d8[8];
    EXPECT_EQ(gric(&i, &i, &i, &i, kind.data(), &i, text.data(), c8, d8, id.data(), owner.data(), table.data(), &i, 8, 8,
                   8, 8, 8, 8, 27),
              0);
    EXPECT_EQ(table, pad("VELKA_MODEL", 27));
    EXPECT_EQ(kind, "WRTMODEL");

    ASSERT_EQ(complete(), 0);
    EXPECT_EQ(select("SELECT $COID, $COMPID, S_PART_NUMBER FROM " + env_ + ".PART_LIST", 3),
              (Rows{{first.coid, "00000000", "A-100"}}));
    EXPECT_EQ(select("SELECT $COID, $COMPID, S_TYPE_REP, C_NAME, C_NICKNAME FROM " + env_ + ".VELKA_MODEL", 5),
              (Rows{{first.coid, first.compid, "CATPART", "first", "HOSTNICK"}}));

    // Again with a changed attribute and a nickname of its own: the same rows, updated.
    const Result again = model(
        Request(kPartModelWrites,
                {{"S_TYPE_REP", "'CATPART'"}, {"C_NAME", "'second'"}, {"C_NICKNAME", "'MINE'"}}));
    ASSERT_EQ(again.r, 0) << again.ier;
    EXPECT_EQ((std::vector<int>{again.flags[0], again.flags[1], again.flags[2], again.flags[3]}),
              (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(again.coid, first.coid);
    EXPECT_EQ(again.compid, first.compid);
    ASSERT_EQ(complete(), 0);
    EXPECT_EQ(select("SELECT C_NAME, C_NICKNAME FROM " + env_ + ".VELKA_MODEL", 2), (Rows{{"second", "MINE"}}));
    EXPECT_EQ(count("PART_LIST"), 1u);
}

TEST_P(ModelWrites, ThePartsPropertyCountIsRefreshedWhenTheEnvironmentHasProperties) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* part;
        std::vector<std::string> asked;  // the names the count was refreshed for
        int pending = 0;                 // the host error left pending
    };
    std::string existing;  // the part written by the first case with properties
    const Case cases[] = {
        {"no project: no count", [] {}, "'P-1'", {}},
        {"property type 0: no count", [&] { project(0); }, "'P-2'", {}},
        // Its error is not dropped, only let pass.
        {"a failing type query is let pass", [&] { project(1), journal::fail("PMMQPT", 77); }, "'P-3'", {}, 77},
        {"a new part: the blank name", [&] { project(1); }, "'P-4'", {kBlankName}},
        {"an existing part without property: the blank name", [&] { project(1); }, "'P-4'", {kBlankName}},
        {"an existing part with its property",
         [&] {
             project(1);
             host::propmem::state().projects["PROJ_A"].objects[part_row(existing)] = {"BEARING_LOADS", "LNK1", 2, 0};
         },
         "'P-4'", {pad("BEARING_LOADS", 70)}},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::propmem::reset();
        c.arrange();
        journal::record(true);
        const Result r = model(Request({{"S_PART_NUMBER", c.part}}, {{"S_TYPE_REP", "'T" + std::to_string(++serial) + "'"}}));
        const Asked counted = asked();
        journal::reset();
        ASSERT_EQ(r.r, 0) << r.ier;
        EXPECT_EQ(host::pending_error(), c.pending);
        guerjo();
        EXPECT_EQ(counted, asked(c.asked));
        if (existing.empty() && std::string(c.part) == "'P-4'") existing = r.coid;
        ASSERT_EQ(complete(), 0);
    }
    // A count that fails ends the write with its code; the statements stay queued.
    project(1);
    journal::fail("PMIRPA", 16600);
    const Result failed = model(Request({{"S_PART_NUMBER", "'P-5'"}}, kModelColumns));
    journal::reset();
    EXPECT_EQ(failed.r, 1);
    EXPECT_EQ(failed.ier, 16600);
    EXPECT_EQ(pdqrytest::open_context().queue.size(), 2u);
    guerjo();
}

// A part written alone asks for the project property of an existing part only, and refreshes
// its count when it has one.
TEST_P(ModelWrites, APartWrittenAloneRefreshesThePropertyCountOfAnExistingPartOnly) {
    static const host::Bound<decltype(dmggwz)> gwz{"PDQRYOBJ", "DMGGWZ"};
    project(1);
    const auto part = [&] {
        const Request q({{"S_PART_NUMBER", "'P-7'"}}, {});
        Result res;
        const std::string mt = pad("PART_LIST", 18), ot = pad("", 18);
        res.r = gwz(&q.nmas, &q.nobj, q.names.data(), q.texts.data(), env8_.data(), mt.data(), ot.data(), res.flags,
                    res.coid.data(), res.compid.data(), pair_, &res.ier, 18, 512, 8, 18, 18, 8, 8);
        return res;
    };
    journal::record(true);
    const Result first = part();
    ASSERT_EQ(first.r, 0) << first.ier;
    EXPECT_EQ(journal::count("PMIQPP"), 0) << "a new part has no property yet";
    EXPECT_EQ(asked(), asked({}));
    ASSERT_EQ(complete(), 0);
    host::propmem::state().projects["PROJ_A"].objects[part_row(first.coid)] = {"BEARING_LOADS", "LNK1", 2, 0};
    journal::reset();
    journal::record(true);
    const Result again = part();
    ASSERT_EQ(again.r, 0) << again.ier;
    EXPECT_EQ(again.coid, first.coid);
    EXPECT_EQ(journal::count("PMIQPP"), 1);
    EXPECT_EQ(asked(), asked({pad("BEARING_LOADS", 70)}));
    ASSERT_EQ(complete(), 0);
}

TEST_P(ModelWrites, ThePartnerLearnsTheWrittenModelWhenItAnswers) {
    std::string message, payload;
    host::dm::set_partner("ZPRBOMDA", [&](std::string_view m, std::string_view p) -> std::optional<std::string> {
        message = m;
        payload = p;
        return std::string();
    });
    const Result r = model(Request(kPartModelWrites, kModelColumns));
    ASSERT_EQ(r.r, 0) << r.ier;
    EXPECT_EQ(message.substr(0, message.find(' ')), "ZPRWRREP");
    EXPECT_EQ(payload, std::string("\0\0\0\1", 4) + r.coid + r.compid);
    ASSERT_EQ(complete(), 0);
    // A partner that does not answer, or no partner: the write stands all the same.
    message.clear();
    journal::fail("XCOCALL", 9);
    const Result unanswered = model(Request({{"S_PART_NUMBER", "'B'"}}, kModelColumns));
    EXPECT_EQ(unanswered.r, 0);
    EXPECT_EQ(unanswered.ier, 0);
    EXPECT_EQ(message, "");
    ASSERT_EQ(complete(), 0);
    host::dm::set_partner("ZPRBOMDA", nullptr);
    const Result alone = model(Request({{"S_PART_NUMBER", "'C'"}}, kModelColumns));
    EXPECT_EQ(alone.r, 0);
    EXPECT_EQ(alone.ier, 0);
    EXPECT_EQ(host::pending_error(), 0);
    ASSERT_EQ(complete(), 0);
    EXPECT_EQ(count("VELKA_MODEL"), 3u);
}

TEST_P(ModelWrites, AnExistingDetailIsWrittenOnlyWhileNotInUseAndNotRenamed) {
    const Request q(kPartModelWrites, {{"S_TYPE_REP", "'DETAIL'"}});
    project(1);
    // A new detail row: neither the use count nor the name is asked for.
    journal::record(true);
    const Result made = detail(q);
    ASSERT_EQ(made.r, 0) << made.ier;
    EXPECT_EQ((std::vector<int>{made.flags[0], made.flags[1]}), (std::vector<int>{1, 1}));
    EXPECT_EQ(journal::count("DMR158"), 0);
    EXPECT_EQ(journal::count("DMJIRI"), 1);  // the nickname column's
    EXPECT_EQ(asked(), asked({kBlankName}));
    journal::reset();
    ASSERT_EQ(complete(), 0);
    const std::string detail_rows = "SELECT $COID, $COMPID, C_NICKNAME, C_TYPE FROM " + env_ + ".VELKA_DETAIL";
    const Rows stored = {{made.coid, made.compid, "BRACKET", "Y"}};
    ASSERT_EQ(select(detail_rows, 4), stored);
    // The detail's data, as the caller's long-field write leaves it: a later write replaces it.
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".$EXT_LF ($COID, $COMPID) SELECT $COID, C_COMPID_DATA FROM " + env_ +
                   ".VELKA_DETAIL"),
              0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);

    struct Case {
        const char* what;
        std::function<void()> arrange;
        int ier;
        const char* stored_name;  // the nickname once the write is completed (when it succeeds)
    };
    const Case cases[] = {
        {"the same name, not in use", [] {}, 0, "BRACKET"},
        {"in use elsewhere", [&] { host::dm::set_detail_uses(element_, 2); }, 16646, nullptr},
        {"renamed in the host",
         [&] {
             host::dm::set_detail(kModelModelWrites, element_, {"BRACKET-2", 94, 0, 0, 0});
         },
         16173, nullptr},
        // Without a project property context the use count is not asked for; the name is.
        {"in use, no project",
         [&] { host::propmem::reset(), host::dm::set_detail_uses(element_, 2); }, 0, "BRACKET"},
        {"renamed, no project",
         [&] {
             host::propmem::reset(),
                 host::dm::set_detail(kModelModelWrites, element_, {"BRACKET-2", 94, 0, 0, 0});
         },
         16173, nullptr},
        {"a failing type query", [&] { journal::fail("PMMQPT", 77); }, 77, nullptr},
        {"a failing use count", [&] { journal::fail("DMR158", 78); }, 78, nullptr},
        {"a failing table name copy", [&] { journal::fail("CRCTAS", 79); }, 79, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        project(1);
        host::dm::set_detail_uses(element_, 0);
        host::dm::set_detail(kModelModelWrites, element_, {"BRACKET", 94, 0, 0, 0});
        c.arrange();
        const Result r = detail(q, made.coid, made.compid);
        journal::reset();
        EXPECT_EQ(r.ier, c.ier);
        EXPECT_EQ((std::vector<int>{r.flags[0], r.flags[1], r.flags[2]}), (std::vector<int>{0, 0, 1}));
        if (c.ier == 16173) {
            const pdtest::Params p = pdtest::error_params();
            EXPECT_EQ(p.texts, (std::vector<std::string>{pad("BRACKET", 80), pad("BRACKET-2", 80)}));
        }
        if (c.ier != 0) {
            // The statements stay queued (the update and the deletion of the replaced data); the
            // caller does not complete the write.
            EXPECT_EQ(pdqrytest::open_context().queue.size(), 2u);
            guerjo();
            int e = 0;
            envfre("DATMGT03", &e, 8);
        } else {
            ASSERT_EQ(complete(), 0);
        }
        EXPECT_EQ(select(detail_rows, 4), stored);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
}

TEST_P(ModelWrites, CountsOutOfRangeAndTablesThatCannotBeHadWriteNothing) {
    struct Case {
        const char* what;
        bool is_detail;
        int nmas, nobj;
        const char* fault;
        int nth, ier;
    };
    const Case cases[] = {
        {"model, master count below 0", false, -1, 1, nullptr, 0, 16267},
        {"model, object count below 0", false, 1, -1, nullptr, 0, 16267},
        {"model, the name table", false, 1, 2, "ALTES", 1, 21105},
        {"model, the value table", false, 1, 2, "ALTES", 2, 21105},
        {"detail, object count below 0", true, 1, -3, nullptr, 0, 16267},
        {"detail, the name table", true, 1, 1, "ALTES", 1, 21105},
        {"detail, the value table", true, 1, 1, "ALTES", 2, 21105},
        {"detail with a nickname of its own", true, 1, 2, nullptr, 0, 16271},
    };
    const host::HostStorageCounts held = host::host_storage_counts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Request q(kPartModelWrites, {{"S_TYPE_REP", "'DETAIL'"}, {"C_NICKNAME", "'MINE'"}});
        q.nmas = c.nmas;
        q.nobj = c.nobj;
        if (c.fault) journal::fail(c.fault, 77, c.nth);
        const Result r = c.is_detail ? detail(q) : model(q);
        journal::reset();
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, c.ier);
        guerjo();
        EXPECT_FALSE(pdqrytest::open_context().open);
        EXPECT_EQ(host::host_storage_counts().tables, held.tables);
    }
    EXPECT_EQ(count("PART_LIST"), 0u);
}

TEST_P(ModelWrites, AHostServiceFailingAtAnyCallEndsTheWriteWithItsCodeAndGivesTheTablesBack) {
    // The longest roads: a model of an existing part with its project property, told to the
    // partner, and an existing detail whose use count and name are asked for. Each host call of
    // them fails in turn: the answer is true exactly when IER is set, the work tables are given
    // back and the caller's columns stay as they were.
    host::dm::set_partner("ZPRBOMDA",
                          [](std::string_view, std::string_view) -> std::optional<std::string> { return ""; });
    project(1);
    const Request m(kPartModelWrites, kModelColumns),
        d(kPartModelWrites, {{"S_TYPE_REP", "'DETAIL'"}});
    const Result part = model(m);
    ASSERT_EQ(part.r, 0) << part.ier;
    ASSERT_EQ(complete(), 0);
    host::propmem::state().projects["PROJ_A"].objects[part_row(part.coid)] = {"BEARING_LOADS", "LNK1", 2, 0};
    const Result made = detail(d);
    ASSERT_EQ(made.r, 0) << made.ier;
    ASSERT_EQ(complete(), 0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    const auto drop = [&] {
        guerjo();
        int e = 0;
        envfre("DATMGT03", &e, 8);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    };
    const std::pair<const Request&, std::function<Result()>> writes[] = {
        {m, [&] { return model(m); }}, {d, [&] { return detail(d, made.coid, made.compid); }}};
    const host::HostStorageCounts held = host::host_storage_counts();
    for (const auto& [q, write] : writes) {
        const Request before = q;
        journal::record(true);
        ASSERT_EQ(write().r, 0);
        const std::vector<journal::Call> calls = journal::calls();
        journal::reset();
        drop();
        std::map<std::string, int> seen;
        for (const journal::Call& c : calls) {
            const int nth = ++seen[c.routine];
            SCOPED_TRACE(c.routine + " #" + std::to_string(nth));
            journal::fail(c.routine, 9901, nth);
            const Result r = write();
            journal::reset();
            EXPECT_EQ(r.r != 0, r.ier != 0);
            EXPECT_EQ(host::host_storage_counts().tables, held.tables);
            EXPECT_EQ(q.names, before.names);
            EXPECT_EQ(q.texts, before.texts);
            drop();
        }
    }
}

TEST_P(ModelWrites, TextsAndNumbersAreStoredAsGiven) {
    int serial = 0;
    for (const char* given : {"O'HARA", "50% OFF", "&$VIEWS_PART_LIST", "$COID", "A;B--C", "X'41'"}) {
        SCOPED_TRACE(given);
        std::string literal = "'";
        for (const char* c = given; *c; ++c) literal += *c == '\'' ? std::string("''") : std::string(1, *c);
        literal += "'";
        const Result r = model(Request({{"S_PART_NUMBER", literal}}, {{"S_TYPE_REP", "'T'"}, {"C_NAME", literal}}));
        ASSERT_EQ(r.r, 0) << r.ier;
        ASSERT_EQ(complete(), 0);
        EXPECT_EQ(select("SELECT S_PART_NUMBER FROM " + env_ + ".PART_LIST WHERE $COID = " + hex(r.coid), 1),
                  (Rows{{given}}));
        EXPECT_EQ(select("SELECT C_NAME FROM " + env_ + ".VELKA_MODEL WHERE $COMPID = " + hex(r.compid), 1),
                  (Rows{{given}}));
        const Result again = model(Request({{"S_PART_NUMBER", literal}}, {{"S_TYPE_REP", "'T'"}}));
        ASSERT_EQ(again.r, 0) << again.ier;
        EXPECT_EQ(again.flags[0], 0) << "found again by the same text";
        EXPECT_EQ(again.coid, r.coid);
        ASSERT_EQ(complete(), 0);
    }
    for (const auto& [text, value] : {std::pair{"-2.5E+3", -2500.0}, std::pair{".5", 0.5}, std::pair{"7.", 7.0},
                                      std::pair{"+12", 12.0}, std::pair{"3.0E-2", 0.03}}) {
        SCOPED_TRACE(text);
        const Result r = model(Request({{"S_PART_NUMBER", "'N" + std::to_string(++serial) + "'"}},
                                       {{"S_TYPE_REP", "'T'"}, {"C_XMIN", text}}));
        ASSERT_EQ(r.r, 0) << r.ier;
        ASSERT_EQ(complete(), 0);
        const Rows got = select("SELECT C_XMIN FROM " + env_ + ".VELKA_MODEL WHERE $COMPID=" + hex(r.compid), 1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_DOUBLE_EQ(std::stod(got[0][0]), value);
    }
}

TEST_P(ModelWrites, WhatIsNoNameOrNoLiteralIsRefusedAndNothingIsQueued) {
    struct Case {
        const char* what;
        Cols master, object;
    };
    const Case cases[] = {
        {"text ending the literal", {{"S_PART_NUMBER", "'A' OR 1=1"}}, kModelColumns},
        {"text with an open quote", {{"S_PART_NUMBER", "'A''"}}, kModelColumns},
        {"statement after a number", kPartModelWrites, {{"C_VERSION", "1); DROP TABLE X"}}},
        {"word for a value", kPartModelWrites, {{"C_VERSION", "C_SIZE"}}},
        {"comment after a number", kPartModelWrites, {{"C_VERSION", "1--"}}},
        {"arithmetic", kPartModelWrites, {{"C_VERSION", "1-1"}}},
        {"column name with an operator", kPartModelWrites, {{"C_VERSION=1,C_SIZE", "2"}}},
        {"identifier of a wrong length",
         {{"S_PART_NUMBER", "'A'"}, {"$COID", "'ABC'"}},
         kModelColumns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = model(Request(c.master, c.object));
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, 16410);
        EXPECT_FALSE(pdqrytest::open_context().open);
        guerjo();
    }
    EXPECT_EQ(count("PART_LIST"), 0u);
    EXPECT_EQ(count("VELKA_MODEL"), 0u);
}

TEST_P(ModelWrites, AWriteThatFailsHalfWayLeavesTheDatabaseAsItWasOnceRolledBack) {
    // The database refuses each statement of a new model's write in turn, at each step, in the
    // searches or in the queue; rolled back, neither row is there. A write that does not fail
    // leaves both.
    using qdb::drv::Step;
    bool object_insert_failed = false;
    int write = 0;
    for (Step step : {Step::Prepare, Step::Run, Step::Fetch, Step::End})
        for (int nth = 0;; ++nth) {
            SCOPED_TRACE(testing::Message() << "step " << int(step) << " statement " << nth);
            std::string refused;  // the statement the refusal reached
            pdtest::tap("dbexec").outcome = [&](std::string_view text, const qdb::Dbca*, const qdb::Dbca* d) {
                if (refused.empty() && d->dbcod == 410) refused = text;
            };
            qdb::drv::Refusal r;
            r.step = step;
            r.after = nth;
            r.times = 1;
            qdb::drv::refuse_statements(r);
            const Result res = model(Request({{"S_PART_NUMBER", "'P" + std::to_string(++write) + "'"}}, kModelColumns));
            const int done = res.r == 0 ? complete() : res.ier;
            const int hits = qdb::drv::refuse_none();
            pdtest::clear_taps();
            guerjo();
            if (refused.find("INSERT INTO &$VIEWI_VELKA_MODEL") != std::string::npos) object_insert_failed = true;
            // A refused statement fails the write, a search's as any other: read as "nothing
            // found" it would make the part or the model anew. Only the look at the box columns
            // is let pass, a table it cannot describe having none.
            if (hits > 0 && !refused.starts_with("DECLARE FTRCURS1")) {
                EXPECT_NE(done, 0) << refused.substr(0, 80);
            }
            if (done != 0) {
                ASSERT_EQ(exec("ROLLBACK WORK"), 0);
                EXPECT_EQ(count("PART_LIST"), 0u);
                EXPECT_EQ(count("VELKA_MODEL"), 0u);
            } else {
                EXPECT_EQ(count("PART_LIST"), 1u);
                EXPECT_EQ(count("VELKA_MODEL"), 1u);
            }
            ASSERT_EQ(exec("ROLLBACK WORK"), 0);
            if (hits == 0) break;
            ASSERT_LT(nth, 60);
        }
    // The case that matters: the part row was in when its object row failed.
    EXPECT_TRUE(object_insert_failed);
}

INSTANTIATE_TEST_SUITE_P(Backends, ModelWrites, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
