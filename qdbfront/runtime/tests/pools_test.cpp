// Symbolic-variable pools: creation, declaration, writing, reading, fetching, deletion and
// dropping, with their codes in both forms.
#include "host/lists/memory.h"
#include "qdbfront/runtime/pools.h"
#include "qdbfront/runtime/tests/fixture.h"

using namespace qdbtest;

namespace {

// Drives the pool operations through small wrappers that pad the pool name to 27 characters, pass
// the lengths and return the code with the value. Operations such as creating and writing come in
// two forms: the dbsw routines set a plain integer, while their dbsv counterparts fill a Dbca with
// code, parameters and text and may change or refuse the name first. A pool must be created before
// it is written, and fetches then walk its variables in stored order until 774. The registry is
// shared state, which the tests also read directly to check counts, stamps and storage.
class Pools : public PoolRegistry {
protected:
    int create(std::string_view pool) {
        int rc = 0;
        dbswcr(P(pool).data(), &rc, 27);
        return rc;
    }
    // Each length goes in twice, as the counted argument and as the trailing size of the character
    // argument, and the two agree here.
    int write(std::string_view pool, std::string_view name, std::string_view value) {
        int rc = 0;
        const int li = static_cast<int>(name.size()), lv = static_cast<int>(value.size());
        dbswwr(P(pool).data(), name.data(), &li, value.data(), &lv, &rc, 27, name.size(), value.size());
        return rc;
    }
    // Code 770 means that the value was cut, so it still yields text. The smaller of lr and lm is
    // taken because the buffer holds no more than lm characters, whatever length is reported.
    std::pair<int, std::string> read(std::string_view pool, std::string_view name, int lm = 1024) {
        std::string v(static_cast<std::size_t>(std::max(lm, 1)), '#');
        const int li = static_cast<int>(name.size());
        int lr = -1, rc = 0;
        dbswre(P(pool).data(), name.data(), &li, v.data(), &lm, &lr, &rc, 27, name.size(), v.size());
        return {rc, rc == 0 || rc == 770 ? v.substr(0, static_cast<std::size_t>(std::min(lr, lm))) : ""};
    }
    // Each call moves the pool's sequential position on by one variable. The buffers of 64 and
    // 1024 match the longest name and value that a write accepts, so nothing is cut.
    std::pair<int, std::string> fetch(std::string_view pool) {
        char id[64], v[1024];
        const int lm = 1024;
        int li = 0, lr = 0, rc = 0;
        dbswfe(P(pool).data(), id, &li, v, &lm, &lr, &rc, 27, 64, sizeof v);
        return {rc, rc == 0 ? std::string(id, static_cast<std::size_t>(li)) + "=" +
                                  std::string(v, static_cast<std::size_t>(lr))
                            : ""};
    }
    // The number is looked up afresh on each call because a drop renumbers the pools. The result
    // refers to the live descriptor; a test that wants the earlier state must copy it.
    const qdb::pools::Descriptor& desc(std::string_view pool) {
        return qdb::pools::descriptor(qdb::pools::find_exact(P(pool)));
    }
    int cap = 10;
};


TEST_F(Pools, OperationsOnARegistryNotInitialised) {
    dbsvpe();
    // With the mark overwritten the operations answer 775 before they look for the pool; otherwise
    // the write and the read of the uncreated pool A would give 762.
    std::memcpy(qdb::pools::registry().mark, "$$$$", 4);
    EXPECT_EQ(create("A"), 775);
    EXPECT_EQ(write("A", "X", "1"), 775);
    EXPECT_EQ(read("A", "X").first, 775);
    qdb::Dbca d;
    std::string name = P("A");
    dbsvcr(name.data(), &d, 27);
    EXPECT_EQ(d.dbcod, 775);
    dbsvpi();
}

TEST_F(Pools, WriteReadAndRewrite) {
    ASSERT_EQ(create("POOL1"), 0);
    EXPECT_EQ(create("POOL1"), 761);
    EXPECT_EQ(write("POOL1", "A", "one"), 0);
    EXPECT_EQ(write("POOL1", "B", "two"), 0);
    EXPECT_EQ(write("POOL1", "abc", "low"), 0);
    EXPECT_EQ(write("POOL1", "ABC", "up"), 0);
    EXPECT_EQ(desc("POOL1").nvars, 4);
    // This fetch moves the position off the start, so that the reset to 0 after the rewrite can be
    // seen.
    EXPECT_EQ(fetch("POOL1").second, "A=one");
    // The stamp is copied out because the rewrite changes it in place.
    char before[8];
    std::memcpy(before, desc("POOL1").stamp, 8);
    // A rewrite with trailing blanks replaces the variable, moves it to the end and restarts
    // the sequential read.
    EXPECT_EQ(write("POOL1", "A  ", "uno"), 0);
    EXPECT_EQ(desc("POOL1").nvars, 4);
    EXPECT_EQ(desc("POOL1").current, 0);
    EXPECT_GT(host::load_be32(desc("POOL1").stamp + 4), host::load_be32(before + 4));
    std::vector<std::string> order;
    for (auto f = fetch("POOL1"); f.first == 0; f = fetch("POOL1")) order.push_back(f.second);
    // The variable is stored under the name as last written, blanks included, yet it replaced A
    // and is still found as A. That is why the count stayed at 4.
    EXPECT_EQ(order, (std::vector<std::string>{"B=two", "abc=low", "ABC=up", "A  =uno"}));
    EXPECT_EQ(fetch("POOL1").first, 774);
    EXPECT_EQ(read("POOL1", "A"), (std::pair<int, std::string>{0, "uno"}));
    EXPECT_EQ(read("POOL1", "abc").second, "low");
    // A capacity of 1 returns the first character of "up" with 770.
    EXPECT_EQ(read("POOL1", "ABC", 1), (std::pair<int, std::string>{770, "u"}));
    EXPECT_EQ(read("POOL1", "Z").first, 769);
    EXPECT_EQ(read("NOPOOL", "A").first, 762);
}

TEST_F(Pools, LimitsOfNamesAndValuesChangeNothing) {
    ASSERT_EQ(create("P"), 0);
    ASSERT_EQ(write("P", "KEEP", "v"), 0);
    // This is a copy and not a reference, so it keeps the state from before the refused writes.
    const auto d0 = desc("P");
    struct Case {
        std::string name, value;
    };
    // Each case lies just outside one limit: names take 1 to 64 characters and values 1 to 1024.
    for (const Case& c : {Case{"", "v"}, Case{std::string(65, 'N'), "v"}, Case{"N", ""}, Case{"N", std::string(1025, 'v')}})
        EXPECT_EQ(write("P", c.name, c.value), 767) << c.name.size() << "/" << c.value.size();
    // Comparing the whole descriptor also covers the stamp and the sequential position, which a
    // refused write must not touch.
    EXPECT_EQ(std::memcmp(&desc("P"), &d0, sizeof d0), 0);
    // Both upper limits are accepted together.
    EXPECT_EQ(write("P", std::string(64, 'N'), std::string(1024, 'v')), 0);
    EXPECT_EQ(read("P", std::string(64, 'N')).second, std::string(1024, 'v'));
    // The entry form reports the value length and the name.
    qdb::Dbca d;
    std::string pool = P("P");
    const int li = 3, lv = 0;
    dbsvwr(pool.data(), "XYZ", &li, "", &lv, &d, 27, 3, 0);
    EXPECT_EQ(d.dbcod, 767);
    EXPECT_EQ(params(d), std::vector<std::string>{"          0 XYZ"});
}

TEST_F(Pools, RefusedGrowthLeavesThePoolAsItWas) {
    ASSERT_EQ(create("P"), 0);
    ASSERT_EQ(write("P", "A", "short"), 0);
    const auto d0 = desc("P");
    // The whole allocated area is kept, not just the used part, so a stray write into the free
    // tail would show as well.
    const std::string area0(static_cast<const char*>(host::ptr(d0.storage)), static_cast<std::size_t>(d0.allocated));
    // The hook refuses every memory request until the earlier one is put back. It has to be
    // restored before the test ends, or later allocations would fail too.
    auto prev = host::set_memory_refusal([](int, std::size_t) { return true; });
    EXPECT_EQ(write("P", "A", std::string(200, 'x')), 772);  // a rewrite that needs more room
    EXPECT_EQ(write("P", "B", std::string(200, 'x')), 772);
    host::set_memory_refusal(prev);
    EXPECT_EQ(std::memcmp(&desc("P"), &d0, sizeof d0), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(host::ptr(d0.storage)), area0.size()), area0);
    EXPECT_EQ(read("P", "A").second, "short");
    qdb::Dbca d;
    std::string pool = P("P");
    const int li = 1, lv = 200;
    host::set_memory_refusal([](int, std::size_t) { return true; });
    dbsvwr(pool.data(), "C", &li, std::string(200, 'y').data(), &lv, &d, 27, 1, 200);
    host::set_memory_refusal(prev);
    // The entry form answers the same 772 and gives the pool name, without its padding, as the
    // only parameter.
    EXPECT_EQ(d.dbcod, 772);
    EXPECT_EQ(params(d), std::vector<std::string>{"P"});
}

TEST_F(Pools, EntryFormsNormaliseRefuseAndAdjust) {
    qdb::Dbca d;
    // Two blanks, seven characters and 18 blanks make the full width of 27.
    std::string name = "  MY POOL" + std::string(18, ' ');
    dbsvcr(name.data(), &d, 27);
    EXPECT_EQ(d.dbcod, 0);
    EXPECT_EQ(name, P("MYPOOL"));  // blanks removed, written back
    std::string sys = P("$SYS");
    dbsvcr(sys.data(), &d, 27);
    EXPECT_EQ(d.dbcod, 763);
    int rc = 0;
    // The worker form accepts the name that the entry form refuses. The pool has to exist here so
    // that the 763 of the following drop is about the name and not about a missing pool.
    dbswcr(sys.data(), &rc, 27);
    EXPECT_EQ(rc, 0);
    dbsvdr(sys.data(), &d, 27);
    EXPECT_EQ(d.dbcod, 763);
    struct Case {
        const char* routine;
        int worker, entry;
    };
    // An empty pool: read, delete, fetch and back.
    char v[8], id[64];
    const int li = 1, lm = 8;
    int lr = 0, lid = 0;
    std::string p = P("MYPOOL");
    // The workers answer 768 for a pool without variables. The entry forms adjust that code: to
    // 769 for read and delete, to 774 for fetch, and to 0 for going back.
    dbsvre(p.data(), "X", &li, v, &lm, &lr, &d, 27, 1, 8);
    EXPECT_EQ(d.dbcod, 769);
    dbsvde(p.data(), "X", &li, &d, 27, 1);
    EXPECT_EQ(d.dbcod, 769);
    dbsvfe(p.data(), id, &lid, v, &lm, &lr, &d, 27, 64, 8);
    EXPECT_EQ(d.dbcod, 774);
    dbsvbk(p.data(), &d, 27);
    EXPECT_EQ(d.dbcod, 0);
    dbswbk(p.data(), &rc, 27);
    EXPECT_EQ(rc, 768);
    EXPECT_EQ(read("MYPOOL", "X").first, 768);
    EXPECT_EQ(fetch("MYPOOL").first, 768);
    // The worker calls in between report through their own integer, so d still holds the text of
    // the last entry call, the one that went back.
    EXPECT_EQ(std::string(d.dbor.text, static_cast<std::size_t>(d.dbor.len)), "BACKWARD MAX A SYMBOLIC VARIABLES POOL");
}

TEST_F(Pools, DeclareAndQueryByType) {
    for (auto n : {"G1", "G2", "O"}) ASSERT_EQ(create(n), 0);
    qdb::Dbca d;
    std::string g1 = P("G1"), g2 = P("G2"), out(27, ' ');
    dbsvdc("GLOBAL    ", g1.data(), &d, 10, 27);
    EXPECT_EQ(d.dbcod, 0);
    // The type is kept in a short form, GL__, which dbswdc also takes directly in other tests.
    EXPECT_EQ(std::string(desc("G1").type, 4), "GL__");
    dbsvdc("GLOBAL    ", g2.data(), &d, 10, 27);
    // A type belongs to one pool at a time: declaring G2 as global takes the type away from G1.
    EXPECT_EQ(std::string(desc("G1").type, 4), "----");
    dbsvgp("GLOBAL    ", out.data(), &d, 10, 27);
    EXPECT_EQ(out, g2);
    // The query leaves the number of the global pool in the first place of the cache.
    EXPECT_EQ(qdb::pools::cache().numbers[0], qdb::pools::find_exact(g2));
    dbsvgp("OUTPUT    ", out.data(), &d, 10, 27);
    // A type that no pool has been given answers 764 in the entry form, with the type as
    // parameter. The worker answers 765 for such a type at the end of this test.
    EXPECT_EQ(d.dbcod, 764);
    EXPECT_EQ(params(d), std::vector<std::string>{"OUTPUT"});
    int rc = 0;
    dbswdc("OUTPUT    ", P("O").data(), &rc, 10, 27);
    dbswgp("OUTPUT    ", out.data(), &rc, 10, 27);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out, P("O"));
    dbswgp("GLOBAL_DM ", out.data(), &rc, 10, 27);
    EXPECT_EQ(rc, 765);
}

TEST_F(Pools, DropRenumbersAndKeepsTheCacheTrue) {
    for (auto n : {"A", "B", "C", "D"}) ASSERT_EQ(create(n), 0);
    ASSERT_EQ(write("C", "X", "c"), 0);  // cached under number 3
    ASSERT_EQ(write("B", "X", "b"), 0);
    int rc = 0;
    dbswdr(P("B").data(), &rc, 27);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(qdb::pools::registry().count, 3);
    // Dropping B moves C from number 3 to 2 and D from 4 to 3. Had the cached 3 been kept, this
    // read would go to the empty D and answer 768.
    EXPECT_EQ(read("C", "X").second, "c");
    EXPECT_EQ(read("B", "X").first, 762);
    EXPECT_EQ(read("D", "X").first, 768);
    EXPECT_EQ(qdb::pools::find_exact(P("C")), 2);
    dbswdr(P("B").data(), &rc, 27);
    EXPECT_EQ(rc, 762);
}

TEST_F(Pools, TheTableGrowsByFive) {
    // The registry set up by the fixture is ended first, because dbsvpa refuses to allocate a
    // table while one exists, as checked below with code 2.
    dbsvpe();
    int ier = 0;
    const int five = 5;
    dbsvpa(&five, &ier);
    for (int i = 1; i <= 5; ++i) ASSERT_EQ(create("P" + std::to_string(i)), 0);
    ASSERT_EQ(write("P3", "K", "v3"), 0);
    // The sixth pool does not fit a table of 5, so the table grows to 10. The pools already there
    // must keep their names and their storage.
    EXPECT_EQ(create("P6"), 0);
    EXPECT_EQ(qdb::pools::registry().capacity, 10);
    EXPECT_EQ(read("P3", "K").second, "v3");
    EXPECT_EQ(std::string(desc("P5").name, 2), "P5");
    EXPECT_EQ(dbsvpa(&five, &ier), 1);
    EXPECT_EQ(ier, 2);
    // Pools 7 to 10 can be created although memory is refused, because the table still has room
    // for them. The eleventh needs a larger table, fails with 771 and leaves the count at 10.
    auto prev = host::set_memory_refusal([](int, std::size_t) { return true; });
    for (int i = 7; i <= 10; ++i) ASSERT_EQ(create("P" + std::to_string(i)), 0);
    EXPECT_EQ(create("P11"), 771);
    host::set_memory_refusal(prev);
    EXPECT_EQ(qdb::pools::registry().count, 10);
}

TEST_F(Pools, DeleteAndTimestamps) {
    ASSERT_EQ(create("T1"), 0);
    ASSERT_EQ(create("T2"), 0);
    ASSERT_EQ(write("T1", "A", "1"), 0);
    ASSERT_EQ(write("T1", "B", "2"), 0);
    char s1[8], s2[8];
    int rc = 0;
    ASSERT_EQ(write("T2", "A", "1"), 0);
    dbswqt(P("T1").data(), s1, &rc, 27, 8);
    dbswqt(P("T2").data(), s2, &rc, 27, 8);
    EXPECT_EQ(std::string(s1, 4), "TIME");
    // The counter is common to all pools: the write to T2 came directly after the last write to
    // T1, so its stamp is higher by exactly one.
    EXPECT_EQ(host::load_be32(s2 + 4), host::load_be32(s1 + 4) + 1);
    const int li = 1;
    dbswde(P("T1").data(), "A", &li, &rc, 27, 1);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(read("T1", "A").first, 769);
    EXPECT_EQ(read("T1", "B").second, "2");
    const auto& d = desc("T1");
    // The two variables took 4 + 6 + 6 = 16 characters. The deletion closes the gap, which leaves
    // 10, and the area behind the used part must be blank again.
    EXPECT_EQ(d.used, 4 + 2 + 1 + 2 + 1);
    const char* area = static_cast<const char*>(host::ptr(d.storage));
    EXPECT_EQ(std::string(area + d.used, static_cast<std::size_t>(d.allocated - d.used)),
              std::string(static_cast<std::size_t>(d.allocated - d.used), ' '));
    dbswde(P("T1").data(), "A", &li, &rc, 27, 1);
    EXPECT_EQ(rc, 769);
}

TEST_F(Pools, ReadByPrefixedName) {
    ASSERT_EQ(create("$LOCAL"), 0);
    ASSERT_EQ(write("$LOCAL", "X", "local"), 0);
    // Reads by variable name alone; the pool follows from the prefix or, without one, from the
    // search order.
    auto rr = [](std::string_view name) {
        char v[32];
        const int li = static_cast<int>(name.size()), lm = 32;
        int lr = 0, rc = 0;
        dbswrr(name.data(), &li, v, &lm, &lr, &rc, name.size(), sizeof v);
        return std::pair<int, std::string>{rc, rc == 0 ? std::string(v, static_cast<std::size_t>(lr)) : ""};
    };
    EXPECT_EQ(rr("LOCAL_X"), (std::pair<int, std::string>{0, "local"}));
    // No pool is global yet. A name that asks for the global scope reports that with 765, while
    // the plain Y below is simply not found.
    EXPECT_EQ(rr("GLOBAL_X").first, 765);
    EXPECT_EQ(rr("Y").first, 769);
    ASSERT_EQ(create("GLOB"), 0);
    int rc = 0;
    // GLOB becomes the global pool through its declaration, not through its name.
    dbswdc("GL__", P("GLOB").data(), &rc, 4, 27);
    ASSERT_EQ(write("GLOB", "Y", "global"), 0);
    ASSERT_EQ(write("GLOB", "X", "shadowed"), 0);
    EXPECT_EQ(rr("Y").second, "global");
    // X is in both pools and the local one wins; only the prefixed name below reaches the shadowed
    // value.
    EXPECT_EQ(rr("X").second, "local");
    EXPECT_EQ(rr("GLOBAL_X").second, "shadowed");
    EXPECT_EQ(rr("Z").first, 769);
}

// A pool named by its caller at any width: blank padded or cut at 27 and looked up as every
// other operation looks it up, trailing blanks counting for nothing and a NUL for a character;
// a variable named with trailing blanks is the one without them.
TEST_F(Pools, PoolNamesOfEveryWidthAreThoseOfTheOtherOperations) {
    const std::string full(27, 'W');
    ASSERT_EQ(create("POOL"), 0);
    ASSERT_EQ(create(full), 0);
    ASSERT_EQ(write("POOL", "V", "pool"), 0);
    ASSERT_EQ(write(full, "V", "full"), 0);
    struct Case {
        std::string pool;
        int rc;
        std::string value;
    };
    for (const Case& c : {
             Case{"POOL", 0, "pool"},
             Case{"POOL" + std::string(40, ' '), 0, "pool"},
             Case{full, 0, "full"},
             Case{full + "X", 0, "full"},
             Case{full + std::string(30, '\0'), 0, "full"},
             Case{std::string("POOL\0", 5), 762, ""},
             Case{std::string(26, 'W'), 762, ""},
             Case{"POO", 762, ""},
             Case{"", 762, ""},
         }) {
        SCOPED_TRACE(std::to_string(c.pool.size()));
        char value[8] = {};
        const int li = 1, lm = 8;
        int lr = -1, rc = -1, qrc = -1;
        dbswre(c.pool.data(), "V", &li, value, &lm, &lr, &rc, c.pool.size(), 1, sizeof value);
        EXPECT_EQ(rc, c.rc);
        // On failure lr may be left at -1, which is read as no characters and so matches the empty
        // expected value.
        EXPECT_EQ(std::string(value, std::size_t(std::max(lr, 0))), c.value);
        char stamp[8];
        dbswqt(c.pool.data(), stamp, &qrc, c.pool.size(), sizeof stamp);
        // The stamp query must resolve each spelling of the pool name to the same code as the
        // read.
        EXPECT_EQ(qrc, rc);
    }
    for (const std::string& name : {std::string("V"), std::string("V   "), "V" + std::string(63, ' ')})
        EXPECT_EQ(read("POOL", name), (std::pair<int, std::string>{0, "pool"})) << name.size();
    // A NUL counts as a character of the name, so this is a different variable from V.
    EXPECT_EQ(read("POOL", std::string("V\0", 2)).first, 769);
}

// A pool name of no characters may come without an address: it names no pool, as blanks do.
TEST_F(Pools, PoolNameOfNoCharactersWithoutAnAddress) {
    // One pool exists, so the 762 below is due to the name and not to an empty registry.
    ASSERT_EQ(create("POOL"), 0);
    char value[8] = {};
    const int li = 1, lm = 8;
    int lr = -1, rc = -1;
    dbswre(nullptr, "V", &li, value, &lm, &lr, &rc, 0, 1, sizeof value);
    EXPECT_EQ(rc, 762);
    int number = -1, notfound = 0;
    dbsvnp(nullptr, &number, &notfound, 0);
    EXPECT_EQ(notfound, 1);
}

}  // namespace
