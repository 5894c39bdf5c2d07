// Host routines on texts: graphisms and other named resources, simple texts made from the current
// state line by line, their text data, box and position, and the texts associated with an element.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/journal/journal.h"
#include "host/model/annotation_data.h"
#include "host/drafting/view_texts.h"
#include "host/model/routines.h"

using namespace host::model;

namespace {

inline constexpr std::size_t kMaxLines = 254;

// An incoming text of `length` characters of a field of field_len bytes; false when the length
// does not fit the field or the host's line.
bool line_arg(const int* length, const char* text, std::size_t field_len, std::string& out) {
    if (*length < 0 || static_cast<std::size_t>(*length) > field_len ||
        static_cast<std::size_t>(*length) > kMaxLineChars)
        return false;
    out.assign(text, static_cast<std::size_t>(*length));
    return true;
}

// Text data that a line takes from the line before it or, for a new text, from the current state.
void set_style(TextLine& t, const Graphism& g, double height) {
    t.graphism = std::string(g.name);
    t.height = height;
    t.width = height * g.spacing;
}

bool finite_all(const double* v, int n) {
    return std::all_of(v, v + n, [](double x) { return std::isfinite(x); });
}

// The 1-based line of a text; nullptr when there is none.
TextLine* line_of(AnnotationData& a, int line) {
    if (line < 1 || static_cast<std::size_t>(line) > a.texts.size()) return nullptr;
    return &a.texts[static_cast<std::size_t>(line) - 1];
}

// The associated texts of an element (kept as the texts of its component record).
Word* holder_arg(const int* n, int elem, int* ier, Model** m) {
    *m = model_arg(n, ier);
    if (!*m) return nullptr;
    Word* r = element_arg(**m, elem, ier);
    if (!r) return nullptr;
    const Header h = header(r);
    if (is_structure(h.type, h.form) || h.type == kind::kAnnotation) {
        refuse(ier, err::kWrongKind, {}, {elem, h.type});
        return nullptr;
    }
    return r;
}

}  // namespace

int host::model::make_text(Model& m, const int* kind, const int* dir, const double* rotation,
                           const double* position, const int* length, const char* text, int* elem, int* ier,
                           std::size_t text_len) {
    std::string line;
    if ((*kind != 1 && *kind != 2) || !line_arg(length, text, text_len, line) || !std::isfinite(*rotation) ||
        (dir[1] != 4 && dir[1] != 5))
        return refuse(ier, err::kBadValue, {}, {*kind});
    if (!finite_all(position, 2)) return refuse(ier, err::kBadValue, {}, {});
    const double dim = m.gr(ges::kDimension);
    if (std::abs(position[0]) > dim || std::abs(position[1]) > dim) return refuse(ier, err::kOutsideDimension);
    const Graphism* g = graphism_by_number(state_int(m, "UGRPRG", 1));
    if (!g) g = graphism_by_number(1);
    double height = state_real(m, "IAFHAU", 3.5);
    if (!(height > 0.0)) height = 3.5;

    AnnotationData a;
    a.anchor = std::clamp(state_int(m, "SPTACT", 1), 1, 9);
    a.line_spacing = std::max(0.0, state_real(m, "UHAULI", 0.0));
    TextLine t;
    t.kind = *kind;
    t.text = line;
    set_style(t, *g, height);
    const int mirror = state_int(m, "UMIRUL", 1);
    t.hmirror = mirror == 2 || mirror == 4 ? 2 : 1;
    t.vmirror = mirror == 3 || mirror == 4 ? 2 : 1;
    t.direction = dir[1];
    t.colour = state_int(m, "STEXCO", 1);
    t.ax = position[0];
    t.ay = position[1];
    t.rotation = *rotation;
    a.texts.push_back(t);
    lay_out_text(a);

    std::array<Word, 3> b{};
    set32(b[0], 0, 9);
    set32(b[1], 4, *kind);
    if (const int code = make_annotation(m, 1, b, a, elem)) return refuse(ier, code);
    return host::succeed(ier);
}

extern "C" {

int gyrxfd(const int* n, const char* name, const int* kind, int* out, int* number, int* ier,
           std::size_t name_len) {
    if (!model_arg(n, ier)) return host::kFailed;
    const std::string_view nm(name, name_len);
    const int k = resource_number(*kind, nm);
    if (!k) return refuse(ier, err::kNoSuchResource, {host::rtrim(nm)});
    *out = *kind;
    *number = k;
    return host::succeed(ier);
}

int gyrpnm(const int*, const int* number, char* name, int* ier, std::size_t name_len) {
    const Graphism* g = graphism_by_number(*number);
    if (!g) return refuse(ier, err::kBadValue, {}, {*number});
    host::copy_out(g->name, name, name_len);
    return host::succeed(ier);
}

int gyrpn1(const int* selector, const int* number, char* name, int* ier, std::size_t name_len) {
    return gyrpnm(selector, number, name, ier, name_len);
}

int gyrpin(const char* name, const int*, int* ier, std::size_t name_len) {
    const std::string_view nm(name, name_len);
    if (!graphism_by_name(nm)) return refuse(ier, err::kNoSuchResource, {host::rtrim(nm)});
    return host::succeed(ier);
}

int gyrpds(const char* name, const int*, double* reals, int* ints, char* font, int* font_len, int* ier,
           std::size_t name_len, std::size_t font_size) {
    const std::string_view nm(name, name_len);
    const Graphism* g = graphism_by_name(nm);
    if (!g) return refuse(ier, err::kNoSuchResource, {host::rtrim(nm)});
    std::fill(reals, reals + 5, 0.0);
    reals[0] = 1.0;  // the reference height the factors are given for
    reals[4] = g->spacing;
    ints[0] = 1;
    ints[1] = 2;  // the spacing follows the font
    host::copy_out(g->font, font, font_size);
    *font_len = static_cast<int>(g->font.size());
    return host::succeed(ier);
}

int gycttc(const int* n, const int* kind, const int* dir, const int*, const double* rotation, const int*,
           const double* position, const double*, const int*, const int* length, const char* text, int* elem,
           int* ier, std::size_t text_len) {
    if (int e = host::journal::enter("GYCTTC")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    return make_text(*m, kind, dir, rotation, position, length, text, elem, ier, text_len);
}

int gymaxc(const int* n, const int* elem, const int* sel, const int*, const int*, const int* length,
           const char* text, int* ier, std::size_t text_len) {
    std::string line;
    if (!line_arg(length, text, text_len, line)) return refuse(ier, err::kBadValue, {}, {*length});
    const int form = sel[1] == 11 ? 2 : 1;
    return change_annotation(n, *elem, form, ier, [&](Model& m, AnnotationData& a) {
        if (form == 2) {
            if (a.texts.empty()) return err::kBadValue;
            // The dimension's whole text becomes this one, which no longer shows the measure.
            a.texts.resize(1);
            a.texts.front().kind = kOwnText;
            a.texts.front().text = line;
            a.texts.front().length = box_length(a.texts.front());
            frame_value_text(m, *elem, a);
            return 0;
        }
        const int at = sel[2];
        if (at < 1 || static_cast<std::size_t>(at) > std::min(a.texts.size() + 1, kMaxLines) || a.texts.empty())
            return err::kBadValue;
        if (static_cast<std::size_t>(at) > a.texts.size()) {
            // A new line takes the text data of the line before it, without its scoring.
            TextLine t = a.texts.back();
            t.scoring = 0;
            t.first = t.last = -1;
            a.texts.push_back(t);
        }
        a.texts[static_cast<std::size_t>(at) - 1].text = line;
        lay_out_text(a);
        return 0;
    });
}

int gymaxd(const int* n, const int* elem, const int* line, const char* graphism, const double* height,
           const double* width, const double* slant, const int* scoring, const int* first, const int* last,
           const int* fit, const int* flag, const char* frame, const int* thickness, int* ier,
           std::size_t graphism_len, std::size_t frame_len) {
    const std::string_view gname(graphism, graphism_len);
    const Graphism* g = graphism_by_name(gname);
    if (!g) {
        if (!annotation_arg(n, *elem, 1, ier)) return host::kFailed;
        return refuse(ier, err::kNoSuchResource, {host::rtrim(gname)});
    }
    if (!(*height > 0.0) || !std::isfinite(*height) || !std::isfinite(*width) || *width < 0.0 ||
        !std::isfinite(*slant) || (*scoring != 0 && *scoring != 2 && *scoring != 4))
        return refuse(ier, err::kBadValue, {}, {*line});
    return change_annotation(n, *elem, 1, ier, [&](Model&, AnnotationData& a) {
        TextLine* t = line_of(a, *line);
        if (!t) return err::kBadValue;
        t->graphism = std::string(g->name);
        t->height = *height;
        t->width = *width > 0.0 ? *width : *height * g->spacing;
        t->slant = *slant;
        t->scoring = *scoring;
        t->first = *first;
        t->last = *last;
        t->fit = *fit;
        t->flag = *flag;
        t->frame = std::string(host::rtrim(std::string_view(frame, frame_len)));
        std::copy(thickness, thickness + 3, t->thickness.begin());
        lay_out_text(a);
        return 0;
    });
}

int gyraxd(const int* n, const int* elem, const int* line, char* graphism, double* height, double* width,
           double* slant, int* scoring, int* first, int* last, int* fit, int* flag, char* frame, int* thickness,
           int* ier, std::size_t graphism_len, std::size_t frame_len) {
    return read_annotation(n, *elem, 1, ier, [&](const Model&, const AnnotationData& a) {
        if (*line < 1 || static_cast<std::size_t>(*line) > a.texts.size()) return err::kBadValue;
        const TextLine& t = a.texts[static_cast<std::size_t>(*line) - 1];
        host::copy_out(t.graphism, graphism, graphism_len);
        *height = t.height;
        *width = t.width;
        *slant = t.slant;
        *scoring = t.scoring;
        *first = t.first;
        *last = t.last;
        *fit = t.fit;
        *flag = t.flag;
        host::copy_out(t.frame, frame, frame_len);
        std::copy(t.thickness.begin(), t.thickness.end(), thickness);
        return 0;
    });
}

int gyraxg(const int* n, const int* elem, const int* sel, int* a, int* b, char* graphism, double* height,
           double* width, int* ier, std::size_t graphism_len) {
    return read_annotation(n, *elem, 0, ier, [&](const Model&, const AnnotationData& d) {
        // A line holds one string: string 1 of line k is text k.
        if (sel[2] < 1 || static_cast<std::size_t>(sel[2]) > d.texts.size() || sel[3] != 1) return err::kBadValue;
        const TextLine& t = d.texts[static_cast<std::size_t>(sel[2]) - 1];
        *a = sel[2];
        *b = sel[3];
        host::copy_out(t.graphism, graphism, graphism_len);
        *height = t.height;
        *width = t.width;
        return 0;
    });
}

int gynaxi(const int* n, const int* elem, const int*, const int*, int* lines, int* ier) {
    if (int e = host::journal::enter("GYNAXI", std::to_string(*elem))) return host::fail(ier, e);
    // A view's identification text is a draft point whose lines the view's records give.
    if (const Model* m = slot(*n)) {
        host::drafting::ViewTextLines composed;
        if (host::drafting::view_text_lines(*m, *elem, &composed)) {
            *lines = static_cast<int>(composed.size());
            return host::succeed(ier);
        }
    }
    return read_annotation(n, *elem, 1, ier, [&](const Model&, const AnnotationData& a) {
        *lines = static_cast<int>(a.texts.size());
        return 0;
    });
}

int gyrdvd(const int* n, const int* elem, const int*, int* format, char* graphism, int* a, int* b,
           double* scale, double* height, int* ier, std::size_t graphism_len) {
    return read_annotation(n, *elem, 2, ier, [&](const Model& m, const AnnotationData& d) {
        if (d.texts.empty()) return err::kBadValue;
        const auto blk = block(record(m, *elem));
        *format = blk.size() > 2 ? get32(blk[1], 0) : 0;
        host::copy_out(d.texts.front().graphism, graphism, graphism_len);
        *a = *b = 0;
        *scale = d.value_scale;
        *height = d.texts.front().height;
        return 0;
    });
}

int gymtyp(const int* n, const int* elem, const int* kind, const int*, int* ier) {
    if (*kind != 1 && *kind != 2) {
        if (!annotation_arg(n, *elem, 1, ier)) return host::kFailed;
        return refuse(ier, err::kBadValue, {}, {*kind});
    }
    return change_annotation(n, *elem, 1, ier, [&](Model& m, AnnotationData& a) {
        const auto b = block(record(m, *elem));
        if (b.size() < 2) return err::kWrongKind;
        set32(b[1], 4, *kind);
        for (TextLine& t : a.texts) t.kind = *kind;
        return 0;
    });
}

int gyrptx(const int* n, const int* elem, double* point, int* ier) {
    return read_annotation(n, *elem, 0, ier, [&](const Model&, const AnnotationData& a) {
        if (a.texts.empty()) return err::kBadValue;
        point[0] = a.texts.front().ax;
        point[1] = a.texts.front().ay;
        return 0;
    });
}

int gygenc(const int* n, const int* elem, double* box, int* ier) {
    return read_annotation(n, *elem, 0, ier, [&](const Model&, const AnnotationData& a) {
        if (a.texts.empty()) return err::kBadValue;
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const TextLine& t : a.texts)
            for (const Segment& s : box_segments(t, 0.0)) {
                x0 = std::min(x0, s.d[0]);
                x1 = std::max(x1, s.d[0]);
                y0 = std::min(y0, s.d[1]);
                y1 = std::max(y1, s.d[1]);
            }
        const double out[8] = {x0, y0, x1, y1, x1, y0, x0, y1};
        std::copy(out, out + 8, box);
        return 0;
    });
}

int gymtpo(const int* n, const int* elem, const int* mode, const double* offset, int* ier) {
    if (int e = host::journal::enter("GYMTPO", std::to_string(*elem))) return host::fail(ier, e);
    if (!finite_all(offset, 2)) return refuse(ier, err::kBadValue, {}, {*elem});
    // A view's identification text stands at a drafting point: mode 1 puts it at the position.
    if (Model* m = slot(*n); m && is_kind(*m, *elem, kind::kDrawPoint)) {
        std::span<Word> b = block(record(*m, *elem));
        if (b.size() < 2) return refuse(ier, err::kBadValue, {}, {*elem});
        const double to[2] = {*mode == 1 ? offset[0] : get_real(b[0]) + offset[0],
                              *mode == 1 ? offset[1] : get_real(b[1]) + offset[1]};
        const double dim = m->gr(ges::kDimension);
        if (std::abs(to[0]) > dim || std::abs(to[1]) > dim) return refuse(ier, err::kOutsideDimension);
        set_real(b[0], to[0]);
        set_real(b[1], to[1]);
        return host::succeed(ier);
    }
    return change_annotation(n, *elem, 0, ier, [&](Model& m, AnnotationData& a) {
        if (*mode == 1 && a.texts.empty()) return err::kBadValue;
        // Mode 1: the first line's anchor goes to the position; any other mode moves by it.
        const double dx = *mode == 1 ? offset[0] - a.texts.front().ax : offset[0];
        const double dy = *mode == 1 ? offset[1] - a.texts.front().ay : offset[1];
        const double dim = m.gr(ges::kDimension);
        for (const TextLine& t : a.texts)
            if (std::abs(t.ax + dx) > dim || std::abs(t.ay + dy) > dim) return err::kOutsideDimension;
        move_annotation(a, dx, dy);
        return 0;
    });
}

int giwtxt(const int* n, const int* elem, const char* graphism, const double* dir1, const double* dir2,
           const int* colour, const double* rotation, const int* size, const int* length, const char* text,
           int* ier, std::size_t graphism_len, std::size_t text_len) {
    Model* m = nullptr;
    if (!holder_arg(n, *elem, ier, &m)) return host::kFailed;
    std::string line;
    if (!line_arg(length, text, text_len, line) || *size < 1 || *size > 4 || !std::isfinite(*rotation) ||
        !finite_all(dir1, 3) || !finite_all(dir2, 3))
        return refuse(ier, err::kBadValue, {}, {*size});
    AnnotationData a = load_annotation(*m, *elem);
    TextLine t;
    t.text = line;
    t.graphism = std::string(host::rtrim(std::string_view(graphism, std::min<std::size_t>(graphism_len, 8))));
    t.colour = *colour;
    t.rotation = *rotation;
    t.height = 2.0 * *size;
    // The two direction vectors are kept where a line's anchor and centre are.
    t.cx = dir1[0];
    t.cy = dir1[1];
    t.ax = dir2[0];
    t.ay = dir2[1];
    t.slant = dir1[2];
    t.spacing = dir2[2];
    a.texts.push_back(t);
    if (const int code = store_annotation(*m, *elem, a)) return refuse(ier, code);
    return host::succeed(ier);
}

int girntx(const int* n, const int* elem, int* count, int* ier) {
    Model* m = nullptr;
    if (!holder_arg(n, *elem, ier, &m)) return host::kFailed;
    *count = static_cast<int>(load_annotation(*m, *elem).texts.size());
    return host::succeed(ier);
}

int girtex(const int* n, const int* elem, const int* i, int* length, char* text, double* position, int* a,
           int* b, int* ier, std::size_t text_len) {
    Model* m = nullptr;
    const Word* r = holder_arg(n, *elem, ier, &m);
    if (!r) return host::kFailed;
    const AnnotationData d = load_annotation(*m, *elem);
    if (*i < 1 || static_cast<std::size_t>(*i) > d.texts.size()) return refuse(ier, err::kBadValue, {}, {*i});
    const TextLine& t = d.texts[static_cast<std::size_t>(*i) - 1];
    host::copy_out(t.text, text, text_len);
    *length = static_cast<int>(std::min(t.text.size(), text_len));
    // The text stands at the element's point (a drafting point has z 0; other elements the origin).
    const auto blk = block(r);
    const int type = header(r).type;
    for (int k = 0; k < 3; ++k) position[k] = 0.0;
    if ((type == kind::kPoint && blk.size() >= 3) || (type == kind::kDrawPoint && blk.size() >= 2))
        for (std::size_t k = 0; k < (type == kind::kPoint ? 3u : 2u); ++k) position[k] = get_real(blk[k]);
    *a = *b = 0;
    return host::succeed(ier);
}

int girtxt(const int* n, const int* elem, const int* i, double* dirs, char* graphism, int* colour,
           double* rotation, int* a, int* size, int* b, int* display, int* ier, std::size_t graphism_len) {
    Model* m = nullptr;
    if (!holder_arg(n, *elem, ier, &m)) return host::kFailed;
    const AnnotationData d = load_annotation(*m, *elem);
    if (*i < 1 || static_cast<std::size_t>(*i) > d.texts.size()) return refuse(ier, err::kBadValue, {}, {*i});
    const TextLine& t = d.texts[static_cast<std::size_t>(*i) - 1];
    const double v[6] = {t.cx, t.cy, t.slant, t.ax, t.ay, t.spacing};
    std::copy(v, v + 6, dirs);
    host::copy_out(t.graphism, graphism, graphism_len);
    *colour = t.colour;
    *rotation = t.rotation;
    *size = static_cast<int>(std::lround(t.height / 2));
    *a = *b = 0;
    *display = 1;
    return host::succeed(ier);
}

}  // extern "C"
