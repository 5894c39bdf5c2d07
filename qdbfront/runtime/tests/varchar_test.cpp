// VARCHAR strings: lengths, conversions, copies, substrings, insertion, deletion, comparison and
// the report of a failed string routine.
#include "host/strings/strings.h"
#include "qdbfront/runtime/tests/fixture.h"

using namespace qdbtest;

// A literal is the marker "0 " with its text behind it, and its length follows from the declared
// size: 8 - 2 = 6. Routines that honour the marker read SELECT; the others take the marker for a
// length and refuse it.
TEST(Varchar, LiteralIsReadByEveryHonouringRoutineAndRefusedByTheOthers) {
    std::string lit = "0 SELECT";  // declared size 8
    int len = 0;
    EXPECT_EQ(dbc2rl(lit.data(), &len, 8), 0);
    EXPECT_EQ(len, 6);
    std::string t = vc("", 12);
    int code = 0;
    EXPECT_EQ(orc2se(t.data(), lit.data(), &code, t.size(), 8), 0);
    EXPECT_EQ(vc_text(t), "SELECT");
    // Read by its prefix, the two marker bytes are 12320: above any capacity.
    const int p = 1, c = 1, q = 1;
    // The text behind the marker has room for six characters, far below 12320, so the deletion
    // refuses the literal before using position or count.
    EXPECT_EQ(dbc2de(lit.data(), &p, &c, &code, 8), 1);
    EXPECT_EQ(code, -2);
    std::string src = vc("X", 4);
    EXPECT_EQ(dbc2il(lit.data(), &p, src.data(), &q, &c, &code, 8, src.size()), 1);
    EXPECT_EQ(code, -2);
    // The target is valid this time, so the code names the source: -12, against -2 when the
    // literal was the target.
    EXPECT_EQ(dbc2il(t.data(), &p, lit.data(), &q, &c, &code, t.size(), 8), 1);
    EXPECT_EQ(code, -12);
}

TEST(Varchar, NegativeLengthsAreRefusedBeforeAnythingIsWritten) {
    std::string bad(10, 'x');
    qdb::vc_set_prefix(bad.data(), -3);
    int len = 0, code = 0;
    EXPECT_EQ(dbc2rl(bad.data(), &len, bad.size()), 1);
    // This routine has no code argument, so the error arrives in the length itself. A caller must
    // test the result before using the length.
    EXPECT_EQ(len, -2);
    std::string t = vc("KEEP", 10);
    const std::string before = t;
    EXPECT_EQ(orc2se(t.data(), bad.data(), &code, t.size(), bad.size()), 1);
    EXPECT_EQ(code, -12);
    // The damaged string is now the target of the append, hence -2 and not -12.
    EXPECT_EQ(orc2ae(bad.data(), t.data(), &code, bad.size(), t.size()), 1);
    EXPECT_EQ(code, -2);
    // The target is also the second source. The bad first source must be found before the target
    // is touched, or KEEP would be lost.
    EXPECT_EQ(dbc2c2(t.data(), bad.data(), t.data(), &code, t.size(), bad.size(), t.size()), 1);
    EXPECT_EQ(code, -12);
    EXPECT_EQ(t, before);
    int answer = 0;
    EXPECT_EQ(dbc2co(t.data(), bad.data(), &answer, t.size(), bad.size()), 1);
    // The error number takes the place of the comparison answer, so the result has to be tested
    // before the answer is read as 0, 1 or 2.
    EXPECT_EQ(answer, -12);
}

TEST(Varchar, FixedStringConversions) {
    struct Case {
        std::string text;
        std::size_t fixed;
        std::string want;
        int code;
    };
    // A shorter text is padded with blanks to the fixed size; a longer one is cut with code 1 and
    // result 0, so HELLO in three bytes is HEL.
    for (const Case& c : {Case{"HELLO", 8, "HELLO   ", 0}, Case{"HELLO", 3, "HEL", 1},
                          Case{"", 4, "    ", 0}, Case{"ODD", 3, "ODD", 0}}) {
        // The # filling shows that the blanks expected behind the text were really written.
        std::string v = vc(c.text, 10), f(c.fixed, '#');
        int code = -99;
        EXPECT_EQ(dbc2fv(f.data(), v.data(), &code, f.size(), v.size()), 0);
        EXPECT_EQ(f, c.want) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
    struct Back {
        std::string fixed;
        std::size_t area;
        std::string want;
        int code;
    };
    // Trailing blanks are dropped and leading ones kept, so " A B " becomes " A B" and four blanks
    // become an empty text. An area of 5 holds three characters, which cuts ABCDEF to ABC.
    for (const Back& c : {Back{"AB  ", 10, "AB", 0}, Back{"    ", 10, "", 0}, Back{"ABCDEF", 5, "ABC", 1},
                          Back{" A B ", 10, " A B", 0}}) {
        for (auto fn : {orc2vf, dbk2vf}) {
            std::string v = vc("", c.area);
            int code = -99;
            fn(v.data(), c.fixed.data(), &code, v.size(), c.fixed.size());
            EXPECT_EQ(vc_text(v), c.want) << c.fixed;
            // Just orc2vf is held to the cut code; dbk2vf returns code 0 for a cut text too, as
            // the next test shows.
            if (fn == orc2vf) { EXPECT_EQ(code, c.code) << c.fixed; }
        }
    }
}

// The double-byte-aware conversion writes what the host's trailing-blank suppression writes, for
// single-byte texts on its short road and for others through the host; bytes behind the text stay.
TEST(Varchar, DoubleByteConversionWritesWhatTheHostSuppressionWrites) {
    // Bytes above 0x7F, with a blank between them and two at the end, take the text off the
    // single-byte road.
    const std::string high = "CAF\xC9 \x80\xFF  ";
    for (const std::string& text : {std::string(""), std::string("   "), std::string("A"), std::string("SELECT X  "),
                                    std::string("  LEAD AND TRAIL  "), std::string(300, 'Q') + "  ",
                                    std::string(17, 'B') + "\x7F ", high, std::string(20, ' ') + high}) {
        // The capacities run from 0, where nothing but the length bytes can be written, to 398,
        // which holds the longest text whole.
        for (std::size_t area : {std::size_t(2), std::size_t(5), std::size_t(12), std::size_t(256), std::size_t(400)}) {
            // Both areas start with the same filling, so comparing them whole also proves that
            // dbk2vf leaves the bytes behind the text alone.
            std::string got(area, '#'), want(area, '#');
            int code = -99;
            EXPECT_EQ(dbk2vf(got.data(), text.data(), &code, got.size(), text.size()), 0);
            EXPECT_EQ(code, 0);
            const int mode = 2, f = static_cast<int>(text.size());
            // Goes in as the capacity and comes back as the length kept, which then becomes the
            // prefix.
            int n = qdb::vc_capacity(area), err = -1;
            // The host routine writes bare text, so it starts behind the two length bytes, and the
            // prefix is set afterwards.
            crksup(&mode, text.data(), &f, want.data() + 2, &n, &err, text.size(), area);
            qdb::vc_set_prefix(want.data(), n);
            EXPECT_EQ(err, 0);
            EXPECT_EQ(got, want) << text.size() << " into " << area;
        }
    }
}

TEST(Varchar, CopyAppendAndConcatenateCutAtTheCapacity) {
    struct Case {
        std::string a, b;
        std::size_t area;
        std::string copy, append, concat;
        int copy_code, append_code, concat_code;
    };
    for (const Case& c : {
             Case{"AB", "CD", 10, "CD", "ABCD", "ABCD", 0, 0, 0},
             Case{"ABC", "DEFG", 7, "DEFG", "ABCDE", "ABCDE", 0, 1, 1},
             Case{"ABCDEFG", "X", 7, "X", "ABCDE", "ABCDE", 0, 1, 1},  // first cut: second not appended
             Case{"", "", 4, "", "", "", 0, 0, 0},
         }) {
        const std::string first = vc(c.a, 12), second = vc(c.b, 12);
        std::string t = vc(c.a, c.area);
        int code = 0;
        // The append needs a target whose own text fits its area. ABCDEFG in an area of 7, with
        // capacity 5, is therefore left to the concatenation below.
        if (static_cast<int>(c.a.size()) <= qdb::vc_capacity(c.area)) {
            orc2ae(t.data(), second.data(), &code, t.size(), second.size());
            EXPECT_EQ(vc_text(t), c.append) << c.a << "+" << c.b;
            EXPECT_EQ(code, c.append_code);
        }
        std::string t2 = vc("", c.area);
        EXPECT_EQ(dbk2se(t2.data(), second.data(), &code, t2.size(), second.size()), 0);
        EXPECT_EQ(vc_text(t2), c.copy);
        EXPECT_EQ(code, c.copy_code);
        std::string t3 = vc("", c.area);
        // Both sources have areas of 12, so a cut comes from the target: ABC and DEFG make seven
        // characters, five fit, and code 1 comes with result 0.
        EXPECT_EQ(dbc2c2(t3.data(), first.data(), second.data(), &code, t3.size(), first.size(), second.size()), 0);
        EXPECT_EQ(vc_text(t3), c.concat);
        EXPECT_EQ(code, c.concat_code);
    }
    // An empty literal is refused by the double-byte-aware copy only.
    std::string t = vc("", 6);
    int code = 0;
    // A declared size of 2 is the marker alone, so the literal's text has length 0.
    EXPECT_EQ(dbk2se(t.data(), "0 ", &code, t.size(), 2), 1);
    EXPECT_EQ(code, -12);
    EXPECT_EQ(orc2se(t.data(), "0 ", &code, t.size(), 2), 0);
}

TEST(Varchar, ExtractAndAppendSubstrings) {
    struct Case {
        int pos, count;
        std::size_t area;
        std::string want;
        int code, result;
    };
    const std::string src = vc("ABCDE", 10);
    // A count of -1 takes the rest of the source. A count past its end is filled with blanks: 5
    // from position 3 gives CDE and two blanks. Position 6 of five characters is refused with -24
    // even for a count of 1, and an area of 5 cuts to three characters with code 1.
    for (const Case& c : {Case{3, -1, 10, "CDE", 0, 0}, Case{3, 5, 10, "CDE  ", 0, 0},
                          Case{6, 1, 10, "", -24, 1}, Case{0, 1, 10, "", -24, 1},
                          Case{1, 5, 5, "ABC", 1, 0}, Case{2, 0, 10, "", 0, 0}}) {
        std::string t = vc("", c.area);
        int code = 0;
        EXPECT_EQ(dbc2el(t.data(), src.data(), &c.pos, &c.count, &code, t.size(), src.size()), c.result);
        EXPECT_EQ(code, c.code) << c.pos << "," << c.count;
        if (c.result == 0) { EXPECT_EQ(vc_text(t), c.want) << c.pos << "," << c.count; }
    }
    std::string t = vc("XY", 8);
    int code = 0;
    const int p = 4, n = 4;
    // From position 4 there are just D and E, so two blanks make up the count of 4. XY and these
    // four fill the capacity of 6 exactly, hence code 0.
    EXPECT_EQ(dbc2al(t.data(), src.data(), &p, &n, &code, t.size(), src.size()), 0);
    EXPECT_EQ(vc_text(t), "XYDE  ");
    EXPECT_EQ(code, 0);
    // No room is left, so nothing is added; the append still returns result 0 and tells of the
    // loss through code 1.
    EXPECT_EQ(dbc2al(t.data(), src.data(), &p, &n, &code, t.size(), src.size()), 0);
    EXPECT_EQ(code, 1);  // the area is full
    EXPECT_EQ(vc_len(t), 6);
}

TEST(Varchar, InsertAndDelete) {
    struct Case {
        std::string target;
        std::size_t area;
        int pos, spos, count;
        std::string want;
        int code, result;
    };
    const std::string src = vc("xyz", 8);
    // Codes 1 and 11 tell which part was lost. With capacity 5, A + xyz + BCD is seven characters
    // and loses the end of the old text: AxyzB, code 1. With capacity 4, AB leaves room for two of
    // the three inserted letters: ABxy, code 11.
    for (const Case& c : {
             Case{"ABC", 10, 4, 1, 2, "ABCxy", 0, 0},   // at T+1: appends
             Case{"ABC", 10, 5, 1, 2, "ABC", -4, 1},    // at T+2
             Case{"ABC", 10, 2, 2, 3, "ABC", -16, 1},   // more than the source has
             Case{"ABC", 10, 2, 4, 1, "ABC", -14, 1},   // source position past its end
             Case{"ABC", 10, 2, 1, -1, "AxyzBC", 0, 0}, // negative count: the rest of the source
             Case{"ABCD", 7, 2, 1, 3, "AxyzB", 1, 0},   // the tail is cut
             Case{"ABCD", 6, 3, 1, 3, "ABxy", 11, 0},   // the inserted piece is cut
             Case{"ABCD", 5, 2, 1, 1, "ABC", -2, 1},    // stored length above the capacity
             Case{"ABC", 10, 2, 1, 0, "ABC", 0, 0},
             Case{"ABC", 7, 4, 1, 2, "ABCxy", 0, 0},    // ends exactly at the capacity: nothing cut
             Case{"ABC", 7, 3, 1, 3, "ABxyz", 1, 0},    // the whole tail is dropped
         }) {
        std::string t = vc(c.target, c.area);
        int code = 0;
        EXPECT_EQ(dbc2il(t.data(), &c.pos, src.data(), &c.spos, &c.count, &code, t.size(), src.size()), c.result)
            << c.target << " " << c.pos;
        EXPECT_EQ(code, c.code) << c.target << " " << c.pos << " " << c.count;
        // Compared after refusals too, since a refused insertion must leave the target alone. In
        // the area of 5 the stored ABCD reads back as ABC because just three letters fit there.
        EXPECT_EQ(vc_text(t), c.want) << c.target << " " << c.pos << " " << c.count;
    }
    struct Del {
        int pos, count;
        std::string want;
        int code;
    };
    // Deletion starts at an existing character, so position 6 of five gives -4, although insertion
    // accepts the place right after the end. From 4 two characters remain and a count of 3 gives
    // -6. A count of -1 deletes to the end, and 0 deletes nothing.
    for (const Del& d : {Del{2, 2, "ADE", 0}, Del{2, -1, "A", 0}, Del{5, 1, "ABCD", 0}, Del{6, 1, "ABCDE", -4},
                         Del{4, 3, "ABCDE", -6}, Del{3, 0, "ABCDE", 0}}) {
        std::string v = vc("ABCDE", 10);
        std::string lv(12, ' ');
        // The long form has a four-byte length, so its text starts at offset 4.
        qdb::lvc_set_prefix(lv.data(), 5);
        std::memcpy(lv.data() + 4, "ABCDE", 5);
        int code = 0, lcode = 0;
        dbc2de(v.data(), &d.pos, &d.count, &code, v.size());
        // The long form is called without a declared size, yet must give the same codes and texts
        // as the short one.
        dbc5de(lv.data(), &d.pos, &d.count, &lcode);
        EXPECT_EQ(code, d.code);
        EXPECT_EQ(lcode, d.code);
        if (d.code == 0) {
            EXPECT_EQ(vc_text(v), d.want);
            EXPECT_EQ(lv.substr(4, static_cast<std::size_t>(qdb::lvc_prefix(lv.data()))), d.want);
        }
    }
}

TEST(Varchar, CompareAsBlankPaddedTexts) {
    struct Case {
        std::string a, b;
        int answer;
    };
    // Answer 0 is equal, 1 means the first is greater and 2 the second. Padding makes AB equal to
    // AB with two blanks, but an empty text is below a text of blanks, not equal to it. The byte
    // 0xFF ranks above A, so bytes compare as unsigned.
    for (const Case& c : {Case{"", "   ", 2}, Case{"AB", "AB  ", 0}, Case{"AB", "AC", 2}, Case{"AC", "AB", 1},
                          Case{"", "", 0}, Case{"A", "", 1}, Case{"\xff", "A", 1}}) {
        const std::string a = vc(c.a, 10), b = vc(c.b, 10);
        int answer = -1;
        EXPECT_EQ(dbc2co(a.data(), b.data(), &answer, a.size(), b.size()), 0);
        EXPECT_EQ(answer, c.answer) << c.a << "|" << c.b;
    }
}

TEST(Varchar, ReportOfAFailedStringRoutine) {
    // A host copy failure inside the insertion leaves the names for the report.
    qdb::put_fixed(qdb::areas().ckcm_routine, 8, "DBC2IL");
    qdb::put_fixed(qdb::areas().ckcm_host, 8, "CRKCOP");
    qdb::Dbca d{};
    const int raised = 105, plain = -24;
    // Code 105 is reported as 5 with the two names stored above, not with those passed in the
    // call.
    dbc2rr("DBSUBS  ", "DBC2EL  ", &raised, &d, 8, 8);
    EXPECT_EQ(d.dbcod, 2070);
    EXPECT_EQ(params(d), (std::vector<std::string>{"          5", "CRKCOP", " CALLED BY DBC2IL"}));
    EXPECT_EQ(std::string(d.dbrtn, 8), "DBC2RR  ");
    // The same area is used again without a reset, and just three parameters are found, so the
    // report starts afresh. The stored names are still set, but for -24 the passed names are
    // taken.
    dbc2rr("DBSUBS  ", "DBC2EL  ", &plain, &d, 8, 8);
    EXPECT_EQ(params(d), (std::vector<std::string>{"        -24", "DBC2EL", " CALLED BY DBSUBS"}));
}

TEST(Varchar, LongVarchars) {
    std::string lv(20, ' ');
    // The length has to be set before the first append, which would otherwise take the blanks for
    // a stored length.
    qdb::lvc_set_prefix(lv.data(), 0);
    const std::string a = vc("ABC", 6), empty = vc("", 4);
    int code = 0, len = -1;
    // The target's size is not passed, so its room is the caller's concern: 4 length bytes and 6
    // characters in 20 bytes here. Appending the empty text in between must not change the length.
    dbc6ae(lv.data(), a.data(), &code, a.size());
    dbc6ae(lv.data(), empty.data(), &code, empty.size());
    dbc6ae(lv.data(), a.data(), &code, a.size());
    EXPECT_EQ(dbc5rl(lv.data(), &len, &code), 0);
    EXPECT_EQ(len, 6);
    EXPECT_EQ(lv.substr(4, 6), "ABCABC");
    qdb::lvc_set_prefix(lv.data(), -1);
    // Here the length is set to 0 and the error goes to the code, whereas dbc2rl returns -2 in the
    // length.
    EXPECT_EQ(dbc5rl(lv.data(), &len, &code), 1);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(code, -2);
}

// A stored length beyond the declared area is a damaged VARCHAR: the routines that read its text
// refuse it as they refuse a negative length, and nothing outside the area is read or written.
TEST(Varchar, StoredLengthsBeyondTheAreaAreRefused) {
    std::string bad = vc("ABCDE", 7);  // capacity 5
    qdb::vc_set_prefix(bad.data(), 3000);
    int len = 0, code = 0, answer = 0;
    EXPECT_EQ(dbc2rl(bad.data(), &len, bad.size()), 1);
    EXPECT_EQ(len, -2);
    // Room for the claimed 3000 characters, so a refusal cannot be put down to a short target.
    std::string t = vc("KEEP", 4000);
    const std::string before = t;
    EXPECT_EQ(orc2se(t.data(), bad.data(), &code, t.size(), bad.size()), 1);
    EXPECT_EQ(code, -12);
    EXPECT_EQ(dbk2ae(t.data(), bad.data(), &code, t.size(), bad.size()), 1);
    EXPECT_EQ(code, -12);
    const int one = 1, all = -1;
    // A count of -1 asks for the rest of the source, which would reach as far as the damaged
    // length says.
    EXPECT_EQ(dbc2el(t.data(), bad.data(), &one, &all, &code, t.size(), bad.size()), 1);
    EXPECT_EQ(code, -12);
    EXPECT_EQ(t, before);
    std::string fixed(4000, '#');
    EXPECT_EQ(dbc2fv(fixed.data(), bad.data(), &code, fixed.size(), bad.size()), 1);
    EXPECT_EQ(code, -12);
    // Neither text nor padding was written before the refusal.
    EXPECT_EQ(fixed, std::string(4000, '#'));
    EXPECT_EQ(dbc2co(t.data(), bad.data(), &answer, t.size(), bad.size()), 1);
    EXPECT_EQ(answer, -12);
    // An append target read by its stored length is cut to its capacity.
    std::string target = vc("ABCDEFGHIJ", 7);
    const std::string x = vc("X", 3);
    // A target's overlong length is not refused here: the stored 10 is cut to the capacity of 5,
    // which leaves no room for X, so code 1 comes with result 0. A negative length in the same
    // place gives -2.
    EXPECT_EQ(orc2ae(target.data(), x.data(), &code, target.size(), x.size()), 0);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(vc_len(target), 5);
}
