// The statement runner: the queued statements of the open write context run one after the other
// on the caller's error pair; the first that fails ends the run, a violated unique index or check
// constraint named in the error. Statements already run stay done: the caller commits or rolls
// back.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/write_context.h"
#include "pdsqlcor/areas.h"

namespace {

const host::Bound<int(char*, int*, std::size_t)> dbqdbe{"QDBFRONT", "DBQDBE"};

constexpr int kNoContext = 16268, kDuplicateStatementRunner = 16258, kCheck = 16257,
              kLayout = 16410, kContextKind = 3;
constexpr int kMinCellsStatementRunner = 18;
constexpr std::size_t kDbca = 720, kStatement = pdsql::kStatementLen;

// The failure of the run named from the DBCA's message: 0 when it is none that is analysed.
class Analysis {
public:
    explicit Analysis(const unsigned char* dbca) { std::memcpy(c_, dbca, kDbca); }

    // The text after "SQLCA", into b_.
    bool after_sqlca(int* ier) {
        int found = 0;
        if (!search(c_, int(kDbca), "SQLCA", 5, nullptr, nullptr, b_, &lb_, &found, ier)) return false;
        return found || fail(0, {c_, kDbca}, ier);
    }
    // Of b_: the text after after_pat, then of that the text before before_pat.
    bool between(std::string_view after_pat, std::string_view before_pat, int* ier) {
        int found = 0;
        if (!search(b_, lb_, after_pat.data(), int(after_pat.size()), nullptr, nullptr, c_, &lc_, &found, ier))
            return false;
        if (!found) return fail(0, {b_, std::size_t(lb_)}, ier);
        if (!search(c_, lc_, before_pat.data(), int(before_pat.size()), a_, &la_, nullptr, nullptr, &found, ier))
            return false;
        return found || fail(0, {c_, std::size_t(lc_)}, ier);
    }
    // Characters 25 to 104 of b_.
    bool message(int* ier) {
        const int n = std::clamp(lb_ - 24, 0, 80);
        int e = 0;
        if (crkcop(b_ + 24, &n, d_, &ld_, &e, kDbca - 24, sizeof d_) || e != 0)
            return fail(e, {b_, std::size_t(std::max(lb_, 0))}, ier);
        return true;
    }
    std::string_view a() const { return {a_, std::size_t(la_)}; }
    std::string_view d() const { return {d_, std::size_t(ld_)}; }
    const char* b() const { return b_; }

private:
    bool search(const char* text, int len, const char* pat, int plen, char* before, int* lbefore, char* after,
                int* lafter, int* found, int* ier) {
        char before_work[kDbca], after_work[kDbca];
        int lb = 0, la = 0, e = 0;
        const int n = std::clamp(len, 0, int(kDbca));
        if (crksrc(text, &n, pat, &plen, before_work, &lb, after_work, &la, found, &e, kDbca, std::size_t(plen),
                   kDbca, kDbca) ||
            e != 0)
            return fail(e, {text, std::size_t(n)}, ier);
        lb = std::clamp(lb, 0, int(kDbca));
        la = std::clamp(la, 0, int(kDbca));
        if (before) std::memcpy(before, before_work, kDbca), *lbefore = lb;
        if (after) std::memcpy(after, after_work, kDbca), *lafter = la;
        return true;
    }
    static bool fail(int status, std::string_view text, int* ier) {
        *ier = host::post_error(kLayout, {text}, {status});
        return false;
    }

    char a_[kDbca], c_[kDbca], b_[kDbca], d_[80];
    int la_ = 0, lb_ = 0, lc_ = 0, ld_ = 0;
};

// IER for the failed statement of the run.
void analyse(pdsql::ErrorPair& pair, int* ier) {
    const auto* dbca = reinterpret_cast<const unsigned char*>(&pair);
    char name[18];
    int kind = 0;
    dbqdbe(name, &kind, sizeof name);
    const int error = std::int32_t(host::load_be32(dbca + 8)), sqlcode = std::int32_t(host::load_be32(dbca + 596));
    Analysis an(dbca);
    if (kind == 1 && error != 0 && sqlcode == -803) {
        if (!an.after_sqlca(ier) || !an.between("\xFC\xDD", "\xFF", ier)) return;
        *ier = host::post_error(kDuplicateStatementRunner, {an.a()});
    } else if (kind == 2 && error != 0 && sqlcode == -1) {
        if (!an.after_sqlca(ier) || !an.between("(", ")", ier)) return;
        *ier = host::post_error(kDuplicateStatementRunner, {an.a()});
    } else if (kind == 2 && error == 410 && sqlcode == -2290) {
        if (!an.after_sqlca(ier) || !an.message(ier)) return;
        *ier = host::post_error(kCheck, {an.d()}, {sqlcode});
    } else {
        dmbver(&pair, ier);
    }
}

}  // namespace

extern "C" {

int dmgrop(const int* release, void* dbca, int* ier) {
    pdsql::ErrorPair& pair = pdsql::pair(dbca);
    *ier = 0;
    const auto leave = [&](int result) {
        if (*release == 1) {
            int e = 0;
            envfre(pdqry::kWriteContextName, &e, 8);
        }
        return result;
    };
    int kind = 0, size = 0, pos = 0, e = 0;
    if (envinq(pdqry::kWriteContextName, &kind, &size, &pos, &e, 8) || e != 0 ||
        kind != kContextKind || size < kMinCellsStatementRunner)
        return *ier = host::post_error(kNoContext), leave(1);
    // A queue whose count or records reach past the area is not run at all.
    const int s = 2 * pos - 1;
    if (pdqry::words_in_use(s, size) < 0) return *ier = host::post_error(kNoContext), leave(1);
    const int count = pdqry::ensor_word(s + pdqry::kCountWord);
    char* buffer = pdsql::areas().dmcord;
    const unsigned char* ensor = host::ensor().bytes().data();
    for (int k = 0, at = pdqry::kFirstRecordWord; k < count; ++k) {
        const int r = pdqry::ensor_word(s + at);
        const std::size_t n = std::size_t(4 * (r - 1));
        std::memset(buffer, ' ', kStatement);
        std::memcpy(buffer, ensor + std::size_t(s + at) * 4, n);
        std::memcpy(buffer + n, " ; ", std::min<std::size_t>(3, kStatement - n));
        at += r;
        if (pdqry::dmexec(buffer, &pair, kStatement) != 0) {
            analyse(pair, ier);
            return leave(1);
        }
    }
    *ier = 0;
    return leave(0);
}

}  // extern "C"
