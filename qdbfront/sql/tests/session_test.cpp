// The session, linked in: connect from the environment's description (access modules and their
// symbols, the switches of its lines), the refusals of the connect, disconnect and stop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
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

TEST_F(Session, InitStopAndTheUser) {
    dbinit(&d);
    ASSERT_EQ(d.dbcod, 0);
    dbinit(&d);
    EXPECT_EQ(d.dbcod, 0);
    char user[8];
    dbqlmu(user, 8);
    for (char ch : std::string_view(user, 8)) EXPECT_FALSE(ch >= 'a' && ch <= 'z');
    dbstop(&d);
    EXPECT_EQ(d.dbcod, 0);
    dbstop(&d);
    EXPECT_EQ(d.dbcod, 25);
}

}  // namespace
