// The host's side of a model loaded from the database, kept per slot of the model table.
#include "host/mmsession/model_load.h"

#include <map>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/mmsession/references.h"
#include "host/model/model.h"

namespace {

std::map<int, host::mmsession::LoadedModel>& loaded_models() {
    static std::map<int, host::mmsession::LoadedModel> m;
    return m;
}

}  // namespace

extern "C" {

int mdaexi(const std::int64_t* area, const char* key, int* exists, int* ier, std::size_t key_len) {
    *exists = 0;
    if (int e = host::journal::enter("MDAEXI")) return host::fail(ier, e);
    char value[256];
    int found = 0;
    if (mdaval(area, key, value, &found, ier, key_len, sizeof value)) return host::kFailed;
    *exists = found;
    return host::succeed(ier);
}

int giuvir(const int*) {
    host::journal::enter("GIUVIR");
    ++loaded_models()[host::model::current()].fills;
    return 0;
}

int ldm2mla(const char* origin, const int*, int* ier, std::size_t origin_len) {
    if (int e = host::journal::enter("LDM2MLA")) return host::fail(ier, e);
    if (host::model::current() == 0) return *ier = host::post_error(host::mmsession::kNoModel), 1;
    loaded_models()[host::model::current()].origin = host::CharArg(origin, std::min<std::size_t>(origin_len, 4)).str();
    return host::succeed(ier);
}

int ovlacc(const int*) {
    host::journal::enter("OVLACC");
    return 0;
}

}  // extern "C"

namespace host::mmsession {

LoadedModel loaded_model(int slot) {
    const auto it = loaded_models().find(slot);
    return it == loaded_models().end() ? LoadedModel{} : it->second;
}

void put_loaded_model(int slot, const LoadedModel& m) { loaded_models()[slot] = m; }

void reset_loaded_models() { loaded_models().clear(); }

}  // namespace host::mmsession
