// The session, linked in: connect from the environment's description (access modules and their
// symbols, the switches of its lines), the refusals of the connect, disconnect and stop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

std::string f(std::string_view s, std::size_t n) { return qdb::fixed(s, n); }

int fetch_calls = 0;
int symbols_declared = 1;
extern "C" int fake_fetch(void* a, void*, void*) {
    ++fetch_calls;
    *static_cast<int*>(a) = 77;
    return 0;
}
extern "C" int fake_dbentry(int* count, char* symbols, char* entries, std::size_t, std::size_t) {
    *count = symbols_declared;
    for (int i = 0; i < std::min(symbols_declared, 200); ++i) {
        qdb::put_fixed(symbols + 18 * i, 18, i == 0 ? "DBLSFE" : "SYM" + std::to_string(i));
        qdb::put_fixed(entries + 8 * i, 8, "MYFE");
    }
    return 0;
}

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("qdbsess_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ::setenv("VLK_DB", ("sqlite:" + (dir_ / "db.sqlite").string()).c_str(), 1);
        // The driver opens only a database that is there: an empty file is a new one.
        if (!std::filesystem::exists(dir_ / "db.sqlite")) std::fclose(std::fopen((dir_ / "db.sqlite").c_str(), "w"));
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text(
            "[VLKQLM]\n"
            "VLKQLM.DBCONN.E1.MODULE1 STRING ACCMOD\n"
            "VLKQLM.DBCONN.E1.FAS STRING NO\n"
            "VLKQLM.DBCONN.E2.RULESET STRING R\n"
            "VLKQLM.DBCONN.BADSH.SHELLV STRING X\n"
            "VLKQLM.DBCONN.BADMOD.MODULE STRING NOSUCHMD\n"
            "VLKQLM.DBCONN.DBMINI.RULESET STRING R\n"));
        host::binder::register_routine("ACCMOD", "DBENTRY", reinterpret_cast<void*>(&fake_dbentry));
        host::binder::register_routine("ACCMOD", "MYFE", reinterpret_cast<void*>(&fake_fetch));
        symbols_declared = 1;
        fetch_calls = 0;
    }
    void TearDown() override {
        dbdisc(&d);
        host::binder::unregister_module("ACCMOD");
        host::decl::reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    int connect(const char* env) {
        dbconn(f(env, 8).data(), &d, 8);
        return d.dbcod;
    }
    qdb::Dbca d{};
    std::filesystem::path dir_;
};

TEST_F(Session, ConnectLoadsTheAccessModulesAndAppliesTheLines) {
    int a = 0, b = 0, c = 0;
    {
        std::vector<std::string> lines;
        auto prev = qdb::set_output_sink([&](int, std::string_view l) {
            lines.emplace_back(l);
            return true;
        });
        dblsfe(&a, &b, &c);
        qdb::set_output_sink(std::move(prev));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "WARNING: SYMBOL DICTIONARY NOT INITIALIZED !");
        EXPECT_EQ(lines[1], "** SYMBOL NOT FOUND = DBLSFE");
        EXPECT_EQ(fetch_calls, 0);
    }
    ASSERT_EQ(connect("E1"), 0);
    int fas = -1;
    dbnfas(&fas);
    EXPECT_EQ(fas, 0);
    dblsfe(&a, &b, &c);
    EXPECT_EQ(fetch_calls, 1);
    EXPECT_EQ(a, 77);
    char entry[8], module[8], library[8];
    const int six = 6, nineteen = 19;
    EXPECT_EQ(dbcall("DBLSFE", &six, entry, module, library, 6, 8, 8, 8), 0);
    EXPECT_EQ(std::string(module, 8), f("ACCMOD", 8));
    EXPECT_EQ(std::string(library, 8), f("STEPLIB", 8));
    EXPECT_EQ(dbcall("DBLSFE", &nineteen, entry, module, library, 6, 8, 8, 8), 1);
    // A program called by its number with the whole argument list.
    int number = 0, ier = 0;
    EXPECT_EQ(dbpgad(f("NOSUCH", 18).data(), &number, &ier, 18), 1);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(dbpgad(f("DBLSFE", 18).data(), &number, &ier, 18), 0);
    int first = 0;
    void* x = nullptr;
    const int zero = 0;
    dbdaex(&zero);
    dbpgex(&first, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x,
           x, x, x, x, x, x, x, x, x, x, x);
    EXPECT_EQ(first, 0);
    dbdaex(&number);
    dbpgex(&first, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x,
           x, x, x, x, x, x, x, x, x, x, x);
    EXPECT_EQ(first, 77);
    EXPECT_EQ(fetch_calls, 2);
    // The same environment again: nothing new; another one: 70.
    EXPECT_EQ(connect("E1"), 0);
    EXPECT_EQ(connect("E2"), 70);
    dbdisc(&d);
    dbnfas(&fas);
    EXPECT_EQ(fas, 1);
    EXPECT_EQ(dbcall("DBLSFE", &six, entry, module, library, 6, 8, 8, 8), 1);
    ASSERT_EQ(connect("E2"), 0);
}

TEST_F(Session, RefusedConnects) {
    EXPECT_EQ(connect("NOENV"), 71);
    EXPECT_EQ(connect("BADSH"), 76);
    EXPECT_EQ(connect("BADMOD"), 72);
    symbols_declared = 201;
    EXPECT_EQ(connect("E1"), 72);
    const int six = 6;
    char entry[8], module[8], library[8];
    EXPECT_EQ(dbcall("DBLSFE", &six, entry, module, library, 6, 8, 8, 8), 1);
    symbols_declared = 1;
    EXPECT_EQ(connect("E1"), 0);
}

// Init twice, the user in upper case, stop, and a second stop refused; what went wrong, or "".
std::string init_stop_and_the_user() {
    std::string wrong;
    const auto expect = [&](bool ok, const std::string& what) {
        if (!ok) wrong += what + "\n";
    };
    qdb::Dbca d{};
    dbinit(&d);
    expect(d.dbcod == 0, "first DBINIT: " + std::to_string(d.dbcod));
    dbinit(&d);
    expect(d.dbcod == 0, "second DBINIT: " + std::to_string(d.dbcod));
    char user[8];
    dbqlmu(user, 8);
    for (char ch : std::string_view(user, 8)) expect(!(ch >= 'a' && ch <= 'z'), "user in lower case");
    dbstop(&d);
    expect(d.dbcod == 0, "first DBSTOP: " + std::to_string(d.dbcod));
    dbstop(&d);
    expect(d.dbcod == 25, "second DBSTOP: " + std::to_string(d.dbcod));
    return wrong;
}

// The module's entries, for its own session beside the linked one.
using Entry = int(qdb::Dbca*);
using SvWr = int(char*, const char*, const int*, const char*, const int*, qdb::Dbca*, std::size_t, std::size_t,
                 std::size_t);
using SvRe = int(char*, const char*, const int*, char*, const int*, int*, qdb::Dbca*, std::size_t, std::size_t,
                 std::size_t);
const host::Bound<Entry> m_dbinit{"QDBFRONT", "DBINIT"}, m_dbdisc{"QDBFRONT", "DBDISC"}, m_dbstop{"QDBFRONT", "DBSTOP"};
const host::Bound<SvWr> m_dbsvwr{"QDBFRONT", "DBSVWR"};
const host::Bound<SvRe> m_dbsvre{"QDBFRONT", "DBSVRE"};

// A variable of the module's pool $GLOBAL written or read; the outcome in d.
int global_write(const std::string& name, const std::string& value, qdb::Dbca& d) {
    std::string pool = f("$GLOBAL", 27);
    const int ln = int(name.size()), lv = int(value.size());
    m_dbsvwr(pool.data(), name.data(), &ln, value.data(), &lv, &d, 27, name.size(), value.size());
    return d.dbcod;
}
std::string global_read(const std::string& name, qdb::Dbca& d) {
    std::string pool = f("$GLOBAL", 27), value(1024, ' ');
    const int ln = int(name.size()), lm = 1024;
    int lr = 0;
    m_dbsvre(pool.data(), name.data(), &ln, value.data(), &lm, &lr, &d, 27, name.size(), value.size());
    return value.substr(0, std::size_t(std::clamp(lr, 0, lm)));
}

// Runs a check in a process of its own (what went wrong goes to its error output). A stop ends the
// front end's whole storage class for the process, and this program holds two copies of the front
// end, the linked routines and the module, each with its own pools in that class: a stop of one in
// this process would pull the storage from under the other.
void apart(const std::function<std::string()>& check) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string wrong = check();
            std::fputs(wrong.c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(Session, InitStopAndTheUser) { apart(init_stop_and_the_user); }

// The module's session in this program keeps its pools of symbolic variables in the same storage
// class as the linked one: the stop of the linked session must leave them as they were.
TEST_F(Session, StopOfTheLinkedSessionLeavesTheModulesPools) {
    ASSERT_EQ(m_dbinit(&d), 0);
    ASSERT_EQ(d.dbcod, 0);
    m_dbdisc(&d);
    ASSERT_EQ(global_write("KEPT", "abc", d), 0);

    apart(init_stop_and_the_user);

    // A value larger than the pool's room makes the pool's area grow from its handle.
    EXPECT_EQ(global_write("GROWN", std::string(1000, 'g'), d), 0);
    EXPECT_EQ(global_read("KEPT", d), "abc");
    EXPECT_EQ(d.dbcod, 0);
}

// Stop and init again in the module alone, as the product runs them: the pools start afresh and
// grow from storage of their own.
TEST_F(Session, ModuleStopAndInitStartThePoolsAfresh) {
    apart([] {
        std::string wrong;
        qdb::Dbca d{};
        m_dbinit(&d);
        if (d.dbcod != 0) return "DBINIT: " + std::to_string(d.dbcod);
        m_dbdisc(&d);
        if (global_write("KEPT", "abc", d) != 0) wrong += "first write: " + std::to_string(d.dbcod) + "\n";
        m_dbstop(&d);
        if (d.dbcod != 0) wrong += "DBSTOP: " + std::to_string(d.dbcod) + "\n";
        m_dbinit(&d);
        if (d.dbcod != 0) wrong += "second DBINIT: " + std::to_string(d.dbcod) + "\n";
        m_dbdisc(&d);
        if (global_write("GROWN", std::string(1000, 'g'), d) != 0)
            wrong += "write after the new init: " + std::to_string(d.dbcod) + "\n";
        if (global_read("GROWN", d) != std::string(1000, 'g') || d.dbcod != 0)
            wrong += "read after the new init: " + std::to_string(d.dbcod) + "\n";
        if (const std::string v = global_read("KEPT", d); !v.empty() || d.dbcod != 769)
            wrong += "the variable of the stopped session: '" + v + "' " + std::to_string(d.dbcod) + "\n";
        return wrong;
    });
}

}  // namespace
