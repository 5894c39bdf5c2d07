// The recorder's switches and the small entries the recorder calls.
#include <unistd.h>

#include <array>
#include <cstring>
#include <span>
#include <string>

#include "host/binder/call_by_name.h"
#include "host/callconv.h"
#include "host/capture/capture.h"
#include "host/capture/recorder.h"
#include "host/errors/errors.h"
#include "host/files.h"
#include "sessrply/areas.h"
#include "sessrply/sessrply.h"

namespace {

constexpr int kSmall = 4;  // trace group of these routines

// Calls by name with the count inserted; the host's return codes mapped to the module's.
int call_by_name(const char* routine, const char* name, int* ier, const char* library,
                 const char* entry, std::span<void* const> args, std::size_t name_len,
                 std::size_t library_len, std::size_t entry_len) {
    *ier = 0;
    const int nargs = int(args.size());
    lmcall(name, ier, library, entry, &nargs, args.data(), name_len, library_len, entry_len);
    if (*ier == 0) {
        if (sessrply::tracing(kSmall)) sessrply::trace_line(routine, "OK");
        return host::kOk;
    }
    switch (*ier) {
    case 4: *ier = 602; break;
    case 8: *ier = 603; break;
    case 12: case 20: case 24: *ier = 604; break;
    case 16: *ier = 605; break;
    default: break;
    }
    std::string text(host::rtrim({name, name_len}));
    text.resize(80, ' ');
    const int zero = 0, one = 1, len = 80;
    guepar(ier, &zero, nullptr, &zero, nullptr, &one, &len, text.data(), text.size());
    if (sessrply::tracing(kSmall)) {
        sessrply::trace_line(routine, "PB");
        sessrply::trace_ier(routine, *ier);
    }
    return host::kFailed;
}

}  // namespace

extern "C" {

void rdcicm() { mrcicm(); }
void rdcirm() { mrcirm(); }
void rdcscm() { mrcscm(); }
void rdcsrm() { mrcsrm(); }
void rdcpon() { mrcpon(); }
void rdcpof() { mrcpof(); }
void rdceos() { mrceos(); }
void rdcton() { mrcton(); }
void rdctof() { mrctof(); }
void rdcpar(const int* nbrint, const int* meatim, const int* stdevi, const int* flags,
            const int* nflags, int* status) {
    mrcpar(nbrint, meatim, stdevi, flags, nflags, status);
}
void rdcsto(const void* area, const int* len) { mrcsto(area, len); }
void rdcres(void* area, int* len) { mrcres(area, len); }

int rdrtim(int* result, int* ier) {
    const int rc = rdctim(result, ier);
    if (sessrply::tracing(kSmall)) {
        sessrply::trace_line("RDRTIM", rc ? "READ CPU TIME: PB" : "READ CPU TIME: OK");
        if (rc) sessrply::trace_ier("RDRTIM", *ier);
    }
    return rc;
}

int rdrpwd(char* text, std::size_t text_len) {
    const int item = 2, len = 8;
    char value[8];
    int ier = 0;
    if (rdcinf(&item, &len, value, &ier)) host::pad(value, sizeof value);
    host::copy_out(std::string_view(value, sizeof value), text, text_len);
    return host::kOk;
}

int rdrsav(int* flag) {
    *flag = sessrply::rdrco1().save_flag == 'Y' ? 1 : 0;
    return host::kOk;
}

int rdrmsg(const char* text, std::size_t text_len) {
    auto& co3 = sessrply::rdrco3();
    host::copy_out(std::string_view(text, text_len), co3.message_text, sizeof co3.message_text);
    co3.message_pending = 1;
    return host::kOk;
}

int rdrint() {
    sessrply::rdrco1().interrupt = 1;
    return host::kOk;
}

int rdrcal(const char* name, int* ier, const char* library, const char* entry, void* a1, void* a2,
           void* a3, void* a4, void* a5, void* a6, void* a7, void* a8, void* a9, void* a10,
           void* a11, void* a12, void* a13, void* a14, std::size_t name_len,
           std::size_t library_len, std::size_t entry_len) {
    const std::array<void*, 14> args{a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14};
    return call_by_name("RDRCAL", name, ier, library, entry, args, name_len, library_len, entry_len);
}

int rdrca1(const char* name, int* ier, const char* library, const char* entry, void* a1, void* a2,
           void* a3, void* a4, void* a5, void* a6, void* a7, void* a8, std::size_t name_len,
           std::size_t library_len, std::size_t entry_len) {
    const std::array<void*, 8> args{a1, a2, a3, a4, a5, a6, a7, a8};
    return call_by_name("RDRCA1", name, ier, library, entry, args, name_len, library_len, entry_len);
}

void rdrtrc() {
    const bool trace = sessrply::tracing(kSmall);
    if (trace) sessrply::trace_text("RDRTRC CALLED");
    auto& co3 = sessrply::rdrco3();
    if (!co3.trace_set_up) {
        co3.trace_set_up = 1;
        int ier = 0;
        if (ddntes("FT17F001", &ier, 8) == 0) {
            // "(A6)" of the first line; a file that cannot be read changes nothing.
            std::string why;
            const int fd = host::open_regular_file(host::capture::path_of("FT17F001").c_str(), &why);
            if (fd >= 0) {
                char head[6];
                const ssize_t got = ::read(fd, head, sizeof head);
                ::close(fd);
                if (got > 0) {
                    std::string first(head, std::size_t(got));
                    first = first.substr(0, first.find('\n'));
                    first.resize(6, ' ');
                    if (first == "*TRCON") rdcton();
                    else rdctof();
                }
            }
        }
    }
    if (trace) sessrply::trace_text("EXIT FROM RDRTRC");
}

void rdrvim() {
    const int one = 1;
    rdcbth();
    inipol();
    actfon();
    inivis();
    visens();
    visnet();
    msgaff(&one);
    wspnam();
}

}  // extern "C"
