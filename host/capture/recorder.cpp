// The session recorder stand-in: state the tests and the harness read and set.
#include "host/capture/recorder.h"

#include <algorithm>
#include <cstring>

#include "host/callconv.h"
#include "host/capture/capture.h"
#include "host/journal/journal.h"

namespace host::recorder {

State& state() {
    static State s;
    return s;
}
void reset() { state() = State{}; }

}  // namespace host::recorder

namespace {
using host::recorder::state;
int plain(const char* routine) {
    host::journal::enter(routine);
    return 0;
}
}  // namespace

extern "C" {

int mrcicm() { state().capturing = true; return plain("MRCICM"); }
int mrcirm() { state().replaying = true; return plain("MRCIRM"); }
int mrcscm() { state().capturing = false; return plain("MRCSCM"); }
int mrcsrm() { state().replaying = false; return plain("MRCSRM"); }
int mrcpon() { state().library = true; return plain("MRCPON"); }
int mrcpof() { state().library = false; return plain("MRCPOF"); }
int mrceos() { state().ended = true; return plain("MRCEOS"); }
int mrcton() { state().trace = true; return plain("MRCTON"); }
int mrctof() { state().trace = false; return plain("MRCTOF"); }

int mrcpar(const int* nbrint, const int* meatim, const int* stdevi, const int* flags,
           const int* nflags, int* status) {
    host::journal::enter("MRCPAR");
    auto& p = state().params;
    p = {*nbrint, *meatim, *stdevi};
    for (int i = 0; i < std::clamp(*nflags, 0, 16); ++i) p.push_back(flags[i]);
    *status = 0;
    return 0;
}

int mrcsto(const void* area, const int* len) {
    host::journal::enter("MRCSTO");
    const auto* p = static_cast<const char*>(area);
    state().kept.assign(p, p + std::max(*len, 0));
    return 0;
}

int mrcres(void* area, int* len) {
    host::journal::enter("MRCRES");
    const auto n = std::min<std::size_t>(std::size_t(std::max(*len, 0)), state().kept.size());
    std::memcpy(area, state().kept.data(), n);
    *len = int(n);
    return 0;
}

int mrcqrol(int* roll) {
    host::journal::enter("MRCQROL");
    *roll = state().roll;
    return 0;
}

int rdctim(int* result, int* ier) {
    if (int e = host::journal::enter("RDCTIM")) return host::fail(ier, e);
    *result = state().cpu_time;
    return host::succeed(ier);
}

int rdcinf(const int* item, const int* len, void* data, int* ier) {
    if (int e = host::journal::enter("RDCINF")) return host::fail(ier, e);
    if (*item < 1 || *item > 2 || *len < 0) return host::fail(ier, 1);
    const std::string& v = state().items[*item];
    std::memset(data, ' ', std::size_t(*len));
    std::memcpy(data, v.data(), std::min(v.size(), std::size_t(*len)));
    return host::succeed(ier);
}

int ddntes(const char* dd, int* ier, std::size_t dd_len) {
    const std::string d(host::rtrim({dd, dd_len}));
    if (int e = host::journal::enter("DDNTES", d)) return host::fail(ier, e);
    return host::capture::path_of(d).empty() ? host::fail(ier, 1) : host::succeed(ier);
}

int rdcbth() { return plain("RDCBTH"); }
int inipol() { return plain("INIPOL"); }
int actfon() { return plain("ACTFON"); }
int inivis() { return plain("INIVIS"); }
int visens() { return plain("VISENS"); }
int visnet() { return plain("VISNET"); }
int msgaff(const int* value) {
    host::journal::enter("MSGAFF", std::to_string(*value));
    return 0;
}
int wspnam() { return plain("WSPNAM"); }

}  // extern "C"
