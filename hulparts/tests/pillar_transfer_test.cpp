// A pillar's plate-link connections handed over to another pillar: its own, and its doublers' to
// the other pillar's doubler at the same end; a connection that links a doubler to its own pillar
// stays.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/journal/journal.h"
#include "host/objects/objects.h"
#include "host/ship/pillar_services.h"
#include "host/ship/ship_services.h"
#include "pillar_fixture.h"

namespace pillar_transfer_test {

namespace objects = host::objects;
constexpr int kModel = 1;

// The two trailing sizes are the lengths of the two class names, which are passed as fixed-width
// text without relying on a terminator.
const host::Bound<int(const int*, const int*, const char*, const int*, const char*, int*, std::size_t, std::size_t)>
    sh2ucxp{"HULPARTS", "SH2UCXP"};

// Sets up two pillars without doublers and one deck plate. Tests add the connections they need and
// then ask which part each connection holds.
class PillarTransfer : public hulparts_test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The classes, the inverse relation and the group have to be known before the pillars and
        // the deck are created from them.
        for (const char* c : {"F2BPLATE", "F8MEMPHY", "F2CXLPLA", "F2CXATTD", "F2CXBOUN", "F2CONNEC"})
            objects::define_class(c);
        objects::define_inverse("HAS", "BELONGS");
        objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 8}});
        a = pillar("PIL-A");
        b = pillar("PIL-B");
        deck = object("F2BPLATE");
    }
    void TearDown() override {
        host::binder::unregister_module("HULFREEP");
        HostFixture::TearDown();
    }
    static int object(const char* cls, const char* type = "") {
        int ier = 0;
        const int o = objects::create(kModel, cls, &ier, type);
        EXPECT_NE(o, 0);
        return o;
    }
    static int pillar(const char* id) {
        int ier = 0;
        const int p = objects::create(kModel, "F8MEMPHY", &ier, "J7PILLA0", id, id);
        // The part type is set apart from the object's class: F8MEMPHY alone does not make a part
        // a pillar.
        host::ship::set_part_type(kModel, p, "J7PILLA0");
        return p;
    }
    // A plate link with a master and a slave.
    static int plate_link(int master, int slave, const char* cls = "F2CXLPLA") {
        const int c = object(cls);
        // Both links run from the connection to the part and differ only in the role, so the
        // connection can be asked for its parts through HAS.
        objects::link({kModel, c}, "HAS", "LOG_LINK", {kModel, master}, "MASTER");
        objects::link({kModel, c}, "HAS", "LOG_LINK", {kModel, slave}, "SLAVE");
        return c;
    }
    // Looks at HAS whatever the role, so it tells that a part is connected but not whether as
    // master or slave.
    static bool holds(int connection, int part) {
        for (const auto& r : objects::related({kModel, connection}, "HAS"))
            if (r.object == part) return true;
        return false;
    }
    // The doublers each pillar's ends stand on (0: none), connected as the host connects them.
    void set_doublers(std::array<int, 2> of_a, std::array<int, 2> of_b) {
        // Index 0 is the TOP end and index 1 the BOTTOM end. An entry of 0 leaves that end without
        // a doubler.
        for (auto [p, of] : {std::pair{a, of_a}, std::pair{b, of_b}})
            for (std::size_t k = 0; k < 2; ++k)
                if (of[k]) stand_on(p, k == 0 ? "TOP" : "BOTTOM", of[k]);
    }
    // Builds the connection in two steps: a physical connection linked to the pillar, then the
    // F2CXBOUN connection between doubler and pillar, which names that physical one and the side.
    static void stand_on(int pillar, const char* side, int doubler) {
        host::ship::set_part_type(kModel, doubler, "J7DOUBL0");
        const int physical = object("F2CONNEC");
        objects::link({kModel, pillar}, "CONNECTR", "", {kModel, physical});
        // The service takes 8-character names, so unused ones are passed as blanks. The six
        // lengths at the end of the call belong to its six text arguments.
        const host::Name8 t("F2CXBOUN"), sd(side), blank;
        const int zero = 0;
        const double none = 0;
        int c = 0, ier = 0;
        ASSERT_EQ(gj7ccx1(&kModel, &doubler, blank.data(), &zero, blank.data(), &physical, blank.data(), &pillar,
                          blank.data(), t.data(), &none, sd.data(), &c, &ier, 8, 8, 8, 8, 8, 8),
                  0)
            << ier;
    }
    // Hands the links of part_a to part_b. Both are passed as class F8MEMPHY even when a test
    // gives a plate, so the refusal has to come from the part itself.
    int transfer(int part_a, int part_b, int* ier) {
        return sh2ucxp(&kModel, &part_a, "F8MEMPHY", &part_b, "F8MEMPHY", ier, 8, 8);
    }
    int a = 0, b = 0, deck = 0;
};

TEST_F(PillarTransfer, EveryPlateLinkOfThePillarGoesToTheOther) {
    // The third link has a plate of its own as master, so the links do not all share one. It is
    // therefore excused from the deck check below.
    const std::vector<int> links = {plate_link(deck, a), plate_link(deck, a), plate_link(object("F2BPLATE"), a)};
    // Joins the same two parts as the first two links, so only its class can keep it from moving.
    const int other = plate_link(deck, a, "F2CXATTD");
    int ier = -1;
    EXPECT_EQ(transfer(a, b, &ier), 0);
    EXPECT_EQ(ier, 0);
    for (int c : links) {
        // Checked on both sides, since a link added to B without being taken from A would satisfy
        // the first check alone.
        EXPECT_TRUE(holds(c, b)) << c;
        EXPECT_FALSE(holds(c, a)) << c;
        EXPECT_TRUE(holds(c, deck) || c == links[2]);
    }
    // Another type of connection stays where it was.
    EXPECT_TRUE(holds(other, a));
    EXPECT_FALSE(holds(other, b));
}

// A link moved under another role would still pass holds(), yet the way back depends on the role.
// The test therefore reads the role and then makes the return transfer.
TEST_F(PillarTransfer, TheTakingPillarIsTheSlaveSoTheLinksCanBeHandedBack) {
    const std::vector<int> links = {plate_link(deck, a), plate_link(object("F2BPLATE"), a)};
    int ier = -1;
    ASSERT_EQ(transfer(a, b, &ier), 0) << ier;
    for (int c : links) {
        bool slave = false;
        // Goes through the raw links because holds() does not show the role.
        for (const auto& l : objects::links())
            slave |= l.from.object == c && l.to.object == b && l.relation == "HAS" && l.role == "SLAVE";
        EXPECT_TRUE(slave) << c;
    }
    // Found again as the slave, pillar B hands every link back.
    ASSERT_EQ(transfer(b, a, &ier), 0) << ier;
    for (int c : links) {
        EXPECT_TRUE(holds(c, a)) << c;
        EXPECT_FALSE(holds(c, b)) << c;
    }
}

TEST_F(PillarTransfer, DoublerLinksGoToTheDoublerAtTheSameEnd) {
    const int a1 = object("F2BPLATE", "J7DOUBL0"), a2 = object("F2BPLATE", "J7DOUBL0");
    const int b1 = object("F2BPLATE", "J7DOUBL0");
    // Pillar A has doublers at both ends and B only at the top, so a1 has a counterpart in b1 and
    // a2 has none.
    set_doublers({a1, a2}, {b1, 0});
    const int moved = plate_link(deck, a1);
    const int own = plate_link(a, a1);          // the doubler's link to its own pillar
    const int unmatched = plate_link(deck, a2);  // no doubler at that end of B to take it
    int ier = -1;
    EXPECT_EQ(transfer(a, b, &ier), 0);
    EXPECT_TRUE(holds(moved, b1));
    EXPECT_FALSE(holds(moved, a1));
    EXPECT_TRUE(holds(own, a1));
    // Moving this link would tie B's doubler to pillar A.
    EXPECT_FALSE(holds(own, b1));
    EXPECT_TRUE(holds(unmatched, a2));
}

TEST_F(PillarTransfer, APartThatIsNoPillarIsRefusedAndNothingMoves) {
    const int link = plate_link(deck, a);
    const int plate = object("F2BPLATE");
    // The plate is tried first as the giver and then as the taker. In the second case A has a link
    // ready to move, so the taker must be checked before anything is handed over.
    for (auto [from, to] : {std::pair{plate, b}, std::pair{a, plate}}) {
        int ier = 0;
        EXPECT_EQ(transfer(from, to, &ier), 1);
        EXPECT_EQ(ier, 4);
        EXPECT_TRUE(holds(link, a));
        EXPECT_FALSE(holds(link, b));
        guerjo();
    }
}

// The pillar and its doubler have one link each, so every routine in the table is reached twice:
// the first call serves the pillar, the second the doubler.
TEST_F(PillarTransfer, AFailingCallStopsWithItsError) {
    const int a1 = object("F2BPLATE", "J7DOUBL0"), b1 = object("F2BPLATE", "J7DOUBL0");
    set_doublers({a1, 0}, {b1, 0});
    plate_link(deck, a);
    plate_link(deck, a1);
    // The state with both links still on A's side, to which each case returns.
    objects::checkpoint();
    // The pillar's own links are read first, then its doubler's: each read and move can fail.
    const std::pair<const char*, int> cases[] = {{"GJ7RPTYP", 1}, {"GJ7RPTYP", 2}, {"GJ7RCXMS", 1}, {"GJ7RCXMS", 2},
                                                 {"GJ2ECX", 1},   {"GJ2EDX", 1},   {"GJ2ECX", 2},   {"GJ2EDX", 2}};
    for (auto [failing, nth] : cases) {
        // Makes only the nth call of the routine fail. With GJ2ECX and 2, for example, the
        // pillar's own link has been handled before the error comes.
        host::journal::fail(failing, 9100, nth);
        int ier = 0;
        EXPECT_EQ(transfer(a, b, &ier), 1) << failing << nth;
        EXPECT_EQ(ier, 9100) << failing << nth;
        guerjo();
        // Drops the injected failure so that it cannot reach the next case.
        host::journal::reset();
        // A late failure can leave the pillar's link already moved. Without going back, the next
        // case would find fewer links on A and might never reach its nth call.
        objects::rollback();
    }
}

}  // namespace pillar_transfer_test
