// Host routines on leaders (a text carrying a leader) and geometric tolerance symbols, and the
// making of those and of roughness symbols in a model.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/model/annotation_data.h"
#include "host/model/routines.h"

using namespace host::model;

namespace {

inline constexpr int kMaxLeaderPoints = 500;
inline constexpr std::size_t kMaxCellText = 255;

// The leader's components from its points: lines from the arrow point back to the text (the
// first line starts at the arrow point, the last ends at the text), a shoulder from there to the
// nearer side of the text's box, and the arrow.
void build_leader(const Model& m, int elem, AnnotationData& a) {
    a.ext.clear();
    a.dim.clear();
    a.symbols.clear();
    const std::size_t np = a.leader.size() / 2;
    if (np < 2 || a.texts.empty()) return;
    const auto pt = [&](std::size_t k) { return std::array<double, 2>{a.leader[2 * k], a.leader[2 * k + 1]}; };
    for (std::size_t k = np - 1; k > 0; --k) {
        const auto p = pt(k), q = pt(k - 1);
        a.ext.push_back({1, 1, {p[0], p[1], q[0], q[1], q[0], q[1]}});
    }
    const TextLine& t = a.texts.front();
    const double c = std::cos(t.rotation * kDegree), s = std::sin(t.rotation * kDegree);
    const auto at = pt(0);
    const double side = (at[0] - t.cx) * c + (at[1] - t.cy) * s < 0.0 ? -1.0 : 1.0;
    const double ex = t.cx + side * t.length / 2 * c, ey = t.cy + side * t.length / 2 * s;
    a.dim.push_back({3, 1, 1, {at[0], at[1], ex, ey, ex, ey}});
    if (a.leader_arrow == 1) {
        const auto tip = pt(np - 1), before = pt(np - 2);
        const double ux = tip[0] - before[0], uy = tip[1] - before[1], l = std::hypot(ux, uy);
        if (l > 0.0)
            a.symbols.push_back(arrow_symbol(1, tip[0], tip[1], ux / l, uy / l, state_real(m, "SSYLO1", 2.5, 0, elem)));
    }
}

// The compartments of a tolerance symbol laid out in rows from its point, turned by its angle:
// each compartment a text in a frame. Symbols are written as their glyphs in the tolerance font,
// which holds most at the letters drawing files use for them, those files write as b, t and u at
// places of its own.
char symbol_letter(int code) {
    static constexpr std::pair<int, char> kLetters[] = {{10, 'a'}, {12, 't'}, {3, 'c'},  {1, 'd'},  {6, 'e'},
                                                        {11, 'f'}, {5, 'g'},  {21, 'h'}, {15, 'i'}, {13, 'j'},
                                                        {2, 'k'},  {14, 'r'}, {20, 'w'}, {4, 'n'}};
    for (const auto& [c, l] : kLetters)
        if (c == code) return l;
    return ' ';
}

void build_tolerance(AnnotationData& a) {
    a.texts.clear();
    a.frames.clear();
    const double h = a.theight, c = std::cos(a.tangle * kDegree), s = std::sin(a.tangle * kDegree);
    const Graphism* sym = graphism_by_name("TOLERANCE");
    const Graphism* val = graphism_by_number(1);
    for (int row = 1; row <= 2; ++row) {
        double x = 0.0;
        const double y = -(row - 1) * 2 * h;
        for (const ToleranceCell& cell : a.cells) {
            if (cell.row != row) continue;
            const Graphism* g = cell.kind == 1 ? sym : val;
            TextLine t;
            t.kind = 1;
            t.text = cell.kind == 1 ? std::string(1, symbol_letter(cell.code)) : cell.text;
            t.graphism = std::string(g->name);
            t.height = h;
            t.width = h * g->spacing;
            t.length = box_length(t);
            const double w = cell.kind == 1 ? 2 * h : t.length + h;
            const double lx = x + w / 2;
            t.cx = a.tx + c * lx - s * y;
            t.cy = a.ty + s * lx + c * y;
            t.ax = t.cx;
            t.ay = t.cy;
            t.rotation = a.tangle;
            a.texts.push_back(t);
            // The frame is the compartment: as wide as the cell, twice the height high.
            TextLine box = t;
            box.length = w;
            box.height = 2 * h;
            Frame f;
            f.text = static_cast<int>(a.texts.size());
            f.segs = box_segments(box, 0.0);
            a.frames.push_back(f);
            x += w;
        }
    }
}

// Adds a compartment to a tolerance symbol's row (1 or 2).
int add_cell(const int* n, const int* symbol, ToleranceCell cell, int* ier) {
    if (cell.row != 1 && cell.row != 2) return refuse(ier, err::kBadValue, {}, {cell.row});
    return change_annotation(n, *symbol, 2, ier, [&](Model& m, AnnotationData& a) {
        const auto b = block(record(m, *symbol));
        if (get32(b[0], 0) != kToleranceType) return err::kWrongKind;
        a.cells.push_back(std::move(cell));
        build_tolerance(a);
        return 0;
    });
}

bool text_arg(const int* length, const char* text, std::size_t len, std::string& out) {
    if (*length < 0 || static_cast<std::size_t>(*length) > len || static_cast<std::size_t>(*length) > kMaxCellText)
        return false;
    out.assign(text, static_cast<std::size_t>(*length));
    return true;
}

}  // namespace

namespace host::model {

int attach_leader(Model& m, int text, std::span<const double> points) {
    const std::size_t count = points.size() / 2;
    if (points.size() % 2 || count < 2 || count > static_cast<std::size_t>(kMaxLeaderPoints) ||
        !std::all_of(points.begin(), points.end(), [](double v) { return std::isfinite(v); }))
        return err::kBadValue;
    Word* r = record(m, text);
    if (!r || header(r).type != kind::kAnnotation || header(r).form != 1) return err::kWrongKind;
    const double dim = m.gr(ges::kDimension);
    if (std::any_of(points.begin(), points.end(), [&](double v) { return std::abs(v) > dim; }))
        return err::kOutsideDimension;
    AnnotationData a = load_annotation(m, text);
    a.leader.assign(points.begin(), points.end());
    build_leader(m, text, a);
    if (const int code = store_annotation(m, text, a)) return code;
    set32(block(record(m, text))[0], 0, kLeaderType);
    return 0;
}

int make_tolerance(Model& m, double x, double y, double angle, int code, std::span<const std::string> values,
                   int* symbol) {
    if (!std::isfinite(angle) || !std::isfinite(x) || !std::isfinite(y) || symbol_letter(code) == ' ' ||
        std::any_of(values.begin(), values.end(), [](const std::string& v) { return v.size() > kMaxCellText; }))
        return err::kBadValue;
    const double dim = m.gr(ges::kDimension);
    if (std::abs(x) > dim || std::abs(y) > dim) return err::kOutsideDimension;
    AnnotationData a;
    a.tx = x;
    a.ty = y;
    a.tangle = angle;
    a.theight = state_real(m, "IAFHAU", 3.5);
    if (!(a.theight > 0.0)) a.theight = 3.5;
    a.cells.push_back({1, 1, code, 1, 1, 0, {}});
    for (const std::string& v : values) a.cells.push_back({1, 2, 0, 1, 1, 0, v});
    build_tolerance(a);
    std::array<Word, 3> b{};
    set32(b[0], 0, kToleranceType);
    return make_annotation(m, 2, b, a, symbol);
}

// The symbol itself is drawn by whoever shows it, from its code letter (the first text) and the
// size of its fifth text; the host keeps only the texts. (x, y) is the mark's tip on the surface:
// the mark is drawn about the fifth text, so that one stands right of the tip under the long leg,
// the second above it, the third over the bar and the fourth left of the mark, each text box
// centred there in units of the text height and turned with the symbol.
int make_roughness(Model& m, double x, double y, double angle, std::span<const std::string, 5> texts, int* symbol) {
    if (!std::isfinite(angle) || !std::isfinite(x) || !std::isfinite(y) || texts[0].empty() ||
        std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.size() > kMaxLineChars; }))
        return err::kBadValue;
    const double dim = m.gr(ges::kDimension);
    if (std::abs(x) > dim || std::abs(y) > dim) return err::kOutsideDimension;
    const Graphism* g = graphism_by_number(1);
    double h = state_real(m, "UGEHAU", 3.5);
    if (!(h > 0.0)) h = 3.5;
    // Where each text's box starts (or, for the fifth, is centred) and its height, over the tip.
    // The fifth sits where the drawn mark has its tip 2.74 h left of and 0.87 h below its centre.
    constexpr double kLeftOfLeg = 1.9, kLowerLine = 0.869, kUpperLine = 2.2, kOverBar = 3.8, kLeftOfMark = -0.6;
    const double c = std::cos(angle * std::numbers::pi / 180.0), sn = std::sin(angle * std::numbers::pi / 180.0);
    AnnotationData a;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        TextLine t;
        t.text = texts[k];
        t.graphism = std::string(g->name);
        t.height = h;
        t.width = h * g->spacing;
        t.length = box_length(t);
        double u = 0.0, v = 0.0;
        switch (k) {
            case 1: u = kLeftOfLeg * h + t.length / 2, v = kUpperLine * h; break;
            case 2: u = kLeftOfLeg * h + t.length / 2, v = kOverBar * h; break;
            case 3: u = kLeftOfMark * h - t.length / 2, v = kLowerLine * h; break;
            case 4: u = 2.74 * h, v = kLowerLine * h; break;  // centred
            default: break;  // the code letter, drawn as the mark itself
        }
        t.cx = t.ax = x + c * u - sn * v;
        t.cy = t.ay = y + sn * u + c * v;
        t.rotation = angle;
        a.texts.push_back(std::move(t));
    }
    std::array<Word, 3> b{};
    set32(b[0], 0, kRoughnessType);
    return make_annotation(m, 2, b, a, symbol);
}

}  // namespace host::model

extern "C" {

int gyatlp(const int* n, const int* text, const int* count, const double* points, const int*, const int*,
           const int*, int* leader, int* ier) {
    if (*count < 2 || *count > kMaxLeaderPoints) return refuse(ier, err::kBadValue, {}, {*count});
    const auto [m, r] = annotation_arg(n, *text, 1, ier);
    if (!r) return host::kFailed;
    if (const int code = attach_leader(*m, *text, std::span(points, static_cast<std::size_t>(2 * *count))))
        return code == err::kBadValue ? refuse(ier, code, {}, {*count}) : refuse(ier, code, {}, {*text});
    *leader = *text;
    return host::succeed(ier);
}

int gymayn(const int* n, const int* text, const double*, const int* arrow, const int*, const double*,
           const double*, int* ier) {
    if (*arrow != 0 && *arrow != 1) return refuse(ier, err::kBadValue, {}, {*arrow});
    return change_annotation(n, *text, 1, ier, [&](Model& m, AnnotationData& a) {
        if (a.leader.size() < 4) return err::kBadValue;
        a.leader_arrow = *arrow;
        build_leader(m, *text, a);
        return 0;
    });
}

int gyctgn(const int* n, const int*, const int*, const double* angle, const int*, const double* point,
           const double*, const int*, const int* code, int* symbol, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (const int c = make_tolerance(*m, point[0], point[1], *angle, *code, {}, symbol))
        return c == err::kBadValue ? refuse(ier, c, {}, {*code}) : refuse(ier, c);
    return host::succeed(ier);
}

int gyatgs(const int* n, const int* symbol, const int* code, int* ier) {
    if (symbol_letter(*code) == ' ') return refuse(ier, err::kBadValue, {}, {*code});
    // A symbol goes into the row of the last compartment.
    const auto [m, r] = annotation_arg(n, *symbol, 2, ier);
    if (!r) return host::kFailed;
    const AnnotationData a = load_annotation(*m, *symbol);
    const int row = a.cells.empty() ? 1 : a.cells.back().row;
    return add_cell(n, symbol, {row, 1, *code, 1, 1, 0, {}}, ier);
}

int gyatgt(const int* n, const int* symbol, const int* row, const int* value_kind, const int* length,
           const char* text, const int* modifier_kind, const int* modifier, int* ier, std::size_t text_len) {
    std::string t;
    if (!text_arg(length, text, text_len, t) || (*value_kind != 1 && *value_kind != 2) ||
        (*modifier_kind != 1 && *modifier_kind != 2))
        return refuse(ier, err::kBadValue, {}, {*length});
    return add_cell(n, symbol, {*row, 2, 0, *value_kind, *modifier_kind, *modifier, t}, ier);
}

int gyatgr(const int* n, const int* symbol, const int* row, const int* length, const char* text,
           const int* modifier_kind, const int* modifier, int* ier, std::size_t text_len) {
    std::string t;
    if (!text_arg(length, text, text_len, t) || (*modifier_kind != 1 && *modifier_kind != 2))
        return refuse(ier, err::kBadValue, {}, {*length});
    return add_cell(n, symbol, {*row, 2, 0, 1, *modifier_kind, *modifier, t}, ier);
}

}  // extern "C"
