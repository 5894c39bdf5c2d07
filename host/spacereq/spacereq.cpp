// The host's space-request services: current project, volume arithmetic, propagation log, space
// maps and the model-layer services of the volume update.
#include "host/spacereq/spacereq.h"

#include "host/spacereq/part_writing.h"
#include "host/spacereq/tasks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace host::spacereq {
namespace {

struct State {
    std::string project_id, project_env;
    std::string log_path;
    bool log_open = false;
    std::vector<std::string> lines;
};
State& st() {
    static State s;
    return s;
}

std::string_view field(const char* p, std::size_t n) { return {p, n}; }

void append_line(const std::string& line) {
    State& s = st();
    s.lines.push_back(line);
    if (!s.log_open) return;
    std::ofstream out(s.log_path, std::ios::app);
    out << line << '\n';
}

std::string numbers(const double* v) {
    std::ostringstream o;
    for (int k = 0; k < 6; ++k) o << (k ? " " : "") << v[k];
    return o.str();
}

constexpr std::size_t kHead = 2, kSizeBytes = 8, kCellBytes = 24;
using Cell = std::array<int, 6>;

// The cells of a map, or false when the map is damaged.
bool read_map(const unsigned char* b, std::size_t capacity, double* size, std::set<Cell>* cells) {
    const std::size_t n = load_be16(b);
    if (n == 0) {
        *size = 0;
        return true;
    }
    if (n < kSizeBytes || (n - kSizeBytes) % kCellBytes != 0 || kHead + n > capacity) return false;
    *size = load_be_f64(b + kHead);
    for (std::size_t off = kHead + kSizeBytes; off < kHead + n; off += kCellBytes) {
        Cell c;
        for (std::size_t k = 0; k < 6; ++k) c[k] = int(load_be32(b + off + 4 * k));
        cells->insert(c);
    }
    return true;
}

bool write_map(unsigned char* b, std::size_t capacity, double size, const std::set<Cell>& cells) {
    const std::size_t n = kSizeBytes + kCellBytes * cells.size();
    if (kHead + n > capacity || n > 0x7FFF) return false;
    store_be16(b, std::uint16_t(n));
    store_be64(b + kHead, std::bit_cast<std::uint64_t>(size));
    std::size_t off = kHead + kSizeBytes;
    for (const Cell& c : cells) {
        for (std::size_t k = 0; k < 6; ++k) store_be32(b + off + 4 * k, std::uint32_t(c[k]));
        off += kCellBytes;
    }
    return true;
}

double declared_cell_size() {
    static const char key[] = "VLKQLMA.CSB_VOXEL_SIZE";
    const int key_len = int(sizeof key - 1), cap = 64;
    char value[64];
    int len = 0, ier = 0;
    std::memset(value, ' ', sizeof value);
    if (g7aquv(key, &key_len, "STRING", value, &cap, &len, &ier, sizeof key - 1, 6, sizeof value) || len <= 0)
        return 20.0;
    char* end = nullptr;
    const std::string text(value, std::size_t(std::min(len, cap)));
    const double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? 20.0 : v;
}

}  // namespace

void set_project(std::string_view id, std::string_view env) {
    st().project_id = std::string(id);
    st().project_env = std::string(env);
}
const std::vector<std::string>& log_lines() { return st().lines; }
std::vector<std::vector<int>> map_cells(const void* buffer) {
    double size = 0;
    std::set<Cell> cells;
    std::vector<std::vector<int>> out;
    if (!read_map(static_cast<const unsigned char*>(buffer), 32770, &size, &cells)) return out;
    for (const Cell& c : cells) out.emplace_back(c.begin(), c.end());
    return out;
}
void reset() {
    st() = State{};
    reset_part_writing();
    set_master_tables("", "", 0);
}

}  // namespace host::spacereq

namespace sr = host::spacereq;

extern "C" {

int csbrpid(char* id, char* env, int* ier, std::size_t id_len, std::size_t env_len) {
    if (int e = host::journal::enter("CSBRPID")) return host::fail(ier, e);
    if (sr::st().project_env.empty()) return host::fail(ier, sr::kNoProject);
    host::copy_out(sr::st().project_id, id, id_len);
    host::copy_out(sr::st().project_env, env, env_len);
    return host::succeed(ier);
}

int csbu2v(const double* a, const double* b, double* r, int* ier) {
    if (int e = host::journal::enter("CSBU2V")) return host::fail(ier, e);
    double out[6];
    for (int k = 0; k < 6; k += 2) {
        out[k] = std::min(a[k], b[k]);
        out[k + 1] = std::max(a[k + 1], b[k + 1]);
    }
    std::memcpy(r, out, sizeof out);
    return host::succeed(ier);
}

int csbvtop(const double* v, double* low, double* high, int* ier) {
    if (int e = host::journal::enter("CSBVTOP")) return host::fail(ier, e);
    for (int k = 0; k < 3; ++k) {
        low[k] = v[2 * k];
        high[k] = v[2 * k + 1];
    }
    return host::succeed(ier);
}

int csbptov(const double* low, const double* high, double* v, int* ier) {
    if (int e = host::journal::enter("CSBPTOV")) return host::fail(ier, e);
    for (int k = 0; k < 3; ++k) {
        v[2 * k] = low[k];
        v[2 * k + 1] = high[k];
    }
    return host::succeed(ier);
}

int csbtrvl(const double* low, const double* high, const double* t, double* new_low, double* new_high, int* ier) {
    if (int e = host::journal::enter("CSBTRVL")) return host::fail(ier, e);
    for (int k = 0; k < 12; ++k)
        if (!std::isfinite(t[k])) return host::fail(ier, 1);
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (int c = 0; c < 8; ++c) {
        const double p[3] = {(c & 1) ? high[0] : low[0], (c & 2) ? high[1] : low[1], (c & 4) ? high[2] : low[2]};
        for (int r = 0; r < 3; ++r) {
            const double q = t[3 * r] * p[0] + t[3 * r + 1] * p[1] + t[3 * r + 2] * p[2] + t[9 + r];
            lo[r] = std::min(lo[r], q);
            hi[r] = std::max(hi[r], q);
        }
    }
    std::memcpy(new_low, lo, sizeof lo);
    std::memcpy(new_high, hi, sizeof hi);
    return host::succeed(ier);
}

int csbchkv(double* v, double* checked) {
    host::journal::enter("CSBCHKV");
    for (int k = 0; k < 6; k += 2)
        if (v[k] > v[k + 1]) std::swap(v[k], v[k + 1]);
    if (checked != v) std::memcpy(checked, v, 6 * sizeof(double));
    return 0;
}

int csbelog(const char* routine, const char* text, int* code, const int* routine_len, const int* text_len,
            std::size_t routine_size, std::size_t text_size) {
    const std::string_view name = host::rtrim(
        sr::field(routine, std::min<std::size_t>(routine_size, std::size_t(std::max(*routine_len, 0)))));
    const std::string_view body = sr::field(text, std::min<std::size_t>(text_size, std::size_t(std::max(*text_len, 0))));
    if (int e = host::journal::enter("CSBELOG", name)) {
        *code = e;
        return 1;
    }
    if (name == "INFO_LOG" && *code == 98765) {
        sr::State& s = sr::st();
        s.log_path = std::string(host::rtrim(body));
        std::ofstream out(s.log_path, std::ios::app);
        s.log_open = bool(out);
        *code = s.log_open ? 0 : int(s.log_path.size());
        return 0;
    }
    sr::append_line(std::string(name) + " " + std::string(host::rtrim(body)) + " CODE=" + std::to_string(*code));
    return 0;
}

int csbvtra(const int* verbose, const char* routine, const char* text, const double* values, std::size_t routine_len,
            std::size_t text_len) {
    host::journal::enter("CSBVTRA");
    const std::string line = std::string(host::rtrim(sr::field(routine, routine_len))) + " " +
                             std::string(host::rtrim(sr::field(text, text_len))) + " " + sr::numbers(values);
    sr::append_line(line);
    if (*verbose) std::cout << line << '\n';
    return 0;
}

int dm3dmp(const int* model, const int* ws, void* buffer, int* ier, const int* words) {
    if (int e = host::journal::enter("DM3DMP")) return host::fail(ier, e);
    auto* b = static_cast<unsigned char*>(buffer);
    const std::size_t capacity = std::size_t(std::max(*words, 1)) * 2;
    host::store_be16(b, 0);
    const host::model::Model* m = host::model::slot(*model);
    const double size = sr::declared_cell_size();
    if (!m || !(size > 0)) return host::fail(ier, sr::kNoMap);
    std::set<sr::Cell> cells;
    for (const auto& box : host::model::element_boxes(*m, *ws)) {
        sr::Cell c;
        for (std::size_t k = 0; k < 3; ++k) {
            const double lo = std::floor(box[k] / size), hi = std::floor(box[k + 3] / size);
            if (!(std::fabs(lo) < 2e9 && std::fabs(hi) < 2e9)) return host::fail(ier, sr::kMapTooLarge);
            c[2 * k] = int(lo);
            c[2 * k + 1] = int(hi);
        }
        cells.insert(c);
    }
    if (!sr::write_map(b, capacity, size, cells)) {
        host::store_be16(b, 0);
        return host::fail(ier, sr::kMapTooLarge);
    }
    return host::succeed(ier);
}

int dmdmun(void* result, const void* read, int* ier, const int* result_words, const int* read_words) {
    if (int e = host::journal::enter("DMDMUN")) return host::fail(ier, e);
    auto* r = static_cast<unsigned char*>(result);
    const std::size_t rcap = std::size_t(std::max(*result_words, 1)) * 2;
    const std::size_t dcap = std::size_t(std::max(*read_words, 1)) * 2;
    double rs = 0, ds = 0;
    std::set<sr::Cell> cells;
    if (!sr::read_map(r, rcap, &rs, &cells) || !sr::read_map(static_cast<const unsigned char*>(read), dcap, &ds, &cells))
        return host::fail(ier, sr::kBadMap);
    if (host::load_be16(read) == 0) return host::succeed(ier);
    if (host::load_be16(r) != 0 && rs != ds) return host::fail(ier, sr::kBadMap);
    if (!sr::write_map(r, rcap, ds, cells)) return host::fail(ier, sr::kMapTooLarge);
    return host::succeed(ier);
}

int ldmqdb(const int*, const char*, int* out, char* name, int* ier, std::size_t, std::size_t name_len) {
    if (int e = host::journal::enter("LDMQDB")) return host::fail(ier, e);
    *out = 0;
    host::copy_out("VLKDBMS", name, name_len);
    return host::succeed(ier);
}

int gunmod(const double* factor, int* out, int* ier) {
    *out = 0;
    if (int e = host::journal::enter("GUNMOD")) return host::fail(ier, e);
    const int n = host::model::current();
    return gicuni(&n, factor, ier);
}

int ofmddn(const int*, const char*, const int* len, const char* name, char* logical, char* text, char* path, int* ier,
           std::size_t, std::size_t name_len, std::size_t logical_len, std::size_t text_len, std::size_t path_len) {
    host::pad(logical, logical_len);
    host::pad(text, text_len);
    host::pad(path, path_len);
    if (int e = host::journal::enter("OFMDDN")) return host::fail(ier, e);
    if (*len < 1 || std::size_t(*len) > std::min<std::size_t>(name_len, logical_len + path_len))
        return host::fail(ier, 1);
    const std::string_view whole(name, std::size_t(*len));
    host::copy_out(whole.substr(0, std::min(whole.size(), logical_len)), logical, logical_len);
    if (whole.size() > logical_len) host::copy_out(whole.substr(logical_len), path, path_len);
    return host::succeed(ier);
}

}  // extern "C"
