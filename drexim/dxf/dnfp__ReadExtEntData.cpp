// Extended data: one application record per group 1001, its groups converted by group code.
#include <string>
#include <vector>

#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

namespace {

// Groups are gathered per application first, so that the arrays of the record can be allocated at
// their exact size.
struct App {
    std::string name;
    std::vector<AdXdata> groups;
};

// Group 1001 carries the application as a handle in x.i, not as text. A handle that finds no
// record gives an empty name, which the ACAD filter then drops.
std::string AppName(const AdXdata& x) {
    AdTableRec rec;
    const AdHandle h = AdHandle::of(static_cast<std::uint64_t>(x.i));
    const bool found = adSeekRegapp(dnfp_g.dwg, &h, &rec) != 0;
    dnfp__CheckKit();
    return found ? rec.name : std::string();
}

// Turns one group into its neutral record, with strings allocated on owner. The selector tells
// which member of gc_data is filled; when a string copy or a handle lookup fails, it is not set
// here and the caller gets no error.
void Convert(const AdXdata& x, DXF_XDATA& g, void* owner) {
    g.gc = x.code;
    switch (x.code) {
        case 1000:
        case 1004:
            if (mda_Strdup(0, owner, x.s.c_str(), &g.gc_data.tval) == 0)
                g.gc_data.selector = DXFI_XD_TEXT;
            break;
        // The control string arrives as a character code: 123 becomes the text "{".
        case 1002: {
            const char text[2] = {static_cast<char>(x.i), '\0'};
            if (mda_Strdup(0, owner, text, &g.gc_data.tval) == 0) g.gc_data.selector = DXFI_XD_TEXT;
            break;
        }
        case 1003:
        case 1005: {
            const AdHandle h = AdHandle::of(static_cast<std::uint64_t>(x.i));
            MDA_PTR p = 0;
            if (dnfp__GetPtrFromObjHandle(&h, &p) == 0) {
                g.gc_data.pval = p;
                g.gc_data.selector = DXFI_XD_PTR;
            }
            break;
        }
        case 1010:
        case 1011:
        case 1012:
        case 1013:
            dnfp__CopyPoint(x.p, g.gc_data.pnt);
            g.gc_data.selector = DXFI_XD_POINT;
            break;
        case 1040:
        case 1041:
        case 1042:
            g.gc_data.fval = x.p.x;
            g.gc_data.selector = DXFI_XD_DOUBLE;
            break;
        case 1070:
            // Group 1070 is a 16-bit integer and 1071 a 32-bit one, hence the two members and
            // casts.
            g.gc_data.ival = static_cast<std::int16_t>(x.i);
            g.gc_data.selector = DXFI_XD_INT;
            break;
        case 1071:
            g.gc_data.lval = static_cast<std::int32_t>(x.i);
            g.gc_data.selector = DXFI_XD_LONG;
            break;
        default:
            // A group of another code keeps its place in the array with code 0, so ngroups still
            // counts it.
            g.gc = 0;
            break;
    }
}

}  // namespace

KXX_CODE dnfp__ReadExtEntData(AdBlob stream, DXF_XED* xed, void* owner, std::int32_t table_entry) {
    xed->napps = 0;
    xed->appxdata = nullptr;
    AdBlobCursor c = adStartBlobRead(stream);
    if (c == nullptr) {
        adErrorClear();
        mpm__IssueError(0, DNFP_INCOMPLETE_DATA, MPM_WARNING, "XDATA", " ");
        return 0;
    }
    std::vector<App> apps;
    // Every read overwrites this one shared buffer; push_back below stores a copy of it.
    AdXdata& x = *dnfp_g.xdata;
    bool first = true;
    while (adReadExtendeddata(c, &x)) {
        // Data must open with a 1001 group, because apps.back() needs an application to add to.
        // Otherwise an error is posted, but 0 is returned and the item simply has no extended
        // data.
        if (first && x.code != 1001) {
            adEndBlobRead(c);
            mpm__IssueError(0, DNFP_INVALID_XDATA_APPID, MPM_ERROR);
            return 0;
        }
        first = false;
        if (x.code == 1001)
            apps.push_back({AppName(x), {}});
        else
            apps.back().groups.push_back(x);
    }
    adEndBlobRead(c);
    // An error left by the reads is dropped here instead of going out with a later kit check.
    adErrorClear();
    if (dnfp__OnlyAcadXdata) std::erase_if(apps, [](const App& a) { return a.name != "ACAD"; });
    if (apps.empty()) return 0;
    if (KXX_CODE rc = mda_Malloc(0, owner, apps.size() * sizeof(DXF_APPXDATA), &xed->appxdata);
        rc != 0)
        return rc;
    // The count is set only once the array exists, so a failed allocation leaves napps at 0.
    xed->napps = static_cast<MDA_COUNT>(apps.size());
    for (std::size_t i = 0; i < apps.size(); ++i) {
        DXF_APPXDATA& a = xed->appxdata[i];
        dxfi__CopyName(a.appid, sizeof a.appid, apps[i].name.c_str());
        a.table_entry = table_entry;
        const auto& groups = apps[i].groups;
        if (groups.empty()) continue;
        if (mda_Malloc(0, owner, groups.size() * sizeof(DXF_XDATA), &a.xdata) != 0) continue;
        a.ngroups = static_cast<MDA_COUNT>(groups.size());
        for (std::size_t k = 0; k < groups.size(); ++k) Convert(groups[k], a.xdata[k], owner);
    }
    return 0;
}
