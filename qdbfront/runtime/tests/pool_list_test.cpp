// Pool listing: the lines of the four listings and their effect on the pools.
#include "qdbfront/runtime/pools.h"
#include "qdbfront/runtime/tests/fixture.h"

using namespace qdbtest;

namespace {

// Fills small pools, lets the listing routines print them into a Capture, and compares the lines
// whole or by position. Listing is not a pure read: it moves a pool's sequential position and can
// even drop the pool, so the tests go on to use the pools after the listing. The trace level,
// which decides how many lines the whole-registry listing prints, is shared state outside the
// fixture.
class PoolList : public PoolRegistry {
protected:
    // One test raises the trace level to 1. Resetting it here rather than in that test keeps the
    // extra lines out of later tests even when an assertion ends the test early.
    void TearDown() override {
        PoolRegistry::TearDown();
        qdb::areas().dbtrac.level = 0;
    }
    // The printed lines without their trailing blanks.
    static std::vector<std::string> trimmed(const Capture& c) {
        std::vector<std::string> out;
        for (auto s : c.texts()) {
            // The width is checked before the blanks are cut, so each printed line must be padded
            // to exactly 80 columns.
            EXPECT_EQ(s.size(), 80u);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            out.push_back(s);
        }
        return out;
    }
};

const std::string kStars(80, '*'), kEq(80, '=');
const std::string kScale = "|---+----1----+----2----+----3----+----4----+----5----+----6----+----7----+----8";


TEST_F(PoolList, WholeRegistryAtLevelZero) {
    pool("ONE", {{"N", "v"}});
    Capture cap;
    dbsvpp("MYPROG", 6);
    const auto l = trimmed(cap);
    // The used length of 10 is 4 for the pool itself, 2 + 1 for the name N and 2 + 1 for the value
    // v.
    const std::vector<std::string> want = {
        "**MYPROG" + std::string(72, '*'), " START OF POOL DUMP :", kStars, " NUMBER OF POOLS =           1",
        " CURRENT POOLS:", "", kEq, "  POOL NO : 1", kEq, " LENGTH USED          =          10(C*1)",
        " NUMBER OF SYMB. VAR. =           1", " POOL TYPE            = ----",
        " POOL NAME            = ONE", kEq, "", " N<", " v<", kScale, "  END EDITION OF POOL NO : 1", "", kEq,
        " END OF POOL DUMP", kStars};
    EXPECT_EQ(l, want);
    // Listed to the end: a sequential fetch answers the end at once.
    char id[64], v[8];
    const int lm = 8;
    int li = 0, lr = 0, rc = 0;
    dbswfe(P("ONE").data(), id, &li, v, &lm, &lr, &rc, 27, 64, 8);
    EXPECT_EQ(rc, 774);
    // Going back puts the position before the first variable again, so the same fetch that has
    // just answered 774 now succeeds.
    dbswbk(P("ONE").data(), &rc, 27);
    dbswfe(P("ONE").data(), id, &li, v, &lm, &lr, &rc, 27, 64, 8);
    EXPECT_EQ(rc, 0);
}

TEST_F(PoolList, EmptyRegistryAndNotInitialised) {
    Capture cap;
    // The program name is printed at the length given, blanks included: 2 stars, 6 characters and
    // 72 stars fill the 80 columns.
    dbsvpp("P     ", 6);
    EXPECT_EQ(trimmed(cap), (std::vector<std::string>{"**P     " + std::string(72, '*'), " START OF POOL DUMP :", kStars,
                                                      " NUMBER OF POOLS =           0", " END OF POOL DUMP", kStars}));
    dbsvpe();
    // Overwriting the mark makes the registry count as not initialised. The listing then prints a
    // single line and answers 775 without looking for the pool.
    std::memcpy(qdb::pools::registry().mark, "$$$$", 4);
    cap.lines.clear();
    int rc = 0;
    dbsvpr(P("X").data(), &rc, 27);
    EXPECT_EQ(rc, 775);
    EXPECT_EQ(cap.lines.size(), 1u);
    // The registry is initialised again so that the fixture's TearDown does not meet the
    // overwritten mark.
    dbsvpi();
}

TEST_F(PoolList, MarkedValuePieces) {
    struct Case {
        std::size_t len;
        std::vector<std::string> lines;
    };
    // A line holds one blank and 79 characters, and the closing "<" needs a column of its own. A
    // value of 79 therefore fills its line and pushes the mark alone onto the next, while 80
    // leaves one V to stand before the mark.
    for (const Case& c : {Case{79, {" " + std::string(79, 'V'), " <"}}, Case{80, {" " + std::string(79, 'V'), " V<"}},
                          Case{1, {" V<"}}}) {
        pool("M", {{"N", std::string(c.len, 'V')}});
        Capture cap;
        int rc = 0;
        dbsvpr(P("M").data(), &rc, 27);
        EXPECT_EQ(rc, 0);
        const auto l = trimmed(cap);
        const auto it = std::find(l.begin(), l.end(), " N<");
        ASSERT_NE(it, l.end());
        EXPECT_EQ(std::vector<std::string>(it + 1, it + 1 + static_cast<std::ptrdiff_t>(c.lines.size())), c.lines) << c.len;
        // The pool is dropped in each round because the next round creates one of the same name.
        dbswdr(P("M").data(), &rc, 27);
    }
}

TEST_F(PoolList, PlainLayoutAndAllLines) {
    // The plain layout has 80 characters to a line and no closing mark. The 160 characters of N
    // make exactly two full lines with no empty third, and the 81 of O make one full line and a
    // rest of one.
    pool("PL", {{"N", std::string(160, 'V')}, {"O", std::string(81, 'W')}});
    Capture cap;
    int rc = 0;
    dbsvp1(P("PL").data(), "HEAD", &rc, 27, 4);
    const auto l = trimmed(cap);
    EXPECT_EQ(l[0], "**DBSVP1" + std::string(72, '*'));
    EXPECT_EQ(l[1], "* HEAD" + std::string(73, ' ') + "*");
    EXPECT_EQ(l[4], " " + qdb::fixed(" =-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=", 40));
    EXPECT_EQ(l[5].substr(0, 24), " STORAGE ADRESS       = ");
    // The stamp is printed as 16 hexadecimal digits. The first word is the text TIME; the second
    // is read from the descriptor because it depends on how many changes have gone before.
    EXPECT_EQ(l[13], " TIMESTAMP LAST MOD.  = 54494D45" + qdb::fmt_i(0, 0).substr(0, 0) +
                         [] {
                             char b[9];
                             std::snprintf(b, sizeof b, "%08X", host::load_be32(qdb::pools::descriptor(1).stamp + 4));
                             return std::string(b);
                         }());
    EXPECT_EQ(l[16], kEq);
    EXPECT_EQ(l[17], " N");
    EXPECT_EQ(l[18], std::string(80, '-'));
    EXPECT_EQ(l[19], std::string(80, 'V'));
    EXPECT_EQ(l[20], std::string(80, 'V'));
    EXPECT_EQ(l[21], kEq);
    EXPECT_EQ(l[24], std::string(80, 'W'));
    // The rest that does not fill a line is printed behind one blank, unlike the full lines.
    EXPECT_EQ(l[25], " W");
    EXPECT_EQ(l[26], kEq);
    dbsvp1(P("pl").data(), "HEAD", &rc, 27, 4);
    EXPECT_EQ(rc, 762);  // the case of letters counts
}

TEST_F(PoolList, TheErrorLogIsDroppedAfterItsListing) {
    pool("$LOG_PIRATE", {{"SYSID001", "     350DBTEST"}});
    Capture cap;
    int rc = 0;
    dbsvpr(P("$LOG_PIRATE").data(), &rc, 27);
    EXPECT_EQ(rc, 0);
    const auto l = trimmed(cap);
    // The value has five leading blanks and is printed behind one more, which makes the six
    // expected here.
    EXPECT_NE(std::find(l.begin(), l.end(), "      350DBTEST<"), l.end());
    dbsvpr(P("$LOG_PIRATE").data(), &rc, 27);
    EXPECT_EQ(rc, 762);
}

TEST_F(PoolList, WholeRegistryWithAllLines) {
    qdb::areas().dbtrac.level = 1;
    pool("A", {});
    pool("B", {{"K", "v"}});
    Capture cap;
    int rc = 0;
    dbsvpn("ALL POOLS", &rc, 9);
    const auto l = trimmed(cap);
    // The offsets differ from run to run, so the expected line is built from the live registry.
    EXPECT_EQ(l[8], " ALLOCATION OFFSET   = " + qdb::fmt_i(qdb::pools::registry().off_words, 11) + "(I*4)" +
                        qdb::fmt_i(qdb::pools::registry().off_chars, 11) + "(C*1)");
    EXPECT_EQ(l[12], " CUR NUMBER OF POOLS =           2");
    EXPECT_EQ(l[13].substr(0, 23), " TABLE ADRESS        = ");
    // Neither pool was declared with a type, and the empty pool A is listed like the other, hence
    // two of each line.
    EXPECT_EQ(std::count(l.begin(), l.end(), " POOL TYPE            = ----"), 2);
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](auto& s) { return s.starts_with(" SYMBOLIC VARIABLES AREA"); }), 2);
    EXPECT_EQ(l.back(), kStars);
}

}  // namespace
