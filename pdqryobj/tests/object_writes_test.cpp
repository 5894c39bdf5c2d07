// Object writes on a real database (SQLite, and PostgreSQL beside the private server of
// scripts/pg): part and object rows made, found again and updated, texts stored as given, texts
// that are no literal refused, and a failing statement that leaves no part without its object.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/tests/global_pool.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdqryobj/tests/object_write_request.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

const host::Bound<decltype(dmggwm)> gwm{"PDQRYOBJ", "DMGGWM"};
const host::Bound<decltype(dmgric)> gric{"PDQRYOBJ", "DMGRIC"};
const host::Bound<int(const char*, void*, std::size_t)> statement{"PDSQLCOR", "DMEXEC"};


using objtest::Cols, objtest::Request, objtest::Result, objtest::Rows, objtest::hex, objtest::pad;

class ObjectWrites : public qdbtest::Connected {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        host::journal::reset();
        host::dm::reset();
        guerjo();
        QDB_CONNECT("CREATE TABLE &ENV.DOC_TABLE ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
                    "S_DOC_NAME VARCHAR(40), C_NOTE VARCHAR(80));\n");
        env8_ = pad(env_, 8);
    }
    void TearDown() override {
        pdtest::clear_taps();
        // The view macros name this test's environment.
        for (const char* table : {"PART_LIST", "VELKA_MODEL", "DOC_TABLE"})
            for (const char* m : {"S", "U", "I", "D"}) pdtest::GlobalPool::forget(std::string("$VIEW") + m + "_" + table);
        close_session();
        host::dm::reset();
        host::journal::reset();
        guerjo();
    }

    Result model(const Request& q, const std::string& master = "PART_LIST", const std::string& object = "VELKA_MODEL") {
        Result res;
        const int m = 3;
        const std::string mt = pad(master, 18), ot = pad(object, 18), store = pad("B", 8), place = pad("LF00001", 263);
        res.r = gwm(&m, &q.nmas, &q.nobj, q.names.data(), q.texts.data(), env8_.data(), mt.data(), ot.data(),
                    store.data(), place.data(), res.flags, res.coid.data(), res.compid.data(), &pair_, &res.ier, 18,
                    512, 8, 18, 18, 8, 263, 8, 8);
        EXPECT_EQ(res.r != 0, res.ier != 0);
        return res;
    }

    int exec(const std::string& s) { return statement(s.data(), &pair_, s.size()); }

    // The rows of a select, each column as text ("<null>" for a null).
    Rows rows(const std::string& select, int columns) { return objtest::rows(&pair_, select, columns); }
    std::size_t count(const std::string& table) { return rows("SELECT $COID FROM " + env_ + "." + table, 1).size(); }

    std::string env8_;
    pdsql::ErrorPair pair_{};
};

const Cols kPart = {{"S_PART_NUMBER", "'A-100'"}};
const Cols kModel = {{"S_TYPE_REP", "'CATPART'"}, {"C_VERSION", "3"}};

TEST_P(ObjectWrites, AModelIsWrittenThenFoundAgainByItsSignificantColumns) {
    const Request q(kPart, kModel);
    const Result first = model(q);
    ASSERT_EQ(first.r, 0) << first.ier;
    EXPECT_EQ((std::vector<int>{first.flags[0], first.flags[1], first.flags[2], first.flags[3]}),
              (std::vector<int>{1, 1, 1, 1}));
    // The caller's arrays stay as they were: the nickname goes only into the write.
    EXPECT_EQ(q.names.substr(3 * 18, 18), std::string(18, '#'));

    const auto part = rows("SELECT $COID, $COMPID, S_PART_NUMBER FROM " + env_ + ".PART_LIST", 3);
    ASSERT_EQ(part.size(), 1u);
    EXPECT_EQ(part[0], (std::vector<std::string>{first.coid, "00000000", "A-100"}));
    const auto obj = rows("SELECT $COID, $COMPID, S_TYPE_REP, C_VERSION, C_NICKNAME FROM " + env_ + ".VELKA_MODEL", 5);
    ASSERT_EQ(obj.size(), 1u);
    EXPECT_EQ(obj[0], (std::vector<std::string>{first.coid, first.compid, "CATPART", "3", "A-100"}));

    // The long-field write that follows learns the table and kind of this write.
    int i = 0;
    std::string kind(8, ' '), text(8, ' '), id(8, ' '), owner(8, ' '), table = pad("recup du catab", 27);
    char c8[8], d8[8];
    EXPECT_EQ(gric(&i, &i, &i, &i, kind.data(), &i, text.data(), c8, d8, id.data(), owner.data(), table.data(), &i, 8, 8,
                   8, 8, 8, 8, 27),
              0);
    EXPECT_EQ(table, pad("VELKA_MODEL", 27));
    EXPECT_EQ(kind, "WRTMODEL");

    // Again with a changed attribute: the same rows, updated.
    const Result again = model(Request(kPart, {{"S_TYPE_REP", "'CATPART'"}, {"C_VERSION", "4"}}));
    ASSERT_EQ(again.r, 0) << again.ier;
    EXPECT_EQ((std::vector<int>{again.flags[0], again.flags[1], again.flags[2], again.flags[3]}),
              (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(again.coid, first.coid);
    EXPECT_EQ(again.compid, first.compid);
    EXPECT_EQ(rows("SELECT C_VERSION FROM " + env_ + ".VELKA_MODEL", 1), (std::vector<std::vector<std::string>>{{"4"}}));

    // Another representation of the same part: a second object under the one part.
    const Result other = model(Request(kPart, {{"S_TYPE_REP", "'DRAWING'"}, {"C_NICKNAME", "NULL"}}));
    ASSERT_EQ(other.r, 0) << other.ier;
    EXPECT_EQ((std::vector<int>{other.flags[0], other.flags[1]}), (std::vector<int>{0, 1}));
    EXPECT_EQ(other.coid, first.coid);
    EXPECT_NE(other.compid, first.compid);
    EXPECT_EQ(count("PART_LIST"), 1u);
    EXPECT_EQ(rows("SELECT C_NICKNAME FROM " + env_ + ".VELKA_MODEL WHERE S_TYPE_REP = 'DRAWING'", 1),
              (std::vector<std::vector<std::string>>{{"<null>"}}));
}

TEST_P(ObjectWrites, TextsAreStoredAsGiven) {
    for (const char* given : {"O'HARA", "50% OFF", "&$VIEWS_PART_LIST", "$COID", "A;B--C", "X'41'"}) {
        SCOPED_TRACE(given);
        std::string literal = "'";
        for (const char* c = given; *c; ++c) literal += *c == '\'' ? std::string("''") : std::string(1, *c);
        literal += "'";
        const Result r = model(Request({{"S_PART_NUMBER", literal}}, {{"S_TYPE_REP", "'T'"}, {"C_NAME", literal}}));
        ASSERT_EQ(r.r, 0) << r.ier;
        EXPECT_EQ(rows("SELECT S_PART_NUMBER FROM " + env_ + ".PART_LIST WHERE $COID = X'" + [&] {
                           std::string h;
                           for (unsigned char b : r.coid) h += "0123456789ABCDEF"[b >> 4], h += "0123456789ABCDEF"[b & 15];
                           return h;
                       }() + "'",
                       1),
                  (std::vector<std::vector<std::string>>{{given}}));
        const Result again = model(Request({{"S_PART_NUMBER", literal}}, {{"S_TYPE_REP", "'T'"}}));
        ASSERT_EQ(again.r, 0) << again.ier;
        EXPECT_EQ(again.flags[0], 0) << "found again by the same text";
        EXPECT_EQ(again.coid, r.coid);
    }
}

TEST_P(ObjectWrites, NumbersAreStoredAsGiven) {
    for (const auto& [text, value] : {std::pair{"-2.5E+3", -2500.0}, std::pair{".5", 0.5}, std::pair{"7.", 7.0},
                                      std::pair{"+12", 12.0}, std::pair{"3.0E-2", 0.03}}) {
        SCOPED_TRACE(text);
        const Result r = model(Request({{"S_PART_NUMBER", std::string("'N") + text + "'"}},
                                       {{"S_TYPE_REP", "'T'"}, {"C_XMIN", text}}));
        ASSERT_EQ(r.r, 0) << r.ier;
        const Rows got = rows("SELECT C_XMIN FROM " + env_ + ".VELKA_MODEL WHERE $COMPID=" + hex(r.compid), 1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_DOUBLE_EQ(std::stod(got[0][0]), value);
    }
}

TEST_P(ObjectWrites, WhatIsNoNameOrNoLiteralIsRefusedAndNothingIsWritten) {
    struct Case {
        const char* what;
        Cols master, object;
    };
    const Case cases[] = {
        {"text ending the literal", {{"S_PART_NUMBER", "'A' OR 1=1"}}, kModel},
        {"text with an open quote", {{"S_PART_NUMBER", "'A''"}}, kModel},
        {"statement after a number", {{"S_PART_NUMBER", "'A'"}}, {{"C_VERSION", "1); DROP TABLE X"}}},
        {"word for a value", {{"S_PART_NUMBER", "'A'"}}, {{"C_VERSION", "C_SIZE"}}},
        {"comment after a number", {{"S_PART_NUMBER", "'A'"}}, {{"C_VERSION", "1--"}}},
        {"arithmetic", {{"S_PART_NUMBER", "'A'"}}, {{"C_VERSION", "1-1"}}},
        {"column name with an operator", {{"S_PART_NUMBER", "'A'"}}, {{"C_VERSION=1,C_SIZE", "2"}}},
        {"identifier of a wrong length", {{"S_PART_NUMBER", "'A'"}, {"$COID", "'ABC'"}}, kModel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = model(Request(c.master, c.object));
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, 16410);
        guerjo();
    }
    EXPECT_EQ(count("PART_LIST"), 0u);
    EXPECT_EQ(count("VELKA_MODEL"), 0u);
    const Result bad_table = model(Request(kPart, kModel), "PART_LIST;", "VELKA_MODEL");
    EXPECT_EQ(bad_table.ier, 16410);
    guerjo();
}

TEST_P(ObjectWrites, AFailingStatementLeavesNoPartWithoutItsObject) {
    // Each statement of a new model's write fails in turn; afterwards the part has its object
    // row, or neither row is there.
    bool object_insert_failed = false;
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        int seen = 0;
        bool hit = false;
        pdtest::Tap& t = pdtest::tap("dbexec");
        t.skip_if = [&](std::string_view text) {
            const bool ours = text.find("CURS1") != std::string_view::npos ||
                              text.find("&$VIEW") != std::string_view::npos;
            hit = ours && ++seen == nth;
            if (hit && text.find("INSERT INTO &$VIEWI_VELKA_MODEL") != std::string_view::npos)
                object_insert_failed = true;
            return hit;
        };
        t.outcome = [&](std::string_view, qdb::Dbca* s, qdb::Dbca* d) {
            if (hit) s->dbcod = d->dbcod = 9900;
            hit = false;
        };
        const Result r = model(Request({{"S_PART_NUMBER", "'P" + std::to_string(nth) + "'"}}, kModel));
        pdtest::clear_taps();
        guerjo();
        const std::size_t parts = count("PART_LIST"), objects = count("VELKA_MODEL");
        EXPECT_EQ(parts, objects);
        EXPECT_EQ(parts, r.r == 0 ? 1u : 0u);
        if (seen < nth) break;
        exec("DELETE FROM " + env_ + ".VELKA_MODEL");
        exec("DELETE FROM " + env_ + ".PART_LIST");
        ASSERT_LT(nth, 40);
    }
    // The case that matters: the part row was in when its object row failed.
    EXPECT_TRUE(object_insert_failed);
}

TEST_P(ObjectWrites, ModelCountsOutOfRangeAreRefused) {
    for (const auto& [nmas, nobj] : {std::pair{0, 1}, std::pair{1, -1}, std::pair{-5, 0}}) {
        Request q(kPart, kModel);
        q.nmas = nmas;
        q.nobj = nobj;
        const Result r = model(q);
        EXPECT_EQ(r.ier, 16267) << nmas << " " << nobj;
        guerjo();
    }
    EXPECT_EQ(count("PART_LIST"), 0u);
}

TEST_P(ObjectWrites, TheProductStructurePartnerLearnsTheWrittenModel) {
    std::string message, payload;
    host::dm::set_partner("ZPRBOMDA", [&](std::string_view m, std::string_view p) -> std::optional<std::string> {
        message = m;
        payload = p;
        return std::string();
    });
    const Result r = model(Request(kPart, kModel));
    ASSERT_EQ(r.r, 0) << r.ier;
    EXPECT_EQ(qdbtest::trimmed(message), "ZPRWRREP");
    EXPECT_EQ(payload, std::string("\0\0\0\1", 4) + r.coid + r.compid);
    // Without the partner the write stands all the same.
    host::dm::reset();
    const Result alone = model(Request({{"S_PART_NUMBER", "'B'"}}, kModel));
    EXPECT_EQ(alone.r, 0);
    EXPECT_EQ(alone.ier, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ObjectWrites, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
