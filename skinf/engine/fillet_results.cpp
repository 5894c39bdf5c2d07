// Fillet results as the fillet kernel gives them: their end curves, their key elements, and the
// grouping into skins of the results that touch one another.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "host/endian.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace skinf::engine {

int mesh_records(int result, std::vector<MeshRecord>& out, int* ier) {
    out.clear();
    const int model = 1;
    int list = 0, count = 0;
    if (gsamhn(&model, &result, &list, ier)) return 1;
    int code = 0;
    if (skinf::engine::count(list, count, ier)) code = *ier;
    for (int i = 1; code == 0 && i <= count; ++i) {
        unsigned char rec[host::kernel::kMeshRecordBytes];
        if (gusrea(&list, &i, rec, ier)) {
            code = *ier;
            break;
        }
        MeshRecord r{static_cast<int>(host::load_be32(rec)), static_cast<int>(host::load_be32(rec + 4)), {}};
        int sub = static_cast<int>(host::load_be32(rec + 8)), n = 0;
        if (sub && skinf::engine::count(sub, n, ier)) {
            code = *ier;
            break;
        }
        for (int k = 1; k <= n; ++k) {
            unsigned char item[host::kernel::kMeshItemBytes];
            if (gusrea(&sub, &k, item, ier)) {
                code = *ier;
                break;
            }
            r.items.emplace_back(static_cast<int>(host::load_be32(item)), static_cast<int>(host::load_be32(item + 4)));
        }
        out.push_back(std::move(r));
    }
    // The list is released on every path; its failure counts after a success.
    int freed = 0;
    if (skgend(&list, &freed) && code == 0) code = freed;
    if (code) return *ier = code, 1;
    return 0;
}

bool in(const std::vector<int>& v, int e) { return std::find(v.begin(), v.end(), e) != v.end(); }

}  // namespace skinf::engine

namespace {

using namespace skinf::engine;

// The curve of a mesh record for a skin (0: the record's element).
int record_curve(const MeshRecord& r, int skin) {
    if (skin == 0) return r.element;
    if (r.items.empty()) return 0;
    const auto& first = r.items.front();
    const std::size_t at = first.first == skin ? 1 : static_cast<std::size_t>(first.second) + 2;
    return at < r.items.size() ? r.items[at].second : 0;
}

// The element at the end of a curve that its orientation asks for; the other end's element is
// erased. True on failure (ier 4 for a flagged end).
int curve_end(int curve, int orientation, int& end, int* ier) {
    const int model = 1, mode = 1;
    double positions[2];
    int ends[2], flags[2];
    if (gslimp(&model, &curve, &mode, positions, ends, flags, ier)) return 1;
    const int keep = orientation == 1 ? 0 : 1;
    int dropped = 0;
    gieras(&model, &ends[1 - keep], &dropped);
    if (flags[0] != 0 || flags[1] != 0) {
        gieras(&model, &ends[keep], &dropped);
        return *ier = 4, 1;
    }
    end = ends[keep];
    return 0;
}

}  // namespace

extern "C" {

int skgcex(const int* result, const int* skin, int* end1, int* end2, int* ier) {
    skgdbg();
    *ier = 0;
    *end1 = *end2 = 0;
    const int model = 1;
    int type = 0, form = 0;
    if (girtps(&model, result, &type, &form, ier)) return 1;
    if (type != host::kernel::kFilletMesh) return *ier = 4, 1;
    std::vector<MeshRecord> recs;
    if (mesh_records(*result, recs, ier)) return 1;
    if (recs.empty()) return *ier = 4, 1;
    const MeshRecord &first = recs.front(), &last = recs.back();
    if (curve_end(record_curve(first, *skin), first.orientation, *end1, ier) ||
        curve_end(record_curve(last, *skin), last.orientation, *end2, ier)) {
        int dropped = 0;
        for (int* e : {end1, end2})
            if (*e) gieras(&model, e, &dropped), *e = 0;
        return 1;
    }
    skgdbg();
    return 0;
}

int skgked(const int* result, int* list, int* ier) {
    skgdbg();
    *ier = 0;
    *list = 0;
    OwnedList out;
    const int four = 4;
    if (gusini(&four, out.handle(), ier)) return 1;
    std::vector<MeshRecord> recs;
    if (mesh_records(*result, recs, ier)) return 1;
    if (!recs.empty()) {
        const auto& items = recs.front().items;
        // Head items (element, n), each followed by its n items.
        for (std::size_t i = 0; i < items.size(); i += static_cast<std::size_t>(std::max(items[i].second, 0)) + 1) {
            int at = 0, e = items[i].first;
            if (guspus(out.handle(), &e, &at, ier)) return 1;
        }
    }
    *list = out.release();
    skgdbg();
    return 0;
}

int skgcct(const int*, const int* results, const int* skins, const int* stops, int* ier) {
    using namespace skinf::area;
    skgdbg();
    *ier = 0;
    const int model = 1;
    std::int32_t command = 0;
    if (read(kSettings, settings::kCommandCode, command, ier)) return 1;
    OwnedList group_list, work;
    const int four = 4, eight = 8;
    if (gusini(&four, group_list.handle(), ier) || gusini(&eight, work.handle(), ier)) return 1;
    std::vector<int> group;
    int remaining = 0;
    if (count(*results, remaining, ier)) return 1;
    while (remaining > 0) {
        bool removed_any = true;
        while (removed_any && remaining > 0) {
            removed_any = false;
            int removed = 0;
            const int pass = remaining;
            for (int pos = 1; pos <= pass; ++pos) {
                const int at = pos - removed;
                int r = 0;
                if (gusrea(results, &at, &r, ier)) return 1;
                OwnedList keys_list;
                if (skgked(&r, keys_list.handle(), ier)) return 1;
                std::vector<int> keys;
                if (list_items(keys_list.get(), keys, ier)) return 1;
                if (!group.empty() && std::none_of(keys.begin(), keys.end(), [&](int k) { return in(group, k); }))
                    continue;
                for (int k : keys)
                    if (!in(group, k)) group.push_back(k);
                if (sksost(results, &at, ier) || gsdmhn(&model, &r, ier)) return 1;
                ++removed;
                removed_any = true;
            }
            if (count(*results, remaining, ier)) return 1;
        }
        if (command == 31 || command == 32) {
            bool skip = false;
            if (link_extrapolations(group, skip, ier)) return 1;
            if (skip) {
                group.clear();
                continue;
            }
        }
        if (!group.empty()) {
            int stop_count = 0, skin = 0, at = 0;
            if (count(*stops, stop_count, ier) || gusemp(group_list.handle(), ier)) return 1;
            for (int e : group)
                if (guspus(group_list.handle(), &e, &at, ier)) return 1;
            if (stop_count > 0 ? skssk2(group_list.handle(), stops, &skin, ier) : sksski(group_list.handle(), &skin, ier))
                return 1;
            if (guspus(skins, &skin, &at, ier)) return 1;
            group.clear();
        }
    }
    skgdbg();
    return 0;
}

}  // extern "C"
