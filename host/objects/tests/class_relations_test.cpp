// Relations named by a class, seen from both sides, and the "CLASS" attribute by which an object
// takes another class.
#include <gtest/gtest.h>

#include <string>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"

namespace objects = host::objects;

namespace {

// Two TEE objects and one ANGLE, both classes deriving from MEMBER, are enough for a related pair
// and an outsider.
class ClassRelations : public ::testing::Test {
protected:
    void SetUp() override {
        host::model::clear_all();
        host::model::put(1, host::model::make_model(1e5, 1.0));
        objects::clear();
        objects::define_class("MEMBER");
        objects::define_class("TEE", "MEMBER");
        objects::define_class("ANGLE", "MEMBER");
        member = make("TEE"), section = make("TEE"), other = make("ANGLE");
        // Accepts the new objects as a finished step, so that a later rollback undoes only what
        // the test did and does not remove them.
        objects::checkpoint();
    }
    void TearDown() override {
        host::journal::reset();
        guerjo();
        objects::clear();
        host::model::clear_all();
    }
    int make(const char* cls) {
        int ier = 0;
        return objects::create(1, cls, &ier);
    }
    // Gives the object found under the relation, or 0. The return code is ignored because finding
    // none is an expected answer here, and guerjo follows so that no error of the lookup stays
    // pending for the next call.
    int related(int object, const char* relation) {
        int r = 0, ier = 0;
        const host::Name8 name(relation);
        gj0rrr(&model, &object, name.data(), &r, &ier, name.size());
        guerjo();
        return r;
    }
    const int model = 1, one = 1;
    int member = 0, section = 0, other = 0, ier = 0;
};

TEST_F(ClassRelations, ARelationMadeIsReadFromBothSidesAndRemovedFromEither) {
    // The relation is made from the section each time, then removed from the section in the first
    // round and from the member in the second. The second round also shows that it can be made
    // again after a removal.
    for (const bool from_member : {false, true}) {
        SCOPED_TRACE(from_member);
        ASSERT_EQ(gj0rcr(&model, &section, "TEE     ", &one, &member, &ier, 8), 0) << ier;
        EXPECT_EQ(related(member, "TEE"), section);
        EXPECT_EQ(related(section, "TEE"), member);
        const int a = from_member ? member : section, b = from_member ? section : member;
        ASSERT_EQ(gj0rdr(&model, &a, "TEE     ", &one, &b, &ier, 8), 0) << ier;
        EXPECT_EQ(related(member, "TEE"), 0);
        EXPECT_EQ(related(section, "TEE"), 0);
    }
}

TEST_F(ClassRelations, RemovingARelationThatIsNotThereChangesNothing) {
    ASSERT_EQ(gj0rcr(&model, &section, "TEE     ", &one, &member, &ier, 8), 0);
    // The printed store serves as a snapshot: equal text before and after means that a refused
    // call changed nothing.
    const std::string before = objects::print();
    // The member is related to the section, not to this object, so the pair does not exist even
    // though the relation name does.
    EXPECT_NE(gj0rdr(&model, &other, "TEE     ", &one, &member, &ier, 8), 0);
    EXPECT_EQ(ier, objects::err::kBadRelation);
    EXPECT_EQ(objects::print(), before);
    const int none = 0;
    // A count of 0 is an error and not an empty success.
    EXPECT_NE(gj0rcr(&model, &section, "TEE     ", &none, &member, &ier, 8), 0);
    EXPECT_EQ(objects::print(), before);
}

TEST_F(ClassRelations, TheClassAttributeOfOneObjectGivesAnotherItsClassUntilRolledBack) {
    int values = 0;
    ASSERT_EQ(ibarid(&model, &other, &one, "CLASS   ", &values, &ier, 8), 0) << ier;
    int count = 0, address = 0;
    // Gives the number of names and the 32-bit host address of the first one. ibamid reads the
    // name straight from there, so the list must live until that call is done.
    ASSERT_EQ(egpilc(&values, &count, &address, &ier), 0);
    ASSERT_EQ(count, 1);
    // The entry is 8 characters with blank padding and no terminator, hence the explicit length.
    EXPECT_EQ(std::string(host::ptr_as<const char>(static_cast<host::A32>(address)), 8), "ANGLE   ");
    ASSERT_EQ(ibamid(&model, &member, &one, "CLASS   ", &count, &address, &ier, 8), 0) << ier;
    EXPECT_EQ(objects::find({model, member})->cls, "ANGLE");
    // Goes back to the checkpoint of SetUp: the member still exists and is a TEE again.
    objects::rollback();
    EXPECT_EQ(objects::find({model, member})->cls, "TEE");
    gusend(&values, &ier);
}

TEST_F(ClassRelations, OtherAttributesAndUnknownClassesAreRefused) {
    int values = 0;
    EXPECT_NE(ibarid(&model, &other, &one, "NAME    ", &values, &ier, 8), 0);
    EXPECT_EQ(ier, objects::err::kNoSuchAttribute);
    // The refusal comes without a list, so this test has nothing to release for it.
    EXPECT_EQ(values, 0);
    // Well formed but never defined in SetUp, so the refusal is due to the class being unknown.
    const host::Name8 unknown("NOCLASS");
    int list = 0, at = 0;
    const int eight = 8;
    // The name is put into a list of 8-byte entries because ibamid takes a host address, which
    // egpilc supplies for list entries.
    ASSERT_EQ(gusini(&eight, &list, &ier), 0);
    ASSERT_EQ(guspus(&list, unknown.data(), &at, &ier), 0);
    int count = 0, address = 0;
    ASSERT_EQ(egpilc(&list, &count, &address, &ier), 0);
    EXPECT_NE(ibamid(&model, &member, &one, "CLASS   ", &count, &address, &ier, 8), 0);
    EXPECT_EQ(ier, objects::err::kNoSuchClass);
    const int none = 0;
    // With a count of 0 there is no name to take, and this is refused as well.
    EXPECT_NE(ibamid(&model, &member, &one, "CLASS   ", &none, &address, &ier, 8), 0);
    // Checked after both refusals, so neither of them may have touched the class.
    EXPECT_EQ(objects::find({model, member})->cls, "TEE");
    gusend(&list, &ier);
}

}  // namespace
