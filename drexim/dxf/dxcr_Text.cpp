#include <algorithm>
#include <cstring>

#include "dxf/dxcr.h"

KXX_CODE dxcr_Text(int /*options*/, MDA_PTR orig, const double* location, double height,
                   const char* text, double rotation, double x_scale, double oblique,
                   const char* style, int text_flag, int hjust, int vjust, const double* align,
                   int model, MDA_PTR* out) {
    *out = 0;
    dxf_text* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_TEXT_TF, &e); rc != 0) return rc;
    dxfi_GetDefaultHeader(0, &e->dxfhdr);
    dxcr__Copy3(e->xyzloc, location);
    e->height = height;
    KXX_CODE rc = 0;
    if (text != nullptr) {
        constexpr std::size_t kMaxText = 1023;
        const std::size_t n = std::min(std::strlen(text), kMaxText);
        rc = mda_Malloc(0, e, n + 1, &e->text);
        if (rc == 0) {
            std::memcpy(e->text, text, n);
            e->text[n] = '\0';
        }
    }
    e->rang = rotation;
    e->xscale = x_scale;
    e->oang = oblique;
    dxfi__CopyName(e->tstyle, sizeof e->tstyle, style != nullptr ? style : "STANDARD");
    e->tflag = text_flag;
    e->hjust = hjust;
    e->vjust = vjust;
    if (hjust != 0 || vjust != 0) dxcr__Copy3(e->xyzaln, align);
    return dxcr__Finish(rc, e, orig, out, DXCR_CHECK | DXCR_NO_REFS, __FILE_NAME__, __LINE__);
}
