// Member answers of the ship application as a test or the site declared them.
#include "host/ship/member_services.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/parametric_solids.h"
#include "host/model/internal.h"
#include "host/ship/plate_services.h"
#include "host/ship/plate_state.h"

namespace plates = host::ship::plates;

namespace {

using host::ship::Vector3;

// What the setters store and the extern "C" routines read back. Most routines treat a missing
// entry as a default of 0 or empty text and still succeed; gw3an2 is the exception and reports an
// error for a missing trace.
struct DeclaredMembers {
    std::set<std::pair<int, int>> twisted;
    // Keyed by plane name alone, so a frame holds for every model.
    std::map<std::string, Vector3> frames;
    std::map<std::tuple<int, int, std::string>, int> attributes;
    std::map<std::pair<int, int>, double> angles;
    std::map<std::pair<int, int>, std::string> materials, sections;
    std::map<std::pair<int, int>, Vector3> directions;
    std::map<std::pair<int, int>, std::pair<Vector3, Vector3>> ends, traces;
    // End points for one particular code. gwrpts prefers these to the plain ends, which
    // declared_end_points reads without looking here.
    std::map<std::tuple<int, int, int>, std::pair<Vector3, Vector3>> coded_ends;
    std::map<std::pair<int, int>, double> heights;
    std::map<std::tuple<int, int, std::string>, double> keywords;
};

DeclaredMembers& declared_members() {
    static DeclaredMembers d;
    return d;
}

std::string key_of(const char* text, std::size_t len) { return std::string(host::CharArg(text, len).text()); }

// On an unknown slot ier is already filled when null comes back, so callers just return kFailed.
host::model::Model* model_of(const int* model, int* ier) {
    host::model::Model* m = host::model::slot(*model);
    if (!m) host::fail(ier, host::model::err::kBadSlot);
    return m;
}

// Reads the coordinates from the element's data as three big-endian 8-byte reals, at bytes 0, 8
// and 16. On failure p is untouched and ier is left as girmat set it.
int point_of(const int* model, int point, Vector3& p, int* ier) {
    unsigned char data[24];
    const int words = 3;
    if (girmat(model, &point, &words, data, ier)) return host::kFailed;
    for (std::size_t i = 0; i < 3; ++i) p[i] = host::load_be_f64(data + 8 * i);
    return host::kOk;
}

}  // namespace

namespace host::ship {

// Declaring a member twice changes nothing, and only reset_member_services takes the flag away
// again.
void set_twisted(int model, int member) { declared_members().twisted.insert({model, member}); }
void set_plane_frame(std::string_view plane, const Vector3& fourth) {
    // Trailing blanks are dropped, so a plane declared with padding is stored under its short
    // name.
    declared_members().frames[std::string(host::rtrim(plane))] = fourth;
}
void set_member_attribute(int model, int member, std::string_view name, int value) {
    declared_members().attributes[{model, member, std::string(host::rtrim(name))}] = value;
}
void set_member_angle(int model, int member, double angle) { declared_members().angles[{model, member}] = angle; }
void set_member_material(int model, int member, std::string_view material) {
    declared_members().materials[{model, member}] = std::string(material);
}
void set_member_section_text(int model, int member, std::string_view section) {
    declared_members().sections[{model, member}] = std::string(section);
}
void set_direction(int model, int object, const Vector3& direction) {
    declared_members().directions[{model, object}] = direction;
}
// The pointer leads into the stored map. It stays valid while other directions are added, and a
// later set_direction for the same object changes the value behind it; reset_member_services ends
// its life, so don't keep it across a reset.
const Vector3* declared_direction(int model, int object) {
    const auto it = declared_members().directions.find({model, object});
    return it == declared_members().directions.end() ? nullptr : &it->second;
}
void set_end_points(int model, int member, const Vector3& start, const Vector3& end) {
    declared_members().ends[{model, member}] = {start, end};
}
void set_coded_points(int model, int member, int code, const Vector3& start, const Vector3& end) {
    // The code is matched against the w2 argument of gwrpts.
    declared_members().coded_ends[{model, member, code}] = {start, end};
}
// When nothing is declared the result is false and start and end keep what the caller had in them.
bool declared_end_points(int model, int member, Vector3& start, Vector3& end) {
    const auto it = declared_members().ends.find({model, member});
    if (it == declared_members().ends.end()) return false;
    start = it->second.first;
    end = it->second.second;
    return true;
}
void set_section_height(int model, int element, double height) { declared_members().heights[{model, element}] = height; }
void set_keyword(int model, int design, std::string_view keyword, double value) {
    declared_members().keywords[{model, design, std::string(host::rtrim(keyword))}] = value;
}
void set_trace_points(int model, int element, const Vector3& p1, const Vector3& p2) {
    declared_members().traces[{model, element}] = {p1, p2};
}
// The part type codes, contact conversions and contour lines are kept with the plate services'
// declarations: one sh2ptcv, sh2iod and sh2cont answers both.
void set_type_code(std::string_view type, int code) { set_part_type_code(type, code); }
void set_contact_conversion(std::string_view contact, std::string_view converted) {
    // Only the contact name is trimmed, as it is the key; the converted text is kept as given.
    plates::state().conversions[std::string(host::rtrim(contact))] = std::string(converted);
}
// Replaces the whole set of lines. It is one set for all members and models, shared with the plate
// services.
void set_member_contour(std::vector<std::pair<Vector3, Vector3>> lines) { plates::state().lines = std::move(lines); }
void reset_member_services() {
    // Conversions and contour lines live in the plate state, so replacing the member declarations
    // alone would leave them behind. Clearing them here also removes those the plate services had
    // declared.
    declared_members() = DeclaredMembers{};
    plates::state().conversions.clear();
    plates::state().lines.clear();
}

}  // namespace host::ship

extern "C" {

int sh2twist(const int* model, const int* member, int* flag, int* ier) {
    *flag = 0;
    if (int e = host::journal::enter("SH2TWIST")) return host::fail(ier, e);
    *flag = declared_members().twisted.count({*model, *member}) ? 1 : 0;
    return host::succeed(ier);
}

int j70xrp9(const int* model, const char* type, const char* plane, int* flag, double* v1, double* v2, double* v3,
            double* v4, int* ier, std::size_t type_len, std::size_t plane_len) {
    (void)model, (void)type, (void)type_len;
    *flag = 0;
    // The first three vectors are never filled after this, so they come back as zeros even when
    // flag is 1.
    for (double* v : {v1, v2, v3, v4}) v[0] = v[1] = v[2] = 0;
    const std::string name = key_of(plane, plane_len);
    if (int e = host::journal::enter("J70XRP9", name)) return host::fail(ier, e);
    // A declared frame wins over a named plane of the same name. When neither exists flag stays 0
    // and the call still succeeds.
    if (auto it = declared_members().frames.find(name); it != declared_members().frames.end()) {
        *flag = 1;
        for (std::size_t i = 0; i < 3; ++i) v4[i] = it->second[i];
    } else if (const plates::NamedPlane* p = plates::named_plane(name)) {
        // A named plane without a declared frame: its unit normal.
        const auto& d = p->definition;
        // The normal is the cross product of the two direction triples at places 3 to 5 and 6 to
        // 8. Directions (2, 0, 0) and (0, 3, 0) give (0, 0, 6), which becomes (0, 0, 1). Swapping
        // them would reverse its sign.
        const host::kernel::Vec n = host::kernel::unit(host::kernel::cross({d[3], d[4], d[5]}, {d[6], d[7], d[8]}));
        *flag = 1;
        for (std::size_t i = 0; i < 3; ++i) v4[i] = n[i];
    }
    return host::succeed(ier);
}

// The name decides what value points to, and the caller must provide the room: an 8-byte real for
// ORIENT, 8 characters for MATERI, 60 for SECTIO and an int for any other name. An undeclared
// attribute gives 0 or empty text, not an error.
int gwrati(const int* model, const int* member, const char* name, void* value, int* ier, std::size_t name_len) {
    const std::string n = key_of(name, name_len);
    const std::pair<int, int> m{*model, *member};
    const auto& d = declared_members();
    if (n == "ORIENT") {
        const auto it = d.angles.find(m);
        const double angle = it == d.angles.end() ? 0.0 : it->second;
        // Copied as bytes because value is untyped and need not be aligned for a double.
        std::memcpy(value, &angle, sizeof angle);
    } else if (n == "MATERI") {
        const auto it = d.materials.find(m);
        host::CharOut(static_cast<char*>(value), 8).assign(it == d.materials.end() ? std::string_view{} : it->second);
    } else if (n == "SECTIO") {
        const auto it = d.sections.find(m);
        host::CharOut(static_cast<char*>(value), 60).assign(it == d.sections.end() ? std::string_view{} : it->second);
    } else {
        const auto it = d.attributes.find({*model, *member, n});
        const int v = it == d.attributes.end() ? 0 : it->second;
        std::memcpy(value, &v, sizeof v);
    }
    // Entered after the value is written, so a journal failure returns its code with value already
    // filled.
    if (int e = host::journal::enter("GWRATI", n)) return host::fail(ier, e);
    return host::succeed(ier);
}

int gwwati(const int* model, const int* member, const char* name, const void* value, int* ier, std::size_t name_len) {
    const std::string n = key_of(name, name_len);
    // Entered before anything is stored, so a journal failure leaves the earlier value in place.
    if (int e = host::journal::enter("GWWATI", n)) return host::fail(ier, e);
    // Kept where gwrati reads it back, by the kind the name gives.
    const std::pair<int, int> m{*model, *member};
    auto& d = declared_members();
    if (n == "ORIENT") {
        double angle = 0;
        std::memcpy(&angle, value, sizeof angle);
        d.angles[m] = angle;
    } else if (n == "MATERI") {
        // Exactly 8 characters are read, whatever the text, so the caller must pass a full
        // blank-padded field; the padding is dropped before storing.
        d.materials[m] = std::string(host::rtrim({static_cast<const char*>(value), 8}));
    } else {
        int v = 0;
        std::memcpy(&v, value, sizeof v);
        d.attributes[{*model, *member, n}] = v;
    }
    return host::succeed(ier);
}

int gwrpts(const int* model, const int* member, const int* w1, const int* w2, double* start, double* end, int* ier) {
    (void)w1;
    for (double* p : {start, end}) p[0] = p[1] = p[2] = 0;
    if (int e = host::journal::enter("GWRPTS")) return host::fail(ier, e);
    // An entry for this exact code answers first. Otherwise the member's plain ends are used for
    // whatever code was asked, and with neither both points stay at the origin.
    if (auto it = declared_members().coded_ends.find({*model, *member, *w2}); it != declared_members().coded_ends.end()) {
        for (std::size_t i = 0; i < 3; ++i) start[i] = it->second.first[i], end[i] = it->second.second[i];
        return host::succeed(ier);
    }
    if (auto it = declared_members().ends.find({*model, *member}); it != declared_members().ends.end())
        for (std::size_t i = 0; i < 3; ++i) {
            start[i] = it->second.first[i];
            end[i] = it->second.second[i];
        }
    return host::succeed(ier);
}

int gwsan2(const int* model, const int* element, double* values, int* ier) {
    // Only the fourth value is ever filled, with the declared height; the first three are always
    // 0.
    values[0] = values[1] = values[2] = values[3] = 0;
    if (int e = host::journal::enter("GWSAN2")) return host::fail(ier, e);
    if (auto it = declared_members().heights.find({*model, *element}); it != declared_members().heights.end())
        values[3] = it->second;
    return host::succeed(ier);
}

int f8cstp(const int* model, const int* design, int* ier) {
    (void)model, (void)design;
    // The journal entry is the only effect; neither the model nor the design is looked at.
    if (int e = host::journal::enter("F8CSTP")) return host::fail(ier, e);
    return host::succeed(ier);
}

int f8rkwd(const int* model, const int* design, const char* group, const char* keyword, double* value, int* ier,
           std::size_t group_len, std::size_t keyword_len) {
    (void)group, (void)group_len;
    *value = 0;
    if (int e = host::journal::enter("F8RKWD")) return host::fail(ier, e);
    const auto& k = declared_members().keywords;
    // The group plays no part in the key, so the same keyword asked under two groups gives the
    // same value.
    if (auto it = k.find({*model, *design, key_of(keyword, keyword_len)}); it != k.end()) *value = it->second;
    return host::succeed(ier);
}

int gw3an2(const int* model, const int* element, int* p1, int* p2, int* temporaries, int* ier) {
    *p1 = *p2 = *temporaries = 0;
    if (int e = host::journal::enter("GW3AN2")) return host::fail(ier, e);
    host::model::Model* m = model_of(model, ier);
    if (!m) return host::kFailed;
    const auto it = declared_members().traces.find({*model, *element});
    // There is no usable default for a trace, so a missing one is an error. It is raised before
    // any point is made, which leaves nothing to erase.
    if (it == declared_members().traces.end())
        return host::fail(ier, host::post_error(host::err::kBadLength, {}, {*element}));
    if (int e = host::model::make_point(*m, it->second.first.data(), p1)) return host::fail(ier, e);
    // Tells the two failures below apart. make_point returns its code, which is kept here and
    // still has to be put in ier; new_handle_list receives ier itself, so this stays 0 and the
    // return below leaves ier alone.
    int e = 0;
    if ((e = host::model::make_point(*m, it->second.second.data(), p2)) ||
        host::new_handle_list({}, temporaries, ier)) {
        // A failure takes back the points already made, the second only if it exists, so the
        // caller gets either both points and the list or zeros. The erasers write to a scratch
        // variable to keep the first error.
        int scratch = 0;
        gieras(model, p1, &scratch);
        if (*p2) gieras(model, p2, &scratch);
        *p1 = *p2 = 0;
        return e ? host::fail(ier, e) : host::kFailed;
    }
    return host::succeed(ier);
}

int j70xof0(const int* model, const int* line, const int* p1, const int* p2, int* segment, int* ier) {
    (void)line;
    *segment = 0;
    if (int e = host::journal::enter("J70XOF0")) return host::fail(ier, e);
    host::model::Model* m = model_of(model, ier);
    if (!m) return host::kFailed;
    Vector3 a{}, b{};
    // Both points are read before the line is made, so a bad point number leaves no segment in the
    // model.
    if (point_of(model, *p1, a, ier) || point_of(model, *p2, b, ier)) return host::kFailed;
    if (int e = host::model::make_line(*m, a.data(), 1, b.data(), 1, segment)) return host::fail(ier, e);
    return host::succeed(ier);
}

int sh2rsop(const int* model, const int* representation, const int* type, int* solid, int* ier) {
    *solid = 0;
    if (int e = host::journal::enter("SH2RSOP")) return host::fail(ier, e);
    // The model is checked first, so a bad model is an error, while an unknown representation or a
    // type it lacks is a success with solid 0.
    if (!host::model::model_arg(model, ier)) return host::kFailed;
    // Components are tried in stored order and the first of the wanted kind is taken; further ones
    // of that kind are not reported.
    if (const auto* s = host::kernel::solids::find(*model, *representation))
        for (const auto& c : s->components)
            if (c.kind == *type) {
                *solid = c.element;
                break;
            }
    return host::succeed(ier);
}

}  // extern "C"
