// Details and nicknames as the host describes them; tests set the answers.
#include "host/dmhost/detail_queries.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace {

// A detail as set_detail stores it. The name is an owned string because Detail carries only a
// view, whose text may be gone by the time a query runs.
struct StoredDetail {
    std::string name;
    int type = 0, sub1 = 0, sub2 = 0, geometry = 0;
};

struct DetailAnswers {
    std::map<std::pair<int, int>, StoredDetail> details;
    std::map<int, int> uses;
    std::string nickname;
    bool part_number = false;
};

DetailAnswers& answers() {
    static DetailAnswers s;
    return s;
}

// Looks up a detail for the queries below. On a miss the error is posted and ier set here, so
// callers just return 1. The pointer leads into the map and holds until that entry is removed, as
// reset_details does.
const StoredDetail* find_detail(const int* model, const int* detref, int* ier) {
    const auto it = answers().details.find({*model, *detref});
    if (it != answers().details.end()) return &it->second;
    *ier = host::post_error(host::dm::kNoDetail, {}, {*model, *detref});
    return nullptr;
}

// Blanks the whole field before copying, so a short text is padded and a long one cut at n; no
// terminating zero is written.
void put_text(std::string_view text, char* out, std::size_t n) {
    std::memset(out, ' ', n);
    std::memcpy(out, text.data(), std::min(n, text.size()));
}

}  // namespace

namespace host::dm {

void set_detail(int model, int detref, const Detail& d) {
    answers().details[{model, detref}] = {std::string(d.name), d.type, d.sub1, d.sub2, d.geometry};
}

void set_detail_uses(int ref, int count) { answers().uses[ref] = count; }

void set_host_nickname(std::string_view text) { answers().nickname = text; }

// Keeps the answer and the binding in step: true or false binds ibhpdm, while no value unbinds the
// module and sets the answer back to false.
void set_part_number_nickname(std::optional<bool> answer) {
    answers().part_number = answer.value_or(false);
    if (answer)
        binder::register_routine("HM114", "IBHPDM", reinterpret_cast<void*>(&ibhpdm));
    else
        binder::unregister_module("HM114");
}

void reset_details() {
    answers() = DetailAnswers{};
    // The binding lives in the binder, not in the answers, so clearing the answers alone would
    // leave ibhpdm callable.
    binder::unregister_module("HM114");
}

}  // namespace host::dm

extern "C" {

int dmjiri(const int* model, const int* detref, int* word, char* name, int* ier, std::size_t name_len) {
    *word = 0;
    if (int e = host::journal::enter("DMJIRI")) return host::fail(ier, e);
    const StoredDetail* d = find_detail(model, detref, ier);
    if (!d) return 1;
    put_text(d->name, name, name_len);
    return host::succeed(ier);
}

// When the journal or the lookup fails, type and subtypes keep what the caller had in them.
int dmjtps(const int* model, const int* detref, int* type, int* sub1, int* sub2, int* ier) {
    if (int e = host::journal::enter("DMJTPS")) return host::fail(ier, e);
    const StoredDetail* d = find_detail(model, detref, ier);
    if (!d) return 1;
    *type = d->type;
    *sub1 = d->sub1;
    *sub2 = d->sub2;
    return host::succeed(ier);
}

int dmjtyp(const int* detail, int* type, int* ier) {
    *type = 0;
    if (int e = host::journal::enter("DMJTYP")) return host::fail(ier, e);
    // The caller names no model here, so the lookup uses the current one and fails for a detail
    // set under another number.
    const int model = host::model::current();
    const StoredDetail* d = find_detail(&model, detail, ier);
    if (!d) return 1;
    *type = d->type;
    return host::succeed(ier);
}

int dmr158(const int* ref, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("DMR158")) return host::fail(ier, e);
    const auto it = answers().uses.find(*ref);
    // A reference without a set count is not an error: the count stays 0 and the call succeeds.
    if (it != answers().uses.end()) *count = it->second;
    return host::succeed(ier);
}

int dmgeos(const int* model, const int* detref, const char*, int* g, int* x, int* ier, std::size_t) {
    if (int e = host::journal::enter("DMGEOS")) return host::fail(ier, e);
    const StoredDetail* d = find_detail(model, detref, ier);
    if (!d) return 1;
    *g = d->geometry;
    *x = 0;
    return host::succeed(ier);
}

// A host that fails here has no nickname to give: the text stays blank.
int dmkrti(char* nick, const int* len, std::size_t nick_len) {
    // The usable size is the smaller of the buffer and len, and a negative len counts as 0: len 20
    // with a buffer of 16 writes 16 characters.
    const std::size_t n = std::min(nick_len, std::size_t(std::max(*len, 0)));
    // Blanked before the journal call, since a fault there returns at once.
    std::memset(nick, ' ', n);
    if (host::journal::enter("DMKRTI")) return 0;
    put_text(answers().nickname, nick, n);
    return 0;
}

int ibhpdm() {
    // A journal fault reads as "no", because the result carries only the answer.
    if (host::journal::enter("IBHPDM")) return 0;
    return answers().part_number ? 1 : 0;
}

}  // extern "C"
