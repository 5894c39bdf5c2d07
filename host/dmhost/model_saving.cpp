// The host's side of storing a model: journaled calls, the conversion switch and the copies of
// models kept in memory while a converted model is written.
#include "host/dmhost/model_saving.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/mmsession/session_roll.h"
#include "host/model/model.h"

namespace {

// Answers the calls made while a model is stored; most of them enter the journal, check at most
// that the model number has a slot, and report success without writing the model anywhere. One
// shared state holds what has to last between calls: the conversion switch that trcact reads, the
// flag set by giujel, the four drop values from dmsca2 and the model copies of mdlsav.
// reset_model_saving puts all of it back to its starting values.
struct SavingState {
    bool conversion = true;
    bool journal_on = false;
    std::map<std::string, std::unique_ptr<host::model::Model>> saved;
    std::array<int, 4> drop{};
};

SavingState& saving() {
    static SavingState s;
    return s;
}

// Succeeds when the slot exists and otherwise posts kBadSlot with the model number, so a caller
// can return the result as its own.
int slot_refused(const int* model, int* ier) {
    if (host::model::slot(*model)) return host::succeed(ier);
    return host::fail(ier, host::post_error(host::model::err::kBadSlot, {}, {*model}));
}

}  // namespace

namespace host::dm {

void set_conversion_active(bool on) { saving().conversion = on; }
// The names come in the map's sorted order, not in the order of saving.
std::vector<std::string> saved_models() {
    std::vector<std::string> out;
    for (const auto& [name, m] : saving().saved) out.push_back(name);
    return out;
}
bool element_journal_on() { return saving().journal_on; }
void reset_model_saving() {
    SavingState& s = saving();
    s.conversion = true;
    s.journal_on = false;
    s.saved.clear();
    s.drop = {};
}
std::array<int, 4> scanned_drop() { return saving().drop; }

}  // namespace host::dm

extern "C" {

int dmscan(const int* model, int* ier) {
    if (int e = host::journal::enter("DMSCAN")) return host::fail(ier, e);
    return slot_refused(model, ier);
}

int dmsca2(const int* model, const int* drop, int* ier) {
    if (int e = host::journal::enter("DMSCA2")) return host::fail(ier, e);
    // The slot is checked before the copy, so a refused model leaves the earlier drop values in
    // place.
    if (slot_refused(model, ier)) return host::kFailed;
    std::copy_n(drop, 4, saving().drop.begin());
    return host::succeed(ier);
}

int dmgwxm(const char*, const char*, const int*, const int*, const char*, void*, int* ier, std::size_t, std::size_t,
           std::size_t) {
    if (int e = host::journal::enter("DMGWXM")) return host::fail(ier, e);
    return host::succeed(ier);
}

int giuwri(const int*, const int* model, const char*, const char*, const int*, int* out, int* ier, std::size_t,
           std::size_t) {
    *out = 0;
    if (int e = host::journal::enter("GIUWRI")) return host::fail(ier, e);
    return slot_refused(model, ier);
}

int dmgwam(const int* model, const int*, const char*, const char*, const char*, const char*, const char*, void*,
           int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    if (int e = host::journal::enter("DMGWAM")) return host::fail(ier, e);
    return slot_refused(model, ier);
}

int dmgwvm(const char*, const char*, void*, int* ier, std::size_t, std::size_t) {
    if (int e = host::journal::enter("DMGWVM")) return host::fail(ier, e);
    return host::succeed(ier);
}

int trcact() {
    // There is no error argument, so what the journal returns is dropped and the switch is
    // reported regardless.
    host::journal::enter("TRCACT");
    return saving().conversion ? 1 : 0;
}

int mdlsav(const int* mode, const char* name, int* ier, std::size_t name_len) {
    // The name is cut to 16 characters and trimmed, so blank-padded and short forms reach the same
    // copy.
    const std::string key(host::rtrim(std::string_view(name, std::min<std::size_t>(name_len, 16))));
    if (int e = host::journal::enter("MDLSAV", key)) return host::fail(ier, e);
    const int n = host::model::current();
    host::model::Model* m = host::model::slot(n);
    auto& saved = saving().saved;
    const auto it = saved.find(key);
    switch (*mode) {
        case 1:
            // m is null here, so slot_refused takes its failing path.
            if (!m) return slot_refused(&n, ier);
            // Saving again under the same name replaces the earlier copy.
            saved[key] = std::make_unique<host::model::Model>(*m);
            return host::succeed(ier);
        case 2:
            // The name is checked before the slot, so an unknown name is the error reported when
            // both are wrong.
            if (it == saved.end()) return host::fail(ier, host::post_error(host::model::err::kNoParameter, {key}));
            if (!m) return slot_refused(&n, ier);
            // Only these three members are put back; anything else in the current model keeps its
            // present value. The copy stays in the map and can be restored again until mode 3
            // removes it.
            m->ges = it->second->ges;
            m->indexe = it->second->indexe;
            m->data = it->second->data;
            return host::succeed(ier);
        case 3:
            if (it == saved.end()) return host::fail(ier, host::post_error(host::model::err::kNoParameter, {key}));
            saved.erase(it);
            return host::succeed(ier);
        default:
            return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {*mode}));
    }
}

int rollin(int* ier) {
    if (int e = host::journal::enter("ROLLIN")) return host::fail(ier, e);
    // The 4 is the length of "ROLL", passed behind the other arguments as for the other text
    // parameters.
    return ldm3crz("ROLL", ier, 4);
}

int verele() {
    host::journal::enter("VERELE");
    return 0;
}

int giujel(const int* on) {
    host::journal::enter("GIUJEL");
    // Any value other than 0 switches the flag on.
    saving().journal_on = *on != 0;
    return 0;
}

}  // extern "C"
