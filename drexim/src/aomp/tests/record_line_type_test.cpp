// The default-attribute record's line type is replaced by the element's mapped line type when it
// is BYLAYER in any case, and only then: names a byte or a length away from it stay.
#include <string>
#include <vector>

#include "aomp/tests/export_fixture.h"

namespace {

using RecordLineType = ExportMappingTest;

TEST_F(RecordLineType, OnlyByLayerInAnyCaseIsReplaced) {
    struct Case {
        const char* record;
        bool replaced;
    };
    const Case cases[] = {
        {"BYLAYER", true},   {"bylayer", true},  {"ByLaYeR", true},   {"bYLAYER", true},
        {"BYLAYER ", false}, {"BYLAYERS", false}, {"BYLAYE", false},  {"B", false},
        {"b", false},        {"", false},        {"XBYLAYER", false}, {"BYBLOCK", false},
        {"DOT2", false},     {"BYLAYER\x01", false},
    };
    std::string drawing = kHead;
    for (std::size_t i = 0; i < std::size(cases); ++i) drawing += "dpoint 0 0 linetype=2\n";
    Start(drawing);
    const int last = host::model::slot(1)->elements();
    const int first = last - static_cast<int>(std::size(cases)) + 1;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        DXF_HDR record{};
        dxfi_GetFromHeaderStack(0, &record);
        dxfi__CopyName(record.line_type, sizeof record.line_type, cases[i].record);
        olm_AddObject(0, dxfi__HeaderStack, OLM_FIRST, &record);
        ASSERT_EQ(aomp_DrawPointToDXFPoint(first + static_cast<int>(i), axtx_MapInfo), 0) << g_said;
        olm_RemoveObject(0, dxfi__HeaderStack, OLM_FIRST);
    }
    const std::vector<MDA_PTR> made = Made();
    ASSERT_EQ(made.size(), std::size(cases));
    // The mapped name of line type 2, as the record's own BYLAYER gets it.
    const std::string mapped = Read<dxf_point>(made[0]).dxfhdr.line_type;
    EXPECT_NE(mapped, "BYLAYER");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("'" + std::string(cases[i].record) + "'");
        EXPECT_EQ(std::string(Read<dxf_point>(made[i]).dxfhdr.line_type),
                  cases[i].replaced ? mapped : std::string(cases[i].record));
    }
}

}  // namespace
