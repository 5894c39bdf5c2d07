// Each entity read keeps its own properties and no other's, whether it is packed into its list,
// kept as an item of a block, or dropped outside any block before the next is read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/drawing.h"
#include "kit/kinds.h"
#include "kit_test_util.h"

namespace {

// Group codes and values of an entity's properties, as one text.
std::string propsOf(const AdEnt& e) {
    // Each property becomes "code=value;" in stored order, so a property that is missing, extra or
    // out of place changes the text. A point 1,2,0 under code 10 gives
    // "10=1.000000,2.000000,0.000000;".
    std::string out;
    for (const AdProp& p : e.props.items) {
        out += std::to_string(p.code) + "=";
        switch (p.type) {
            case AdProp::Point:
                // std::to_string writes six decimals, so values closer than that look equal here.
                // All three coordinates are written whatever the point's dims.
                out += std::to_string(p.p.x) + "," + std::to_string(p.p.y) + "," +
                       std::to_string(p.p.z);
                break;
            case AdProp::Real:
                // A real has no field of its own: it is held in the x of the property's point.
                out += std::to_string(p.p.x);
                break;
            case AdProp::Int:
            case AdProp::Handle:
                // Handles share the integer field and come out in decimal, not in the hex of the
                // file text.
                out += std::to_string(p.i);
                break;
            case AdProp::Text:
            case AdProp::Bytes:
                out += p.s;
                break;
        }
        out += ";";
    }
    return out;
}

// One header and one entity serve the whole walk, so properties left over from the entity before
// would show up in the next one's text.
std::vector<std::string> listed(AdEntityList l) {
    std::vector<std::string> out;
    AdEntHdr h;
    AdEnt e;
    adStartEntityGet(l);
    while (adGetEntity(l, &h, &e)) out.push_back(std::to_string(h.enttype) + ":" + propsOf(e));
    return out;
}

class EntityPropertiesRead : public kittest::KitTest {};

TEST_F(EntityPropertiesRead, EachEntityKeepsItsOwnProperties) {
    // Tags are pairs of lines, a group code and then its value. Handles differ throughout, and
    // neighbouring entities differ in kind or coordinates, so a property that strays can be traced
    // to its source.
    const std::string text =
        "  0\nSECTION\n  2\nBLOCKS\n"
        "  0\nBLOCK\n  5\n20\n  8\n0\n  2\nB\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
        "  0\nCIRCLE\n  5\n21\n  8\n0\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 40\n3.0\n"
        "  0\nTEXT\n  5\n22\n  8\n0\n 10\n4.0\n 20\n5.0\n 30\n0.0\n 40\n0.5\n  1\nIn B\n"
        "  0\nENDBLK\n  5\n23\n  8\n0\n"
        // Outside any block: dropped, and its properties with it.
        "  0\nLINE\n  5\n24\n  8\n0\n 10\n9.0\n 20\n9.0\n 30\n9.0\n 11\n8.0\n 21\n8.0\n 31\n8.0\n"
        "  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n"
        "  0\nLINE\n  5\n30\n  8\n0\n 10\n1.0\n 20\n1.0\n 30\n0.0\n 11\n2.0\n 21\n2.0\n 31\n0.0\n"
        "  0\nCIRCLE\n  5\n31\n  8\n0\n 10\n3.0\n 20\n3.0\n 30\n0.0\n 40\n1.5\n"
        "  0\nTEXT\n  5\n32\n  8\n0\n 10\n6.0\n 20\n7.0\n 30\n0.0\n 40\n2.5\n  1\nHello\n"
        "  0\nPOINT\n  5\n33\n  8\n0\n 10\n4.0\n 20\n4.0\n 30\n0.0\n"
        "  0\nLINE\n  5\n34\n  8\n0\n 10\n5.0\n 20\n5.0\n 30\n0.0\n 11\n6.0\n 21\n6.0\n 31\n0.0\n"
        "  0\nENDSEC\n  0\nEOF\n";
    std::unique_ptr<kit::Drawing> d = kit::loadBytes(text);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());

    const std::string line = std::to_string(kEntLine) + ":", circle = std::to_string(kEntCircle) + ":",
                      txt = std::to_string(kEntText) + ":", point = std::to_string(kEntPoint) + ":";
    // Codes 10, 20 and 30 come back as one point under 10, and 11, 21 and 31 as one under 11.
    // Handle (5) and layer (8) are not among the properties. The 9,9,9 line outside any block must
    // not appear.
    EXPECT_EQ(listed(kittest::modelSpace(d.get())),
              (std::vector<std::string>{
                  line + "10=1.000000,1.000000,0.000000;11=2.000000,2.000000,0.000000;",
                  circle + "10=3.000000,3.000000,0.000000;40=1.500000;",
                  txt + "10=6.000000,7.000000,0.000000;40=2.500000;1=Hello;",
                  point + "10=4.000000,4.000000,0.000000;",
                  line + "10=5.000000,5.000000,0.000000;11=6.000000,6.000000,0.000000;"}));

    AdHandle b;
    ASSERT_TRUE(adFindBlockheaderByName(d.get(), "B", &b));
    const std::vector<std::string> inB = listed(adEntityList(d.get(), &b));
    // BLOCK, CIRCLE, TEXT and ENDBLK; the dropped LINE would make five. The check stops the test
    // here, since the lines below index the vector.
    ASSERT_EQ(inB.size(), 4u);
    EXPECT_EQ(inB[1], circle + "10=1.000000,2.000000,0.000000;40=3.000000;");
    EXPECT_EQ(inB[2], txt + "10=4.000000,5.000000,0.000000;40=0.500000;1=In B;");
    // Nothing after the colon: the ENDBLK takes over none of the TEXT's properties read just
    // before it.
    EXPECT_EQ(inB[3], std::to_string(kEntEndblk) + ":");
}

// A tag's property takes the type its code has, at both ends of the valid codes as well as between.
TEST_F(EntityPropertiesRead, EachCodeTakesTheTypeOfItsCode) {
    const std::vector<int> codes = {-5, -4, -3, -2, -1, 1, 5, 38, 40, 62, 70, 90, 102, 105, 290,
                                    310, 330, 370, 999, 1000, 1004, 1040, 1070, 1071};
    std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n";
    // Adding 5 keeps the names free of a minus sign: -5 gives $C0 and 1071 gives $C1076. The value
    // 12 reads equally as text, integer, real or hex digits, so one value serves all the codes.
    for (const int c : codes) text += "  9\n$C" + std::to_string(c + 5) + "\n" + std::to_string(c) + "\n12\n";
    text += "  0\nENDSEC\n  0\nEOF\n";
    std::unique_ptr<kit::Drawing> d = kit::loadBytes(text);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    for (const int c : codes) {
        SCOPED_TRACE(c);
        const AdProps* v = d->header.var("$C" + std::to_string(c + 5));
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->items.size(), 1u);
        EXPECT_EQ(v->items[0].code, c);
        // The expected type comes from kit::propType itself, so this checks that the reader agrees
        // with it, not that its table is right.
        EXPECT_EQ(v->items[0].type, kit::propType(c));
    }
}

}  // namespace
