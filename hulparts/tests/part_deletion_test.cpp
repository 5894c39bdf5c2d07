// Deletion of structure objects on the small ship: a deck that a stiffener and a connection hang
// on, a part with slaves, the model bracket around each connection deletion, and every host call
// failing in turn.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/ship/deletion_services.h"
#include "host/ship/free_parts.h"
#include "pillar_fixture.h"
#include "ship_fixture.h"

namespace hulparts_test {
namespace {

inline const host::Bound<int(const int*, int*, const char*, int*, std::size_t)> sh2del{"HULPARTS", "SH2DEL"};
inline const host::Bound<int(const int*, int*, const char*, const int*, int*, std::size_t)> sh2delm{"HULPARTS",
                                                                                                    "SH2DELM"};
inline const host::Bound<int(const int*, const int*, int*)> sh2degp{"HULPARTS", "SH2DEGP"};

// The model bracket around each connection deletion as the free-part module's own element
// converter ran it: "1:e" to a descriptor, "2:e" back, in order. The tap passes every call on.
std::vector<std::string>& brackets() {
    static std::vector<std::string> b;
    return b;
}
using ElementConverter = int (*)(const int*, const int*, int*, int*, int*);
ElementConverter& own_sh2mml() {
    static ElementConverter f = nullptr;
    return f;
}
int bracket_tap(const int* model, const int* mode, int* element, int* save, int* ier) {
    if (*element != 0) brackets().push_back(std::to_string(*mode) + ":" + std::to_string(*element));
    return own_sh2mml()(model, mode, element, save, ier);
}

class PartDeletionTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        brackets().clear();
        host::binder::unregister_module("HULFREEP");
        int e = 0;
        own_sh2mml() = reinterpret_cast<ElementConverter>(host::binder::resolve("HULFREEP", "SH2MML", &e));
        ASSERT_NE(own_sh2mml(), nullptr) << e;
        host::binder::register_routine("HULFREEP", "SH2MML", reinterpret_cast<void*>(&bracket_tap));
        for (const char* c : {"F2COLLAR", "F2CXLPLA", "F3DGRAPH"}) ship_objects::define_class(c);
        // Seams and hull forms are plates and a plate section is a member, so that a dependency
        // link finds them as slaves.
        ship_objects::define_class("F2PLASEC", "F8MEMPHY");
        for (const char* c : {"F2HUFORM", "F2SEAMS"}) ship_objects::define_class(c, "F2BPLATE");
    }
    void TearDown() override {
        host::binder::unregister_module("HULFREEP");
        host::binder::unregister_module("MULTIMDL");
        ShipFixture::TearDown();
    }
    static bool alive(int o) { return ship_objects::find({kModel, o}) != nullptr; }

    // The deck with a stiffener on it, a connection between the two, a hole in the deck and its
    // graphic representation: a type-18 element of two pieces and a type-17 element.
    struct Scene {
        Deck d;
        Stiffener s;
        int connection = 0, hole = 0, drawn = 0, solid = 0, representation = 0;
        std::array<int, 2> pieces{};
    };
    // A dependency link: the master's slaves are the other parts it links.
    static void slaves_of(int master, std::initializer_list<int> slaves) {
        for (int slave : slaves) {
            const int l = object("F2CXLPLA");
            ship_objects::link({kModel, l}, "HAS", "LOG_LINK", {kModel, master});
            host::ship::set_link_value(kModel, l, master, 1);
            ship_objects::link({kModel, l}, "HAS", "LOG_LINK", {kModel, slave});
            host::ship::set_link_value(kModel, l, slave, 0);
        }
    }
    Scene scene() {
        Scene sc;
        sc.d = deck();
        sc.s = stiffener(sc.d);
        sc.connection = object("F2CXBOUN");
        ship_objects::link({kModel, sc.connection}, "CONNECTR", "", {kModel, sc.d.plate});
        ship_objects::link({kModel, sc.connection}, "CONNECTR", "", {kModel, sc.s.member});
        sc.hole = object("F2BAHOLE", "H-1");
        ship_objects::link({kModel, sc.d.plate}, "HAS", "CONTAINS", {kModel, sc.hole});
        sc.drawn = element(18, 2);
        sc.pieces = {element(2), element(2)};
        host::ship::set_sub_elements(kModel, sc.drawn, {sc.pieces[0], sc.pieces[1]});
        sc.solid = element(17);
        // The deck's graphic representation holds the drawing and the solid.
        const int representation = object("F2PLAGRR");
        ship_objects::link({kModel, sc.d.plate}, "HAS", "HAS_GRPH", {kModel, representation});
        for (int e : {sc.drawn, sc.solid}) {
            EXPECT_EQ(ship_objects::adopt({kModel, e}, "F3DGRAPH"), 0);
            ship_objects::link({kModel, representation}, "HAS", "HAS_GRPH", {kModel, e});
        }
        sc.representation = representation;
        ship_objects::checkpoint();
        return sc;
    }
    static bool element_live(int e) { return host::model::record(*host::model::slot(kModel), e) != nullptr; }
};

TEST_F(PartDeletionTest, DeckGoesWithItsConnectionsHolesAndGraphicOthersStay) {
    Scene sc = scene();
    int plate = sc.d.plate, ier = -1;
    host::journal::record(true);
    EXPECT_EQ(sh2del(&kModel, &plate, "F2BPLATE", &ier, 8), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_FALSE(alive(sc.d.plate));
    EXPECT_FALSE(alive(sc.connection));
    // The hole went to the host's hole deletion; the pieces of the drawing were erased, the
    // drawing itself and its solid element through the structure geometry.
    bool hole_handed = false;
    for (const auto& c : host::journal::calls()) hole_handed |= c.routine == "SH2DCU" && c.key == std::to_string(sc.hole);
    EXPECT_TRUE(hole_handed);
    EXPECT_FALSE(element_live(sc.pieces[0]));
    EXPECT_FALSE(element_live(sc.pieces[1]));
    EXPECT_TRUE(element_live(sc.drawn));
    EXPECT_EQ(plate, sc.d.plate);
    for (int kept : {sc.s.member, sc.s.attached, sc.d.fr10, sc.d.fr12, sc.d.plane}) EXPECT_TRUE(alive(kept)) << kept;
    // The connections went with the part's model current, and its model was put back.
    const std::vector<std::string> bracket = {"1:" + std::to_string(sc.d.plate), "2:" + std::to_string(sc.d.plate)};
    EXPECT_EQ(brackets(), bracket);
}

TEST_F(PartDeletionTest, ModelBracketCoversTheCompoundAndPutsThePartsModelBackFirst) {
    Scene sc = scene();
    // The stiffener as the member of a compound in other models: its compound, web and face.
    const int compound = object("F2CMPWEB"), web = object("F8MEMPHY");
    host::ship::set_compound_parts(kModel, sc.s.member, compound, web, 0);
    int member = sc.s.member, ier = 0;
    EXPECT_EQ(sh2del(&kModel, &member, "F8MEMPHY", &ier, 8), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_FALSE(alive(sc.s.member));
    EXPECT_FALSE(alive(sc.connection));
    EXPECT_TRUE(alive(sc.d.plate));
    const std::string m = std::to_string(sc.s.member), c = std::to_string(compound), w = std::to_string(web);
    EXPECT_EQ(brackets(), (std::vector<std::string>{"1:" + m, "1:" + c, "1:" + w, "2:" + m, "2:" + c, "2:" + w}));
}

TEST_F(PartDeletionTest, LocalConnectionLinksThatHoldAPlateAreDeletedFirst) {
    Scene sc = scene();
    ship_objects::define_holder("F2CXLOCS");
    int plate = sc.d.plate, ier = 0;
    EXPECT_EQ(sh2del(&kModel, &plate, "F2BPLATE", &ier, 8), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_FALSE(alive(sc.d.plate));
    EXPECT_FALSE(alive(sc.d.located));
    EXPECT_EQ(ship_objects::work_mode("REL_CARD"), 0);
}

TEST_F(PartDeletionTest, DeletionFailingAtEachHostCallReportsAndRollsBack) {
    Scene sc = scene();
    // Erased elements do not come back with the object layer: the sweep leaves them out.
    ship_objects::unlink({kModel, sc.d.plate}, "HAS", "HAS_GRPH", {kModel, sc.representation});
    ship_objects::checkpoint();
    each_call_failing([&](const std::string& failing, int nth) {
        int plate = sc.d.plate, ier = 0;
        const int r = sh2del(&kModel, &plate, "F2BPLATE", &ier, 8);
        call_made();
        EXPECT_EQ(r, 0) << failing << nth;
        if (failing.empty()) {
            EXPECT_EQ(ier, 0);
            EXPECT_FALSE(alive(sc.d.plate));
        } else if (ier != 0) {
            // The session's converter names the element it cannot find again.
            static const std::set<std::string> lookups = {"INUVER", "RECWSP", "NUMECO", "NUMIGR"};
            EXPECT_EQ(ier, lookups.count(failing) ? 756 : 9100) << failing << nth;
        }
        gj0rjo();
        guerjo();
        EXPECT_TRUE(alive(sc.d.plate)) << failing << nth;
        EXPECT_TRUE(alive(sc.connection)) << failing << nth;
        EXPECT_TRUE(alive(sc.s.member)) << failing << nth;
        brackets().clear();
    });
}

TEST_F(PartDeletionTest, SlavesGoLastFirstAndSectionsAndHullFormsStay) {
    Scene sc = scene();
    const int seam = object("F2SEAMS", "S-1"), section = object("F2PLASEC", "PS-1"), hull = object("F2HUFORM", "HF");
    slaves_of(sc.d.plate, {seam, section, hull, sc.s.member});
    // The seam is the member's master too: the ordering puts it first.
    slaves_of(seam, {sc.s.member});
    ship_objects::checkpoint();
    int plate = sc.d.plate, ier = 0;
    const int look = 0;
    host::journal::record(true);
    EXPECT_EQ(sh2delm(&kModel, &plate, "F2BPLATE", &look, &ier, 8), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(plate, sc.d.plate);
    for (int gone : {seam, sc.s.member, sc.d.plate, sc.connection}) EXPECT_FALSE(alive(gone)) << gone;
    EXPECT_TRUE(alive(section));
    EXPECT_TRUE(alive(hull));
    // The member (last in order) went before the seam, the part after both.
    std::vector<std::string> order;
    for (const auto& c : host::journal::calls())
        if (c.routine == "GWDMEM" || c.routine == "SH2TFP") order.push_back(c.routine + " " + c.key);
    const std::string m = std::to_string(sc.s.member), s = std::to_string(seam), p = std::to_string(sc.d.plate);
    EXPECT_EQ(order, (std::vector<std::string>{"SH2TFP " + m, "GWDMEM " + m, "SH2TFP " + s, "GWDMEM " + s,
                                               "SH2TFP " + p}));
}

TEST_F(PartDeletionTest, PlaneReferenceWithSlavesIsRefused) {
    Scene sc = scene();
    slaves_of(sc.d.plane, {sc.d.plate});
    ship_objects::checkpoint();
    int plane = sc.d.plane, ier = 0;
    const int look = 0;
    EXPECT_EQ(sh2delm(&kModel, &plane, "F2PLNREF", &look, &ier, 8), 1);
    EXPECT_EQ(ier, 100700);
    EXPECT_EQ(plane, sc.d.plane);
    EXPECT_TRUE(alive(sc.d.plane));
    EXPECT_TRUE(alive(sc.d.plate));
}

// A plane reference goes with its hull links only: a link of another kind keeps it.
TEST_F(PartDeletionTest, APlaneReferenceUsedByALinkOfAnotherKindStays) {
    ship_objects::define_class("R6CTRCNX");
    ship_objects::define_class("F2CXHUPL", "R6CTRCNX");
    ship_objects::define_class("F2CXOTPL", "R6CTRCNX");
    struct Case {
        std::vector<const char*> links;
        bool stays;
    };
    const Case cases[] = {{{}, false}, {{"F2CXHUPL"}, false}, {{"F2CXHUPL", "F2CXOTPL"}, true}, {{"F2CXOTPL"}, true}};
    int grid = 0;
    for (const Case& c : cases) {
        const int plane = object("F2PLNREF", "GRID " + std::to_string(++grid));
        std::vector<int> links;
        for (const char* cls : c.links) {
            links.push_back(object(cls));
            ship_objects::link({kModel, links.back()}, "HAS", "LOG_LINK", {kModel, plane});
        }
        ship_objects::checkpoint();
        SCOPED_TRACE(c.links.size());
        int part = plane, ier = -1;
        EXPECT_EQ(sh2del(&kModel, &part, "F2PLNREF", &ier, 8), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(alive(plane), c.stays);
    }
}

TEST_F(PartDeletionTest, RepresentationElementsErasedByType) {
    struct Case {
        int type;
        bool erased;
        int solid_calls;
    };
    for (const Case& c : {Case{18, true, 0}, Case{17, true, 1}, Case{2, false, 0}}) {
        const int e = element(c.type);
        host::journal::reset();
        host::journal::record(true);
        int ier = -1;
        EXPECT_EQ(sh2degp(&kModel, &e, &ier), 0) << c.type;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(!element_live(e), c.erased) << c.type;
        EXPECT_EQ(host::journal::count("GJ7TSSI"), c.solid_calls) << c.type;
    }
    const int e = element(17);
    host::journal::fail("GJ7TSSI", 9100);
    int ier = 0;
    EXPECT_EQ(sh2degp(&kModel, &e, &ier), 1);
    EXPECT_EQ(ier, 9100);
    EXPECT_TRUE(element_live(e));
}

}  // namespace
}  // namespace hulparts_test
