// Limits of plates given new geometry and their graphic representations rebuilt.
#include "host/ship/face_services.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/extract/piping_tables.h"
#include "host/kernel/frame_transforms.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/ship/member_services.h"
#include "host/ship/plate_services.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/model/internal.h"
#include "host/objects/objects.h"
#include "host/ship/free_parts.h"
#include "host/ship/ship_services.h"

namespace {

namespace objects = host::objects;

struct FaceState {
    std::map<std::pair<int, int>, int> limit_geometry, regenerations, followed;
    std::vector<host::ship::MemberMade> members;
    std::map<std::tuple<int, int, int>, host::ship::MemberEnd> ends;
    std::vector<host::ship::EndApplied> applied;
    std::vector<host::ship::ObjectMove> moves;
    std::vector<host::ship::PlateContourMade> contours;
    std::map<std::pair<std::string, std::string>, int> standards;
    std::vector<std::array<double, 3>> end_connectors;  // for the members made from now on
};

FaceState& face_state() {
    static FaceState s;
    return s;
}

int no_object(int* ier, int model, int object) {
    return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {object, model}));
}

// The coordinates of a point element (or refused).
int face_point(const int* model, int point, std::array<double, 3>& p, int* ier) {
    int type = 0, form = 0;
    if (girtps(model, &point, &type, &form, ier)) return host::kFailed;
    if (type != 1) return host::fail(ier, host::post_error(objects::err::kBadValue, {"GWWMEM3"}, {point}));
    unsigned char w[24];
    const int three = 3;
    if (girmat(model, &point, &three, w, ier)) return host::kFailed;
    for (std::size_t i = 0; i < 3; ++i) p[i] = host::load_be_f64(w + 8 * i);
    return host::kOk;
}

std::vector<int> face_words(int stack, int* ier, bool* ok) {
    std::vector<int> out;
    int size = 0, n = 0;
    *ok = gusinf(&stack, &size, &n, ier) == host::kOk;
    for (int i = 1; *ok && i <= n; ++i) {
        unsigned char w[8];
        if (gusrea(&stack, &i, w, ier)) *ok = false;
        else out.push_back(static_cast<int>(host::load_be32(w)));
    }
    return out;
}

// A copy of a simple element (a line, curve or plane): its block under a new handle.
int copy_element(host::model::Model& m, int element, int* copy) {
    *copy = 0;
    const host::model::Word* r = host::model::record(m, element);
    if (!r) return host::model::err::kNoSuchElement;
    const host::model::Header h = host::model::header(r);
    const std::vector<host::model::Word> b(host::model::block(r).begin(), host::model::block(r).end());
    return host::model::add_element(m, h.type, h.form, b, copy);
}

std::string face_key(const char* p, std::size_t n) { return std::string(host::rtrim(host::CharArg(p, n).text())); }

}  // namespace

namespace host::ship {

const std::vector<MemberMade>& members_made() { return face_state().members; }
const MemberMade* member_made(int model, int member) {
    for (const MemberMade& m : face_state().members)
        if (m.model == model && m.member == member) return &m;
    return nullptr;
}
void set_member_end(int model, int member, int end, int word, std::string_view end_word) {
    face_state().ends[{model, member, end}] = {word, std::string(host::rtrim(end_word))};
}
const MemberEnd* member_end(int model, int member, int end) {
    const auto it = face_state().ends.find({model, member, end});
    return it == face_state().ends.end() ? nullptr : &it->second;
}
const std::vector<EndApplied>& ends_applied() { return face_state().applied; }
const std::vector<ObjectMove>& objects_moved() { return face_state().moves; }
const std::vector<PlateContourMade>& plate_contours_made() { return face_state().contours; }
void set_graphic_standard(std::string_view type, std::string_view key, int value) {
    face_state().standards[{std::string(host::rtrim(type)), std::string(host::rtrim(key))}] = value;
}

int limit_geometry(int model, int limit) {
    const auto it = face_state().limit_geometry.find({model, limit});
    return it == face_state().limit_geometry.end() ? 0 : it->second;
}

int regenerations(int model, int plate) {
    const auto it = face_state().regenerations.find({model, plate});
    return it == face_state().regenerations.end() ? 0 : it->second;
}

int dependents_followed(int model, int plate) {
    const auto it = face_state().followed.find({model, plate});
    return it == face_state().followed.end() ? 0 : it->second;
}

void reset_face_services() { face_state() = FaceState{}; }
void set_member_connectors(std::initializer_list<std::array<double, 3>> positions) {
    face_state().end_connectors.assign(positions.begin(), positions.end());
}

}  // namespace host::ship

extern "C" {

int gj7mlim(const int* model, const int* plate, const char* cls, const int* limit, const char* limit_cls,
            const int* element, int* flag, int* w1, int* w2, int* w3, int* w4, int* w5, int* w6, int* ier,
            std::size_t cls_len, std::size_t limit_cls_len) {
    (void)cls, (void)cls_len, (void)limit_cls, (void)limit_cls_len;
    for (int* w : {w1, w2, w3, w4, w5, w6}) *w = 0;
    if (int e = host::journal::enter("GJ7MLIM", std::to_string(*limit))) return host::fail(ier, e);
    for (int o : {*plate, *limit})
        if (!objects::find({*model, o})) return no_object(ier, *model, o);
    host::model::Model* m = host::model::model_arg(model, ier);
    if (!m || !host::model::element_arg(*m, *element, ier)) return host::kFailed;
    // The limit keeps a copy: the caller's element is the caller's to erase.
    int copy = 0;
    if (j70xdup(model, element, &copy, ier)) return host::kFailed;
    auto contour = host::ship::contour_of(*model, *plate);
    for (host::ship::ContourItem& c : contour)
        if (c.item == *limit) c.element = copy;
    host::ship::set_contour(*model, *plate, std::move(contour));
    face_state().limit_geometry[{*model, *limit}] = copy;
    *flag = 1;
    return host::succeed(ier);
}

int gj7pgr(const int* model, const int* plate, const char* cls, const int* w1, const int* w2, const char* graphics,
           int* ier, std::size_t cls_len, std::size_t graphics_len) {
    (void)cls, (void)cls_len, (void)w1, (void)w2, (void)graphics, (void)graphics_len;
    if (int e = host::journal::enter("GJ7PGR", std::to_string(*plate))) return host::fail(ier, e);
    if (!objects::find({*model, *plate})) return no_object(ier, *model, *plate);
    ++face_state().regenerations[{*model, *plate}];
    return host::succeed(ier);
}

int gj7ustho(const int* model, const int* plate, const char* cls, const int* zero, const char* word, int* ier,
             std::size_t cls_len, std::size_t word_len) {
    (void)cls, (void)cls_len, (void)zero, (void)word, (void)word_len;
    if (int e = host::journal::enter("GJ7USTHO", std::to_string(*plate))) return host::fail(ier, e);
    if (!objects::find({*model, *plate})) return no_object(ier, *model, *plate);
    ++face_state().followed[{*model, *plate}];
    return host::succeed(ier);
}

int gwwmem3(const int* model, const char* cls, const int* section, const int* start, const int* end,
            const int* curve, const int* second, const double* second_vector, const double* direction,
            const int* code, int* out, int* member, int* ier, std::size_t cls_len) {
    *out = 0;
    *member = 0;
    const std::string c = face_key(cls, cls_len);
    if (int e = host::journal::enter("GWWMEM3", c)) return host::fail(ier, e);
    host::ship::MemberMade m;
    m.model = *model;
    m.cls = c;
    m.section = *section;
    m.curve = *curve;
    m.second = *second;
    m.code = *code;
    m.points = *start != 0 && *end != 0;
    for (std::size_t i = 0; i < 3; ++i) m.second_vector[i] = second_vector[i], m.direction[i] = direction[i];
    if (m.points && (face_point(model, *start, m.start, ier) || face_point(model, *end, m.end, ier))) return host::kFailed;
    host::model::Model* hm = host::model::model_arg(model, ier);
    if (!hm) return host::kFailed;
    // Its graphic representation: the line between its points, or a copy of its trace.
    int graphic = 0;
    if (m.points) {
        if (int e = host::model::make_line(*hm, m.start.data(), 1, m.end.data(), 1, &graphic))
            return host::model::refuse(ier, e);
    } else if (*curve != 0 || *second != 0) {
        // Along guides alone the second guide is all there is to draw; with neither, nothing is.
        if (int e = copy_element(*hm, *curve != 0 ? *curve : *second, &graphic)) return host::model::refuse(ier, e);
    }
    // With the member-creation setting on, the word is the type key of a free member.
    const int made = host::ship::member_creation_setting() == 1 ? objects::create(*model, "F8MEMPHY", ier, "J7STIFF0")
                                                                : objects::create(*model, c, ier);
    if (made == 0) {
        host::model::erase_element(*hm, graphic);
        return host::kFailed;
    }
    host::ship::set_geometry_word(*model, made, graphic);
    if (m.points) host::ship::set_end_points(*model, made, m.start, m.end);
    for (const auto& at : face_state().end_connectors) {
        const int connector = objects::create(*model, "F2CONNEC", ier);
        if (connector == 0) return host::kFailed;
        if (int e = objects::link({*model, made}, "CONNECTR", "", {*model, connector})) return host::fail(ier, e);
        host::extract::set_node_position(*model, connector, at);
    }
    m.member = made;
    face_state().members.push_back(m);
    *member = made;
    return host::succeed(ier);
}

int gj7rend(const int* model, const int* member, const int* end, int* word, char* end_word, int* first,
            int* second, int* third, int* ier, std::size_t end_word_len) {
    *word = *first = *second = *third = 0;
    host::CharOut(end_word, end_word_len).clear();
    if (int e = host::journal::enter("GJ7REND", host::kernel::key_of({*member, *end}))) return host::fail(ier, e);
    if (!host::model::model_arg(model, ier)) return host::kFailed;
    if (!objects::find({*model, *member})) return no_object(ier, *model, *member);
    if (*end != 1 && *end != 2) return host::fail(ier, host::post_error(objects::err::kBadValue, {}, {*end}));
    const int sizes[3] = {4, 4, 8};
    int* stacks[3] = {first, second, third};
    for (std::size_t k = 0; k < 3; ++k)
        if (gusini(&sizes[k], stacks[k], ier)) {
            int scratch = 0;
            for (int* made : stacks)
                if (*made) gusend(made, &scratch), *made = 0;
            return host::kFailed;
        }
    if (const host::ship::MemberEnd* d = host::ship::member_end(*model, *member, *end)) {
        *word = d->word;
        host::CharOut(end_word, end_word_len).assign(d->end_word);
    }
    return host::succeed(ier);
}

int gj7cend(const int* model, const int* member, const char* cls, const int* end, const int* word,
            const char* end_word, const int* first, const int* second, const int* third, int* ier,
            std::size_t cls_len, std::size_t end_word_len) {
    (void)first, (void)second, (void)third;
    if (int e = host::journal::enter("GJ7CEND", std::to_string(*end))) return host::fail(ier, e);
    if (!objects::find({*model, *member})) return no_object(ier, *model, *member);
    face_state().applied.push_back({*member, *end, *word, face_key(cls, cls_len), face_key(end_word, end_word_len)});
    return host::succeed(ier);
}

int gj0mtx(const int* model, const int* transformation, const int* zero, const char* blank, const int* objects_in,
           const int* classes, int* out, int* ier, std::size_t blank_len) {
    (void)zero, (void)blank, (void)blank_len;
    *out = 0;
    if (int e = host::journal::enter("GJ0MTX")) return host::fail(ier, e);
    unsigned char w[96];
    const int twelve = 12;
    if (girmat(model, transformation, &twelve, w, ier)) return host::kFailed;
    std::array<double, 12> t{};
    for (std::size_t k = 0; k < 12; ++k) t[k] = host::load_be_f64(w + 8 * k);
    bool ok = true;
    const std::vector<int> moved = face_words(*objects_in, ier, &ok);
    if (!ok) return host::kFailed;
    std::vector<std::string> names;
    int size = 0, n = 0;
    if (gusinf(classes, &size, &n, ier)) return host::kFailed;
    for (int i = 1; i <= n; ++i) {
        char name[8];
        if (gusrea(classes, &i, name, ier)) return host::kFailed;
        names.push_back(face_key(name, sizeof name));
    }
    for (int o : moved)
        if (!objects::find({*model, o})) return no_object(ier, *model, o);
    auto apply = [&](const std::array<double, 3>& p) { return host::kernel::apply_point(t.data(), p.data()); };
    for (std::size_t i = 0; i < moved.size(); ++i) {
        host::ship::Vector3 a{}, b{};
        if (host::ship::declared_end_points(*model, moved[i], a, b))
            host::ship::set_end_points(*model, moved[i], apply(a), apply(b));
        face_state().moves.push_back({moved[i], i < names.size() ? names[i] : std::string(), t});
    }
    return host::succeed(ier);
}

int gj7pmci(const int* model, const int* plate, const char* cls, const char* type, const double* thickness,
            const int* orientation, const int* plane, const int* lines, int* limits, int* second, int* ier,
            std::size_t cls_len, std::size_t type_len) {
    (void)cls, (void)cls_len;
    *limits = *second = 0;
    if (int e = host::journal::enter("GJ7PMCI", std::to_string(*plate))) return host::fail(ier, e);
    if (!objects::find({*model, *plate})) return no_object(ier, *model, *plate);
    bool ok = true;
    const std::vector<int> line_list = face_words(*lines, ier, &ok);
    if (!ok) return host::kFailed;
    host::model::Model* m = host::model::model_arg(model, ier);
    if (!m) return host::kFailed;
    for (int l : line_list)
        if (!host::model::element_arg(*m, l, ier)) return host::kFailed;
    std::vector<int> made;
    auto undo = [&] {
        int scratch = 0;
        for (int o : made) objects::remove({*model, o});
        if (*limits) gusend(limits, &scratch), *limits = 0;
        return host::kFailed;
    };
    const int four = 4;
    if (gusini(&four, limits, ier)) return host::kFailed;
    std::vector<host::ship::ContourItem> contour;
    for (int l : line_list) {
        const int limit = objects::create(*model, "F2PLIMIT", ier);
        if (limit == 0) return undo();
        made.push_back(limit);
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(limit));
        int at = 0;
        if (guspus(limits, w, &at, ier)) return undo();
        contour.push_back({limit, l});
    }
    // The plane handed in stays the caller's: the plate keeps a copy.
    int support = 0;
    if (int e = copy_element(*m, *plane, &support)) {
        host::model::refuse(ier, e);
        return undo();
    }
    host::ship::set_contour(*model, *plate, contour);
    host::ship::set_support(*model, *plate, support);
    host::ship::set_thickness(*model, *plate, *thickness, *orientation);
    face_state().contours.push_back(
        {*plate, *plane, *orientation, face_key(type, type_len), *thickness, line_list, made});
    return host::succeed(ier);
}

int gwratc(const char* type, const char* key, int* value, int* ier, std::size_t type_len, std::size_t key_len) {
    *value = -1;
    const std::string k = face_key(key, key_len);
    if (int e = host::journal::enter("GWRATC", k)) return host::fail(ier, e);
    const auto it = face_state().standards.find({face_key(type, type_len), k});
    if (it != face_state().standards.end()) *value = it->second;
    return host::succeed(ier);
}

}  // extern "C"
