// Pillars of the ship fixture: what an object's pillar is, what its ends stand on, and what is
// attached at them.
#include <string>
#include <vector>

#include "host/callconv.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

// Finds the pillar that belongs to an object, be it the pillar itself or a plate section it
// bounds, and from there what the pillar's two ends stand on. The wrappers fill the outputs with
// values no correct answer has, call one routine and return everything it wrote. Tests on the ends
// change the fixture's links first and then ask again. The remaining tests ask for the objects
// attached to a pillar, and check how their status in other models lets a list of parts pass or
// stops it.
class Pillars : public ShipFixture {
protected:
    struct Found {
        int result = -1, ier = -1, pillar = -1;
        std::string cls, pillar_cls;
    };
    // The class is an argument in both directions, so the wrapper passes its own copy and returns
    // what became of it. The two trailing 8s are the lengths of the character arguments. An object
    // that is not found goes in with a blank class.
    Found vpil(int o) {
        Found f;
        const objects::Object* obj = objects::find({kModel, o});
        host::Name8 cls(obj ? obj->cls : "");
        // Filled with X so that the blank class expected for an object without a pillar must have
        // been written by the routine.
        host::Name8 pc("XXXXXXXX");
        f.result = gj7vpil(&kModel, &o, cls.data(), &f.pillar, pc.data(), &f.ier, 8, 8);
        f.cls = std::string(cls.text());
        f.pillar_cls = std::string(pc.text());
        return f;
    }
    struct Ends {
        int result = -1, ier = -1, d1 = -1, d2 = -1, s1 = -1, s2 = -1;
        std::string c1, c2;
    };
    // For each end, d is the doubling found there and s the object that supports it; c is the
    // class of d.
    Ends ends(int p, const char* cls = "F8MEMPHY") {
        Ends e;
        host::Name8 c1("X"), c2("X");
        // The temporary name lives until the end of this full expression, so its data stays valid
        // for the whole call.
        e.result = gj7rpiex(&kModel, &p, host::Name8(cls).data(), &e.d1, c1.data(), &e.d2, c2.data(), &e.s1, &e.s2,
                            &e.ier, 8, 8, 8);
        e.c1 = std::string(c1.text());
        e.c2 = std::string(c2.text());
        return e;
    }
};

TEST_F(Pillars, ObjectsAndTheirPillars) {
    struct Case {
        const char* what;
        int object, pillar;
        const char* pillar_cls;
        const char* cls_after;  // the class argument on return
    };
    // When a pillar is found through another object, the class argument is overwritten: the
    // doubling goes in as a plate section and comes back as F8MEMPHY. Without a pillar it keeps
    // the class it had.
    const Case cases[] = {
        {"the pillar itself", pillar, pillar, "F8MEMPHY", "F8MEMPHY"},
        {"a plate section the pillar bounds", doubling, pillar, "F8MEMPHY", "F8MEMPHY"},
        {"a member that is no pillar", stiffener, 0, "", "F8MEMPHY"},
        {"a plate", deck, 0, "", "F2BPLATE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Found f = vpil(c.object);
        EXPECT_EQ(f.result, 0);
        EXPECT_EQ(f.ier, 0);
        EXPECT_EQ(f.pillar, c.pillar);
        EXPECT_EQ(f.pillar_cls, c.pillar_cls);
        EXPECT_EQ(f.cls, c.cls_after);
    }
}

TEST_F(Pillars, PlateSectionWithoutPillarAmongItsBoundingMembers) {
    const int section = object("F2PLASEC");
    const int bound = connection("F2CXBOUN", {section});
    // The section is bounded by a member of the same class as a pillar that is not one, so the
    // class alone must not be enough to give an answer.
    objects::link({kModel, bound}, "CONNECTR", "", {kModel, stiffener});
    EXPECT_EQ(vpil(section).pillar, 0);
    int objs = 0, classes = 0, found = -1, ier = -1;
    host::Name8 cls("F2PLASEC");
    // Finding no pillar is a success with found at 0. The two lists are still handed over and the
    // caller has to release them.
    EXPECT_EQ(gj7ipil(&kModel, &section, cls.data(), &found, &objs, &classes, &ier, 8), 0);
    EXPECT_EQ(found, 0);
    // Without a pillar the lists hold what bounds the section.
    EXPECT_EQ(handles(objs), std::vector<int>{bound});
    free_list(&objs);
    free_list(&classes);
}

TEST_F(Pillars, EndsOfAPillar) {
    // End 1 stands on the doubling, so its support is looked up one step further, as the
    // doubling's master inner_bottom. End 2 has no doubling, so d2 is 0 and the deck is the
    // support directly.
    const Ends e = ends(pillar);
    EXPECT_EQ(e.result, 0);
    EXPECT_EQ(e.ier, 0);
    EXPECT_EQ(e.d1, doubling);
    EXPECT_EQ(e.c1, "F2PLASEC");
    EXPECT_EQ(e.s1, inner_bottom);  // the doubling's one master
    EXPECT_EQ(e.d2, 0);
    EXPECT_EQ(e.c2, "");
    EXPECT_EQ(e.s2, deck);
}

TEST_F(Pillars, EndOnAPlaneReferenceOnItselfOrOnNothing) {
    const int other = object("F8MEMPHY", "PILLAR 2", "J7PILLA1");
    host::ship::set_pillar_end(kModel, other, 1, 0, frame1);
    // An end that refers to the pillar itself counts as standing on nothing, just like an end set
    // to 0 below.
    host::ship::set_pillar_end(kModel, other, 2, 0, other);
    Ends e = ends(other);
    EXPECT_EQ(e.result, 0);
    EXPECT_EQ(e.s1, frame1);
    EXPECT_EQ(e.d1, 0);
    EXPECT_EQ(e.s2, 0);
    EXPECT_EQ(e.d2, 0);
    host::ship::set_pillar_end(kModel, other, 1, 0, 0);
    e = ends(other);
    EXPECT_EQ(e.s1, 0);
    EXPECT_EQ(e.d1, 0);
}

TEST_F(Pillars, DoublingOfTwoMastersIsRefused) {
    // The fixture's attachment already gives the doubling one master. This second one adds
    // another, and with two candidates the call fails with error 4 instead of choosing.
    const int second = object("F2CXATTD");
    objects::link({kModel, second}, "HAS", "LOG_LINK", {kModel, doubling}, "MASTER");
    objects::link({kModel, second}, "HAS", "LOG_LINK", {kModel, deck}, "SLAVE");
    const Ends e = ends(pillar);
    EXPECT_EQ(e.result, 1);
    EXPECT_EQ(e.ier, 4);
}

TEST_F(Pillars, DoublingWithoutMasterHasNoSupport) {
    // Without the attachment the doubling is still found at the end, but has no master to report.
    // That is a success with support 0, unlike the case of two masters.
    objects::unlink({kModel, attachment}, "HAS", "LOG_LINK", {kModel, doubling});
    const Ends e = ends(pillar);
    EXPECT_EQ(e.result, 0);
    EXPECT_EQ(e.d1, doubling);
    EXPECT_EQ(e.s1, 0);
}

// Asking for the ends of a non-pillar is an error, 11210, whereas asking for its pillar is
// answered with 0 and success. The outputs are set to 0 even so.
TEST_F(Pillars, EndsOfANonPillarFail) {
    const Ends e = ends(stiffener);
    EXPECT_EQ(e.result, 1);
    EXPECT_EQ(e.ier, 11210);
    EXPECT_EQ(e.d1, 0);
    EXPECT_EQ(e.s1, 0);
}

TEST_F(Pillars, PillarDataOfAnyObject) {
    struct Case {
        int object, pillar, d1, d2;
    };
    const int alone = object("F8MEMPHY", "PILLAR 3", "J7PILLA1");
    // The question may start from any object. The doubling leads to its pillar and from there back
    // to itself as the doubling of end 1; a pillar without ends gives only itself, and an object
    // without a pillar gives zeros.
    const Case cases[] = {{pillar, pillar, doubling, 0}, {doubling, pillar, doubling, 0}, {stiffener, 0, 0, 0},
                          {alone, alone, 0, 0}, {bulkhead, 0, 0, 0}};
    for (const Case& c : cases) {
        int p = -1, d1 = -1, d2 = -1, ier = -1;
        EXPECT_EQ(gj7pldb(&kModel, &c.object, &p, &d1, &d2, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(p, c.pillar) << c.object;
        EXPECT_EQ(d1, c.d1) << c.object;
        EXPECT_EQ(d2, c.d2) << c.object;
    }
}

TEST_F(Pillars, AttachedObjectsOfAPillar) {
    int objs = 0, classes = 0, found = -1, ier = -1;
    host::Name8 cls("F2PLASEC");
    ASSERT_EQ(gj7ipil(&kModel, &doubling, cls.data(), &found, &objs, &classes, &ier, 8), 0);
    EXPECT_EQ(found, pillar);
    EXPECT_EQ(cls.text(), "F8MEMPHY");
    // End 1: what is attached to the doubling; end 2: what bounds the pillar.
    EXPECT_EQ(handles(objs), (std::vector<int>{attachment, pillar_bound}));
    free_list(&objs);
    free_list(&classes);
}

// A host failure either fails the call with its error and no answer, or is one the routines
// tolerate (a family test's answer, the release of a work list), which leaves the answer whole.
TEST_F(Pillars, EveryHostFailureFailsTheCallOrLeavesTheAnswerWhole) {
    // The call hands out no lists, so the count must be back at this value after every round,
    // failed or not.
    const std::size_t lists = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        int p = -1, d1 = -1, d2 = -1, ier = -1;
        const int r = gj7pldb(&kModel, &doubling, &p, &d1, &d2, &ier);
        call_made();
        EXPECT_EQ(host::live_lists(), lists);
        if (r == 0) {
            EXPECT_EQ(ier, 0);
            // A family answer may change what an end is, never anything else.
            if (routine != "IBIPVO") {
                EXPECT_EQ(p, pillar);
                EXPECT_EQ(d1, doubling);
            }
            EXPECT_TRUE(routine.empty() || routine == "IBIPVO" || routine == "GUSREA") << "tolerated";
        } else {
            EXPECT_EQ(ier, 9100);
            // A failure may come before or after the pillar was found, so both values are allowed;
            // the doubling must be 0 in either case.
            EXPECT_EQ(p == 0 || p == pillar, true);
            EXPECT_EQ(d1, 0);
        }
    });
}

TEST_F(Pillars, AttachedObjectChecks) {
    struct Case {
        const char* what;
        int attachment_status, bound_status;
        int result, ier;
    };
    // Status 4 alone gives error 110017 but lets the call succeed; status 2 stops it with 110018.
    // In the last case the attachment's 4 is met and the check still goes on to the bounding
    // connection, whose 2 decides the result.
    const Case cases[] = {
        {"nothing held", 0, 0, 0, 0},
        {"one only read elsewhere", 4, 0, 0, 110017},
        {"read elsewhere, then held elsewhere", 4, 2, 1, 110018},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both statuses are set in every round, so no case inherits a value from the one before
        // it.
        host::ship::set_multimodel(kModel, attachment, 0, "", c.attachment_status);
        host::ship::set_multimodel(kModel, pillar_bound, 0, "", c.bound_status);
        int list = list_of({doubling});
        int ier = -1;
        EXPECT_EQ(sh2amml(&kModel, &list, &ier), c.result);
        EXPECT_EQ(ier, c.ier);
        free_list(&list);
        guerjo();
    }
}

TEST_F(Pillars, ChecksTheLinksOfAnObjectWithoutPillar) {
    // The stiffener has no pillar, so its own link is what gets checked. It stands second in the
    // list, which shows that the check goes on past the bulkhead.
    host::ship::set_multimodel(kModel, stiffener_link, 0, "", 2);
    int list = list_of({bulkhead, stiffener});
    int ier = -1;
    EXPECT_EQ(sh2amml(&kModel, &list, &ier), 1);
    EXPECT_EQ(ier, 110018);
    free_list(&list);
}

}  // namespace
}  // namespace hulfreep_test
