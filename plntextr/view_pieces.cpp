// The pieces a 2D callback hands back: each graphic element of each object record with the
// visible pieces of its first list and the hidden pieces of its second.
#include <cstring>

#include "host/lists/lists.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"

namespace plntextr {
namespace {

// The entries of a list (none for list 0); 1 on a host failure.
int view_piece_count(int list, int* count, int* ier) {
    int width = 0;
    *count = 0;
    return list != 0 && gusinf(&list, &width, count, ier);
}

int append_member_pieces(const ObjectRecord& o, const MemberRecord& m, int list, bool visible, int* output,
                         int* ier) {
    int count = 0;
    if (view_piece_count(list, &count, ier)) return 1;
    for (int p = 1; p <= count; ++p) {
        PieceRecord r{};
        if (gusrea(&list, &p, &r, ier)) return 1;
        PieceEntry e{};
        e.element.elem = m.elem;
        e.element.grobj = m.grobj;
        std::memcpy(e.element.grtype, m.grtype, 8);
        e.element.obj = o.obj;
        std::memcpy(e.element.objtype, o.objtype, 8);
        e.piece = r.piece;
        const int pval1 = r.pval1;
        e.vis = visible ? (pval1 < 0 ? -1 : 1) : 0;
        e.pval1 = pval1 < 0 ? 0 : pval1;
        e.pval2 = r.pval2;
        int at = 0;
        if (guspus(output, &e, &at, ier)) return 1;
    }
    return 0;
}

}  // namespace

int append_view_pieces(int objects, int* output, int* ier) {
    int objstk = objects, nobjects = 0;
    if (view_piece_count(objstk, &nobjects, ier)) return 1;
    for (int i = 1; i <= nobjects; ++i) {
        ObjectRecord o{};
        if (gusrea(&objstk, &i, &o, ier)) return 1;
        int members = o.members, nmembers = 0;
        if (view_piece_count(members, &nmembers, ier)) return 1;
        for (int k = 1; k <= nmembers; ++k) {
            MemberRecord m{};
            if (gusrea(&members, &k, &m, ier) || append_member_pieces(o, m, m.aux1, true, output, ier) ||
                append_member_pieces(o, m, m.aux2, false, output, ier))
                return 1;
        }
    }
    return 0;
}

}  // namespace plntextr
