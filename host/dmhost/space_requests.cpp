// The space-request session's sizes, declarations and current partial assembly, the product
// structure's stored versions, and the nickname normalisation, as the model
// writes ask for them. Tests set what they answer.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace {

struct VersionQuery {
    std::vector<std::string> ids;
    std::size_t next = 0;
};

struct SpaceState {
    std::map<int, double> sizes;
    std::map<std::string, std::string, std::less<>> declarations;
    std::string p1, p2, current;
    std::map<std::string, std::vector<std::string>, std::less<>> versions;
    std::map<std::string, VersionQuery, std::less<>> queries;
    int queries_opened = 0;
    std::map<std::string, int, std::less<>> links;         // by the part's COID: the link flag
    std::map<std::string, int, std::less<>> link_queries;  // open, with the flag they answer
    std::map<std::pair<int, std::string>, std::vector<std::string>> relations;  // by object and relation
    std::vector<std::string> skipped;  // model references g7mqry answers 1 for
    std::string noted;
};

SpaceState& space_st() {
    static SpaceState s;
    return s;
}

std::string space_field(const char* p, std::size_t n) { return std::string(host::rtrim(std::string_view(p, n))); }

// A failure of a query routine, as the front end reports one: the code in the first area.
int query_failure(void* pair, int code) {
    host::store_be32(static_cast<unsigned char*>(pair) + 8, std::uint32_t(code));
    return 1;
}

}  // namespace

namespace host::dm {

void set_model_size(int reference, double size) { space_st().sizes[reference] = size; }
void set_space_declaration(std::string_view name, std::string_view value) {
    space_st().declarations[std::string(name)] = std::string(value);
}
void set_partial_assembly(std::string_view p1, std::string_view p2, std::string_view current) {
    space_st().p1 = p1;
    space_st().p2 = p2;
    space_st().current = current;
}
void set_versions(std::string_view compid, std::vector<std::string> ids) {
    space_st().versions[std::string(compid)] = std::move(ids);
}
const std::string& noted_component() { return space_st().noted; }

void set_part_link(std::string_view coid, int flag) { space_st().links[std::string(coid)] = flag; }
void set_relation_rows(int object, std::string_view relation, std::vector<std::string> rows) {
    space_st().relations[{object, std::string(relation)}] = std::move(rows);
}
void set_skipped_reference(std::string_view reference) { space_st().skipped.emplace_back(reference); }
void reset_space_requests() { space_st() = SpaceState{}; }

}  // namespace host::dm

extern "C" {

int csbreft(const int* reference, int*, double* size, int* ier) {
    if (int e = host::journal::enter("CSBREFT")) return host::fail(ier, e);
    const auto it = space_st().sizes.find(*reference);
    if (it != space_st().sizes.end()) {
        *size = it->second;
        return host::succeed(ier);
    }
    // A model of the table without a size of its own: that of its file image, in 8-byte words.
    const host::model::Model* m = host::model::slot(*reference);
    if (!m) return host::fail(ier, 1);
    *size = double((host::model::image(*m).size() + 7) / 8);
    return host::succeed(ier);
}

int csbrdec(const char* name, const int* len, const int*, char* value, int* indicator, int* ier,
            std::size_t name_size, std::size_t value_size) {
    const std::string n = space_field(name, std::min<std::size_t>(std::size_t(std::max(*len, 0)), name_size));
    host::pad(value, value_size);
    *indicator = 0;
    if (int e = host::journal::enter("CSBRDEC", n)) return host::fail(ier, e);
    const auto it = space_st().declarations.find(n);
    if (it != space_st().declarations.end()) {
        host::copy_out(it->second, value, value_size);
        *indicator = 2;
    }
    return host::succeed(ier);
}

int csbrpal(char* p1, char* p2, char* text, char* current, int* ier, std::size_t p1_len, std::size_t p2_len,
            std::size_t text_len, std::size_t current_len) {
    host::pad(text, text_len);
    if (int e = host::journal::enter("CSBRPAL")) return host::fail(ier, e);
    if (space_st().p1.empty()) return host::fail(ier, 1);
    host::copy_out(space_st().p1, p1, p1_len);
    host::copy_out(space_st().p2, p2, p2_len);
    host::copy_out(space_st().current, current, current_len);
    return host::succeed(ier);
}

int gdidwr(const char* compid, std::size_t compid_len) {
    host::journal::enter("GDIDWR");
    space_st().noted.assign(compid, compid_len);
    return 0;
}

int gdmoq0(const char*, const char*, const char*, const char* compid, const char*, const char*, char* q, void* pair,
           std::size_t, std::size_t, std::size_t, std::size_t compid_len, std::size_t, std::size_t, std::size_t q_len,
           std::size_t) {
    if (int e = host::journal::enter("GDMOQ0")) return query_failure(pair, e);
    const std::string name = "GDMOQ" + std::to_string(++space_st().queries_opened % 1000);
    const auto it = space_st().versions.find(std::string(compid, compid_len));
    space_st().queries[name] = VersionQuery{it == space_st().versions.end() ? std::vector<std::string>{} : it->second, 0};
    host::copy_out(name, q, q_len);
    return 0;
}

int gdmoqr(const int*, const int* object, const char* relation, const char*, char* q, void* pair,
           std::size_t relation_len, std::size_t, std::size_t q_len) {
    if (int e = host::journal::enter("GDMOQR")) return query_failure(pair, e);
    const std::string name = "GDMOQ" + std::to_string(++space_st().queries_opened % 1000);
    const auto it = space_st().relations.find({*object, space_field(relation, relation_len)});
    space_st().queries[name] = VersionQuery{it == space_st().relations.end() ? std::vector<std::string>{} : it->second, 0};
    host::copy_out(name, q, q_len);
    return 0;
}

int g7mqry(const char* method, const int* len, const char* record, const int*, int*, int* answer, int* ier,
           std::size_t method_len, std::size_t record_len) {
    *answer = 0;
    if (int e = host::journal::enter("G7MQRY", host::rtrim({method, method_len}))) return host::fail(ier, e);
    const std::string_view r(record, std::min<std::size_t>(std::size_t(std::max(*len, 0)), record_len));
    const auto& skipped = space_st().skipped;
    if (std::find(skipped.begin(), skipped.end(), r) != skipped.end()) *answer = 1;
    return host::succeed(ier);
}

int gdmoq1(const char* q, char* id, int* end, void* pair, std::size_t q_len, std::size_t id_len, std::size_t) {
    host::pad(id, id_len);
    *end = 0;
    if (int e = host::journal::enter("GDMOQ1")) return query_failure(pair, e);
    const auto it = space_st().queries.find(space_field(q, q_len));
    if (it == space_st().queries.end()) return query_failure(pair, -1);
    VersionQuery& query = it->second;
    if (query.next >= query.ids.size()) return *end = 1, 0;
    host::copy_out(query.ids[query.next++], id, id_len);
    return 0;
}

int gdmoq2(const char* q, void* pair, std::size_t q_len, std::size_t) {
    const bool open = space_st().queries.erase(space_field(q, q_len)) != 0;
    if (int e = host::journal::enter("GDMOQ2")) return query_failure(pair, e);
    return open ? 0 : query_failure(pair, -1);
}

int gdxxq0(const char*, const char*, const char*, const char*, const char* coid, const char*, const char*, char* q,
           void* pair, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t coid_len, std::size_t,
           std::size_t, std::size_t q_len, std::size_t) {
    if (int e = host::journal::enter("GDXXQ0")) return query_failure(pair, e);
    const std::string name = "GDXXQ" + std::to_string(++space_st().queries_opened % 1000);
    const auto it = space_st().links.find(std::string(coid, std::min<std::size_t>(coid_len, 8)));
    space_st().link_queries[name] = it == space_st().links.end() ? 0 : it->second;
    host::copy_out(name, q, q_len);
    return 0;
}

int gdxxq1(const char* q, char* id, int* flag, void* pair, std::size_t q_len, std::size_t id_len, std::size_t) {
    host::pad(id, id_len);
    *flag = 0;
    if (int e = host::journal::enter("GDXXQ1")) return query_failure(pair, e);
    const auto it = space_st().link_queries.find(space_field(q, q_len));
    if (it == space_st().link_queries.end()) return query_failure(pair, -1);
    *flag = it->second;
    host::store_be32(static_cast<unsigned char*>(pair) + 8, 0);
    return 0;
}

int gdxxq2(const char* q, void* pair, std::size_t q_len, std::size_t) {
    const bool open = space_st().link_queries.erase(space_field(q, q_len)) != 0;
    if (int e = host::journal::enter("GDXXQ2")) return query_failure(pair, e);
    return open ? 0 : query_failure(pair, -1);
}

int cmbrcmd(const char* in, char* out, const int* last, const int* out_cap, std::size_t in_len, std::size_t out_len) {
    host::journal::enter("CMBRCMD");
    const std::size_t room = std::min<std::size_t>(std::size_t(std::max(*out_cap, 0)), out_len);
    host::pad(out, room);
    if (*last < 0) return 0;
    const std::size_t n = std::min({std::size_t(*last) + 1, in_len, room});
    std::memcpy(out, in, n);
    return 0;
}

}  // extern "C"
