// Declarations and the special plane service of the host's view-operation interface.
#include "host/drafting/view_operations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

namespace host::drafting {
namespace {

struct TakenPlane {
    std::array<double, 3> point, u, v;
};
struct Service {
    bool on = false;
    std::map<int, TakenPlane> planes;
    std::string module = "VIEWGEN", routine = "A1SMV2";
    std::map<int, std::pair<std::vector<int>, std::vector<int>>> lists;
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
void set_view_lists(int view, std::vector<int> first, std::vector<int> second) {
    service().lists[view] = {std::move(first), std::move(second)};
}
void set_callout_rebuilder(std::string_view module, std::string_view routine) {
    service().module = std::string(module);
    service().routine = std::string(routine);
}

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

int a1zutb(const int* what, const int* mode, char* pair, int* ier, std::size_t pair_len) {
    (void)what;
    (void)mode;
    if (int e = host::journal::enter("A1ZUTB")) return host::fail(ier, e);
    host::pad(pair, pair_len);
    const auto& s = host::drafting::service();
    host::copy_out(s.module, pair, std::min<std::size_t>(8, pair_len));
    if (pair_len > 8) host::copy_out(s.routine, pair + 8, std::min<std::size_t>(8, pair_len - 8));
    return host::succeed(ier);
}

int bndload(const char* module, const char* routine, const int* third, const int* fourth, int* answer,
            std::size_t module_len, std::size_t routine_len) {
    (void)third;
    (void)fourth;
    const std::string m(host::CharArg(module, module_len).text()), r(host::CharArg(routine, routine_len).text());
    if (int e = host::journal::enter("BNDLOAD", m + "." + r)) return *answer = e;
    *answer = host::binder::bindable(m, r) ? 0 : host::err::kRoutineNotFound;
    return *answer;
}

int g6avue(const int* view, const int* current, int* ier) {
    if (int e = host::journal::enter("G6AVUE", std::to_string(*view) + "," + std::to_string(*current)))
        return host::fail(ier, e);
    return host::succeed(ier);
}

int a1irop(const int* n, const int* view, int* options, int* ier) {
    std::fill_n(options, 4, 0);
    if (int e = host::journal::enter("A1IROP", std::to_string(*view))) return host::fail(ier, e);
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::kind_arg(*m, *view, host::model::kind::kView, 0, ier)) return host::kFailed;
    if (host::drafting::service().lists.count(*view)) options[0] = 1;
    return host::succeed(ier);
}

int a1ircv(const int* n, const int* view, int* first, int* second, int* ier) {
    *first = *second = 0;
    if (int e = host::journal::enter("A1IRCV", std::to_string(*view))) return host::fail(ier, e);
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::kind_arg(*m, *view, host::model::kind::kView, 0, ier)) return host::kFailed;
    const auto& all = host::drafting::service().lists;
    const auto it = all.find(*view);
    const std::vector<int> none;
    const int size = 4;
    int* out[] = {first, second};
    for (int k = 0; k < 2; ++k) {
        if (gusini(&size, out[k], ier)) {
            int ignored = 0;
            if (*first) gusend(first, &ignored);
            *first = *second = 0;
            return host::kFailed;
        }
        const std::vector<int>& v = it == all.end() ? none : (k == 0 ? it->second.first : it->second.second);
        for (int e : v) {
            int position = 0;
            if (host::push_handle(*(out[k]), e, ier, &position)) {
                int ignored = 0;
                gusend(first, &ignored);
                if (*second) gusend(second, &ignored);
                *first = *second = 0;
                return host::kFailed;
            }
        }
    }
    return host::succeed(ier);
}

int a1splk(const int* n, int* element, int* flag, int* ier) {
    *flag = 0;
    if (int e = host::journal::enter("A1SPLK", std::to_string(*element))) return host::fail(ier, e);
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m || !host::model::element_arg(*m, *element, ier)) return host::kFailed;
    return host::succeed(ier);
}

int gseipl(const int* n, const int* plane, double* normal, int* word, int* ier) {
    *word = 0;
    if (int e = host::journal::enter("GSEIPL", std::to_string(*plane))) return host::fail(ier, e);
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    const host::model::Word* r = host::model::kind_arg(*m, *plane, host::model::kind::kPlane, 0, ier);
    if (!r) return host::kFailed;
    const auto b = host::model::block(r);
    if (b.size() < 9) return host::model::refuse(ier, host::model::err::kWrongKind, {}, {*plane});
    double d[9];
    for (std::size_t i = 0; i < 9; ++i) d[i] = host::model::get_real(b[i]);
    const double a[3] = {d[1], d[4], d[7]}, c[3] = {d[2], d[5], d[8]};
    const double x = a[1] * c[2] - a[2] * c[1], y = a[2] * c[0] - a[0] * c[2], z = a[0] * c[1] - a[1] * c[0];
    const double len = std::sqrt(x * x + y * y + z * z);
    if (!(len > 0.0)) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*plane});
    normal[0] = x / len;
    normal[1] = y / len;
    normal[2] = z / len;
    return host::succeed(ier);
}

}  // extern "C"
