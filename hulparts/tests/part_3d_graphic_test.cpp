// The 3D graphic of a structure part by mode: a plate's representations, its related plate
// element's and its sub-plates', a member's graphic element and a compound's face; nothing left
// when a host call fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/objects/objects.h"
#include "ship_fixture.h"

namespace part_3d_graphic_test {

namespace objects = host::objects;

const host::Bound<int(const int*, const int*, const int*, int*, int*, int*)> sh2x3dg2{"HULPARTS", "SH2X3DG2"};
const host::Bound<int(const int*, const int*, int*, int*, int*)> sh2x3dg{"HULPARTS", "SH2X3DG"};

// Builds plate families through object links and reads back the list of graphic elements that the
// routine gives for a part.
class Part3dGraphic : public hulparts_test::ShipFixture {
protected:
    // A plate with one representation holding the graphics.
    int plate(const char* cls, const std::string& id, std::vector<int>& graphics, int n) {
        // The graphics hang two links below the plate: plate to representation, then
        // representation to elements. They are appended in link order, which is the order the
        // tests expect back.
        const int p = object(cls, id), representation = object("F2PLAGRR");
        objects::link({kModel, p}, "F2PHAGRR", "", {kModel, representation});
        for (int i = 0; i < n; ++i) {
            graphics.push_back(object("F8PEXSOL"));
            objects::link({kModel, representation}, "HAS", "HAS_GRPH", {kModel, graphics.back()});
        }
        return p;
    }
    // Returns the elements of the list and checks that count agrees with its length. The outputs
    // start at -1, so values left unwritten stand out. The list belongs to the caller and is
    // released here, unless it is 0, which means there is none.
    std::vector<int> graphic(int mode, int part, int* r = nullptr) {
        int list = -1, count = -1, ier = -1;
        const int result = sh2x3dg2(&kModel, &mode, &part, &list, &count, &ier);
        if (r) *r = result;
        std::vector<int> out = words(list);
        EXPECT_EQ(count, static_cast<int>(out.size()));
        if (list) gusend(&list, &ier);
        return out;
    }
};

// The part refers to the related plate, and the sub-plate hangs on that related plate, not on the
// part. Mode 0 takes the part's two elements, 1 the related plate's, 2 the sub-plate's, and 3
// those of modes 1 and 2 in that order, without the part's own.
TEST_F(Part3dGraphic, EachModeTakesItsShareOfThePlateFamily) {
    std::vector<int> own, element, sub;
    const int part = plate("F2BPLATE", "DECK-1", own, 2);
    const int related = plate("F2BPLATE", "DECK", element, 1);
    const int sub_plate = plate("F2SUBPLA", "DECK-S1", sub, 1);
    objects::link({kModel, related}, "HAS", "CONTAINS", {kModel, sub_plate});
    host::ship::set_reference_plate(kModel, part, related);
    objects::checkpoint();
    const struct {
        int mode;
        std::vector<int> expected;
    } cases[] = {
        {0, own},
        {1, element},
        {2, sub},
        {3, {element[0], sub[0]}},
    };
    for (const auto& c : cases) EXPECT_EQ(graphic(c.mode, part), c.expected) << c.mode;
    // Without a related plate element every mode falls back to the part itself.
    host::ship::set_reference_plate(kModel, part, 0);
    // With the reference set back to 0, both modes give the part's two elements instead of an
    // empty list.
    for (int mode : {1, 3}) EXPECT_EQ(graphic(mode, part), own) << mode;
    int list = -1, count = -1, ier = -1;
    // The routine without a mode gives the plate's own graphics only: the sub-plate of related is
    // not included.
    ASSERT_EQ(sh2x3dg(&kModel, &related, &list, &count, &ier), 0);
    EXPECT_EQ(words(list), element);
    gusend(&list, &ier);
}

// A member is drawn by the element in its geometry word, a compound by those of its web and then
// its face.
TEST_F(Part3dGraphic, AMemberGivesItsGraphicAndACompoundItsWebsAndFaces) {
    const int member = object("F8MEMPHY", "L-1"), compound = object("F2CMPWEB", "T-1"), web = object("F8MEMPHY"),
              face = object("F8MEMPHY");
    const int g_member = element(17), g_web = element(17), g_face = element(17);
    host::ship::set_geometry_word(kModel, member, g_member);
    host::ship::set_geometry_word(kModel, web, g_web);
    host::ship::set_geometry_word(kModel, face, g_face);
    host::ship::set_compound_parts(kModel, compound, compound, web, face);
    // The web also knows its compound and face, so the mode 0 check below shows that asking for
    // the web does not widen to them.
    host::ship::set_compound_parts(kModel, web, compound, web, face);
    objects::checkpoint();
    EXPECT_EQ(graphic(3, member), std::vector<int>{g_member});
    EXPECT_EQ(graphic(3, compound), (std::vector<int>{g_web, g_face}));
    // The web asked for itself has no face added.
    EXPECT_EQ(graphic(0, web), std::vector<int>{g_web});
    // A member without a geometry word gives an empty list, not an error.
    EXPECT_TRUE(graphic(3, object("F8MEMPHY")).empty());
}

// Mode 3 is used because it goes through both the related plate and its sub-plate, and so reaches
// the host calls of both.
TEST_F(Part3dGraphic, AFailingHostCallGivesNoList) {
    std::vector<int> own, element, sub;
    const int part = plate("F2BPLATE", "DECK-1", own, 2);
    const int related = plate("F2BPLATE", "DECK", element, 1);
    objects::link({kModel, related}, "HAS", "CONTAINS", {kModel, plate("F2SUBPLA", "DECK-S1", sub, 1)});
    host::ship::set_reference_plate(kModel, part, related);
    objects::checkpoint();
    each_call_failing([&](const std::string& routine, int nth) {
        int list = -1, count = -1, ier = 0;
        const int mode = 3;
        const int r = sh2x3dg2(&kModel, &mode, &part, &list, &count, &ier);
        call_made();
        // An empty routine name marks the run in which nothing fails. Its count is 2: one element
        // of the related plate and one of the sub-plate.
        if (routine.empty()) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(count, 2);
            gusend(&list, &ier);
        } else {
            EXPECT_EQ(r, 1) << routine << " " << nth;
            EXPECT_NE(ier, 0) << routine << " " << nth;
            // No partial list may come back: list and count must be overwritten with 0, and there
            // is nothing for the caller to release.
            EXPECT_EQ(list, 0) << routine << " " << nth;
            EXPECT_EQ(count, 0) << routine << " " << nth;
        }
    });
}

}  // namespace part_3d_graphic_test
