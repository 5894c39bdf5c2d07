// A view's drafting records: how it was made, its identification text, callout, switches and
// lock, and the deletion of a view with its records. Each record is an integer parameter owned
// by the view, so the model file keeps it; a stored record of another form or too short is
// refused by its readers and left as it is.
#include "host/drafting/view_records.h"
#include "host/drafting/internal.h"
#include "host/drafting/view_texts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

using namespace host::model;
using host::drafting::kIntegers;
using host::drafting::view_model;
using host::drafting::kTextBase;
using host::drafting::stored;

namespace {

constexpr const char* kMadeHow = "A10OP";    // 1, type, display code, the two settings, text length
constexpr const char* kMadeText = "A10OPTXT";
constexpr const char* kText = "A10TX";       // the three show values, the text element
constexpr const char* kCalloutList = "A10CA";
constexpr const char* kCalloutType = "A10CT";
constexpr const char* kCalloutLook = "A10CR";  // representation, arrow, anchor, length (two words)
constexpr const char* kLock = host::drafting::kLockRecord;
constexpr int kMadeHowValues = 6, kTextValues = 4, kCalloutLookValues = 3 + 2;
// A callout's further record: four reals, two point elements and a word, the reals kept as
// pairs of integers so that the record is one parameter.
constexpr int kCalloutValues = 4 * 2 + 3;
constexpr int kMaxList = kMaxParameterValues;

// The further record of each callout type (1 to 4).
const char* further_record(int type) {
    switch (type) {
        case 1: return "A10CP";
        case 2:
        case 4: return "A10CS";
        case 3: return "A10CD";
        default: return nullptr;
    }
}

// Reads `count` integers of a view's record; false (refused) when the stored one is damaged.
// `found` says whether there is one; the values are 0 when not.
bool read_ints(const Model& m, int view, const char* name, int count, int* out, bool* found) {
    std::fill_n(out, count, 0);
    std::span<const Word> b;
    if (!stored(m, name, false, &b, view, count)) return false;
    *found = !b.empty();
    if (*found) read_parameter_values(b, kIntegers, count, out);
    return true;
}

// The list a view's record holds, or false when damaged.
bool read_list(const Model& m, int view, const char* name, std::vector<int>* out) {
    out->clear();
    std::span<const Word> b;
    if (!stored(m, name, false, &b, view, 0)) return false;
    if (b.empty()) return true;
    out->resize(std::size_t(get32(b[1], 4)));
    read_parameter_values(b, kIntegers, int(out->size()), out->data());
    return true;
}

void erase_record(Model& m, int view, const char* name) {
    if (const int e = find_parameter(m, name, view)) erase_element(m, e);
}

int damaged(int* ier, const char* name, int view) { return refuse(ier, err::kBadValue, {name}, {view}); }

// The further record of the view's callout; null, with ier set, when the view has none or its
// type is damaged.
const char* callout_further(const Model& m, int view, int* ier) {
    int type = 0;
    bool found = false;
    if (!read_ints(m, view, kCalloutType, 1, &type, &found)) {
        damaged(ier, kCalloutType, view);
        return nullptr;
    }
    const char* name = further_record(type);
    if (!name) refuse(ier, err::kNoSuchElement, {kCalloutType}, {view, type});
    return name;
}

// A new host stack of element identifiers; 0 for an empty list when `none_when_empty`.
int to_stack(const std::vector<int>& list, bool none_when_empty, int* stack, int* ier) {
    *stack = 0;
    if (list.empty() && none_when_empty) return host::succeed(ier);
    const int size = 4;
    int h = 0;
    if (gusini(&size, &h, ier)) return host::kFailed;
    for (int e : list) {
        int at = 0;
        if (host::push_handle(h, e, ier, &at)) {
            int ignored = 0;
            gusend(&h, &ignored);
            return host::kFailed;
        }
    }
    *stack = h;
    return host::succeed(ier);
}

// The identifiers of a host stack of element size 4.
int from_stack(int stack, std::vector<int>* out, int* ier) {
    out->clear();
    int size = 0, count = 0;
    if (gusinf(&stack, &size, &count, ier)) return host::kFailed;
    if (size != 4 || count > kMaxList) return refuse(ier, err::kBadValue, {}, {stack, size});
    out->resize(std::size_t(count));
    for (int i = 1; i <= count; ++i)
        if (host::read_handle(stack, i, &(*out)[std::size_t(i - 1)], ier)) return host::kFailed;
    return host::succeed(ier);
}

// The value of an integer standard setting as the record keeps it.
int setting(const Model& m, const host::CharArg& key, int* value, int* ier) {
    const std::string k(key.text());
    *value = 0;
    std::span<const Word> b;
    if (k.empty() || k[0] != 'I' || k.size() > 8 || !stored(m, k, false, &b))
        return refuse(ier, host::err::kBadSettingKey, {k});
    if (!b.empty()) read_parameter_values(b, kIntegers, 1, value);
    return host::succeed(ier);
}

// The switch lists.
int read_switch(const int* n, const int* view, const char* routine, const char* name, int* stack, int* ier) {
    *stack = 0;
    if (int e = host::journal::enter(routine, std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    std::vector<int> list;
    if (!read_list(*m, *view, name, &list)) return damaged(ier, name, *view);
    return to_stack(list, false, stack, ier);
}

int write_switch(const int* n, const int* view, const char* routine, const char* name, const int* stack, int* ier) {
    if (int e = host::journal::enter(routine, std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    std::vector<int> list;
    if (from_stack(*stack, &list, ier)) return host::kFailed;
    if (list.empty()) {
        erase_record(*m, *view, name);
        return host::succeed(ier);
    }
    if (const int e = set_parameter(*m, name, kIntegers, int(list.size()), list.data(), *view)) return refuse(ier, e);
    return host::succeed(ier);
}

int delete_switch(const int* n, const int* view, const char* routine, const char* name, int* ier) {
    if (int e = host::journal::enter(routine, std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    erase_record(*m, *view, name);
    return host::succeed(ier);
}

// A callout's further record of the type `type` names.
int read_callout(const int* n, const int* view, const char* routine, std::initializer_list<int> types, double* reals,
                 int* points, int* word, int* ier) {
    std::fill_n(reals, 4, 0.0);
    points[0] = points[1] = *word = 0;
    if (int e = host::journal::enter(routine, std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    int type = 0;
    bool found = false;
    if (!read_ints(*m, *view, kCalloutType, 1, &type, &found)) return damaged(ier, kCalloutType, *view);
    if (std::find(types.begin(), types.end(), type) == types.end())
        return refuse(ier, err::kBadValue, {kCalloutType}, {*view, type});
    const char* name = further_record(type);
    std::array<int, kCalloutValues> v{};
    if (!read_ints(*m, *view, name, kCalloutValues, v.data(), &found)) return damaged(ier, name, *view);
    std::memcpy(reals, v.data(), 4 * sizeof(double));
    points[0] = v[8];
    points[1] = v[9];
    *word = v[10];
    return host::succeed(ier);
}

int write_callout(const int* n, const int* view, const char* routine, std::initializer_list<int> types,
                  const double* reals, const int* points, const int* word, int* ier) {
    if (int e = host::journal::enter(routine, std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    int type = 0;
    bool found = false;
    if (!read_ints(*m, *view, kCalloutType, 1, &type, &found)) return damaged(ier, kCalloutType, *view);
    if (std::find(types.begin(), types.end(), type) == types.end())
        return refuse(ier, err::kBadValue, {kCalloutType}, {*view, type});
    for (int i = 0; i < 2; ++i)
        if (points[i] != 0 && !kind_arg(*m, points[i], kind::kDrawPoint, 0, ier)) return host::kFailed;
    std::array<int, kCalloutValues> v{};
    std::memcpy(v.data(), reals, 4 * sizeof(double));
    v[8] = points[0];
    v[9] = points[1];
    v[10] = *word;
    if (const int e = set_parameter(*m, further_record(type), kIntegers, kCalloutValues, v.data(), *view))
        return refuse(ier, e);
    return host::succeed(ier);
}

// The view's drafting elements and the 3D element each was made from; false when the two
// records do not pair up.
bool links(const Model& m, int view, std::vector<int>* made, std::vector<int>* from) {
    if (!host::drafting::drawing_of(m, view, made) || !read_list(m, view, host::drafting::kMadeFrom, from))
        return false;
    // A drawing made before its links were kept links to nothing.
    if (from->empty()) from->assign(made->size(), 0);
    return from->size() == made->size();
}

// The view whose drawing holds a drafting element and the 3D element it was made from; 0 and 0
// when none does.
bool made_from(const Model& m, int elem, int* view, int* source) {
    *view = *source = 0;
    std::vector<int> made, from;
    for (int v = 0; (v = next_element(m, v, kind::kView)) != 0;) {
        if (!links(m, v, &made, &from)) return false;
        for (std::size_t i = 0; i < made.size(); ++i)
            if (made[i] == elem) {
                *view = v;
                *source = from[i];
                return true;
            }
    }
    return true;
}

// Every record a view's callout has.
void erase_callout(Model& m, int view) {
    for (const char* name : {kCalloutList, kCalloutType, kCalloutLook, "A10CP", "A10CS", "A10CD"})
        erase_record(m, view, name);
}

}  // namespace

extern "C" {

// ---- How the view was made ---------------------------------------------------------------------

int a10cop(const int* n, const int* view, const int* type, const char* text, const int* text_len, const int* display,
           const char* exact_key, const char* attr_key, const int* text_size, int* ier, std::size_t text_chars,
           std::size_t exact_len, std::size_t attr_len) {
    if (int e = host::journal::enter("A10COP", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    const int room = std::min(*text_size, int(std::min<std::size_t>(text_chars, host::drafting::kMaxText)));
    if (*text_len < 0 || *text_len > room) return refuse(ier, err::kBadValue, {}, {*view, *text_len});
    int values[kMadeHowValues] = {1, *type, *display, 0, 0, *text_len};
    if (setting(*m, host::CharArg(exact_key, exact_len), &values[3], ier) ||
        setting(*m, host::CharArg(attr_key, attr_len), &values[4], ier))
        return host::kFailed;
    // The text goes first: a record without its text would read as made with none.
    if (*text_len == 0) {
        erase_record(*m, *view, kMadeText);
    } else if (const int e = set_parameter(*m, kMadeText, kTextBase + *text_len, 1, text, *view)) {
        return refuse(ier, e);
    }
    if (const int e = set_parameter(*m, kMadeHow, kIntegers, kMadeHowValues, values, *view)) return refuse(ier, e);
    return host::succeed(ier);
}

// 1 when the view has the record, its type, display code and the first setting kept; zeros for
// a view without one.
int a10rop(const int* n, const int* view, int* values, int* ier) {
    std::fill_n(values, 4, 0);
    if (int e = host::journal::enter("A10ROP", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    int all[kMadeHowValues];
    bool found = false;
    if (!read_ints(*m, *view, kMadeHow, kMadeHowValues, all, &found)) return damaged(ier, kMadeHow, *view);
    std::copy_n(all, 4, values);
    return host::succeed(ier);
}

int a10mit(const int* n, const int* view, const int* type, int* ier) {
    if (int e = host::journal::enter("A10MIT", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    int all[kMadeHowValues];
    bool found = false;
    if (!read_ints(*m, *view, kMadeHow, kMadeHowValues, all, &found)) return damaged(ier, kMadeHow, *view);
    if (!found) return refuse(ier, err::kNoSuchElement, {kMadeHow}, {*view});
    all[1] = *type;
    if (const int e = set_parameter(*m, kMadeHow, kIntegers, kMadeHowValues, all, *view)) return refuse(ier, e);
    return host::succeed(ier);
}

// ---- The view itself ---------------------------------------------------------------------------

int a10cvd(const int* n, const int* view, const char* text, const int* text_len, int* copy, int* ier,
           std::size_t text_size) {
    *copy = 0;
    if (int e = host::journal::enter("A10CVD", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    const int room = int(std::min<std::size_t>(text_size, host::drafting::kMaxText));
    if (*text_len < 0 || *text_len > room) return refuse(ier, err::kBadValue, {}, {*view, *text_len});
    const Header vh = header(record(*m, *view));
    std::vector<Word> vb(block(record(*m, *view)).begin(), block(record(*m, *view)).end());
    if (vb.size() < kViewWords) return damaged(ier, "view", *view);
    const int plane = get32(vb[0], 0);
    if (!kind_arg(*m, plane, kind::kPlane, kind::kBplaneForm, ier)) return host::kFailed;
    const Header ph = header(record(*m, plane));
    const std::vector<Word> pb(block(record(*m, plane)).begin(), block(record(*m, plane)).end());
    int how[kMadeHowValues];
    bool has_how = false;
    if (!read_ints(*m, *view, kMadeHow, kMadeHowValues, how, &has_how)) return damaged(ier, kMadeHow, *view);
    std::vector<std::array<double, 2>> clip;
    if (!host::drafting::clipping_of(*m, *view, &clip)) return damaged(ier, host::drafting::kClipProfile, *view);
    int surface[1] = {0};
    bool has_surface = false;
    if (!clip.empty() && !read_ints(*m, *view, host::drafting::kClipSurface, 1, surface, &has_surface))
        return damaged(ier, host::drafting::kClipSurface, *view);
    // Made whole or not at all: what was added is cut off again on a failure.
    const Snapshot before(*m);
    int p = 0, v = 0;
    int e = add_element_in(*m, kind::kPlane, kind::kBplaneForm, pb, ph.workspace, ph.owner, &p);
    if (!e) {
        set32(vb[0], 0, p);
        e = add_element_in(*m, kind::kView, vh.form, vb, vh.workspace, vh.owner, &v);
    }
    if (!e && has_how) {
        how[5] = *text_len;
        if (*text_len > 0) e = set_parameter(*m, kMadeText, kTextBase + *text_len, 1, text, v);
        if (!e) e = set_parameter(*m, kMadeHow, kIntegers, kMadeHowValues, how, v);
    }
    if (!e && !clip.empty()) {
        std::vector<double> xy;
        for (const auto& q : clip) xy.insert(xy.end(), {q[0], q[1]});
        e = set_parameter(*m, host::drafting::kClipProfile, 8, int(xy.size()), xy.data(), v);
        if (!e) e = set_parameter(*m, host::drafting::kClipSurface, kIntegers, 1, surface, v);
    }
    if (e) {
        before.restore(*m);
        return refuse(ier, e, {}, {*view});
    }
    *copy = v;
    return host::succeed(ier);
}

int a10dvi(const int* n, const int* view, int* ier) {
    if (int e = host::journal::enter("A10DVI", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    // Its drawing goes with it; a damaged drawing record erases nothing.
    std::vector<int> made;
    if (!host::drafting::drawing_of(*m, *view, &made)) return damaged(ier, host::drafting::kMadeBy, *view);
    for (int e : made)
        if (record(*m, e)) erase_element(*m, e);
    std::vector<int> owned;
    for (int p = 0; (p = next_element(*m, p, kind::kParameter)) != 0;)
        if (header(record(*m, p)).owner == *view) owned.push_back(p);
    for (int p : owned) erase_element(*m, p);
    if (m->g(ges::kView) == *view) m->set_g(ges::kView, 0);
    erase_element(*m, *view);
    return host::succeed(ier);
}

// ---- Identification text -----------------------------------------------------------------------

int a10ctx(const int* n, const int* view, const int* ident, const int* scale, const int* rotation, const int* point,
           int* text, double* position, int* ier) {
    *text = 0;
    position[0] = position[1] = 0.0;
    if (int e = host::journal::enter("A10CTX", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    const Word* p = kind_arg(*m, *point, kind::kDrawPoint, 0, ier);
    if (!p) return host::kFailed;
    // Read now: the writes below may move the store's records.
    const double at[2] = {get_real(block(p)[0]), get_real(block(p)[1])};
    // The settings are read before anything is written, so that a damaged one changes nothing.
    std::array<std::string, 2> prefixes;
    if (const int e = host::drafting::view_text_prefixes(*m, &prefixes)) return refuse(ier, e);
    const int values[kTextValues] = {*ident, *scale, *rotation, *point};
    if (const int e = set_parameter(*m, kText, kIntegers, kTextValues, values, *view)) return refuse(ier, e);
    if (const int e = host::drafting::keep_view_text_prefixes(*m, *view, prefixes)) return refuse(ier, e);
    *text = *point;
    position[0] = at[0];
    position[1] = at[1];
    return host::succeed(ier);
}

int a10rtx(const int* n, const int* view, int* flag, int* values, int* ier) {
    *flag = 0;
    std::fill_n(values, 3, 0);
    if (int e = host::journal::enter("A10RTX", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    int all[kTextValues];
    bool found = false;
    if (!read_ints(*m, *view, kText, kTextValues, all, &found)) return damaged(ier, kText, *view);
    *flag = found ? 1 : 0;
    std::copy_n(all, 3, values);
    return host::succeed(ier);
}

int a10stx(const int* n, const int* view, int* text, int* ier) {
    *text = 0;
    if (int e = host::journal::enter("A10STX", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    int all[kTextValues];
    bool found = false;
    if (!read_ints(*m, *view, kText, kTextValues, all, &found)) return damaged(ier, kText, *view);
    if (!found) return refuse(ier, err::kNoSuchElement, {kText}, {*view});
    *text = all[3];
    return host::succeed(ier);
}

int a10mtx(const int* n, const int* view, const int* values, int* ier) {
    if (int e = host::journal::enter("A10MTX", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    int all[kTextValues];
    bool found = false;
    if (!read_ints(*m, *view, kText, kTextValues, all, &found)) return damaged(ier, kText, *view);
    if (!found) return refuse(ier, err::kNoSuchElement, {kText}, {*view});
    std::array<std::string, 2> prefixes;
    if (const int e = host::drafting::view_text_prefixes(*m, &prefixes)) return refuse(ier, e);
    std::copy_n(values, 3, all);
    if (const int e = set_parameter(*m, kText, kIntegers, kTextValues, all, *view)) return refuse(ier, e);
    if (const int e = host::drafting::keep_view_text_prefixes(*m, *view, prefixes)) return refuse(ier, e);
    return host::succeed(ier);
}

int a10dtx(const int* n, const int* view, int* ier) {
    if (int e = host::journal::enter("A10DTX", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    erase_record(*m, *view, kText);
    return host::succeed(ier);
}

// ---- Callout -----------------------------------------------------------------------------------

int a10cca(const int* n, const int* view, const int* from, const int* type, const int* element,
           const double* direction, int* ier) {
    if (int e = host::journal::enter("A10CCA", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    if (*from != 0 && !kind_arg(*m, *from, kind::kView, 0, ier)) return host::kFailed;
    if (!further_record(*type)) return refuse(ier, err::kBadValue, {kCalloutType}, {*view, *type});
    if (*element != 0 && !element_arg(*m, *element, ier)) return host::kFailed;
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(direction[i])) return refuse(ier, err::kBadValue, {}, {*view});
    // The further record starts with the direction; its point elements come with A10MC*.
    std::array<int, kCalloutValues> further{};
    std::memcpy(further.data(), direction, 3 * sizeof(double));
    // The type goes last, and a failure takes the whole callout: never one record of the old
    // callout read with another of the new.
    erase_record(*m, *view, kCalloutType);
    erase_record(*m, *view, kCalloutLook);
    for (const char* name : {"A10CP", "A10CS", "A10CD"})
        if (name != std::string_view(further_record(*type))) erase_record(*m, *view, name);
    int e = set_parameter(*m, further_record(*type), kIntegers, kCalloutValues, further.data(), *view);
    // A callout on no element has no list.
    erase_record(*m, *view, kCalloutList);
    if (!e && *element != 0) e = set_parameter(*m, kCalloutList, kIntegers, 1, element, *view);
    if (!e) e = set_parameter(*m, kCalloutType, kIntegers, 1, type, *view);
    if (e) {
        erase_callout(*m, *view);
        return refuse(ier, e);
    }
    return host::succeed(ier);
}

int a10rca(const int* n, const int* view, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("A10RCA", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    std::vector<int> elements;
    if (!read_list(*m, *view, kCalloutList, &elements)) return damaged(ier, kCalloutList, *view);
    return to_stack(elements, true, list, ier);
}

int a10rct(const int* n, const int* view, int* type, int* ier) {
    *type = 0;
    if (int e = host::journal::enter("A10RCT", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    bool found = false;
    if (!read_ints(*m, *view, kCalloutType, 1, type, &found)) return damaged(ier, kCalloutType, *view);
    return host::succeed(ier);
}

int a10rcp(const int* n, const int* view, double* reals, int* points, int* word, int* ier) {
    return read_callout(n, view, "A10RCP", {1}, reals, points, word, ier);
}
int a10mcp(const int* n, const int* view, const double* reals, const int* points, const int* word, int* ier) {
    return write_callout(n, view, "A10MCP", {1}, reals, points, word, ier);
}
int a10rcs(const int* n, const int* view, double* reals, int* points, int* word, int* ier) {
    return read_callout(n, view, "A10RCS", {2, 4}, reals, points, word, ier);
}
int a10mcs(const int* n, const int* view, const double* reals, const int* points, const int* word, int* ier) {
    return write_callout(n, view, "A10MCS", {2, 4}, reals, points, word, ier);
}
int a10rcd(const int* n, const int* view, double* reals, int* points, int* word, int* ier) {
    return read_callout(n, view, "A10RCD", {3}, reals, points, word, ier);
}
int a10mcd(const int* n, const int* view, const double* reals, const int* points, const int* word, int* ier) {
    return write_callout(n, view, "A10MCD", {3}, reals, points, word, ier);
}

int a10dca(const int* n, const int* view, int* ier) {
    if (int e = host::journal::enter("A10DCA", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    erase_callout(*m, *view);
    return host::succeed(ier);
}

// The direction the callout was made along (the first three reals of its further record). This
// host draws no temporary elements for it: both lists are 0.
int a10rcv(const int* n, const int* view, int* temporary, int* second, int* word, double* vector, int* ier) {
    *temporary = *second = *word = 0;
    std::fill_n(vector, 3, 0.0);
    if (int e = host::journal::enter("A10RCV", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    const char* name = callout_further(*m, *view, ier);
    if (!name) return host::kFailed;
    bool found = false;
    std::array<int, kCalloutValues> v{};
    if (!read_ints(*m, *view, name, kCalloutValues, v.data(), &found)) return damaged(ier, name, *view);
    double d[3];
    std::memcpy(d, v.data(), sizeof d);
    if (!std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(d[2])) return damaged(ier, name, *view);
    std::copy_n(d, 3, vector);
    return host::succeed(ier);
}

// The presentation part. The work elements are new drafting points standing where the
// callout's own display points stand; the record keeps naming its own.
int a10rcr(const int* n, const int* view, int* values, double* length, int* work, int* ier) {
    std::fill_n(values, 3, 0);
    *length = 0.0;
    work[0] = work[1] = 0;
    if (int e = host::journal::enter("A10RCR", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    const char* name = callout_further(*m, *view, ier);
    if (!name) return host::kFailed;
    bool found = false;
    std::array<int, kCalloutLookValues> look{};
    if (!read_ints(*m, *view, kCalloutLook, kCalloutLookValues, look.data(), &found))
        return damaged(ier, kCalloutLook, *view);
    double len = 0.0;
    std::memcpy(&len, look.data() + 3, sizeof len);
    if (!std::isfinite(len)) return damaged(ier, kCalloutLook, *view);
    std::array<int, kCalloutValues> further{};
    if (!read_ints(*m, *view, name, kCalloutValues, further.data(), &found)) return damaged(ier, name, *view);
    int copies[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const int own = further[8 + i];
        if (own == 0 || !is_kind(*m, own, kind::kDrawPoint)) continue;
        std::span<const Word> b = block(record(*m, own));
        if (b.size() < 2) continue;
        const double at[2] = {get_real(b[0]), get_real(b[1])};
        if (const int e = make_draw_point(*m, at, &copies[i])) {
            for (int made : copies)
                if (made != 0) erase_element(*m, made);
            return refuse(ier, e);
        }
    }
    std::copy_n(look.data(), 3, values);
    *length = len;
    std::copy_n(copies, 2, work);
    return host::succeed(ier);
}

int a10mcr(const int* n, const int* view, const int* values, const double* length, int* ier) {
    if (int e = host::journal::enter("A10MCR", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    if (!callout_further(*m, *view, ier)) return host::kFailed;
    if (!std::isfinite(*length)) return refuse(ier, err::kBadValue, {}, {*view});
    std::array<int, kCalloutLookValues> look{};
    std::copy_n(values, 3, look.data());
    std::memcpy(look.data() + 3, length, sizeof *length);
    if (const int e = set_parameter(*m, kCalloutLook, kIntegers, kCalloutLookValues, look.data(), *view))
        return refuse(ier, e);
    return host::succeed(ier);
}

// ---- Switches ----------------------------------------------------------------------------------

int a10rsh(const int* n, const int* view, int* stack, int* ier) { return read_switch(n, view, "A10RSH", "A10SH", stack, ier); }
int a10rsp(const int* n, const int* view, int* stack, int* ier) { return read_switch(n, view, "A10RSP", "A10SP", stack, ier); }
int a10rss(const int* n, const int* view, int* stack, int* ier) { return read_switch(n, view, "A10RSS", "A10SS", stack, ier); }
int a10msh(const int* n, const int* view, const int* stack, int* ier) {
    return write_switch(n, view, "A10MSH", "A10SH", stack, ier);
}
int a10msp(const int* n, const int* view, const int* stack, int* ier) {
    return write_switch(n, view, "A10MSP", "A10SP", stack, ier);
}
int a10mss(const int* n, const int* view, const int* stack, int* ier) {
    return write_switch(n, view, "A10MSS", "A10SS", stack, ier);
}
int a10dsh(const int* n, const int* view, int* ier) { return delete_switch(n, view, "A10DSH", "A10SH", ier); }
int a10dsp(const int* n, const int* view, int* ier) { return delete_switch(n, view, "A10DSP", "A10SP", ier); }
int a10dss(const int* n, const int* view, int* ier) { return delete_switch(n, view, "A10DSS", "A10SS", ier); }

// ---- Lock --------------------------------------------------------------------------------------

int a10rlk(const int* n, const int* view, int* lock, int* ier) {
    *lock = 0;
    if (int e = host::journal::enter("A10RLK", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    bool found = false;
    if (!read_ints(*m, *view, kLock, 1, lock, &found)) return damaged(ier, kLock, *view);
    return host::succeed(ier);
}

int a10mlk(const int* n, const int* view, const int* lock, int* ier) {
    if (int e = host::journal::enter("A10MLK", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    if (const int e = set_parameter(*m, kLock, kIntegers, 1, lock, *view)) return refuse(ier, e);
    return host::succeed(ier);
}

// ---- Links from drafting elements to 3D elements --------------------------------------------------

int a10lsd(const int* n, const int* view, const int* elem, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("A10LSD", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    std::vector<int> made, from, out;
    if (!links(*m, *view, &made, &from)) return damaged(ier, host::drafting::kMadeFrom, *view);
    for (std::size_t i = 0; i < made.size(); ++i)
        if (*elem != 0 && from[i] == *elem && record(*m, made[i])) out.push_back(made[i]);
    return to_stack(out, true, list, ier);
}

int a10lss(const int* n, const int* elem, int* source, int* view, int* ier) {
    *source = *view = 0;
    if (int e = host::journal::enter("A10LSS", std::to_string(*elem))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m || !element_arg(*m, *elem, ier)) return host::kFailed;
    if (!made_from(*m, *elem, view, source)) return refuse(ier, err::kBadValue, {host::drafting::kMadeFrom}, {*elem});
    return host::succeed(ier);
}

int a10r3d(const int* n, const int* elem, const int* source, int* flag, int* ier) {
    *flag = 0;
    if (int e = host::journal::enter("A10R3D", std::to_string(*elem))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m || !element_arg(*m, *elem, ier)) return host::kFailed;
    int view = 0, from = 0;
    if (!made_from(*m, *elem, &view, &from)) return refuse(ier, err::kBadValue, {host::drafting::kMadeFrom}, {*elem});
    // 0 is no element: a drawing made before its links were kept was made from none.
    *flag = view != 0 && from != 0 && from == *source ? 1 : 0;
    return host::succeed(ier);
}

}  // extern "C"

std::optional<std::string> host::drafting::identification_text(const Model& m, int view) {
    std::span<const Word> b;
    if (!stored(m, kMadeText, true, &b, view) || b.empty()) return std::nullopt;
    const int code = get32(b[1], 0);
    std::string text(std::size_t(code - kTextBase), ' ');
    read_parameter_values(b, code, 1, text.data());
    return std::string(host::rtrim(text));
}
