// Object writes of the host's data-management interface: each name and text of the object passes
// the host's text check before the object layer writes it; link rows go to the host's relation
// writer.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"

namespace {

using host::dmtrace::Block;
using pdhostif::Frame;

const host::Bound<decltype(dmggwm)> dmggwm_{"PDQRYOBJ", "DMGGWM"};
const host::Bound<decltype(dmggwz)> dmggwz_{"PDQRYOBJ", "DMGGWZ"};
const host::Bound<decltype(dmggwd)> dmggwd_{"PDQRYOBJ", "DMGGWD"};
const host::Bound<decltype(dmggwc)> dmggwc_{"PDQRYOBJ", "DMGGWC"};
const host::Bound<decltype(dmgwz)> dmgwz_{"PDQRYOBJ", "DMGWZ"};
const host::Bound<decltype(dmgwdo2)> dmgwdo2_{"PDQRYOBJ", "DMGWDO2"};
const host::Bound<decltype(dmgwdo)> dmgwdo_{"PDQRYOBJ", "DMGWDO"};
const host::Bound<int(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                      std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)>
    dmstob{"PDSQLCOR", "DMSTOB"};

constexpr std::size_t kName = 18, kText = 512, kPlace = 263;
constexpr int kRefusedName = 16410, kRefusedPosition = 16411, kRefusedText = 16412, kRefusedKind = 16420;
constexpr char kStore[] = "B       ";

void* dmcerr() { return &pdsql::areas().dmcerr; }

// A name that the check refuses: 16410 with the check's code and the name.
bool name_passes(const char* name, int len, int* ier) {
    int cls = 0, sig = 0, code = 0;
    if (crktst(name, &len, &cls, &sig, &code, std::size_t(len)) == 0) return true;
    *ier = host::post_error(kRefusedName, {std::string_view(name, std::size_t(len))}, {code});
    return false;
}

// Which columns a writer tests, and how.
enum class Columns { kNamesAndTexts, kNamesOnly };

// Every column whose name does not begin with "$": its name, then (when asked) its text, which a
// refusal reports as 16412 with the check's code.
bool columns_pass(int nmas, int nobj, const char* names, const char* texts, Columns what, int* ier) {
    for (long long k = 0; k < (long long)nmas + nobj; ++k) {
        const char* name = names + std::size_t(k) * kName;
        if (what == Columns::kNamesAndTexts && name[0] == '$') continue;
        if (!name_passes(name, int(kName), ier)) return false;
        if (what == Columns::kNamesOnly) continue;
        int code = 0;
        if (host::text_refused(texts + std::size_t(k) * kText, int(kText), &code)) {
            *ier = host::post_error(kRefusedText, {}, {code});
            return false;
        }
    }
    return true;
}

bool tables_pass(const char* master, const char* object, int* ier) {
    return name_passes(master, int(kName), ier) && name_passes(object, int(kName), ier);
}

// The object kind of an external element by its host type and form; blank for any other.
const char* object_kind(int type, int form) {
    if (type == 94) return "SYMBOL  ";
    if (type == 79) return "SECTION ";
    if (type == 78 && form == 4) return "NCM_TOOL";
    if (type == 78 && (form == 1 || form == 2 || form == 8)) return "NCL_TOOL";
    if (type == 0 && (form == 36 || form == 37)) return "DETAIL  ";
    return "        ";
}

void trace_place(const Frame& f, const char* place) {
    if (f.level() < 4) return;
    const int len = int(kPlace);
    dmtwch(&len, place, "REPOSITORY(1:263)", kPlace, 17);
}

}  // namespace

extern "C" {

int gdwpmo(const int* model, const int* nmas, const int* nobj, const char* names, const char* texts,
           const char* owner, const char* master, const char* object, const char* place, int* flags, char* coid,
           char* compid, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GDWPMO");
    Frame f(b, ier, Frame::kBracketAndTrace, host::Bracket::kNameAtExit);
    if (giuchg(model, ier)) return f.fail();
    if (!name_passes(owner, 8, ier) || gdienv(owner, ier, 8) || !tables_pass(master, object, ier) ||
        !columns_pass(*nmas, *nobj, names, texts, Columns::kNamesAndTexts, ier))
        return f.fail();
    trace_place(f, place);
    if (dmggwm_(model, nmas, nobj, names, texts, owner, master, object, kStore, place, flags, coid, compid, dmcerr(),
                ier, kName, kText, 8, kName, kName, 8, kPlace, 8, 8))
        return f.fail();
    return f.ok();
}

int gdwppr(const int* nmas, const int* nobj, const char* names, const char* texts, const char* owner,
           const char* master, const char* object, int* flags, char* coid, char* compid, int* ier, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GDWPPR");
    Frame f(b, ier, Frame::kBracketAndTrace, host::Bracket::kNameAtExit);
    if (!name_passes(owner, 8, ier) || gdienv(owner, ier, 8) || !tables_pass(master, object, ier) ||
        !columns_pass(*nmas, *nobj, names, texts, Columns::kNamesAndTexts, ier))
        return f.fail();
    if (dmggwz_(nmas, nobj, names, texts, owner, master, object, flags, coid, compid, dmcerr(), ier, kName, kText, 8,
                kName, kName, 8, 8))
        return f.fail();
    return f.ok();
}

int gdwpdo(const int* nmas, const int* nobj, const char* names, const char* texts, const char* owner,
           const char* master, const char* object, const char* place, int* flags, char* coid, char* compid, int* ier,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GDWPDO");
    Frame f(b, ier, Frame::kBracketAndTrace, host::Bracket::kNameAtExit);
    // A document's texts are not tested: only its names.
    if (!name_passes(owner, 8, ier) || !tables_pass(master, object, ier) ||
        !columns_pass(*nmas, *nobj, names, texts, Columns::kNamesOnly, ier) || gdienv(owner, ier, 8))
        return f.fail();
    trace_place(f, place);
    if (dmggwc_(nmas, nobj, names, texts, owner, master, object, kStore, place, flags, coid, compid, dmcerr(), ier,
                kName, kText, 8, kName, kName, 8, kPlace, 8, 8))
        return f.fail();
    return f.ok();
}

int gdwpex(const int* model, const int* element, const int* nmas, const int* nobj, const char* names,
           const char* texts, const char* owner, const char* master, const char* object, const char* place,
           int* flags, char* coid, char* compid, int* ier, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GDWPEX");
    Frame f(b, ier, Frame::kBracketAndTrace, host::Bracket::kNameAtExit);
    char work[kPlace];
    host::pad(work, sizeof work);
    for (long long k = 0; k < (long long)*nmas + *nobj; ++k) {
        if (!name_passes(names + std::size_t(k) * kName, int(kName), ier)) return f.fail();
        int code = 0;
        if (host::text_refused(texts + std::size_t(k) * kText, int(kText), &code))
            return f.fail(host::post_error(kRefusedPosition, {}, {int(k + 1)}));
    }
    if (!name_passes(owner, 8, ier) || !tables_pass(master, object, ier)) return f.fail();
    // A storage place the check refuses does not stop the write.
    int code = 0;
    if (host::text_refused(place, int(kPlace), &code)) guerjo();
    if (giuchg(model, ier) || gdienv(owner, ier, 8)) return f.fail();
    std::memcpy(work, place, kPlace);
    if (dmggwd_(model, element, nmas, nobj, names, texts, owner, master, object, kStore, work, flags, coid, compid,
                dmcerr(), ier, kName, kText, 8, kName, kName, 8, kPlace, 8, 8))
        return f.fail();
    int ref = 0, type = 0, form = 0, fourth = 0;
    if (giucnv(element, &ref, &type, &form, &fourth, ier)) return f.fail();
    char id[16], text[80], blank44[44];
    host::pad(id, sizeof id);
    host::pad(text, sizeof text);
    host::pad(blank44, sizeof blank44);
    int len = 0;
    lecide(&ref, &len, id, sizeof id);
    std::memcpy(text, id, std::size_t(std::clamp(len, 0, 16)));
    dmstob(object_kind(type, form), owner, object, blank44, text, coid, compid, 8, 8, kName, 44, 80, 8, 8);
    return f.ok();
}

int gdwrre(const char* env, const char* table, const char* coid, const char* compid, const char* env2,
           const char* table2, const char* coid2, const char* compid2, const char* kind, const int* text_len,
           const char* text, const char* f1, const char* f2, const char* f3, int* ier, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t text_size, std::size_t, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("GDWRRE");
    Frame f(b, ier, Frame::kBracketAndTrace, host::Bracket::kNameAtExit);
    char body[256];
    host::pad(body, sizeof body);
    const std::string_view given(text, text_size);
    if (*text_len != 0 && !host::rtrim(given).empty()) {
        if (*text_len < 0) return f.fail(host::post_error(kRefusedName, {"LEN USER"}));
        // What follows the 2-byte length holds 254 characters: a longer length is cut to them.
        const std::size_t n = std::min<std::size_t>({given.size(), std::size_t(*text_len), 254});
        body[0] = char(n >> 8);
        body[1] = char(n & 0xff);
        std::memcpy(body + 2, text, n);
    }
    const std::string_view k(kind, 8);
    if (k == "VLKMD   " || k == "VLKDD   " || k == "VLKPM   " || (k == "VLKASS  " && *text_len <= 0))
        return f.fail(host::post_error(kRefusedKind, {k}));
    if (gdienv(env, ier, 8)) return f.fail();
    if (dmwrre(env, table, coid, compid, env2, table2, coid2, compid2, kind, body, f1, f2, f3, dmcerr(), ier, 8, 18,
               8, 8, 8, 18, 8, 8, 8, sizeof body, 8, 8, 8))
        return f.fail();
    return f.ok();
}

int gdwprt(int* ier) {
    static Block b = host::dmtrace::block("GDWPRT");
    Frame f(b, ier, Frame::kBracketAndTrace, host::Bracket::kNameAtExit);
    return dmgwz_(dmcerr(), ier) ? f.fail() : f.ok();
}

}  // extern "C"

namespace {

// The body that both document entries share; only the second passes the last record's length.
int document(bool second, const int* records, const int* length, const int* last, const void* data, int* ier) {
    static Block b = host::dmtrace::block("GDWDOC");
    Frame f(b, ier, Frame::kBracketAndTrace, host::Bracket::kNameAtExit);
    const int r = second ? dmgwdo2_(records, length, last, data, nullptr, ier) : dmgwdo_(records, length, data, nullptr, ier);
    return r ? f.fail() : f.ok();
}

}  // namespace

extern "C" {

int gdwdoc(const int* records, const int* length, const void* data, const void* unused, int* ier) {
    (void)unused;
    return document(false, records, length, nullptr, data, ier);
}

int gdwdoc2(const int* records, const int* length, const int* last, const void* data, const void* unused, int* ier) {
    (void)unused;
    return document(true, records, length, last, data, ier);
}

}  // extern "C"
