// A stored object deleted for the host: its row, and with it its structure when it is an object
// of the environment's master table.
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdqryobj/bindings.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"

namespace {

constexpr std::size_t kPart = 53;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kLiteral;
using pdsql::width::kQualified;
using pdsql::width::kTable;
constexpr int kNoRow = 16278, kNoStructureDelete = 16289, kFrontEndRefused = 21135;

using pdsql::dbchhx;
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmgcvu{
    "PDVARVWS", "DMGCVU"};
const host::Bound<int(const char*, const char*, const char*, int*, int*, std::size_t, std::size_t, std::size_t)>
    dmdese{"PDQRYOBJ", "DMDESE"};
const host::Bound<int(const char*, const char*, const char*, const char*, void*, int*, std::size_t, std::size_t,
                      std::size_t, std::size_t)>
    dmgdob{"PDQRYOBJ", "DMGDOB"};
const host::Bound<int(const char*, const int*, int*, int*, std::size_t)> bound_dmbse1{"PDSTREAM",
                                                                                      "DMBSE1"};
const host::Bound<int(int*)> bound_dmbde1{"PDSTREAM", "DMBDE1"};
using pdqry::dmlabd;

// The list the selection leaves: its area and labels given back whatever the outcome.
struct SelectedList {
    int handle = 0;
    bool labelled = false;
    ~SelectedList() {
        if (labelled)
            for (const char* label : {":CFSTR", ":INTERNA", ":COUT"}) dmlabd(label, &pdsql::areas().dmcer1, std::strlen(label));
        if (handle != 0) {
            int err = 0;
            detes(&handle, &err);
        }
    }
};

// The environment's master table: the part after the point of its qualified name.
bool master_table(const char* env, char* master, int* ier) {
    char qualified[kQualified];
    if (dmbqms(env, qualified, ier, kEnv, kQualified)) return false;
    char before[kPart], after[kPart];
    const int len = int(kQualified), one = 1;
    int blen = int(kPart), alen = int(kPart), pos = 0, err = 0;
    std::memset(after, ' ', kPart);
    if (crksrc(qualified, &len, ".", &one, before, &blen, after, &alen, &pos, &err, kQualified, 1, kPart, kPart) ||
        err != 0 || pos == 0) {
        *ier = host::post_error(pdhostif::kBadName, {std::string_view(qualified, kQualified)}, {err});
        return false;
    }
    if (!pdhostif::name_accepted(after, int(kPart), ier)) return false;
    std::memcpy(master, after, kTable);
    return true;
}

}  // namespace

extern "C" {

int gddobj(const char* coid_arg, const char* compid_arg, const char* env_arg, const char* table_arg, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len) {
    static host::dmtrace::Block block = host::dmtrace::block("GDDOBJ");
    pdhostif::Frame f(block, ier, pdhostif::Frame::kBracketAndTrace, host::Bracket::kNone);
    const pdhostif::In<kId> coid(coid_arg, coid_len), compid(compid_arg, compid_len);
    const pdhostif::In<kEnv> env(env_arg, env_len);
    const pdhostif::In<kTable> table(table_arg, table_len);
    if (!pdhostif::name_accepted(env.data(), int(kEnv), ier) || !pdhostif::name_accepted(table.data(), int(kTable), ier))
        return f.fail();
    if (gdienv(env.data(), ier, kEnv)) return f.fail();
    if (dmgcvu(env.data(), table.data(), "S", ier, kEnv, kTable, 1) == 1) return f.fail();

    char coid_lit[kLiteral], compid_lit[kLiteral];
    dbchhx(coid.data(), coid_lit, kId, kLiteral);
    dbchhx(compid.data(), compid_lit, kId, kLiteral);
    const std::string view = "&$VIEWS_" + std::string(table.raw()) + " ";
    int found = 0;
    if (dmdese(view.data(), coid_lit, compid_lit, &found, ier, view.size(), kLiteral, kLiteral)) return f.fail();
    if (found != 1) return f.fail(kNoRow);

    char master[kTable];
    if (!master_table(env.data(), master, ier)) return f.fail();
    const bool structured = std::memcmp(master, table.data(), kTable) == 0;
    SelectedList list;
    if (structured) {
        if (dmgcvu(env.data(), master, "S", ier, kEnv, kTable, 1) == 1) return f.fail();
        char* text = pdsql::areas().dmcord;
        const std::string select = "SELECT * FROM &$VIEWS_" + std::string(master, kTable) + " WHERE $COID =" +
                                   std::string(coid_lit, kLiteral) + ";;";
        std::memset(text, ' ', pdsql::kStatementLen);
        std::memcpy(text, select.data(), select.size());
        int status = 0;
        dbc2vf(text, text, &status, pdsql::kStatementLen, pdsql::kStatementLen);
        const int one = 1;
        list.labelled = true;
        if (bound_dmbse1(text, &one, &list.handle, ier, pdsql::kStatementLen)) return f.fail();
    }
    if (dmgdob(env.data(), table.data(), coid.data(), compid.data(), &pdsql::areas().dmcer1, ier, kEnv, kTable, kId,
               kId))
        return f.fail();
    if (structured && bound_dmbde1(ier))
        return f.fail(*ier == kFrontEndRefused ? kNoStructureDelete : *ier);
    return f.ok();
}

}  // extern "C"
