// The query text of a host window: kept in the pool, its select views defined, handed back.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/trim.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/pdsqlcor.h"

namespace {

constexpr int kNotAQuery = 21005, kItemRefused = 21059;
constexpr int kKindItem = 1, kTextItem = 10, kFirstCheck = 1010, kSecondCheck = 1009;
constexpr int kGlobal = 2;
constexpr std::size_t kWindow = 16, kEnv = 20, kTableName = 18;
constexpr std::string_view kViews = "&$VIEWS_";

}  // namespace

using namespace pdsql;

extern "C" {

int dmgprt(const char* window, void* a2, void* a3, void* a4, void* a5, void* a6, int* ier, std::size_t window_len) {
    // These buffers are static and still hold what the last call left, so win, env and name are
    // blanked before they are filled; two calls must not overlap.
    static char win[kWindow], answer[64], fixed[kStatementLen], env[kEnv], envlp[2 + kEnv], name[30];
    char* const text = areas().dmcord;
    *ier = 0;
    host::pad(win, sizeof win);
    std::memcpy(win, window, std::min(window_len, kWindow));
    int stream = 0, e = 0;
    // Yields the 1 that every failed path returns, and closes the stream only if one was obtained
    // and ggqstv reports state 2. The close writes its code to scratch, so the ier that explains
    // the failure survives.
    const auto failure = [&] {
        int state = 0, scratch = 0;
        if (stream && ggqstv(&stream, &state, &scratch) == 0 && state == 2) ggclst(&stream, &scratch);
        return 1;
    };
    if (dmwq2w(win, &stream, ier, kWindow) || ggopst(&stream, ier)) return failure();
    int position = 0;
    if (ggqep(&stream, &position, ier)) return failure();
    const int zero = 0;
    if (ggep(&stream, &zero, ier)) return failure();

    const auto read = [&](int item, int code, char* into, std::size_t n) { return ggqe(&stream, &item, &code, into, ier, n); };
    // A refusal is kept in e, apart from ier. If the kind item is refused, type stays 0 and the
    // call ends with kNotAQuery.
    const auto allowed = [&](int item) { return dmgqbl(&stream, &item, &e) == 0 && e == 0; };
    int type = 0;
    if (allowed(kKindItem)) {
        if (read(kKindItem, 7, answer, sizeof answer)) return failure();
        type = std::int16_t(host::load_be16(answer + 24));
    }
    if (type != 1) return *ier = host::post_error(kNotAQuery, {std::string_view(win, kWindow)}), failure();
    if (!allowed(kFirstCheck)) return *ier = host::post_error(kItemRefused), failure();

    if (read(kKindItem, 9, answer, sizeof answer)) return failure();
    const int one = 1;
    if (dmccev(&one, answer + 6, ier, 27)) return failure();
    const std::string_view qualified(answer + 6, 27);
    host::pad(env, sizeof env);
    // Without a period find gives npos, which min turns into the 20 characters of env;
    // "PROD.ORDERS" gives the 4 of "PROD".
    const std::string_view e8 = qualified.substr(0, std::min(qualified.find('.'), kEnv));
    std::memcpy(env, e8.data(), e8.size());

    if (read(kTextItem, 1024, text, kStatementLen)) return failure();
    host::pad(name, sizeof name);
    // The name carries a two-byte big-endian length, 9 for "VLK_TEMPO". The result of dmparw is
    // not tested and ier is cleared after it, so a failure there does not end the call.
    host::store_be16(name, 9);
    std::memcpy(name + 2, "VLK_TEMPO", 9);
    dmparw(&kGlobal, name, text, ier, sizeof name, kStatementLen);
    *ier = 0;

    if (!allowed(kSecondCheck)) return *ier = host::post_error(kItemRefused), failure();
    if (read(kTextItem, 1024, text, kStatementLen) || ggclst(&stream, ier)) return failure();

    int code = 0;
    if (dbc2fv(fixed, text, &code, sizeof fixed, kStatementLen) || code < 0) return dberab(), 0;
    const std::string_view s(fixed, sizeof fixed);
    // Each "&$VIEWS_" + table of the text is a select view the window's statement relies on.
    for (std::size_t pos = 0; pos + 1 < kStatementLen - 7;) {
        // In "SELECT * FROM &$VIEWS_ORDERS;" at is 14, from is 22 and end is 28, so table gets
        // "ORDERS" and the next search starts at the ";".
        const std::size_t at = s.find(kViews, pos);
        if (at == std::string_view::npos) break;
        const std::size_t from = at + kViews.size();
        // The name ends at a blank or at the ";" that ends the statement, whichever comes first.
        std::size_t end = s.find_first_of(" ;", from);
        // With no terminator the name is taken as the next 18 characters, then held within the
        // text; a longer terminated name is cut to 18 by the copy.
        if (end == std::string_view::npos) end = from + kTableName;
        end = std::min(end, s.size());
        char table[kTableName];
        host::pad(table, sizeof table);
        std::memcpy(table, s.data() + from, std::min(end - from, kTableName));
        if (dmgcvv(env, table, "S", ier, kEnv, kTableName, 1) == 1) return failure();
        pos = std::max(end, from);
    }

    // dmwcw1 takes the statement and the environment with a length in front, so both fixed fields
    // are converted back first.
    if (dbc2vf(text, fixed, &code, kStatementLen, sizeof fixed) || dbc2vf(envlp, env, &code, sizeof envlp, sizeof env))
        return dberab(), 0;
    if (dmwcw1(win, text, "VLK_TEMPO                     ", envlp, a2, a3, a4, a5, a6, ier, kWindow, kStatementLen, 30,
               sizeof envlp))
        return failure();
    return 0;
}

}  // extern "C"
