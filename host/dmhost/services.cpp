// The small host services of the data-management session: configuration entries, partner
// messaging, the name check, the abnormal-end exit, statement-text tokens, typed declaration
// queries, the space-request box and removal of a session's models, and the error log.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/errors/state.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace host::dm {
void reset_assemblies();
void reset_memory_envs();
void reset_remote();
void reset_stacks();
void reset_versions_and_monitor();
void reset_windows();
void reset_write_check();
void reset_space_requests();
void reset_details();
void reset_code_pages();
void reset_macros_and_attributes();
void reset_libraries();
void reset_model_saving();
}  // namespace host::dm

namespace {

struct PartnerEntry {
    host::dm::Partner handle;
    int answer = 0;
};

struct Model {
    int flag = 0;
    double box[6] = {};
};

struct State {
    std::map<std::string, PartnerEntry, std::less<>> partners;
    const PartnerEntry* open = nullptr;  // of xcocall
    const PartnerEntry* open0 = nullptr; // of xc0call
    std::optional<std::string> reply;
    std::map<int, Model> models;
    std::map<std::pair<std::string, std::string>, std::string> tokens;
    void (*exit_routine)() = nullptr;
    bool space_master = false;
};

State& st() {
    static State s;
    return s;
}

std::string field(const char* p, std::size_t n) { return std::string(host::rtrim(std::string_view(p, n))); }

const PartnerEntry* partner(const char* name, std::size_t len) {
    const auto it = st().partners.find(field(name, len));
    return it == st().partners.end() || !it->second.handle ? nullptr : &it->second;
}

}  // namespace

namespace host::dm {

void set_partner(std::string_view name, Partner p, int answer) {
    st().open = st().open0 = nullptr;
    if (p) st().partners[std::string(name)] = PartnerEntry{std::move(p), answer};
    else st().partners.erase(std::string(name));
}

void set_model_box(int reference, int flag, const double box[6]) {
    Model m;
    m.flag = flag;
    std::memcpy(m.box, box, sizeof m.box);
    st().models[reference] = m;
}

bool model_present(int reference) { return st().models.count(reference) != 0; }

void (*abnormal_end_exit())() { return st().exit_routine; }

std::optional<std::string> token(std::string_view group, std::string_view key) {
    const auto it = st().tokens.find({std::string(group), std::string(key)});
    if (it == st().tokens.end()) return std::nullopt;
    return it->second;
}

bool space_master_started() { return st().space_master; }

void reset() {
    st() = State{};
    reset_assemblies();
    reset_memory_envs();
    reset_remote();
    reset_stacks();
    reset_versions_and_monitor();
    reset_windows();
    reset_write_check();
    reset_space_requests();
    reset_details();
    reset_code_pages();
    reset_model_saving();
    reset_macros_and_attributes();
    reset_libraries();
}

}  // namespace host::dm

extern "C" {

int cfsenv(const int* mode, const char* name, const int* name_len, char* value, int* len, int* ier,
           std::size_t name_size, std::size_t value_size) {
    const std::string n = field(name, std::min<std::size_t>(std::size_t(std::max(*name_len, 0)), name_size));
    *len = 0;
    if (int e = host::journal::enter("CFSENV", n)) return host::fail(ier, e);
    const char* v = *mode == 2 && !n.empty() ? std::getenv(n.c_str()) : nullptr;
    if (!v) return host::fail(ier, 1);
    const std::string_view s = std::string_view(v).substr(0, value_size);
    host::CharOut(value, value_size).assign(s);
    *len = int(s.size());
    return host::succeed(ier);
}

int xcoini(int* ier) {
    if (int e = host::journal::enter("XCOINI")) return host::fail(ier, e);
    return host::succeed(ier);
}

int xcocall(const char* name, int* answer, int* ier, std::size_t name_len) {
    *answer = 0;
    st().open = nullptr;
    if (int e = host::journal::enter("XCOCALL", field(name, name_len))) return host::fail(ier, e);
    const PartnerEntry* p = partner(name, name_len);
    if (!p) return host::fail(ier, 1);
    st().open = p;
    *answer = p->answer;
    return host::succeed(ier);
}

int xcosnd(const char* message, const void* payload, const int* len, int* ier, std::size_t message_len) {
    st().reply.reset();
    if (int e = host::journal::enter("XCOSND", field(message, message_len))) return host::fail(ier, e);
    if (!st().open || *len < 0) return host::fail(ier, 2);
    st().reply = st().open->handle(field(message, message_len),
                                   std::string_view(static_cast<const char*>(payload), std::size_t(*len)));
    return st().reply ? host::succeed(ier) : host::fail(ier, 2);
}

int xcorcv(char* buffer, int* len, int* ier, std::size_t buffer_len) {
    *len = 0;
    if (int e = host::journal::enter("XCORCV")) return host::fail(ier, e);
    if (!st().reply) return host::fail(ier, 3);
    const std::string_view r = std::string_view(*st().reply).substr(0, buffer_len);
    host::CharOut(buffer, buffer_len).assign(r);
    *len = int(r.size());
    st().reply.reset();
    return host::succeed(ier);
}

int xc0call(const char* name, const int*, int* ier, std::size_t name_len) {
    st().open0 = nullptr;
    if (int e = host::journal::enter("XC0CALL", field(name, name_len))) return host::fail(ier, e);
    st().open0 = partner(name, name_len);
    return st().open0 ? host::succeed(ier) : host::fail(ier, 1);
}

int xc0snd(const char* message, const char* text, const int* len, const int*, const int*, int* ier,
           std::size_t message_len, std::size_t text_len) {
    if (int e = host::journal::enter("XC0SND", field(message, message_len))) return host::fail(ier, e);
    if (!st().open0 || *len < 0) return host::fail(ier, 2);
    const std::size_t n = std::min<std::size_t>(std::size_t(*len), text_len);
    return st().open0->handle(field(message, message_len), std::string_view(text, n)) ? host::succeed(ier)
                                                                                       : host::fail(ier, 2);
}

int utiivl(const char* name, const int*, const int* len, const int*, int* ier, std::size_t name_len) {
    if (int e = host::journal::enter("UTIIVL")) return host::fail(ier, e);
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(*len, 0)), name_len);
    const std::string_view s = host::rtrim(std::string_view(name, n));
    bool ok = !s.empty() && std::isalpha(static_cast<unsigned char>(s[0]));
    for (char c : s) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#');
    return ok ? host::succeed(ier) : host::fail(ier, 1);
}

int abenex(void (*exit_routine)()) {
    host::journal::enter("ABENEX");
    st().exit_routine = exit_routine;
    return host::kOk;
}

int dmstok(const int* type, const char* group, const char* key, int* len, void* value, int* ier,
           std::size_t group_len, std::size_t key_len, std::size_t value_len) {
    const std::string g = field(group, group_len), k = field(key, key_len);
    if (int e = host::journal::enter("DMSTOK", k)) return host::fail(ier, e);
    if (k.empty()) return host::fail(ier, 1);
    if (*type == -1) {
        const auto it = st().tokens.find({g, k});
        if (it == st().tokens.end()) return host::fail(ier, host::dm::kNoToken);
        host::CharOut(static_cast<char*>(value), value_len).assign(it->second);
        *len = int(std::min(it->second.size(), value_len)) + 10;
        return host::succeed(ier);
    }
    std::string v;
    if (*len == 1) {
        unsigned char b[4];
        host::store_be32(b, std::uint32_t(*static_cast<const int*>(value)));
        v.assign(reinterpret_cast<const char*>(b), 4);
    } else {
        const std::size_t n = *len >= 10 ? std::min(std::size_t(*len - 10), value_len) : value_len;
        v.assign(static_cast<const char*>(value), n);
    }
    st().tokens[{g, k}] = std::move(v);
    return host::succeed(ier);
}

int g7aquv(const char* key, const int* key_len, const char* type, char* value, const int* cap, int* len,
           int* ier, std::size_t key_size, std::size_t type_len, std::size_t value_len) {
    const std::string k = field(key, std::min<std::size_t>(std::size_t(std::max(*key_len, 0)), key_size));
    *len = 0;
    if (int e = host::journal::enter("G7AQUV", k)) return host::fail(ier, e);
    const std::string t = field(type, type_len);
    const std::size_t dot = k.find('.');
    if (dot == std::string::npos || (t != "STRING" && t != "INTEGER" && t != "LOGICAL")) return host::fail(ier, 1);
    const std::string root = k.substr(0, dot);
    const int kl = int(k.size()), kind = t == "STRING" ? 97 : t == "LOGICAL" ? 92 : 96;
    const std::size_t room = std::min<std::size_t>(std::size_t(std::max(*cap, 0)), value_len);
    std::string v(std::max<std::size_t>(room, 4), ' ');
    int rc = 0;
    dclquv(root.data(), k.data(), &kl, &kind, v.data(), len, &rc, root.size(), k.size(), v.size());
    if (rc != 0) return *len = 0, host::fail(ier, 1);
    if (kind != 97) {
        std::memcpy(value, v.data(), std::min<std::size_t>(4, value_len));
    } else {
        *len = std::clamp(*len, 0, int(room));
        host::CharOut(value, room).assign(std::string_view(v).substr(0, std::size_t(*len)));
    }
    return host::succeed(ier);
}

int csbrefv(const int* reference, int* flag, double* box, int* ier) {
    if (int e = host::journal::enter("CSBREFV")) return host::fail(ier, e);
    const auto it = st().models.find(*reference);
    if (it != st().models.end()) {
        *flag = it->second.flag;
        std::memcpy(box, it->second.box, sizeof it->second.box);
        return host::succeed(ier);
    }
    // A model of the element store is measured by its points and lines; one with none has no box.
    const host::model::Model* m = host::model::slot(*reference);
    if (!m) return host::fail(ier, 1);
    const auto boxes = host::model::element_boxes(*m, 0);
    *flag = boxes.empty() ? 1 : 0;
    for (int k = 0; k < 6; ++k) box[k] = 0.0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const double lo = boxes[i][std::size_t(k)], hi = boxes[i][std::size_t(k) + 3];
            box[2 * k] = i == 0 ? lo : std::min(box[2 * k], lo);
            box[2 * k + 1] = i == 0 ? hi : std::max(box[2 * k + 1], hi);
        }
    return host::succeed(ier);
}

int csbmast(int* ier) {
    if (int e = host::journal::enter("CSBMAST")) return host::fail(ier, e);
    st().space_master = true;
    return host::succeed(ier);
}

int giudel(const int* reference, int* ier) {
    if (int e = host::journal::enter("GIUDEL")) return host::fail(ier, e);
    return st().models.erase(*reference) ? host::succeed(ier) : host::fail(ier, 1);
}

int gilerr(const int* ier) {
    host::journal::enter("GILERR");
    if (*ier > 0 && host::error_state().action != 0) host::report_error(*ier);
    return host::kOk;
}

}  // extern "C"
