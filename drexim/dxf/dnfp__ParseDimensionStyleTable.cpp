// The DIMSTYLE table: every dimension variable of a style travels unchanged; arrow blocks and the
// text style are resolved into names and pointers.
#include <string>

#include "dxf/dnfp.h"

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

// An arrow block: its name and pointer when the handle names a block header; empty and 0
// otherwise, without a message.
KXX_CODE Arrow(const AdHandle& h, char* name, MDA_PTR* ptr) {
    name[0] = '\0';
    *ptr = 0;
    AdTableRec block;
    if (!h.null() && adSeekBlockheader(dnfp_g.dwg, &h, &block)) {
        dxfi__CopyName(name, 256, block.name.c_str());
        if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&h, ptr); rc != 0) return rc;
    }
    adErrorClear();
    return 0;
}

KXX_CODE Fill(void* entry) {
    auto* e = static_cast<Entry*>(entry);
    const AdProps& p = dnfp_g.table->props;
    for (const RealVar& v : kReals) e->*v.field = p.real(v.code);
    for (const IntVar& v : kInts) e->*v.field = static_cast<std::int32_t>(p.integer(v.code));
    dxfi__CopyName(e->dimpost, sizeof e->dimpost, std::string(p.text(3)).c_str());
    dxfi__CopyName(e->dimapost, sizeof e->dimapost, std::string(p.text(4)).c_str());
    if (KXX_CODE rc = Arrow(p.handle(342), e->dimblk, &e->dimblkobjhandle); rc != 0) return rc;
    if (KXX_CODE rc = Arrow(p.handle(343), e->dimblk1, &e->dimblk1objhandle); rc != 0) return rc;
    if (KXX_CODE rc = Arrow(p.handle(344), e->dimblk2, &e->dimblk2objhandle); rc != 0) return rc;
    const AdHandle leader = p.handle(341);
    e->dimldrblk = 0;
    if (!leader.null())
        if (KXX_CODE rc = dnfp__GetPtrFromObjHandle(&leader, &e->dimldrblk); rc != 0) return rc;
    const AdHandle style = p.handle(340);
    if (KXX_CODE rc = dnfp__GetStyleFromHandle(&style, &e->style_ref); rc != 0) return rc;
    return dnfp__GetPtrFromObjHandle(&style, &e->shapefileobjhandle);
}

}  // namespace

KXX_CODE dnfp__ParseDimensionStyleTable() {
    return dnfp__ParseTable({kTblDimstyle, DXF_DIMENSION_STYLE_TABLE_TF,
                             DXF_DIMENSION_STYLE_TABLE_DATA_TF, "DIMSTYLE", adStartDimstyleGet,
                             adNumDimstyles, adGetDimstyle, Fill});
}
