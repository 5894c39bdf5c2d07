// Reference names resolved to their kind codes and elements, family by family.
#include <gtest/gtest.h>

#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"
#include "host_fixture.h"
#include "module_fixture.h"

using namespace hulparts_test;
namespace objects = host::objects;
namespace model = host::model;

namespace {

// Builds named objects and elements, resolves their names through the module's resolvers and
// compares kind code and element number. SetUp defines the classes, the link and the attribute
// groups that the helpers use; resolve() wraps a call whose outcome, found or not, is expected to
// be a success.
class ReferenceNames : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        for (const char* c : {"F2BPLATE", "F8MEMPHY", "F2CMPWEB", "F2BAHOLE", "F2PLNREF", "F2PLIMIT", "F2HUFORM",
                              "F2SECTN", "F2CURSEA", "F2CURBUT", "F2SEGMNT", "F3DGRAPH", "EX2DVSGR"})
            objects::define_class(c);
        for (const char* c : {"J7DECKRF", "J7CROSRF", "J7LONGRF", "J7UNSPRF", "J7UNSPRT", "J7SPLTRF", "J7CRVSUP",
                              "J7SURSUP"})
            objects::define_class(c, "F2PLNREF");
        objects::define_inverse("HAS", "BELONGS");
        objects::define_group("SEQNUM", {{"SEQNUM", objects::Type::kText, 16}});
        objects::define_group("J7COTATI", {{"J7COTATI", objects::Type::kDouble}});
    }
    void TearDown() override {
        int ier = 0;
        // The area goes before the stack, because it holds the stack's handle. The sh2idlc call
        // with a count of 0 then takes back the context plates a test may have set. All of this
        // runs after every test, also where nothing was set up.
        giadel("J70PINIT", &ier, 8);
        if (limits_) gusend(&limits_, &ier);
        const int none = 0;
        sh2idlc(&none, &none, nullptr, &ier);
        HostFixture::TearDown();
    }
    int object(const char* cls, const char* name, const char* id = "") {
        int ier = 0;
        const int o = objects::create(kModel, cls, &ier, "", name, id);
        EXPECT_NE(o, 0) << cls;
        return o;
    }
    // The graphic is a separate, nameless object reached through a HAS link. Its class matters:
    // F3DGRAPH counts as a 3D representation and EX2DVSGR does not.
    void graphic(int o, const char* cls = "F3DGRAPH") {
        objects::link({kModel, o}, "HAS", "HAS_GRPH", {kModel, object(cls, "")});
    }
    int named(int type, int form, const char* name, int code = 0) {
        const int e = element(type, form);
        model::set_element_name(*model::slot(kModel), code, name, e);
        return e;
    }
    // Writes what a grid plane is judged by: the text of SEQNUM, whose minus sign picks the
    // family, and the coordinate in J7COTATI. Each add_group returns the occurrence that the
    // attribute after it is set on.
    void grid(int o, const char* seqnum, double at) {
        int occ = 0;
        objects::add_group({kModel, o}, "SEQNUM", &occ);
        objects::set_attribute({kModel, o}, "SEQNUM", occ, "SEQNUM", std::string(seqnum));
        objects::add_group({kModel, o}, "J7COTATI", &occ);
        objects::set_attribute({kModel, o}, "J7COTATI", occ, "J7COTATI", at);
    }
    // The fixture is an accepted step: the roll-backs of expected class-test failures keep it.
    static std::pair<int, int> resolve(const host::Bound<Resolver>& r, const char* name, int* ier) {
        objects::checkpoint();
        const host::Fixed<16> n(name);
        // Starting at -1 shows that a name without a match really has both results set to 0. The
        // resolver is expected to return 0 in that case too.
        int kind = -1, element = -1;
        *ier = -1;
        EXPECT_EQ(r(&kModel, n.data(), &kind, &element, ier, 16), 0) << name;
        return {kind, element};
    }
    int limits_ = 0;
};

TEST_F(ReferenceNames, NamesOfEachKindResolveToTheirElements) {
    // A graphic is linked to the plate because plates are chosen by their 3D representation.
    const int plate = object("F2BPLATE", "PL1");
    graphic(plate);
    const int deck = object("J7DECKRF", "DECK 3");
    grid(deck, "D3", 5400.0);
    const int unspec = object("J7UNSPRF", "PLANE X");
    const int curved = object("J7CRVSUP", "CURVE S");
    const int surface = object("J7SURSUP", "SURF S");
    const int hull = object("F2HUFORM", "HULL FORM");
    const int section = object("F2SECTN", "BLOCK 12");
    // This F2CURBUT object resolves by name to kind 50, although sh2icod gives 0 for an element of
    // that class.
    const int seam = object("F2CURBUT", "BUTT 7");
    // The limit has no name; it is found by its identifier, the last argument of object().
    const int limit = object("F2PLIMIT", "", "LIMIT-A");
    const int plane = named(4, 1, "GPLANE");
    const int line = named(2, 1, "GLINE");
    const int point = named(1, 1, "GPOINT");
    const int solid = named(17, 3, "GSOLID");
    const int face = named(6, 1, "GFACE");
    const int special = named(1000, 1, "GSPECIAL", 1000);
    // The form counts as well as the type: form 2 of type 5 gives kind 40, form 3 gives nothing.
    const int surface2 = named(5, 2, "GSURF2");
    named(5, 3, "GSURF3");   // a surface form without a kind
    named(7, 1, "GVOLUME");  // a type without a kind
    const struct {
        const char* name;
        int kind, element;
    } cases[] = {
        {"PL1", 6, plate},       {"DECK 3", 2, deck},      {"PLANE X", 3, unspec},  {"CURVE S", 1, curved},
        {"SURF S", 41, surface}, {"HULL FORM", 11, hull},  {"GPLANE", 9, plane},    {"GLINE", 10, line},
        {"GPOINT", 12, point},   {"GSOLID", 20, solid},    {"GFACE", 40, face},     {"GSPECIAL", 15, special},
        {"LIMIT-A", 4, limit},   {"BLOCK 12", 30, section}, {"BUTT 7", 50, seam},   {"GVOLUME", 0, 0},
        {"GSURF2", 40, surface2}, {"GSURF3", 0, 0},      {"NOTHING HERE", 0, 0},  {"", 0, 0},
    };
    for (const auto& c : cases) {
        int ier = 0;
        EXPECT_EQ(resolve(j70rad0, c.name, &ier), std::make_pair(c.kind, c.element)) << c.name;
        EXPECT_EQ(ier, 0) << c.name;
    }
    // The plane's family and coordinate.
    int kind = 0, family = 0, element = 0, ier = 0;
    double at = 0;
    const int unused = 0;
    objects::checkpoint();
    // The temporary Fixed lives until the end of the full expression, so its pointer is good for
    // the whole call.
    ASSERT_EQ(sh2radn(&kModel, host::Fixed<16>("DECK 3").data(), &kind, &family, &at, &unused, &element, &ier, 16), 0);
    EXPECT_EQ(family, 1);
    EXPECT_EQ(at, 5400.0);
}

TEST_F(ReferenceNames, APlaneOnTheNegativeSideIsOfTheNextFamily) {
    // The three classes start at families 1, 3 and 5, and a minus sign adds one. It counts
    // wherever it stands in the text: in front in "-D3", in the middle in "FR-12", at the end in
    // "L2-". The coordinate is 0.0 throughout, so the sign can only come from the text.
    const struct {
        const char* cls;
        const char* seqnum;
        int family;
    } cases[] = {{"J7DECKRF", "D3", 1}, {"J7DECKRF", "-D3", 2}, {"J7CROSRF", "FR12", 3}, {"J7CROSRF", "FR-12", 4},
                 {"J7LONGRF", "L2", 5}, {"J7LONGRF", "L2-", 6}};
    int n = 0;
    for (const auto& c : cases) {
        // A new name for each case keeps the lookup from finding the plane of an earlier one.
        const std::string name = "GRID " + std::to_string(++n);
        grid(object(c.cls, name.c_str()), c.seqnum, 0.0);
        objects::checkpoint();
        int kind = 0, family = -1, element = 0, ier = 0;
        double at = 0;
        const int unused = 0;
        ASSERT_EQ(sh2radn(&kModel, host::Fixed<16>(name).data(), &kind, &family, &at, &unused, &element, &ier, 16), 0);
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(family, c.family) << c.seqnum;
    }
}

TEST_F(ReferenceNames, PartsNeedA3DRepresentation) {
    // The first of two plates has no graphics, the second has.
    const int first = object("F2BPLATE", "TWIN");
    const int second = object("F2BPLATE", "TWIN");
    graphic(second);
    const int third = object("F2BPLATE", "TWIN");
    graphic(third);
    int ier = 0;
    // Of the three plates named TWIN, j70rad0 gives the first with a graphic and j70radp the last.
    EXPECT_EQ(resolve(j70rad0, "TWIN", &ier).second, second);
    EXPECT_EQ(resolve(j70radp, "TWIN", &ier).second, third);
    // A 2D extraction graphic is no 3D representation; in model mode 1 graphics are needed.
    const int drawn = object("F2BPLATE", "DRAWN");
    graphic(drawn, "EX2DVSGR");
    EXPECT_EQ(resolve(j70rad0, "DRAWN", &ier).first, 0);
    // A plate with no graphic at all still resolves while the model mode is not 1, although the
    // bare TWIN above was passed over for one with graphics. DRAWN, whose only graphic is a 2D
    // one, does not resolve.
    object("F2BPLATE", "BARE");
    EXPECT_EQ(resolve(j70rad0, "BARE", &ier).first, 6);
    host::ship::set_model_mode(kModel, 1);
    EXPECT_EQ(resolve(j70rad0, "BARE", &ier).first, 0);
    (void)first;
    // A hole is no part; only its own resolver gives it.
    const int hole = object("F2BAHOLE", "HOLE 1");
    graphic(hole);
    EXPECT_EQ(resolve(j70rad0, "HOLE 1", &ier).first, 0);
    EXPECT_EQ(resolve(j70radt, "HOLE 1", &ier), std::make_pair(40, hole));
}

TEST_F(ReferenceNames, ASegmentOfAContextPlateWinsOverALimitObject) {
    const int plate = object("F2BPLATE", "");
    const int segment = object("F2SEGMNT", "", "EDGE-1");
    // The segment has an identifier but no name and is reached through the plate's SEGMENT link,
    // which is why the plate has to be in the context list first.
    objects::link({kModel, plate}, "SEGMENT", "", {kModel, segment});
    object("F2PLIMIT", "", "EDGE-1X");
    int ier = 0;
    const int none = 0, one = 1;
    ASSERT_EQ(sh2idlc(&none, &one, &plate, &ier), 0);
    // A limit object would give kind 4 as well; the element number shows that the segment won.
    EXPECT_EQ(resolve(j70rad0, "EDGE-1", &ier), std::make_pair(4, segment));
    // Looked up in every model's object layer, which is left selected as it was.
    const int before = objects::current_model();
    EXPECT_EQ(resolve(j70rad0, "NO SUCH LIMIT", &ier).first, 0);
    EXPECT_EQ(objects::current_model(), before);
}

TEST_F(ReferenceNames, ListedLimitNamesTakeAnOffset) {
    int ier = 0;
    int kind = 0;
    // Without the list: 20014.
    EXPECT_EQ(j70radl(host::Fixed<16>("FRAME").data(), &kind, &ier, 16), 0);
    EXPECT_EQ(ier, 20014);
    guerjo();
    const int sixteen = 16;
    gusini(&sixteen, &limits_, &ier);
    int at = 0;
    guspus(&limits_, host::Fixed<16>("FR12").data(), &at, &ier);
    // The area is two words long, and the handle of the name stack goes big-endian into the
    // second, bytes 4 to 7.
    unsigned char area[8] = {};
    host::store_be32(area + 4, static_cast<std::uint32_t>(limits_));
    const int eight = 8;
    ASSERT_EQ(giawri("J70PINIT", &eight, area, &ier, 8), 0);
    // A listed name gives 4, and the same name with an offset gives 5. Blanks do not matter, so
    // "FR 12-50" is FR12 with an offset of -50. Two offsets as in "FR12+1-2", a name not listed
    // and an empty name give 0 without an error.
    const struct {
        const char* name;
        int kind;
    } cases[] = {{"FR12", 4}, {"FR12 + 300", 5}, {"FR 12-50", 5}, {"FR13", 0}, {"FR12+1-2", 0}, {"", 0}};
    for (const auto& c : cases) {
        kind = -1;
        ASSERT_EQ(j70radl(host::Fixed<16>(c.name).data(), &kind, &ier, 16), 0) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(ier, 0);
    }
    // Only the whole word HULL gives 11; a longer name that begins with it gives 0.
    ASSERT_EQ(j70radh(host::Fixed<16>("HULL").data(), &kind, &ier, 16), 0);
    EXPECT_EQ(kind, 11);
    ASSERT_EQ(j70radh(host::Fixed<16>("HULLS").data(), &kind, &ier, 16), 0);
    EXPECT_EQ(kind, 0);
}

TEST_F(ReferenceNames, AFailingHostSearchFailsTheResolution) {
    object("F2BPLATE", "PL1");
    host::journal::fail("GJ0ESM2", 31);
    int kind = -1, element = -1, ier = 0;
    // A failing search returns 1 with the host's code. A name that is merely not found returns 0,
    // so the two can be told apart even though kind is 0 in both.
    EXPECT_EQ(j70rad0(&kModel, host::Fixed<16>("PL1").data(), &kind, &element, &ier, 16), 1);
    EXPECT_EQ(ier, 31);
    EXPECT_EQ(kind, 0);
    // The list of found objects does not outlive the call.
    host::journal::fail("GJ0ERX", 32);
    EXPECT_EQ(j70rad0(&kModel, host::Fixed<16>("PL1").data(), &kind, &element, &ier, 16), 1);
    EXPECT_EQ(ier, 32);
}

}  // namespace
