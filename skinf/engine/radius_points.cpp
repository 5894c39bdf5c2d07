// Radius points of the edge fillet: a keyed radius checked and listed, the face and relative
// position of a point, the radius-point records of a designated point, and the point on the skin
// boundary where the fillet's radius is read.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/drafting/services.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_evaluation.h"
#include "host/kernel/distances.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/skin_topology_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/radius_texts.h"
#include "host/model/routines.h"
#include "host/model/skin_topology.h"
#include "host/model/skins.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/radius_points.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace skinf::engine {

int read_radius_point(int stack, int index, RadiusPoint& out, int* ier) {
    unsigned char rec[area::kRadiusPointBytes] = {};
    int n = 0;
    if (count_records(stack, area::kRadiusPointBytes, n, ier)) return 1;
    if (gusrea(&stack, &index, rec, ier)) return 1;
    out = RadiusPoint::from(rec);
    return 0;
}

int push_radius_point(int stack, const RadiusPoint& r, int& index, int* ier) {
    unsigned char rec[area::kRadiusPointBytes] = {};
    int n = 0;
    if (count_records(stack, area::kRadiusPointBytes, n, ier)) return 1;
    r.to(rec);
    return guspus(&stack, rec, &index, ier);
}

}  // namespace skinf::engine

namespace {


namespace topo = host::skin_topology;

constexpr double kSameRadius = 1.0e-8;
constexpr int kDamagedTopology = 4, kNoRoomForArrays = 36;

// Shows a point element that the pick itself created: display type 7, then shown.
int show_picked_point(int point, int* ier) {
    const int model = 1;
    int type = 0, form = 0, made = 0;
    if (girtps(&model, &point, &type, &form, &made, ier)) return 1;
    if (made != 1) return 0;
    int ref = 0;
    const int seven = 7;
    if (giucnz(&point, &ref, ier) || modtys(&ref, &seven, ier)) return 1;
    return visele(&ref, ier);
}

// The numeric data of an element: the place where a radius text goes.
int place_of(int element, host::model::Word* buf, int* ier) {
    const int model = 1, words = 3;
    return girmat(&model, &element, &words, buf, ier);
}

// The 80-byte topological face records of an element, as the host keeps them in its data area.
struct FaceRecords {
    std::span<const host::model::Word> words;
    int count() const { return int(words.size() * sizeof(host::model::Word) / 80); }
    const unsigned char* at(int r) const {
        return reinterpret_cast<const unsigned char*>(words.data()) + 80 * std::size_t(r - 1);
    }
};

}  // namespace

extern "C" {

int skgard(const double* radius, int* invalid, int* ier) {
    *ier = 0;
    *invalid = 0;
    const auto failed = [&](int step) { return skinf::engine::trace(1000 * step + *ier, "SKGARD;"); };
    const int model = 1;
    double tol[5] = {}, factor = 1.0;
    if (girtol(&model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier)) return failed(1);
    if (lecetd(&factor)) return failed(1);
    // Written so that a radius that is no number is refused too.
    const double length = std::abs(*radius * factor);
    if (!(length > tol[0] && length < tol[2])) return *invalid = 1, 0;

    int id = 0, pointer = 0, n = 0;
    const int list_len = 6, one = 1, zero = 0, real_kind = host::dialogue::kReal;
    if (gmiqid(&list_len, "LSTRAD", &id, ier, 6)) return failed(2);
    if (gmiptr(&id, &pointer, &n, ier)) return failed(3);
    std::vector<double> listed;
    bool found = false;
    int insert_after = 0;
    if (n > 0 && gmoptr(&id, &zero, ier)) return failed(4);
    for (int i = 1; i <= n && !found; ++i) {
        int kind = 0, integer = 0, text_len = 0;
        double v = 0;
        char text[8];
        if (gmopto(&id, &one, ier)) return failed(5);
        if (gmikey(&id, &one, &kind, &integer, &v, &text_len, text, ier, sizeof text)) return failed(6);
        listed.push_back(v);
        if (std::abs(v - *radius) <= kSameRadius) found = true;
        else if (*radius > v) insert_after = i;
    }
    if (!found) {
        // Writing at the pointer replaces the entry there: the larger entries move down one row
        // first, so that the list keeps every radius, ascending.
        const int blank_len = 0;
        for (int row = n + 1; row > insert_after + 1; --row) {
            if (gmoptr(&id, &row, ier)) return failed(7);
            if (gmokey(&id, &one, &real_kind, &zero, &listed[std::size_t(row) - 2], &blank_len, " ", ier, 1))
                return failed(8);
        }
        const int row = insert_after + 1;
        if (gmoptr(&id, &row, ier)) return failed(7);
        if (gmokey(&id, &one, &real_kind, &zero, radius, &blank_len, " ", ier, 1)) return failed(8);
    }
    const int value_len = 5, blank_len = 0;
    if (gmiqid(&value_len, "VALST", &id, ier, 5)) return failed(9);
    if (gmokey(&id, &one, &real_kind, &zero, radius, &blank_len, " ", ier, 1)) return failed(10);
    return 0;
}

int skgci1(const int* skinpref, const int* point, int* skin, int* face, double* position, int* ier) {
    *ier = 0;
    *skin = *face = 0;
    *position = 0.0;
    const auto failed = [&](int step) { return skinf::engine::trace(10000 * step + *ier, "SKGCI1;"); };
    const int model = 1;
    const int nskins = topo::get(topo::word::kSkins);
    int k = 0, hit_segment = 0, hit_element = 0, hit_sense = 1;
    double hit_parameter = 0;
    bool preferred_hit = false;
    for (int s = 1; s <= nskins; ++s) {
        std::int32_t count = 0;
        if (!topo::table_int(topo::get(topo::word::kFaceCount), s, count) || count < 0)
            return *ier = kDamagedTopology, failed(1);
        for (int f = 0; f < count; ++f) {
            ++k;
            std::int32_t element = 0, sense = 1;
            if (!topo::table_int(topo::get(topo::word::kFaceElem), k, element) ||
                !topo::table_int(topo::get(topo::word::kFaceSense), k, sense))
                return *ier = kDamagedTopology, failed(1);
            int hit = 0, segment = 0;
            double parameter = 0, distance = 0;
            if (gsoiom(&model, point, &element, &hit, &segment, &parameter, &distance, ier)) return failed(1);
            if (!hit) continue;
            if (*skin == 0 || (s == *skinpref && !preferred_hit)) {
                *skin = s;
                *face = k;
                hit_segment = segment;
                hit_parameter = parameter;
                hit_element = element;
                hit_sense = sense;
                if (s == *skinpref) preferred_hit = true;
            }
        }
    }
    if (*skin == 0) return 0;
    double ends[2] = {};
    int segments[2] = {}, flags[2] = {};
    if (gslimp(&model, &hit_element, &model, ends, segments, flags, ier)) return failed(2);
    double total = 0, part = 0;
    if (gsoimn(&model, &hit_element, &segments[0], &ends[0], &segments[1], &ends[1], &total, ier)) return failed(3);
    if (gsoimn(&model, &hit_element, &segments[0], &ends[0], &hit_segment, &hit_parameter, &part, ier))
        return failed(4);
    double p = total != 0.0 ? part / total : 0.0;
    if (hit_sense == -1) p = 1.0 - p;
    *position = std::isfinite(p) ? std::fmin(1.0, std::fmax(0.0, p)) : 0.0;
    return 0;
}

int skgcip(const int* skinpref, const int* point, const int* mode, double* radius, int* text, int* index,
           int* ier) {
    using namespace skinf::area;
    *ier = 0;
    *index = 0;
    const auto failed = [&](int step) { return skinf::engine::trace(10000 * step + *ier, "SKGCIP;"); };
    const int model = 1;
    int skin = 0, face = 0;
    double position = 0;
    if (skgci1(skinpref, point, &skin, &face, &position, ier)) return failed(1);
    if (skin == 0) return 0;
    std::int32_t shown = 0, points = 0, signed_number = 0;
    if (read(kStacks, stacks::kRadShown, shown, ier)) return failed(2);
    if (read(kStacks, stacks::kRadPts, points, ier)) return failed(3);
    if (!topo::table_int(topo::get(topo::word::kFaceId), face, signed_number))
        return *ier = kDamagedTopology, failed(4);
    const int number = signed_number < 0 ? -signed_number : signed_number;

    skinf::engine::OwnedList on_face, by_text;
    int n = 0;
    if (skqim3(&number, on_face.handle(), ier)) return failed(4);
    if (skinf::engine::count(on_face.get(), n, ier)) return failed(5);
    std::vector<int> face_list;
    std::vector<skinf::engine::RadiusPoint> face_records;
    for (int i = 1; i <= n; ++i) {
        int e = 0;
        skinf::engine::RadiusPoint r;
        if (host::read_handle(*on_face.handle(), i, &e, ier)) return failed(6);
        if (skinf::engine::read_radius_point(points, e, r, ier)) return failed(7);
        face_list.push_back(e);
        face_records.push_back(r);
    }
    bool uniform = n >= 2;
    for (const skinf::engine::RadiusPoint& r : face_records) uniform = uniform && r.text == face_records.front().text;

    // The record the point lies on, and the records that change with it.
    int hit = 0;
    std::vector<int> working = uniform ? face_list : std::vector<int>{};
    for (std::size_t i = 0; i < face_list.size(); ++i) {
        int relation = 0;
        if (gsoiee(&model, point, &face_records[i].point, &relation, ier)) return failed(8);
        if (!relation) continue;
        hit = face_list[i];
        if (uniform) continue;
        int of = 0, m = 0;
        double r = 0;
        if (skqimp(&face_records[i].text, &of, by_text.handle(), &r, ier)) return failed(13);
        if (skinf::engine::count(by_text.get(), m, ier)) return failed(13);
        working.clear();
        for (int j = 1; j <= m; ++j) {
            int e = 0;
            if (host::read_handle(*by_text.handle(), j, &e, ier)) return failed(13);
            working.push_back(e);
        }
        break;
    }

    for (int w : working) {
        skinf::engine::RadiusPoint r;
        int at = 0;
        host::model::Word place[3] = {};
        if (skinf::engine::read_radius_point(points, w, r, ier)) return failed(14);
        if (skgdip(&w, ier)) return failed(15);
        if (host::push_handle(shown, w, ier, &at)) return failed(16);
        if (show_picked_point(r.point, ier)) return failed(17);
        if (place_of(r.point, place, ier)) return failed(18);
        if (w == hit) {
            if (gicast(&model, radius, place, text, ier)) return failed(19);
            r.radius = *radius;
            r.text = *text;
            if (skinf::engine::push_radius_point(points, r, *index, ier)) return failed(20);
            if (host::push_handle(shown, *index, ier, &at)) return failed(21);
        } else {
            r.text = 0;
            int made = 0;
            if (gicast(&model, &r.radius, place, &r.text, ier)) return failed(22);
            if (skinf::engine::push_radius_point(points, r, made, ier)) return failed(23);
            if (host::push_handle(shown, made, ier, &at)) return failed(24);
        }
    }

    if (*index == 0) {
        if (*text == 0) {
            host::model::Word place[3] = {};
            if (place_of(*point, place, ier)) return failed(28);
            if (gicast(&model, radius, place, text, ier)) return failed(29);
        }
        const skinf::engine::RadiusPoint r{*text, face, *radius, skin, *point, position};
        int at = 0;
        if (skinf::engine::push_radius_point(points, r, *index, ier)) return failed(30);
        if (host::push_handle(shown, *index, ier, &at)) return failed(31);
        if (show_picked_point(*point, ier)) return failed(32);
    }

    if (*mode != 1 && !uniform) {
        int ends[2] = {};
        if (skgext(&number, ends, ier)) return failed(34);
        if (ends[1] == *point) {
            for (std::size_t i = 0; i < face_list.size(); ++i) {
                if (face_records[i].point == ends[0] || face_records[i].point == ends[1]) continue;
                int e = face_list[i], at = 0;
                if (skgdip(&e, ier)) return failed(35);
                if (host::push_handle(shown, e, ier, &at)) return failed(36);
            }
        }
    }
    return 0;
}

int skgbtg(const int* point, const int* element, const double* c, const double* d, const int* a, const int* b,
           int* skin, int* placed, int* found, int* temporary, double* radius, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    const int given_skin = *skin;
    *skin = *placed = *found = *temporary = 0;
    *radius = 0.0;
    const auto failed = [&](int step) { return skinf::engine::trace(10000 * step + *ier, "SKGBTG;"); };
    const int model = 1;
    skinf::engine::OwnedList faces, adjacent_a, adjacent_b;
    if (skqsaa(&given_skin, faces.handle(), ier)) return failed(15);
    std::int32_t elem1 = 0;
    if (read(kSelection, selection::kElem1, elem1, ier)) return failed(1);
    int basis = 0, basis_type = 0, entity = 0;
    if (girbas(&model, element, &basis, &basis_type, ier)) return failed(2);
    if (istqfa(&elem1, &basis, &entity, ier)) return failed(3);

    // The faces' boundary identifiers: their own records' and their partners', by side.
    int ref = 0, index = 0, size = 0;
    if (giucnz(element, &ref, ier)) return failed(19);
    const int data_block = kDataBlock;
    if (adres1(&ref, &data_block, &index, &size) != 1) return *ier = kDamagedTopology, failed(19);
    const FaceRecords records{host::model::data_words(index, size)};
    int n = 0;
    if (skinf::engine::count(faces.get(), n, ier)) return failed(17);
    std::vector<std::int32_t> side_a, side_b;
    try {
        side_a.reserve(std::size_t(n));
        side_b.reserve(std::size_t(n));
    } catch (const std::bad_alloc&) {
        return *ier = kNoRoomForArrays, failed(17);
    }
    for (int i = 1; i <= n; ++i) {
        int f = 0;
        std::int32_t number = 0, sense = 0;
        if (host::read_handle(*faces.handle(), i, &f, ier)) return failed(17);
        if (!topo::table_int(topo::get(topo::word::kFaceId), f, number) ||
            !topo::table_int(topo::get(topo::word::kFaceSense), f, sense))
            return *ier = kDamagedTopology, failed(19);
        const std::int64_t own = number < 0 ? -std::int64_t(number) : number;
        if (own < 1 || own > records.count()) return *ier = kDamagedTopology, failed(19);
        const unsigned char* r = records.at(int(own));
        const auto partner = static_cast<std::int32_t>(host::load_be32(r + 4));
        if (partner < 1 || partner > records.count()) return *ier = kDamagedTopology, failed(19);
        const auto mine = static_cast<std::int32_t>(host::load_be32(r + 16));
        const auto theirs = static_cast<std::int32_t>(host::load_be32(records.at(partner) + 16));
        const bool in_order = sense == static_cast<std::int16_t>(host::load_be16(r + 48));
        side_a.push_back(in_order ? mine : theirs);
        side_b.push_back(in_order ? theirs : mine);
    }
    const int count = n;
    if (istadj(&count, side_a.data(), adjacent_a.handle(), ier)) return failed(18);
    if (istadj(&count, side_b.data(), adjacent_b.handle(), ier)) return failed(18);
    const auto holds = [&](const std::vector<std::int32_t>& v) {
        for (std::int32_t x : v)
            if (x == entity) return true;
        return false;
    };
    const auto lists = [&](int list, bool& in) {
        int m = 0, v = 0;
        if (skinf::engine::count(list, m, ier)) return 1;
        for (int i = 1; i <= m && !in; ++i) {
            if (host::read_handle(list, i, &v, ier)) return 1;
            in = v == entity;
        }
        return 0;
    };
    bool listed_a = false, listed_b = false;
    if (lists(adjacent_a.get(), listed_a) || lists(adjacent_b.get(), listed_b)) return failed(18);
    if (listed_a || listed_b) *found = 1;
    const bool seen_a = holds(side_a) || listed_a, seen_b = holds(side_b) || listed_b;

    // The boundary point: side A first, side B when A gave no position.
    int point_ref = 0;
    if (giucnz(point, &point_ref, ier)) return failed(19);
    int point_index = 0, point_size = 0;
    adres1(&point_ref, &data_block, &point_index, &point_size);
    int face = 0, segment = 0, kind = 0;
    double parameter = 0;
    skinf::engine::DroppedElement unused(gidelt);
    if (seen_a) {
        if (isfrpt(a, b, c, d, &point_index, &count, side_a.data(), &face, &segment, &parameter, &kind, temporary,
                   radius, ier)) {
            if (!seen_b) return failed(20);
            *ier = 0;
            guerjo();
        }
    }
    if (face == 0 && seen_b) {
        unused.elem = *temporary;
        *temporary = 0;
        if (isfrpt(a, b, c, d, &point_index, &count, side_b.data(), &face, &segment, &parameter, &kind, temporary,
                   radius, ier))
            return failed(20);
    }
    if (face == 0) return 0;
    int at = 0;
    std::int32_t face_element = 0;
    if (skqas2(&face, &at, ier)) return failed(13);
    if (!topo::table_int(topo::get(topo::word::kFaceElem), at, face_element)) return *ier = kDamagedTopology, failed(13);
    if (gictem(&model, ier)) return failed(8);
    double work[4] = {};
    const int whole = 1;
    const int on = face_element;
    if (gseimp(&model, &on, &segment, &parameter, &whole, placed, work, ier)) return failed(9);
    *radius = std::trunc(*radius * 1000.0) * 0.001;
    if (skqasa(&face, skin, ier)) return failed(13);
    if (kind == 2) *found = 1;
    return 0;
}

}  // extern "C"
