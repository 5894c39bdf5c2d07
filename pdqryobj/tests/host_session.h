/*
 * Gives tests a live session in which host routines can be called and the stored rows read back.
 * The base class is handed callables that execute, connect and disconnect through the host's bound
 * routines. A derived fixture calls open from its SetUp: it clears state kept by the process,
 * creates the tables and prepares pair_ and env8_, on which exec, rows and the tests' own calls
 * then rely. TearDown closes the session first and then clears the same state again, so that
 * nothing passes to the next test.
 */
#pragma once
// A data-management session opened as the host opens it (its owner check makes environments
// current), on SQLite or PostgreSQL (the test's parameter), with rows read back by their
// identifiers through the executor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdqryobj/tests/fixed_texts.h"
#include "host/dbdriver/tests/driver_fixture.h"
#include "qdbfront/sql/tests/session_fixture.h"

namespace pdqtest {

using qdb::Dbca;

inline const host::Bound<int(const char*, Dbca*, Dbca*, std::size_t)> layer_exec{"QDBFRONT", "DBEXEC"};
// Takes the two areas as one block of memory, where layer_exec takes a pointer for each.
inline const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};
inline const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t,
                             std::size_t)>
    dmlabw{"PDSQLCOR", "DMLABW"};
inline const host::Bound<int(const char*, void*, std::size_t)> dmlabd{"PDSQLCOR", "DMLABD"};
inline const host::Bound<int(const char*, const int*, int*, std::size_t)> gdidba{"PDHOSTIF", "GDIDBA"};
inline const host::Bound<int(char*, int*, std::size_t)> gdedba{"PDHOSTIF", "GDEDBA"};

class HostSession : public qdbtest::ConnectedSession {
protected:
    HostSession()
        : ConnectedSession([](const char* s, Dbca* a, Dbca* d, std::size_t n) { return layer_exec(s, a, d, n); },
                           [](const char* env, Dbca* ca, std::size_t n) {
                               *ca = Dbca{};
                               const int roll = 1;
                               int ier = 0;
                               gdidba(env, &roll, &ier, n);
                               // The host's code is handed on in dbcod; the return value is 0 even
                               // when the connection fails.
                               ca->dbcod = ier;
                               return 0;
                           },
                           [](Dbca* a) {
                               char db[8];
                               int ier = 0;
                               gdedba(db, &ier, 8);
                               a->dbcod = ier;
                               return 0;
                           }) {}

    // schema: the tables of the test, in the dialect ("&ENV" for the environment's owner); decl:
    // more lines of the declarations under "VLKQLMA".
    void open(const std::string& schema, const std::string& decl = "") {
        host::journal::reset();
        guerjo();
        host::dm::reset();
        host::dmdict::reset();
        open_session("R", "rw", "CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n" + schema,
                     "[VLKQLMA]\n" + decl);
        // A skip or fatal failure inside open_session returns only from that function, so it has
        // to be asked for here. A derived SetUp that goes on after open has to ask again.
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
        // pair_ is two areas of 720 bytes side by side, each starting with the mark "DBCA"; dmexec
        // receives the whole block.
        std::memcpy(pair_, "DBCA", 4);
        std::memcpy(pair_ + 720, "DBCA", 4);
        host::dmdict::set_environment("VELKA", env_);
        exec("INSERT INTO " + env_ + ".CONAME ($COID, S_CONAME) VALUES ('PRJ00001', '" + env_ + ".')");
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        env8_ = pad(env_, 8);
    }
    void TearDown() override {
        close_session();
        host::dmdict::reset();
        host::dm::reset();
        host::journal::reset();
        guerjo();
    }

    int exec(const std::string& s) { return dmexec(s.data(), pair_, s.size()); }

    // The text columns of the rows of a table whose $COID is coid (all rows when empty), ordered
    // by $COMPID: each row the 8 bytes of $COMPID, then each column's text cut at its width.
    std::vector<std::vector<std::string>> rows(const std::string& table, const std::vector<std::string>& columns,
                                               int width, const std::string& coid = "") {
        std::vector<std::vector<std::string>> out;
        // One entry more than the columns: entry 0 takes $COMPID, and column i sits at entry i +
        // 1.
        qdbtest::Da da(int(columns.size()) + 1);
        da.type(0, 452, 8);
        std::string select = "$COMPID";
        for (std::size_t i = 0; i < columns.size(); ++i) {
            da.type(int(i) + 1, 452, width);
            select += ", " + columns[i];
        }
        const int len = int(qdb::sqlda_size(da.get()->sqln));
        // The label lets FETCH name the descriptor as :ROWS_BACK. It is made with the address of
        // da, which ends with this method, so dmlabd must remove it before the return.
        EXPECT_EQ(dmlabw("DESCRIPTOR", "ROWS_BACK", da.get(), &len, pair_, 10, 9, std::size_t(len)), 0);
        std::string where;
        if (!coid.empty()) {
            where = " WHERE $COID = X'";
            static const char* hex = "0123456789ABCDEF";
            // Written as hex, an identifier with quotes or unprintable bytes cannot break the
            // statement: 'P' is 0x50 and gives "50".
            for (unsigned char c : coid) where += {hex[c >> 4], hex[c & 15]};
            where += "'";
        }
        EXPECT_EQ(exec("DECLARE RB CURSOR FOR SELECT " + select + " FROM " + env_ + "." + table + where +
                       " ORDER BY $COMPID"),
                  0);
        EXPECT_EQ(exec("OPEN RB"), 0);
        while (exec("FETCH RB USING DESCRIPTOR :ROWS_BACK") == 0) {
            std::vector<std::string> row{std::string(reinterpret_cast<const char*>(da.data(0)), 8)};
            for (std::size_t i = 0; i < columns.size(); ++i) {
                // A negative indicator means null, and the data area then holds no value for this
                // row; "<null>" keeps it apart from an empty text.
                if (da.ind(int(i) + 1) < 0) {
                    row.push_back("<null>");
                    continue;
                }
                std::string v(reinterpret_cast<const char*>(da.data(int(i) + 1)), std::size_t(width));
                while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.pop_back();
                row.push_back(v);
            }
            out.push_back(row);
        }
        // Ends the cursor and drops its name, so that the next call can declare RB again.
        exec("CLOSE RB");
        exec("PURGE RB");
        dmlabd("ROWS_BACK", pair_, 9);
        return out;
    }

    std::string env8_;
    char pair_[1440] = {};
};

}  // namespace pdqtest
