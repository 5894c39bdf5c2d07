// Instance pools: rows and stream records loaded into output pools, passed on as input pools.
#include "qdbfront/runtime/pools.h"
#include "qdbfront/runtime/tests/fixture.h"

using namespace qdbtest;

namespace {

// A descriptor area in host storage with its column data behind it.
class Sqlda {
public:
    using Cols = std::vector<std::pair<std::string, std::string>>;
    // The layout is a 16-byte head, 44 bytes per column and then the data end to end: with one
    // column the data starts at 60. It must lie in the arena, because the entries hold 32-bit
    // addresses.
    explicit Sqlda(Cols cols) {
        const std::size_t n = cols.size(), head = 16 + 44 * n;
        std::size_t size = head;
        for (auto& c : cols) size += c.second.size();
        a_ = host::arena_alloc(size);
        char* p = static_cast<char*>(host::ptr(a_));
        std::memcpy(p, "SQLDA   ", 8);
        // The length stored is that of the head and the entries, without the column data.
        host::store_be32(p + 8, static_cast<std::uint32_t>(head));
        host::store_be16(p + 12, static_cast<std::uint16_t>(n));
        host::store_be16(p + 14, static_cast<std::uint16_t>(n));
        std::size_t data = head;
        for (std::size_t j = 0; j < n; ++j) {
            char* v = p + 16 + 44 * j;
            host::store_be16(v, 453);
            host::store_be16(v + 2, static_cast<std::uint16_t>(cols[j].second.size()));
            // The address is the area's own plus the running data offset, which moves on by each
            // column's length.
            host::store_be32(v + 4, a_ + static_cast<std::uint32_t>(data));
            host::store_be32(v + 8, 0);
            host::store_be16(v + 12, static_cast<std::uint16_t>(cols[j].first.size()));
            qdb::put_fixed(v + 14, 30, cols[j].first);
            std::memcpy(p + data, cols[j].second.data(), cols[j].second.size());
            data += cols[j].second.size();
        }
    }
    ~Sqlda() { host::arena_free(a_); }
    // The object owns its arena block; a copy would free the same block a second time.
    Sqlda(const Sqlda&) = delete;
    Sqlda& operator=(const Sqlda&) = delete;
    const void* data() const { return host::ptr(a_); }

private:
    host::A32 a_;
};

class Instances : public PoolRegistry {
protected:
    // Returns the code together with the value, which is empty on failure, so that one comparison
    // covers both.
    static std::pair<int, std::string> read(std::string_view pool, std::string_view name) {
        char v[64];
        const int li = static_cast<int>(name.size()), lm = 64;
        int lr = 0, rc = 0;
        dbswre(P(pool).data(), name.data(), &li, v, &lm, &lr, &rc, 27, name.size(), sizeof v);
        return {rc, rc == 0 ? std::string(v, static_cast<std::size_t>(lr)) : ""};
    }
    // The name is padded to 32 characters and the option is passed as five, so callers must write
    // their options with trailing blanks, as in "ALL  ".
    static qdb::Dbca load(std::string_view name, const Sqlda& s, const char* option) {
        qdb::Dbca d;
        const std::string n = qdb::fixed(name, 32);
        dbsvsq(n.data(), s.data(), option, &d, 32, 5);
        return d;
    }
};

using R = std::pair<int, std::string>;


TEST_F(Instances, RowsIntoOutputPools) {
    const Sqlda row(Sqlda::Cols{{"COL", "abc"}, {"$COID", "ID000001"}, {"$COMPID", "CP000001"}, {"X", "x"}});
    // The qualifier is dropped, so Q.EMP and EMP load the same pool, EMP_O. Each row adds an
    // instance whose number follows the variable name, and EMP.0 holds the count, here 2.
    EXPECT_EQ(load("Q.EMP", row, "ALL  ").dbcod, 0);
    EXPECT_EQ(load("EMP", row, "ALL  ").dbcod, 0);
    EXPECT_EQ(read("EMP_O", "COL.1"), (R{0, "abc"}));
    EXPECT_EQ(read("EMP_O", "COL.2"), (R{0, "abc"}));
    EXPECT_EQ(read("EMP_O", "$COID.2"), (R{0, "ID000001"}));
    EXPECT_EQ(read("EMP_O", "EMP.0"), (R{0, "2"}));
    const auto& d = qdb::pools::descriptor(qdb::pools::find_exact(P("EMP_O")));
    EXPECT_EQ(std::string(d.type, 4), "OUTP");
    EXPECT_EQ(d.instances, 2);
    // SYSID stores only the two id columns; reading any other column gives 769.
    EXPECT_EQ(load("S.DEPT", row, "SYSID").dbcod, 0);
    EXPECT_EQ(read("DEPT_O", "$COID.1"), (R{0, "ID000001"}));
    EXPECT_EQ(read("DEPT_O", "$COMPID.1"), (R{0, "CP000001"}));
    EXPECT_EQ(read("DEPT_O", "COL.1").first, 769);
    EXPECT_EQ(read("DEPT_O", "X.1").first, 769);
}

TEST_F(Instances, RefusalsTouchNothing) {
    const Sqlda row(Sqlda::Cols{{"COL", "abc"}});
    const int before = qdb::pools::registry().count;
    qdb::Dbca d = load("   ", row, "ALL  ");
    EXPECT_EQ(d.dbcod, 2072);
    EXPECT_EQ(params(d), std::vector<std::string>{"' '"});
    d = load("Q.EMP", row, "SOME ");
    EXPECT_EQ(d.dbcod, 2072);
    EXPECT_EQ(params(d), std::vector<std::string>{"SOME"});
    // NONE is a valid option that succeeds without creating a pool, so the registry's count is
    // unchanged.
    d = load("Q.EMP", row, "NONE ");
    EXPECT_EQ(d.dbcod, 0);
    EXPECT_EQ(qdb::pools::registry().count, before);
    // A column longer than a value can be: the write's own code, and what was written stays.
    const Sqlda wide(Sqlda::Cols{{"A", "a"}, {"B", std::string(1025, 'b')}});
    d = load("W", wide, "ALL  ");
    EXPECT_EQ(d.dbcod, 2070);
    EXPECT_EQ(params(d), (std::vector<std::string>{" 767", "DBSWWR", "CALLED BY DBSVSQ"}));
    EXPECT_EQ(read("W_O", "A.1"), (R{0, "a"}));
}

TEST_F(Instances, StreamRecordsAndPassingToInputPools) {
    // The record holds the two ids at offsets 16 and 24 and the qualified name at 32.
    std::string rec(83, ' ');
    std::memcpy(rec.data() + 16, "COID0001", 8);
    std::memcpy(rec.data() + 24, "COMP0001", 8);
    std::memcpy(rec.data() + 32, "OWN.PART", 8);
    qdb::Dbca d;
    dbsvds(rec.data(), &d, rec.size());
    EXPECT_EQ(d.dbcod, 0);
    EXPECT_EQ(read("PART_O", "$COID.1"), (R{0, "COID0001"}));
    EXPECT_EQ(read("PART_O", "$COMPID.1"), (R{0, "COMP0001"}));
    EXPECT_EQ(read("PART_O", "PART.0"), (R{0, "1"}));
    int rc = -1;
    // The output pool becomes the input pool: PART_O is gone afterwards, which gives 762, and its
    // contents are found under PART_I.
    dbsvoi(&rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(read("PART_O", "PART.0").first, 762);
    EXPECT_EQ(read("PART_I", "PART.0"), (R{0, "1"}));
    // Counting starts again at 1, as the earlier instance has moved away with its pool.
    dbsvds(rec.data(), &d, rec.size());  // a new output pool
    EXPECT_EQ(read("PART_O", "PART.0"), (R{0, "1"}));
    dbsvoi(&rc);
    EXPECT_EQ(read("PART_I", "$COID.1"), (R{0, "COID0001"}));
    // The second pass replaced the older PART_I; had both been kept, the count would be 2.
    EXPECT_EQ(qdb::pools::registry().count, 1);
    std::string blank(83, ' ');
    // A record with a blank name is refused with 2072, like the blank name given to dbsvsq.
    dbsvds(blank.data(), &d, 60);
    EXPECT_EQ(d.dbcod, 2072);
}

}  // namespace
