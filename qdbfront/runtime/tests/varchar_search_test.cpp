// VARCHAR search and transformation.
#include "host/lists/memory.h"
#include "qdbfront/runtime/tests/fixture.h"

using namespace qdbtest;

// Positions count from 1. From 2, XAB is found in ABXABX at 3; from 5 just "BX" is left, which
// gives index 0 and code -1 but still result 0. A start of 0 or of 7, past the six characters, is
// an error with result 1.
TEST(VarcharSearch, Find) {
    struct Case {
        std::string text, search;
        int start, index, code, result;
    };
    const std::string longtext = std::string(600, 'a') + "NEEDLE" + std::string(10, 'b');
    for (const Case& c : {Case{"ABXABX", "XAB", 2, 3, 0, 0}, Case{"ABXABX", "XAB", 5, 0, -1, 0},
                          Case{"ABXABX", "XAB", 7, 0, -24, 1}, Case{"ABXABX", "XAB", 0, 0, -24, 1},
                          Case{longtext, "NEEDLE", 10, 601, 0, 0}}) {
        const std::string s = vc(c.text, c.text.size() + 2), f = vc(c.search, 10);
        int index = -1, code = 0;
        EXPECT_EQ(dbc2fi(s.data(), f.data(), &c.start, &index, &code, s.size(), f.size()), c.result);
        EXPECT_EQ(index, c.index) << c.text.substr(0, 8) << " " << c.start;
        EXPECT_EQ(code, c.code);
    }
    // Storage taken for the 616-character text has been given back.
    EXPECT_EQ(host::memory_live(4), 0u);
    // Storage refused for a long text: its error number, result false, nothing changed.
    auto prev = host::set_memory_refusal([](int, std::size_t) { return true; });
    const std::string s = vc(longtext, longtext.size() + 2), f = vc("NEEDLE", 10);
    const int start = 1;
    int index = -1, code = 0;
    // Result 0 alone does not mean the search ran: here the refusal shows only in the code, while
    // the index is set to 0 as for a text not found.
    EXPECT_EQ(dbc2fi(s.data(), f.data(), &start, &index, &code, s.size(), f.size()), 0);
    host::set_memory_refusal(prev);
    EXPECT_EQ(code, 810);
    EXPECT_EQ(index, 0);
}

TEST(VarcharSearch, DoubleAndRemoveACharacter) {
    struct Case {
        std::string text;
        std::size_t area;
        std::string want;
        int code;
    };
    // The capacity is the area less two length bytes. In an area of 8, O''NEIL needs seven bytes
    // and six fit, so the last letter is lost with code 1 and result 0. Four quotes in an area of
    // 6 fit exactly.
    for (const Case& c : {Case{"O'NEIL", 12, "O''NEIL", 0}, Case{"O'NEIL", 8, "O''NEI", 1}, Case{"''", 6, "''''", 0},
                          Case{"NONE", 8, "NONE", 0}, Case{"", 8, "", 0}}) {
        std::string v = vc(c.text, c.area);
        int code = -9;
        EXPECT_EQ(dbc2du(v.data(), "'", &code, v.size(), 1), 0);
        EXPECT_EQ(vc_text(v), c.want);
        EXPECT_EQ(code, c.code);
    }
    std::string blank(10, ' ');
    int code = 0;
    // The length bytes are blanks here too. Such an area is accepted and left alone, although
    // those bytes read as a number would exceed its capacity of 8.
    EXPECT_EQ(dbc2du(blank.data(), "'", &code, blank.size(), 1), 0);
    EXPECT_EQ(blank, std::string(10, ' '));
    auto prev = host::set_memory_refusal([](int, std::size_t) { return true; });
    std::string v = vc("O'NEIL", 12);
    const std::string before = v;
    // Doubling asks for storage even for this short text, and a refusal gives -25, not the 810 of
    // the search.
    EXPECT_EQ(dbc2du(v.data(), "'", &code, v.size(), 1), 1);
    host::set_memory_refusal(prev);
    EXPECT_EQ(code, -25);
    EXPECT_EQ(v, before);
    EXPECT_EQ(host::memory_live(4), 0u);

    std::string t = vc("A B", 6);
    dbc2ts(t.data(), " ", &code, t.size(), 1);
    EXPECT_EQ(vc_text(t), "AB");
    std::string lit = "0 X Y Z";
    // The text of a literal starts behind its two marker bytes, so "X Y Z" is what gets searched
    // and the blank of the marker does not count.
    dbc2ts(lit.data(), " ", &code, lit.size(), 1);
    EXPECT_EQ(vc_text(lit), "XYZ");
}

TEST(VarcharSearch, UndoubleQuotes) {
    struct Case {
        std::string text;
        std::string want;
        int code;
    };
    // A pair becomes one quote, so four quotes become two. A quote without a partner, inside the
    // text or at its end, is refused with -2.
    for (const Case& c : {Case{"IT''S", "IT'S", 0}, Case{"''''", "''", 0}, Case{"A''B''C", "A'B'C", 0},
                          Case{"NONE", "NONE", 0}, Case{"IT'S", "", -2}, Case{"END'", "", -2}}) {
        for (std::size_t pad : {0u, 200u}) {  // short texts and texts that take storage
            const std::string src = std::string(pad, 'p') + c.text;
            const std::string s = vc(src, src.size() + 2);
            // Undoubling never lengthens a text, so this target always has room and a cut cannot
            // hide the code under test.
            std::string t = vc("", src.size() + 4);
            int code = 0;
            EXPECT_EQ(dbc2qt(t.data(), s.data(), &code, t.size(), s.size()), c.code != 0);
            EXPECT_EQ(code, c.code) << c.text;
            if (c.code == 0) { EXPECT_EQ(vc_text(t), std::string(pad, 'p') + c.want); }
        }
    }
    EXPECT_EQ(host::memory_live(4), 0u);
}

TEST(VarcharSearch, Strip) {
    struct Case {
        std::string text, mode, want;
        int code;
    };
    // B strips both ends, L the front and T the back; another mode gives -15 and leaves the text
    // alone.
    for (const Case& c : {Case{"  AB  ", "B", "AB", 0}, Case{"  AB", "L", "AB", 0}, Case{"    ", "L", "", 0},
                          Case{"AB  ", "T", "AB", 0}, Case{"xxABxx", "B", "AB", 0}, Case{"AB", "X", "AB", -15}}) {
        const char ch = c.text[0] == 'x' ? 'x' : ' ';
        std::string v = vc(c.text, c.text.size() + 2);
        int code = 0;
        EXPECT_EQ(dbc2ds(v.data(), c.mode.data(), &ch, &code, v.size(), 1, 1), c.code != 0);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(vc_text(v), c.want) << c.text << " " << c.mode;
        // The text AB moves to bytes 2 and 3. Bytes 4 and 5, where it stood before, must be
        // blanked or the old letters would remain behind it.
        if (c.mode == "L" && c.text == "  AB") { EXPECT_EQ(v.substr(4), "  "); }  // blanks behind in the area
    }
}

TEST(VarcharSearch, Print) {
    struct Case {
        std::size_t len;
        std::vector<std::size_t> records;
    };
    // A record is one leading byte and up to 80 characters, with the terminator after the last
    // piece. So 85 characters give 81 and 1 + 5 + 1 = 7, while a text filling its last record puts
    // the terminator in a record of its own: 80 give 81 and 2.
    for (const Case& c : {Case{80, {81, 2}}, Case{0, {2}}, Case{85, {81, 7}}, Case{160, {81, 81, 2}}}) {
        Capture cap;
        const std::string v = vc(std::string(c.len, 'T'), c.len + 2);
        int code = 0;
        EXPECT_EQ(dbc3pr(v.data(), ";", &code, v.size(), 1), 0);
        std::vector<std::size_t> sizes;
        for (auto& [unit, line] : cap.lines) {
            EXPECT_EQ(unit, 6);
            sizes.push_back(line.size());
        }
        EXPECT_EQ(sizes, c.records) << c.len;
        EXPECT_EQ(cap.texts().back().back(), ';');
    }
    Capture cap;
    cap.fail_writes = true;
    const std::string v = vc("X", 3);
    int code = 0;
    // A failed write comes back as result 1 and code -9.
    EXPECT_EQ(dbc2pr(v.data(), ";", &code, v.size(), 1), 1);
    EXPECT_EQ(code, -9);
}

TEST(VarcharSearch, RefusedStorageLeavesTheTextAsItWas) {
    auto prev = host::set_memory_refusal([](int, std::size_t) { return true; });
    const std::string text = "  " + std::string(300, 'A') + "  ";
    std::string v = vc(text, text.size() + 2);
    const std::string before = v;
    int code = 0;
    EXPECT_EQ(dbc2ds(v.data(), "B", " ", &code, v.size(), 1, 1), 1);
    EXPECT_EQ(v, before);
    const std::string src = vc(std::string(200, 'Q') + "''", 204);
    std::string t = vc("KEEP", 210);
    const std::string t0 = t;
    // Unlike the search, undoubling reports refused storage through its result as well as the
    // code.
    EXPECT_EQ(dbc2qt(t.data(), src.data(), &code, t.size(), src.size()), 1);
    EXPECT_EQ(code, 810);
    EXPECT_EQ(t, t0);
    host::set_memory_refusal(prev);
    // The same call on the same area succeeds once storage is granted, so the refusal left a
    // usable string.
    EXPECT_EQ(dbc2ds(v.data(), "B", " ", &code, v.size(), 1, 1), 0);
    EXPECT_EQ(vc_text(v), std::string(300, 'A'));
}

// A stored length beyond the declared area is refused (-2) before the text is read or written.
TEST(VarcharSearch, StoredLengthsBeyondTheAreaAreRefused) {
    const auto damaged = [] {
        std::string v = vc("AB  ", 8);  // capacity 6
        // Changes the length bytes alone; the text and the area of 8 stay as they were.
        qdb::vc_set_prefix(v.data(), 5000);
        return v;
    };
    const std::string f = vc("B", 4);
    const int start = 1;
    int code = 0, index = 0;
    std::string v = damaged();
    const std::string before = v;
    EXPECT_EQ(dbc2ds(v.data(), "B", " ", &code, v.size(), 1, 1), 1);
    EXPECT_EQ(code, -2);
    EXPECT_EQ(dbc2ts(v.data(), " ", &code, v.size(), 1), 1);
    EXPECT_EQ(code, -2);
    EXPECT_EQ(dbc2du(v.data(), "A", &code, v.size(), 1), 1);
    EXPECT_EQ(code, -2);
    // Result 1 with -2 keeps this apart from a text not found, which gives result 0 with -1.
    EXPECT_EQ(dbc2fi(v.data(), f.data(), &start, &index, &code, v.size(), f.size()), 1);
    EXPECT_EQ(code, -2);
    EXPECT_EQ(v, before);
    // The target could hold 5000 characters, so the refusal must come from the source's own area.
    // A bad source gives -12, where a string worked on in place gives -2.
    std::string t = vc("", 8000);
    EXPECT_EQ(dbc2qt(t.data(), v.data(), &code, t.size(), v.size()), 1);
    EXPECT_EQ(code, -12);
    Capture out;
    EXPECT_EQ(dbc3pr(v.data(), "<", &code, v.size(), 1), 1);
    EXPECT_EQ(code, -2);
    // The length is checked before the first record, so no partial output appears.
    EXPECT_TRUE(out.lines.empty());
    EXPECT_EQ(host::memory_live(4), 0u);
}
