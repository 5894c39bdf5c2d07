// The dimension-variable overrides an "ACAD" DSTYLE list of a DIMENSION carries: pairs of a
// group code (a 16-bit integer) and its value, between "{" and "}".
#include <cstddef>
#include <cstring>

#include "dxf/dxfi.h"
#include "kxelib/mpm/mpm.h"

namespace {
using Style = dxf_dimension_style_table_data;
// A handle field names an entity of one kind: the text style, or the block of an arrow.
enum Kind { kText, kDouble, kInt, kTextStyle, kBlock };
struct Var {
    int code;
    Kind kind;
    std::size_t offset;
};
#define V(code, kind, field) {code, kind, offsetof(Style, field)}
constexpr Var kVars[] = {
    V(3, kText, dimpost),     V(4, kText, dimapost),   V(5, kText, dimblk),
    V(6, kText, dimblk1),     V(7, kText, dimblk2),    V(40, kDouble, dimscale),
    V(41, kDouble, dimasz),   V(42, kDouble, dimexo),  V(43, kDouble, dimdli),
    V(44, kDouble, dimexe),   V(45, kDouble, dimrnd),  V(46, kDouble, dimdle),
    V(47, kDouble, dimtp),    V(48, kDouble, dimtm),   V(70, kInt, flag),
    V(71, kInt, dimtol),      V(72, kInt, dimlim),     V(73, kInt, dimtih),
    V(74, kInt, dimtoh),      V(75, kInt, dimse1),     V(76, kInt, dimse2),
    V(77, kInt, dimtad),      V(78, kInt, dimzin),     V(79, kInt, dimazin),
    V(140, kDouble, dimtxt),  V(141, kDouble, dimcen), V(142, kDouble, dimtsz),
    V(143, kDouble, dimaltf), V(144, kDouble, dimlfac), V(145, kDouble, dimtvp),
    V(146, kDouble, dimtfac), V(147, kDouble, dimgap), V(148, kDouble, dimaltrnd),
    V(170, kInt, dimalt),     V(171, kInt, dimaltd),   V(172, kInt, dimtofl),
    V(173, kInt, dimsah),     V(174, kInt, dimtix),    V(175, kInt, dimsoxd),
    V(176, kInt, dimclrd),    V(177, kInt, dimclre),   V(178, kInt, dimclrt),
    V(179, kInt, dimadec),    V(270, kInt, dimunit),   V(271, kInt, dimdec),
    V(272, kInt, dimtdec),    V(273, kInt, dimaltu),   V(274, kInt, dimalttd),
    V(275, kInt, dimaunit),   V(276, kInt, dimfrac),   V(278, kInt, dimdsep),
    V(279, kInt, dimtmove),   V(280, kInt, dimjust),   V(281, kInt, dimsd1),
    V(282, kInt, dimsd2),     V(283, kInt, dimtolj),   V(284, kInt, dimtzin),
    V(285, kInt, dimaltz),    V(286, kInt, dimalttz),  V(287, kInt, dimfit),
    V(288, kInt, dimupt),     V(340, kTextStyle, shapefileobjhandle), V(341, kBlock, dimldrblk),
    V(342, kBlock, dimblkobjhandle), V(343, kBlock, dimblk1objhandle),
    V(344, kBlock, dimblk2objhandle), V(371, kInt, dimlwd), V(372, kInt, dimlwe),
};
#undef V
static_assert(sizeof(MDA_PTR) == sizeof(std::int32_t));

const Var* FindVar(int code) {
    for (const Var& v : kVars)
        if (v.code == code) return &v;
    return nullptr;
}

void Copy(Style* style, const Var& var, const DXF_GC_DATA& value) {
    char* field = reinterpret_cast<char*>(style) + var.offset;
    switch (var.kind) {
        case kText:
            // A value of another kind holds no text address.
            if (value.selector == DXFI_XD_TEXT) dxfi__CopyName(field, 256, value.tval);
            break;
        case kDouble:
            std::memcpy(field, &value.fval, sizeof(double));
            break;
        case kInt:
            std::memcpy(field, &value.ival, sizeof(std::int32_t));
            break;
        case kTextStyle:
        case kBlock: {
            // A handle leading to an entity of another kind is not taken: whoever reads the
            // field reads it as the kind it names. None (0) clears it.
            MDA_PTR ptr = 0;
            std::memcpy(&ptr, &value.ival, sizeof ptr);
            int type = 0, form = 0;
            const MDA_TF want =
                var.kind == kTextStyle ? DXF_TEXT_STYLE_TABLE_DATA_TF : DXF_BLOCK_TF;
            if (ptr != 0 &&
                (mda_ReadTypeForm(ptr, &type, &form) != 0 ||
                 ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)) != want))
                break;
            std::memcpy(field, &ptr, sizeof ptr);
            break;
        }
    }
}

// A group whose value is not a text holds no text address.
const char* Text(const DXF_XDATA& g) {
    return g.gc_data.selector == DXFI_XD_TEXT ? g.gc_data.tval : nullptr;
}

bool IsText(const DXF_XDATA& g, int code, const char* text) {
    return g.gc == code && Text(g) != nullptr && std::strcmp(Text(g), text) == 0;
}

KXX_CODE Malformed() {
    return mpm__IssueError(0, DXFI_TRELLIFORM_ERR, MPM_ERROR,
                           "Malformed dimension style overrides in extended data.");
}
}  // namespace

KXX_CODE dxfi_ApplyXdataToDimStyle(int /*options*/, Style* style, const DXF_XED* xed) {
    for (MDA_COUNT a = 0; xed->appxdata != nullptr && a < xed->napps; ++a) {
        const DXF_APPXDATA& app = xed->appxdata[a];
        if (std::strcmp(app.appid, "ACAD") != 0) continue;
        const DXF_XDATA* g = app.xdata;
        const MDA_COUNT n = g != nullptr ? app.ngroups : 0;
        MDA_COUNT i = 0;
        while (i < n && !IsText(g[i], 1000, "DSTYLE")) ++i;
        if (i == n) return 0;
        ++i;
        while (i < n && g[i].gc != 1002) ++i;
        if (i == n) return 0;
        if (Text(g[i]) == nullptr || Text(g[i])[0] != '{') return Malformed();
        for (++i; i < n && g[i].gc != 1002; i += 2) {
            if (g[i].gc_data.selector != DXFI_XD_INT) return Malformed();
            if (i + 1 >= n) break;
            if (const Var* var = FindVar(g[i].gc_data.ival); var != nullptr)
                Copy(style, *var, g[i + 1].gc_data);
        }
    }
    return 0;
}
