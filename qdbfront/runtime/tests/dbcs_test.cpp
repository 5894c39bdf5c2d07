// Double-byte aware string operations: the wrappers' reports and the split of a qualified name.
#include "qdbfront/runtime/tests/fixture.h"

using namespace qdbtest;

TEST(Dbcs, Wrappers) {
    qdb::Dbca z;
    char out[16];
    // The fill shows whether a refused call wrote to the output: after the zero length the first
    // character is still '#'.
    std::memset(out, '#', sizeof out);
    const int zero = 0, five = 5;
    int lo = -1;
    dbkcop("HELLO", &zero, out, &lo, &z, 1, 1);
    EXPECT_EQ(z.dbcod, 271);
    EXPECT_EQ(params(z).size(), 0u);
    EXPECT_EQ(out[0], '#');
    dbkcop("HELLO", &five, out, &lo, &z, 1, 1);
    EXPECT_EQ(z.dbcod, 0);
    EXPECT_EQ(std::string(out, 5), "HELLO");
    EXPECT_EQ(std::string(z.dbrtn, 8), "DBKCOP  ");
    // A successful call also leaves its trace in the area: the wrapper's name and a description in
    // place of a command text.
    EXPECT_EQ(std::string(z.dbor.text, static_cast<std::size_t>(z.dbor.len)), "COPY A STRING");
    const int mode3 = 3, mode9 = 9, n = 7;
    // Mode 3 strips the blanks at both ends and keeps the one inside, so seven characters become
    // three.
    dbksup(&mode3, "  A B  ", &n, out, &lo, &z, 1, 1);
    EXPECT_EQ(z.dbcod, 0);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(lo)), "A B");
    dbksup(&mode9, "  A B  ", &n, out, &lo, &z, 1, 1);  // the host refuses the mode with code 2
    EXPECT_EQ(z.dbcod, 270);
    EXPECT_EQ(params(z), (std::vector<std::string>{"PROBLEM DURING A COMPRESS", "  2"}));
    int which = 0;
    const int one = 1;
    dbksrm("OWNER.T", &n, ".", &one, &which, out, &lo, &z, 1, 1, 1);
    // The position counts from 1, so the period of OWNER.T is at 6, and the text before it is
    // returned.
    EXPECT_EQ(which, 6);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(lo)), "OWNER");
    char rest[16];
    int lr = 0;
    const int blank = 3;
    dbkchn("   ", &blank, out, &lo, rest, &lr, &z, 1, 1, 1);
    EXPECT_EQ(z.dbcod, 275);
}

TEST(Dbcs, SplitAtThePeriod) {
    char before[10], after[20];
    // The limits are smaller than the areas. They bound the returned lengths, while the areas are
    // filled to their declared sizes.
    const int bmax = 8, amax = 3;
    int bl = 0, al = 0, code = -1;
    const std::string s = "OWNER.TABLE";
    const int len = static_cast<int>(s.size());
    dbspli(s.data(), &len, before, &bmax, &bl, after, &amax, &al, &code, s.size(), sizeof before, sizeof after);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(std::string(before, 10), "OWNER     ");
    EXPECT_EQ(bl, 5);
    EXPECT_EQ(std::string(after, 5), "TABLE");  // the text is kept; the length is cut
    EXPECT_EQ(al, 3);
    std::memset(before, '#', sizeof before);
    const int l2 = 5;
    dbspli("NODOT", &l2, before, &bmax, &bl, after, &amax, &al, &code, 5, sizeof before, sizeof after);
    // Without a period the code is 1 and the output area stays as it was.
    EXPECT_EQ(code, 1);
    EXPECT_EQ(before[0], '#');
}
