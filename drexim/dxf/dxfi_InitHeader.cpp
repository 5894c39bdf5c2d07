// Header defaults, partly by the file version of the current DXF model.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "dxf/dxfi.h"

namespace {
// Release 14 has no case of its own: it takes the default, as does a version not listed here or
// the 0 used when the model has no record.
const char* AcadVersion(int version) {
    switch (version) {
        case 9:
            return "AC1004";
        case 10:
            return "AC1006";
        case 11:
        case 12:
            return "AC1009";
        case 13:
            return "AC1012";
        case 2000:
            return "AC1015";
        default:
            return "AC1014";
    }
}
// N is deduced from the field, so a text longer than N - 1 characters is cut to fit instead of
// running into the next field.
template <std::size_t N>
void Set(char (&field)[N], const char* text) {
    dxfi__CopyName(field, N, text);
}
// Nothing checks the list against N, so a caller must not pass more values than the field holds;
// with fewer, the remaining elements keep their values.
template <std::size_t N>
void Set(double (&field)[N], std::initializer_list<double> values) {
    std::size_t i = 0;
    for (double v : values) field[i++] = v;
}
}  // namespace

// Fields not assigned below keep what mda_DefaultEntity gave them, so that call has to come first.
// The version is that of the current model, so the model that owns the header must be current.
KXX_CODE dxfi_InitHeader(int /*options*/, dxf_header* h) {
    mda_DefaultEntity(0, h);
    const DXFI_MODEL_INFO* info = dxfi__ModelInfo(mda__CurModelNum);
    const int version = info != nullptr ? info->version : 0;
    h->acadmaintver = 0;
    // From here to ucsicon the values depend on the version. Version 12 gives AC1009, iso8859-1,
    // extnames 0, maxactvp 16, menu "acad" and ucsicon 1; version 2000 gives AC1015, ANSI_1252, 1,
    // 64, "." and 3.
    Set(h->acadver, AcadVersion(version));
    Set(h->dwgcodepage, version > 13 ? "ANSI_1252" : "iso8859-1");
    h->extnames = version > 14 ? 1 : 0;
    h->maxactvp = version == 14 ? 48 : version == 2000 ? 64 : 16;
    Set(h->menu, version > 13 ? "." : "acad");
    h->ucsicon = version >= 2000 ? 3 : 1;

    // Used with both signs to start the extents inside out, the maximum at -1e20 and the minimum
    // at 1e20. A first point such as (5, 5, 0) is then above the one and below the other, and a
    // minimum above the maximum shows that nothing was measured.
    const double big = std::pow(10.0, 20.0);
    h->attmode = 1;
    h->attreq = 1;
    h->blipmode = 1;
    h->cecolor = 256;
    h->celtscale = 1;
    Set(h->celtype, "BYLAYER");
    h->celweight = -1;
    Set(h->clayer, "0");
    h->cmlscale = 1;
    Set(h->cmlstyle, "STANDARD");
    h->cyclecurr = 1;
    h->cyclekeep = 1;
    h->delobj = 1;
    h->dimaltd = 2;
    h->dimaltf = 25.4;
    h->dimalttd = 2;
    h->dimaltu = 2;
    h->dimaso = 1;
    h->dimasz = 0.18;
    h->dimcen = 0.09;
    h->dimdec = 4;
    h->dimdli = 0.38;
    h->dimdsep = 46;
    h->dimexe = 0.18;
    h->dimexo = 0.0625;
    h->dimfit = 3;
    h->dimgap = 0.09;
    h->dimlfac = 1;
    h->dimlwd = -2;
    h->dimlwe = -2;
    h->dimscale = 1;
    h->dimsho = 1;
    Set(h->dimstyle, "STANDARD");
    h->dimtdec = 4;
    h->dimtfac = 1;
    h->dimtih = 1;
    h->dimtoh = 1;
    h->dimtolj = 1;
    Set(h->dimtxsty, "STANDARD");
    h->dimtxt = 0.18;
    h->dimunit = 2;
    h->dragmode = 2;
    Set(h->extmax, {-big, -big, -big});
    Set(h->extmin, {big, big, big});
    h->facetres = 0.5;
    h->fastzoom = 1;
    h->filletrad = 0.5;
    h->fillmode = 1;
    Set(h->gridunit, {0.5, 0.5});
    h->handles = 1;
    h->isolines = 4;
    h->lenslength = 50;
    Set(h->limmax, {12, 9});
    h->ltscale = 1;
    h->lunits = 2;
    h->luprec = 4;
    h->mirrtext = 1;
    Set(h->pextmax, {-big, -big, -big});
    Set(h->pextmin, {big, big, big});
    h->pickstyle = 1;
    Set(h->plimmax, {12, 9});
    h->proxygraphics = 1;
    h->psltscale = 1;
    // Only the X and Y axes are stored; as unit vectors at right angles they fix Z as (0, 0, 1),
    // which leaves the coordinate system unrotated.
    Set(h->pucsxdir, {1, 0, 0});
    Set(h->pucsydir, {0, 1, 0});
    h->regenmode = 1;
    h->shadedge = 3;
    h->shadedif = 70;
    h->sketchinc = 0.1;
    Set(h->snapunit, {0.5, 0.5});
    h->splinesegs = 8;
    h->splinetype = 6;
    h->surftab1 = 6;
    h->surftab2 = 6;
    h->surftype = 6;
    h->surfu = 6;
    h->surfv = 6;
    h->textqlty = 50;
    h->textsize = 0.2;
    Set(h->textstyle, "STANDARD");
    h->tilemode = 1;
    h->tracewid = 0.05;
    h->treedepth = 3020;
    h->ucsorthoview = 1;
    Set(h->ucsxdir, {1, 0, 0});
    Set(h->ucsydir, {0, 1, 0});
    h->usrtimer = 1;
    Set(h->vpointhdr, {0, 0, 1});
    h->worldview = 1;
    h->xedit = 1;
    return 0;
}
