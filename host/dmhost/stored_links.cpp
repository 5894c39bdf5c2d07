// The links of stored objects that the host's link reader gives, kept per object and kind.
#include "host/dmhost/stored_links.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "host/callconv.h"
#include "host/journal/journal.h"

namespace {

using Key = std::tuple<std::string, std::string, std::string, std::string>;

struct LinksOfObjects {
    std::map<Key, std::vector<host::dmlinks::Link>> links;
    std::vector<host::dmlinks::Link> kept;  // the traversal dmbrex began
    bool open = false;
    int reported = 0;  // what dmv142 reports
};
LinksOfObjects& links_state() {
    static LinksOfObjects s;
    return s;
}

Key key_of(std::string_view coid, std::string_view compid, std::string_view table, std::string_view kind) {
    return {std::string(host::rtrim(coid.substr(0, 8))), std::string(host::rtrim(compid.substr(0, 8))),
            std::string(host::rtrim(table.substr(0, 18))), std::string(host::rtrim(kind.substr(0, 8)))};
}

void put(const std::string& s, char* out, std::size_t n) { host::copy_out(s, out, n); }

}  // namespace

extern "C" {

int dmbrex(const char* coid, const char* compid, const char* table, const char* kind, int* count, void*, int* ier,
           std::size_t coid_len, std::size_t compid_len, std::size_t table_len, std::size_t kind_len) {
    *count = 0;
    if (int e = host::journal::enter("DMBREX")) return host::fail(ier, e);
    LinksOfObjects& s = links_state();
    const auto it = s.links.find(key_of({coid, coid_len}, {compid, compid_len}, {table, table_len}, {kind, kind_len}));
    s.kept = it == s.links.end() ? std::vector<host::dmlinks::Link>{} : it->second;
    s.open = true;
    *count = int(s.kept.size());
    return host::succeed(ier);
}

int dmlrex(const int*, const int* number, char* f1, char* f2, char* f3, char* f4, char* f5, char* f6, char* name1,
           char* name2, int* value, short* value16, char* text, char* bytes96, int* ier, std::size_t f1_len,
           std::size_t f2_len, std::size_t f3_len, std::size_t f4_len, std::size_t f5_len, std::size_t f6_len,
           std::size_t name1_len, std::size_t name2_len, std::size_t text_len, std::size_t bytes_len) {
    if (int e = host::journal::enter("DMLREX")) return host::fail(ier, e);
    const LinksOfObjects& s = links_state();
    if (*number < 1 || std::size_t(*number) > s.kept.size()) return *ier = 1, 1;
    const host::dmlinks::Link& l = s.kept[std::size_t(*number - 1)];
    char* fields[6] = {f1, f2, f3, f4, f5, f6};
    const std::size_t lens[6] = {f1_len, f2_len, f3_len, f4_len, f5_len, f6_len};
    for (int i = 0; i < 6; ++i) put(l.fields[std::size_t(i)], fields[i], std::min<std::size_t>(lens[i], 8));
    put(l.name1, name1, std::min<std::size_t>(name1_len, 27));
    put(l.name2, name2, std::min<std::size_t>(name2_len, 27));
    *value = l.value;
    *value16 = l.value16;
    put(l.text, text, std::min<std::size_t>(text_len, 256));
    std::memset(bytes96, 0, std::min<std::size_t>(bytes_len, 96));
    std::memcpy(bytes96, l.bytes.data(), std::min({l.bytes.size(), bytes_len, std::size_t(96)}));
    return host::succeed(ier);
}

int dmdtex() {
    host::journal::enter("DMDTEX");
    links_state().kept.clear();
    links_state().open = false;
    return 0;
}

int dmv142(void*, const int* words, int* value, int* ier) {
    *value = 0;
    if (int e = host::journal::enter("DMV142", std::to_string(*words))) return host::fail(ier, e);
    *value = links_state().reported;
    return host::succeed(ier);
}

}  // extern "C"

namespace host::dmlinks {

void set_links(std::string_view coid, std::string_view compid, std::string_view table, std::string_view kind,
               std::vector<Link> links) {
    links_state().links[key_of(coid, compid, table, kind)] = std::move(links);
}

void reset() { links_state() = LinksOfObjects{}; }

void set_links_value(int value) { links_state().reported = value; }

bool traversal_open() { return links_state().open; }

}  // namespace host::dmlinks
