#pragma once
// The drawn components of a text or dimension, as the annotation routines build and read them.
// They live in one record of kind 1008:1 owned by the annotation, replaced as a whole when the
// annotation changes.
#include <array>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/internal.h"
#include "host/model/model.h"

namespace host::model {

// An annotation's kind, its first data word, for those that are no text or dimension.
inline constexpr int kLeaderType = 15, kToleranceType = 13, kRoughnessType = 16;

// Angles of the annotation routines are in degrees.
inline constexpr double kDegree = std::numbers::pi / 180.0;

using Points6 = std::array<double, 6>;  // x1, y1, x2, y2, x3, y3

struct Segment {
    int pnt_type = 1;
    Points6 d{};
};
struct ExtLine {
    int colour = 1, pnt_type = 1;
    Points6 d{};
};
struct DimLine {
    int comp_type = 1, colour = 1, pnt_type = 1;
    Points6 d{};
};
struct Symbol {
    int type = 2, outline = 1, interior = 1, contour = 1, comp_type = 1, comp_num = 1;
    double thickness = 0.0, vertex = 0.0, implant = 0.0, x = 0.0, y = 0.0;
    std::vector<Segment> segs;
};
// One line (of a text) or one value (of a dimension). Its box of `length` by `height` is centred
// on (cx, cy) and turned by `rotation` degrees; (ax, ay) is the point it was placed at.
struct TextLine {
    int kind = 1, colour = 1, font_spacing = 1, hmirror = 1, vmirror = 1, direction = 5;
    int scoring = 0, first = -1, last = -1, fit = 1, flag = 1;
    std::array<int, 3> thickness{1, 1, 1};
    std::string text, graphism, frame;
    double cx = 0.0, cy = 0.0, ax = 0.0, ay = 0.0;
    double length = 0.0, height = 0.0, width = 0.0, slant = 0.0, spacing = 0.0, rotation = 0.0;
};
struct Frame {
    int type = 1, contour = 1, interior = 0, texture = 1, text = 1;
    double thickness = 0.0;
    std::vector<Segment> segs;
};
struct Mask {
    int type = 1, text = 1;
    std::vector<Segment> segs;
};
struct GeomComp {
    int comp_type = 1, colour = 1, texture = 1, pnt_type = 1;
    double thickness = 0.0;
    Points6 d{};
};
struct Parent {
    int elem = 0, type = 0;
};
// A compartment of a geometric tolerance: a symbol (kind 1, its code) or a value (kind 2).
struct ToleranceCell {
    int row = 1, kind = 1, code = 0, value_kind = 1, modifier_kind = 1, modifier = 0;
    std::string text;
};

struct AnnotationData {
    std::vector<ExtLine> ext;
    std::vector<DimLine> dim;
    std::vector<Symbol> symbols;
    std::vector<TextLine> texts;
    std::vector<Frame> frames;
    std::vector<Mask> masks;
    std::vector<GeomComp> comps;
    std::vector<Parent> parents;
    std::vector<double> curve;
    // Text placement: anchor 1 to 9 down the columns, line spacing (0: 1.5 times the height).
    int anchor = 1;
    double line_spacing = 0.0;
    // A leader: its points (x, y pairs, the first at the text, the last the arrow point) and arrow.
    std::vector<double> leader;
    int leader_arrow = 1;
    // A geometric tolerance: its point, angle (degrees), height and compartments.
    double tx = 0.0, ty = 0.0, tangle = 0.0, theight = 0.0;
    std::vector<ToleranceCell> cells;
    // The scale of a dimension's value definition.
    double value_scale = 1.0;
};

// The words of a component record and back; false when the words do not hold together.
std::vector<Word> encode(const AnnotationData& a);
bool decode(std::span<const Word> words, AnnotationData& a);

// The components of an annotation (none when it has no record); the record replaced by new
// components, in the annotation's workspace (0 or the host error, the old record kept on failure).
AnnotationData load_annotation(const Model& m, int elem);
int store_annotation(Model& m, int elem, const AnnotationData& a);
// The component record of an annotation, 0 for none.
int annotation_record(const Model& m, int elem);

// ---- Host resources ----------------------------------------------------------------------------
struct Graphism {
    int number;
    std::string_view name, font;
    double spacing;  // character width over height
};
// Resources of a kind (1 frames, 2 numeric formats, 3 graphisms, 4 tolerance formats) by name
// (trailing blanks ignored) or number; 0 or nullptr when there is none.
int resource_number(int kind, std::string_view name) noexcept;
const Graphism* graphism_by_number(int number) noexcept;
const Graphism* graphism_by_name(std::string_view name) noexcept;

}  // namespace host::model

namespace host::model {

// ---- Building components -------------------------------------------------------------------------
// A value of a parameter of the model (owner 0) or of an element, by index; fallback when it is not
// set, not that long or of another size code.
double state_real(const Model& m, std::string_view name, double fallback, int index = 0, int owner = 0);
int state_int(const Model& m, std::string_view name, int fallback, int index = 0, int owner = 0);
// The block a current-state parameter has where the model stores none (what a host model is made
// with), empty when the host has no such parameter.
std::vector<Word> default_state(std::string_view name);
// Copies the model's current-state parameters to an annotation as its own: 0 or the host error.
int take_current_state(Model& m, int elem);
// A new text (form 1) or dimension (form 2) of a data block on the current plane, taking the
// current state and, once done(model, element, components) has run, its components: 0 or the
// host error with the model as it was.
int make_annotation(Model& m, int form, std::span<const Word> block, AnnotationData& a, int* elem,
                    void (*done)(Model&, int, AnnotationData&) = nullptr);
// Places the lines of a text about the anchor point of its first line (anchor 1 to 9 down the
// columns), each box centred on its line.
void lay_out_text(AnnotationData& a);

// A leader on a text (form 1): its points (x, y pairs, 2 to 500, the first at the text, the last
// the arrow point) and the lines and arrow drawn from them; a geometric tolerance symbol at (x, y)
// turned by angle degrees, of a compartment holding the characteristic's symbol code (gyctgn)
// and one value compartment per text of values, in its first row; a roughness symbol at (x, y)
// of its code letter and four texts, turned by angle degrees. 0 or the host error, the model as
// it was on failure.
int attach_leader(Model& m, int text, std::span<const double> points);
int make_tolerance(Model& m, double x, double y, double angle, int code, std::span<const std::string> values,
                   int* symbol);
int make_roughness(Model& m, double x, double y, double angle, std::span<const std::string, 5> texts, int* symbol);

// The most characters a line of text holds.
inline constexpr std::size_t kMaxLineChars = 132;

// What gycttc and gycdln make, on a model held outside the slots: a text of one line, and the
// length of a drafting line with its dimension line through p. Their failures are posted as theirs.
int make_text(Model& m, const int* kind, const int* dir, const double* rotation, const double* position,
              const int* length, const char* text, int* elem, int* ier, std::size_t text_len);
int make_line_dimension(Model& m, const double* p, int line, int* dim, int* ier);
// The length of a text box: characters by width, plus the spacing between them.
double box_length(const TextLine& t);
// An arrow head of a type (1 open, 2 closed, 3 user, 5 oblique, 6 origin, 7 dot; 0 none gives a
// symbol of no segments) of a length with its tip at (x, y), pointing along (ux, uy). The third
// point of each segment is the tip.
Symbol arrow_symbol(int type, double x, double y, double ux, double uy, double length);
// Four segments round a box of a text line, widened by gap on every side.
std::vector<Segment> box_segments(const TextLine& t, double gap);
// Moves every point of an annotation by (dx, dy).
void move_annotation(AnnotationData& a, double dx, double dy);
// Places every point of an annotation by t ((x, y) goes to (t0 x + t2 y + t4, t1 x + t3 y + t5)),
// its texts turned, scaled and mirrored with it: 0, or kBadValue for a placement that does not
// keep shapes.
int place_annotation(AnnotationData& a, const double* t);
// The same for the texts associated with an element, which stand at the element's point: their
// directions turned and mirrored with t, their size kept.
int place_associated_texts(AnnotationData& a, const double* t);
// Kinds of a dimension's texts: its measured value (always the first text), a text of its own in
// place of the value, and texts added before and after the value.
inline constexpr int kValueText = 1, kTextBefore = 7, kTextAfter = 8, kOwnText = 11;
// Lays the texts added before and after a dimension's value beside it, then makes the frame and
// mask of the value text anew round its box when the dimension's state asks for a framed text,
// and none otherwise.
void frame_value_text(const Model& m, int elem, AnnotationData& a);
// The value of a measure as a dimension shows it, rounded to the precision (0: up to 6 decimals,
// trailing zeros dropped).
std::string format_value(double v, double precision);

}  // namespace host::model

namespace host::model {

// The model of a slot and a live text (form 1), dimension (form 2) or either (form 0) in it; posts
// kBadSlot, kNoSuchElement or kWrongKind.
ModelElement annotation_arg(const int* n, int elem, int form, int* ier);

// Runs f(model, components) on an annotation and keeps the components it changed: the routine's
// result, with f's host error posted (0: none) and the annotation left as it was on failure.
template <class F>
int change_annotation(const int* n, int elem, int form, int* ier, F&& f) {
    const auto [m, r] = annotation_arg(n, elem, form, ier);
    if (!r) return kFailed;
    AnnotationData a = load_annotation(*m, elem);
    int code = f(*m, a);
    if (!code) code = store_annotation(*m, elem, a);
    if (code) return refuse(ier, code, {}, {elem});
    return succeed(ier);
}

// Runs f(model, components) on an annotation that is only read.
template <class F>
int read_annotation(const int* n, int elem, int form, int* ier, F&& f) {
    const auto [m, r] = annotation_arg(n, elem, form, ier);
    if (!r) return kFailed;
    const AnnotationData a = load_annotation(*m, elem);
    if (const int code = f(*m, a)) return refuse(ier, code, {}, {elem});
    return succeed(ier);
}

}  // namespace host::model
