// Three numbers per connector of a part, read from its connector objects' identifier texts.
#include <array>
#include <string>

#include "pipspc/tests/project_fixture.h"

namespace {

namespace objects = host::objects;

// Builds parts and connectors in the host's object store, runs pgprpc for a part name and checks
// the three arrays of eight numbers it fills. The connector number in the identifier text picks
// the array index, and the digits at three fixed columns give the values. Both parts are made
// before each test, and a connector has to be linked to its part before numbers() is called.
class ConnectorNumbers : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        objects::define_class("PTCNCTR");
        part_ = make("PIPEPART", "PART-1");
        other_ = make("PIPEPART", "PART-2");
    }
    // An identifier text of a connector number with its three digits at their columns.
    std::string identifier(char number, char a, char b, char c) {
        // The identifier begins with the connector's own name, 17 characters.
        std::string t(72, ' ');
        const std::string own = "SYS-PART-CN-" + std::to_string(++made_);
        t.replace(0, own.size(), own);
        // The literal has 24 characters and the number makes 25, as many as are replaced, so the
        // text stays 72 long and the number lands at index 41. Another length here would move
        // everything behind it before the digits are put in.
        t.replace(17, 25, std::string("CNTRTP=PTCNCTR /CNTRID= ") + number);
        t[51] = a;
        t[61] = b;
        t[64] = c;
        return t;
    }
    void connector(int part, const char* name, const std::string& text) {
        int ier = 0;
        const int c = objects::create(kDocument, "PTCNCTR", &ier, {}, name, text);
        ASSERT_NE(c, 0);
        objects::link({kDocument, part}, "CONNECTR", "", {kDocument, c});
    }
    struct Got {
        int result, ier;
        std::array<int, 8> a, b, c;
    };
    Got numbers(const char* part) {
        Got g{};
        const host::Fixed<8> p(part);
        const int model = kDocument;
        g.ier = -1;
        // Only a and ier start at -1, while b and c are already zero from the braces. Zeros in a
        // therefore show that pgprpc wrote them itself.
        g.a.fill(-1);
        g.result = pgprpc(&model, p.data(), g.a.data(), g.b.data(), g.c.data(), &g.ier, p.size());
        return g;
    }
    int part_ = 0, other_ = 0, made_ = 0;
};

TEST_F(ConnectorNumbers, EachConnectorGivesItsThreeDigits) {
    connector(part_, "C1", identifier('1', '2', '3', '4'));
    // The blank third digit counts as 0, so g.c[1] is 0 while g.a[1] and g.b[1] are 5 and 6.
    connector(part_, "C2", identifier('2', '5', '6', ' '));
    connector(part_, "C3", identifier('3', '1', '1', '1'));
    connector(part_, "C3B", identifier('3', '7', '8', '9'));  // later overrides
    connector(other_, "C9", identifier('4', '9', '9', '9'));   // another part's
    const Got g = numbers("PART-1");
    EXPECT_EQ(g.result, 0);
    EXPECT_EQ(g.ier, 0);
    EXPECT_EQ(g.a, (std::array<int, 8>{2, 5, 7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(g.b, (std::array<int, 8>{3, 6, 8, 0, 0, 0, 0, 0}));
    EXPECT_EQ(g.c, (std::array<int, 8>{4, 0, 9, 0, 0, 0, 0, 0}));
}

TEST_F(ConnectorNumbers, APartWithoutConnectorsGetsZeros) {
    connector(other_, "C1", identifier('1', '2', '3', '4'));
    const Got g = numbers("PART-1");
    EXPECT_EQ(g.result, 0);
    EXPECT_EQ(g.a, (std::array<int, 8>{}));
    EXPECT_EQ(g.c, (std::array<int, 8>{}));
    // Connector number 9 is not looked for.
    connector(part_, "C9", identifier('9', '1', '1', '1'));
    EXPECT_EQ(numbers("PART-1").a, (std::array<int, 8>{}));
}

TEST_F(ConnectorNumbers, HostFailuresGiveTrueAndTheirCode) {
    connector(part_, "C1", identifier('1', '2', '3', '4'));
    for (const char* routine : {"GTBSGR", "GTBWVO", "GJ0ESX", "GTBRUI"}) {
        // The journal is reset before each new failure, so a round does not inherit the one before
        // it.
        host::journal::reset();
        host::journal::fail(routine, 4711);
        const Got g = numbers("PART-1");
        EXPECT_EQ(g.result, 1) << routine;
        EXPECT_EQ(g.ier, 4711) << routine;
    }
}

}  // namespace
