// Display attributes set on what shows the object of a reference name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/storage.h"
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

// Fixture for tests that call j70xmae by reference name, then check the result two ways: by the
// setter routines in the journal and by the attributes read back from the element.
class DisplayAttributes : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The classes must be defined before a test creates objects of them.
        for (const char* c : {"F2BPLATE", "F2SLOT", "F2CXCOVE", "F2CXCOLL", "F3DGRAPH"}) objects::define_class(c);
        objects::define_inverse("HAS", "BELONGS");
    }
    static int object(const char* cls, const char* name = "") {
        int ier = 0;
        return objects::create(kModel, cls, &ier, "", name);
    }
    // The pick, highlight and show switches take 0 to leave the attribute alone, 1 to turn it off
    // and 2 to turn it on, so show 1 reads back as 0 and show 2 as 1. Colour and layer are plain
    // values, with -1 for no change. The last argument, 16, matches the length of the fixed name.
    static int set(const char* name, int pick, int colour, int layer, int highlight, int show, int* ier) {
        objects::checkpoint();
        const host::Fixed<16> n(name);
        return j70xmae(&kModel, n.data(), &pick, &colour, &layer, &highlight, &show, ier, 16);
    }
    // Keeps the journal's order, so a test can check the sequence as well as the set. It finds
    // calls only if recording was turned on before the call under test.
    static std::vector<std::string> setters() {
        std::vector<std::string> out;
        for (const auto& c : host::journal::calls())
            if (c.routine.rfind("J70ST", 0) == 0) out.push_back(c.routine);
        return out;
    }
    struct Attributes {
        int show, pick, colour, layer;
    };
    static Attributes of(int e) {
        Attributes a{};
        int reserved = 0, width = 0, type = 0, ier = 0;
        EXPECT_EQ(girvis(&kModel, &e, &a.show, &a.pick, &a.colour, &reserved, &width, &type, &ier), 0);
        EXPECT_EQ(girlay(&kModel, &e, &a.layer, &ier), 0);
        return a;
    }
};

TEST_F(DisplayAttributes, APartsCoversAreHighlightedWithIt) {
    const int plate = object("F2BPLATE", "PL1"), slot = object("F2SLOT"), cover = object("F2CXCOVE");
    objects::link({kModel, plate}, "HAS", "HAS_GRPH", {kModel, object("F3DGRAPH")});
    objects::link({kModel, plate}, "HAS", "CONTAINS", {kModel, slot});
    // The cover holds the link to the slot, so from the plate it is reached by going down to the
    // slot and then against this link's direction.
    objects::link({kModel, cover}, "HAS", "LOG_LINK", {kModel, slot});
    const int shown = element(1), layer_before = of(shown).layer, colour_before = of(shown).colour;
    host::ship::set_reference_context(kModel, cover, {{9, "COVER", 0}});
    // Word 9 joins the cover's reference context to the element, which makes this element what the
    // cover shows.
    host::ship::set_geometry_word(kModel, 9, shown);
    host::journal::record(true);
    int ier = 0;
    ASSERT_EQ(set("PL1", 0, -1, 5, 2, 1, &ier), 0);
    // Pick 0 and colour -1 make no setter call; highlight, show and layer each make one, in that
    // order.
    EXPECT_EQ(setters(), (std::vector<std::string>{"J70STHL", "J70STNS", "J70STLA"}));
    EXPECT_TRUE(host::ship::highlighted(kModel, shown));
    const Attributes a = of(shown);
    EXPECT_EQ(a.show, 0);
    EXPECT_EQ(a.pick, 1) << "untouched";
    EXPECT_EQ(a.colour, colour_before);
    EXPECT_EQ(a.layer, 5);
    // Guards the layer check above, which would prove nothing had the element started on layer 5.
    EXPECT_NE(layer_before, 5);

    // Without highlighting the covers are not among what is set: the part shows nothing here.
    host::journal::reset();
    host::journal::record(true);
    ASSERT_EQ(set("PL1", 1, 3, -1, 0, 0, &ier), 0);
    EXPECT_TRUE(setters().empty());
}

TEST_F(DisplayAttributes, AnElementIsSetItselfAndABadSwitchIsRefused) {
    const int point = element(1);
    // The name is given to the element directly, so no object or link stands between them.
    model::set_element_name(*model::slot(kModel), 0, "GPOINT", point);
    int ier = 0;
    ASSERT_EQ(set("GPOINT", 1, 3, -1, 0, 2, &ier), 0);
    Attributes a = of(point);
    EXPECT_EQ(a.pick, 0);
    EXPECT_EQ(a.colour, 3);
    EXPECT_EQ(a.show, 1);
    EXPECT_FALSE(host::ship::highlighted(kModel, point));
    EXPECT_EQ(set("GPOINT", 3, -1, -1, 0, 0, &ier), 1);
    EXPECT_EQ(ier, 20002);
    EXPECT_EQ(host::error_trace().back().text, "J70XMAE ");
    guerjo();
    // A bad switch after a good one: nothing is set.
    host::journal::record(true);
    // Show 7 is the only bad value here, and the switches before it are good, so the empty setter
    // list shows that all are checked before the first is applied.
    EXPECT_EQ(set("GPOINT", 0, 4, 4, 2, 7, &ier), 1);
    EXPECT_EQ(ier, 20002);
    EXPECT_TRUE(setters().empty());
    EXPECT_FALSE(host::ship::highlighted(kModel, point));
    guerjo();
    // A name that nothing carries is left alone.
    EXPECT_EQ(set("NOTHING", 9, 9, 9, 9, 9, &ier), 0);
}

TEST_F(DisplayAttributes, AHostFailureAnywhereLeavesNoStack) {
    const int plate = object("F2BPLATE", "PL1"), slot = object("F2SLOT"), cover = object("F2CXCOVE");
    objects::link({kModel, plate}, "HAS", "HAS_GRPH", {kModel, object("F3DGRAPH")});
    objects::link({kModel, plate}, "HAS", "CONTAINS", {kModel, slot});
    objects::link({kModel, cover}, "HAS", "LOG_LINK", {kModel, slot});
    const int shown = element(1);
    host::ship::set_reference_context(kModel, cover, {{9, "COVER", 0}});
    host::ship::set_geometry_word(kModel, 9, shown);
    objects::checkpoint();
    // Counted after the setup, so that only lists left by the call itself make a difference.
    const std::size_t lists = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        int ier = 0;
        const host::Fixed<16> n("PL1");
        // Every attribute is asked to change, so that the failures also reach the setter calls.
        const int pick = 1, colour = 2, layer = 3, highlight = 2, show = 2;
        j70xmae(&kModel, n.data(), &pick, &colour, &layer, &highlight, &show, &ier, 16);
        call_made();
        EXPECT_EQ(host::live_lists(), lists) << routine << " " << nth;
    });
}

}  // namespace
