// Trace: the variable trace and its bracket, the trace level of a routine, the marker files.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "qdbfront/runtime/pools.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/runtime/tests/fixture.h"

using namespace qdbtest;

namespace {

// Passes one real variable in the first of ten value, name and type triples, and a null value with
// blank name and type in the other nine. The trailing numbers are the lengths of the character
// arguments in order: mode, routine name, then a name and type pair per triple. A changed name or
// type string needs its length changed too.
int trax(const char* mode, int nvar, const void* v1, const char* n1, const char* t1) {
    const void* z = nullptr;
    const char* b = " ";
    return dbtrax(mode, "MYROUT", &nvar, v1, n1, t1, z, b, b, z, b, b, z, b, b, z, b, b, z, b, b, z, b, b, z, b, b,
                  z, b, b, z, b, b, 1, 6, std::strlen(n1), 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
}

}  // namespace

TEST(Trace, VariableTraceFollowsItsSwitch) {
    Capture cap;
    const int x = 7;
    trax("B", 1, &x, "X", "I");
    EXPECT_TRUE(cap.lines.empty());
    dbtron();
    // Switching on traces the call itself. Its BEFORE and AFTER brackets are two lines each, a
    // rule and a header, since there are no arguments.
    ASSERT_EQ(cap.texts().size(), 4u);
    EXPECT_EQ(cap.texts()[1], " ENTRY NAME = \"DBTRON  \" , BEFORE , NB OF ARGS =  0");
    EXPECT_EQ(cap.texts()[3], " ENTRY NAME = \"DBTRON  \" , AFTER  , NB OF ARGS =  0");
    cap.lines.clear();
    trax("B", 1, &x, "X", "I");
    const auto t = cap.texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], " " + std::string(80, '='));
    EXPECT_EQ(t[1], " ENTRY NAME = \"MYROUT  \" , BEFORE , NB OF ARGS =  1");
    EXPECT_EQ(t[2].substr(0, 39), "   ARG ( 1)  = \"X       \" , ADRESS = 0x");
    // The eight hex digits at 39 to 46 are skipped because the address differs from run to run.
    EXPECT_EQ(t[2].substr(47), " , TYPE = INTEGER*4           ");
    EXPECT_EQ(t[3], " 7");
    cap.lines.clear();
    dbtrof();
    trax("A", 1, &x, "X", "I");
    EXPECT_EQ(cap.texts().size(), 4u);  // the two brackets of DBTROF only
}

TEST(Trace, ValuesByType) {
    // Switched on before a Capture exists, so the brackets of DBTRON stay out of the lines counted
    // below.
    dbtron();
    struct Case {
        char type;
        std::size_t lines;  // after the header and the argument line
    };
    std::string v = vc("HELLO", 10);
    std::string order = "SELECT X;rest";
    qdb::Dbca ok, bad;
    dberin(&ok, "T", 1);
    dberin(&bad, "T", 1);
    const int e = 761, one = 1;
    dberd2(&bad, "DBX", &e, &one, std::string(80, 'P').data(), 3, 80);
    const struct {
        const void* var;
        char type;
        std::vector<std::string> tail;
    } cases[] = {
        {v.data(), 'V', {" +", " |", " -", " -"}},  // 7 bytes; the length bytes need digit rows
        {order.data(), ';', {" +", " |"}},
        {&ok, 'D', {" ERROR = 0 *        **        *"}},
        {&bad, 'D', {" ERROR = 761 *DBX     **        *", " +", " |", " -", " -", " +", " |", " -", " -",
                     " SQLCOD = 538976288", " +", " |", " |"}},
        {v.data(), 'Z', {}},
    };
    for (const auto& c : cases) {
        Capture cap;
        const char type[2] = {c.type, 0};
        trax("A", 1, c.var, "V", type);
        const auto t = cap.texts();
        ASSERT_GE(t.size(), 3u);
        std::vector<std::string> tail;
        for (std::size_t i = 3; i < t.size(); ++i) tail.push_back(t[i].size() > 2 && t[i][1] != 'E' && t[i][1] != 'S' ? t[i].substr(0, 2) : t[i]);
        EXPECT_EQ(tail, c.tail) << c.type;
        // The two dots are the length bytes, which do not print.
        if (c.type == 'V') { EXPECT_EQ(t[4].substr(0, 9), " |..HELLO"); }
        // The dump ends with the semicolon, so "rest" does not appear.
        if (c.type == ';') { EXPECT_EQ(t[4].substr(0, 12), " |SELECT X;|"); }
        if (c.type == 'Z') { EXPECT_EQ(t[2].substr(t[2].size() - 20), qdb::fixed("NOTYPE", 20)); }
    }
    dbtrof();
}

TEST(Trace, MoreThanTenVariables) {
    dbtron();
    Capture cap;
    const int x = 1;
    trax("B", 12, &x, "X", "Z");
    const auto t = cap.texts();
    EXPECT_EQ(t[1].substr(t[1].size() - 2), "12");
    // The header gives the count as passed, 12, but ten arguments are listed: 2 + 10 lines, as
    // neither type Z nor a blank type adds value lines.
    EXPECT_EQ(t.size(), 12u);
    dbtrof();
}

TEST(Trace, LevelOfARoutineFromItsParameter) {
    dbsvpi();
    int ier = 0, rc = 0;
    const int ten = 10;
    dbsvpa(&ten, &ier);
    int level = 0;
    dbtqry("DBSUBS", &level, 6);
    EXPECT_EQ(level, -1);  // no pool at all: not found
    dbswcr(qdb::pools::name27("$LOCAL").data(), &rc, 27);
    dbtqry("DBSUBS", &level, 6);
    EXPECT_EQ(level, -1);
    // Leading characters decide: "3x" gives 3, and " 9" gives 0 because the digit behind the blank
    // is not used. A value starting with a letter gives -2, distinct from -1 for not found.
    for (auto [value, want] : {std::pair{"3x", 3}, {" 9", 0}, {"0", 0}, {"A", -2}}) {
        const int li = 6, lv = static_cast<int>(std::strlen(value));
        dbswwr(qdb::pools::name27("$LOCAL").data(), "DBSUBS", &li, value, &lv, &rc, 27, 6, std::strlen(value));
        dbtqry("DBSUBS", &level, 6);
        EXPECT_EQ(level, want) << value;
    }
    dbsvpe();
}

TEST(Trace, MarkerFilesUnderTheHomeDirectory) {
    const char* old = std::getenv("HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards the pointer serves
    // just to tell unset from set.
    const std::string saved = old ? old : "";
    const auto dir = std::filesystem::temp_directory_path() / ("qdbrt_home_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    setenv("HOME", dir.c_str(), 1);
    int flag = -1;
    orlftr(&flag);
    EXPECT_EQ(flag, 0);
    // An empty file is enough; its presence sets the flag.
    std::ofstream(dir / "tracedri") << "";
    orlftr(&flag);
    EXPECT_EQ(flag, 1);
    std::filesystem::remove_all(dir);
    if (old) setenv("HOME", saved.c_str(), 1);
    else unsetenv("HOME");
}
