// Model sizes and session reads from allocated libraries, the multi-selection over the current
// model and word search in a selection text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/report/report.h"
#include "host/report/state.h"

namespace host::report {
namespace {

// Turns a selection text into a list of element numbers of the current model and hands them out
// one per call. giumsl checks the words against the two tables, walks the model and keeps the
// matches in state(); repgt1 then reads that list through next_selected, so giumsl has to run
// first. The other entry points stand apart: model size and read requests passed on to gimdat and
// gimrea, a word search in a text, and look-ups of projects and objects. Apart from repgt1, they
// call host::journal::enter before their main work and give up when it returns non-zero.
struct SelectionWord {
    std::string_view word;
    int types[3];
};
namespace mk_kind = host::model::kind;
constexpr SelectionWord kSelectionWords[] = {
    {"*PT", {mk_kind::kPoint, mk_kind::kDrawPoint, 0}},
    {"*LN", {mk_kind::kLine, mk_kind::kDrawLine, 0}},
    {"*CI", {mk_kind::kCircle, mk_kind::kDrawCircle, 0}},
    {"*CU", {mk_kind::kCurve, mk_kind::kCompositeCurve, mk_kind::kDrawCurve}},
    {"*LS", {mk_kind::kLineString, 0, 0}},
    {"*TX", {mk_kind::kAnnotation, 0, 0}},
};
// These count only as the sole word of a text: "*APRT" gives kObjectWord, while "*APRT+*PT" is
// refused because the selection loop looks for them in a one-word text alone.
constexpr std::string_view kObjectWords[] = {"*APRT", "*ASTG"};

}  // namespace
}  // namespace host::report

namespace report_selection = host::report;

extern "C" {

// gimdat also delivers a date and a time, which are dropped here. It gets the caller's ier
// directly, so its failure is returned without setting ier again.
int gimsiz(const char* library, const char* name, int* size1, int* size2, int* ier, std::size_t library_len,
           std::size_t name_len) {
    if (int e = host::journal::enter("GIMSIZ")) return host::fail(ier, e);
    int date = 0, time = 0;
    if (gimdat(library, name, size1, size2, &date, &time, ier, library_len, name_len)) return host::kFailed;
    return host::succeed(ier);
}

int gizrea(const int*, const char* library, const char* name, int* ier, std::size_t library_len, std::size_t name_len) {
    if (int e = host::journal::enter("GIZREA")) return host::fail(ier, e);
    const int one = 1, zero = 0;
    // gimrea gets the name at the fixed length kModelNameLen, whatever length the caller passed,
    // and model.size() as the matching length.
    const host::Fixed<host::kModelNameLen> model(std::string_view(name, name_len));
    return gimrea(&one, library, model.data(), &zero, &zero, ier, library_len, model.size());
}

int giumsl(const char* text, const int* len, const int*, const int*, int* result, int* ier, std::size_t text_len) {
    if (int e = host::journal::enter("GIUMSL")) return host::fail(ier, e);
    auto& st = report_selection::state();
    // The old list goes before the text is parsed, so a refused text leaves an empty selection and
    // not the previous one.
    st.selected.clear();
    st.next_selected = 0;
    *result = 0;
    const std::string_view all(text, std::min<std::size_t>(text_len, std::size_t(std::max(*len, 0))));
    std::vector<std::string_view> words;
    // "*PT + *LN" gives the two words "*PT" and "*LN". An empty text or a trailing plus gives an
    // empty word, which matches no table entry and so refuses the whole text.
    for (std::string_view rest = host::trim(all); ;) {
        const std::size_t plus = rest.find('+');
        words.push_back(host::trim(rest.substr(0, plus)));
        if (plus == std::string_view::npos) break;
        rest = rest.substr(plus + 1);
    }
    bool every = false;
    std::vector<int> types;
    for (std::string_view w : words) {
        if (words.size() == 1)
            for (std::string_view o : report_selection::kObjectWords)
                if (host::iequal(w, o)) {
                    *result = report_selection::kObjectWord;
                    return host::succeed(ier);
                }
        bool known = false;
        // *ALL does not end the check: the remaining words must still be known, so "*ALL+*XX" is
        // refused.
        if (host::iequal(w, "*ALL")) known = every = true;
        for (const auto& s : report_selection::kSelectionWords)
            if (host::iequal(w, s.word)) {
                known = true;
                // Zeros only fill up the three places of a table entry and must not become a type
                // to look for.
                for (int t : s.types)
                    if (t) types.push_back(t);
            }
        if (!known) {
            *result = report_selection::kSelectionRefused;
            return host::fail(ier, report_selection::kSelectionRefused);
        }
    }
    const int n = host::model::current();
    const host::model::Model* m = host::model::slot(n);
    if (!m) return host::fail(ier, host::post_error(host::model::err::kBadSlot, {}, {n}));
    // Element numbers start at 1 and are taken in rising order, each at most once even when
    // several words match it. A model without a match still succeeds, with an empty list.
    for (int e = 1; e <= m->elements(); ++e) {
        const auto* rec = host::model::record(*m, e);
        if (!rec) continue;
        const int type = host::model::header(rec).type;
        // The kWorkspace bound holds for *ALL only; types named by a word are compared directly.
        bool take = every && type < host::model::kind::kWorkspace;
        for (int t : types) take = take || t == type;
        // What an annotation owns (the circle a dimension measures, kept as its own) is part of it.
        const auto* owner = host::model::record(*m, host::model::header(rec).owner);
        // This comes after both tests so that it overrides them: a circle owned by an annotation
        // is left out for *CI as well as for *ALL.
        if (owner && host::model::header(owner).type == host::model::kind::kAnnotation) take = false;
        if (take) st.selected.push_back(e);
    }
    return host::succeed(ier);
}

// With 3 and 7 selected, two calls put 3 and then 7 into comint[0], and the third fails with ier
// 0, which marks the end of the list and not an error. The position stays at the end until giumsl
// resets it.
int repgt1(int* ier) {
    auto& st = report_selection::state();
    if (st.next_selected >= st.selected.size()) return host::fail(ier, 0);
    comint[0] = st.selected[st.next_selected++];
    return host::succeed(ier);
}

// For the text "A+B+C", the word "+" and occurrence 2, before becomes "A+B" and after "C". A word
// that does not occur often enough is no error: the call succeeds with found 0.
int gumkst(const char* text, const int* len, const char* word, const int* word_len, const int* occurrence,
           char* before, int* before_len, char* after, int* after_len, int* found, int* ier, std::size_t text_size,
           std::size_t word_size, std::size_t before_size, std::size_t after_size) {
    if (int e = host::journal::enter("GUMKST")) return host::fail(ier, e);
    const std::string_view t(text, std::min<std::size_t>(text_size, std::size_t(std::max(*len, 0))));
    const std::string_view w(word, std::min<std::size_t>(word_size, std::size_t(std::max(*word_len, 0))));
    *found = 0;
    *before_len = *after_len = 0;
    // Both buffers are written before the search, so neither may overlap the text or the word.
    host::pad(before, before_size);
    host::pad(after, after_size);
    if (w.empty() || *occurrence < 1) return host::fail(ier, host::model::err::kBadValue);
    std::size_t at = std::string_view::npos, from = 0;
    for (int i = 0; i < *occurrence; ++i) {
        at = t.find(w, from);
        if (at == std::string_view::npos) return host::succeed(ier);
        // Moving on by one character and not by the word's length lets occurrences overlap: "AA"
        // is found twice in "AAA".
        from = at + 1;
    }
    const std::string_view b = t.substr(0, at), a = t.substr(at + w.size());
    // Both parts are measured before either is copied, so a part too long for its buffer fails the
    // call without a partial result.
    if (b.size() > before_size || a.size() > after_size) return host::fail(ier, host::model::err::kBadValue);
    std::memcpy(before, b.data(), b.size());
    std::memcpy(after, a.data(), a.size());
    *before_len = static_cast<int>(b.size());
    *after_len = static_cast<int>(a.size());
    *found = 1;
    return host::succeed(ier);
}

// There is no ier here: a failed journal entry and a missing current model give 0, just like a
// model without a valid project element.
int stproj() {
    if (host::journal::enter("STPROJ")) return 0;
    const host::model::Model* m = host::model::slot(host::model::current());
    if (!m) return 0;
    const std::int64_t entity = m->g(host::model::ges::kProject);
    // The range is tested on the 64-bit value, before the cast to int could cut it down to some
    // other element's number.
    return entity > 0 && entity <= m->elements() && host::model::record(*m, static_cast<int>(entity)) ? 1 : 0;
}

int prjrec(const int* model, const int* record, int* project, int* ier) {
    *project = 0;
    if (int e = host::journal::enter("PRJREC")) return host::fail(ier, e);
    const host::model::Model* m = host::model::slot(*model);
    if (!m) return host::fail(ier, host::post_error(host::model::err::kBadSlot, {}, {*model}));
    const auto* rec = host::model::record(*m, *record);
    if (!rec) return host::fail(ier, host::post_error(host::model::err::kNoSuchElement, {}, {*record}));
    const auto b = host::model::block(rec);
    // The project is the first integer of the record's block; a record with an empty block
    // succeeds with project 0.
    if (!b.empty()) *project = static_cast<int>(host::model::get_int(b[0]));
    return host::succeed(ier);
}

// object is 0 if the journal entry fails; otherwise the result of of_element is passed on
// unchecked, with success.
int gj0isf(const int* model, const int* elem, int*, int* object, int* ier) {
    *object = 0;
    if (int e = host::journal::enter("GJ0ISF")) return host::fail(ier, e);
    *object = host::objects::of_element(*model, *elem);
    return host::succeed(ier);
}

// Does nothing beyond its journal entry, whose failure is the only one it can report.
int gj0pgm(int* ier) {
    if (int e = host::journal::enter("GJ0PGM")) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
