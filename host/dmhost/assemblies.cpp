// The assemblies models belong to, and the removal of a member and of its volume records.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/journal/journal.h"

namespace host::dm {
void reset_assemblies();
}  // namespace host::dm

namespace {

constexpr int kNoAssembly = 430, kNothingToRemove = 440;

std::string field(std::string_view s, std::size_t n) {
    std::string f(s.substr(0, std::min(s.size(), n)));
    f.resize(n, ' ');
    return f;
}

struct Member {
    std::string env, coid, compid, t1, t2, t3;
    bool member = true, volumes = false;
};

std::vector<Member>& members() {
    static std::vector<Member> m;
    return m;
}

Member* find(std::string_view t2, std::string_view t3, std::string_view compid) {
    for (Member& m : members())
        if (m.t2 == field(t2, 8) && m.t3 == field(t3, 8) && m.compid == field(compid, 8)) return &m;
    return nullptr;
}

// The DBCA's error number, its word at byte 8.
int outcome(void* dbca, int code) {
    host::store_be32(static_cast<char*>(dbca) + 8, std::uint32_t(code));
    return 0;
}

}  // namespace

namespace host::dm {

void reset_assemblies() { members().clear(); }

void add_to_assembly(std::string_view env, std::string_view coid, std::string_view compid, std::string_view t1,
                     std::string_view t2, std::string_view t3, bool volumes) {
    members().push_back(Member{field(env, 8), field(coid, 8), field(compid, 8), field(t1, 8), field(t2, 8),
                               field(t3, 8), true, volumes});
}

AssemblyMember assembly_member(std::string_view t2, std::string_view t3, std::string_view compid) {
    const Member* m = find(t2, t3, compid);
    return m ? AssemblyMember{m->member, m->volumes} : AssemblyMember{};
}

}  // namespace host::dm

extern "C" {

int gdgtp1(const char* env, const char* coid, char* t1, char* t2, char* t3, int* ier, std::size_t env_len,
           std::size_t coid_len, std::size_t t1_len, std::size_t t2_len, std::size_t t3_len) {
    for (auto [p, n] : {std::pair{t1, t1_len}, std::pair{t2, t2_len}, std::pair{t3, t3_len}}) std::memset(p, ' ', n);
    if (int e = host::journal::enter("GDGTP1")) return host::fail(ier, e);
    const std::string e = field({env, env_len}, 8), c = field({coid, coid_len}, 8);
    for (const Member& m : members())
        if (m.member && m.env == e && m.coid == c) {
            std::memcpy(t1, m.t1.data(), std::min<std::size_t>(t1_len, 8));
            std::memcpy(t2, m.t2.data(), std::min<std::size_t>(t2_len, 8));
            std::memcpy(t3, m.t3.data(), std::min<std::size_t>(t3_len, 8));
            return host::succeed(ier);
        }
    return host::fail(ier, kNoAssembly);
}

int gdadel(const char* t2, const char* t3, const char* compid, void* dbca, std::size_t t2_len, std::size_t t3_len,
           std::size_t compid_len) {
    if (int e = host::journal::enter("GDADEL")) return outcome(dbca, e);
    Member* m = find({t2, t2_len}, {t3, t3_len}, {compid, compid_len});
    if (m == nullptr || !m->member) return outcome(dbca, kNothingToRemove);
    m->member = false;
    return outcome(dbca, 0);
}

int gdvdel(const char* t2, const char* t3, const char*, const int*, const char* compid, void* dbca, std::size_t t2_len,
           std::size_t t3_len, std::size_t, std::size_t compid_len) {
    if (int e = host::journal::enter("GDVDEL")) return outcome(dbca, e);
    Member* m = find({t2, t2_len}, {t3, t3_len}, {compid, compid_len});
    if (m == nullptr || !m->volumes) return outcome(dbca, kNothingToRemove);
    m->volumes = false;
    return outcome(dbca, 0);
}

}  // extern "C"
