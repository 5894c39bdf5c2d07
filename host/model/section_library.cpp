// The section libraries, as declared.
#include "host/model/section_library.h"

#include <algorithm>
#include <map>
#include <utility>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/space_copies.h"
#include "host/model/space_details.h"

namespace {

using host::model::LibraryObject;

// The two maps are filled separately. A name set through declare_library alone has no geometry,
// and glrdet then answers kNothingToRead for it, while a name missing from objects gives
// kNotInLibrary.
struct Library {
    std::map<std::string, std::vector<std::string>> objects;                   // type -> names
    std::map<std::pair<std::string, std::string>, LibraryObject> geometry;  // (type, name) -> what it holds
};

// The selection is kept as a key, not a pointer, and is looked up again on every call, so later
// declarations do not disturb it.
struct Libraries {
    std::map<std::string, Library> declared;
    std::string selected;
};

Libraries& libraries() {
    static Libraries l;
    return l;
}

}  // namespace

namespace host::model {

// Replaces the whole name list of that type. Geometry already declared under the type stays in
// place.
void declare_library(std::string_view name, std::string_view type, std::vector<std::string> objects) {
    libraries().declared[std::string(host::rtrim(name))].objects[std::string(host::rtrim(type))] = std::move(objects);
}
void declare_library_object(std::string_view library, std::string_view type, std::string_view name,
                            LibraryObject object) {
    Library& l = libraries().declared[std::string(host::rtrim(library))];
    const std::string t(host::rtrim(type)), n(host::rtrim(name));
    auto& names = l.objects[t];
    // Declaring an object again replaces its geometry but keeps its place in the list. A second
    // entry would confuse glsobj, which resumes from the first match.
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    l.geometry[{t, n}] = std::move(object);
}
void reset_libraries() { libraries() = Libraries{}; }

}  // namespace host::model

extern "C" {

// The handle is the 1-based position in the map's sorted order, so it can shift: B alone gets 1,
// but 2 once A is declared. Later calls go by the stored name, not the handle. An unknown name
// gives handle 0 and leaves the earlier selection standing.
int gilibr(const char* name, int* handle, const int* mode, int* ier, std::size_t name_len) {
    *handle = 0;
    const host::CharArg n(name, name_len);
    if (int e = host::journal::enter("GILIBR", n.str())) return host::fail(ier, e);
    (void)mode;
    Libraries& l = libraries();
    const auto it = l.declared.find(std::string(n.text()));
    if (it == l.declared.end()) return host::fail(ier, host::post_error(host::model::kNoLibrary, {n.text()}));
    l.selected = it->first;
    *handle = static_cast<int>(std::distance(l.declared.begin(), it)) + 1;
    return host::succeed(ier);
}

// Steps through the names of one type, with previous as the cursor. For names A and B, an empty
// previous gives A with end 0, A gives B with end 1, and B gives a blank next with end 1.
int glsobj(const char* type, const char* previous, char* next, int* end, int* ier, std::size_t type_len,
           std::size_t previous_len, std::size_t next_len) {
    host::CharOut out(next, next_len);
    out.clear();
    *end = 1;
    if (int e = host::journal::enter("GLSOBJ")) return host::fail(ier, e);
    const Libraries& l = libraries();
    const auto lib = l.declared.find(l.selected);
    // Having no library or no such type counts as an empty listing, not an error.
    if (lib == l.declared.end()) return host::succeed(ier);
    const auto names = lib->second.objects.find(std::string(host::CharArg(type, type_len).text()));
    if (names == lib->second.objects.end()) return host::succeed(ier);
    const std::string_view prev = host::CharArg(previous, previous_len).text();
    std::size_t at = 0;
    if (!prev.empty()) {
        while (at < names->second.size() && names->second[at] != prev) ++at;
        ++at;
    }
    // Also catches a previous that is not in the list: the search stops at size and the increment
    // moves one past it.
    if (at >= names->second.size()) return host::succeed(ier);
    out.assign(names->second[at]);
    *end = at + 1 >= names->second.size() ? 1 : 0;
    return host::succeed(ier);
}

// All refusals about the library and the name come before the first change to the model. From
// giwdet on, a failed element undoes everything through the snapshot, and detail stays 0 until the
// end.
int glrdet(const int* model, const char* name, int* detail, const char* type, int* ier, std::size_t name_len,
           std::size_t type_len) {
    using namespace host::model;
    *detail = 0;
    // Only the first 16 characters of the name count, both for the lookup and for naming the
    // detail.
    const host::CharArg n(name, std::min<std::size_t>(name_len, 16)), t(type, type_len);
    if (int e = host::journal::enter("GLRDET", n.str())) return host::fail(ier, e);
    Model* m = model_arg(model, ier);
    if (!m) return host::kFailed;
    const Libraries& l = libraries();
    const auto lib = l.declared.find(l.selected);
    if (lib == l.declared.end()) return refuse(ier, kNoLibrary, {l.selected});
    const auto names = lib->second.objects.find(std::string(t.text()));
    if (names == lib->second.objects.end() ||
        std::find(names->second.begin(), names->second.end(), n.text()) == names->second.end())
        return refuse(ier, kNotInLibrary, {n.text()});
    const auto object = lib->second.geometry.find({std::string(t.text()), std::string(n.text())});
    if (object == lib->second.geometry.end() ||
        (object->second.polylines.empty() && object->second.points.empty()))
        return refuse(ier, kNothingToRead, {n.text()});
    // A name can be read into a model once; an existing detail of that name blocks it.
    for (const DetailEntry& d : space_details(*m))
        if (d.name == n.text()) return refuse(ier, kAlreadyRead, {n.text()});
    // Made in the detail, which is current only while its elements are made.
    const Snapshot before(*m);
    const int was = static_cast<int>(m->g(ges::kWorkspace));
    const int length = static_cast<int>(n.text().size()), zero = 0;
    int made = 0, code = 0;
    // giwdet receives ier itself, so its failure is passed on without another refusal.
    if (giwdet(model, &zero, &length, n.text().data(), &made, ier, n.text().size())) return host::kFailed;
    for (const auto& line : object->second.polylines)
        for (std::size_t k = 1; k < line.size() && code == 0; ++k) {
            // A local status keeps ier untouched until the outcome is known. A polyline of four
            // points makes three lines, and the first failure stops all further elements.
            int e = 0;
            code = make_line(*m, line[k - 1].data(), 1, line[k].data(), 1, &e);
        }
    for (const auto& p : object->second.points) {
        int e = 0;
        if (code == 0) code = make_point(*m, p.data(), &e);
    }
    int e = 0;
    // Runs after a failed element too, so the caller's workspace is made current again either way.
    gicdet(model, &was, &e);
    if (code != 0) {
        before.restore(*m);
        return refuse(ier, code, {n.text()});
    }
    set_element_name(*m, kind::kWorkspace, n.text(), made);
    *detail = made;
    return host::succeed(ier);
}

int giwxdi(const int* model, const int* instance, int* list, int* ier) {
    using namespace host::model;
    *list = 0;
    if (int e = host::journal::enter("GIWXDI", std::to_string(*instance))) return host::fail(ier, e);
    Model* m = model_arg(model, ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *instance, kind::kSpaceDitto, 0, ier);
    if (!r) return host::kFailed;
    // The single instance goes in as a list of one.
    return explode_space_dittos(*m, get32(block(r)[0], 0), 255, {*instance}, list, ier);
}

}  // extern "C"
