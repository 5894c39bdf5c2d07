// Host routines on the structure of a model: workspaces, drafts, views, background planes,
// geometric sets, symbols, layer filters and current-state parameters.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "host/drafting/view_records.h"
#include "host/journal/journal.h"
#include "host/model/annotation_data.h"
#include "host/model/indexes.h"
#include "host/model/frame_display.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;

namespace {

// One step of a walk: the next element after *at of the type for which keep() holds; *end 1 and
// *at 0 when there is none.
template <class Keep>
int walk(const int* n, int* at, int type, int* end, int* ier, Keep&& keep) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    int e = std::max(*at, 0);
    while ((e = next_element(*m, e, type)) != 0)
        if (keep(*m, header(record(*m, e)), e)) break;
    *at = e;
    *end = e == 0 ? 1 : 0;
    return host::succeed(ier);
}

int make_current(const int* n, int elem, int type, int form, std::size_t word, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, elem, type, form, ier)) return host::kFailed;
    m->set_g(word, elem);
    return host::succeed(ier);
}

// Makes a workspace current; the current background plane stays only when it is one of it. Each
// workspace keeps the plane last current in it (word 2, BE32 at 4), so that coming back from a
// detail gives the master its plane again.
void enter_workspace(Model& m, int ws) {
    const auto remembered = [&m](int w) -> Word* {
        Word* r = record(m, w);
        return r && header(r).type == kind::kWorkspace && block(r).size() >= 3 ? &block(r)[2] : nullptr;
    };
    const int current = static_cast<int>(m.g(ges::kBplane));
    if (Word* w = remembered(static_cast<int>(m.g(ges::kWorkspace)))) set32(*w, 4, current);
    m.set_g(ges::kWorkspace, ws);
    const auto of_ws = [&](int p) {
        const Word* r = record(m, p);
        return r && header(r).type == kind::kPlane && header(r).form == kind::kBplaneForm &&
               header(r).workspace == ws;
    };
    if (of_ws(current)) return;
    const Word* w = remembered(ws);
    const int back = w ? get32(*w, 4) : 0;
    m.set_g(ges::kBplane, of_ws(back) ? back : 0);
}

int workspace_kind(const Header& h) { return h.form == kind::kMasterForm ? 1 : 2; }

// The layer filter element of a view or a drafting ditto (0: the general filter), 0 when none.
int filter_of(const Model& m, int elem) {
    if (elem == 0) return static_cast<int>(m.g(ges::kFilter));
    const Word* r = record(m, elem);
    if (header(r).type == kind::kDrawDitto) return get32(block(r)[0], 4);
    return get32(block(r)[10], 0);
}

// The name of a parameter: its first 8 characters without trailing blanks.
std::string parameter_name(const char* name, std::size_t name_len) {
    return std::string(host::rtrim(host::CharArg(name, std::min<std::size_t>(name_len, 8)).raw()));
}

// The model of a slot and the owner of a parameter: 0 for the model's own (elem null), else the
// element, which must be a text or a dimension. Posts the host error and gives null on failure.
Model* parameter_owner(const int* n, const int* elem, int* owner, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return nullptr;
    *owner = 0;
    if (!elem) return m;
    const Word* r = kind_arg(*m, *elem, kind::kAnnotation, 0, ier);
    if (!r) return nullptr;
    if (header(r).form == kind::kDimensionSetForm) {
        refuse(ier, err::kWrongKind, {}, {*elem, kind::kAnnotation});
        return nullptr;
    }
    *owner = *elem;
    return m;
}

int read_parameter(const int* n, const int* elem, const char* name, std::size_t name_len, const int* size,
                   const int* count, void* values, int* nread, int* ier) {
    int owner = 0;
    Model* m = parameter_owner(n, elem, &owner, ier);
    if (!m) return host::kFailed;
    const std::string key = parameter_name(name, name_len);
    const int e = find_parameter(*m, key, owner);
    // One the model never stored reads as the host's default, which a host model starts with; an
    // element has only the parameters it was given.
    const std::vector<Word> fallback = e || owner ? std::vector<Word>{} : default_state(key);
    if (!e && fallback.empty()) return refuse(ier, err::kNoParameter, {key});
    const std::span<const Word> b = e ? block(record(*m, e)) : std::span<const Word>(fallback);
    const int code = get32(b[1], 0), have = get32(b[1], 4);
    if (code != *size) return refuse(ier, err::kBadValue, {key}, {*size});
    const int k = std::clamp(*count, 0, have);
    read_parameter_values(b, code, k, values);
    *nread = k;
    return host::succeed(ier);
}

int write_parameter(const int* n, const int* elem, const char* name, std::size_t name_len, const int* size,
                    const int* count, const void* values, int* ier) {
    int owner = 0;
    Model* m = parameter_owner(n, elem, &owner, ier);
    if (!m) return host::kFailed;
    const std::string key = parameter_name(name, name_len);
    if (key.empty()) return refuse(ier, err::kBadValue, {key});
    if (const int code = set_parameter(*m, key, *size, *count, values, owner)) return refuse(ier, code, {key}, {*size});
    return host::succeed(ier);
}

}  // namespace

extern "C" {

// ---- Workspaces ----------------------------------------------------------------------------------

int giswsp(const int* n, int* ws, int* kind_out, int* end, int* ier) {
    if (walk(n, ws, kind::kWorkspace, end, ier, [](const Model&, const Header&, int) { return true; }))
        return host::kFailed;
    *kind_out = *ws ? workspace_kind(header(record(*slot(*n), *ws))) : 0;
    return host::kOk;
}

int gisfws(const int* n, int* ws, int* kind_out, int* end, int* ier) {
    *ws = 0;
    return giswsp(n, ws, kind_out, end, ier);
}

int gicmas(const int* n, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    enter_workspace(*m, static_cast<int>(m->g(ges::kMaster)));
    return host::succeed(ier);
}

int gicdet(const int* n, const int* ws, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (!kind_arg(*m, *ws, kind::kWorkspace, 0, ier)) return host::kFailed;
    enter_workspace(*m, *ws);
    return host::succeed(ier);
}

// Whether a detail is stored outside the model (1) or in it (0); loading a detail stored outside.
// Every detail of this store is kept in its model, so the load has nothing to do.
int girext(const int* n, const int* ws, int* outside, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    // A symbol is always kept in its model.
    if (is_kind(*m, *ws, kind::kSymbol)) {
        *outside = 0;
        return host::succeed(ier);
    }
    const Word* r = kind_arg(*m, *ws, kind::kWorkspace, 0, ier);
    if (!r) return host::kFailed;
    *outside = get32(block(r)[2], 0) ? 1 : 0;
    return host::succeed(ier);
}

int gicext(const int* n, const int* ws, int* ier) {
    int outside = 0;
    if (girext(n, ws, &outside, ier)) return host::kFailed;
    if (outside) return refuse(ier, err::kDetailNotLoadable, {}, {*ws});
    return host::succeed(ier);
}

int gircur(const int* n, int* ws, int* master, int* draft, int* vref, int* view, int* layer,
           int* ier) {
    const Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    *ws = static_cast<int>(m->g(ges::kWorkspace));
    *master = m->g(ges::kWorkspace) == m->g(ges::kMaster) ? 1 : 2;
    *draft = static_cast<int>(m->g(ges::kDraft));
    *vref = *view = static_cast<int>(m->g(ges::kView));
    *layer = static_cast<int>(m->g(ges::kLayer));
    return host::succeed(ier);
}

int girsgs(const int* n, int* values, int* ier) {
    if (int e = host::journal::enter("GIRSGS")) return host::fail(ier, e);
    if (!model_arg(n, ier)) return host::kFailed;
    std::fill(values, values + 9, 0);
    values[8] = 1;
    return host::succeed(ier);
}

// ---- Drafts and views ----------------------------------------------------------------------------

int gircdr(const int* n, int* draft, int* ier) {
    const Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    int d = static_cast<int>(m->g(ges::kDraft));
    if (d == 0) d = next_element(*m, 0, kind::kDraft);
    if (d == 0) return refuse(ier, err::kNoSuchElement, {}, {0});
    *draft = d;
    return host::succeed(ier);
}

int gicdrf(const int* n, const int* draft, int* ier) {
    return make_current(n, *draft, kind::kDraft, 0, ges::kDraft, ier);
}

// Plane 0 or draft 0 leaves that side open, so that a draft's views can be walked over all its
// planes.
int gisvi1(const int* n, const int* bplane, const int* draft, const int* previous, int* view, int* end,
           int* ier) {
    // The previous view may be handed in the out word itself.
    const int p = *bplane, d = *draft, from = *previous;
    *view = 0;
    *end = 1;
    if (int e = host::journal::enter("GISVI1", std::to_string(from))) return host::fail(ier, e);
    *view = from;
    return walk(n, view, kind::kView, end, ier, [p, d](const Model& m, const Header& h, int e) {
        return (d == 0 || h.owner == d) && (p == 0 || get32(block(record(m, e))[0], 0) == p);
    });
}

int girvie(const int* n, const int* view, int* draft, int* ws, int* filter, int* bplane, int* set,
           double* scale, int* mirror, double* angle, double* origin, double* window, int* flag,
           int* ier) {
    if (int e = host::journal::enter("GIRVIE")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *view, kind::kView, 0, ier);
    if (!r) return host::kFailed;
    const Header h = header(r);
    const auto b = block(r);
    *draft = h.owner;
    *ws = h.workspace;
    *filter = get32(b[10], 0);
    *bplane = get32(b[0], 0);
    *set = get32(b[0], 4);
    *scale = get_real(b[2]);
    *mirror = get32(b[5], 0);
    *angle = get_real(b[1]);
    origin[0] = get_real(b[3]);
    origin[1] = get_real(b[4]);
    for (int i = 0; i < 4; ++i) window[i] = get_real(b[6 + static_cast<std::size_t>(i)]);
    *flag = get32(b[5], 4);
    return host::succeed(ier);
}

int gicvie(const int* n, const int* view, int* ier) {
    if (int e = host::journal::enter("GICVIE")) return host::fail(ier, e);
    return make_current(n, *view, kind::kView, 0, ges::kView, ier);
}

// ---- Background planes ---------------------------------------------------------------------------

int girbpl(const int* n, int* bplane, int* ier) {
    const Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    *bplane = static_cast<int>(m->g(ges::kBplane));
    return host::succeed(ier);
}

int gicbpl(const int* n, const int* bplane, int* ier) {
    return make_current(n, *bplane, kind::kPlane, kind::kBplaneForm, ges::kBplane, ier);
}

// The background planes of the current workspace.
int gisbpl(const int* n, int* bplane, int* end, int* ier) {
    return walk(n, bplane, kind::kPlane, end, ier, [](const Model& m, const Header& h, int) {
        return h.form == kind::kBplaneForm && h.workspace == m.g(ges::kWorkspace);
    });
}

// The detail words of a view's plane (what gicdtl writes); the third, the display state, is 1
// while the frame is shown (the state gicdts kept, else a second word of 1), else 2.
int girdtl(const int* n, const int* view, int* words, int* ier) {
    words[0] = words[1] = 0;
    words[2] = 2;
    if (int e = host::journal::enter("GIRDTL", std::to_string(*view))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* v = kind_arg(*m, *view, kind::kView, 0, ier);
    if (!v) return host::kFailed;
    const Word* r = kind_arg(*m, get32(block(v)[0], 0), kind::kPlane, kind::kBplaneForm, ier);
    if (!r) return host::kFailed;
    words[0] = get32(block(r)[9], 0);
    words[1] = get32(block(r)[9], 4);
    const int kept = kept_frame_display(v);
    words[2] = kept >= 0 ? (kept == 1 ? 1 : 2) : words[1] == 1 ? 1 : 2;
    return host::succeed(ier);
}

int giselb(const int* n, const int* bplane, int* elem, int* end, int* ier) {
    const int p = *bplane;
    // A walk starts from the sets as they stand.
    if (*elem <= 0) reread_set_lists();
    return walk(n, elem, 0, end, ier, [p](const Model& m, const Header& h, int e) {
        return is_drafting(h.type) && !is_structure(h.type, h.form) && h.owner == p &&
               containing_set(m, e) == 0;
    });
}

int girsbw(const int* n, const int* bplane, int* kind_out, int* set, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    // A drafting element is answered for the plane it lies on, which comes back in place of the set.
    if (const Word* e = record(*m, *bplane); e && is_drafting(header(e).type) &&
                                             !is_structure(header(e).type, header(e).form)) {
        const Word* p = record(*m, header(e).owner);
        const Word* ws = p ? record(*m, header(p).workspace) : nullptr;
        *kind_out = ws ? workspace_kind(header(ws)) : 1;
        *set = header(e).owner;
        return host::succeed(ier);
    }
    const Word* r = kind_arg(*m, *bplane, kind::kPlane, kind::kBplaneForm, ier);
    if (!r) return host::kFailed;
    const Word* ws = record(*m, header(r).workspace);
    *kind_out = ws ? workspace_kind(header(ws)) : 1;
    *set = 0;
    for (int v = 0; (v = next_element(*m, v, kind::kView)) != 0;)
        if (get32(block(record(*m, v))[0], 0) == *bplane) {
            *set = get32(block(record(*m, v))[0], 4);
            break;
        }
    return host::succeed(ier);
}

// A background plane through an origin along two axes in the current workspace, made current,
// with a view of it in the current draft (scale 1, the model's frame as window, or the dimension
// when the frame is empty); view 0 when the model has no draft. The fifth argument is not used.
int gcdbpl(const int* n, const double* origin, const double* xaxis, const double* yaxis, const int*,
           int* bplane, int* view, int* out, int* ier) {
    if (int e = host::journal::enter("GCDBPL")) return host::fail(ier, e);
    return on_model(n, ier, [&](Model& m) {
        const double d = m.gr(ges::kDimension);
        for (const double* v : {origin, xaxis, yaxis})
            for (int i = 0; i < 3; ++i)
                if (!std::isfinite(v[i]) || std::fabs(v[i]) > d) return err::kOutsideDimension;
        std::array<Word, kBplaneWords> pb{};
        const double* parts[] = {origin, xaxis, yaxis};
        for (std::size_t k = 0; k < 3; ++k)
            for (std::size_t i = 0; i < 3; ++i) set_real(pb[3 * k + i], parts[k][i]);
        set32(pb[9], 0, 1);
        int draft = static_cast<int>(m.g(ges::kDraft));
        if (draft == 0) draft = next_element(m, 0, kind::kDraft);
        // Room for both, so that a full model gets neither.
        if (m.elements() + 2 > m.g(ges::kIndexSize) ||
            m.data.size() + 2 * kHeaderWords + kBplaneWords + kViewWords >
                static_cast<std::size_t>(m.g(ges::kDataSize)))
            return err::kModelFull;
        int p = 0, v = 0;
        add_element(m, kind::kPlane, kind::kBplaneForm, pb, &p);
        m.set_g(ges::kBplane, p);
        if (draft) {
            double w[4] = {m.gr(ges::kFrame), m.gr(ges::kFrame + 1), m.gr(ges::kFrame + 2), m.gr(ges::kFrame + 3)};
            if (!(w[1] > w[0] && w[3] > w[2])) w[0] = w[2] = -d, w[1] = w[3] = d;
            std::array<Word, kViewWords> vb{};
            set32(vb[0], 0, p);
            set_real(vb[2], 1.0);
            // A view's window runs xmin, xmax, ymax, ymin.
            const double window[4] = {w[0], w[1], w[3], w[2]};
            for (std::size_t i = 0; i < 4; ++i) set_real(vb[6 + i], window[i]);
            const std::int64_t keep = m.g(ges::kDraft);
            m.set_g(ges::kDraft, draft);
            add_element(m, kind::kView, 1, vb, &v);
            m.set_g(ges::kDraft, keep);
        }
        *bplane = p;
        *view = v;
        *out = 0;
        return 0;
    });
}

int gicaxm(const int* n, const int* axis, int* ier) {
    if (int e = host::journal::enter("GICAXM")) return host::fail(ier, e);
    return on_model(n, ier, [&](Model& m) {
        if (*axis < 0) return err::kBadValue;
        // 0 names the model's own axis system, the one a new model has current.
        m.set_g(ges::kAxis, *axis == 0 ? 1 : *axis);
        return 0;
    });
}

// The dimension standard (16) of the model.
int gylinm(const int* n, const char* name, int* ier, std::size_t name_len) {
    return on_model(n, ier, [&](Model& m) {
        const host::CharArg s(name, std::min<std::size_t>(name_len, host::kStandardLen));
        if (s.text().empty()) return err::kBadValue;
        set_text(std::span(m.ges).subspan(ges::kStandard - 1, 2), s.text());
        return 0;
    });
}

// ---- Geometric sets and symbols ------------------------------------------------------------------

// A detail without sets stands as the one set of its elements.
int gisset(const int* n, int* set, int* end, int* ier) {
    const Model* m = slot(*n);
    const int ws = m ? static_cast<int>(m->g(ges::kWorkspace)) : 0;
    const bool detail = m && ws != m->g(ges::kMaster) && is_kind(*m, ws, kind::kWorkspace);
    if (detail && *set == ws) {
        *set = 0;
        *end = 1;
        return host::succeed(ier);
    }
    const bool from_start = *set <= 0;
    if (walk(n, set, kind::kSet, end, ier,
             [ws](const Model&, const Header& h, int) { return h.workspace == ws; }))
        return host::kFailed;
    if (detail && *end && from_start) {
        *set = ws;
        *end = 0;
    }
    return host::kOk;
}

int gisels(const int* n, const int* set, int* elem, int* end, int* ier) {
    const int s = *set;
    const Model* m0 = slot(*n);
    const Word* r0 = m0 ? record(*m0, s) : nullptr;
    const bool whole = r0 && header(r0).type == kind::kWorkspace;
    // The workspace whose elements the set holds.
    const int ws = whole ? s : r0 ? header(r0).workspace : -1;
    // The set of the workspace a drafting element's plane or a space element's owner stands
    // for; 0 for none.
    const auto set_of = [ws](const Model& m, const Header& h) {
        if (!is_drafting(h.type)) {
            const Word* r = record(m, h.owner);
            return r && header(r).type == kind::kSet && header(r).workspace == ws ? h.owner : 0;
        }
        const Word* r = record(m, h.owner);
        return r && is_kind(m, h.owner, kind::kPlane, kind::kBplaneForm) && header(r).length >= kBplaneWords
                   ? get32(block(r)[9], 4)
                   : -1;
    };
    if (*elem <= 0) reread_set_lists();
    return walk(n, elem, 0, end, ier, [s, whole, ws, set_of](const Model& m, const Header& h, int e) {
        if (is_structure(h.type, h.form) || h.workspace != ws) return false;
        return set_of(m, h) == (whole ? 0 : s) && containing_set(m, e) == 0;
    });
}

int gissym(const int* n, int* sym, int* end, int* ier) {
    if (int e = host::journal::enter("GISSYM")) return host::fail(ier, e);
    return walk(n, sym, kind::kSymbol, end, ier, [](const Model&, const Header&, int) { return true; });
}

int gissec(const int* n, int* section, int* end, int* ier) {
    if (int e = host::journal::enter("GISSEC")) return host::fail(ier, e);
    return walk(n, section, kind::kSection, end, ier, [](const Model&, const Header&, int) { return true; });
}

int gistoo(const int* n, int* tool, int* end, int* ier) {
    if (int e = host::journal::enter("GISTOO")) return host::fail(ier, e);
    return walk(n, tool, kind::kTool, end, ier, [](const Model&, const Header&, int) { return true; });
}

// The name of a workspace, draft, set, symbol, host pattern or layer filter: its characters
// without trailing blanks and their number; other elements have none (length 0).
int giride(const int* n, const int* elem, int* length, char* ident, int* ier, std::size_t ident_len) {
    if (int e = host::journal::enter("GIRIDE")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = element_arg(*m, *elem, ier);
    if (!r) return host::kFailed;
    // An identifier given to the element comes before the name of its kind.
    if (const auto id = element_identifier(*m, *elem)) {
        host::CharOut(ident, ident_len).assign(*id);
        *length = static_cast<int>(std::min(id->size(), ident_len));
        return host::succeed(ier);
    }
    const Header h = header(r);
    // A view without one is named by its identification text.
    if (h.type == kind::kView) {
        const std::string text = host::drafting::identification_text(*m, *elem).value_or("");
        host::CharOut(ident, ident_len).assign(text);
        *length = static_cast<int>(std::min(text.size(), ident_len));
        return host::succeed(ier);
    }
    const bool named = h.type == kind::kWorkspace || h.type == kind::kDraft || h.type == kind::kSet ||
                       h.type == kind::kSymbol || h.type == kind::kPattern || h.type == kind::kLayerFilter;
    const std::string name = named && h.length >= kNameWords
                                 ? std::string(host::rtrim(get_text(block(r).first(kNameWords), 16)))
                                 : std::string();
    host::CharOut(ident, ident_len).assign(name);
    *length = static_cast<int>(std::min(name.size(), ident_len));
    return host::succeed(ier);
}

// ---- Layer filters -------------------------------------------------------------------------------

int gircfi(const int* n, const int* view, int* kind_out, unsigned char* mask, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (*view != 0 && !is_kind(*m, *view, kind::kDrawDitto) &&
        !kind_arg(*m, *view, kind::kView, 0, ier))
        return host::kFailed;
    const int f = filter_of(*m, *view);
    const Word* r = f ? record(*m, f) : nullptr;
    if (!r || header(r).type != kind::kLayerFilter) {
        // No filter: every layer is shown.
        *kind_out = 1;
        std::memset(mask, 1, 256);
        return host::succeed(ier);
    }
    const auto b = block(r);
    *kind_out = get32(b[2], 0);
    std::memcpy(mask, b.data() + 3, 256);
    return host::succeed(ier);
}

int giwfil(const int* n, const int* namelen, const char* name, const int* visible, int* filter,
           int* ier, std::size_t name_len) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    std::array<Word, kFilterWords> b{};
    const std::size_t nl = std::min<std::size_t>(static_cast<std::size_t>(std::max(*namelen, 0)),
                                                 std::min<std::size_t>(name_len, 16));
    set_text(std::span(b).first(kNameWords), {name, nl});
    auto* bytes = reinterpret_cast<unsigned char*>(b.data() + 3);
    for (int i = 0; i < 256; ++i) bytes[i] = visible[i] ? 1 : 0;
    int e = 0;
    if (const int code = add_element(*m, kind::kLayerFilter, 1, b, &e)) return refuse(ier, code);
    *filter = e;
    return host::succeed(ier);
}

int gicfil(const int* n, const int* filter, const int*, const int* view, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (*filter != 0 && !kind_arg(*m, *filter, kind::kLayerFilter, 0, ier)) return host::kFailed;
    if (*view == 0) {
        m->set_g(ges::kFilter, *filter);
        return host::succeed(ier);
    }
    Word* v = kind_arg(*m, *view, kind::kView, 0, ier);
    if (!v) return host::kFailed;
    set32(block(v)[10], 0, *filter);
    return host::succeed(ier);
}

// The layer filter of a view or a drafting ditto (0: the general filter), 0 when it has none.
int gircf1(const int* n, const int* elem, int* filter, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (*elem != 0 && !is_kind(*m, *elem, kind::kDrawDitto) && !kind_arg(*m, *elem, kind::kView, 0, ier))
        return host::kFailed;
    const int f = filter_of(*m, *elem);
    *filter = is_kind(*m, f, kind::kLayerFilter) ? f : 0;
    return host::succeed(ier);
}

// The kind of a layer filter and its layer table: 256 visibilities, 1 shown, 0 hidden.
int girfil(const int* n, const int* filter, int* kind_out, int* visible, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *filter, kind::kLayerFilter, 0, ier);
    if (!r) return host::kFailed;
    const auto b = block(r);
    *kind_out = get32(b[2], 0);
    const auto* mask = reinterpret_cast<const unsigned char*>(b.data() + 3);
    for (int l = 0; l < 256; ++l) visible[l] = mask[l] ? 1 : 0;
    return host::succeed(ier);
}

// ---- Current-state parameters --------------------------------------------------------------------

int gyrcpn(const int* n, const char* name, const int* size, const int* count, void* values,
           int* nread, int* ier, std::size_t name_len) {
    return read_parameter(n, nullptr, name, name_len, size, count, values, nread, ier);
}

int gymcpn(const int* n, const char* name, const int* size, const int* count, const void* values,
           int* ier, std::size_t name_len) {
    return write_parameter(n, nullptr, name, name_len, size, count, values, ier);
}

// The parameters of one text or dimension, as those of the model.
int gyrepn(const int* n, const int* elem, const char* name, const int* size, const int* count, void* values,
           int* nread, int* ier, std::size_t name_len) {
    return read_parameter(n, elem, name, name_len, size, count, values, nread, ier);
}

int gympar(const int* n, const int* elem, const char* name, const int* size, const int* count,
           const void* values, int* ier, std::size_t name_len) {
    return write_parameter(n, elem, name, name_len, size, count, values, ier);
}

}  // extern "C"
