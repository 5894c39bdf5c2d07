// The ship services around the solids of plates: face kinds, features, the flags after a change
// of thickness.
#include "host/ship/plate_solids.h"
#include "host/ship/part_views.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/ship/view_lists.h"
#include "host/ship/ship_services.h"
#include "host/ship/structure_links.h"

namespace {

// Answers the services around plate solids and records what callers hand in, so that it can be
// read back afterwards. One process-wide record holds both sides: maps that the setters fill and
// the services look up, and sequences to which sh2ufla, sh2npsc, sh2cop1 and sh2soag append. Some
// answers come from outside the record: gj7tps first reads words kept on the primitive, gj0ive
// falls back on the box of the solid, sh2rhfc reads the solid's components, and sh2cop1 builds a
// new solid. ftaini and ftaext share a count of open features, which returns to zero only when
// each successful start is matched by an end.
struct Feature {
    int feature = 0;
    bool starts = true;
};
// Map keys start with the model. The second half is an object or face handle, except in traces,
// where it is the word given to f4ceso4.
struct PlateSolids {
    std::map<std::pair<int, int>, int> face_kinds;
    std::map<std::pair<int, int>, Feature> features;
    std::map<std::pair<int, int>, int> revisions;
    std::vector<int> flags;
    std::map<std::pair<int, int>, std::vector<int>> contours;
    std::vector<host::ship::SolidTie> ties;
    std::map<std::pair<int, int>, std::array<std::array<double, 3>, 2>> boxes;
    std::map<std::pair<int, int>, std::vector<int>> families, traces;
    std::vector<host::ship::CuttingSolid> cutting;
    // One word shorter than the full area, because sh2roag writes the part itself into the first
    // word.
    std::map<std::pair<int, int>, std::array<int, host::ship::kCarriedWords - 1>> carried;
    std::vector<host::ship::CarriedValues> handed;
    int open = 0;
};

PlateSolids& plate_solids() {
    static PlateSolids s;
    return s;
}

// Curves handed out in a new list of 4-byte handles; none left behind on a failure.
int handles_out(const std::vector<int>& curves, int* list, int* ier) {
    // Callers set the list to 0 first. With no curves the loop does not run and the list stays 0,
    // so an empty declaration reads as no list.
    for (int curve : curves)
        if (host::ship::push_handle(list, curve, ier)) {
            // A separate status keeps the error from push_handle in ier while the partial list is
            // freed. The list can still be 0 if the first push failed.
            int e = 0;
            if (*list) gusend(list, &e);
            *list = 0;
            return host::kFailed;
        }
    return host::succeed(ier);
}

// The smart code that the descriptive words written on a primitive give: word 22 a cutout, word
// 108 by its value a relimitation, fit-up, root gap or added material, words 122 to 128 one code
// each. False when the primitive carries none of them.
struct SmartWord {
    int word, value, code;
};
// Word 108 has four rows, so a row is matched by word and value together: value 3 gives code 12.
// Each code occurs once, which lets set_smart_code search the table the other way.
constexpr SmartWord kSmartWords[] = {{22, 1, 1},   {108, 1, 9},  {108, 2, 11}, {108, 3, 12},
                                     {108, 4, 13}, {122, 1, 14}, {123, 1, 17}, {124, 1, 18},
                                     {125, 1, 19}, {126, 1, 20}, {127, 1, 21}, {128, 1, 22}};

// Rows are tried in table order, so on a primitive that carries both word 22 and word 108 with
// listed values, word 22 decides.
bool smart_code_of_words(int model, int primitive, int* code) {
    for (const SmartWord& w : kSmartWords) {
        std::array<int, 9> kept{};
        // The second word written is the value (the first the count).
        if (host::ship::kept_words(model, primitive, w.word, &kept) && kept[1] == w.value) {
            *code = w.code;
            return true;
        }
    }
    return false;
}

}  // namespace

namespace host::ship {

// Seen by gj7tps only when the words on the face give no smart code.
void set_face_kind(int model, int face, int kind) { plate_solids().face_kinds[{model, face}] = kind; }
void set_smart_code(int model, int primitive, int code) {
    // Writes the layout that smart_code_of_words reads, a count and then the value: code 12
    // becomes word 108 with {1, 3}. A code with no row, such as 5, is kept as a face kind.
    for (const SmartWord& w : kSmartWords)
        if (w.code == code) return set_design_words(model, primitive, w.word, {1, w.value});
    set_face_kind(model, primitive, code);
}
void set_solid_feature(int model, int solid, int feature, bool starts) {
    plate_solids().features[{model, solid}] = {feature, starts};
}
void set_revision_count(int model, int object, int count) { plate_solids().revisions[{model, object}] = count; }
int open_features() { return plate_solids().open; }
// Refers to the live sequence, so later sh2ufla calls and a reset show through it; copy it to keep
// a snapshot.
const std::vector<int>& flags_updated() { return plate_solids().flags; }
void set_contour_curves(int model, int object, std::vector<int> curves) {
    plate_solids().contours[{model, object}] = std::move(curves);
}
void set_part_box(int model, int part, const std::array<double, 3>& lower, const std::array<double, 3>& upper) {
    plate_solids().boxes[{model, part}] = {lower, upper};
}
const std::vector<SolidTie>& solids_tied() { return plate_solids().ties; }
void set_face_family(int model, int face, std::vector<int> faces) {
    plate_solids().families[{model, face}] = std::move(faces);
}
void set_face_trace(int model, int word, std::vector<int> curves) {
    plate_solids().traces[{model, word}] = std::move(curves);
}
const std::vector<CuttingSolid>& cutting_solids_built() { return plate_solids().cutting; }
void set_carried_values(int model, int part, std::array<int, kCarriedWords - 1> values) {
    plate_solids().carried[{model, part}] = values;
}
const std::vector<CarriedValues>& carried_values_handed() { return plate_solids().handed; }
// Also sets the open feature count back to 0. Words written through set_design_words are not part
// of this record and are not cleared here.
void reset_plate_solids() { plate_solids() = PlateSolids{}; }

}  // namespace host::ship

extern "C" {

int gj7tps(const int* model, const int*, const int* face, int* kind, int* ier) {
    *kind = 0;
    if (int e = host::journal::enter("GJ7TPS")) return host::fail(ier, e);
    // Words on the primitive take precedence over a declared kind; with neither, the kind stays 0
    // and the call still succeeds.
    if (smart_code_of_words(*model, *face, kind)) return host::succeed(ier);
    if (auto it = plate_solids().face_kinds.find({*model, *face}); it != plate_solids().face_kinds.end())
        *kind = it->second;
    return host::succeed(ier);
}

int gj7fprv(const int* model, const int* solid, int* view, int* feature, int* view_list, int* ier) {
    *view = *feature = *view_list = 0;
    if (int e = host::journal::enter("GJ7FPRV")) return host::fail(ier, e);
    if (auto it = plate_solids().features.find({*model, *solid}); it != plate_solids().features.end())
        *feature = it->second.feature;
    // The view the part shows and its view list; a declared count stands for the view.
    const host::ship::PartViews views = host::ship::part_views(*model, *solid);
    *view = views.view;
    *view_list = views.list;
    // Replaces only the view; the view list keeps what part_views gave.
    if (auto it = plate_solids().revisions.find({*model, *solid}); it != plate_solids().revisions.end())
        *view = it->second;
    return host::succeed(ier);
}

int ftaini(const int* model, const int* feature, int* started, int* ier) {
    *started = 0;
    if (int e = host::journal::enter("FTAINI")) return host::fail(ier, e);
    // A feature nobody declared starts.
    bool starts = true;
    // The map is keyed by solid, so finding a feature means a full scan. If several solids of the
    // model share it, the one with the highest handle decides.
    for (const auto& [key, f] : plate_solids().features)
        if (key.first == *model && f.feature == *feature) starts = f.starts;
    // A feature that does not start is still a success, with started left 0 and the count not
    // raised, so callers must test started before pairing the call with ftaext.
    if (starts) {
        *started = 1;
        ++plate_solids().open;
    }
    return host::succeed(ier);
}

int ftaext(const int*, const int*, int* ier) {
    if (int e = host::journal::enter("FTAEXT")) return host::fail(ier, e);
    // The count stops at 0, so a surplus end does not cancel out a later start.
    if (plate_solids().open > 0) --plate_solids().open;
    return host::succeed(ier);
}

int sh2ufla(const int*, const int* part, const int*, int* ier) {
    if (int e = host::journal::enter("SH2UFLA")) return host::fail(ier, e);
    // Repeated parts are kept, in call order, so the sequence shows how often each was updated.
    plate_solids().flags.push_back(*part);
    return host::succeed(ier);
}

int gj0ive(const int* model, const int* part, const char*, double* lower, double* upper, int* ier, std::size_t) {
    if (int e = host::journal::enter("GJ0IVE")) return host::fail(ier, e);
    const int solid = host::ship::geometry_word(*model, *part);
    std::array<double, 3> lo{}, hi{};
    // A declared box wins over the computed one, so a part needs no measurable solid when its box
    // is declared.
    if (auto it = plate_solids().boxes.find({*model, *part}); it != plate_solids().boxes.end()) {
        lo = it->second[0];
        hi = it->second[1];
    } else if (!host::kernel::solids::box(*model, solid, &lo, &hi))
        return host::fail(ier, host::post_error(host::model::err::kWrongKind, {}, {*part, 0}));
    // The caller's arrays are written only once a box is known; on an error they keep their old
    // content.
    for (std::size_t k = 0; k < 3; ++k) {
        lower[k] = lo[k];
        upper[k] = hi[k];
    }
    return host::succeed(ier);
}

int sh2ogct(const int* model, const int* object, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("SH2OGCT")) return host::fail(ier, e);
    const auto it = plate_solids().contours.find({*model, *object});
    // No declared contour is a success with list 0. Otherwise the list carries the declared
    // handles themselves, not copies.
    if (it == plate_solids().contours.end()) return host::succeed(ier);
    return handles_out(it->second, list, ier);
}

int sh2npsc(const int*, const int* object, const int* solid, const int* kind, const int* flag, int* ier) {
    if (int e = host::journal::enter("SH2NPSC")) return host::fail(ier, e);
    plate_solids().ties.push_back({*object, *solid, *kind, *flag});
    return host::succeed(ier);
}

int sh2rhfc(const int* model, const int* solid, const int*, const int* side, int* face, int* ier) {
    *face = 0;
    if (int e = host::journal::enter("SH2RHFC")) return host::fail(ier, e);
    const auto* s = host::kernel::solids::find(*model, *solid);
    // Checked before front() is called below, which is undefined on an empty sequence.
    if (!s || s->components.empty())
        return host::fail(ier, host::post_error(host::kernel::solids::kNoComponent, {}, {*solid, 0}));
    // Sides count from 1, so side 1 reads faces[0] and side 2 faces[1], in the first component
    // only.
    if (*side != 1 && *side != 2)
        return host::fail(ier, host::post_error(host::kernel::solids::kBadSide, {}, {*side}));
    *face = s->components.front().faces[static_cast<std::size_t>(*side - 1)];
    return host::succeed(ier);
}

int topfam(const int* identifier, int* count, int* table, const int* room, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("TOPFAM")) return host::fail(ier, e);
    // There is no model argument, so the lookup uses the current model, and 0 is refused.
    const int model = host::model::current();
    if (model == 0) return host::fail(ier, host::post_error(host::model::err::kBadSlot, {}, {0}));
    // A face with no declared family is a family of one, itself.
    std::vector<int> faces{*identifier};
    if (auto it = plate_solids().families.find({model, *identifier}); it != plate_solids().families.end())
        faces = it->second;
    // A negative room counts as 0. With 5 faces and room for 3, three are written, the count is 3
    // and the call then fails with kFamilyTooLarge, so the caller has a usable part of the family
    // even on that error.
    const int given = std::min(static_cast<int>(faces.size()), std::max(*room, 0));
    for (int k = 0; k < given; ++k) table[k] = faces[static_cast<std::size_t>(k)];
    *count = given;
    if (given < static_cast<int>(faces.size()))
        return host::fail(ier, host::post_error(host::ship::kFamilyTooLarge, {}, {*identifier}));
    return host::succeed(ier);
}

int f4ceso4(const int* model, const int* word1, const int*, int* contour, int* ier) {
    *contour = 0;
    // The word goes to the journal as a key, so calls for different words can be told apart there.
    if (int e = host::journal::enter("F4CESO4", host::kernel::key_of({*word1}))) return host::fail(ier, e);
    const auto it = plate_solids().traces.find({*model, *word1});
    if (it == plate_solids().traces.end()) return host::succeed(ier);
    return handles_out(it->second, contour, ier);
}

int sh2cop1(const int* model, const int* owner, const int* item, const int* support, int* cutting, int* ier) {
    *cutting = 0;
    if (int e = host::journal::enter("SH2COP1", host::kernel::key_of({*item}))) return host::fail(ier, e);
    namespace solids = host::kernel::solids;
    // Only the first contour curve declared for the item serves as profile; it stays 0 when there
    // is none.
    int profile = 0;
    if (auto it = plate_solids().contours.find({*model, *item});
        it != plate_solids().contours.end() && !it->second.empty())
        profile = it->second.front();
    int made = 0;
    if (int e = solids::make_solid(*model, &made)) return host::fail(ier, e);
    constexpr int kAcross = 20;
    if (int e = solids::add_extrusion(*model, made, profile, {0, 0, 1}, 0, 0, kAcross, kAcross, nullptr)) {
        // The solid already exists at this point, so it is erased before returning. The scratch
        // status keeps that apart from the extrusion error, which is the one reported.
        int scratch = 0;
        gieras(model, &made, &scratch);
        return host::fail(ier, e);
    }
    // Recorded after the extrusion succeeded, so cutting_solids_built never lists a solid that was
    // erased on failure.
    plate_solids().cutting.push_back({*owner, *item, *support, made});
    *cutting = made;
    return host::succeed(ier);
}

int sh2roag(const int* model, const int* part, int* area, int* ier) {
    if (int e = host::journal::enter("SH2ROAG")) return host::fail(ier, e);
    std::array<int, host::ship::kCarriedWords - 1> values{};
    if (auto it = plate_solids().carried.find({*model, *part}); it != plate_solids().carried.end())
        values = it->second;
    area[0] = *part;
    // Shifted by one because area[0] holds the part: values[0] lands in area[1]. The caller must
    // provide kCarriedWords integers, and a part with nothing declared gets zeros after its own
    // handle.
    for (std::size_t k = 0; k < values.size(); ++k) area[k + 1] = values[k];
    return host::succeed(ier);
}

int sh2soag(const int*, const int* part, const int* solid, const int* area, int* ier) {
    if (int e = host::journal::enter("SH2SOAG")) return host::fail(ier, e);
    host::ship::CarriedValues v{*part, *solid, {}};
    // Copies from index 0, so the leading word is kept as handed in, even if it differs from the
    // part argument.
    for (std::size_t k = 0; k < v.area.size(); ++k) v.area[k] = area[k];
    plate_solids().handed.push_back(v);
    return host::succeed(ier);
}

}  // extern "C"
