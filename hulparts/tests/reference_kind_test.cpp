// The reference kind code of an element, from its structure object's class or its host type.
#include <gtest/gtest.h>

#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host_fixture.h"
#include "module_fixture.h"

using namespace hulparts_test;
namespace objects = host::objects;
namespace model = host::model;

namespace {

// Asks sh2icod for the kind of elements that have a structure object and of elements that have
// none. SetUp builds the class tree the answers depend on, object() and element() make the two
// sorts of element, and kind_of() makes the call and checks that it succeeds.
class ReferenceKind : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        for (const char* c : {"F2BPLATE", "F8MEMPHY", "F2CMPWEB", "F2BAHOLE", "F2PLNREF", "F2PLIMIT", "F2ASSBLY",
                              "F2HUFORM", "F2SECTN", "F2CURSEA", "F2CURBUT", "F2CTRPLA"})
            objects::define_class(c);
        for (const char* c : {"J7DECKRF", "J7CROSRF", "J7LONGRF", "J7UNSPRF", "J7UNSPRT", "J7SPLTRF", "J7CRVSUP",
                              "J7SURSUP"})
            objects::define_class(c, "F2PLNREF");
        // A plate class of a later module derives from the plate.
        objects::define_class("F2SUBPLA", "F2BPLATE");
    }
    int object(const char* cls) {
        int ier = 0;
        const int o = objects::create(1, cls, &ier);
        EXPECT_NE(o, 0) << cls;
        return o;
    }
    // An element of a host type; with a class, a structure object attached to it.
    int element(int type, const char* cls = nullptr) {
        // The qualified name is needed: this method hides the base fixture's element(), and a
        // plain call would not reach it.
        const int e = HostFixture::element(type);
        if (cls) objects::attach({1, object(cls)}, e);
        return e;
    }
    int kind_of(int elem, int* ier) {
        // Kind and error code start at -1, so a result of 0 shows that the call wrote it.
        int kind = -1;
        *ier = -1;
        EXPECT_EQ(sh2icod(&model_, &elem, &kind, ier), 0);
        return kind;
    }
    const int model_ = 1;
};

TEST_F(ReferenceKind, ObjectsGiveTheKindOfTheirClass) {
    // A derived class can get its kind from its base, as F2SUBPLA gets 6 from F2BPLATE. The
    // classes under F2PLNREF have kinds of their own, while F2PLNREF itself gives 0. A class
    // without a kind is a normal answer, with no error code and no pending error.
    const struct {
        const char* cls;
        int kind;
    } cases[] = {
        {"F2BPLATE", 6}, {"F8MEMPHY", 6}, {"F2CMPWEB", 6}, {"F2BAHOLE", 6}, {"F2SUBPLA", 6}, {"J7DECKRF", 2},
        {"J7CROSRF", 2}, {"J7LONGRF", 2}, {"J7UNSPRF", 3}, {"J7UNSPRT", 3}, {"J7SPLTRF", 3}, {"J7CRVSUP", 1},
        {"J7SURSUP", 41}, {"F2PLIMIT", 4}, {"F2ASSBLY", 7}, {"F2HUFORM", 11}, {"F2SECTN", 30}, {"F2CURSEA", 50},
        {"F2CURBUT", 0}, {"F2PLNREF", 0}, {"F2CTRPLA", 0},
    };
    for (const auto& c : cases) {
        int ier = 0;
        // The object's own element, of host type 40.
        EXPECT_EQ(kind_of(object(c.cls), &ier), c.kind) << c.cls;
        EXPECT_EQ(ier, 0) << c.cls;
        EXPECT_EQ(host::pending_error(), 0) << c.cls;
    }
}

TEST_F(ReferenceKind, ElementsWithoutObjectGiveTheKindOfTheirType) {
    // Types 7, 16 and 89 have no kind and give 0, again without an error.
    const struct {
        int type, kind;
    } cases[] = {
        {1, 12}, {2, 10}, {3, 10}, {12, 10}, {20, 10}, {24, 10}, {46, 10}, {4, 9}, {5, 40}, {6, 40}, {13, 40},
        {47, 40}, {17, 20}, {18, 20}, {28, 16}, {1000, 15}, {7, 0}, {16, 0}, {89, 0},
    };
    for (const auto& c : cases) {
        int ier = 0;
        EXPECT_EQ(kind_of(element(c.type), &ier), c.kind) << c.type;
        EXPECT_EQ(ier, 0);
    }
    // The attached object decides over the type.
    int ier = 0;
    // Type 1 alone gives 12, as in the first case above; the attached F2PLIMIT object makes it 4.
    EXPECT_EQ(kind_of(element(1, "F2PLIMIT"), &ier), 4);
}

TEST_F(ReferenceKind, AClassOutsideTheListRollsBackOnlyWhatWasPending) {
    // The first object is accepted by the checkpoint and the other two are still pending. Asking
    // for the kind of an F2CTRPLA object rolls back to that checkpoint, so a caller must
    // checkpoint whatever it wants to keep before it asks.
    const int kept = object("F2BPLATE");
    objects::checkpoint();
    const int pending = object("F2HUFORM");
    const int other = object("F2CTRPLA");
    int ier = 0;
    EXPECT_EQ(kind_of(other, &ier), 0);
    EXPECT_EQ(ier, 0);
    // The roll-back of the expected failure dropped what was pending since the checkpoint.
    EXPECT_NE(objects::find({1, kept}), nullptr);
    EXPECT_EQ(objects::find({1, pending}), nullptr);
}

TEST_F(ReferenceKind, HostFailuresFailWithTheHostsCode) {
    // The element has both a host type and a plate object, so the one call reaches all three
    // routines named below.
    const int elem = element(2, "F2BPLATE");
    for (const char* routine : {"GIRTPS", "GJ2PRE", "GJ0ERX"}) {
        host::journal::fail(routine, 777);
        int kind = -1, ier = 0;
        EXPECT_EQ(sh2icod(&model_, &elem, &kind, &ier), 1) << routine;
        EXPECT_EQ(ier, 777) << routine;
        EXPECT_EQ(kind, 0);
        // The module's own name is the last entry of the trace, padded to eight characters.
        EXPECT_EQ(host::error_trace().back().text, "SH2ICOD ");
        guerjo();
    }
    const int missing = 9999;
    int kind = -1, ier = 0;
    EXPECT_EQ(sh2icod(&model_, &missing, &kind, &ier), 1);
    EXPECT_NE(ier, 0);
}

}  // namespace
