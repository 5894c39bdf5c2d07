// The pieces a 2D callback takes in and hands back: each piece put on the lists of its object's
// graphic element, and each graphic element's visible and hidden pieces given back.
#include <cstring>

#include "host/callconv.h"
#include "host/extract/framework.h"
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

// The position of the first record of a list whose first word is value; 0 when none.
int first_word_at(int list, int value, int* position, int* ier) {
    const int first = 1, length = 4;
    const host::Fixed<1> kind("I");
    return rtstkfi(&list, kind.data(), &first, &length, &value, position, ier, kind.size());
}

}  // namespace

int distribute_view_piece(int objects, const PieceEntry& e, int* ier) {
    int at = 0;
    if (first_word_at(objects, e.element.obj, &at, ier)) return 1;
    if (at == 0) return 0;
    ObjectRecord o{};
    int objstk = objects;
    if (gusrea(&objstk, &at, &o, ier)) return 1;
    int members = o.members, m = 0;
    if (first_word_at(members, e.element.elem, &m, ier)) return 1;
    if (m == 0) return 0;
    MemberRecord rec{};
    if (gusrea(&members, &m, &rec, ier)) return 1;
    PieceRecord p{};
    p.piece = e.piece;
    p.pval1 = e.pval1;
    p.pval2 = e.pval2;
    int list = e.vis != 0 ? rec.aux1 : rec.aux2, where = 0;
    return guspus(&list, &p, &where, ier);
}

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
