// The component record of a text or dimension, and the host's graphisms, frames and formats.
#include "host/model/annotation_data.h"

#include <algorithm>
#include <cstring>

#include "host/model/indexes.h"

namespace host::model {

namespace {

inline constexpr std::int64_t kTag = 0x414E4E32;  // "ANN2": the layout of the words below
// "ANN1": the same without the value scale at the end, as records were written before it.
inline constexpr std::int64_t kTagWithoutScale = 0x414E4E31;
// A component list or text longer than this is not one an annotation can hold.
inline constexpr std::size_t kMaxItems = 1u << 20;

class Writer {
  public:
    void i(int v) {
        Word w{};
        set32(w, 0, v);
        words.push_back(w);
    }
    void r(double v) {
        Word w{};
        set_real(w, v);
        words.push_back(w);
    }
    void pts(const Points6& d) {
        for (double v : d) r(v);
    }
    void s(const std::string& t) {
        i(static_cast<int>(t.size()));
        const std::size_t at = words.size();
        words.resize(at + (t.size() + 7) / 8);
        if (!t.empty()) std::memcpy(words.data() + at, t.data(), t.size());
    }
    std::vector<Word> words;
};

class Reader {
  public:
    explicit Reader(std::span<const Word> w) : w_(w) {}
    bool ok() const noexcept { return ok_; }
    int i() {
        if (!need(1)) return 0;
        return get32(w_[at_++], 0);
    }
    double r() {
        if (!need(1)) return 0.0;
        return get_real(w_[at_++]);
    }
    void pts(Points6& d) {
        for (double& v : d) v = r();
    }
    // A count of items, each at least `min_words` long, that the rest of the words can hold.
    std::size_t count(std::size_t min_words) {
        const int n = i();
        if (n < 0 || static_cast<std::size_t>(n) > kMaxItems ||
            static_cast<std::size_t>(n) * min_words > w_.size() - at_) {
            ok_ = false;
            return 0;
        }
        return static_cast<std::size_t>(n);
    }
    std::string s() {
        const int n = i();
        const std::size_t words = (static_cast<std::size_t>(n) + 7) / 8;
        if (n < 0 || !need(words)) {
            ok_ = false;
            return {};
        }
        std::string t(static_cast<std::size_t>(n), '\0');
        if (n) std::memcpy(t.data(), w_.data() + at_, t.size());
        at_ += words;
        return t;
    }
    bool done() const noexcept { return ok_ && at_ == w_.size(); }

  private:
    bool need(std::size_t n) {
        if (!ok_ || n > w_.size() - at_) ok_ = false;
        return ok_;
    }
    std::span<const Word> w_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

void put_segs(Writer& w, const std::vector<Segment>& segs) {
    w.i(static_cast<int>(segs.size()));
    for (const Segment& s : segs) {
        w.i(s.pnt_type);
        w.pts(s.d);
    }
}
void get_segs(Reader& r, std::vector<Segment>& segs) {
    segs.resize(r.count(7));
    for (Segment& s : segs) {
        s.pnt_type = r.i();
        r.pts(s.d);
    }
}

// Host resources: name, number and, for graphisms, font code and character width factor.
constexpr Graphism kGraphisms[] = {
    {1, "STANDARD", "ISO1", 0.815}, {2, "ISO", "ISO1", 0.815},     {3, "ROMAN", "QFUS", 0.68},
    {4, "SIMPLEX", "QFSD", 0.68},   {5, "GOTHIC", "QFDT", 0.68},   {6, "ITALIC", "QFIT", 0.68},
    {7, "CHR_KANJ", "KANK", 1.0},   {8, "TOLERANCE", "QFIS", 0.68}, {9, "$$OLD", "I850", 0.815},
};
struct Named {
    int kind, number;
    std::string_view name;
};
constexpr Named kOthers[] = {
    {1, 1, "FRM_RECT"}, {2, 1, "NUM.DIMM"}, {2, 2, "ANGLEDEC"}, {4, 1, "TOL_NUM2"},
};

std::string_view trimmed(std::string_view s) noexcept {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::vector<Word> encode(const AnnotationData& a) {
    Writer w;
    Word tag{};
    set_int(tag, kTag);
    w.words.push_back(tag);
    w.i(static_cast<int>(a.ext.size()));
    for (const ExtLine& e : a.ext) {
        w.i(e.colour);
        w.i(e.pnt_type);
        w.pts(e.d);
    }
    w.i(static_cast<int>(a.dim.size()));
    for (const DimLine& e : a.dim) {
        w.i(e.comp_type);
        w.i(e.colour);
        w.i(e.pnt_type);
        w.pts(e.d);
    }
    w.i(static_cast<int>(a.symbols.size()));
    for (const Symbol& s : a.symbols) {
        for (int v : {s.type, s.outline, s.interior, s.contour, s.comp_type, s.comp_num}) w.i(v);
        for (double v : {s.thickness, s.vertex, s.implant, s.x, s.y}) w.r(v);
        put_segs(w, s.segs);
    }
    w.i(static_cast<int>(a.texts.size()));
    for (const TextLine& t : a.texts) {
        for (int v : {t.kind, t.colour, t.font_spacing, t.hmirror, t.vmirror, t.direction, t.scoring, t.first,
                      t.last, t.fit, t.flag, t.thickness[0], t.thickness[1], t.thickness[2]})
            w.i(v);
        w.s(t.text);
        w.s(t.graphism);
        w.s(t.frame);
        for (double v : {t.cx, t.cy, t.ax, t.ay, t.length, t.height, t.width, t.slant, t.spacing, t.rotation})
            w.r(v);
    }
    w.i(static_cast<int>(a.frames.size()));
    for (const Frame& f : a.frames) {
        for (int v : {f.type, f.contour, f.interior, f.texture, f.text}) w.i(v);
        w.r(f.thickness);
        put_segs(w, f.segs);
    }
    w.i(static_cast<int>(a.masks.size()));
    for (const Mask& k : a.masks) {
        w.i(k.type);
        w.i(k.text);
        put_segs(w, k.segs);
    }
    w.i(static_cast<int>(a.comps.size()));
    for (const GeomComp& c : a.comps) {
        for (int v : {c.comp_type, c.colour, c.texture, c.pnt_type}) w.i(v);
        w.r(c.thickness);
        w.pts(c.d);
    }
    w.i(static_cast<int>(a.parents.size()));
    for (const Parent& p : a.parents) {
        w.i(p.elem);
        w.i(p.type);
    }
    w.i(static_cast<int>(a.curve.size()));
    for (double v : a.curve) w.r(v);
    w.i(a.anchor);
    w.r(a.line_spacing);
    w.i(static_cast<int>(a.leader.size()));
    for (double v : a.leader) w.r(v);
    w.i(a.leader_arrow);
    for (double v : {a.tx, a.ty, a.tangle, a.theight}) w.r(v);
    w.i(static_cast<int>(a.cells.size()));
    for (const ToleranceCell& c : a.cells) {
        for (int v : {c.row, c.kind, c.code, c.value_kind, c.modifier_kind, c.modifier}) w.i(v);
        w.s(c.text);
    }
    w.r(a.value_scale);
    return std::move(w.words);
}

bool decode(std::span<const Word> words, AnnotationData& a) {
    a = {};
    if (words.empty()) return false;
    const std::int64_t tag = get_int(words[0]);
    if (tag != kTag && tag != kTagWithoutScale) return false;
    Reader r(words.subspan(1));
    a.ext.resize(r.count(8));
    for (ExtLine& e : a.ext) {
        e.colour = r.i();
        e.pnt_type = r.i();
        r.pts(e.d);
    }
    a.dim.resize(r.count(9));
    for (DimLine& e : a.dim) {
        e.comp_type = r.i();
        e.colour = r.i();
        e.pnt_type = r.i();
        r.pts(e.d);
    }
    a.symbols.resize(r.count(12));
    for (Symbol& s : a.symbols) {
        for (int* v : {&s.type, &s.outline, &s.interior, &s.contour, &s.comp_type, &s.comp_num}) *v = r.i();
        for (double* v : {&s.thickness, &s.vertex, &s.implant, &s.x, &s.y}) *v = r.r();
        get_segs(r, s.segs);
    }
    a.texts.resize(r.count(27));
    for (TextLine& t : a.texts) {
        for (int* v : {&t.kind, &t.colour, &t.font_spacing, &t.hmirror, &t.vmirror, &t.direction, &t.scoring,
                       &t.first, &t.last, &t.fit, &t.flag, &t.thickness[0], &t.thickness[1], &t.thickness[2]})
            *v = r.i();
        t.text = r.s();
        t.graphism = r.s();
        t.frame = r.s();
        for (double* v : {&t.cx, &t.cy, &t.ax, &t.ay, &t.length, &t.height, &t.width, &t.slant, &t.spacing,
                          &t.rotation})
            *v = r.r();
    }
    a.frames.resize(r.count(7));
    for (Frame& f : a.frames) {
        for (int* v : {&f.type, &f.contour, &f.interior, &f.texture, &f.text}) *v = r.i();
        f.thickness = r.r();
        get_segs(r, f.segs);
    }
    a.masks.resize(r.count(3));
    for (Mask& k : a.masks) {
        k.type = r.i();
        k.text = r.i();
        get_segs(r, k.segs);
    }
    a.comps.resize(r.count(11));
    for (GeomComp& c : a.comps) {
        for (int* v : {&c.comp_type, &c.colour, &c.texture, &c.pnt_type}) *v = r.i();
        c.thickness = r.r();
        r.pts(c.d);
    }
    a.parents.resize(r.count(2));
    for (Parent& p : a.parents) {
        p.elem = r.i();
        p.type = r.i();
    }
    a.curve.resize(r.count(1));
    for (double& v : a.curve) v = r.r();
    a.anchor = r.i();
    a.line_spacing = r.r();
    a.leader.resize(r.count(1));
    for (double& v : a.leader) v = r.r();
    a.leader_arrow = r.i();
    for (double* v : {&a.tx, &a.ty, &a.tangle, &a.theight}) *v = r.r();
    a.cells.resize(r.count(7));
    for (ToleranceCell& c : a.cells) {
        for (int* v : {&c.row, &c.kind, &c.code, &c.value_kind, &c.modifier_kind, &c.modifier}) *v = r.i();
        c.text = r.s();
    }
    if (tag == kTag) a.value_scale = r.r();
    return r.done();
}

int annotation_record(const Model& m, int elem) {
    for (const int e : owned_components(m, elem)) return e;
    return 0;
}

AnnotationData load_annotation(const Model& m, int elem) {
    AnnotationData a;
    // The store checks every component record when a model is read, so this one holds together.
    if (const int r = annotation_record(m, elem)) decode(block(record(m, r)), a);
    return a;
}

int store_annotation(Model& m, int elem, const AnnotationData& a) {
    const int old = annotation_record(m, elem);
    const std::vector<Word> w = encode(a);
    if (old && header(record(m, old)).length == w.size()) {
        std::copy(w.begin(), w.end(), record(m, old) + kHeaderWords);
        return 0;
    }
    int e = 0;
    if (const int code = add_element_in(m, kind::kAnnotationData, 1, w, header(record(m, elem)).workspace, elem, &e))
        return code;
    if (old) erase_element(m, old);
    return 0;
}

int resource_number(int kind, std::string_view name) noexcept {
    name = trimmed(name);
    if (kind == 3) {
        const Graphism* g = graphism_by_name(name);
        return g ? g->number : 0;
    }
    for (const Named& r : kOthers)
        if (r.kind == kind && r.name == name) return r.number;
    return 0;
}

const Graphism* graphism_by_number(int number) noexcept {
    for (const Graphism& g : kGraphisms)
        if (g.number == number) return &g;
    return nullptr;
}

const Graphism* graphism_by_name(std::string_view name) noexcept {
    name = trimmed(name);
    for (const Graphism& g : kGraphisms)
        if (g.name == name) return &g;
    return nullptr;
}

}  // namespace host::model
