// Logical links: the neighbours of a part through its connections, and its family.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/routines.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"
#include "host_fixture.h"
#include "module_fixture.h"

using namespace hulparts_test;
namespace objects = host::objects;
namespace model = host::model;

namespace {

// Checks the routines that go from a part over the connections holding it: to its direct
// neighbours, to its whole family and to the reference it is positioned against. LogicalLinks
// defines the classes and builds connections whose link value per part decides in which mode that
// part is found; PartReference adds reference classes and connections that point to objects.
// Results come back as list handles which the caller has to end: ids() reads a list of identifiers
// and ends it, free() ends a list of elements. The failure tests also compare error numbers,
// blanked outputs and open lists.
class LogicalLinks : public HostFixture {
protected:
    // F2PLASEC and F2BAHOLE name classes from the loop above them, so the loop has to come first.
    // HAS gets an inverse name because the walks start at a part, whereas the links start at the
    // connection.
    void SetUp() override {
        HostFixture::SetUp();
        for (const char* c : {"F2BPLATE", "F8MEMPHY", "F2CXLOCR"}) objects::define_class(c);
        objects::define_class("F2PLASEC", "F8MEMPHY");
        objects::define_class("F2BAHOLE", "F2BPLATE");
        objects::define_inverse("HAS", "BELONGS");
    }
    // The identifier may be empty, as it is for connections. A failed creation is reported here,
    // but the 0 is still returned.
    int part(const char* cls, const char* id) {
        int ier = 0;
        const int o = objects::create(kModel, cls, &ier, "", "", id);
        EXPECT_NE(o, 0);
        return o;
    }
    // A connection holding parts, each with its link value.
    int connect(std::vector<std::pair<int, int>> parts) {
        const int c = part("F2CXLOCR", "");
        // The value belongs to the pair of connection and part, not to the connection: in one
        // connection A can have 0 and C 1. The same part can thus have different values in two
        // connections.
        for (auto [p, value] : parts) {
            objects::link({kModel, c}, "HAS", "LOG_LINK", {kModel, p});
            host::ship::set_link_value(kModel, c, p, value);
        }
        return c;
    }
    // Host lists count from 1, hence the loop bounds. Each item is a 16-character identifier
    // padded with blanks. The list is ended here, so a handle must not be read a second time; a
    // handle of 0 means no list and is left alone.
    static std::vector<std::string> ids(int& stack, int count) {
        std::vector<std::string> out;
        int ier = 0;
        for (int i = 1; i <= count; ++i) {
            char id[16];
            gusrea(&stack, &i, id, &ier);
            out.emplace_back(host::rtrim({id, 16}));
        }
        if (stack) gusend(&stack, &ier);
        return out;
    }
    // Ends a list only if there is one; a handle of 0 is passed over.
    static void free(int& s) {
        int ier = 0;
        if (s) gusend(&s, &ier);
    }
};

// A shares its first connection with B, C, the hole and the section, and the second with B again.
// Mode 2 takes the parts of value 0: B appears once despite two connections, the hole is dropped,
// and the section is replaced by its pillar. Mode 1 takes the one part of value 1, C. A itself is
// in neither result.
TEST_F(LogicalLinks, NeighboursAreThePartsOfTheSameConnectionsInTheMode) {
    const int a = part("F2BPLATE", "A"), b = part("F2BPLATE", "B"), c = part("F8MEMPHY", "C");
    const int hole = part("F2BAHOLE", "HOLE");
    const int pillar = part("F8MEMPHY", "PILLAR");
    // The section is a pillar section of the pillar.
    int ier = 0;
    const int sec = objects::create(kModel, "F2PLASEC", &ier, "", "", "SEC1");
    host::ship::set_pillar(kModel, sec, pillar);
    connect({{a, 0}, {b, 0}, {c, 1}, {hole, 0}, {sec, 0}});
    connect({{a, 0}, {b, 0}});
    objects::checkpoint();
    const struct {
        int mode;
        std::vector<std::string> want;
    } cases[] = {{2, {"B", "PILLAR"}}, {1, {"C"}}};
    for (const auto& k : cases) {
        int idents = 0, elems = 0, count = 0;
        ASSERT_EQ(j70xlp1(&kModel, &k.mode, &a, &idents, &elems, &count, &ier), 0);
        EXPECT_EQ(ids(idents, count), k.want) << k.mode;
        free(elems);
    }
}

// The connections form a ring, A-B, B-C and C-A-D, so a walk that did not remember the parts it
// had visited would return to A. The family takes links of either value and contains the part it
// starts from.
TEST_F(LogicalLinks, AFamilyReachesEveryLinkedPartOnce) {
    const int a = part("F2BPLATE", "A"), b = part("F2BPLATE", "B"), c = part("F2BPLATE", "C");
    const int d = part("F2BPLATE", "D");
    connect({{a, 0}, {b, 0}});
    connect({{b, 0}, {c, 1}});
    connect({{c, 0}, {a, 0}, {d, 0}});
    objects::checkpoint();
    int idents = 0, elems = 0, count = 0, ier = 0;
    ASSERT_EQ(j70xfam(&kModel, &a, &idents, &elems, &count, &ier), 0);
    auto got = ids(idents, count);
    free(elems);
    // Sorted because the test fixes which parts are reached, not the order of the walk.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"A", "B", "C", "D"}));
    // One mode only: from B, value-0 links reach A, then C and D through A's other connection;
    // the one value-1 link reaches C alone.
    const struct {
        // The starting part B is not in these results, unlike in a family.
        int mode;
        std::vector<std::string> want;
    } walks[] = {{2, {"A", "C", "D"}}, {1, {"C"}}};
    for (const auto& w : walks) {
        // This routine returns identifiers only, so there is no element list to free.
        ASSERT_EQ(j70xlps(&kModel, &w.mode, &b, &idents, &count, &ier), 0);
        got = ids(idents, count);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, w.want) << w.mode;
    }
    // A part without links is its own family.
    const int alone = part("F2BPLATE", "ALONE");
    objects::checkpoint();
    ASSERT_EQ(j70xfam(&kModel, &alone, &idents, &elems, &count, &ier), 0);
    EXPECT_EQ(ids(idents, count), (std::vector<std::string>{"ALONE"}));
    free(elems);
}

// B's entry in the connection is broken. The call must still succeed, print its message with B's
// element number, and return B in mode 2, the mode of the value-0 parts.
TEST_F(LogicalLinks, ABrokenPartIsReportedAndTakenAsValueZero) {
    const int a = part("F2BPLATE", "A"), b = part("F2BPLATE", "B");
    const int c = connect({{a, 0}, {b, 0}});
    host::ship::set_broken(kModel, c, b);
    objects::checkpoint();
    testing::internal::CaptureStdout();
    int idents = 0, elems = 0, count = 0, ier = 0;
    // Arguments are passed by address, so the mode needs a variable of its own.
    const int two = 2;
    ASSERT_EQ(j70xlp1(&kModel, &two, &a, &idents, &elems, &count, &ier), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Severe problem with element, jele=" + std::to_string(b)), std::string::npos);
    EXPECT_NE(out.find("Try to delete it...."), std::string::npos);
    EXPECT_EQ(ids(idents, count), (std::vector<std::string>{"B"}));
    free(elems);
}

// The identifiers of a stack of elements, in its order; a stack of other items than elements is
// refused, not read past.
TEST_F(LogicalLinks, IdentifiersOfAStackOfElements) {
    // The elements are pushed as B, then A, and the identifiers must come back in that order, not
    // sorted by name or element number.
    const int a = part("F2BPLATE", "A-PLATE"), b = part("F8MEMPHY", "B-PROFILE");
    int ier = 0;
    // Items of 4 bytes hold an element number and are accepted. Items of 8 bytes are refused with
    // 20003, and the output handle, set to -1 before, must become 0 so that a caller does not end
    // a list that was never made.
    for (const int size : {4, 8}) {
        int elems = 0, idents = -1;
        gusini(&size, &elems, &ier);
        for (const int e : {b, a}) {
            // Eight zeroed bytes serve both item sizes: the number fills the first four in
            // big-endian order, and the 8-byte push still reads initialised memory.
            unsigned char item[8] = {};
            host::store_be32(item, static_cast<std::uint32_t>(e));
            int at = 0;
            guspus(&elems, item, &at, &ier);
        }
        if (size == 4) {
            ASSERT_EQ(j70xidc(&kModel, &elems, &idents, &ier), 0);
            EXPECT_EQ(ids(idents, 2), (std::vector<std::string>{"B-PROFILE", "A-PLATE"}));
        } else {
            EXPECT_EQ(j70xidc(&kModel, &elems, &idents, &ier), 1);
            EXPECT_EQ(ier, 20003);
            EXPECT_EQ(idents, 0);
            guerjo();
        }
        // The input list stays with the caller in both cases, whether the routine accepts or
        // refuses it.
        free(elems);
    }
}

// The reference a part is positioned against.
class PartReference : public LogicalLinks {
protected:
    // The base SetUp goes first because F2CXLOCS is defined on F2CXLOCR, which is defined there.
    // J7SHETY1 is defined on J7SHETY0, so both kinds of sheet in the tests are of that family.
    void SetUp() override {
        LogicalLinks::SetUp();
        for (const char* c : {"F2PLNREF", "F2CTRPLA", "J7SHETY0"}) objects::define_class(c);
        objects::define_class("F2CXLOCS", "F2CXLOCR");
        objects::define_class("J7SHETY1", "J7SHETY0");
        objects::define_group("F2LOREAG", {{"F2LOREAG", objects::Type::kText, 8}});
    }
    // A connection of a class holding the part with a link value and referring to the objects.
    int refer(const char* cls, int p, int value, std::vector<int> to) {
        // The part hangs on a HAS link with its value, the objects referred to on CONNECTR links.
        // They are linked in the order of the vector, and the tests rely on this when several are
        // given.
        const int c = part(cls, "");
        objects::link({kModel, c}, "HAS", "LOG_LINK", {kModel, p});
        host::ship::set_link_value(kModel, c, p, value);
        for (int o : to) objects::link({kModel, c}, "CONNECTR", "", {kModel, o});
        return c;
    }
    // A host element with an identifier.
    static int named_element(const std::string& id) {
        const int e = element(5);
        int ier = 0;
        // The length is needed twice, by address in the argument list and by value at its end.
        const int n = static_cast<int>(id.size());
        EXPECT_EQ(gicide(&kModel, &e, &n, id.data(), &ier, id.size()), 0);
        return e;
    }
    struct Reference {
        std::string name;
        int connection = 0, element = 0;
    };
    // Only for calls that must succeed, as it expects a result of 0. The failure tests call
    // j70xrp6 directly.
    static Reference reference_of(int p, int* ier) {
        char name[16];
        Reference r;
        EXPECT_EQ(j70xrp6(&kModel, &p, name, &r.connection, &r.element, ier, sizeof name), 0);
        r.name = host::rtrim({name, sizeof name});
        return r;
    }
};

// None of the three parts has a connection, so the connection output is 0 throughout. The plain
// part yields its support, by name and element. The sheet leads over F2HASCTR to the plate and
// over HAS_GRPH to the piece, which gives a name but no element. The sheet without a contour gives
// a blank name and 0.
TEST_F(PartReference, APartWithoutLinksIsPlacedOnItsSupportOrItsContour) {
    int ier = 0;
    const int plain = part("F2BPLATE", "PLAIN"), sheet = part("F2BPLATE", "SHEET");
    const int bare_sheet = part("F2BPLATE", "BARE");
    const int plate = part("F2CTRPLA", "CTR"), piece = part("F2PLNREF", "CONTOUR-PIECE");
    objects::link({kModel, sheet}, "F2HASCTR", "", {kModel, plate});
    objects::link({kModel, plate}, "HAS", "HAS_GRPH", {kModel, piece});
    const int support = named_element("SUPPORT-1");
    objects::checkpoint();
    host::ship::set_support(kModel, plain, support);
    host::ship::set_part_type(kModel, sheet, "J7SHETY1");
    host::ship::set_part_type(kModel, bare_sheet, "J7SHETY0");
    const struct {
        int part;
        std::string name;
        int element;
    } cases[] = {{plain, "SUPPORT-1", support}, {sheet, "CONTOUR-PIECE", 0}, {bare_sheet, "", 0}};
    for (const auto& c : cases) {
        const Reference r = reference_of(c.part, &ier);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.element, c.element) << c.name;
        EXPECT_EQ(r.connection, 0);
    }
}

// The first connection lists the part itself, a nameless reference and FR10, and would yield FR10.
// The second yields FR20 and wins by coming later. The third comes later still, but its link value
// is 1, so it does not count.
TEST_F(PartReference, TheLastQualifyingConnectionGivesTheReference) {
    const int p = part("F2BPLATE", "P"), nameless = part("F2PLNREF", "");
    const int fr10 = part("F2PLNREF", "FR10"), fr20 = part("F2PLNREF", "FR20-AND-MORE-CHARACTERS");
    const int fr30 = part("F2PLNREF", "FR30");
    refer("F2CXLOCR", p, 0, {p, nameless, fr10});
    const int second = refer("F2CXLOCR", p, 0, {fr20});
    refer("F2CXLOCR", p, 1, {fr30});  // not placed against
    objects::checkpoint();
    int ier = 0;
    const Reference r = reference_of(p, &ier);
    // The 24 characters of the identifier are cut to the 16 of the name buffer. The element output
    // is not affected and still gives the full object.
    EXPECT_EQ(r.name, "FR20-AND-MORE-CH");
    EXPECT_EQ(r.connection, second);
    EXPECT_EQ(r.element, fr20);
}

// The reference is a part, not a reference plane, so the name is looked up by the role stored in
// the connection, SLAVE, together with a name. SLAVE with OTHER leads to the element RESOLVED;
// SLAVE with IN-CONTEXT leads back to the object OTHER.
TEST_F(PartReference, APartPlacedAgainstAPartTakesTheNameOfItsRole) {
    int ier = 0;
    const int p = part("F2BPLATE", "P"), other = part("F2BPLATE", "OTHER");
    const int c = refer("F2CXLOCS", p, 0, {other});
    int occurrence = 0;
    // add_group returns the occurrence it made, and set_attribute needs that number, so the two
    // calls cannot change places.
    ASSERT_EQ(objects::add_group({kModel, c}, "F2LOREAG", &occurrence), 0);
    ASSERT_EQ(objects::set_attribute({kModel, c}, "F2LOREAG", occurrence, "F2LOREAG", std::string("SLAVE")), 0);
    const int resolved = named_element("RESOLVED");
    const int in_context = named_element("IN-CONTEXT");
    objects::checkpoint();
    host::ship::set_role_name("SLAVE", "OTHER", resolved);
    host::ship::set_role_name("SLAVE", "IN-CONTEXT", other);
    // Without a second element in the context the reference name itself is resolved.
    Reference r = reference_of(p, &ier);
    EXPECT_EQ(r.name, "RESOLVED");
    EXPECT_EQ(r.element, resolved);
    EXPECT_EQ(r.connection, c);
    // A context entry's second element is resolved instead; an object found keeps the element.
    host::ship::set_reference_context(kModel, c, {{0, "A", 0}, {0, "B", in_context}});
    // Same part and connection as before; only the context has changed. The name tried is now that
    // of the second entry's element, IN-CONTEXT.
    r = reference_of(p, &ier);
    EXPECT_EQ(r.name, "OTHER");
    EXPECT_EQ(r.element, other);
}

// The last connection gives FR10, the one before it FR20. A call that reports success must
// therefore say FR10: an answer of FR20 or of nothing would mean that a failed host call had been
// taken for a missing link.
TEST_F(PartReference, AHostFailureAnywhereGivesTheReferenceOrNone) {
    const int p = part("F2BPLATE", "P"), nameless = part("F2PLNREF", ""), fr10 = part("F2PLNREF", "FR10");
    refer("F2CXLOCS", p, 0, {part("F2PLNREF", "FR20")});
    const int c = refer("F2CXLOCR", p, 0, {p, nameless, fr10});
    objects::checkpoint();
    const std::size_t lists = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        // The name is not initialised and the numbers start at -1, so the checks also show that
        // the routine writes all three outputs when it fails.
        char name[16];
        int connection = -1, element = -1, ier = 0;
        const int failed = j70xrp6(&kModel, &p, name, &connection, &element, &ier, sizeof name);
        call_made();
        const std::string got = std::string(host::rtrim({name, sizeof name}));
        if (failed) {
            // One comparison for three outputs: a blank name followed by the sum 0 gives the
            // string 0.
            EXPECT_EQ(got + std::to_string(connection + element), "0") << routine << " " << nth;
        } else {
            // A host failure is not taken for a part without a reference.
            EXPECT_EQ(got, "FR10") << routine << " " << nth;
            EXPECT_EQ(connection, c) << routine << " " << nth;
            EXPECT_EQ(element, fr10) << routine << " " << nth;
        }
        EXPECT_EQ(host::live_lists(), lists) << routine << " " << nth;
    });
}

// Four named host routines are made to fail with 9005, one after the other. Each time the number
// must reach ier, the name must be all blanks and both numbers 0.
TEST_F(PartReference, AFailingHostCallGivesNoReference) {
    const int p = part("F2BPLATE", "P"), fr10 = part("F2PLNREF", "FR10");
    refer("F2CXLOCR", p, 0, {fr10});
    refer("F2CXLOCR", p, 0, {fr10});
    objects::checkpoint();
    // The test expects the error line on the standard output with debugging switched on, and
    // compares it whole, including the line end.
    host::ship::set_debug(true);
    for (const char* routine : {"GJ0ERX", "GJ0RSE1", "GJ2XSE", "J70RIDE"}) {
        // The last argument is 2 for GJ2XSE, the one name here with J2 after its first letter, and
        // 1 for the other three.
        host::journal::fail(routine, 9005, routine[1] == 'J' && routine[2] == '2' ? 2 : 1);
        testing::internal::CaptureStdout();
        char name[16];
        int connection = -1, element = -1, ier = 0;
        EXPECT_EQ(j70xrp6(&kModel, &p, name, &connection, &element, &ier, sizeof name), 1) << routine;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), ">>>   j70xrp6 sort en erreur :9005\n");
        EXPECT_EQ(ier, 9005);
        EXPECT_EQ(connection + element, 0);
        EXPECT_EQ(std::string(name, 16), std::string(16, ' '));
        guerjo();
    }
}

}  // namespace
