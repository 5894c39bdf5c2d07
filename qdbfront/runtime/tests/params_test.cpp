// Local and global parameters: the scopes and the codes of the two look-ups.
#include "qdbfront/runtime/pools.h"
#include "qdbfront/runtime/tests/fixture.h"

using namespace qdbtest;

namespace {

// Looks names up through dbparh and dbparg in pools that each test fills, and compares the code
// and text that come back. The helper builds the length-prefixed arguments and checks what must
// hold for every call, so a test states only the expected pair. In the cases here the two look-ups
// part over $GLOBAL_TEMP: dbparh consults it before $GLOBAL, dbparg goes straight to $GLOBAL.
class Params : public PoolRegistry {
protected:
    // The value starts as "stale" and the integers at -1, so a look-up that leaves an output
    // untouched cannot pass. Both buffers get 2 characters more for the length prefix, which makes
    // cap the capacity for text alone.
    static std::pair<int, std::string> get(decltype(&dbparh) fn, std::string_view name, int cap = 40) {
        const std::string n = vc(name, name.size() + 2);
        std::string v = vc("stale", static_cast<std::size_t>(cap) + 2);
        int flag = -1, ier = -1;
        const int r = fn(n.data(), v.data(), &flag, &ier, n.size(), v.size());
        EXPECT_EQ(r, ier != 0);
        EXPECT_EQ(flag, 0);
        return {ier, vc_text(v)};
    }
};

using R = std::pair<int, std::string>;


TEST_F(Params, ScopesAndOrder) {
    // X stands in all three pools with a different value, so the text returned tells which pool
    // answered.
    pool("$LOCAL", {{"X", "local"}, {"LOCAL_", "plainname"}});
    pool("$GLOBAL_TEMP", {{"T", "temp"}, {"X", "tempx"}});
    pool("$GLOBAL", {{"X", "global"}, {"G", "glob"}, {"T", "globt"}, {"local_X", "lower"}}, true);
    struct Case {
        const char* name;
        R h, g;
    };
    for (const Case& c : {
             Case{"X", {0, "local"}, {0, "local"}},
             Case{"LOCAL_X", {0, "local"}, {0, "local"}},
             Case{"GLOBAL_X", {0, "tempx"}, {0, "global"}},
             Case{"T", {0, "temp"}, {0, "globt"}},
             Case{"G", {0, "glob"}, {0, "glob"}},
             Case{"LOCAL_G", {1, ""}, {1, ""}},          // never looked up in the global scope
             Case{"LOCAL_", {0, "plainname"}, {0, "plainname"}},  // no prefix
             Case{"local_X", {0, "lower"}, {0, "lower"}},
             Case{"NONE", {1, ""}, {1, ""}},
             Case{"", {2, ""}, {2, ""}},
         }) {
        EXPECT_EQ(get(dbparh, c.name), c.h) << c.name;
        EXPECT_EQ(get(dbparg, c.name), c.g) << c.name;
    }
    EXPECT_EQ(get(dbparh, std::string(65, 'N')), (R{5, ""}));
    EXPECT_EQ(get(dbparh, "X", 3), (R{0, "loc"}));  // cut at the caller's capacity
}

TEST_F(Params, MissingPools) {
    pool("$GLOBAL", {{"X", "global"}}, true);
    EXPECT_EQ(get(dbparh, "X"), (R{0, "global"}));      // no "$LOCAL": passed over
    EXPECT_EQ(get(dbparh, "LOCAL_X"), (R{5, ""}));      // "$LOCAL" must exist
    EXPECT_EQ(get(dbparh, "GLOBAL_X"), (R{5, ""}));     // so must "$GLOBAL_TEMP" here
    EXPECT_EQ(get(dbparg, "GLOBAL_X"), (R{0, "global"}));
    int rc = 0;
    dbswdr(qdb::pools::name27("$GLOBAL").data(), &rc, 27);
    // With no pool left at all, an unprefixed name is merely not found (1) and does not give the 5
    // of a missing pool.
    EXPECT_EQ(get(dbparg, "X"), (R{1, ""}));
}

}  // namespace
