// Objects made in and found across level models, and the parts linked to a part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/objects/attribute_tables.h"
#include "host/ship/profile_cutouts.h"
#include "host/binder/binder.h"
#include "ship_fixture.h"

namespace hulparts_test {
namespace {

// The two sizes at the end are the lengths of the character arguments in their order: 16 for the
// name buffer and 8 for the class name in the calls below.
const host::Bound<int(const int*, char*, const char*, int*, int*, std::size_t, std::size_t)> f2wlev{"HULPARTS",
                                                                                                   "F2WLEV"};
const host::Bound<int(const int*, const int*, int*, int*)> f2rlevj{"HULPARTS", "F2RLEVJ"};
const host::Bound<int(const int*, const int*, const int*, const int*, int*, int*, int*)> gj7xlp1{"HULPARTS",
                                                                                                 "GJ7XLP1"};

constexpr int kLevel = 2;

// Uses two models, kModel for the objects asked about and kLevel as another level model. Each test
// compares the current model after a call with the kModel selected in SetUp, so that selection has
// to stand before any call is made.
class LevelCounterpartTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        host::model::put(kLevel, host::model::make_model(1e5, 1.0));
        ship_objects::define_group("SEQNUM", {{"SEQNUM", ship_objects::Type::kText, 16}});
        ship_objects::select_model(kModel);
    }
    // Makes an F2PLNREF object with the application INSTANCE and seq as its sequence number. The
    // group is added before the attribute is set, because add_group gives the occurrence that
    // set_attribute writes to.
    static int numbered(int model, const std::string& seq) {
        int ier = 0;
        const int o = ship_objects::create(model, "F2PLNREF", &ier);
        int occurrence = 0;
        ship_objects::add_group({model, o}, "SEQNUM", &occurrence);
        ship_objects::set_attribute({model, o}, "SEQNUM", occurrence, "SEQNUM", seq);
        host::objects::set_application(model, o, "INSTANCE");
        return o;
    }
    // Sees just what the journal holds since its last reset, so a caller resets it and turns
    // recording on before the call under test.
    static bool called(const char* routine) {
        for (const auto& c : host::journal::calls())
            if (c.routine == routine) return true;
        return false;
    }
};

TEST_F(LevelCounterpartTest, CounterpartIsTheFirstInstanceWithTheSameSequenceNumber) {
    // The object lives in model 1; the level model is 1 or 2.
    const int own = numbered(kModel, "FR-12");
    const int same_model_later = numbered(kModel, "FR-12");
    (void)same_model_later;
    // FR-10 comes first so that the first object of the level model is not the answer, and a
    // second FR-12 follows in_level so that the earlier of two matches has to win.
    numbered(kLevel, "FR-10");
    const int in_level = numbered(kLevel, "FR-12");
    numbered(kLevel, "FR-12");
    const int lonely = numbered(kModel, "FR-99");
    struct Case {
        const char* what;
        int object, level, expected;
        bool opens;
    } cases[] = {
        {"own model is the level model: the object itself", own, kModel, own, false},
        {"another level model: its first match", own, kLevel, in_level, true},
        {"no instance with the number", lonely, kLevel, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::ship::set_element_data(kModel, c.object, 0, kModel);
        host::ship::set_level_model(kModel, c.level);
        // Emptied for each case, so that called() below cannot find a GJ0EOX left by the case
        // before.
        host::journal::reset();
        host::journal::record(true);
        // Both start at -1, so a 0 shows that the routine wrote it. This matters for FR-99, where
        // 0 with a return of 0 means that no counterpart exists and is not an error.
        int counterpart = -1, ier = -1;
        EXPECT_EQ(f2rlevj(&kModel, &c.object, &counterpart, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(counterpart, c.expected);
        // GJ0EOX is expected whenever the level is another model, even if the search there finds
        // nothing, and not when the level is the object's own model.
        EXPECT_EQ(called("GJ0EOX"), c.opens);
        EXPECT_EQ(ship_objects::current_model(), kModel);
    }
}

TEST_F(LevelCounterpartTest, AFailureGivesTheModelBackAndHoldsNothing) {
    const int own = numbered(kModel, "FR-12");
    numbered(kLevel, "FR-12");
    host::ship::set_element_data(kModel, own, 0, kModel);
    host::ship::set_level_model(kModel, kLevel);
    each_call_failing([&](const std::string& routine, int) {
        int counterpart = -1, ier = 0;
        const int failed = f2rlevj(&kModel, &own, &counterpart, &ier);
        call_made();
        // No failing host call is passed over here: each one has to give 1, the 9100 that
        // each_call_failing injects, and a counterpart of 0.
        EXPECT_EQ(failed, routine.empty() ? 0 : 1) << routine;
        if (!routine.empty()) {
            EXPECT_EQ(ier, 9100) << routine;
            EXPECT_EQ(counterpart, 0) << routine;
        }
        EXPECT_EQ(ship_objects::current_model(), kModel) << routine;
    });
}

TEST_F(LevelCounterpartTest, NewObjectComesWithItsName) {
    int object = 0, ier = -1;
    char name[16];
    ASSERT_EQ(f2wlev(&kModel, name, "F2PLNREF", &object, &ier, sizeof name, 8), 0);
    EXPECT_EQ(ier, 0);
    const ship_objects::Object* o = ship_objects::find({kModel, object});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->cls, "F2PLNREF");
    // Compared over all 16 bytes, so the padding behind the name counts as well.
    EXPECT_EQ(std::string(name, 16), host::Fixed<16>(o->name).raw());
    // A class the object layer does not know makes nothing.
    object = -1;
    // The trailing blank fills the 8 characters announced by the last argument. ier still holds 0
    // from the first call, so a nonzero value comes from this one.
    EXPECT_EQ(f2wlev(&kModel, name, "NOCLASS ", &object, &ier, sizeof name, 8), 1);
    EXPECT_NE(ier, 0);
    EXPECT_EQ(object, 0);
}

// Two F2CXATTD objects tie the parts together: the first links part_, slave_ and other_, the
// second part_, plate_ and slave_. The SLAVE role is on both links to slave_, so a listing for
// part_ meets it twice and must give it once.
class LinkListTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        part_ = object("F8MEMPHY", "P-1");
        slave_ = object("F8MEMPHY", "A-1");
        other_ = object("F8MEMPHY", "B-1");
        plate_ = object("F2BPLATE", "C-1");
        const int first = object("F2CXATTD"), second = object("F2CXATTD");
        ship_objects::link({kModel, first}, "HAS", "LOG_LINK", {kModel, part_});
        ship_objects::link({kModel, first}, "HAS", "LOG_LINK", {kModel, slave_}, "SLAVE");
        ship_objects::link({kModel, first}, "HAS", "LOG_LINK", {kModel, other_});
        ship_objects::link({kModel, second}, "HAS", "LOG_LINK", {kModel, part_});
        ship_objects::link({kModel, second}, "HAS", "LOG_LINK", {kModel, plate_});
        ship_objects::link({kModel, second}, "HAS", "LOG_LINK", {kModel, slave_}, "SLAVE");
        // Sets the state a rollback returns to, so that one during a listing does not take the
        // links made above.
        ship_objects::checkpoint();
    }
    struct Listed {
        std::vector<int> parts;
        std::vector<std::string> identifiers;
    };
    // Reads the two parallel stacks into vectors, part numbers and 16-character identifiers, and
    // then ends both. The reading has to come first, as the handles are of no use after gusend.
    Listed list(int mode, int part, int* result, int* ier) {
        int stack = -1, ids = -1;
        const int zero = 0;
        *result = gj7xlp1(&kModel, &mode, &part, &zero, &stack, &ids, ier);
        Listed out{words(stack), {}};
        int size = 0, n = 0, e = 0;
        if (ids && !gusinf(&ids, &size, &n, &e))
            for (int i = 1; i <= n; ++i) {
                char id[16];
                gusrea(&ids, &i, id, &e);
                out.identifiers.emplace_back(id, 16);
            }
        gusend(&stack, &e);
        gusend(&ids, &e);
        return out;
    }
    int part_ = 0, slave_ = 0, other_ = 0, plate_ = 0;
};

TEST_F(LinkListTest, ModeChoosesSlavesOthersOrBoth) {
    const std::string a(host::Fixed<16>("A-1").raw()), b(host::Fixed<16>("B-1").raw()),
        c(host::Fixed<16>("C-1").raw());
    struct Case {
        int mode;
        std::vector<int> parts;
        std::vector<std::string> ids;
    } cases[] = {
        {1, {slave_}, {a}},
        {7, {slave_}, {a}},  // another mode keeps the previous call's choice
        {2, {other_, plate_}, {b, c}},
        {3, {slave_, other_, plate_}, {a, b, c}},  // a part on two links once
        {0, {slave_, other_, plate_}, {a, b, c}},
    };
    // The order of the rows matters: mode 7 repeats the choice of the call before it. Behind mode
    // 1 it lists slave_; moved behind mode 2 it would list other_ and plate_.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        int result = -1, ier = -1;
        const Listed l = list(k.mode, part_, &result, &ier);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(l.parts, k.parts);
        EXPECT_EQ(l.identifiers, k.ids);
    }
}

TEST_F(LinkListTest, PartWithoutLinksListsNothing) {
    const int alone = object("F8MEMPHY", "Z-1");
    int result = -1, ier = -1;
    // The links made in SetUp are still there, so the empty result depends on the part asked for.
    // Having no links is a success, not an error.
    const Listed l = list(3, alone, &result, &ier);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(l.parts.empty());
    EXPECT_TRUE(l.identifiers.empty());
}

TEST_F(LinkListTest, AFailureHoldsNoStack) {
    each_call_failing([&](const std::string& routine, int) {
        int result = -1, ier = 0, stack = -1, ids = -1;
        const int mode = 3, zero = 0;
        // Called directly and not through list(), which reads and ends the stacks with host calls
        // of its own before call_made() could be reached.
        result = gj7xlp1(&kModel, &mode, &part_, &zero, &stack, &ids, &ier);
        call_made();
        // The plate test's "no" is rolled back and passed over.
        const bool tolerated = routine.empty() || routine == "IBIPVO" || routine == "GJ0RJO";
        EXPECT_EQ(result, tolerated ? 0 : 1) << routine;
        if (!tolerated) {
            // The handles start at -1, so 0 shows that the routine cleared them and left the
            // caller no stack to end.
            EXPECT_EQ(stack, 0) << routine;
            EXPECT_EQ(ids, 0) << routine;
        }
        int e = 0;
        gusend(&stack, &e);
        gusend(&ids, &e);
    });
}

}  // namespace
}  // namespace hulparts_test
