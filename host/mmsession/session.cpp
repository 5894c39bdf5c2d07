// The multi-model session: the work-area bracket, the meta model and the work model, and the
// integer session variables.
#include <array>
#include <cstring>
#include <string>

#include "host/journal/journal.h"
#include "host/mmsession/session_roll.h"
#include "host/mmsession/internal.h"
#include "host/mmsession/mmsession.h"
#include "host/model/model.h"

namespace host::mmsession {
namespace {

struct Session {
    std::array<int, kSessionVariables> variables{};
    int open = 0;        // brackets opened and not yet closed
    int failed = 0;      // brackets closed by ldmwfin
    unsigned serial = 0; // stamp of the last bracket opened
    int work = 0;        // the work model's slot, 0 before one was current
};

Session& session() {
    static Session s;
    return s;
}

// A mark holds "LDMW" and the bracket's stamp; a mark that is not one of ours closes nothing.
constexpr char kMarkTag[4] = {'L', 'D', 'M', 'W'};

bool is_mark(const char* mark) { return std::memcmp(mark, kMarkTag, sizeof kMarkTag) == 0; }

int close_mark(char* mark) {
    if (!is_mark(mark)) return 1;
    std::memset(mark, ' ', kMarkLen);
    Session& s = session();
    if (s.open > 0) --s.open;
    return 0;
}

}  // namespace

int open_brackets() noexcept { return session().open; }
int failed_brackets() noexcept { return session().failed; }

void reset_session() { session() = Session{}; }

void reset() {
    reset_session();
    reset_daemons();
    reset_trace();
    reset_objects();
    reset_models();
    reset_references();
    reset_work_area();
    reset_screens();
    reset_headers();
    reset_rolls();
    host::model::remove(kMetaModel);
}

}  // namespace host::mmsession

using namespace host::mmsession;

extern "C" {

int ldmwdeb(char* mark) {
    if (host::journal::enter("LDMWDEB")) return 1;
    Session& s = session();
    ++s.serial;
    ++s.open;
    std::memset(mark, 0, kMarkLen);
    std::memcpy(mark, kMarkTag, sizeof kMarkTag);
    std::memcpy(mark + 4, &s.serial, sizeof s.serial);
    return 0;
}

int ldmwok(char* mark) {
    if (host::journal::enter("LDMWOK")) return 1;
    return close_mark(mark);
}

int ldmwfin(char* mark) {
    if (host::journal::enter("LDMWFIN")) return 1;
    if (close_mark(mark)) return 1;
    ++session().failed;
    return 0;
}

int ldm2met() {
    if (host::journal::enter("LDM2MET")) return 1;
    namespace hm = host::model;
    const int cur = hm::current();
    if (cur != 0 && cur != kMetaModel) session().work = cur;
    if (!hm::slot(kMetaModel)) {
        // The meta model holds objects only: a bare model, no draft.
        hm::put(kMetaModel, hm::make_model(100000.0, 1.0, true));
    }
    return hm::make_current(kMetaModel) ? 0 : 1;
}

int ldm2wrk() {
    if (host::journal::enter("LDM2WRK")) return 1;
    namespace hm = host::model;
    const int cur = hm::current();
    if (cur != 0 && cur != kMetaModel) session().work = cur;
    // Without a work model there is nothing to make current: the caller finds none (ldm4cur).
    const int w = session().work;
    if (w == 0 || !hm::slot(w)) return 0;
    return hm::make_current(w) ? 0 : 1;
}

int ldmvdyn(const int* number, const int* mode, int* value) {
    const bool known = *number >= 1 && *number <= kSessionVariables && (*mode == 1 || *mode == 2);
    if (host::journal::enter("LDMVDYN", std::to_string(*number)) || !known) {
        if (*mode == 1) *value = 0;
        return 1;
    }
    int& v = session().variables[static_cast<std::size_t>(*number - 1)];
    if (*mode == 1)
        *value = v;
    else
        v = *value;
    return 0;
}

}  // extern "C"
