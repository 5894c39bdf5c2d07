// Capture start, restart and stop, and the copy of the session's model library.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/capture/capture.h"
#include "host/capture/library.h"
#include "host/capture/recorder.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/model/routines.h"
#include "sessrply/areas.h"
#include "sessrply/sessrply.h"
#include "sessrply/steps.h"

namespace sessrply {

namespace {

constexpr int kCaptureTrace = 1;
// No record of a model item is longer: a length word beyond it is not a record of ours.
constexpr std::uint32_t kMaxItemRecord = 1u << 24;

// The manager's codes as capture start answers them.
int capture_start_code(int manager) {
    switch (manager) {
    case 703: return 1;
    case 1: case 704: return 2;
    case 2: return 3;
    case 189: case 4: return 11;
    default: return 2;  // the file or record cannot be used
    }
}

int close_capture_file(const char* dd) {
    int ier = 0;
    return rdmclo(dd, &ier, 8);
}

// A record left half-made is ended and deleted, or the file only closed.
void drop_capture_record(const char* dd, const char* record) {
    int ier = 0;
    const int status = 0;
    if (rdmwri(dd, record, &status, &ier, 8, 80) == 0) {
        close_capture_file(dd);
        gifdel(dd, record, &ier, 8, 80);
    } else {
        close_capture_file(dd);
    }
}

// Deletes every model of a library, or opens an empty one.
int empty_library(const char* dd) {
    int ier = 0, count = 0;
    if (gimnum(dd, &count, &ier, 8)) return 1;
    if (count == 0) return filope(dd, &ier, 8) ? 1 : 0;
    std::vector<char> names(std::size_t(count) * 80, ' ');
    if (gimlis(dd, names.data(), &count, &ier, 8, 80) || filope(dd, &ier, 8)) return 1;
    for (int i = 0; i < count; ++i) {
        int unit = 0;
        if (itmope(dd, &names[std::size_t(i) * 80], "SHR ", &unit, &ier, 8, 80, 4) || itmdel(&unit, &ier))
            return 1;
    }
    return 0;
}

}  // namespace

void put_number(char* field, std::size_t width, int digits, long long value) {
    std::memset(field, ' ', width);
    char buf[24];
    const int n = std::snprintf(buf, sizeof buf, "%*lld", digits, value);
    if (n == digits) std::memcpy(field, buf, std::size_t(digits));
    else std::memset(field, '*', std::size_t(digits));
}

int copy_model_library() {
    int ier = 0;
    char dsname[44], disposition[6];
    if (dsnamb("PRC     ", dsname, disposition, &ier, 8, 44, 6)) return 1;
    const int kind = 2, one = 1;
    int access = 0;
    if (accesx(&kind, &ier, &one, "PRC     ", &access, 8) || (unsigned(access) & 0xF0000000u) == 0)
        return 2;
    // Emptied first, a "PRC" that is the project library would lose the models it is to receive:
    // the same folder is refused under any name.
    char project[44];
    if ((dsnamb("PRJ     ", project, disposition, &ier, 8, 44, 6) == 0 && std::memcmp(project, dsname, 44) == 0) ||
        host::capture::same_library("PRJ", "PRC"))
        return 3;
    if (empty_library("PRC     ")) return 3;
    int count = 0;
    if (filope("PRJ     ", &ier, 8) || gimnum("PRJ     ", &count, &ier, 8)) return 3;
    std::vector<char> names(std::size_t(count) * 80, ' ');
    if (count > 0 && gimlis("PRJ     ", names.data(), &count, &ier, 8, 80)) return 3;
    for (int i = 0; i < count; ++i) {
        const char* name = &names[std::size_t(i) * 80];
        if (rdrcop("PRJ     ", name, "PRC     ", name, &ier, 8, 80, 8, 80)) return 3;
    }
    if (filclo("PRJ     ", &ier, 8) || filclo("PRC     ", &ier, 8)) return 3;
    return 0;
}

int make_capture_record(const char* dd, const char* record, int mode) {
    int ier = 0;
    if (mode == 3) {
        const int op = 1;
        char comment[80];
        if (rdmcom(dd, &op, record, comment, &ier, 8, 80, 80) == 0) return 2;
        if (ier != 2) return ier;
    }
    const int zero = 0;
    return rdmrea(dd, record, &mode, &zero, &ier, 8, 80) ? ier : 0;
}

}  // namespace sessrply

using sessrply::rdrco1;
using sessrply::rdrco3;

extern "C" {

int rdrcop(const char* from_dd, const char* from_item, const char* to_dd, const char* to_item,
           int* ier, std::size_t from_dd_len, std::size_t from_item_len, std::size_t to_dd_len,
           std::size_t to_item_len) {
    *ier = 0;
    int e = 0, from = 0, to = 0;
    int project[2] = {};
    if (itmope(from_dd, from_item, "SHR ", &from, &e, from_dd_len, from_item_len, 4))
        return host::fail(ier, 1);
    trcprj(project);
    if (itmop3(to_dd, to_item, "NEW ", project, &to, &e, to_dd_len, to_item_len, 4)) {
        itmclo(&from, &e);
        return host::fail(ier, 1);
    }
    std::vector<char> buffer;
    int code = 0;
    for (;;) {
        unsigned char word[4];
        const int four = 4;
        if (itmlec(&from, word, &four, &e)) {
            if (e == 3 && itmvde(&to, &e) == 0) break;
            code = 1;
            break;
        }
        const std::uint32_t len = host::load_be32(word);
        if (len > buffer.size()) {
            if (len > sessrply::kMaxItemRecord) {
                code = 36;
                break;
            }
            buffer.resize(len);
        }
        const int n = int(len);
        if (itmlec(&from, buffer.data(), &n, &e) || itmecr(&to, word, &four, &e) ||
            itmecr(&to, buffer.data(), &n, &e)) {
            code = 1;
            break;
        }
    }
    itmclo(&from, &e);
    itmclo(&to, &e);
    return code ? host::fail(ier, code) : host::kOk;
}

int rdcain(const char* ddname, const char* recnam, const int* options, const char* ddnmdl,
           const char* mdlnam, int* ier, std::size_t ddname_len, std::size_t recnam_len,
           std::size_t ddnmdl_len, std::size_t mdlnam_len) {
    *ier = 0;
    auto& co1 = rdrco1();
    const bool trace = sessrply::tracing(sessrply::kCaptureTrace);
    const auto done = [&](int code) {
        if (trace) {
            sessrply::trace_line("RDCAIN", code == 0 || code == 14 ? "CAPTURE INITIALIZATION: OK"
                                                                   : "CAPTURE INITIALIZATION: PB");
            if (code != 0 && code != 14) sessrply::trace_ier("RDCAIN", code);
        }
        *ier = code;
        return code == 0 || code == 14 ? host::kOk : host::kFailed;
    };
    if (co1.state != 0) return done(12);
    host::copy_out({ddname, ddname_len}, co1.capture_dd, 8);
    host::copy_out({recnam, recnam_len}, co1.record, 80);
    host::copy_out({ddnmdl, ddnmdl_len}, co1.capture_model_dd, 8);
    host::copy_out({mdlnam, mdlnam_len}, co1.capture_model, 80);
    co1.capture_option1 = options[0];
    co1.capture_option2 = options[1];
    const char* dd = co1.capture_dd;
    const char* rec = co1.record;
    int e = 0;
    if (rdmope(dd, &e, 8)) return done(sessrply::capture_start_code(e));

    bool created = false;
    const auto failed = [&](int code) {
        if (created) sessrply::drop_capture_record(dd, rec);
        else sessrply::close_capture_file(dd);
        return done(code);
    };
    int roll = 0;
    mrcqrol(&roll);
    const int mode = roll != 0 ? 3 : 2;
    const int success = roll != 0 ? 14 : 0;

    // The record: made, or the one under its name replaced when it is a replay's or may be.
    const int op = 1;
    char comment[80];
    int made = sessrply::make_capture_record(dd, rec, mode);
    const bool first_attempt = made == 0;
    if (made == 2) {
        if (rdmcom(dd, &op, rec, comment, &e, 8, 80, 80)) return failed(sessrply::capture_start_code(e));
        if (std::string_view(comment + 2, 6) != "REPLAY" && co1.capture_option2 != 1) return failed(3);
        if (gifdel(dd, rec, &e, 8, 80)) return failed(e == 225 || e == 209 ? 13 : 2);
        if (rdmope(dd, &e, 8)) return failed(sessrply::capture_start_code(e));
        made = sessrply::make_capture_record(dd, rec, mode);
    }
    if (made != 0) return failed(sessrply::capture_start_code(made));
    created = true;
    if (rdmcom(dd, &op, rec, comment, &e, 8, 80, 80)) return failed(sessrply::capture_start_code(e));
    if (options[2] == 1 && first_attempt) {
        comment[30] = '1';
        if (itmcom(dd, rec, comment, &e, 8, 80, 80)) return failed(sessrply::capture_start_code(e));
    }

    // Configuration data and the hardware and software lines.
    int ints[3];
    char version[20], level[20], product[16];
    if (rdrcda(ints, version, level, product, co1.project_file, &e, 20, 20, 16, 80)) return failed(11);
    co1.save_flag = co1.capture_option1 == 1 ? 'Y' : 'N';
    const int zero = 0;
    if (rdmwcd(dd, rec, &zero, ints, version, level, product, &co1.save_flag, &e, 8, 80, 20, 20, 16, 1))
        return failed(sessrply::capture_start_code(e));
    char hwsw[5][20];
    int count = 0;
    if (rdrhse(&hwsw[0][0], &count, &e, 20)) return failed(11);
    if (rdmwhs(dd, rec, &zero, &count, &hwsw[0][0], &e, 8, 80, 20))
        return failed(sessrply::capture_start_code(e));

    if (co1.capture_option1 == 1) {
        if (const int c = sessrply::copy_model_library()) return failed(7 + c);
        rdcpon();
    }

    // The capture model, read and made the current model.
    const char* mdd = co1.capture_model_dd;
    bool allocated_before = false;
    if (gifall("MODEL   ", mdd, "3", &e, 8, 8, 1)) {
        if (e != 228) return failed(4);
        allocated_before = true;
    }
    const int slot = 1;
    if (gimrea(&slot, mdd, co1.capture_model, &zero, &zero, &e, 8, 80) || gimtas(&slot, &e)) {
        const int code = e == 203 || e == 204 ? 7 : e == 1994 ? 6 : 5;
        if (!allocated_before) gifres(mdd, &e, 8);
        return failed(code);
    }
    if (!allocated_before && gifres(mdd, &e, 8)) return failed(4);

    char refs[4][80];
    const int kind = 0;
    count = 4;
    if (rdrexr(&kind, co1.capture_model, &refs[0][0], &count, &e, 80, 80)) return failed(11);
    if (rdmwer(dd, rec, &zero, &count, &refs[0][0], &e, 8, 80, 80))
        return failed(sessrply::capture_start_code(e));

    rdrtrc();
    rdcicm();
    co1.state = options[2] == 1 ? 4 : 1;
    rdrco3().captured = 0;
    co1.last_record_interaction = 0;
    return done(success);
}

int rdcare(int* ier) {
    *ier = 0;
    auto& co1 = rdrco1();
    int code = 0;
    if (co1.state != 3) {
        code = 3;
    } else {
        int e = 0;
        const int status = 0;
        if (rdmwri(co1.replay_dd, co1.record, &status, &e, 8, 80)) {
            code = e == 703 ? 1 : e == 1 || e == 704 ? 2 : 3;
        } else {
            std::memcpy(co1.record, co1.second_record, 80);
            co1.state = 1;
            co1.replay_stop = 3;
            rdcsrm();
        }
    }
    if (sessrply::tracing(sessrply::kCaptureTrace)) {
        sessrply::trace_line("RDCARE", code ? "CAPTURE RESTART: PB" : "CAPTURE RESTART: OK");
        if (code) sessrply::trace_ier("RDCARE", code);
    }
    return code ? host::fail(ier, code) : host::kOk;
}

int rdcast(const int* keep, int* ier) {
    *ier = 0;
    auto& co1 = rdrco1();
    char version[20], level[20], product[16];
    host::pad(version, sizeof version);
    host::pad(level, sizeof level);
    host::pad(product, sizeof product);
    int code = 0;
    if (co1.state != 1 && co1.recorder_mode != 4) {
        code = 1;  // nothing being captured: the record named belongs to a finished capture
    } else {
        rdcscm();
        co1.state = 0;
        if (co1.capture_option1 == 1) rdcpof();
        const char* dd = co1.capture_dd;
        int e = 0;
        const int op = 1, status = 0;
        if (co1.last_record_interaction == 0 ||
            rdmwcd(dd, co1.record, &op, &co1.last_record_interaction, version, level, product,
                   &co1.save_flag, &e, 8, 80, 20, 20, 16, 1) ||
            rdmwri(dd, co1.record, &status, &e, 8, 80) || rdmclo(dd, &e, 8) ||
            (*keep == 0 && gifdel(dd, co1.record, &e, 8, 80))) {
            code = 2;
            sessrply::drop_capture_record(dd, co1.record);
        } else if (*keep == 0) {
            host::pad(co1.record, sizeof co1.record);
        }
    }
    if (sessrply::tracing(sessrply::kCaptureTrace)) {
        sessrply::trace_line("RDCAST", code ? "CAPTURE STOP: PB" : "CAPTURE STOP: OK");
        if (code) sessrply::trace_ier("RDCAST", code);
    }
    return code ? host::fail(ier, code) : host::kOk;
}

}  // extern "C"
