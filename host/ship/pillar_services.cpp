// Record groups, identifiers, member data and placing locations of the ship application, as
// declared by tests or read from the object layer.
#include "host/ship/pillar_services.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"

namespace {

struct SectionTextsPillar {
    std::string first, second;
};
struct EndPointsPillar {
    host::ship::Point3 start{}, end{};
};
struct MemberDataPillar {
    std::map<std::pair<int, int>, SectionTextsPillar> sections;
    std::map<std::pair<int, int>, std::string> linked_types;
    std::map<std::pair<int, int>, EndPointsPillar> end_points;
    std::map<std::pair<int, int>, double> thicknesses;
    std::set<std::pair<int, int>> placing_temporaries;
    std::map<std::string, EndPointsPillar> decoded;
    std::set<std::string> undecodable;
};

MemberDataPillar& member_data() {
    static MemberDataPillar d;
    return d;
}

constexpr int kEntryLenPillar = 52;

int push_be_pillar(int* stack, int value, int* ier) {
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(value));
    int at = 0;
    return guspus(stack, w, &at, ier);
}

}  // namespace

namespace host::ship {

void set_section_texts(int model, int section, std::string_view first, std::string_view second) {
    member_data().sections[{model, section}] = SectionTextsPillar{std::string(first), std::string(second)};
}
void set_linked_type(int model, int object, std::string_view text) {
    member_data().linked_types[{model, object}] = std::string(text);
}
void set_end_points(int model, int member, const Point3& start, const Point3& end) {
    member_data().end_points[{model, member}] = EndPointsPillar{start, end};
}
void set_thickness(int model, int plate, double thickness) { member_data().thicknesses[{model, plate}] = thickness; }
void set_placing_temporary(int model, int part) { member_data().placing_temporaries.insert({model, part}); }
void set_decoded_points(std::string_view name, const Point3& first, const Point3& second) {
    member_data().decoded[std::string(host::rtrim(name))] = EndPointsPillar{first, second};
}
void set_undecodable(std::string_view name) { member_data().undecodable.insert(std::string(host::rtrim(name))); }
void reset_member_data() {
    member_data() = MemberDataPillar{};
    reset_connection_sides();
    reset_pillar_geometry();
}

}  // namespace host::ship

extern "C" {

int j70xaju(int* pile, int* stack, const int* word, const int* key, int* ier) {
    (void)word;
    if (int e = host::journal::enter("J70XAJU")) return host::fail(ier, e);
    const bool made = *pile == 0 && *stack == 0;
    auto undo = [&] {
        int e = 0;
        if (made) {
            gusend(pile, &e);
            gusend(stack, &e);
            *pile = *stack = 0;
        }
        return host::kFailed;
    };
    const int four = 4, entry = kEntryLenPillar;
    if (made && (gusini(&four, pile, ier) || gusini(&four, stack, ier))) return undo();
    int values = 0;
    if (gusini(&entry, &values, ier)) return undo();
    if (push_be_pillar(stack, values, ier)) {
        int e = 0;
        gusend(&values, &e);
        return undo();
    }
    if (push_be_pillar(pile, *key, ier)) {
        // The companion stack holds the new group's stack: take it back off.
        int e = 0, empty = 0;
        unsigned char w[4];
        guspop(stack, w, &empty, &e);
        gusend(&values, &e);
        return undo();
    }
    return host::succeed(ier);
}

int sh2stid(const int* model, const char* name, char* identifier, int* ier, std::size_t name_len,
            std::size_t identifier_len) {
    host::CharOut out(identifier, identifier_len);
    out.clear();
    if (int e = host::journal::enter("SH2STID")) return host::fail(ier, e);
    const std::string_view n = host::CharArg(name, name_len).text();
    for (int o : host::objects::by_name(*model, n))
        if (const auto* object = host::objects::find({*model, o})) {
            out.assign(object->identifier);
            return host::succeed(ier);
        }
    out.assign(n);
    return host::succeed(ier);
}

int gwrsxi(const int* model, const int* section, char* first, char* second, int* ier, std::size_t first_len,
           std::size_t second_len) {
    host::CharOut(first, first_len).clear();
    host::CharOut(second, second_len).clear();
    if (int e = host::journal::enter("GWRSXI")) return host::fail(ier, e);
    if (auto it = member_data().sections.find({*model, *section}); it != member_data().sections.end()) {
        host::CharOut(first, first_len).assign(it->second.first);
        host::CharOut(second, second_len).assign(it->second.second);
    }
    return host::succeed(ier);
}

int gwrlnk(const int* model, const int* object, char* text, int* ier, std::size_t text_len) {
    if (int e = host::journal::enter("GWRLNK")) return host::fail(ier, e);
    if (auto it = member_data().linked_types.find({*model, *object}); it != member_data().linked_types.end())
        host::CharOut(text, text_len).assign(it->second);
    return host::succeed(ier);
}

int gwrpts(const int* model, const int* member, const int* word1, const int* word2, double* start, double* end,
           int* ier) {
    (void)word1, (void)word2;
    std::fill(start, start + 3, 0.0);
    std::fill(end, end + 3, 0.0);
    if (int e = host::journal::enter("GWRPTS")) return host::fail(ier, e);
    const auto it = member_data().end_points.find({*model, *member});
    if (it == member_data().end_points.end())
        return host::fail(ier, host::post_error(host::ship::kNoEndPoints, {}, {*member, *model}));
    std::copy(it->second.start.begin(), it->second.start.end(), start);
    std::copy(it->second.end.begin(), it->second.end.end(), end);
    return host::succeed(ier);
}

int f2rthk(const int* model, const int* plate, const char* cls, double* thickness, int* orientation, int* ier,
           std::size_t cls_len) {
    (void)cls, (void)cls_len;
    *thickness = 0;
    *orientation = 0;
    if (int e = host::journal::enter("F2RTHK")) return host::fail(ier, e);
    if (auto it = member_data().thicknesses.find({*model, *plate}); it != member_data().thicknesses.end())
        *thickness = it->second;
    *orientation = 1;
    return host::succeed(ier);
}

int sh2ptcv(const int* model, const char* type, int* code, int* ier, std::size_t type_len) {
    (void)model;
    *code = 0;
    if (int e = host::journal::enter("SH2PTCV")) return host::fail(ier, e);
    static constexpr std::string_view kTypes[] = {"J7FACTY0", "J7SHETY0", "J7PILLA0", "J7DOUBL0", "J7CUPTY0",
                                                  "J7LONGI"};
    const std::string_view t = host::CharArg(type, type_len).text();
    for (std::size_t i = 0; i < std::size(kTypes); ++i)
        if (t == kTypes[i]) *code = static_cast<int>(i) + 1;
    return host::succeed(ier);
}

int j70xrp8(const int* model, const int* part, char* name, int* connection, int* temporary, int* ier,
            std::size_t name_len) {
    host::CharOut out(name, name_len);
    out.clear();
    *connection = *temporary = 0;
    if (int e = host::journal::enter("J70XRP8")) return host::fail(ier, e);
    for (const auto& l : host::objects::links()) {
        if (l.to.model != *model || l.to.object != *part || host::rtrim(l.role) != "MASTER") continue;
        const auto* c = host::objects::find(l.from);
        if (!c || !host::objects::derives_from(c->cls, "F2CXLOCP")) continue;
        *connection = l.from.object;
        for (const auto& r : host::objects::related(l.from, "HAS"))
            if (r.object != *part) {
                if (const auto* placed = host::objects::find(r)) out.assign(placed->identifier);
                break;
            }
        break;
    }
    if (member_data().placing_temporaries.count({*model, *part})) {
        host::model::Model* m = host::model::slot(*model);
        if (!m) return host::fail(ier, host::model::err::kBadSlot);
        const double origin[3] = {0, 0, 0};
        if (int e = host::model::make_point(*m, origin, temporary)) {
            *connection = 0;
            out.clear();
            return host::fail(ier, e);
        }
    }
    return host::succeed(ier);
}

int j70xpdd(const int* model, const char* name, double* first, double* second, int* ier, std::size_t name_len) {
    (void)model;
    std::fill(first, first + 3, 0.0);
    std::fill(second, second + 3, 0.0);
    if (int e = host::journal::enter("J70XPDD")) return host::fail(ier, e);
    const std::string n(host::CharArg(name, name_len).text());
    if (member_data().undecodable.count(n))
        return host::fail(ier, host::post_error(host::ship::kUndecodableName, {n}));
    if (auto it = member_data().decoded.find(n); it != member_data().decoded.end()) {
        std::copy(it->second.start.begin(), it->second.start.end(), first);
        std::copy(it->second.end.begin(), it->second.end.end(), second);
    }
    return host::succeed(ier);
}

int gj0rrp(const int* model, const int* object, const char* relation, int* related, int* ier,
           std::size_t relation_len) {
    *related = 0;
    const host::CharArg rel(relation, relation_len);
    if (int e = host::journal::enter("GJ0RRP", rel.str())) return host::fail(ier, e);
    const host::objects::Ref r{*model, *object};
    if (!host::objects::find(r))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*object, *model}));
    const auto to = host::objects::related(r, rel.text());
    if (!to.empty()) *related = to.front().object;
    return host::succeed(ier);
}

}  // extern "C"
