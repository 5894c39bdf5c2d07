// Connection attributes by connection kind, the offset of a connection for the part it attaches,
// and the structural father of plate limits, connectors and other objects of the ship fixture.
#include <string>
#include <vector>

#include "host/globals/globals.h"
#include "host/ship/ship_services.h"
#include "plntextr/ship_structure.h"
#include "ship_fixture.h"

namespace {

// Covers three routines that build on the same links: rtrcnxa reads one attribute of a connection,
// rtbrcxfo reads the offset for the plate behind a part, and rtvfat finds the object that a part
// belongs to. Values are declared per connection and part, so the result depends on which object
// the routine settles on.
class ConnectionAttributes : public ShipFixture {
  protected:
    // The group and its one attribute share a name. Plate limit connections hold their offset in
    // this group, while the other kinds take it from the declared connection values.
    void SetUp() override {
        ShipFixture::SetUp();
        host::objects::define_group("F2LOPOOF", {{"F2LOPOOF", host::objects::Type::kDouble, 0}});
    }
    struct Read {
        int failed;
        int ier;
        double value;
    };
    // The other object's class is passed as F2BPLATE even when its number is 0. The three trailing
    // 8s are the lengths of the three names.
    Read attribute(int connection, const char* cls, int other, const char* wanted) {
        const host::Name8 c(cls), a(wanted), oc("F2BPLATE");
        // Code and value start at -1, so an expected 0 must have been written by rtrcnxa.
        Read r{0, -1, -1.0};
        r.failed = rtrcnxa(&n_, &connection, c.data(), &other, oc.data(), a.data(), &r.value, &r.ier, 8, 8, 8);
        return r;
    }
};

TEST_F(ConnectionAttributes, AnAttributeIsReadAtItsPlaceInTheKindsValues) {
    struct Case {
        const char* what;
        const char* kind;
        const char* attribute;
        std::vector<double> values;  // declared for the plate P; none when empty
        int other;                   // 0: no other object, 1: the plate P
        int failed, ier;
        double value;
        int reads;  // connection value reads made
    };
    // The kind decides the place. With values 1.5, 2.5, 3.5, F2LOPOOF is the first for a bounding
    // connection, giving 1.5, and the third for an attached one, giving 3.5. With two values the
    // third place is missing, and the result is 0.0 without an error. A missing other object is an
    // error only if the kind carries the attribute, so that check comes first: F2LOREAG on
    // F2CXBOUN gives 0.0 and no code.
    const Case cases[] = {
        {"bounding: first place", "F2CXBOUN", "F2LOPOOF", {1.5, 2.5, 3.5}, 1, 0, 0, 1.5, 1},
        {"attached: third place", "F2CXATTD", "F2LOPOOF", {1.5, 2.5, 3.5}, 1, 0, 0, 3.5, 1},
        {"attached: second place", "F2CXATTD", "F2LOREOF", {1.5, 2.5, 3.5}, 1, 0, 0, 2.5, 1},
        {"values shorter than the place", "F2CXATTD", "F2LOPOOF", {1.5, 2.5}, 1, 0, 0, 0.0, 1},
        {"no values for the part", "F2CXBOUN", "F2LOPOOF", {}, 1, 0, 0, 0.0, 1},
        {"a kind that carries nothing", "F2CXLOSE", "F2LOPOOF", {1.5}, 1, 0, 0, 0.0, 0},
        {"an attribute the kind does not carry", "F2CXLOCP", "F2LOREOF", {1.5}, 1, 0, 0, 0.0, 0},
        {"a class of no kind", "F8STRCNX", "F2LOPOOF", {1.5}, 1, 0, 0, 0.0, 0},
        {"no other object", "F2CXBOUN", "F2LOPOOF", {1.5}, 0, 1, 12399, 0.0, 0},
        {"no other object, attribute not carried", "F2CXBOUN", "F2LOREAG", {1.5}, 0, 0, 0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::ship::reset();
        // The object is F2CXBOUN in each row, whatever kind the row names: the routine goes by the
        // class it is given.
        const int connection = make("F2CXBOUN");
        // An empty vector declares nothing at all, which is a different case from a list that is
        // too short.
        if (!c.values.empty()) host::ship::set_connection_values(1, connection, s_.p, c.values);
        // Making the connection may call the host too, so the journal starts afresh right before
        // the read.
        host::journal::reset();
        host::journal::record(true);
        const Read r = attribute(connection, c.kind, c.other ? s_.p : 0, c.attribute);
        EXPECT_EQ(r.failed, c.failed);
        EXPECT_EQ(r.ier, c.ier);
        EXPECT_DOUBLE_EQ(r.value, c.value);
        EXPECT_EQ(host::journal::count("GJ2XRC"), c.reads);
        // This code also leaves a 2 in the global soft error field, which callers can see after
        // the return.
        if (c.ier == 12399) {
            EXPECT_EQ(host::gmacer().int_at(host::gm::kSoftError), 2);
        }
    }
}

TEST_F(ConnectionAttributes, APlateLimitConnectionIsReadOnTheConnectionItself) {
    // One connection gets the group and the other does not; the missing group reads as 0.0 without
    // an error. The other object is 0 in these calls, which is allowed here because the value sits
    // on the connection.
    const int with = make("F2CXLPLA"), without = make("F2CXLPLA");
    int occurrence = 0;
    ASSERT_EQ(host::objects::add_group({1, with}, "F2LOPOOF", &occurrence), 0);
    ASSERT_EQ(host::objects::set_attribute({1, with}, "F2LOPOOF", occurrence, "F2LOPOOF", 4.25), 0);
    Read r = attribute(with, "F2CXLPLA", 0, "F2LOPOOF");
    EXPECT_EQ(r.failed, 0);
    EXPECT_DOUBLE_EQ(r.value, 4.25);
    r = attribute(without, "F2CXLPLA", 0, "F2LOPOOF");
    EXPECT_EQ(r.failed, 0);
    EXPECT_DOUBLE_EQ(r.value, 0.0);
    // A failing attribute read, unlike a missing group, is an error and returns its own code.
    host::journal::fail("GJ0ATI", 77);
    r = attribute(with, "F2CXLPLA", 0, "F2LOPOOF");
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.ier, 77);
    guerjo();
}

// A plate limit connection's attribute of another kind than a double is refused, not written over
// the value's area.
TEST_F(ConnectionAttributes, APlateLimitAttributeOfAnotherKindIsRefused) {
    // The value's area holds one double, so 40 characters would run past it. The integer and the
    // single-precision 2.5 are refused as well: the kind must match exactly and nothing is
    // converted.
    const std::pair<host::objects::AttributeDef, host::objects::Value> cases[] = {
        {{"F2LOPOOF", host::objects::Type::kText, 40}, std::string(40, 'X')},
        {{"F2LOPOOF", host::objects::Type::kInt, 0}, std::int64_t{7}},
        {{"F2LOPOOF", host::objects::Type::kReal, 0}, 2.5},
    };
    for (const auto& [def, value] : cases) {
        SCOPED_TRACE(static_cast<int>(def.type));
        // This replaces the double definition from SetUp and has to come before the group is added
        // to the connection.
        host::objects::define_group("F2LOPOOF", {def});
        const int connection = make("F2CXLPLA");
        int occurrence = 0;
        ASSERT_EQ(host::objects::add_group({1, connection}, "F2LOPOOF", &occurrence), 0);
        ASSERT_EQ(host::objects::set_attribute({1, connection}, "F2LOPOOF", occurrence, "F2LOPOOF",
                                               value),
                  0);
        const Read r = attribute(connection, "F2CXLPLA", 0, "F2LOPOOF");
        EXPECT_EQ(r.failed, 1);
        EXPECT_EQ(r.ier, host::objects::err::kBadValue);
        // The value started at -1, so a refused read still sets it to 0.0.
        EXPECT_EQ(r.value, 0.0);
        guerjo();
    }
}

TEST_F(ConnectionAttributes, AFailedValueReadFailsTheAttributeAndLeavesNoList) {
    const int connection = make("F2CXBOUN");
    host::ship::set_connection_values(1, connection, s_.p, {1.0});
    // Having no values gives 0.0 and success, while a failed read gives 0.0 and the code. The
    // return value has to be checked, as the number alone does not tell them apart.
    host::journal::fail("GJ2XRC", 77);
    const Read r = attribute(connection, "F2CXBOUN", s_.p, "F2LOPOOF");
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.ier, 77);
    EXPECT_DOUBLE_EQ(r.value, 0.0);
    guerjo();
}

TEST_F(ConnectionAttributes, TheOffsetIsReadForTheObjectThatTakesPartInTheConnection) {
    const int limit = make("F2PLIMIT"), lonely = make("F2PLIMIT"), connection = make("F2CXBOUN");
    link(s_.p, "HAS", "HAS_SEGT", limit);
    // Values are declared for the plate alone. A limit can therefore give 0.5 only if the routine
    // first goes from the limit to its plate through HAS_SEGT.
    host::ship::set_connection_values(1, connection, s_.p, {0.5, 0.0, 0.0});
    struct Case {
        const char* what;
        const char* kind;
        int part;
        const char* part_cls;
        const char* inject;
        int failed;
        double value;
    };
    // The fallback on failure is 1.0, not 0.0. A failed value read counts as success with 1.0,
    // whereas a part whose plate cannot be found returns 1 and a code, also with 1.0. A kind
    // without the offset, or a plate without values, gives a plain 0.0.
    const Case cases[] = {
        {"the plate itself", "F2CXBOUN", s_.p, "F2BPLATE", "", 0, 0.5},
        {"a limit of the plate", "F2CXBOUN", limit, "F2PLIMIT", "", 0, 0.5},
        {"a kind without the offset", "F2CXLOSE", s_.p, "F2BPLATE", "", 0, 0.0},
        {"no values for the part", "F2CXBOUN", s_.q, "F2BPLATE", "", 0, 0.0},
        {"the read fails: 1.0", "F2CXBOUN", s_.p, "F2BPLATE", "GJ2XRC", 0, 1.0},
        {"a limit of no plate", "F2CXBOUN", lonely, "F2PLIMIT", "", 1, 1.0},
        {"the relation query fails", "F2CXBOUN", limit, "F2PLIMIT", "GJ0RSE1", 1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.inject) host::journal::fail(c.inject, 77);
        const host::Name8 k(c.kind), pc(c.part_cls);
        double value = -1;
        int ier = -1;
        EXPECT_EQ(rtbrcxfo(&n_, &connection, k.data(), &c.part, pc.data(), &value, &ier, 8, 8), c.failed);
        // Only zero or not zero is compared, since the failing rows end with different codes.
        EXPECT_EQ(ier != 0, c.failed != 0);
        EXPECT_DOUBLE_EQ(value, c.value);
        guerjo();
    }
}

TEST_F(ConnectionAttributes, TheStructuralFatherOfAnObject) {
    // The shared limit is held by two plates, so its father is ambiguous and the search must fail
    // rather than pick one.
    const int limit = make("F2PLIMIT"), shared = make("F2PLIMIT"), node = make("F2LINODE"),
              connector = make("F8STRCTR");
    link(s_.p, "HAS", "HAS_SEGT", limit);
    link(s_.p, "HAS", "HAS_SEGT", shared);
    link(s_.q, "HAS", "HAS_SEGT", shared);
    link(s_.p, "HAS", "HAS_NODE", node);
    link(s_.m, "HAS", "HAS_CNTR", connector);
    struct Case {
        const char* what;
        int object;
        const char* cls;
        int father;  // given on entry
        int failed, ier;
        int found;
        const char* found_cls;
    };
    // A father of 0 on entry asks for a search; another number asks whether that object holds the
    // part. For the connector, the search names the member's class F2PLASEC, while a confirmed
    // father comes back as F8MEMPHY. The web ignores the father it is given, because it is its
    // own. The codes differ too: 12399 for two fathers, 4 for a given father that does not hold
    // the part.
    const Case cases[] = {
        {"a plate is its own father", s_.p, "F2BPLATE", 0, 0, 0, s_.p, "F2BPLATE"},
        {"a class not in the table too", s_.w, "F2WEB", s_.q, 0, 0, s_.w, "F2WEB"},
        {"a limit: its plate", limit, "F2PLIMIT", 0, 0, 0, s_.p, "F2BPLATE"},
        {"a line node: its plate", node, "F2LINODE", 0, 0, 0, s_.p, "F2BPLATE"},
        {"a connector: its member", connector, "F8STRCTR", 0, 0, 0, s_.m, "F2PLASEC"},
        {"a limit of two plates", shared, "F2PLIMIT", 0, 1, 12399, 0, ""},
        {"the given father holds it", connector, "F8STRCTR", s_.m, 0, 0, s_.m, "F8MEMPHY"},
        {"the given father does not", connector, "F8STRCTR", s_.q, 1, 4, s_.q, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const host::Name8 cls(c.cls);
        host::Name8 father_cls;
        int father = c.father, ier = -1;
        EXPECT_EQ(rtvfat(&n_, &c.object, cls.data(), &father, father_cls.data(), &ier, 8, 8), c.failed);
        EXPECT_EQ(ier, c.ier);
        // Father and class are compared on success only; the last two columns of a failing row are
        // not checked.
        if (!c.failed) {
            EXPECT_EQ(father, c.found);
            EXPECT_EQ(father_cls.text(), c.found_cls);
        }
        guerjo();
    }
}

}  // namespace
