// Feeds arbitrary bytes to the model file reader; a model it accepts must stand every routine that
// reads it and write back the same bytes. The checksum is made to match first, so that mutated
// words reach the checks behind it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/drafting/records.h"
#include "host/drafting/view_records.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"

// Room in the values buffer, counted in 4-byte integers. It is a named object because the routines
// take their arguments by address.
static constexpr int kMaxValues = 4096;

// An input that the reader refuses leaves before anything is put in a slot. An accepted one goes
// into slot 1, has its elements run through the routines one by one, and is cleared at the end so
// that the next input starts with no model left over.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    host::model::seal(bytes);
    std::string why;
    auto m = host::model::read_image(bytes, &why);
    if (!m) return 0;
    // Compared with the sealed copy, not with the raw input. It has to come before the model is
    // moved into its slot, and the trap ends the process so that the fuzzer keeps the input.
    if (host::model::image(*m) != bytes) __builtin_trap();
    (void)host::model::print(*m);
    const int n = 1;
    host::model::put(n, std::move(m));
    int ier = 0;
    {
        host::SilentErrors quiet;
        // Taken before the loop because the explosions and copies below can add elements, while
        // the loop condition reads the count afresh. With 3 elements in the file and 2 made, e
        // runs to 5 but only 1 to 3 are exploded; otherwise the model could keep growing.
        const int original = host::model::slot(n)->elements();
        for (int e = 1; e <= host::model::slot(n)->elements(); ++e) {
            int type = 0, form = 0, words = 0, end = 0, at = 0, kind = 0;
            if (girtps(&n, &e, &type, &form, &ier)) continue;
            girsiz(&n, &e, &words, &ier);
            // The buffer takes its size from the routine's own answer, and the same count is
            // passed on as the room available.
            std::vector<std::uint64_t> buf(static_cast<std::size_t>(words));
            girmat(&n, &e, &words, buf.data(), &ier);
            unsigned char mask[256];
            gircfi(&n, &e, &kind, mask, &ier);
            const int none = 0;
            // The zero stands first in one element argument and then in the other, so both forms
            // are tried. The call can change at, hence the reset before each further use.
            gisvi1(&n, &none, &e, &at, &at, &end, &ier);
            at = 0;
            gisvi1(&n, &e, &none, &at, &at, &end, &ier);
            at = 0;
            giselb(&n, &e, &at, &end, &ier);
            int vd = 0, vw = 0, vf = 0, bp = 0, set = 0, mirror = 0, flag = 0;
            double angle, scale, origin[2], window[4];
            girvie(&n, &e, &vd, &vw, &vf, &bp, &set, &scale, &mirror, &angle, origin, window, &flag, &ier);
            int detail = 0, count = 0, list = 0;
            double t[12], u[3], v[3];
            girddi(&n, &e, &detail, t, &ier);
            girwdi(&n, &e, &detail, t, &ier);
            gcrbpl(&n, &e, t, u, v, &ier);
            if (girocc(&n, &e, &list, &ier) == 0) gusend(&list, &ier);
            // A view's drafting records, and the links of a drafting element.
            {
                // These words and flag hide the outer variables of the same names until the block
                // closes.
                int words[4], flag = 0, one = 0, points[2];
                double reals[4];
                a10rop(&n, &e, words, &ier);
                a10rtx(&n, &e, &flag, words, &ier);
                a10stx(&n, &e, &one, &ier);
                a10rct(&n, &e, &one, &ier);
                a10rcp(&n, &e, reals, points, &one, &ier);
                int look[3];
                a10rcr(&n, &e, look, reals, points, &ier);
                a10rlk(&n, &e, &one, &ier);
                using Read = int (*)(const int*, const int*, int*, int*);
                // The four share one signature. A list is handed to gusend only after a zero
                // return and with a nonzero handle.
                for (Read read : {Read(a10rca), Read(a10rsh), Read(a10rsp), Read(a10rss)})
                    if (read(&n, &e, &list, &ier) == 0 && list) gusend(&list, &ier);
                if (a10lsd(&n, &e, &e, &list, &ier) == 0 && list) gusend(&list, &ier);
                int source = 0, in_view = 0;
                a10lss(&n, &e, &source, &in_view, &ier);
                a10r3d(&n, &e, &source, &flag, &ier);
                girvio(&n, &e, &one, &ier);
            }
            int pk = 0, pat = 0;
            double psize = 0;
            girpsh(&n, &e, &pk, &pat, &ier);
            girpgd(&n, &e, &psize, u, &ier);
            girpac(&e, &pk, &ier);
            gyratp(&n, &e, &pk, &ier);
            // The walk keeps its place in member and stops on an error or when last is set. A walk
            // that never ended would show up as a fuzzer timeout.
            for (int member = 0, last = 0; gyssee(&n, &e, &member, &last, &ier) == 0 && !last;) {
            }
            if (gsntcc(&n, &e, &count, &ier) == 0) {
                std::vector<int> members(static_cast<std::size_t>(count));
                gsctcc(&n, &e, &count, members.data(), &ier);
            }
            int size = 4, nread = 0;
            std::int32_t values[kMaxValues];
            // Only a parameter element supplies a name from its data; other types pass an empty
            // span. Taking the first item requires a block that is not empty.
            const host::Fixed<8> name(host::model::get_text(
                host::model::block(host::model::record(*host::model::slot(n), e)).first(
                    type == host::model::kind::kParameter ? 1 : 0), 8));
            // The limit counts values, not bytes, and the text's length follows ier by value.
            gyrcpn(&n, name.data(), &size, &kMaxValues, values, &nread, &ier, name.size());
            gicbpl(&n, &e, &ier);
            int detail_words[3];
            girdtl(&n, &e, detail_words, &ier);
            int filter = 0, visible[256], desc[host::model::kSymbolDescription], index = 0, table = 0;
            gircf1(&n, &e, &filter, &ier);
            girfil(&n, &e, &kind, visible, &ier);
            sydnb(&n, &e, desc, &ier);
            if (sdoalo(&n, &e, host::table_anchor(), &count, &index, &table, &ier) == 0) detes(&table, &ier);
            double value = 0;
            gyrotv(&n, &e, &kind, &ier);
            gyrdvf(&n, &e, &kind, &ier);
            gyrdvl(&n, &e, &value, &ier);
            if (gygaiv(&n, &e, &ier) == 0) gygaev(&n, &e, &ier);
            // 4096 / 2 = 2048 reals of 8 bytes fill the same 16384 bytes as 4096 integers of 4.
            const int doubles = kMaxValues / 2;  // as many as the values buffer holds
            size = 8;
            gyrepn(&n, &e, name.data(), &size, &doubles, values, &nread, &ier, name.size());
            // Explosions and copies of the elements the file holds (not of those they make).
            if (e <= original) {
                if (gidxdi(&n, &e, &list, &ier) == 0) gusend(&list, &ier);
                gidxsy(&n, &e, &ier);
                // For the last element of the file this number lies past the file's own elements,
                // so it names a made element or none at all.
                const int next = e + 1;
                gidvvw(&n, &e, &next, &ier);
            }
        }
        int draft = 0;
        gircdr(&n, &draft, &ier);
        guerjo();
    }
    host::model::clear_all();
    return 0;
}
