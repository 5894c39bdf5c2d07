// A message posted to the data-management mail list: one row of the mail table with a new
// identifier, sender, addressee, subject, the status "W", the sending time, a format code and
// the text. It may run while a statement of the SQL layer is running, then through the layer's
// entry for such statements.
//
// Sender, addressee and subject go into the statement as string literals with their apostrophes
// doubled; the identifiers, the format and the text are bound through the descriptor area.
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/names.h"
#include "pdhostif/dmcinf.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdqry::dmsysi;
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmgcvv{
    "PDVARVWS", "DMGCVV"};

constexpr int kBadLength = 16267;
constexpr std::size_t kUser = 8, kSubject = 50;
using pdsql::width::kId;
using pdsql::width::kQualified;
// The most a descriptor entry's length can say.
constexpr int kLongestMessage = 32767;
// Registered over the descriptor area's first entries.
constexpr int kLabelLength = 572;

// What the descriptor entries point at: in host storage, since the layer is handed the addresses.
struct Bound {
    char coid[kId];
    char compid[kId];
    host::be_i32 format;
    host::be_i16 indicator;
};
Bound& bound() {
    static Bound* b = [] {
        const host::A32 a = host::arena_alloc(sizeof(Bound));
        if (a == 0) host::trap("pdqryobj: no host storage for the mail list insert");
        return new (host::ptr(a)) Bound{};
    }();
    return *b;
}

// The message text copied into host storage for the call.
class Message {
public:
    explicit Message(std::string_view text) : block_(host::arena_alloc(std::max<std::size_t>(text.size(), 1))) {
        if (block_ != 0) std::memcpy(host::ptr(block_), text.data(), text.size());
    }
    ~Message() {
        if (block_ != 0) host::arena_free(block_);
    }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    void* data() const { return host::ptr(block_); }
    bool made() const { return block_ != 0; }

private:
    host::A32 block_;
};

// The text as a string literal, its apostrophes doubled.
std::string literal(std::string_view text) {
    std::string s = "'";
    for (char c : text) {
        if (c == '\'') s.push_back('\'');
        s.push_back(c);
    }
    return s + "'";
}

// USER for a blank name, else the name as a string literal; the comma that follows it.
std::string user_or_literal(std::string_view name) {
    if (name.find_first_not_of(' ') == std::string_view::npos) return "USER,";
    return literal(name) + ",";
}

}  // namespace

extern "C" {

int dmbsma(const char* from, const char* to, const char* subject, const int* format, const int* msglen,
           const char* message, int* ier, std::size_t, std::size_t, std::size_t, std::size_t message_len) {
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = a.dmcerr;
    *ier = 0;
    // The text stored is the caller's: no more than it holds, and no more than an entry can say.
    if (*msglen < 0 || std::size_t(*msglen) > message_len || *msglen > kLongestMessage)
        return *ier = host::post_error(kBadLength, {}, {*msglen}), 1;
    int lock = 0;
    char lock_name[8];
    pdqry::dmexqu(&lock, lock_name, sizeof lock_name);
    char* buffer = a.dmcord;
    const auto run = [&](std::string_view text) {
        if (text.data() != buffer) pdqry::Buffer(buffer, pdsql::kStatementLen).put(1, text);
        return lock != 0 ? pdqry::dmexc(buffer, &p, pdsql::kStatementLen)
                         : pdqry::dmexec(buffer, &p, pdsql::kStatementLen);
    };

    const std::array<char, 250>& fixed = pdhostif::dmcinf();
    char qualified[kQualified];
    std::memcpy(qualified, fixed.data() + 150, kQualified);
    dmqmai(qualified, kQualified);
    char env[8], table[18];
    int err = 0;
    if (dbc2ex(qualified, env, table, &err, kQualified, sizeof env, sizeof table)) {
        dberab();
        return *ier = err, 1;
    }

    bool declared = false, labelled = false;
    const auto failed = [&](bool reported) {
        if (declared) {
            const int one = 1;
            int e = 0;
            dmcrev(&one, &e);
        }
        // A failure of the dictionary or view services stands with its own code: the pair holds
        // none of theirs.
        if (!reported) dmbver(&p, ier);
        run("PURGE CMAIL");
        if (labelled) pdqry::dmlabd("DBDA1", &p, 5);
        return 1;
    };
    const int one = 1;
    if (dmccev(&one, qualified, ier, kQualified)) return failed(true);
    declared = true;
    if (dmgcvv(env, table, "I", ier, sizeof env, sizeof table, 1) == 1) return failed(true);
    qdb::Sqlda& d = pdqry::head(a.dmcda1, 4, 4);
    if (pdqry::label("DBDA1", a.dmcda1, kLabelLength, p)) return failed(false);
    labelled = true;
    Bound& b = bound();
    dmsysi(b.coid, kId);

    pdqry::Buffer(buffer, pdsql::kStatementLen)
        .put(1, "PREPARE CMAIL FROM INSERT")
        .put(67, "INTO &$VIEWI_MAIL_LIST")
        .put(133, "($COID,$COMPID,FROM_USER,FOR_USER,SUBJECT,STATUS,")
        .put(199, "SEND_DATE,FORMAT,MESSAGE) VALUES")
        .put(265, "(?,?,")
        .put(400, user_or_literal({from, kUser}))
        .put(450, user_or_literal({to, kUser}))
        .put(500, literal({subject, kSubject}) + ",'W',CURRENT TIMESTAMP,?,?)");

    const Message text({message, std::size_t(*msglen)});
    if (!text.made()) return *ier = host::post_error(host::err::kNoStorage), failed(true);
    std::memcpy(b.compid, fixed.data() + 142, kId);
    b.format = *format;
    b.indicator = 0;
    pdqry::entry(d.var[0], 452, kId, b.coid, &b.indicator, "$COID");
    pdqry::entry(d.var[1], 452, kId, b.compid, &b.indicator, "$COMPID");
    pdqry::entry(d.var[2], 496, 4, &b.format, &b.indicator, "FORMAT");
    pdqry::entry(d.var[3], 452, *msglen, text.data(), &b.indicator, "MESSAGE");

    if (run({buffer, pdsql::kStatementLen}) == 1 || run("EXECUTE CMAIL USING DESCRIPTOR :DBDA1") == 1 ||
        run("PURGE CMAIL") == 1)
        return failed(false);
    pdqry::dmlabd("DBDA1", &p, 5);
    int e = 0;
    dmcrev(&one, &e);
    *ier = 0;
    return 0;
}

}  // extern "C"
