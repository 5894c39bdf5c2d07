// The header entity a DXF model gets, by the file version of its user record.
#include "dxf/tests/dxf_model_fixture.h"

namespace {

using HeaderDefaults = DxfModelTest;

// Gives the model's own record, not a copy, so a later edit of the entity shows through the
// reference. The model must already have its header, as hdr_addr is followed unchecked.
const dxf_header& Header(int model) {
    return *dxfi__ModelInfo(model)->hdr_addr;
}

// Each variable has its own dependence on the version, which the last two rows bring out. Version
// 15 shares extnames 1 with 2000, yet has AC1014 and the 16 viewports of the old versions. Version
// 0 gets AC1014 while its other values are those of version 13 and before.
TEST_F(HeaderDefaults, VersionDependentVariables) {
    const struct {
        int version;
        const char* acadver;
        const char* codepage;
        int extnames, maxactvp;
        const char* menu;
        int ucsicon;
    } cases[] = {
        {9, "AC1004", "iso8859-1", 0, 16, "acad", 1},
        {10, "AC1006", "iso8859-1", 0, 16, "acad", 1},
        {11, "AC1009", "iso8859-1", 0, 16, "acad", 1},
        {12, "AC1009", "iso8859-1", 0, 16, "acad", 1},
        {13, "AC1012", "iso8859-1", 0, 16, "acad", 1},
        {14, "AC1014", "ANSI_1252", 0, 48, ".", 1},
        {2000, "AC1015", "ANSI_1252", 1, 64, ".", 3},
        {15, "AC1014", "ANSI_1252", 1, 16, ".", 1},
        {0, "AC1014", "iso8859-1", 0, 16, "acad", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const dxf_header& h = Header(NewDxfModel(c.version));
        EXPECT_STREQ(h.acadver, c.acadver);
        EXPECT_STREQ(h.dwgcodepage, c.codepage);
        EXPECT_EQ(h.extnames, c.extnames);
        EXPECT_EQ(h.maxactvp, c.maxactvp);
        EXPECT_STREQ(h.menu, c.menu);
        EXPECT_EQ(h.ucsicon, c.ucsicon);
    }
}

// EXPECT_EQ on doubles allows no tolerance. 0.0625 is exact in binary but 25.4 is not, so a
// default that had passed through a float would fail here.
TEST_F(HeaderDefaults, FixedDefaultsAndNullReferences) {
    const dxf_header& h = Header(model_);
    EXPECT_EQ(h.cecolor, 256);
    EXPECT_EQ(h.celweight, -1);
    EXPECT_EQ(h.dimlwd, -2);
    EXPECT_EQ(h.dimlwe, -2);
    EXPECT_EQ(h.dimdsep, '.');
    EXPECT_EQ(h.treedepth, 3020);
    EXPECT_STREQ(h.celtype, "BYLAYER");
    EXPECT_STREQ(h.clayer, "0");
    EXPECT_STREQ(h.dimtxsty, "STANDARD");
    EXPECT_EQ(h.dimaltf, 25.4);
    EXPECT_EQ(h.dimexo, 0.0625);
    // Empty extents are held inside out, minimum at 1e20 and maximum at -1e20, so the first
    // ordinary point folded in by min and max replaces both.
    EXPECT_EQ(h.extmin[2], 1e20);
    EXPECT_EQ(h.pextmax[0], -1e20);
    EXPECT_EQ(h.limmax[0], 12.0);
    EXPECT_EQ(h.limmax[1], 9.0);
    EXPECT_EQ(h.vpointhdr[2], 1.0);
    EXPECT_EQ(h.ucsydir[1], 1.0);
    EXPECT_EQ(h.acadmaintver, 0);
    EXPECT_EQ(h.dimpost[0], '\0');
    const MDA_PTR refs[] = {h.handseed,
                            h.curltypeobjhandle,
                            h.curlayerobjhandle,
                            h.curmlstyleobjhandle,
                            h.curdimstyleobjhandle,
                            h.curdimtextstyleobjhandle,
                            h.curpucsobjhandle,
                            h.curtextstyleobjhandle,
                            h.curucsobjhandle,
                            h.curucsbaseobjhandle,
                            h.curucsorthorefobjhandle,
                            h.curpucsbaseobjhandle,
                            h.curpucsorthorefobjhandle,
                            h.dimblkobjhandle};
    for (MDA_PTR r : refs) EXPECT_EQ(r, 0u);
}

// The defaults replace whatever the entity held, through the version of the current model.
TEST_F(HeaderDefaults, InitHeaderResetsAnEditedHeader) {
    DXFI_MODEL_INFO* info = dxfi__ModelInfo(model_);
    // Both edits differ from the defaults, 7 against 256 and 1.5 against 0.0, so a field left
    // alone cannot pass.
    info->hdr_addr->cecolor = 7;
    info->hdr_addr->angbase = 1.5;
    // Set by hand, so that AC1015 is the string to expect whatever version the fixture built the
    // model with.
    info->version = 2000;
    mda_SetCurModel(model_);
    EXPECT_EQ(dxfi_InitHeader(0, info->hdr_addr), 0);
    EXPECT_EQ(info->hdr_addr->cecolor, 256);
    EXPECT_EQ(info->hdr_addr->angbase, 0.0);
    EXPECT_STREQ(info->hdr_addr->acadver, "AC1015");
}

}  // namespace
