// The interface's own tables and small services, linked in: symbol dictionary, labels, connection
// options, environment description, token lists and the translation stack, number types, the
// cursor report and the area dump.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

// Gives the fixed-length field the routines expect, filled with blanks. In calls with .data() the
// string is a temporary that lives until the end of the full expression, so the pointer must not
// be kept.
std::string f_tables(std::string_view s, std::size_t n) { return qdb::fixed(s, n); }

// Captures the lines of the output units.
struct Capture {
    std::vector<std::string> lines;
    qdb::OutputSink prev;
    Capture() {
        // The sink holds a pointer to this object, so a Capture must stay in place while it is
        // active.
        prev = qdb::set_output_sink([this](int, std::string_view l) {
            lines.emplace_back(l);
            return true;
        });
    }
    // Puts the previous sink back. Captures that overlap have to end in reverse order, which
    // scopes ensure.
    ~Capture() { qdb::set_output_sink(std::move(prev)); }
};

// The dictionary is shared by the whole process, so tests that fill it call dbesym() at the end.
// Names are placed by hash, and a name whose place is taken goes to a later one.
TEST(SymbolDictionary, HashProbesAndEmptying) {
    EXPECT_EQ(qdb::sql::symbol_hash(f_tables("DBCSFN", 18).data()), 588);
    EXPECT_EQ(qdb::sql::symbol_hash(f_tables("DBENTRY", 18).data()), 95);
    EXPECT_EQ(qdb::sql::symbol_hash(f_tables("ABCDEFGHIJKL", 18).data()), 953);
    char load[8], entry[8];
    // First use: nothing is found.
    EXPECT_EQ(dbgsym(f_tables("DBCSFN", 18).data(), load, entry, 18, 8, 8), 1);
    EXPECT_EQ(dbpsym(f_tables("DBCSFN", 18).data(), f_tables("MODA", 8).data(), f_tables("ENTA", 8).data(), 18, 8, 8), 0);
    // A name already present is refused even when load and entry differ.
    EXPECT_EQ(dbpsym(f_tables("DBCSFN", 18).data(), f_tables("MODB", 8).data(), f_tables("ENTB", 8).data(), 18, 8, 8), 1);
    // Same hash: characters 1-4 and 9-12 sum alike ("DBCS" + "    " against "DBCR" + "   !").
    const std::string twin = f_tables("DBCRXXXX   !", 18);
    // R is one below S, and "!" is one above the blank, so the differences cancel; the XXXX in
    // positions 5 to 8 does not enter the hash. The probe test below depends on this equality,
    // hence ASSERT.
    ASSERT_EQ(qdb::sql::symbol_hash(twin.data()), 588);
    EXPECT_EQ(dbpsym(twin.data(), f_tables("MODT", 8).data(), f_tables("ENTT", 8).data(), 18, 8, 8), 0);
    int k1 = 0, k2 = 0;
    EXPECT_EQ(dbisym(f_tables("DBCSFN", 18).data(), &k1, 18), 0);
    EXPECT_EQ(dbisym(twin.data(), &k2, 18), 0);
    EXPECT_EQ(k1, 588);
    // Place 588 is taken by DBCSFN, so the twin with the same hash lands one further on.
    EXPECT_EQ(k2, 589);
    EXPECT_EQ(dbgsym(twin.data(), load, entry, 18, 8, 8), 0);
    EXPECT_EQ(std::string(load, 8), f_tables("MODT", 8));
    // Places count from 1 to 1000. Numbers outside are refused with 1, while an empty place inside
    // the range is read with 0 and gives blanks.
    EXPECT_EQ(dbqsym(std::array<int, 1>{0}.data(), load, entry, 8, 8), 1);
    EXPECT_EQ(dbqsym(std::array<int, 1>{1001}.data(), load, entry, 8, 8), 1);
    EXPECT_EQ(dbqsym(std::array<int, 1>{5}.data(), load, entry, 8, 8), 0);
    EXPECT_EQ(std::string(load, 8), f_tables("", 8));
    // A full table refuses a new symbol; the wrap-around from 1000 to 1 is taken on the way.
    dbesym();
    int placed = 0;
    for (int i = 0; i < 1000; ++i) placed += dbpsym(f_tables("S" + std::to_string(i), 18).data(), load, entry, 18, 8, 8) == 0;
    EXPECT_EQ(placed, 1000);
    // No place is free now, so the search has to end after one round instead of waiting for an
    // empty place.
    EXPECT_EQ(dbpsym(f_tables("ONE MORE", 18).data(), load, entry, 18, 8, 8), 1);
    int k = 0;
    EXPECT_EQ(dbisym(f_tables("S999", 18).data(), &k, 18), 0);
    dbesym();
    EXPECT_EQ(dbgsym(f_tables("S999", 18).data(), load, entry, 18, 8, 8), 1);
    EXPECT_EQ(dbisym(f_tables("S999", 18).data(), &k, 18), 1);
    // A name not found sets the number to -1, which cannot be mistaken for a place.
    EXPECT_EQ(k, -1);
}

TEST(SymbolDictionary, ListingShowsUsedEntriesInTheirOrder) {
    dbesym();
    ASSERT_EQ(dbpsym(f_tables("DBENTRY", 18).data(), f_tables("HM089", 8).data(), f_tables("ENT1", 8).data(), 18, 8, 8), 0);
    ASSERT_EQ(dbpsym(f_tables("DBCSFN", 18).data(), f_tables("HM070", 8).data(), f_tables("ENT2", 8).data(), 18, 8, 8), 0);
    Capture c;
    dbhdump();
    // The number in front is the place in the dictionary. Nothing collides here, so it equals the
    // hash values 95 and 588 checked in the test before.
    EXPECT_EQ(c.lines, (std::vector<std::string>{" 95 | DBENTRY            | HM089    | ENT1    ",
                                                 " 588 | DBCSFN             | HM070    | ENT2    "}));
    dbesym();
    c.lines.clear();
    dbhdump();
    EXPECT_TRUE(c.lines.empty());
}

// The trace user exit stands in for the site's load.
std::vector<int> exit_seen;
// Keeps the first and the last of the ten arguments; if the list were shifted or cut, one of them
// would differ. The signature must match the call exactly, since the routine is reached through an
// untyped address.
int trace_exit(const int* a1, const int*, const int*, const int*, const int*, const int*, const int*, const int*,
               const int*, const int* a10) {
    exit_seen = {*a1, *a10};
    return 0;
}

// Goes through three stages: no entry in the dictionary, an entry whose load cannot be bound, and
// an entry with a bound routine. The order matters, as exit_seen must stay empty until the third
// stage.
TEST(TraceUserExit, CallsTheRegisteredEntryOrSaysWhyNot) {
    const int one = 1, ten = 10;
    const int* a[10] = {&one, &one, &one, &one, &one, &one, &one, &one, &one, &ten};
    auto call = [&] { dbchtr(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]); };
    Capture c;
    // Starts from an empty dictionary, whatever earlier tests left in it.
    dbesym();
    call();
    EXPECT_EQ(c.lines, (std::vector<std::string>{" WARNING: SYMBOL DICTIONARY NOT INITIALIZED",
                                                 " ** SYMBOL NOT FOUND = DBCHTR  "}));
    // Registered in a load that cannot be bound.
    ASSERT_EQ(dbpsym(f_tables("DBCHTR", 18).data(), f_tables("HMQ01", 8).data(), f_tables("TRCEXIT", 8).data(), 18, 8, 8), 0);
    c.lines.clear();
    call();
    ASSERT_EQ(c.lines.size(), 3u);
    EXPECT_EQ(c.lines[0], " WARNING: HMQ01 LOAD IS NOT CONNECTED");
    EXPECT_EQ(c.lines[1], " ** SYMBOL NOT FOUND = DBCHTR  ");
    // The value of the indicator is not fixed by the test; the line must merely begin this way and
    // show something other than 0.
    EXPECT_EQ(c.lines[2].rfind(" ** ERROR INDICATOR  = ", 0), 0u);
    EXPECT_NE(c.lines[2], " ** ERROR INDICATOR  = 0");
    EXPECT_TRUE(exit_seen.empty());
    // Bound: the exit gets the arguments as received, and nothing is written.
    host::binder::register_routine("HMQ01", "TRCEXIT", reinterpret_cast<void*>(&trace_exit));
    c.lines.clear();
    call();
    EXPECT_TRUE(c.lines.empty());
    EXPECT_EQ(exit_seen, (std::vector<int>{1, 10}));
    // The routine and the dictionary entry are separate registrations, so both are removed for the
    // tests that follow.
    host::binder::unregister_module("HMQ01");
    dbesym();
}

// The label table is shared state as well, so dblbin() empties it before and after.
TEST(Labels, DefineReadDeleteAndTheFullTable) {
    dblbin();
    qdb::Dbca d{};
    int area[4];
    const int len = 16;
    dblabw(f_tables("L3", 18).data(), area, &len, &d, 18);
    EXPECT_EQ(d.dbcod, 0);
    dblabw(f_tables("L3", 18).data(), area + 1, &len, &d, 18);
    EXPECT_EQ(d.dbcod, 845);
    int l = 0;
    // The redefinition with 845 has taken effect: the label now leads to the second address.
    EXPECT_EQ(qdb::sql::label_area(f_tables("L3", 18).data(), &l), area + 1);
    dblabw(f_tables("", 18).data(), area, &len, &d, 18);
    EXPECT_EQ(d.dbcod, 850);
    // The 77s are marks: a failed lookup must leave address and length as they were.
    host::A32 adr = 77;
    int rl = 77;
    dblabr(f_tables("l3", 18).data(), &adr, &rl, &d, 18);  // case counts
    EXPECT_EQ(d.dbcod, 840);
    EXPECT_EQ(adr, 77u);
    EXPECT_EQ(rl, 77);
    // Deleting a blank name is accepted and removes nothing: L3 is still counted among the 200
    // below.
    dblabd(f_tables("", 18).data(), &d, 18);
    EXPECT_EQ(d.dbcod, 0);
    // L3 and X0 to X198 make 200 labels. Had L3 been lost, the next definition would still find
    // room instead of giving 855.
    for (int i = 0; i < 199; ++i) dblabw(f_tables("X" + std::to_string(i), 18).data(), area, &len, &d, 18);
    EXPECT_EQ(d.dbcod, 0);
    dblabw(f_tables("ONE MORE", 18).data(), area, &len, &d, 18);
    EXPECT_EQ(d.dbcod, 855);
    std::string p(d.dbparm.text, std::size_t(d.dbparm.len));
    // The limit is reported right-aligned in ten positions, and 0xFF ends the parameter.
    EXPECT_EQ(p.substr(0, p.find('\xFF')), "       200");
    dblabd(f_tables("X5", 18).data(), &d, 18);
    dblabw(f_tables("ONE MORE", 18).data(), area, &len, &d, 18);
    EXPECT_EQ(d.dbcod, 0);
    dblbin();
    EXPECT_EQ(qdb::sql::label_area(f_tables("ONE MORE", 18).data(), &l), nullptr);
}

TEST(Labels, DeletedSlotsAreTakenAgainLowestFirst) {
    dblbin();
    qdb::Dbca d{};
    int area[8];
    const int len = 4;
    // The areas are never read; their addresses serve to tell which definition a label leads to.
    auto define = [&](const std::string& n, int* a) {
        dblabw(f_tables(n, 18).data(), a, &len, &d, 18);
        return d.dbcod;
    };
    auto del = [&](const std::string& n) {
        dblabd(f_tables(n, 18).data(), &d, 18);
        return d.dbcod;
    };
    auto at = [&](const std::string& n) {
        int l = 0;
        return qdb::sql::label_area(f_tables(n, 18).data(), &l);
    };
    for (int i = 0; i < 3; ++i) ASSERT_EQ(define(std::string(1, char('A' + i)), area + i), 0);
    EXPECT_EQ(del("C"), 0);
    EXPECT_EQ(del("A"), 0);
    EXPECT_EQ(del("C"), 840);
    // With A deleted there is a free slot before B, so a search that stopped at the first gap
    // would miss it.
    EXPECT_EQ(at("B"), area + 1);
    EXPECT_EQ(define("D", area + 3), 0);
    EXPECT_EQ(define("E", area + 4), 0);
    EXPECT_EQ(define("B", area + 5), 845);  // still there, bound anew
    EXPECT_EQ(at("B"), area + 5);
    EXPECT_EQ(at("D"), area + 3);
    EXPECT_EQ(at("E"), area + 4);
    EXPECT_EQ(at("A"), nullptr);
    EXPECT_EQ(at("C"), nullptr);
    // The table holds 200 whatever was deleted before: the last slot freed and one inside.
    dblbin();
    for (int i = 0; i < 200; ++i) ASSERT_EQ(define("X" + std::to_string(i), area), 0) << i;
    EXPECT_EQ(del("X199"), 0);
    EXPECT_EQ(del("X7"), 0);
    // Two deletions give room for exactly two labels, one in the last slot and one inside; the
    // third is refused again.
    EXPECT_EQ(define("Y1", area + 1), 0);
    EXPECT_EQ(define("Y2", area + 2), 0);
    EXPECT_EQ(define("Y3", area + 3), 855);
    EXPECT_EQ(at("Y1"), area + 1);
    EXPECT_EQ(at("Y2"), area + 2);
    // A neighbour of the deleted labels still has its own address, so deleting did not disturb it.
    EXPECT_EQ(at("X198"), area);
    dblbin();
}

// Options live in one buffer that dbcopd() empties. The codes tested are 60 for an unknown name,
// 61 for one already stored, 62 for a full buffer and 63 for a value that is too long.
TEST(ConnectionOptions, StoreReadAndRoom) {
    int ier = 0;
    dbcopd(nullptr, &ier);
    char v[64];
    int vl = 0;
    dbcops(f_tables("APPL", 8).data(), v, &vl, &ier, 8, 64);
    EXPECT_EQ(ier, 60);
    // A value of length 0 is a stored option, not a missing one: reading it back below gives code
    // 0, length 0 and blanks.
    dbcopw(f_tables("PASSWORD", 8).data(), f_tables("", 64).data(), std::array<int, 1>{0}.data(), &ier, 8, 64);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(orinqup(), 0);
    dbcopw(f_tables("APPL", 8).data(), f_tables("VELKA", 64).data(), std::array<int, 1>{5}.data(), &ier, 8, 64);
    dbcopw(f_tables("APPL", 8).data(), f_tables("OTHER", 64).data(), std::array<int, 1>{5}.data(), &ier, 8, 64);
    EXPECT_EQ(ier, 61);
    dbcopw(f_tables("X", 8).data(), f_tables("", 64).data(), std::array<int, 1>{65}.data(), &ier, 8, 64);
    EXPECT_EQ(ier, 63);
    // The refused second write has not replaced the first value, so VELKA is read.
    dbcops(f_tables("APPL", 8).data(), v, &vl, &ier, 8, 64);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(std::string(v, 64), f_tables("VELKA", 64));
    dbcops(f_tables("PASSWORD", 8).data(), v, &vl, &ier, 8, 64);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(vl, 0);
    EXPECT_EQ(std::string(v, 64), f_tables("", 64));
    // Entries of 74 bytes: after 15 (1 + 15 + 6 + 74 * 6 ... ) the buffer of 500 is full.
    dbcopd(nullptr, &ier);
    int stored = 0;
    // The loop ends at the first refusal and relies on the dbcopd() above having set ier to 0.
    for (int i = 0; i < 10 && ier == 0; ++i) {
        dbcopw(f_tables("O" + std::to_string(i), 8).data(), f_tables(std::string(64, 'v'), 64).data(), std::array<int, 1>{64}.data(),
               &ier, 8, 64);
        stored += ier == 0;
    }
    EXPECT_EQ(stored, 6);  // 6 * 74 + 1 + 2 <= 500, a seventh would end at 520
    EXPECT_EQ(ier, 62);
    dbcopd(nullptr, &ier);
}

// Follows the name E1 to DESC1 and reads the keywords under DESC1; the entry under DBCONN.E1 does
// not appear. The second half steps through the same lines one by one and checks the codes for
// calls out of order.
TEST(EnvironmentDescription, LinesFromDeclarationsAndWalks) {
    host::decl::reset();
    ASSERT_TRUE(host::decl::load_text(
        "[VLKQLM]\n"
        "VLKQLM.ENV.E1 STRING DESC1\n"
        "VLKQLM.DBCONN.E1.RULESET STRING IGNORED\n"
        "VLKQLM.DBCONN.DESC1.MODULE1 STRING ACCMOD\n"
        "VLKQLM.DBCONN.DESC1.MODULE2 STRING ACCMOD\n"
        "VLKQLM.DBCONN.DESC1.LONGKEYWORD STRING V\n"));
    int ier = 0;
    dbenvc(&ier);  // no walk left open by an earlier connect
    std::vector<char> lines(150 * 80);
    int length = 0;
    dbienv(f_tables("E1", 8).data(), lines.data(), &length, &ier, 8, lines.size());
    EXPECT_EQ(ier, 0);
    // Three lines of 80. MODULE1 and MODULE2 have the same value and appear as one MODULE line,
    // LONGKEYWORD is cut to eight characters, and the third line is blank.
    EXPECT_EQ(length, 240);
    EXPECT_EQ(std::string(lines.data(), 80), f_tables("MODULE", 8) + f_tables("ACCMOD", 72));
    EXPECT_EQ(std::string(lines.data() + 80, 80), f_tables("LONGKEYW", 8) + f_tables("V", 72));
    EXPECT_EQ(std::string(lines.data() + 160, 80), f_tables("", 80));
    dbienv(f_tables("NOSUCH", 8).data(), lines.data(), &length, &ier, 8, lines.size());
    EXPECT_EQ(ier, 1);
    qdb::sql::dblenv(f_tables("E1", 8).data(), &length, &ier);
    dbenvo(&ier);
    EXPECT_EQ(ier, 0);
    // A walk that is already open cannot be opened again; the refusal leaves it usable, as the
    // loop below shows.
    dbenvo(&ier);
    EXPECT_EQ(ier, 1922);
    char key[8], value[72];
    int n = 0;
    for (;;) {
        dbenvf(key, value, &ier, 8, 72);
        if (ier) break;
        ++n;
    }
    // The blank third line is delivered as well, so the count agrees with the length of 240.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(ier, 1925);
    dbenvc(&ier);
    EXPECT_EQ(ier, 0);
    dbenvc(&ier);
    EXPECT_EQ(ier, 1920);
    host::decl::reset();
}

TEST(TokenLists, LoadKindsExtentsAndTheStack) {
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int ier = -1;
    const int kinds[3] = {632, 0, 560}, lens[3] = {6, 1, 4}, starts[3] = {1, 8, 10};
    dbtkld(std::array<int, 1>{3}.data(), kinds, lens, starts, &ier);
    EXPECT_EQ(ier, 0);
    int count = 0, pos = 0;
    dbtknm(nullptr, &count, &pos, &ier);
    EXPECT_EQ(count, 3);
    // The last token starts at 10 and is 4 long, so the text ends at 10 + 4 - 1 = 13.
    EXPECT_EQ(pos, 13);
    // Counts of 0 and 2001 are both refused with 1 before the list is loaded anew with four
    // tokens.
    dbtkld(std::array<int, 1>{0}.data(), kinds, lens, starts, &ier);
    EXPECT_EQ(ier, 1);
    dbtkld(std::array<int, 1>{2001}.data(), kinds, lens, starts, &ier);
    EXPECT_EQ(ier, 1);
    int kind = -5;
    dbtkid(f_tables("HEXA", 10).data(), &kind, &ier, 10);
    EXPECT_EQ(kind, 3);
    dbtkid(f_tables("hexa", 10).data(), &kind, &ier, 10);
    EXPECT_EQ(ier, 1);
    const int k4[4] = {0, 0, 0, 0}, l4[4] = {1, 1, 1, 1}, s4[4] = {1, 8, 10, 15};
    dbtkld(std::array<int, 1>{4}.data(), k4, l4, s4, &ier);
    int s1, l1, s2, l2;
    ortkln(nullptr, std::array<int, 1>{1}.data(), std::array<int, 1>{0}.data(), &s1, &l1, &s2, &l2, &ier);
    EXPECT_EQ(s1, 1);
    EXPECT_EQ(l1, 13);
    // Three pushes are recorded; a fourth is refused with 820; pops past the empty stack 821.
    qdb::Dbca d{};
    char* blocks[4]{};
    for (int i = 0; i < 4; ++i) {
        // Cleared in each round so that the 820 after the loop comes from the fourth push itself.
        d.dbcod = 0;
        dbpupi(std::array<int, 1>{64}.data(), &blocks[i], &d);
    }
    EXPECT_EQ(d.dbcod, 820);
    // The refused push recorded nothing, so exactly three pops succeed.
    for (int i = 0; i < 3; ++i) {
        d.dbcod = 0;
        dbpopi(&d);
        EXPECT_EQ(d.dbcod, 0);
    }
    dbpopi(&d);
    EXPECT_EQ(d.dbcod, 821);
}

TEST(NumberTypes, Classes) {
    struct C {
        const char* text;
        int type;
    };
    // Type 1 is an integer, 2 a number with a point, 3 one with an exponent, 4 no number and 5
    // blank or empty. Digits on one side of the point are enough, the exponent needs digits of its
    // own, and a small e is not accepted.
    const C cases[] = {{"12", 1}, {"-12", 1}, {"+12", 1}, {"1.5", 2}, {".5", 2}, {"5.", 2}, {"+.5", 2},
                       {"1E5", 3}, {"1.5E-3", 3}, {"-1E-5", 3}, {"1.E5", 3}, {"1E", 4}, {"E5", 4}, {"12a", 4},
                       {"1,5", 4}, {"1.2.3", 4}, {"1e5", 4}, {"+", 4}, {".", 4}, {"--1", 4}, {"", 5}, {"   ", 5}};
    for (const C& c : cases) {
        std::string t = c.text;
        int type = 0, ier = 0;
        const int len = int(t.size());
        const int r = dbqtyp(t.data(), &len, &type, &ier, t.size());
        EXPECT_EQ(type, c.type) << c.text;
        // The return value says just whether the text is a number, so types 4 and 5 both give 1.
        EXPECT_EQ(r, c.type <= 3 ? 0 : 1) << c.text;
    }
    char d[20];
    dbtypa(d, "S", 20, 1);
    EXPECT_EQ(std::string(d, 20), f_tables("SQLDA", 20));
    // A letter without a type gives NOTYPE in the field.
    dbtypa(d, "X", 20, 1);
    EXPECT_EQ(std::string(d, 20), f_tables("NOTYPE", 20));
}

// The dump shows 12 bytes per cell, as characters and in hexadecimal, numbered from 1. Equal cells
// are folded into one line.
TEST(AreaDump, CellsRepetitionsAndTheLastCell) {
    Capture c;
    std::vector<unsigned char> area(24, 'A');
    const int n24 = 24;
    dbsako(area.data(), &n24, "GLOBAL AREA;", 12);
    ASSERT_EQ(c.lines.size(), 8u);
    EXPECT_EQ(c.lines[1].substr(24, 11), "GLOBAL AREA");
    EXPECT_EQ(c.lines[1].substr(62, 11), "         24");
    EXPECT_EQ(c.lines[5].substr(1, 5), "    1");
    // The 24 equal bytes make two cells; the second equals the first and is replaced by the count
    // line.
    EXPECT_EQ(c.lines[6].substr(10, 24), "   1 LINES SAME AS ABOVE");
    c.lines.clear();
    // One byte more than a cell holds, so the last cell is incomplete.
    std::vector<unsigned char> bytes(13);
    for (int i = 0; i < 13; ++i) bytes[std::size_t(i)] = static_cast<unsigned char>(i);
    const int n13 = 13;
    dbsako(bytes.data(), &n13, "T;", 2);
    ASSERT_EQ(c.lines.size(), 8u);
    // The values 0 to 11 are not printable and appear as dots in the character part.
    EXPECT_EQ(c.lines[5].substr(9, 12), std::string(12, '.'));
    EXPECT_EQ(c.lines[5].substr(106, 24), "000102030405060708090A0B");
    EXPECT_EQ(c.lines[6].substr(1, 5), "   13");
    // The single remaining byte is 0C; the other eleven positions are filled with blanks,
    // hexadecimal 20.
    EXPECT_EQ(c.lines[6].substr(106, 24), "0C2020202020202020202020");
    c.lines.clear();
    const int zero = 0;
    dbsako(bytes.data(), &zero, "T;", 2);
    // An area of length 0 gives three lines and no cells.
    EXPECT_EQ(c.lines.size(), 3u);
}

TEST(DescriptorCheck, ReadsOnlyTheEntriesTheAreaHolds) {
    auto sqlind_lines = [](const Capture& c) {
        int n = 0;
        // Counts the entries reported for a missing indicator, which appear with SQLIND = 0.
        for (const std::string& l : c.lines) n += l.find("SQLIND = 0") != std::string::npos;
        return n;
    };
    // Three entries in storage, but the area says it holds one: the nullable entries without an
    // indicator behind it are not the area's.
    std::vector<char> three(qdb::sqlda_size(3), 0);
    auto* da = reinterpret_cast<qdb::Sqlda*>(three.data());
    da->sqln = 1;
    da->sqld = 3;
    // 497 is the nullable form of type 496. The first entry is not nullable, so nothing the area
    // holds calls for a report.
    for (int i = 0; i < 3; ++i) da->var[i].sqltype = std::int16_t(i == 0 ? 496 : 497);
    {
        Capture c;
        dbchck(da);
        EXPECT_EQ(sqlind_lines(c), 0);
    }
    // Counter-check: once the entry inside the area is nullable without an indicator it is
    // reported, so the 0 above does not come from a check that stays silent.
    da->var[0].sqltype = 497;
    {
        Capture c;
        dbchck(da);
        EXPECT_EQ(sqlind_lines(c), 1);
    }
    // An area of exactly one entry whose SQLD claims more (the sanitizer build sees any read past it).
    auto one = std::make_unique<char[]>(qdb::sqlda_size(1));
    std::memset(one.get(), 0, qdb::sqlda_size(1));
    auto* small = reinterpret_cast<qdb::Sqlda*>(one.get());
    small->sqln = 1;
    small->sqld = 200;
    small->var[0].sqltype = 496;
    Capture c;
    dbchck(small);
    EXPECT_EQ(sqlind_lines(c), 0);
}

TEST(CursorReport, OnlyCursorsInUseAmongTheFirstFive) {
    // The test writes into the cursor table the layer itself uses, so all slots are reset before
    // and after.
    auto& t = qdb::sql::sa().cursors;
    for (auto& s : t.slot) qdb::sql::reset_slot(s);
    t.ncur = 40;
    qdb::put_fixed(t.slot[3].name, 18, "C3");
    t.slot[3].state = 'D';
    qdb::put_fixed(t.slot[7].name, 18, "C7");
    Capture c;
    const int all = -1, brief = 1, full = -1;
    dbpcur("TESTER  ", &all, &brief, 8);
    int blocks = 0;
    for (auto& l : c.lines) blocks += l.find("INFORMATION ABOUT CURSOR NUMBER") != std::string::npos;
    // Slot 3 gives the one block. Slot 7 has a name but no state and lies beyond the first five,
    // and is left out.
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(c.lines[1], " DBPCUR: CALLED BY TESTER  ");
    c.lines.clear();
    const int every = -2;
    dbpcur("TESTER  ", &every, &full, 8);
    blocks = 0;
    for (auto& l : c.lines) blocks += l.find("INFORMATION ABOUT CURSOR NUMBER") != std::string::npos;
    // With -2 the slots not in use are reported too: with ncur at 40 there are 41 blocks, as
    // numbering starts at 0.
    EXPECT_EQ(blocks, 41);
    for (auto& s : t.slot) qdb::sql::reset_slot(s);
}

}  // namespace
