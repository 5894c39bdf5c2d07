// The session entries beside the current one that are linked to assembly instances, and the
// instance volumes of such entries written from their parts' volumes and their placements.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/spacereq/session_entries.h"
#include "host/spacereq/spacereq.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/instances.h"
#include "spaceops/spaceops.h"

namespace spaceops {

bool read_link(int entry, Link* l, int* ier) {
    char* t[9];
    for (std::size_t k = 0; k < 9; ++k) {
        l->texts[k].assign(Link::kWidths[k], ' ');
        t[k] = l->texts[k].data();
    }
    return dmxrln(&entry, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], &l->number, ier, 8, 8, 8, 27, 27, 8,
                  8, 8, 18) == 0;
}

bool push(int stack, const void* element, int* ier) {
    int pos = 0;
    return guspus(&stack, element, &pos, ier) == 0;
}

bool push_int(int stack, int v, int* ier) {
    unsigned char b[4];
    host::store_be32(b, std::uint32_t(v));
    return push(stack, b, ier);
}

bool read_int(int stack, int i, int* v, int* ier) {
    unsigned char b[4];
    if (!read_sized(stack, i, b, 4, ier)) return false;
    *v = std::int32_t(host::load_be32(b));
    return true;
}

bool write_columns(const std::string& env, std::string_view table, const char* coid, const char* compid,
                   const std::vector<std::pair<std::string_view, std::string>>& columns, int* ier) {
    std::string names, values(columns.size() * kValueLen, ' ');
    for (std::size_t k = 0; k < columns.size(); ++k) {
        names += fixed(columns[k].first, 18);
        put(values.data() + k * kValueLen, kValueLen, columns[k].second);
    }
    const std::string t = fixed(table, 18);
    const int n = int(columns.size());
    return gduppr(&n, names.data(), values.data(), env.data(), t.data(), coid, compid, ier, 18, kValueLen, 8, 18, 8,
                  8) == 0 &&
           gdwprt(ier) == 0;
}

namespace {
const char* const kVolumeNames[6] = {"XMIN", "XMAX", "YMIN", "YMAX", "ZMIN", "ZMAX"};
}

bool finite_volume(const double* v, int* ier) {
    for (std::size_t k = 0; k < 6; ++k)
        // E19.12 has no form for an infinity or a NaN: written, it would read back as a number.
        if (!std::isfinite(v[k])) {
            refuse(0, kVolumeNames[k], ier);
            return false;
        }
    return true;
}

bool write_volume(const std::string& env, const char* coid, const char* compid, const double* v, int* ier,
                  std::string_view table) {
    if (!finite_volume(v, ier)) return false;
    std::vector<std::pair<std::string_view, std::string>> columns;
    for (std::size_t k = 0; k < 6; ++k) columns.emplace_back(kVolumeNames[k], e19(v[k]));
    return write_columns(env, table, coid, compid, columns, ier);
}

void placed_volume(const double* volume, const double* placement, double* out, int* ier, bool* ok) {
    const double low[3] = {volume[0], volume[2], volume[4]}, high[3] = {volume[1], volume[3], volume[5]};
    double a[3], b[3];
    *ok = csbtrvl(low, high, placement, a, b, ier) == 0;
    for (int k = 0; k < 3; ++k) {
        out[2 * k] = std::min(a[k], b[k]);
        out[2 * k + 1] = std::max(a[k], b[k]);
    }
}

}  // namespace spaceops

using namespace spaceops;

extern "C" {

int csbslnk(const void*, int* entries, int* types, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBSLNK");
    pdsql::Trace trace(block);
    *ier = 0;
    int work = 0;
    const int eight = 8, four = 4;
    *entries = *types = 0;
    const auto failed = [&] {
        int own = 0;
        free_stacks(&work, 1, &own);
        free_stacks(entries, 1, &own);
        free_stacks(types, 1, &own);
        return trace.failed(*ier);
    };
    if (gusini(&eight, &work, ier) || gusini(&four, entries, ier) || gusini(&four, types, ier)) return failed();
    int current = 0, parent = 0, model = 0;
    if (dmzrgh(&current, ier) || dmzsgp(&current, &parent, ier)) return failed();
    if (parent < 1) parent = current;
    char name[8];
    double placement[12], extra = 0;
    if (dmzrgr(&parent, &model, name, placement, &extra, ier, 8)) return failed();
    int child = 0, end = 0;
    for (int previous = 0;; previous = child) {
        if (dmzsgf(&parent, &previous, &child, &end, ier)) return failed();
        if (end == 1) break;
        Link l;
        if (!read_link(child, &l, ier)) return failed();
        if (l.texts[1] == "00000000") continue;
        int type = 0;
        if (dmzrg2(&child, &type, ier)) return failed();
        if (type != 1 && type != 11 && type != 10 && type != -1) continue;
        int pos = 0;
        if (guspus(&work, l.texts[2].data(), &pos, ier) || !push_int(*entries, child, ier) ||
            !push_int(*types, type, ier))
            return failed();
    }
    if (csbxgrp(&work, entries, types, ier)) return failed();
    if (!free_stacks(&work, 1, ier)) return failed();
    return trace.ok();
}

int csbulnk(const void*, const int* entries, const int* types, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBULNK");
    host::Bracket bracket("CSBULNK", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    const auto failed = [&] { return bracket.fail() ? trace.failed(*ier) : 0; };
    char project[8], env[8];
    if (csbrpid(project, env, ier, 8, 8)) return failed();
    int size = 0, count = 0;
    if (gusinf(entries, &size, &count, ier)) return failed();
    for (int i = 1; i <= count; ++i) {
        int entry = 0, type = 0;
        if (!read_int(*entries, i, &entry, ier) || !read_int(*types, i, &type, ier)) return failed();
        if (type == -1) continue;
        int model = 0;
        char name[8], coid[8], compid[8], model_env[8], table[18];
        double placement[12], extra = 0;
        if (dmzrgr(&entry, &model, name, placement, &extra, ier, 8) ||
            dmzrpi(&model, coid, compid, model_env, table, ier, 8, 8, 8, 18))
            return failed();
        double volume[6];
        int null = 0;
        if (csbrvop(model_env, coid, volume, &null, ier, 8, 8)) return failed();
        if (null == 1) continue;
        Link l;
        if (!read_link(entry, &l, ier)) return failed();
        double placed[6];
        bool ok = false;
        placed_volume(volume, placement, placed, ier, &ok);
        if (!ok || !write_volume(std::string(env, 8), project, l.texts[2].data(), placed, ier)) return failed();
    }
    bracket.ok();
    return trace.ok();
}

}  // extern "C"
