// The replacement pairs a 3D callback hands back: each graphic element of each object record with
// each element its drawn list holds, or with 0 when it holds none.
#include "host/endian.h"
#include "host/lists/lists.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"

namespace plntextr {

int append_replacement_pairs(int objects, int* output, int* ier) {
    const int pair = static_cast<int>(sizeof(ReplacementPair));
    if (gusini(&pair, output, ier)) return 1;
    int objstk = objects, size = 0, count = 0;
    if (gusinf(&objstk, &size, &count, ier)) return 1;
    for (int i = 1; i <= count; ++i) {
        ObjectRecord o{};
        if (gusrea(&objstk, &i, &o, ier)) return 1;
        int members = o.members, msize = 0, mcount = 0;
        if (gusinf(&members, &msize, &mcount, ier)) return 1;
        for (int j = 1; j <= mcount; ++j) {
            MemberRecord m{};
            if (gusrea(&members, &j, &m, ier)) return 1;
            int drawn = m.drawn, dsize = 0, dcount = 0;
            if (drawn != 0 && gusinf(&drawn, &dsize, &dcount, ier)) return 1;
            ReplacementPair p{};
            p.elem = m.elem;
            int at = 0;
            if (dcount == 0 && guspus(output, &p, &at, ier)) return 1;
            for (int k = 1; k <= dcount; ++k) {
                host::be_i32 d;
                if (gusrea(&drawn, &k, &d, ier)) return 1;
                p.drawn = d;
                if (guspus(output, &p, &at, ier)) return 1;
            }
        }
    }
    return 0;
}


}  // namespace plntextr
