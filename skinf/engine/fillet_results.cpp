// Fillet results as the fillet kernel gives them: their end curves, their key elements, and the
// grouping into skins of the results that touch one another.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/distances.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/surface_crossings.h"
#include "host/lists/handle_lists.h"
#include "host/model/skins.h"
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
    if (first.first != skin && first.second < 0) return 0;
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

constexpr int kCrossedTwice = 20023;

// Whether an end curve meets a face or skin: false with ier 4 when the crossings cannot be
// analysed. met tells the answer; boundaries are those of the skin's faces (empty for a face).
int end_meets(int curve, int limit, const std::vector<int>& boundaries, bool& met, int* ier) {
    const int model = 1;
    int status = 0;
    OwnedList candidates, crossings;
    if (gswhpb(&model, &curve, &limit, &status, candidates.handle(), crossings.handle(), ier)) return 1;
    std::vector<int> cands, cross;
    if (list_items(crossings.get(), cross, ier) || list_items(candidates.get(), cands, ier)) return 1;
    if (status != 0 || cross.empty()) return *ier = 4, 1;
    std::vector<int> kept;
    for (int c : cands) {
        int found = 0;
        OwnedList so_far;
        const int four = 4;
        if (gusini(&four, so_far.handle(), ier)) return 1;
        for (int k : kept) {
            int at = 0;
            if (host::push_handle(*so_far.handle(), k, ier, &at)) return 1;
        }
        if (skgvpf(so_far.handle(), &c, &found, ier)) return 1;
        if (!found) kept.push_back(c);
    }
    // A candidate is dropped at its first flagged edge that is a kept candidate or a boundary of
    // the skin; a walk never takes more edges than the model has elements.
    std::size_t dropped = 0;
    const int limit_steps = host::model::slot(1) ? host::model::slot(1)->elements() : 0;
    for (int c : kept) {
        int previous = 0;
        for (int step = 0; step <= limit_steps; ++step) {
            int edge = 0, last = 0, flag = 0;
            if (gisedg(&model, &c, &previous, &edge, &last, &flag, ier)) return 1;
            if (edge == 0) break;
            if (flag && (in(kept, edge) || in(boundaries, edge))) {
                ++dropped;
                break;
            }
            if (last || edge == previous) break;
            previous = edge;
        }
    }
    const std::size_t left = kept.size() - dropped;
    met = cross.size() <= left;
    if (!met && dropped == 0) {
        // The element is crossed more often than it has boundaries: a warning, the end counts.
        char ident[80];
        int length = 0;
        std::fill(std::begin(ident), std::end(ident), ' ');
        if (giride(&model, &limit, &length, ident, ier, sizeof ident)) return 1;
        int code = kCrossedTwice;
        const int ni = 0, nr = 0, nt = 1, tlen = 80;
        guepar(&code, &ni, nullptr, &nr, nullptr, &nt, &tlen, ident, sizeof ident);
        gueror(&code);
        *ier = 0;
        met = true;
    }
    return 0;
}

// Whether an end curve meets a surface: a crossing searched from each of the two positions of
// the curve, starting on the surface at the foot of each of its two sides, lies within the point
// tolerance of the curve. A search that finds nothing is no failure. Every element made is put
// into made, for the caller to erase.
int end_meets_surface(int curve, int surface, const double* definition, double point_tolerance,
                      std::vector<int>& made, bool& met, int* ier) {
    const int model = 1, first = 1;
    met = false;
    for (int side = 1; side <= 2; ++side) {
        int foot = 0, index_u = 0, index_v = 0;
        double u = 0, v = 0;
        if (gsopos(&model, &curve, &surface, &side, &foot, ier)) return 1;
        made.push_back(foot);
        if (gucsur(&first, &index_u, &u, &index_v, &v, ier)) return 1;
        for (int position = 1; position <= 2; ++position) {
            int crossing = 0;
            {
                host::KeptError kept;
                host::SilentErrors quiet;
                int missed = 0;
                if (gsctis(&model, &curve, definition, &position, &index_u, &u, &index_v, &v, &crossing, &missed))
                    continue;
            }
            made.push_back(crossing);
            int found = 0;
            double gap = 0;
            if (gsopoc(&model, &crossing, &curve, &found, ier)) return 1;
            made.push_back(found);
            if (gsoioo(&model, &crossing, &found, &gap, ier)) return 1;
            if (gap <= point_tolerance) {
                met = true;
                return 0;
            }
        }
    }
    return 0;
}

// The boundary elements of the faces of a skin.
int skin_boundaries(int skin, std::vector<int>& out, int* ier) {
    out.clear();
    const int model = 1;
    OwnedList faces, senses, third;
    if (gsfisk(&model, &skin, faces.handle(), senses.handle(), third.handle(), ier)) return 1;
    std::vector<int> fs;
    if (list_items(faces.get(), fs, ier)) return 1;
    for (int f : fs) {
        OwnedList bounds;
        std::vector<int> bs;
        if (gislim(&model, &f, bounds.handle(), ier) || list_items(bounds.get(), bs, ier)) return 1;
        out.insert(out.end(), bs.begin(), bs.end());
    }
    return 0;
}

}  // namespace

extern "C" {

int skgcpt(const int* limit, const int* result, int* verdict, int* ier) {
    skgdbg();
    *ier = 0;
    *verdict = 0;
    const int model = 1;
    double tol[5] = {};
    int type = 0, form = 0;
    if (girtol(&model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier) ||
        girtps(&model, limit, &type, &form, ier))
        return 1;
    const int skin = type == host::model::kind::kSkin ? *limit : 0;
    std::array<int, 2> ends{};
    if (skgcex(result, &skin, &ends[0], &ends[1], ier)) return 1;
    int code = 0;
    double gap = 0.0;
    std::vector<int> boundaries, made;
    if (gsoioo(&model, &ends[0], &ends[1], &gap, ier)) {
        code = *ier;
    } else if (gap < tol[0]) {
        *verdict = 11;
    } else if (type == host::model::kind::kPlane) {
        *verdict = 3;
    } else if (type == host::model::kind::kSurface) {
        double definition[host::kernel::kSurfaceDefinitionReals] = {};
        if (gsdisf(&model, limit, definition, ier)) code = *ier;
        for (int i = 0; code == 0 && i < 2; ++i) {
            bool met = false;
            if (end_meets_surface(ends[std::size_t(i)], *limit, definition, tol[1], made, met, ier)) code = *ier;
            else if (!met) *verdict += i + 1;
        }
    } else if (type == host::model::kind::kFace || type == host::model::kind::kSkin) {
        if (skin && skin_boundaries(skin, boundaries, ier)) code = *ier;
        for (int i = 0; code == 0 && i < 2; ++i) {
            bool met = false;
            if (end_meets(ends[std::size_t(i)], *limit, boundaries, met, ier)) code = *ier;
            else if (!met) *verdict += i + 1;
        }
    }
    if (code == 0 && *verdict == 0) *verdict = 10;
    // Every element made on the way is erased; a failing erasure fails a routine that had not
    // failed, and leaves the error of one that had as it stands.
    made.insert(made.end(), ends.begin(), ends.end());
    for (int& e : made) {
        int erased = 0;
        if (e == 0) continue;
        if (code) {
            host::KeptError kept;
            gieras(&model, &e, &erased);
        } else if (gieras(&model, &e, &erased)) {
            code = erased;
        }
    }
    if (code) return *ier = code, 1;
    skgdbg();
    return 0;
}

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
    const int c1 = record_curve(first, *skin), c2 = record_curve(last, *skin);
    // A record that names no curve for the skin is damaged.
    if (c1 == 0 || c2 == 0) return *ier = 4, 1;
    if (curve_end(c1, first.orientation, *end1, ier) || curve_end(c2, last.orientation, *end2, ier)) {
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
            if (host::push_handle(*out.handle(), e, ier, &at)) return 1;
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
                if (host::read_handle(*results, at, &r, ier)) return 1;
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
                if (host::push_handle(*group_list.handle(), e, ier, &at)) return 1;
            const int no_faces = 0;
            if (stop_count > 0 ? skssk2(group_list.handle(), stops, &no_faces, &skin, ier)
                               : sksski(group_list.handle(), &skin, ier))
                return 1;
            if (host::push_handle(*skins, skin, ier, &at)) return 1;
            group.clear();
        }
    }
    skgdbg();
    return 0;
}

}  // extern "C"
