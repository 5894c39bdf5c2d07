// Nicknames of the models of the model table, kept with the model they were given to: a new
// model put into a slot starts blank.
#include "host/mmsession/nicknames.h"

#include <algorithm>
#include <map>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace {

struct Held {
    std::uint64_t serial = 0;
    host::mmsession::Nickname pair;
};

std::map<int, Held>& held() {
    static std::map<int, Held> h;
    return h;
}

std::string field(const char* s, std::size_t n, std::size_t room) {
    std::string out(s, std::min(n, room));
    out.resize(room, ' ');
    return out;
}

}  // namespace

namespace host::mmsession {

Nickname nickname(int n) {
    const host::model::Model* m = host::model::slot(n);
    const auto it = held().find(n);
    if (!m || it == held().end() || it->second.serial != m->serial) return {};
    return it->second.pair;
}

void put_nickname(int n, const Nickname& pair) {
    const host::model::Model* m = host::model::slot(n);
    if (m) held()[n] = {m->serial, pair};
}

void reset_nicknames() { held().clear(); }

}  // namespace host::mmsession

extern "C" {

int ldm3inj(const char* file, const char* title, int* ier, std::size_t file_len, std::size_t title_len) {
    if (int e = host::journal::enter("LDM3INJ")) return host::fail(ier, e);
    const int n = host::model::current();
    const host::model::Model* m = host::model::slot(n);
    if (!m) return host::fail(ier, host::post_error(host::model::err::kBadSlot, {}, {n}));
    held()[n] = {m->serial, {field(file, file_len, 8), field(title, title_len, 80)}};
    return host::succeed(ier);
}

int ldm3v2s() {
    host::journal::enter("LDM3V2S");
    return 0;
}

}  // extern "C"
