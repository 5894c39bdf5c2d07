// Declarations and the special plane service of the host's view-operation interface.
#include "host/drafting/view_operations.h"

#include <array>
#include <map>
#include <string>

#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"

namespace host::drafting {
namespace {

struct TakenPlane {
    std::array<double, 3> point, u, v;
};
struct Service {
    bool on = false;
    std::map<int, TakenPlane> planes;
};
Service& service() {
    static Service s;
    return s;
}

}  // namespace

void special_plane_service(bool on) { service().on = on; }
void take_plane(int plane, const double* point, const double* u, const double* v) {
    TakenPlane t;
    for (int i = 0; i < 3; ++i) {
        t.point[std::size_t(i)] = point[i];
        t.u[std::size_t(i)] = u[i];
        t.v[std::size_t(i)] = v[i];
    }
    service().planes[plane] = t;
}
void reset_special_planes() { service() = Service{}; }

}  // namespace host::drafting

extern "C" {

int a1decl(const char* root, const char* key, const char* type, const int* count, void* value, int* ier,
           std::size_t root_len, std::size_t key_len, std::size_t type_len, std::size_t value_len) {
    *ier = 0;
    const std::string k(host::CharArg(key, key_len).text());
    if (int e = host::journal::enter("A1DECL", k)) return host::fail(ier, e);
    const std::string t(host::CharArg(type, type_len).text());
    const int kind = t == "LOGICAL" ? 92 : t == "INTEGER" ? 96 : 97;
    const int keylen = int(k.size());
    int len = 0, rc = 0;
    const std::string r(host::CharArg(root, root_len).text());
    if (*count != 1 || dclquv(r.data(), k.data(), &keylen, &kind, value, &len, &rc, r.size(), k.size(), value_len))
        return host::fail(ier, host::post_error(host::err::kNoSuchDeclaration, {k}));
    return host::kOk;
}

int a1gfdt(int* flag, double* a, double* b, double* c) {
    *flag = host::drafting::service().on ? 1 : 0;
    for (int i = 0; i < 3; ++i) a[i] = b[i] = c[i] = 0.0;
    return 0;
}

int gt3xop(const int* n, const int* plane, int* flag, double* point, double* u, double* v, int* ier) {
    *flag = 0;
    if (int e = host::journal::enter("GT3XOP", std::to_string(*plane))) return host::fail(ier, e);
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::element_arg(*m, *plane, ier)) return host::kFailed;
    const auto& planes = host::drafting::service().planes;
    const auto it = planes.find(*plane);
    if (!host::drafting::service().on || it == planes.end()) return host::succeed(ier);
    *flag = 1;
    for (std::size_t i = 0; i < 3; ++i) {
        point[i] = it->second.point[i];
        u[i] = it->second.u[i];
        v[i] = it->second.v[i];
    }
    return host::succeed(ier);
}

}  // extern "C"
