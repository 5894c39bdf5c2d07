// The DIMSTYLE table: every dimension variable goes back to its group; the entry tied to the new
// drawing's standard style replaces it, the others are added.
#include "dxf/dnff.h"

namespace {

using Entry = dxf_dimension_style_table_data;

struct RealVar {
    double Entry::*field;
    int code;
};
struct IntVar {
    std::int32_t Entry::*field;
    int code;
};
constexpr RealVar kReals[] = {
    {&Entry::dimscale, 40}, {&Entry::dimasz, 41},   {&Entry::dimexo, 42},   {&Entry::dimdli, 43},
    {&Entry::dimexe, 44},   {&Entry::dimrnd, 45},   {&Entry::dimdle, 46},   {&Entry::dimtp, 47},
    {&Entry::dimtm, 48},    {&Entry::dimtxt, 140},  {&Entry::dimcen, 141},  {&Entry::dimtsz, 142},
    {&Entry::dimaltf, 143}, {&Entry::dimlfac, 144}, {&Entry::dimtvp, 145},  {&Entry::dimtfac, 146},
    {&Entry::dimgap, 147},  {&Entry::dimaltrnd, 148},
};
constexpr IntVar kInts[] = {
    {&Entry::dimtol, 71},    {&Entry::dimlim, 72},   {&Entry::dimtih, 73},   {&Entry::dimtoh, 74},
    {&Entry::dimse1, 75},    {&Entry::dimse2, 76},   {&Entry::dimtad, 77},   {&Entry::dimzin, 78},
    {&Entry::dimazin, 79},   {&Entry::dimalt, 170},  {&Entry::dimaltd, 171}, {&Entry::dimtofl, 172},
    {&Entry::dimsah, 173},   {&Entry::dimtix, 174},  {&Entry::dimsoxd, 175}, {&Entry::dimclrd, 176},
    {&Entry::dimclre, 177},  {&Entry::dimclrt, 178}, {&Entry::dimadec, 179}, {&Entry::dimunit, 270},
    {&Entry::dimdec, 271},   {&Entry::dimtdec, 272}, {&Entry::dimaltu, 273}, {&Entry::dimalttd, 274},
    {&Entry::dimaunit, 275}, {&Entry::dimfrac, 276}, {&Entry::dimdsep, 278}, {&Entry::dimtmove, 279},
    {&Entry::dimjust, 280},  {&Entry::dimsd1, 281},  {&Entry::dimsd2, 282},  {&Entry::dimtolj, 283},
    {&Entry::dimtzin, 284},  {&Entry::dimaltz, 285}, {&Entry::dimalttz, 286}, {&Entry::dimfit, 287},
    {&Entry::dimupt, 288},   {&Entry::dimlwd, 371},  {&Entry::dimlwe, 372},
};

KXX_CODE Arrow(MDA_PTR ptr, const char* name, int code, AdProps& p) {
    if (!mda_IsValidDbptr(ptr)) {
        ptr = 0;
        if (KXX_CODE rc = dxfi_FindBlockByName(name, &ptr); rc != 0) return rc;
    }
    AdHandle h;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(ptr, &h); rc != 0) return rc;
    p.setHandle(code, h);
    return 0;
}

void Reset(AdTableRec* rec) {
    adSetDefaultDimstyle(dnff_g.dwg, rec);
}

KXX_CODE Fill(const void* entry, AdTableRec* rec) {
    const auto* e = static_cast<const Entry*>(entry);
    AdProps& p = rec->props;
    p.setText(3, e->dimpost);
    p.setText(4, e->dimapost);
    if (KXX_CODE rc = Arrow(e->dimblkobjhandle, e->dimblk, 342, p); rc != 0) return rc;
    if (KXX_CODE rc = Arrow(e->dimblk1objhandle, e->dimblk1, 343, p); rc != 0) return rc;
    if (KXX_CODE rc = Arrow(e->dimblk2objhandle, e->dimblk2, 344, p); rc != 0) return rc;
    for (const RealVar& v : kReals) p.setReal(v.code, e->*v.field);
    for (const IntVar& v : kInts) p.setInt(v.code, static_cast<std::int16_t>(e->*v.field));
    AdHandle h;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(e->shapefileobjhandle, &h); rc != 0) return rc;
    p.setHandle(340, h);
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(e->dimldrblk, &h); rc != 0) return rc;
    p.setHandle(341, h);
    return 0;
}

void Store(const void*, AdTableRec* rec) {
    dnff__StoreEntry(rec, adSeekDimstyle, adReplaceDimstyle, adAddDimstyle);
}

}  // namespace

KXX_CODE dnff__FormatDimensionStyleTable(MDA_PTR table) {
    if (dnff__CurrentEntry("$DIMSTYLE").null())
        if (const AdHandle h = dnff__FindDrawingEntry(adStartDimstyleGet, adNumDimstyles,
                                                      adGetDimstyle, "standard");
            !h.null())
            dnff__SetCurrentEntry("$DIMSTYLE", h);
    const KXX_CODE rc = dnff__FormatTable(table, {Reset, Fill, Store, false});
    // The current dimension text style, when none is set: that of the current dimension style.
    if (rc == 0 && dnff__CurrentEntry("$DIMTXSTY").null()) {
        const AdHandle current = dnff__CurrentEntry("$DIMSTYLE");
        AdTableRec style;
        if (!current.null() && adSeekDimstyle(dnff_g.dwg, &current, &style)) {
            if (const AdHandle text = style.props.handle(340); !text.null())
                dnff__SetCurrentEntry("$DIMTXSTY", text);
        } else {
            adErrorClear();
        }
    }
    return rc;
}
