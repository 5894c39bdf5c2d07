// Where project attributes of the design rules are carried on catalogue elements.
#include <string>

#include <gtest/gtest.h>

#include "host/callconv.h"
#include "pipspc/pipspc.h"

namespace {

// Checks the table lookup of pclmap, which turns a category, a project attribute and a key into
// the attribute and key used on a catalogue element. Each row of the case table holds one input
// and the expected answer, and a single loop pads the texts to eight characters, makes the call
// and compares both outputs and the code.
struct MapCase {
    const char* category;
    const char* attribute;
    const char* key;
    const char* element_attribute;
    const char* element_key;
    int ier;
};

TEST(AttributeMap, FirstMatchingRowGivesTheElementAttributeAndKey) {
    // Two kinds of miss are told apart. PRJMATL with RATG gives blanks and code 0, as the
    // attribute is known but that key is not carried; SPEC005 gives blanks and code 1. The return
    // value stays 0 in both.
    const MapCase cases[] = {
        {"VALVE", "PRJMATL", "MATCAT", "ELMMATL", "MATCAT", 0},
        {"VALVE", "PRJMATL", "MAINCODE", "ELMMATL", "MAINCODE", 0},
        {"VALVE", "PRJMATL", "VNDRCOD", "VNDRCODE", "VNDRCOD", 0},
        {"VALVE", "PRJMATL", "RATG", "", "", 0},
        {"PIPE", "SPEC001", "SCH", "PIPESPEC", "SCH", 0},
        {"VALVE", "SPEC002", "SCH", "ENDSPEC", "SCH", 0},
        {"VALVE", "SPEC003", "WALL", "PIPESPEC", "WALL", 0},
        {"FLANGE", "SPEC004", "ENDS", "PIPESPEC", "ENDS", 0},
        {"PIPE", "SPEC004", "RATG", "ENDSPEC", "RATG", 0},
        {"PIPE", "RHPRJAPC", "APRTCD", "RHAPRTCD", "APRTCD", 0},
        {"PIPE", "SPEC005", "SCH", "", "", 1},
        {"PIPE", "PRJSIZE", "SIZE", "", "", 1},
    };
    for (const MapCase& c : cases) {
        const host::Fixed<8> category(c.category), attribute(c.attribute), key(c.key);
        // Filled with X so that a blank answer proves the routine cleared the outputs.
        host::Fixed<8> element_attribute("XXXXXXXX"), element_key("XXXXXXXX");
        // Starting at -7 shows that the code is set on success too.
        int first = 0, ier = -7;
        EXPECT_EQ(pclmap(&first, category.data(), attribute.data(), key.data(), element_attribute.data(),
                         element_key.data(), &ier, 8, 8, 8, 8, 8),
                  0);
        EXPECT_EQ(element_attribute.raw(), host::Fixed<8>(c.element_attribute).raw()) << c.attribute << " " << c.key;
        EXPECT_EQ(element_key.raw(), host::Fixed<8>(c.element_key).raw()) << c.attribute << " " << c.key;
        EXPECT_EQ(ier, c.ier) << c.attribute;
    }
}

}  // namespace
