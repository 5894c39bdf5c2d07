// Building the drawn components of texts and dimensions: the current state they take, text boxes,
// arrow heads and frames.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "host/model/annotation_data.h"
#include "host/model/indexes.h"

namespace host::model {

namespace {

// The values of a parameter as (size code, count, block), or a count of 0.
struct Values {
    int code = 0, count = 0;
    std::span<const Word> b;
};
Values values_of(const Model& m, std::string_view name, int owner) {
    const int e = find_parameter(m, name, owner);
    if (!e) return {};
    const auto b = block(record(m, e));
    return {get32(b[1], 0), get32(b[1], 4), b};
}

}  // namespace

ModelElement annotation_arg(const int* n, int elem, int form, int* ier) {
    const auto me = element_of_kind(n, elem, kind::kAnnotation, 0, ier);
    if (!me) return {};
    const int f = header(me.rec).form;
    if (form ? f != form : (f != 1 && f != 2)) {
        refuse(ier, err::kWrongKind, {}, {elem, kind::kAnnotation});
        return {};
    }
    return me;
}

double state_real(const Model& m, std::string_view name, double fallback, int index, int owner) {
    const Values v = values_of(m, name, owner);
    if (index >= v.count) return fallback;
    const Word& w = v.b[2 + static_cast<std::size_t>(index)];
    const double x = v.code == 8 ? get_real(w) : v.code == 4 ? get32(w, 0) : fallback;
    return std::isfinite(x) ? x : fallback;
}

int state_int(const Model& m, std::string_view name, int fallback, int index, int owner) {
    const Values v = values_of(m, name, owner);
    if (index >= v.count || v.code != 4) return fallback;
    return get32(v.b[2 + static_cast<std::size_t>(index)], 0);
}

// The host's annotation state where the model sets none: what a text or dimension made
// without it is given.
struct Default {
    std::string_view name;
    int code, count;
    double value;
};
constexpr Default kDefaults[] = {
    {"SECHVU", 4, 1, 2},   {"SMODO5", 4, 1, 1},   {"SVALO5", 8, 1, 0.0}, {"UGRAPH", 4, 12, 1},
    {"UNMGEC", 4, 1, 1},   {"UGEHAU", 8, 1, 3.5}, {"IASHAU", 8, 12, 3.5}, {"SPLCLB", 8, 1, 1.0},
    {"STEXCO", 4, 1, 1},   {"UJFTOL", 4, 7, 1},   {"UJNMDT", 4, 14, 1},  {"UJTOLN", 8, 14, 0.0},
    {"UFDUAL", 4, 1, 1},   {"SPRLDU", 4, 1, 1},   {"SCHSYM", 4, 1, 4},   {"UNMFAF", 4, 4, 1},
    {"UVAPRE", 8, 6, 0.01}, {"UJFRAC", 4, 7, 1},  {"UJNMEN", 4, 7, 1},   {"SEXILI", 4, 2, 2},
    {"SDEPAS", 8, 2, 2.5}, {"SPROLO", 4, 4, 2},   {"SLDCCO", 4, 1, 1},   {"SLDACO", 4, 1, 1},
    {"UJESOC", 4, 12, 0},  {"SRFDI2", 4, 1, 3},   {"SMODO2", 4, 1, 1},   {"SCHOA2", 4, 8, 2},
    {"SSYLO1", 8, 13, 2.5}, {"ICOSYM", 4, 1, 1},  {"SPELRB", 8, 1, 0.0}, {"SDEPLR", 8, 1, 0.0},
    {"SLDRCO", 4, 1, 1},   {"SORLIN", 4, 1, 1},   {"SRFDI5", 4, 1, 3},   {"SPTACT", 4, 1, 1},
    {"UMIRUL", 4, 1, 1},   {"IAFHAU", 8, 1, 3.5}, {"UPACLN", 8, 1, 0.0}, {"UHAULI", 8, 1, 0.0},
    {"SJUSTE", 4, 1, 1},   {"ULINUM", 4, 1, 0},   {"SECRIT", 4, 1, 1},   {"UGRPRG", 4, 1, 1},
    {"SENCCO", 4, 1, 1},   {"SECHE1", 8, 8, 1.0}, {"UNBWHO", 4, 1, 1},   {"SINNEN", 8, 2, 1.0},
    {"SMODO6", 4, 1, 2},
};

// The host's state of the model alone, which a text or dimension does not take as its own.
constexpr Default kModelDefaults[] = {
    {"SPOREL2", 8, 7, 1.0},
    {"USYPOS", 4, 1, 1},
};

std::vector<Word> default_state(std::string_view name) {
    const auto named = [&](const Default& x) { return x.name == name; };
    const Default* d = std::find_if(std::begin(kDefaults), std::end(kDefaults), named);
    if (d == std::end(kDefaults)) d = std::find_if(std::begin(kModelDefaults), std::end(kModelDefaults), named);
    if (d == std::end(kModelDefaults)) return {};
    std::vector<Word> b(2 + static_cast<std::size_t>(d->count));
    set_text(std::span(b).first(1), d->name);
    set32(b[1], 0, d->code);
    set32(b[1], 4, d->count);
    for (std::size_t i = 2; i < b.size(); ++i) {
        if (d->code == 4)
            set32(b[i], 0, static_cast<std::int32_t>(d->value));
        else
            set_real(b[i], d->value);
    }
    return b;
}

int take_current_state(Model& m, int elem) {
    const int ws = header(record(m, elem)).workspace;
    for (const int p : owned_parameters(m, 0)) {
        const auto b = block(record(m, p));
        const std::vector<Word> w(b.begin(), b.end());
        int c = 0;
        if (const int code = add_element_in(m, kind::kParameter, 1, w, ws, elem, &c)) return code;
    }
    for (const Default& d : kDefaults) {
        if (find_parameter(m, d.name, 0)) continue;
        std::vector<std::int32_t> ints(static_cast<std::size_t>(d.count), static_cast<std::int32_t>(d.value));
        std::vector<double> reals(static_cast<std::size_t>(d.count), d.value);
        const void* v = d.code == 4 ? static_cast<const void*>(ints.data()) : reals.data();
        if (const int code = set_parameter(m, d.name, d.code, d.count, v, elem)) return code;
    }
    return 0;
}

int make_annotation(Model& m, int form, std::span<const Word> blk, AnnotationData& a, int* elem,
                    void (*done)(Model&, int, AnnotationData&)) {
    const Snapshot before(m);
    int e = 0;
    int code = add_element(m, kind::kAnnotation, form, blk, &e);
    if (!code) code = take_current_state(m, e);
    if (!code) {
        if (done) done(m, e, a);
        code = store_annotation(m, e, a);
    }
    if (code) {
        before.restore(m);
        return code;
    }
    *elem = e;
    return 0;
}

double box_length(const TextLine& t) {
    const double n = static_cast<double>(t.text.size());
    return n > 0 ? n * t.width + (n - 1) * t.spacing * t.height : 0.0;
}

void lay_out_text(AnnotationData& a) {
    if (a.texts.empty()) return;
    const TextLine& first = a.texts.front();
    const double h = first.height, step = a.line_spacing > 0.0 ? a.line_spacing : 1.5 * h;
    double w = 0.0;
    for (TextLine& t : a.texts) w = std::max(w, t.length = box_length(t));
    const int anchor = std::clamp(a.anchor, 1, 9);
    const int col = (anchor - 1) / 3, row = (anchor - 1) % 3;
    const double all = h + step * static_cast<double>(a.texts.size() - 1);
    const double top = row == 0 ? 0.0 : row == 1 ? all / 2 : all;
    const double c = std::cos(first.rotation * kDegree), s = std::sin(first.rotation * kDegree);
    for (std::size_t i = 0; i < a.texts.size(); ++i) {
        TextLine& t = a.texts[i];
        // Lines are set flush with the anchor's side (centred for the middle column).
        const double x = col == 0 ? t.length / 2 : col == 1 ? 0.0 : -t.length / 2;
        const double y = top - h / 2 - step * static_cast<double>(i);
        t.ax = first.ax;
        t.ay = first.ay;
        t.rotation = first.rotation;
        t.cx = first.ax + c * x - s * y;
        t.cy = first.ay + s * x + c * y;
    }
}

Symbol arrow_symbol(int type, double x, double y, double ux, double uy, double length) {
    Symbol s;
    s.type = type;
    s.x = x;
    s.y = y;
    const double half = 15.0 * kDegree;
    s.vertex = 2 * half;
    s.implant = std::atan2(-uy, -ux);
    const double bx = x - length * ux, by = y - length * uy;
    const double wx = -uy * length * std::tan(half), wy = ux * length * std::tan(half);
    const auto seg = [&](double x1, double y1, double x2, double y2) {
        s.segs.push_back({1, {x1, y1, x2, y2, x, y}});
    };
    const auto circle = [&](double r) { s.segs.push_back({2, {x + r, y, x + r, y, x, y}}); };
    switch (type) {
        case 0:
            break;
        case 1:
            seg(x, y, bx + wx, by + wy);
            seg(x, y, bx - wx, by - wy);
            break;
        case 5: {
            const double d = length / 2 / std::numbers::sqrt2;
            seg(x - d * (ux - uy), y - d * (uy + ux), x + d * (ux - uy), y + d * (uy + ux));
            break;
        }
        case 6:
            circle(length / 2);
            break;
        case 7:
            circle(length / 4);
            break;
        default:
            seg(x, y, bx + wx, by + wy);
            seg(bx + wx, by + wy, bx - wx, by - wy);
            seg(bx - wx, by - wy, x, y);
            break;
    }
    return s;
}

std::vector<Segment> box_segments(const TextLine& t, double gap) {
    const double c = std::cos(t.rotation * kDegree), s = std::sin(t.rotation * kDegree);
    const double hx = t.length / 2 + gap, hy = t.height / 2 + gap;
    double p[4][2];
    const double corner[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (int k = 0; k < 4; ++k) {
        p[k][0] = t.cx + c * corner[k][0] - s * corner[k][1];
        p[k][1] = t.cy + s * corner[k][0] + c * corner[k][1];
    }
    std::vector<Segment> out;
    for (int k = 0; k < 4; ++k) {
        const int j = (k + 1) % 4;
        out.push_back({1, {p[k][0], p[k][1], p[j][0], p[j][1], t.cx, t.cy}});
    }
    return out;
}

namespace {

// Applies f(x, y) to every point of an annotation.
template <class F>
void each_point(AnnotationData& a, F&& f) {
    const auto pts = [&](Points6& d, int pnt_type) {
        // A point type 3 curve keeps no points here.
        if (pnt_type == 3) return;
        for (int k = 0; k < 6; k += 2) f(d[k], d[k + 1]);
    };
    for (ExtLine& e : a.ext) pts(e.d, e.pnt_type);
    for (DimLine& e : a.dim) pts(e.d, e.pnt_type);
    for (GeomComp& e : a.comps) pts(e.d, e.pnt_type);
    for (Symbol& s : a.symbols) {
        f(s.x, s.y);
        for (Segment& g : s.segs) pts(g.d, g.pnt_type);
    }
    for (Frame& fr : a.frames)
        for (Segment& g : fr.segs) pts(g.d, g.pnt_type);
    for (Mask& k : a.masks)
        for (Segment& g : k.segs) pts(g.d, g.pnt_type);
    for (TextLine& t : a.texts) {
        f(t.cx, t.cy);
        f(t.ax, t.ay);
    }
    for (std::size_t k = 0; k + 1 < a.leader.size(); k += 2) f(a.leader[k], a.leader[k + 1]);
    f(a.tx, a.ty);
}

}  // namespace

void move_annotation(AnnotationData& a, double dx, double dy) {
    each_point(a, [&](double& x, double& y) {
        x += dx;
        y += dy;
    });
}

namespace {

// The scale of a placement that keeps shapes (turns, mirrors, one scale), 0 for any other.
double shape_scale(const double* t) {
    const double c1 = std::hypot(t[0], t[1]), c2 = std::hypot(t[2], t[3]);
    const double tol = 1e-9 * std::max(c1, c2);
    if (!(c1 > 0) || std::fabs(c1 - c2) > tol || std::fabs(t[0] * t[2] + t[1] * t[3]) > tol * c1) return 0.0;
    return c1;
}

}  // namespace

int place_annotation(AnnotationData& a, const double* t) {
    const double c1 = shape_scale(t);
    if (c1 == 0.0) return err::kBadValue;
    const bool mirror = t[0] * t[3] - t[1] * t[2] < 0;
    const double turn = std::atan2(t[1], t[0]) / kDegree;
    each_point(a, [&](double& x, double& y) {
        const double u = t[0] * x + t[2] * y + t[4], v = t[1] * x + t[3] * y + t[5];
        x = u;
        y = v;
    });
    // Arcs keep running counter-clockwise: a mirror swaps their ends.
    const auto arcs = [&](Points6& d, int pnt_type) {
        if (mirror && pnt_type == 2) {
            std::swap(d[0], d[2]);
            std::swap(d[1], d[3]);
        }
    };
    for (ExtLine& e : a.ext) arcs(e.d, e.pnt_type);
    for (DimLine& e : a.dim) arcs(e.d, e.pnt_type);
    for (GeomComp& e : a.comps) arcs(e.d, e.pnt_type);
    for (Symbol& s : a.symbols)
        for (Segment& g : s.segs) arcs(g.d, g.pnt_type);
    for (Frame& f : a.frames)
        for (Segment& g : f.segs) arcs(g.d, g.pnt_type);
    for (Mask& k : a.masks)
        for (Segment& g : k.segs) arcs(g.d, g.pnt_type);
    for (TextLine& x : a.texts) {
        // A mirrored text reads upside down along its mirrored direction.
        x.rotation = (mirror ? -x.rotation : x.rotation) + turn;
        if (mirror) x.hmirror = x.hmirror == 2 ? 1 : 2;
        x.height *= c1;
        x.width *= c1;
        x.length *= c1;
    }
    a.line_spacing *= c1;
    a.theight *= c1;
    a.tangle = (mirror ? -a.tangle : a.tangle) + turn;
    return 0;
}

int place_associated_texts(AnnotationData& a, const double* t) {
    const double c1 = shape_scale(t);
    if (c1 == 0.0) return err::kBadValue;
    // Their two direction vectors, kept where a line's centre and anchor are, turn with the placement.
    const auto turn = [&](double& x, double& y) {
        const double u = (t[0] * x + t[2] * y) / c1, v = (t[1] * x + t[3] * y) / c1;
        x = u;
        y = v;
    };
    for (TextLine& x : a.texts) {
        turn(x.cx, x.cy);
        turn(x.ax, x.ay);
    }
    return 0;
}

std::string format_value(double v, double precision) {
    char buf[64];
    if (precision > 0.0 && std::isfinite(precision)) {
        const int decimals = std::clamp(static_cast<int>(std::lround(-std::log10(precision))), 0, 8);
        const double q = std::round(v / precision) * precision;
        std::snprintf(buf, sizeof buf, "%.*f", decimals, q);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

}  // namespace host::model
