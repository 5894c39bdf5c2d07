/*
 * Records what gmapro and gj2mkac are told and lets tests read it back. Property calls pile up in
 * call order, while the action is a single text that each accepted gj2mkac call overwrites. Both
 * live in one static object until reset_work_settings empties it.
 */
#include "host/ship/work_settings.h"

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"

namespace {

struct Settings {
    std::vector<std::string> calls;
    std::string action;
};

Settings& settings() {
    static Settings s;
    return s;
}

}  // namespace

namespace host::ship {

const std::vector<std::string>& property_calls() { return settings().calls; }
const std::string& current_action() { return settings().action; }
void reset_work_settings() { settings() = {}; }

}  // namespace host::ship

extern "C" {

int gmapro(const int* n, const char* name, const int* value, const char* word1, const char* word2, int* ier,
           std::size_t name_len, std::size_t word1_len, std::size_t word2_len) {
    if (int e = host::journal::enter("GMAPRO")) return host::fail(ier, e);
    // Checked before the push, so a call refused here leaves no entry in the list.
    if (!host::model::model_arg(n, ier)) return host::kFailed;
    settings().calls.push_back(host::CharArg(name, name_len).str() + " " + std::to_string(*value) + " " +
                               host::CharArg(word1, word1_len).str() + " " + host::CharArg(word2, word2_len).str());
    return host::succeed(ier);
}

int gj2mkac(const int* scope, const int* on, const char* name, std::size_t name_len) {
    (void)scope;
    if (host::journal::enter("GJ2MKAC")) return host::kFailed;
    // Any value of on other than 1 clears the action, not just 0.
    settings().action = *on == 1 ? host::CharArg(name, name_len).str() : std::string();
    return host::kOk;
}

}  // extern "C"
