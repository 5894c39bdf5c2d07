// Plate answers of the ship application as a test or the site declared them.
#include "host/ship/plate_services.h"

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"
#include "host/ship/plate_family.h"

namespace {

// Plays back plate answers that were declared beforehand. The setters in host::ship fill one
// process-wide record, and the C-linkage services enter the journal, look in that record and write
// what they find through the caller's pointers. A journal error ends a service before any lookup.
// A missing declaration is no error: the call succeeds with zeros, an empty or absent stack, a
// blank title or the caller's text unchanged, so declarations have to come before the calls that
// read them.
struct Thickness {
    double thickness = 0;
    int orientation = 0;
};

// The maps keep one answer per key, so declaring again replaces the earlier one. The titles are a
// plain sequence in order of declaration, duplicates included.
struct DeclaredPlates {
    std::map<std::pair<int, int>, Thickness> thicknesses;
    std::map<std::pair<int, int>, std::string> link_types;
    std::map<std::pair<int, int>, std::pair<int, int>> gaps;
    std::map<std::tuple<int, int, std::string>, std::vector<int>> connections;
    std::map<std::pair<int, int>, std::vector<std::string>> labels;
    std::vector<std::pair<double, std::string>> titles;
};

// The record is built on first use, which lets setters run during static initialisation elsewhere.
DeclaredPlates& declared_plates() {
    static DeclaredPlates d;
    return d;
}

}  // namespace

namespace host::ship {

void set_thickness(int model, int plate, double thickness, int orientation) {
    declared_plates().thicknesses[{model, plate}] = Thickness{thickness, orientation};
}
// Stored with the plate owners, not in this record, so reset_plate_services leaves it in place.
void set_reference_plate(int model, int object, int plate) { set_plate_owner(model, object, plate); }
void set_link_type(int model, int object, std::string_view type) {
    declared_plates().link_types[{model, object}] = std::string(type);
}
void set_number_gap(int model, int plate, int first, int last) { declared_plates().gaps[{model, plate}] = {first, last}; }
void set_connections(int model, int plate, std::string_view kind, std::initializer_list<int> connections) {
    // The kind loses its trailing blanks here and again in gj7sco, so a padded 8-character
    // argument finds a kind declared without padding.
    declared_plates().connections[{model, plate, std::string(host::rtrim(kind))}] = connections;
}
void set_edge_labels(int model, int plate, std::initializer_list<std::string_view> labels) {
    auto& l = declared_plates().labels[{model, plate}];
    l.assign(labels.begin(), labels.end());
}
// Appends without looking for an earlier entry; sh2tit settles duplicates when it reads.
void set_link_title(double code, std::string_view title) { declared_plates().titles.emplace_back(code, title); }
void reset_plate_services() { declared_plates() = DeclaredPlates{}; }

}  // namespace host::ship

extern "C" {

int f2rthk(const int* model, const int* plate, const char* cls, double* thickness, int* orientation, int* ier,
           std::size_t cls_len) {
    (void)cls, (void)cls_len;
    *thickness = 0;
    *orientation = 0;
    // The outputs are zeroed before this, so a call the journal fails still leaves defined values.
    if (int e = host::journal::enter("F2RTHK")) return host::fail(ier, e);
    if (auto it = declared_plates().thicknesses.find({*model, *plate}); it != declared_plates().thicknesses.end()) {
        *thickness = it->second.thickness;
        *orientation = it->second.orientation;
    }
    return host::succeed(ier);
}

int gwrlnk(const int* model, const int* object, char* type, int* ier, std::size_t type_len) {
    if (int e = host::journal::enter("GWRLNK")) return host::fail(ier, e);
    // The text is written only on a match, which is what keeps the caller's prefilled value
    // otherwise.
    if (auto it = declared_plates().link_types.find({*model, *object}); it != declared_plates().link_types.end())
        host::CharOut(type, type_len).assign(it->second);
    return host::succeed(ier);
}

int sh2nlsm(const int* model, const int* plate, const int* edges, int* first, int* last, int* ier) {
    (void)edges;
    *first = *last = 0;
    if (int e = host::journal::enter("SH2NLSM")) return host::fail(ier, e);
    if (auto it = declared_plates().gaps.find({*model, *plate}); it != declared_plates().gaps.end()) {
        *first = it->second.first;
        *last = it->second.second;
    }
    return host::succeed(ier);
}

int gj7sco(const int* model, const int* plate, const char* cls, const char* kind, int* connections, int* ier,
           std::size_t cls_len, std::size_t kind_len) {
    (void)cls, (void)cls_len;
    *connections = 0;
    if (int e = host::journal::enter("GJ7SCO")) return host::fail(ier, e);
    std::vector<int> found;
    const std::string k(host::rtrim(host::CharArg(kind, kind_len).text()));
    if (auto it = declared_plates().connections.find({*model, *plate, k}); it != declared_plates().connections.end())
        found = it->second;
    // No stack when there is no connection of the kind: callers take 0 for none.
    if (!found.empty() && host::new_handle_list(found, connections, ier)) return host::kFailed;
    return host::succeed(ier);
}

int sh2flbl(const int* model, const int* plate, const int* edges, int* labels, int* ier) {
    (void)edges;
    *labels = 0;
    if (int e = host::journal::enter("SH2FLBL")) return host::fail(ier, e);
    std::vector<std::string> found;
    if (auto it = declared_plates().labels.find({*model, *plate}); it != declared_plates().labels.end())
        found = it->second;
    const int size = 48;
    // The stack is made even when no label is declared, so unlike gj7sco this gives an empty stack
    // and not 0.
    if (gusini(&size, labels, ier)) return host::kFailed;
    for (const std::string& label : found) {
        // guspus receives only an address, so the buffer must be exactly the 48 bytes announced to
        // gusini.
        char entry[48];
        host::copy_out(label, entry, sizeof entry);
        int at = 0;
        if (guspus(labels, entry, &at, ier)) {
            // The clean-up has its own status, so the error guspus left in ier survives.
            int scratch = 0;
            gusend(labels, &scratch);
            *labels = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int sh2tit(const int* mode, void* code, char* title, int* ier, std::size_t title_len) {
    if (int e = host::journal::enter("SH2TIT")) return host::fail(ier, e);
    if (*mode == 1) {
        const std::string t(host::rtrim(host::CharArg(title, title_len).text()));
        double found = 0;
        // The scan runs to the end, so of two entries with the same title the later one gives the
        // code.
        for (const auto& [c, name] : declared_plates().titles)
            if (host::rtrim(name) == t) found = c;
        std::memcpy(code, &found, sizeof found);
        return host::succeed(ier);
    }
    if (*mode != 2) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {*mode}));
    // The code is an untyped address, and copying its bytes avoids assuming that it is aligned for
    // a double.
    double c = 0;
    std::memcpy(&c, code, sizeof c);
    host::CharOut(title, title_len).clear();
    // Codes must be equal bit for value: a code computed as 0.1 + 0.2 does not find a title
    // declared for 0.3. The last match wins here too.
    for (const auto& [known, name] : declared_plates().titles)
        if (known == c) host::CharOut(title, title_len).assign(name);
    return host::succeed(ier);
}

}  // extern "C"
