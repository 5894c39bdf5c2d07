// Codes of stored data and the translations between page codes; tests set what the host has.
#include "host/dmhost/code_pages.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

namespace {

struct CodeState {
    host::dm::Codes machine, storage;
    std::map<std::pair<int, int>, std::array<unsigned char, 256>> tables;
};

CodeState& codes() {
    static CodeState s;
    return s;
}

}  // namespace

namespace host::dm {

void set_machine_codes(Codes c) { codes().machine = c; }
void set_storage_codes(Codes c) { codes().storage = c; }
void set_translation(int from, int to, const std::array<unsigned char, 256>& table) {
    codes().tables[{from, to}] = table;
}
void reset_code_pages() { codes() = CodeState{}; }

}  // namespace host::dm

extern "C" {

int orrcdp(int* page, int* fl, int* order, int* ier) {
    if (int e = host::journal::enter("ORRCDP")) return host::fail(ier, e);
    const host::dm::Codes& m = codes().machine;
    *page = m.page;
    *fl = m.fl;
    *order = m.order;
    return host::succeed(ier);
}

int orcptr(const int* direction, int* page, int* fl, int* order, int* convert, int* spage, int* sfloat,
           int* sorder, int* ier) {
    *convert = 0;
    if (int e = host::journal::enter("ORCPTR")) return host::fail(ier, e);
    const host::dm::Codes& m = codes().machine;
    if (*direction == 1) {
        *spage = m.page;
        *sfloat = m.fl;
        *sorder = m.order;
        *convert = *page != m.page ? 1 : 0;
        return host::succeed(ier);
    }
    if (*direction != 2) return host::fail(ier, 1);
    const host::dm::Codes& s = codes().storage;
    *page = m.page;
    *fl = m.fl;
    *order = m.order;
    *spage = s.page;
    *sfloat = s.fl;
    *sorder = s.order;
    *convert = s.page != m.page ? 1 : 0;
    return host::succeed(ier);
}

int trctab(const int* from, const int* to, unsigned char* table, int* ier, std::size_t table_len) {
    if (int e = host::journal::enter("TRCTAB")) return host::fail(ier, e);
    const auto it = codes().tables.find({*from, *to});
    if (it == codes().tables.end() || table_len < 256)
        return *ier = host::post_error(host::dm::kNoTranslation, {}, {*from, *to}), 1;
    std::memcpy(table, it->second.data(), 256);
    return host::succeed(ier);
}

int trctrc(const unsigned char* table, const char* in, char* out, const int* n, int* ier, std::size_t table_len,
           std::size_t in_len, std::size_t out_len) {
    if (int e = host::journal::enter("TRCTRC")) return host::fail(ier, e);
    if (*n < 0 || table_len < 256 || std::size_t(*n) > std::min(in_len, out_len)) return host::fail(ier, 1);
    for (int i = 0; i < *n; ++i) out[i] = char(table[static_cast<unsigned char>(in[i])]);
    return host::succeed(ier);
}

int cvtcrc(const int* from, const int* to, char* text, const int* n, int* ier, std::size_t text_len) {
    if (int e = host::journal::enter("CVTCRC")) return host::fail(ier, e);
    const auto it = codes().tables.find({*from, *to});
    if (it == codes().tables.end()) return *ier = host::post_error(host::dm::kNoTranslation, {}, {*from, *to}), 1;
    if (*n < 0 || std::size_t(*n) > text_len) return host::fail(ier, 1);
    for (int i = 0; i < *n; ++i) text[i] = char(it->second[static_cast<unsigned char>(text[i])]);
    return host::succeed(ier);
}

int crceas(const char* in, char* out, const int* n, int* err, std::size_t in_len, std::size_t out_len) {
    if (int e = host::journal::enter("CRCEAS")) return *err = e, 1;
    const auto it = codes().tables.find({host::dm::kEbcdic, codes().machine.page});
    if (it == codes().tables.end() || *n < 0 || std::size_t(*n) > std::min(in_len, out_len)) return *err = 1, 1;
    for (int i = 0; i < *n; ++i) out[i] = char(it->second[static_cast<unsigned char>(in[i])]);
    *err = 0;
    return 0;
}

}  // extern "C"
