// Encoding of the variable data blocks.
#include "host/model/blocks.h"

#include <bit>

#include "host/model/model.h"

namespace host::model {

namespace {

// Writes 2-byte values into words, four to a word, from a given slot of the current word.
class Shorts {
  public:
    explicit Shorts(std::vector<Word>& out) : out_(out) {}
    void put(int v) {
        if (slot_ == 0) out_.emplace_back();
        set16(out_.back(), 2 * slot_, static_cast<std::int16_t>(v));
        slot_ = (slot_ + 1) % 4;
    }
    void align() { slot_ = 0; }

  private:
    std::vector<Word>& out_;
    std::size_t slot_ = 0;
};

Word counts(std::initializer_list<std::pair<std::size_t, int>> fields) {
    Word w{};
    for (const auto& [byte, v] : fields) set16(w, byte, static_cast<std::int16_t>(v));
    return w;
}

void reals(std::vector<Word>& out, std::initializer_list<double> v) {
    for (double d : v) out.push_back(real_word(d));
}

}  // namespace

std::vector<Word> line_string_block(const std::vector<Point2>& points) {
    std::vector<Word> out{counts({{0, static_cast<int>(points.size())}})};
    for (const Point2& p : points) reals(out, {p.x, p.y});
    return out;
}

std::vector<Word> shape_block(const Shape& s) {
    std::vector<Word> out{counts({{0, static_cast<int>(s.polygons.size())}})};
    reals(out, {s.txt[0], s.txt[1]});
    out.emplace_back();
    for (const ShapePolygon& p : s.polygons) {
        out.push_back(counts({{0, static_cast<int>(p.points.size())}, {4, p.orient}}));
        for (const Point2& q : p.points) reals(out, {q.x, q.y});
    }
    out.push_back(counts({{0, static_cast<int>(s.materials.size())}, {6, s.topology}}));
    for (const ShapeMaterial& m : s.materials) {
        out.push_back(counts({{0, static_cast<int>(m.domains.size())}, {2, m.material}, {6, m.pattern}}));
        out.emplace_back();
        for (const auto& d : m.domains) {
            Shorts sh(out);
            sh.put(static_cast<int>(d.size()));
            for (int p : d) sh.put(p);
        }
    }
    return out;
}

std::vector<Word> curve_block(const Curve& c, bool space) {
    std::size_t words = 4;
    for (const CurveArc& a : c.arcs) words += 1 + a.x.size() + a.y.size() + (space ? a.z.size() + 3 : 2);
    std::vector<Word> out;
    out.reserve(words);
    out.push_back(counts({{0, c.iarc1}, {2, c.iarc2}}));
    reals(out, {c.w1, c.w2});
    out.push_back(counts({{0, static_cast<int>(c.arcs.size())}}));
    for (const CurveArc& a : c.arcs) {
        out.push_back(counts({{0, a.ntab}, {2, static_cast<int>(a.x.size())}, {4, a.np}}));
        for (const auto* v : {&a.x, &a.y, &a.z}) {
            if (v == &a.z && !space) break;
            for (double d : *v) out.push_back(real_word(d));
        }
        if (space) {
            for (std::size_t i = 0; i < 3; ++i) {
                Word w{};
                set32(w, 0, a.vol3[2 * i]);
                set32(w, 4, a.vol3[2 * i + 1]);
                out.push_back(w);
            }
        } else {
            for (std::size_t i = 0; i < 2; ++i) {
                Word w{};
                set32(w, 0, std::bit_cast<std::int32_t>(a.vol2[2 * i]));
                set32(w, 4, std::bit_cast<std::int32_t>(a.vol2[2 * i + 1]));
                out.push_back(w);
            }
        }
    }
    return out;
}

std::vector<Word> solid_block(const Solid& s) {
    std::vector<Word> out{counts({{0, static_cast<int>(s.vertices.size())}, {2, static_cast<int>(s.faces.size())}})};
    for (const Point3& p : s.vertices) reals(out, {p.x, p.y, p.z});
    for (const SolidFace& f : s.faces) {
        out.push_back(counts({{0, static_cast<int>(f.contours.size())}}));
        reals(out, {f.normal.x, f.normal.y, f.normal.z});
        Shorts sh(out);
        for (const auto& c : f.contours) {
            sh.put(static_cast<int>(c.size()));
            for (int v : c) sh.put(v);
        }
    }
    return out;
}

std::vector<Word> arrow_block(const Arrow& a) {
    std::vector<Word> out;
    reals(out, {a.vecpt.x, a.vecpt.y, a.vecang, a.veclen, a.tail.x, a.tail.y, a.head.x, a.head.y, a.scale});
    Word w{};
    set32(w, 0, a.head_type);
    set32(w, 4, a.link);
    out.push_back(w);
    Word p{};
    set32(p, 0, a.position);
    out.push_back(p);
    return out;
}

}  // namespace host::model
