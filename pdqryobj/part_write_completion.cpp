// The end of a part or table write: its queue run and its context freed, and before that,
// optionally, the part's product type from the current project properties queued as one more
// update. The product type goes in as a string literal with its apostrophes doubled.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/write_context.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"

namespace {

// Works on the write context that a part or table write left open. dmgwuo may add an update of the
// part's product type to the end of the queue; dmgwz checks the write kind, runs the queue and
// frees the context. dmgwuo therefore has to come before dmgwz, and after the write has been
// prepared.
const host::Bound<int(char*, char*, int*, int*, std::size_t, std::size_t)> gpiqpa{"PDHOSTIF", "GPIQPA"};
using pdsql::dbchhx;

constexpr int kNoContext = 16128, kNotPartWrite = 16268, kContextKind = 3,
              kMinCellsPartWriteCompletion = 18;
constexpr char kPartList[] = "PART_LIST         ";
// Eighteen characters and the terminator: the name is passed with length 18 and set into the
// statement with its padding.
static_assert(sizeof kPartList == 19);

}  // namespace

extern "C" {

int dmgwz(void* pair, int* ier) {
    host::Bracket b("DMGWZ", ier, host::Bracket::kNameAtExit);
    char owner[8];
    if (dmcqow(owner, ier, sizeof owner)) return b.fail();
    int i1 = 0, i2 = 0, i3 = 0, i4 = 0, ia[3] = {};
    char kind[8], text[8], coid[8], compid[8], data_id[8], owner8[8], qtable[27];
    // dmgric also reads qtable on entry, where a certain text asks for the last model write
    // instead. Blanks make it read the header of the open context.
    host::pad(qtable, sizeof qtable);
    if (dmgric(&i1, &i2, &i3, &i4, kind, ia, text, coid, compid, data_id, owner8, qtable, ier, 8, 8, 8, 8, 8, 8,
               27))
        return b.fail();
    const std::string_view k(kind, 8);
    // Another kind, such as the document write, is refused before anything runs, and its context
    // is left as it was.
    if (k != "WRTPART " && k != "WRTTABLE") return b.fail(host::post_error(kNotPartWrite));
    // With release 1 the context is freed whether the run succeeds or fails, so a failed write
    // cannot be completed by a second call.
    const int release = 1;
    if (dmgrop(&release, pair, ier)) return b.fail();
    *ier = 0;
    return b.ok();
}

int dmgwuo(int* ier) {
    *ier = 0;
    int kind = 0, size = 0, pos = 0, e = 0;
    if (envinq(pdqry::kWriteContextName, &kind, &size, &pos, &e, 8) || e != 0 ||
        kind != kContextKind || size < kMinCellsPartWriteCompletion)
        return *ier = host::post_error(kNoContext), 1;
    // The queue is walked from the area itself; one that reaches past it is no context to add to.
    const int s = 2 * pos - 1, words = 2 * size, used = pdqry::words_in_use(s, size);
    if (used < 0) return *ier = host::post_error(kNoContext), 1;
    const char* area = reinterpret_cast<const char*>(host::ensor().bytes().data()) + std::size_t(s - 1) * 4;
    char coid[8], env[8];
    std::memcpy(coid, area + 8 * 4, 8);
    const int eight = 8;
    int moved = 0;
    if (crkcop(area + 8 * 8, &eight, env, &moved, &e, 8, sizeof env) || e != 0) return *ier = e, 1;

    char value[70], type[8];
    host::pad(value, sizeof value);
    host::pad(type, sizeof type);
    int n = 0;
    if (gpiqpa(value, type, &n, ier, sizeof value, sizeof type)) return 1;
    char v[70];
    const int three = 3, in = int(sizeof value);
    int len = int(sizeof v);
    if (crksup(&three, value, &in, v, &len, &e, sizeof value, sizeof v) || e != 0) return *ier = e, 1;
    // Keeps the returned length within v, since it bounds the loop that builds the literal.
    len = std::clamp(len, 0, int(sizeof v));
    if (pdqry::dmgcvu(env, kPartList, "U", ier, 8, 18, 1) == 1) return 1;

    char coid_hex[19], null_hex[19];
    dbchhx(coid, coid_hex, 8, sizeof coid_hex);
    dbchhx("00000000", null_hex, 8, sizeof null_hex);
    std::string statement = std::string("UPDATE &$VIEWU_") + kPartList + " SET P_PRODUCT_TYPE='";
    // An apostrophe would end the literal early, so each is written twice: O'RING becomes O''RING.
    for (char c : std::string_view(v, std::size_t(len))) {
        if (c == '\'') statement.push_back('\'');
        statement.push_back(c);
    }
    statement += "' WHERE $COID = " + std::string(coid_hex, 19) + " AND $COMPID = " + std::string(null_hex, 19);
    char* buffer = pdsql::areas().dmcord;
    // The buffer is shared, and without the blanks the end of a longer earlier statement would
    // follow this one.
    std::memset(buffer, ' ', pdsql::kStatementLen);
    std::memcpy(buffer, statement.data(), statement.size());

    // The new statement goes right behind the used words: with s 19, words 36 and used 30, next is
    // 49 and 6 words are free.
    const int next = s + used, free = words - used;
    int pos2 = 0, next2 = 0, free2 = 0, size2 = 0;
    if (dmgwap(pdqry::kWriteContextName, &pos, &next, &free, &size, &pos2, &next2, &free2, &size2, ier, 8)) return 1;
    // The append may have moved the area, so the counter is addressed through pos2. It is raised
    // only after the append succeeded, which keeps it in step with the queue.
    const int count_word = 2 * pos2 - 1 + pdqry::kCountWord;
    pdqry::set_ensor_word(count_word, pdqry::ensor_word(count_word) + 1);
    return 0;
}

}  // extern "C"
