// Dollar substitution: references replaced by the values of symbolic variables.
#include <map>

#include "qdbfront/runtime/pools.h"
#include "qdbfront/runtime/tests/fixture.h"

using namespace qdbtest;

namespace {

// Runs dbsubs on single texts and compares the resulting text, the number of replacements, the
// error code and its parameters. Values come from lookup, which stands in for the pools and
// answers from the map returned here. That map is shared state, so a test that uses lookup fills
// it before calling subs. The last test passes dbparg instead and goes through real pools.
std::map<std::string, std::string>& vars() {
    static std::map<std::string, std::string> v;
    return v;
}

// Has the signature that dbsubs expects of a look-up. The name is length-prefixed, and the value
// is cut to value_len - 2 because the prefix takes two characters of the buffer. Found is 0 and
// not found is 1, given both as the code and as the result.
int lookup(const char* name, char* value, int*, int* code, size_t, size_t value_len) {
    const auto it = vars().find(std::string(name + 2, static_cast<std::size_t>(qdb::vc_prefix(name))));
    if (it == vars().end()) return *code = 1, 1;
    const std::string v = it->second.substr(0, value_len - 2);
    qdb::vc_set_prefix(value, static_cast<int>(v.size()));
    std::memcpy(value + 2, v.data(), v.size());
    return *code = 0, 0;
}

// Supplies a fixed identifier to the two system references. DBSYSI writes its bytes as hexadecimal
// digits; DBSYSA writes the character codes of the last eight of those digits, 89ABCDEF.
bool sysid(char id[8]) {
    std::memcpy(id, "\x01\x23\x45\x67\x89\xAB\xCD\xEF", 8);
    return true;
}

struct Outcome {
    std::string text;
    int count;
    int error;
    std::vector<std::string> params;
};

// The output size includes the two prefix characters, so 200 leaves 198 for text. dbsubs itself
// returns 0 even when it fails; the error is read from the Dbca, which dberin prepares first.
Outcome subs(std::string_view in, std::size_t out_size = 200, DbLookup fn = lookup) {
    const std::string i = vc(in, in.size() + 2);
    std::string out = vc("", out_size), context(100, '#');
    int count = -1;
    qdb::Dbca d;
    dberin(&d, "T", 1);
    EXPECT_EQ(dbsubs(i.data(), out.data(), fn, context.data(), &count, &d, i.size(), out.size(), context.size()), 0);
    return {vc_text(out), count, d.dbcod, params(d)};
}

}  // namespace

TEST(Subs, References) {
    // A value put into the text is searched again. &$DEEP becomes &$N+&$A, then (&$A)+&$A and
    // finally (12)+12, which makes four replacements.
    vars() = {{"$A", "12"}, {"$N", "(&$A)"}, {"$DEEP", "&$N+&$A"}, {"A B", "quoted"}, {"$Q", "'&$A'"},
              {"$E", ""}, {"$SELF", "&$SELF"}, {std::string(62, 'L'), "long"}};
    // The source is a global setting, so it is taken away again at the end of the test.
    qdb::set_system_id_source(sysid);
    struct Case {
        std::string in;
        Outcome want;
    };
    const std::string name63(63, 'L');
    for (const Case& c : {
             Case{"SELECT * FROM T", {"SELECT * FROM T", 0, 0, {}}},
             Case{"WHERE X=&$A AND Y='&$A'", {"WHERE X=12 AND Y='&$A'", 1, 0, {}}},
             Case{"X=\"&$A\" AND &$A", {"X=\"&$A\" AND 12", 1, 0, {}}},
             Case{"&$A", {"12", 1, 0, {}}},
             Case{"V=&$DEEP;", {"V=(12)+12;", 4, 0, {}}},
             Case{"V=&$Q", {"V='&$A'", 1, 0, {}}},  // a value's quotes protect it too
             Case{"V=&\"A B\" ", {"V=quoted ", 1, 0, {}}},
             Case{"V=&\"A B", {"V=&\"A B", 0, 315, {}}},
             Case{"V='open", {"V='open", 0, 315, {}}},
             Case{"V='it''s &$A'", {"V='it''s &$A'", 0, 0, {}}},
             Case{"X&$A", {"X&$A", 0, 740, {"X&$A"}}},
             Case{"V=&$MISSING AND", {"V=&$MISSING AND", 0, 750, {"$MISSING"}}},
             Case{"V=&$E!", {"V=&$E!", 0, 750, {"$E!"}}},  // "!" is no delimiter: part of the name
             Case{"V=&$E ", {"V= ", 0, 730, {"$E"}}},
             Case{"V=&" + std::string(62, 'L'), {"V=long", 1, 0, {}}},
             Case{"V=&" + name63 + " X", {"V=long X", 1, 0, {}}},  // the name keeps 62 characters
             Case{"V=&" + name63 + "L X", {"V=&" + name63 + "L X", 0, 767, {"&" + name63 + "L"}}},
             Case{"V=&", {"V=&", 0, 2070, {"        -24", "DBC2EL", " CALLED BY DBSUBS"}}},
             Case{"&DBSYSI", {"X'0123456789ABCDEF'", 1, 0, {}}},
             Case{"&DBSYSA", {"X'3839414243444546'", 1, 0, {}}},
         }) {
        const Outcome o = subs(c.in);
        EXPECT_EQ(o.text, c.want.text) << c.in;
        EXPECT_EQ(o.count, c.want.count) << c.in;
        EXPECT_EQ(o.error, c.want.error) << c.in;
        // The parameter of these two errors carries more of the text than the cases spell out, so
        // only its beginning is compared.
        if (c.want.error == 740 || c.want.error == 767) {
            ASSERT_EQ(o.params.size(), 1u) << c.in;
            EXPECT_EQ(o.params[0].substr(0, c.want.params[0].size()), c.want.params[0]) << c.in;
        } else {
            EXPECT_EQ(o.params, c.want.params) << c.in;
        }
    }
    // A value that reproduces its own reference ends at the bound.
    const Outcome self = subs("&$SELF");
    EXPECT_EQ(self.error, 730);
    EXPECT_EQ(self.params, std::vector<std::string>{"$SELF"});
    qdb::set_system_id_source(nullptr);
}

TEST(Subs, OverlongResults) {
    vars() = {{"$A", "123456"}};
    const Outcome grown = subs("X=&$A Y", 10);  // capacity 8: "X=123456 Y" does not fit
    EXPECT_EQ(grown.error, 730);
    // The output keeps what fits: "X=" and the six digits fill the 8 characters, and " Y" is lost.
    EXPECT_EQ(grown.text, "X=123456");
    EXPECT_EQ(grown.params, std::vector<std::string>{"$A"});
    // A value that ends exactly at the capacity fits.
    const Outcome exact = subs("X=&$A", 10);
    EXPECT_EQ(exact.error, 0);
    EXPECT_EQ(exact.text, "X=123456");
    EXPECT_EQ(exact.count, 1);
    // The 17 characters exceed the capacity before anything is replaced, which gives 2070 instead
    // of the 730 of a value that grows too long.
    const Outcome input = subs("LONGER THAN EIGHT", 10);
    EXPECT_EQ(input.error, 2070);
    EXPECT_EQ(input.params, (std::vector<std::string>{"IN A STRING", "DBSUBS", "DBK2SE"}));
}

TEST(Subs, ThroughTheParameterPools) {
    // This test has no fixture, so it sets up the registry itself and ends it with dbsvpe.
    dbsvpi();
    int ier = 0, rc = 0;
    const int ten = 10;
    dbsvpa(&ten, &ier);
    const std::string local = qdb::pools::name27("$LOCAL"), global = qdb::pools::name27("$GLOBAL");
    dbswcr(local.data(), &rc, 27);
    dbswcr(global.data(), &rc, 27);
    dbswdc("GL__", global.data(), &rc, 4, 27);
    const int l2 = 2, l5 = 5;
    dbswwr(local.data(), "$L", &l2, "local", &l5, &rc, 27, 2, 5);
    dbswwr(global.data(), "$G", &l2, "globl", &l5, &rc, 27, 2, 5);
    // The three references take the three ways: found in the local pool, found in the global one
    // after the local, and limited to the local one by the prefix.
    const Outcome o = subs("&$L,&$G,&LOCAL_$L", 200, dbparg);
    EXPECT_EQ(o.text, "local,globl,local");
    EXPECT_EQ(o.count, 3);
    // The LOCAL_ prefix keeps the search out of the global pool, where $G is, so the reference
    // counts as unknown.
    EXPECT_EQ(subs("&LOCAL_$G", 200, dbparg).error, 750);
    dbsvpe();
}
