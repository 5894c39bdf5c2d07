// The assembly content query over a small project: zones, disciplines, part conditions and the
// environment of the placed parts, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include "host/journal/journal.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

// Fills a project with four placed instances and runs the content query with one set of criteria
// after another, comparing the instances, environments and parts that come back as parallel lists.
// Each criterion travels as a stack of fixed-width elements, which the helpers below encode and
// run() creates and frees around the call. The two fragment calls are also tested alone, for the
// text they build and for refusing stacks of another element width. An empty result counts as a
// failure with its own code, so cases that expect nothing check that code instead of empty lists.
const host::Bound<decltype(csbqry)> qry{"SPACEOPS", "CSBQRY"};
const host::Bound<decltype(csbqryz)> qryz{"SPACEOPS", "CSBQRYZ"};
const host::Bound<decltype(csbqryn)> qryn{"SPACEOPS", "CSBQRYN"};

// Elements are padded with blanks or cut to the given size, because a push reads exactly that many
// bytes. The caller frees the stack.
int stack_of(int size, const std::vector<std::string>& elements) {
    int s = 0, ier = 0, pos = 0;
    gusini(&size, &s, &ier);
    for (const auto& e : elements) {
        std::string b = e;
        b.resize(std::size_t(size), ' ');
        guspus(&s, b.data(), &pos, &ier);
    }
    return s;
}
// Numbers go into the stacks as four big-endian bytes: 452 becomes 00 00 01 C4.
std::string be32(int v) {
    std::string b(4, '\0');
    host::store_be32(b.data(), std::uint32_t(v));
    return b;
}
// Six big-endian doubles of 8 bytes each, in the order xmin, xmax, ymin, ymax, zmin, zmax, give
// the 48 bytes of a zone element.
std::string box(const Box& v) {
    std::string b(48, '\0');
    for (std::size_t k = 0; k < 6; ++k) host::store_be64(b.data() + 8 * k, std::bit_cast<std::uint64_t>(v[k]));
    return b;
}
// One condition on a column of the part. The value's own length is sent beside it, since the stack
// pads the value to 256.
struct Name {
    std::string column, op, value;
    int type;
};
// The defaults set no criterion. The cases fill the fields by position, so their order must not
// change. As the cases show, zonemode 1 asks for inside and 2 for overlap; discmode 0 looks at the
// instance's own discipline and 1 at the linked one; unassigned 0 takes only the listed
// disciplines, 1 adds those without any, and 2 drops the criterion.
struct Query {
    std::vector<Box> zones{};
    int zonemode = 2;
    std::vector<std::string> discs{};
    int discmode = 0, unassigned = 2;
    std::vector<Name> names{};
    int envflag = 0;
    std::string env{};
};

class AssemblyQuery : public SpaceSession {
protected:
    void SetUp() override {
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
        host::spacereq::set_project(id("PRJ"), env8_);
        placed_instance("I1", "P1", {0, 1, 0, 1, 0, 1}, "D1");
        placed_instance("I2", "P2", {5, 6, 5, 6, 5, 6});
        // Version -1 keeps I3 out of every result. Its box of 0..10 overlaps nearly all the zones
        // used, so it would show up if the version were ignored.
        placed_instance("I3", "P3", {0, 10, 0, 10, 0, 10}, "D2", -1);
        placed_instance("I4", "P4", {2, 3, 2, 3, 2, 3}, "", 0, "ZZ.PART_LIST");
        // P2 gets D1 through a link row while I2 has no discipline of its own. D1 therefore finds
        // I1 by instance and I2 by link.
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".$EXT ($COID, $COMPID, $COID_REF, $TYPE, $COMPID_FATHER) VALUES (" +
                       hexs(id("PRJ")) + ", " + hexs(id("L1")) + ", " + hexs(id("P2")) + ", 'CSBDISCI', " +
                       hexs(id("D1")) + ")"),
                  0);
        // The doubled quote is SQL escaping, so the stored number is O'NEIL. P3 gets no part row.
        for (const auto& [p, number] : std::vector<std::pair<std::string, std::string>>{
                 {"P1", "WHEEL"}, {"P2", "AXLE"}, {"P4", "O''NEIL"}})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER, XMIN) VALUES (" +
                           hexs(id(p)) + ", '" + kPartRow + "', '" + number + "', 1)"),
                      0);
        commit();
    }
    void placed_instance(const std::string& inst, const std::string& part, const Box& v, const std::string& disc = "",
                         int version = 0, const std::string& coname = "") {
        instance("PRJ", inst, part, kIdentity, version, coname);
        std::string set = "XMIN = " + num(v[0]) + ", XMAX = " + num(v[1]) + ", YMIN = " + num(v[2]) +
                          ", YMAX = " + num(v[3]) + ", ZMIN = " + num(v[4]) + ", ZMAX = " + num(v[5]);
        // Without a discipline the two columns stay unset, which is what the cases for unassigned
        // instances look for.
        if (!disc.empty()) set += ", DISCI_COID = " + hexs(id("PRJ")) + ", DISCI_COMPID = " + hexs(id(disc));
        ASSERT_EQ(exec("UPDATE " + env_ + ".$EXT SET " + set + " WHERE $COMPID = " + hexs(id(inst))), 0);
    }
    struct Got {
        int r = -1, ier = -1;
        std::vector<std::string> instances, envs, parts;
    };
    Got run(const Query& q) {
        std::vector<std::string> boxes, discs, cols, types, ops, values, lengths;
        for (const Box& b : q.zones) boxes.push_back(box(b));
        for (const auto& d : q.discs) discs.push_back(id(d));
        for (const Name& n : q.names) {
            cols.push_back(n.column);
            types.push_back(be32(n.type));
            ops.push_back(n.op);
            values.push_back(n.value);
            lengths.push_back(be32(int(n.value.size())));
        }
        // A criterion that is not used is passed as 0, not as an empty stack.
        int zones = q.zones.empty() ? 0 : stack_of(48, boxes), ds = q.discs.empty() ? 0 : stack_of(8, discs);
        int nc = 0, nt = 0, no = 0, nv = 0, nl = 0;
        if (!q.names.empty()) {
            // Five parallel stacks: the elements at one position together describe one condition.
            nc = stack_of(18, cols), nt = stack_of(4, types), no = stack_of(4, ops), nv = stack_of(256, values);
            nl = stack_of(4, lengths);
        }
        Got g;
        int r1 = -1, r2 = -1, r3 = -1;
        const std::string env = q.env.empty() ? env8_ : pad(q.env, 8);
        g.r = qry(&q.envflag, env.data(), &zones, &q.zonemode, &ds, &q.discmode, &q.unassigned, &nc, &nt, &no, &nv,
                  &nl, &r1, &r2, &r3, &g.ier, 8);
        g.instances = elements(r1);
        g.envs = elements(r2);
        g.parts = elements(r3);
        int ier = 0;
        for (int* s : {&zones, &ds, &nc, &nt, &no, &nv, &nl, &r1, &r2, &r3})
            if (*s > 0) gusend(s, &ier);
        guerjo();
        return g;
    }
};

TEST_P(AssemblyQuery, InstancesByCriteria) {
    struct Case {
        const char* what;
        Query q;
        std::vector<std::string> want;
    };
    // Boxes are chosen per axis: I1 is 0..1, I4 is 2..3 and I2 is 5..6. The zone 0.5..5.5 cuts
    // into all three, and -1..4 encloses only I1 and I4. The zone 1..2 shares just a face with I1
    // and I4, so the comparisons have to be strict. The blank part number would match no row if it
    // were not skipped, while XMIN is 1 for every part row.
    const std::vector<Case> cases{
        {"every live instance, ordered by name", {}, {"I1", "I2", "I4"}},
        {"overlapping a box", {{{0.5, 5.5, 0.5, 5.5, 0.5, 5.5}}}, {"I1", "I2", "I4"}},
        {"inside a box", {{{-1, 4, -1, 4, -1, 4}}, 1}, {"I1", "I4"}},
        {"a touching face neither lies inside nor overlaps", {{{1, 2, 1, 2, 1, 2}}}, {}},
        {"overlapping one of two boxes", {{{-1, 0.5, -1, 0.5, -1, 0.5}, {5.5, 7, 5.5, 7, 5.5, 7}}}, {"I1", "I2"}},
        {"inside one of two boxes", {{{-1, 0.5, -1, 0.5, -1, 0.5}, {1.5, 4, 1.5, 4, 1.5, 4}}, 1}, {"I4"}},
        {"instance discipline", {{}, 2, {"D1"}, 0, 0}, {"I1"}},
        {"instances without a discipline", {{}, 2, {}, 0, 1}, {"I2", "I4"}},
        {"a discipline or none", {{}, 2, {"D1", "D2"}, 0, 1}, {"I1", "I2", "I4"}},
        {"no discipline criterion", {{}, 2, {"D1"}, 0, 2}, {"I1", "I2", "I4"}},
        {"linked discipline", {{}, 2, {"D1"}, 1, 0}, {"I2"}},
        {"parts without a discipline link", {{}, 2, {}, 1, 1}, {"I1", "I4"}},
        {"part number", {{}, 2, {}, 0, 2, {{"S_PART_NUMBER", "=", "WHEEL", 452}}}, {"I1"}},
        {"pattern", {{}, 2, {}, 0, 2, {{"S_PART_NUMBER", "LI", "HEE", 452}}}, {"I1"}},
        {"quote in a value", {{}, 2, {}, 0, 2, {{"S_PART_NUMBER", "=", "O'NEIL", 452}}}, {"I4"}},
        {"number and a blank value skipped",
         {{}, 2, {}, 0, 2, {{"XMIN", ">=", "1", 480}, {"S_PART_NUMBER", "=", "", 452}}},
         {"I1", "I2", "I4"}},
        {"parts of one environment", {{}, 2, {}, 0, 2, {}, 1, "ZZ"}, {"I4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Got g = run(c.q);
        // Finding nothing is reported as return 1 with code 20106.
        if (c.want.empty()) {
            EXPECT_EQ(g.r, 1);
            EXPECT_EQ(g.ier, 20106);
            continue;
        }
        ASSERT_EQ(g.r, 0) << g.ier;
        std::vector<std::string> want;
        for (const auto& w : c.want) want.push_back(id(w));
        EXPECT_EQ(g.instances, want);
        ASSERT_EQ(g.parts.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            // The fixture places part Pn by instance In, so I4 must come with P4. Only I4 names
            // another environment, before the dot of its component name.
            EXPECT_EQ(g.parts[i], id("P" + c.want[i].substr(1)));
            EXPECT_EQ(g.envs[i], c.want[i] == "I4" ? pad("ZZ", 8) : env8_);
        }
    }
}

TEST_P(AssemblyQuery, RefusedCriteria) {
    struct Case {
        const char* what;
        Query q;
        int ier;
    };
    std::vector<Box> eleven(11, Box{0, 1, 0, 1, 0, 1});
    // Operators, numbers, column names and environments that are malformed are refused, unlike a
    // text value such as O'NEIL, which is accepted with its quote.
    for (const Case& c : std::vector<Case>{
             {"eleven boxes", {eleven}, 20504},
             {"an operator that is none", {{}, 2, {}, 0, 2, {{"S_PART_NUMBER", "=1 O", "X", 452}}}, 16410},
             {"a number that is none", {{}, 2, {}, 0, 2, {{"XMIN", ">", "1OR1=1", 480}}}, 16410},
             {"a column that is no name", {{}, 2, {}, 0, 2, {{"XMIN)OR(1", ">", "1", 480}}}, 16410},
             {"an environment that is no name", {{}, 2, {}, 0, 2, {}, 1, "Z'"}, 16410},
         }) {
        SCOPED_TRACE(c.what);
        const Got g = run(c.q);
        EXPECT_EQ(g.r, 1);
        EXPECT_EQ(g.ier, c.ier);
    }
    // Ten boxes still build a fragment.
    const Got ten = run({std::vector<Box>(10, Box{-1, 9, -1, 9, -1, 9})});
    // The boxes must also find something, as an empty result would return 1 too; -1..9 overlaps
    // every live instance.
    EXPECT_EQ(ten.r, 0) << ten.ier;
}

TEST_P(AssemblyQuery, ZoneFragmentText) {
    int boxes = stack_of(48, {box({1.5, 2, 3, 4, 5, 6})}), len = 0, ier = -1;
    const int inside = 1;
    // The filler shows whether the call blanks the whole buffer behind the text or only writes the
    // fragment.
    std::string text(2048, '#');
    ASSERT_EQ(qryz(&boxes, &inside, text.data(), &len, &ier, text.size()), 0) << ier;
    // 1.5 is written as 0.15 times ten to the first. The number takes 22 characters: a blank, 18
    // for the number and three blanks. The sign before it is a strict one, in line with the
    // touching face case.
    const std::string f = " 0.150000000000E+01   ";
    ASSERT_GT(len, 0);
    EXPECT_EQ(text.substr(0, 5 + 22), "XMIN>" + f);
    EXPECT_EQ(text.substr(std::size_t(len)), std::string(2048 - std::size_t(len), ' '));
    int e = 0;
    gusend(&boxes, &e);
}

// Stacks whose elements are wider than the call's fields are refused, not read past those fields.
TEST_P(AssemblyQuery, CriteriaStacksOfAnotherSizeAreRefused) {
    struct Case {
        const char* what;
        int cols, types, ops, values, lengths;
    };
    // Each case widens one stack and leaves the other four at 18, 4, 4, 256 and 4, so the refusal
    // can come only from that one.
    for (const Case& k : {Case{"column", 30, 4, 4, 256, 4}, Case{"type", 18, 8, 4, 256, 4},
                          Case{"operator", 18, 4, 8, 256, 4}, Case{"value", 18, 4, 4, 300, 4},
                          Case{"length", 18, 4, 4, 256, 8}}) {
        SCOPED_TRACE(k.what);
        int cols = stack_of(k.cols, {"S_PART_NUMBER"}), types = stack_of(k.types, {be32(452)}),
            ops = stack_of(k.ops, {"="}), values = stack_of(k.values, {"X"}), lengths = stack_of(k.lengths, {be32(1)});
        std::string text(2048, ' ');
        int len = 0, ier = 0;
        EXPECT_EQ(qryn(env8_.data(), &cols, &types, &ops, &values, &lengths, text.data(), &len, &ier, 8, text.size()),
                  1);
        EXPECT_EQ(ier, 16410);
        guerjo();
        int e = 0;
        for (int* st : {&cols, &types, &ops, &values, &lengths}) gusend(st, &e);
    }
    // A valid 48-byte box padded to 64: the contents are fine and only the element size is wrong.
    int boxes = stack_of(64, {box({1, 2, 3, 4, 5, 6})}), len = 0, ier = 0;
    const int inside = 1;
    std::string text(2048, ' ');
    EXPECT_EQ(qryz(&boxes, &inside, text.data(), &len, &ier, text.size()), 1);
    EXPECT_EQ(ier, 16410);
    guerjo();
    int e = 0;
    gusend(&boxes, &e);
}

INSTANTIATE_TEST_SUITE_P(Backends, AssemblyQuery,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
