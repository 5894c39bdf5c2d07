#pragma once
// Data blocks of the element kinds whose words hold counts and variable arrays, encoded as the
// export's readers decode them (2-byte counts big-endian at the byte positions given, reals one
// word each). Where a block holds several items of one kind after the first (further materials or
// domains of a shape), each further item starts on a word of its own.
#include <array>
#include <cstdint>
#include <vector>

#include "host/model/layout.h"

namespace host::model {

struct Point2 {
    double x, y;
};
struct Point3 {
    double x, y, z;
};

// Line string (110:1): word 0 npts (bytes 0-1); then x, y per point.
std::vector<Word> line_string_block(const std::vector<Point2>& points);

// Shape (102:1 to 102:3): word 0 npol (0-1); words 1-2 txt; word 3 unused; per polygon a word with
// npts (0-1) and iorient (4-5), then x, y per point; a word with nmatx (0-1) and ltopology (6-7);
// per material a word with ndom (0-1), imat (2-3), ipat (6-7) and an unused word; per domain npol
// (bytes 0-1) and the 1-based polygon numbers from byte 2 on, four 2-byte values to a word.
struct ShapePolygon {
    int orient = 1;
    std::vector<Point2> points;
};
struct ShapeMaterial {
    int material = 0, pattern = 0;
    std::vector<std::vector<int>> domains;  // polygon numbers of each domain
};
struct Shape {
    double txt[2] = {0, 0};
    int topology = 0;
    std::vector<ShapePolygon> polygons;
    std::vector<ShapeMaterial> materials;
};
std::vector<Word> shape_block(const Shape& s);

// Curves (3:1 space, 89:1 drafting): word 0 iarc1 (0-1), iarc2 (2-3); word 1 w1; word 2 w2;
// word 3 narc (0-1); per arc a word with ntab (0-1), ndeg (2-3), np (4-5), then ndeg words of
// each coordinate (x's, then y's, then z's), then the vol words: two of two 4-byte reals for a
// drafting curve, three of two 4-byte integers for a space curve.
struct CurveArc {
    int ntab = 0, np = 0;
    std::vector<double> x, y, z;     // ndeg each; z empty for a drafting curve
    std::array<float, 4> vol2{};     // drafting curve
    std::array<std::int32_t, 6> vol3{};  // space curve
};
struct Curve {
    int iarc1 = 0, iarc2 = 0;
    double w1 = 0, w2 = 0;
    std::vector<CurveArc> arcs;
};
std::vector<Word> curve_block(const Curve& c, bool space);

// Polyhedral solids and graphic primitives: word 0 vertice_count (0-1), face_count (2-3); x, y, z
// per vertex; per face a word with contour_count (0-1), the normal's three reals, then per contour
// num_pnts and its 1-based vertex numbers as 2-byte values, four to a word; each face ends at a
// word boundary.
struct SolidFace {
    Point3 normal{0, 0, 1};
    std::vector<std::vector<int>> contours;  // 1-based vertex numbers
};
struct Solid {
    std::vector<Point3> vertices;
    std::vector<SolidFace> faces;
};
std::vector<Word> solid_block(const Solid& s);

// Drafting arrow (100:1): words 0-1 vecpt, word 2 vecang, word 3 veclen; then what the host gives
// through its arrow routines: words 4-5 the tail, 6-7 the head, 8 the scale, word 9 head type
// (BE32 at 0) and link mode (BE32 at 4), word 10 position mode (BE32 at 0).
struct Arrow {
    Point2 vecpt{0, 0};
    double vecang = 0, veclen = 0;
    Point2 tail{0, 0}, head{0, 0};
    double scale = 1;
    int head_type = 1, link = 0, position = 0;
};
inline constexpr std::size_t kArrowWords = 11;
std::vector<Word> arrow_block(const Arrow& a);

}  // namespace host::model
