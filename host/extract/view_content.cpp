// View-content services of the extraction stand-in.
#include "host/extract/view_content.h"

#include <map>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"

namespace {

struct ViewContentState {
    std::vector<host::extract::GraphicReplacement> replacements;
    std::vector<host::extract::Annotation> annotations;
    std::map<std::string, int, std::less<>> attributes;
    std::vector<host::extract::SymbolView> symbol_views;
    int per_object = 1;
};

// One state for the whole program, made on first use. The accessors hand out references into it,
// so reset_view_content also empties what a test still holds; a test that needs the records later
// has to copy them.
ViewContentState& view_content_state() {
    static ViewContentState s;
    return s;
}

// The entries of a list of 4-byte words, or of 8-character names.
template <class Entry>
bool read_view_list(const int* list, std::vector<Entry>* out, int* ier) {
    // List 0 stands for an empty list and reads as success. Each entry is read straight into an
    // Entry, which must therefore have the list's own width: 4 for be_i32, 8 for Replacement and
    // TypeName. On failure, out may keep the entries read so far.
    int width = 0, count = 0;
    if (*list == 0) return true;
    if (gusinf(list, &width, &count, ier)) return false;
    for (int i = 1; i <= count; ++i) {
        Entry e{};
        if (gusrea(list, &i, &e, ier)) return false;
        out->push_back(e);
    }
    return true;
}

// Uses an error word of its own, so that freeing a list during a failure does not overwrite the
// code the caller is about to return. The handle becomes 0, and a second call then does nothing.
void free_view_list(int* list) {
    int own = 0;
    if (*list != 0) gusend(list, &own);
    *list = 0;
}

struct Replacement {
    host::be_i32 object, value;
};
struct TypeName {
    char c[8];
};

}  // namespace

namespace host::extract {
const std::vector<GraphicReplacement>& graphic_replacements() { return view_content_state().replacements; }
const std::vector<Annotation>& annotations() { return view_content_state().annotations; }
const std::vector<SymbolView>& symbol_views() { return view_content_state().symbol_views; }
void set_annotation_elements(int per_object) { view_content_state().per_object = per_object; }
// Trailing blanks are cut from the name, so a blank-padded name and its short form set the same
// attribute.
void set_framework_attribute(std::string_view attribute, int value) {
    view_content_state().attributes[std::string(host::rtrim(attribute))] = value;
}
// Also puts the number of elements per object back to 1 and forgets the symbol views.
void reset_view_content() { view_content_state() = ViewContentState(); }
}  // namespace host::extract

extern "C" {

int gj0nre(const int* grvlist, int* keys, int* spare1, int* spare2, int* values, int* ier) {
    *keys = *values = *spare1 = *spare2 = 0;
    if (int e = host::journal::enter("GJ0NRE")) return host::fail(ier, e);
    std::vector<Replacement> entries;
    if (!read_view_list(grvlist, &entries, ier)) return host::kFailed;
    const int four = 4;
    // An empty input still gives two new, empty lists rather than 0. If the second list cannot be
    // made, the first is freed.
    if (gusini(&four, keys, ier) || gusini(&four, values, ier)) {
        free_view_list(keys);
        return host::kFailed;
    }
    // Entries (12, 3) and (15, 4) give keys 12, 15 and values 3, 4. The words are copied in their
    // big-endian form without conversion. A failure half way frees both lists, since they could be
    // out of step.
    for (const Replacement& r : entries) {
        int at = 0;
        if (guspus(keys, &r.object, &at, ier) || guspus(values, &r.value, &at, ier)) {
            free_view_list(keys);
            free_view_list(values);
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int g6agrvh(const int* /*model*/, const int* visible, const int* hidden, const int* value, const char* objtype,
            const int* /*grvlist*/, int* out1, int* out2, int* ier, std::size_t objtype_len) {
    *out1 = *out2 = 0;
    const std::string type = host::CharArg(objtype, objtype_len).str();
    if (int e = host::journal::enter("G6AGRVH", type)) return host::fail(ier, e);
    host::extract::GraphicReplacement r;
    r.value = *value;
    r.objtype = type;
    std::vector<host::be_i32> v, h;
    if (!read_view_list(visible, &v, ier) || !read_view_list(hidden, &h, ier)) return host::kFailed;
    r.visible.assign(v.begin(), v.end());
    r.hidden.assign(h.begin(), h.end());
    // Recorded last, after both lists were read, so a call that fails leaves no record.
    view_content_state().replacements.push_back(std::move(r));
    return host::succeed(ier);
}

int g6arat(const char* attribute, const char* /*name1*/, const char* /*name2*/, const int* /*mode*/, int* value,
           int* ier, std::size_t attribute_len, std::size_t /*name1_len*/, std::size_t /*name2_len*/) {
    const std::string att = host::CharArg(attribute, attribute_len).str();
    if (int e = host::journal::enter("G6ARAT", att)) return host::fail(ier, e);
    const auto& a = view_content_state().attributes;
    const auto it = a.find(att);
    *value = it == a.end() ? 1 : it->second;
    return host::succeed(ier);
}

}  // extern "C"

namespace {

// A failed annotation leaves none of its labels in the model.
void erase_labels(const int* model, int* pile) {
    std::vector<host::be_i32> labels;
    int own = 0;
    // The pile is the one record of the labels already made, so they are read and erased before it
    // is freed. The caller's ier is not touched and keeps the first failure.
    read_view_list(pile, &labels, &own);
    for (const host::be_i32& w : labels) {
        int label = w;
        gieras(model, &label, &own);
    }
    free_view_list(pile);
}

// The annotation of the listed objects, with the piping annotation value where there is one.
int annotate_objects(const int* model, const int* objects, const int* types, const int* firsts,
                     std::string_view value, int* pile, int* ier) {
    std::vector<host::be_i32> obj, first;
    std::vector<TypeName> type;
    if (!read_view_list(objects, &obj, ier) || !read_view_list(types, &type, ier) ||
        !read_view_list(firsts, &first, ier))
        return host::kFailed;
    ViewContentState& s = view_content_state();
    const int four = 4;
    // Nothing to make is a success, and the pile stays at the 0 that rtannot and rtannpi set.
    if (obj.empty() || s.per_object <= 0) return host::succeed(ier);
    if (gusini(&four, pile, ier)) return host::kFailed;
    for (std::size_t i = 0; i < obj.size(); ++i) {
        // The types and first elements go with the objects by position; where their lists are
        // shorter, the record gets an empty type and 0.
        s.annotations.push_back({obj[i], i < first.size() ? int(first[i]) : 0,
                                 i < type.size() ? std::string(host::rtrim({type[i].c, 8})) : std::string(),
                                 std::string(value)});
        // With three objects and two elements each, the pile ends with six labels.
        for (int k = 0; k < s.per_object; ++k) {
            const double origin[3] = {0, 0, 0};
            int label = 0, at = 0;
            if (giwpt(model, origin, &label, ier)) {
                erase_labels(model, pile);
                return host::kFailed;
            }
            const host::be_i32 word(label);
            if (guspus(pile, &word, &at, ier)) {
                int own = 0;
                // This label did not get into the pile, so erase_labels would miss it and it is
                // erased here first.
                gieras(model, &label, &own);
                erase_labels(model, pile);
                return host::kFailed;
            }
        }
    }
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int rtannot(const int* model, const int* objects, const int* types, const int* firsts, int* pile, int* ier) {
    *pile = 0;
    if (int e = host::journal::enter("RTANNOT")) return host::fail(ier, e);
    return annotate_objects(model, objects, types, firsts, {}, pile, ier);
}

int rtannpi(const int* model, const int* objects, const int* types, const char* value, const int* firsts,
            const int* /*symbols*/, int* pile, int* ier, std::size_t value_len) {
    *pile = 0;
    if (int e = host::journal::enter("RTANNPI")) return host::fail(ier, e);
    return annotate_objects(model, objects, types, firsts, host::CharArg(value, value_len).text(), pile, ier);
}

int rtsym2d(const int* /*model*/, const int* view, const int* objstk, const int* symbols, const double* /*direction*/,
            const double* /*tolerance*/, int* ier) {
    if (int e = host::journal::enter("RTSYM2D", std::to_string(*view))) return host::fail(ier, e);
    int width = 0, count = 0, objects = 0;
    if (*symbols != 0 && gusinf(symbols, &width, &count, ier)) return host::kFailed;
    // The object list is only checked for being readable. Its count goes into a separate variable,
    // because count must still hold the number of symbols for the record.
    if (*objstk != 0 && gusinf(objstk, &width, &objects, ier)) return host::kFailed;
    view_content_state().symbol_views.push_back({*view, count});
    return host::succeed(ier);
}

}  // extern "C"
