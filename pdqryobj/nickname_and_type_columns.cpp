// The object columns of a model or detail write that the host knows rather than the caller: the
// nickname of a model, the nickname and type letter of a detail.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/binder/call_by_name.h"
#include "host/callconv.h"
#include "host/dmhost/detail_queries.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/object_writes.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/routine_trace.h"

namespace {

using pdqry::kColumnLen, pdqry::kTextLen;

constexpr int kStringFailed = 16410, kNicknameGiven = 16271, kNoTypeLetter = 16272;
constexpr std::size_t kNick = 80, kDetailNameNicknameAndTypeColumns = 16,
                      kRowNicknameAndTypeColumns = 42;

std::string_view column(const char* names, int i) { return {names + std::size_t(i) * kColumnLen, kColumnLen}; }

bool begins(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

int string_failed(int* ier, int code, std::string_view text) {
    *ier = host::post_error(kStringFailed, {text}, {code});
    return 1;
}

// The text between a literal's quotes, at most 80 characters; doubled quotes inside stay
// doubled, as they are to be shown again. NULL gives a blank nickname.
bool unquoted(const char* value, char* nick, int* code) {
    std::memset(nick, ' ', kNick);
    if (std::string_view(value, 4) == "NULL") return true;
    char packed[kNick + 2];
    const int mode = 2, in = int(kTextLen);
    int len = int(sizeof packed);
    if (crksup(&mode, value, &in, packed, &len, code, kTextLen, sizeof packed) != 0 || *code != 0) return false;
    if (len > 2) std::memcpy(nick, packed + 1, std::min(std::size_t(len - 2), kNick));
    return true;
}

// The column appended after the object columns: its name, and its value as a literal of the
// text without its trailing blanks and every quote doubled, so the text cannot end it early.
int append(int nmas, int* nobj, char* names, char* texts, std::string_view name, const char* text, std::size_t n,
           int* ier) {
    ++*nobj;
    const std::size_t k = std::size_t(nmas + *nobj - 1);
    host::copy_out(name, names + k * kColumnLen, kColumnLen);
    char* value = texts + k * kTextLen;
    std::memset(value, ' ', kTextLen);
    char var[2 + 2 * kNick];
    char doubled[2 * kNick];
    int code = 0;
    if (dbc2vf(var, text, &code, sizeof var, n) != 0 || code != 0 || pdqry::dbc2du(var, "'", &code, sizeof var, 1) ||
        code != 0 || pdqry::dbc2fv(doubled, var, &code, sizeof doubled, sizeof var) || code != 0) {
        dberab();
        *ier = code;
        return 1;
    }
    int len = int(host::rtrim({doubled, sizeof doubled}).size()), joined = 0, err = 0;
    const int one = 1;
    char work[kTextLen];
    if (crkcct("'", &one, doubled, &len, work, &joined, &err, 1, sizeof doubled, sizeof work) || err != 0 ||
        crkcct(work, &joined, "'", &one, value, &len, &err, sizeof work, 1, kTextLen) || err != 0)
        return string_failed(ier, err, {text, n});
    return 0;
}

// The letter of a detail type, 0 for a type that has none; the geometry answer makes a space
// detail G.
char type_letter(int type, int sub, int geometry) {
    switch (type) {
    case 94: return 'Y';
    case 79: return 'C';
    case 78: return sub == 4 ? 'T' : (sub == 1 || sub == 2 || sub == 8) ? 'L' : 0;
    case 1000: return (sub == 3 || sub == 4) ? (geometry != 0 ? 'G' : 'S') : sub == 2 ? 'D' : 0;
    default: return 0;
    }
}

}  // namespace

extern "C" {

int dmgaam(const int* nmas, int* nobj, char* names, char* texts, int* ier, std::size_t, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGAAM");
    *ier = 0;
    pdsql::Trace trace(block);
    const auto failed = [&] { return trace.failed(*ier); };
    char nick[kNick];
    int code = 0;
    int given = -1;
    for (int i = *nmas; i < *nmas + *nobj && given < 0; ++i)
        if (begins(column(names, i), "C_NICKNAME")) given = i;
    if (given >= 0) {
        if (!unquoted(texts + std::size_t(given) * kTextLen, nick, &code))
            return string_failed(ier, code, {nick, kNick}), failed();
    } else {
        std::memset(nick, ' ', kNick);
        int part = -1;
        if (bndexis("HM114", "IBHPDM", 5, 6) && ibhpdm())
            for (int i = 0; i < *nmas && part < 0; ++i)
                if (begins(column(names, i), "S_PART_NUMBER")) part = i;
        if (part >= 0) {
            if (!unquoted(texts + std::size_t(part) * kTextLen, nick, &code))
                return string_failed(ier, code, {nick, kNick}), failed();
        } else {
            const int len = int(kNick);
            dmkrti(nick, &len, kNick);
            if (host::text_refused(nick, len, &code)) return string_failed(ier, code, {nick, kNick}), failed();
        }
        if (block.level >= 4) {
            const int len = int(kNick);
            dmtwch(&len, nick, "c_nickname", kNick, 10);
        }
        if (append(*nmas, nobj, names, texts, "C_NICKNAME", nick, kNick, ier)) return failed();
    }
    const int mode = 3, model = 1;
    if (pdqry::dmnick(&mode, &model, "DATABASE", nick, ier, 8, kNick)) return failed();
    trace.ok();
    return 0;
}

int dmgaad(const int* model, const int* nmas, int* nobj, char* names, char* texts, const int* detref, const char* row,
           int* ier, std::size_t, std::size_t, std::size_t) {
    *ier = 0;
    for (int i = *nmas; i < *nmas + *nobj; ++i) {
        char head[10];
        const int ten = 10;
        int moved = 0, err = 0;
        if (crkcop(names + std::size_t(i) * kColumnLen, &ten, head, &moved, &err, kColumnLen, sizeof head) ||
            err != 0)
            return string_failed(ier, err, column(names, i));
        if (moved == 10 && std::string_view(head, 10) == "C_NICKNAME") return *ier = host::post_error(kNicknameGiven), 1;
    }
    char name[kDetailNameNicknameAndTypeColumns];
    std::memset(name, ' ', sizeof name);
    int word = 0;
    if (dmjiri(model, detref, &word, name, ier, sizeof name)) return 1;
    if (append(*nmas, nobj, names, texts, "C_NICKNAME", name, sizeof name, ier)) return 1;
    int type = 0, sub1 = 0, sub2 = 0, geometry = 0;
    if (dmjtps(model, detref, &type, &sub1, &sub2, ier)) return 1;
    if (type == 1000 && (sub1 == 3 || sub1 == 4)) {
        int x = 0;
        if (dmgeos(model, detref, row, &geometry, &x, ier, kRowNicknameAndTypeColumns)) return 1;
    }
    const char letter = type_letter(type, sub1, geometry);
    if (letter == 0) return *ier = host::post_error(kNoTypeLetter), 1;
    ++*nobj;
    const std::size_t k = std::size_t(*nmas + *nobj - 1);
    host::copy_out("C_TYPE", names + k * kColumnLen, kColumnLen);
    char* value = texts + k * kTextLen;
    std::memset(value, ' ', kTextLen);
    value[0] = '\'';
    value[1] = letter;
    value[2] = '\'';
    return 0;
}

}  // extern "C"
