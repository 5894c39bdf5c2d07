// The module's cursor cycle: statements in the statement buffer, clean-up on the clean-up pair.
#include "spaceops/cursor.h"

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"

namespace spaceops {

// Runs the statements of one cursor through the shared buffer and keeps track of what must be
// undone. The usual order is declare, label, open through run, fetch until 2, then close. A
// successful DECLARE sets a flag that a successful PURGE clears, and the destructor cleans up
// whatever is still flagged. With zero bytes no storage is taken, and at() then has nothing to
// point into.
Cursor::Cursor(Pair& statement, Pair& cleanup, int* ier, std::size_t bytes, std::string_view name)
    : statement_(statement), cleanup_(cleanup), ier_(ier), name_(name) {
    if (bytes == 0) return;
    storage_ = host::arena_alloc(bytes);
    if (!storage_) host::trap("SPACEOPS cursor storage");
    base_ = host::ptr_as<unsigned char>(storage_);
}

Cursor::~Cursor() {
    // Still set when the caller left early or when CLOSE or PURGE failed. The results are ignored
    // here, and the buffer's text is overwritten.
    if (declared_) {
        Areas& a = areas();
        put(a.dmcord, kStatementLen, " CLOSE " + name_ + "  ; ");
        dmexec(a.dmcord, &cleanup_, kStatementLen);
        put(a.dmcord, kStatementLen, " PURGE " + name_ + "  ; ");
        dmexec(a.dmcord, &cleanup_, kStatementLen);
    }
    if (!label_.empty()) {
        dmlabd(label_.data(), &statement_, label_.size());
    }
    // Freed last, because the descriptor of a cursor still open may point into this storage.
    if (storage_) host::arena_free(storage_);
}

bool Cursor::run(std::string_view text) {
    Areas& a = areas();
    put(a.dmcord, kStatementLen, text);
    if (dmexec(a.dmcord, &statement_, kStatementLen) == 1) {
        dmbver(&statement_, ier_);
        return false;
    }
    return true;
}

bool Cursor::declare(std::string_view text) {
    put(areas().dmcord, kStatementLen, text);
    return declare_built();
}

bool Cursor::declare_built() {
    Areas& a = areas();
    if (dmexec(a.dmcord, &statement_, kStatementLen) == 1) {
        dmbver(&statement_, ier_);
        return false;
    }
    // Not set after a failed DECLARE, so the destructor then has no cursor to purge.
    declared_ = true;
    return true;
}

bool Cursor::label(unsigned char* area, int n, std::string_view name, bool own) {
    set_head(sqlda(area), n);
    const int len = int(qdb::sqlda_size(n));
    if (dmlabw("DESCRIPTOR", name.data(), area, &len, &statement_, 10, name.size(), std::size_t(len))) {
        dmbver(&statement_, ier_);
        return false;
    }
    // Remembered only once registered, so the destructor does not drop a label that was refused.
    if (own) label_ = std::string(name);
    return true;
}

int Cursor::fetch(std::string_view text) {
    Areas& a = areas();
    put(a.dmcord, kStatementLen, text);
    const int r = dmexec(a.dmcord, &statement_, kStatementLen);
    // Result 2 passes through without touching ier; the caller has to tell it from a row.
    if (r == 1) dmbver(&statement_, ier_);
    return r;
}

bool Cursor::close(std::string_view close_text, std::string_view purge_text) {
    // If CLOSE fails, PURGE is not tried here; the flag stays set and the destructor runs both on
    // the clean-up pair.
    return run(close_text) && purge(purge_text);
}

bool Cursor::purge(std::string_view purge_text) {
    if (!run(purge_text)) return false;
    declared_ = false;
    return true;
}

bool qualified_table(std::string_view env, std::string_view table, std::string* out, int* ier) {
    // 27 is 8 for the environment, 1 for the point and 18 for the table. Trailing blanks go before
    // the join, so ENV and ZONE give ENV.ZONE, padded to 27.
    char built[27];
    int built_len = 0, err = 0;
    const std::string a(host::rtrim(env)), b = "." + std::string(host::rtrim(table));
    const int la = int(a.size()), lb = int(b.size());
    host::pad(built, sizeof built);
    const bool cut = crkcct(a.data(), &la, b.data(), &lb, built, &built_len, &err, a.size(), b.size(), sizeof built) != 0 ||
                     err != 0;
    *out = std::string(built, sizeof built);
    if (!cut) return !refused(*out, ier);
    // A name too long for its 27 characters is refused as built in full, with the join's code.
    refuse(err, a + b, ier);
    return false;
}

}  // namespace spaceops
