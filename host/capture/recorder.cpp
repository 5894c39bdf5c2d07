// The session recorder stand-in: state the tests and the harness read and set.
#include "host/capture/recorder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "host/callconv.h"
#include "host/capture/capture.h"
#include "host/journal/journal.h"

namespace host::recorder {

State& state() {
    static State s;
    return s;
}
Environment& environment() {
    static Environment e;
    return e;
}
namespace {
std::map<int, std::string>& units() {
    static std::map<int, std::string> u;
    return u;
}
}  // namespace

void reset() {
    state() = State{};
    environment() = Environment{};
    units().clear();
}

void connect_unit(int unit, std::string path) { units()[unit] = std::move(path); }

void write_unit(int unit, std::string_view line) {
    const auto u = units().find(unit);
    std::FILE* f = u == units().end() ? stdout : std::fopen(u->second.c_str(), "a");
    if (!f) return;
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    if (f != stdout) std::fclose(f);
}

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
    if (n > 0) std::memcpy(area, state().kept.data(), n);
    *len = int(n);
    return 0;
}

int mrcqrol(int* roll) {
    host::journal::enter("MRCQROL");
    *roll = state().roll;
    return 0;
}

int mrcsts(int* words) {
    host::journal::enter("MRCSTS");
    words[0] = (state().capturing ? 1 : 0) | (state().replaying ? 2 : 0);
    words[1] = state().status;
    return 0;
}

int mrcv1ir() {
    state().replaying = state().ratrap_replay = true;
    return plain("MRCV1IR");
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

int mntver(char* v1, char* v2, char* v3, int* ier, std::size_t v1_len, std::size_t v2_len,
           std::size_t v3_len) {
    if (int e = host::journal::enter("MNTVER")) return host::fail(ier, e);
    const auto& env = host::recorder::environment();
    host::copy_out(env.version1, v1, v1_len);
    host::copy_out(env.version2, v2, v2_len);
    host::copy_out(env.version3, v3, v3_len);
    return host::succeed(ier);
}

int mntsco(char* a, char* b, char* c, char* d, char* e, int* ier, std::size_t a_len,
           std::size_t b_len, std::size_t c_len, std::size_t d_len, std::size_t e_len) {
    if (int code = host::journal::enter("MNTSCO")) return host::fail(ier, code);
    const auto& env = host::recorder::environment();
    host::copy_out(env.screen_a, a, a_len);
    host::copy_out(env.screen_b, b, b_len);
    host::copy_out(env.screen_c, c, c_len);
    host::copy_out(env.screen_d, d, d_len);
    host::copy_out(env.screen_e, e, e_len);
    return host::succeed(ier);
}

int mntmac(char* type, int* os_code, char* text, char* further, int* ier, std::size_t type_len,
           std::size_t text_len, std::size_t further_len) {
    if (int e = host::journal::enter("MNTMAC")) return host::fail(ier, e);
    const auto& env = host::recorder::environment();
    host::copy_out(env.machine_type, type, type_len);
    *os_code = env.os_code;
    host::copy_out(env.machine_text, text, text_len);
    host::copy_out(env.machine_further, further, further_len);
    return host::succeed(ier);
}

int dsnamb(const char* dd, char* dsname, char* disposition, int* ier, std::size_t dd_len,
           std::size_t dsname_len, std::size_t disposition_len) {
    if (int e = host::journal::enter("DSNAMB", host::rtrim({dd, dd_len}))) return host::fail(ier, e);
    const std::string d(host::rtrim({dd, dd_len}));
    if (!host::capture::describe(d, dsname, dsname_len, disposition, disposition_len))
        return host::fail(ier, 1);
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
