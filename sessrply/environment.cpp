// The description of the environment a session runs in: hardware and software lines and the
// configuration data.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/capture/capture.h"
#include "host/capture/recorder.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/strings/strings.h"
#include "sessrply/areas.h"
#include "sessrply/sessrply.h"

namespace {

constexpr int kTrace = 4;
constexpr std::array<std::string_view, 8> kOsNames{"",    "MVS",     "CMS",   "MVS/XA",
                                                   "AIX", "MVS/ESA", "VM/XA", "RESERVED"};

// "(I4)": right-justified, "****" when it does not fit.
void put_i4(char* dst, int v) {
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%4d", v);
    if (n != 4) std::memcpy(dst, "****", 4);
    else std::memcpy(dst, buf, 4);
}

// "(I4)" read back; 0 for a field that holds no number.
int get_i4(std::string_view field) {
    const std::string_view t = host::trim(field);
    if (t.empty()) return 0;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size()) return 0;
    int v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return 0;
        v = v * 10 + (t[i] - '0');
    }
    return t[0] == '-' ? -v : v;
}

void put(char* line, std::size_t at, std::string_view text) {
    std::memcpy(line + at, text.data(), std::min(text.size(), std::size_t(20) - at));
}

}  // namespace

extern "C" {

int rdccdh(char* description, int* count, int* ier, std::size_t description_len) {
    *ier = 0;
    char v1[20], v2[20], v3[32], a[4], b[1], c[3], d[4], e[8], type[4], text[32], further[12];
    int os = 0, code = 0;
    unsigned char item[8] = {};
    const int item_no = 1, item_len = 8;
    if (mntver(v1, v2, v3, &code, 20, 20, 32) || mntsco(a, b, c, d, e, &code, 4, 1, 3, 4, 8) ||
        mntmac(type, &os, text, further, &code, 4, 32, 12) ||
        rdcinf(&item_no, &item_len, item, &code)) {
        if (sessrply::tracing(kTrace)) sessrply::trace_ier("RDCCDH", code);
        return host::fail(ier, 1);
    }
    // Lines 1 to 7 and the first 8 characters of line 8; characters 149 to 160 stay as they were.
    std::array<char, 160> out;
    std::memcpy(out.data(), description, std::min<std::size_t>(description_len, 160));
    std::memset(out.data(), ' ', 148);
    std::memcpy(&out[0], v1, 20);
    std::memcpy(&out[20], v2, 20);
    const int one = 1, eight = 8, four = 4;
    int pos = 0;
    crcind(e, &eight, "V", &one, &pos, 8, 1);
    const bool phigs = pos > 0;
    char* l3 = &out[40];
    const std::size_t at = phigs ? 6 : 5;
    put(l3, 0, phigs ? "PHIGS " : "5080 ");
    put(l3, at, std::string_view(c, 3));
    put(l3, at + 4, std::string_view(a, 4));
    char* l4 = &out[60];
    put(l4, 0, std::string_view(type, 4));
    if (os >= 1 && os <= 8) put(l4, 5, kOsNames[std::size_t(os - 1)]);
    int err = 0;
    crctas(e, &eight, &out[80], &eight, &err, 8, 8);
    std::memcpy(&out[100], text + (phigs ? 7 : 12), 20);
    crctas(d, &four, &out[120], &four, &err, 4, 4);
    put_i4(&out[140], std::int32_t(host::load_be32(item)) / 128);
    put_i4(&out[144], std::int32_t(host::load_be32(item + 4)) / 128);
    host::copy_out(std::string_view(out.data(), 160), description, description_len);
    *count = 8;
    return host::kOk;
}

int rdrhse(char* lines, int* count, int* ier, std::size_t line_len) {
    char description[160];
    host::pad(description, sizeof description);
    int n = 0;
    if (rdccdh(description, &n, ier, sizeof description)) {
        if (sessrply::tracing(kTrace)) sessrply::trace_ier("RDRHSE", *ier);
        return host::fail(ier, 1);
    }
    for (std::size_t i = 0; i < 5; ++i)
        host::copy_out(std::string_view(description + 40 + 20 * i, 20), lines + i * line_len, line_len);
    *count = 5;
    return host::succeed(ier);
}

int rdrcda(int* ints, char* version, char* level, char* product, char* project, int* ier,
           std::size_t version_len, std::size_t level_len, std::size_t product_len,
           std::size_t project_len) {
    ints[0] = ints[1] = ints[2] = 0;
    host::pad(version, version_len);
    host::pad(level, level_len);
    host::pad(product, product_len);
    host::pad(project, project_len);
    char description[160];
    host::pad(description, sizeof description);
    int n = 0;
    char dsname[44], disposition[6];
    if (rdccdh(description, &n, ier, sizeof description) ||
        dsnamb("PRJ     ", dsname, disposition, ier, 8, 44, 6)) {
        if (sessrply::tracing(kTrace)) sessrply::trace_ier("RDRCDA", *ier);
        return host::fail(ier, 1);
    }
    ints[1] = get_i4({description + 140, 4});
    ints[2] = get_i4({description + 144, 4});
    host::copy_out({description, 20}, version, version_len);
    host::copy_out("V2R1GA", level, level_len);
    const std::string_view tail(description + 24, 16);
    host::copy_out(host::rtrim(tail) == "DIRECTORY" ? "DIRECTORY" : "VELKA", product, product_len);
    host::copy_out({dsname, 44}, project, project_len);
    return host::succeed(ier);
}

}  // extern "C"

namespace {

// "(I5)", "*****" when it does not fit.
void put_i5(char* dst, long long v) {
    char buf[24];
    const int n = std::snprintf(buf, sizeof buf, "%5lld", v);
    std::memcpy(dst, n == 5 ? buf : "*****", 5);
}

int exr_fail(const char* step, int code, int* ier) {
    if (sessrply::tracing(kTrace))
        sessrply::trace_line("RDREXR", std::string(step) + " = " + std::to_string(code));
    return host::fail(ier, 1);
}

}  // namespace

extern "C" int rdrexr(const int* kind, const char* model, char* lines, int* count, int* ier,
                      std::size_t model_len, std::size_t line_len) {
    *ier = 0;
    const auto& co1 = sessrply::rdrco1();
    const int needed = *kind == 0 || co1.replay_options[2] == 1 ? 4 : 2;
    if (*count < needed || line_len < 80) return host::fail(ier, 1);
    for (int i = 0; i < *count; ++i) host::pad(lines + std::size_t(i) * line_len, line_len);
    char* l1 = lines;
    char* l2 = lines + line_len;
    char* l3 = lines + 2 * line_len;
    char* l4 = lines + 3 * line_len;
    char dsname[44], disposition[6];
    int code = 0;
    if (*kind != 0) {
        if (gifdsn("RECORD  ", co1.replay_dd, dsname, disposition, &code, 8, 8, 44, 6))
            return exr_fail("GIFDSN: IER2", code, ier);
        std::memcpy(l1, dsname, 44);
        std::memcpy(l2, co1.record, 80);
        if (needed == 4) {
            if (gifdsn("MODEL   ", co1.replay_model_dd, dsname, disposition, &code, 8, 8, 44, 6))
                return exr_fail("GIFDSN: IER2", code, ier);
            std::memcpy(l3, dsname, 44);
            std::memcpy(l4, co1.replay_model, 80);
        }
        *count = needed;
        return host::kOk;
    }
    const char* dd = co1.capture_model_dd;
    if (gifdsn("MODEL   ", dd, dsname, disposition, &code, 8, 8, 44, 6))
        return exr_fail("GIFDSN: IER2", code, ier);
    std::memcpy(l1, dsname, 44);
    std::memcpy(l1 + 44, dd, 8);
    host::copy_out(std::string_view(model, model_len), l2, 80);
    if (gimver(dd, model, l3, l3 + 8, l3 + 16, l3 + 24, l3 + 44, &code, 8, model_len, 8, 8, 8, 20, 20))
        return exr_fail("GIMVER: IER3", code, ier);
    bool allocated_before = false;
    if (gifall("MODEL   ", dd, "3", &code, 8, 8, 1)) {
        if (code != 228) return exr_fail("GIFALL-GIFRES: IER5", code, ier);
        allocated_before = true;
    }
    const host::model::Model* m = host::model::slot(host::model::current());
    if (!m) {
        if (!allocated_before) gifres(dd, &code, 8);
        return exr_fail("MODSIZ: IER4", 1, ier);
    }
    put_i5(l3 + 64, m->g(host::model::ges::kIndexUsed) - 1);
    put_i5(l3 + 69, m->g(host::model::ges::kDataUsed) - 1);
    if (!allocated_before && gifres(dd, &code, 8)) return exr_fail("GIFALL-GIFRES: IER5", code, ier);
    std::memcpy(l4, co1.project_file, 80);
    *count = 4;
    return host::kOk;
}
