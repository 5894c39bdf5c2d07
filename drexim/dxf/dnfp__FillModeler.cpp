// 3DSOLID, BODY and REGION: the modeler data's lines, counted first so that they go into one
// block of fixed slots.
#include <cstring>

#include "dxf/dnfp.h"

KXX_CODE dnfp__FillModeler(void* entity, const char* kind) {
    auto* s = static_cast<dxf_3dsolid*>(entity);
    const AdEnt& k = *dnfp_g.ent;
    // The kit keeps no placement point for these kinds: the point stays at the origin.
    s->numline = 0;
    s->text = nullptr;
    AdBlobCursor in = adStartBlobRead(k.blob[0]);
    dnfp__CheckKit();
    if (in == nullptr) {
        // A stream the kit holds empty is a body of no lines, not a missing one.
        if (k.blob[0] == nullptr) dnfp__WarnIncomplete(kind, dnfp_g.enthdr->handle);
        return 0;
    }
    char line[kAdAcisLine];
    MDA_COUNT n = 0;
    while (adReadAcisString(in, line) != 0) ++n;
    adEndBlobRead(in);
    // What the count met is met again, line by line, when the lines are copied.
    adErrorClear();
    if (n == 0) return 0;
    static_assert(sizeof *s->text == kAdAcisLine);
    if (KXX_CODE rc = mda_Malloc(0, entity, sizeof *s->text * std::size_t(n), &s->text); rc != 0)
        return rc;
    s->numline = n;
    in = adStartBlobRead(k.blob[0]);
    dnfp__CheckKit();
    for (MDA_COUNT i = 0; i < n; ++i) {
        adReadAcisString(in, s->text[i]);
        dnfp__CheckKit();
    }
    adEndBlobRead(in);
    dnfp__CheckKit();
    // The last line ends with a line feed, where it has room for one.
    char* last = s->text[n - 1];
    const std::size_t len = std::strlen(last);
    if (len + 1 < sizeof *s->text) {
        last[len] = '\n';
        last[len + 1] = '\0';
    }
    return 0;
}
