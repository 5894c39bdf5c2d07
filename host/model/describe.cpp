// Text descriptions of host models: a short readable text that builds a model, and the listing of
// a model's elements.
//
// One statement a line; '#' starts a comment; words are separated by blanks. Statements that make
// an element may end with attributes name=value: colour, linetype, layer, thickness, show, pick
// (lines also start and end: 0 lets the line run on beyond that point).
//
//   model DIMENSION UNIT             first statement when present (default 100000 1)
//   tolerances CURVE POINT INFINITY SAG DISTANCE
//   frame XMIN XMAX YMIN YMAX
//   layer L                          the current layer of the elements that follow
//   draft NAME                       a draft, made current
//   bplane OX OY OZ UX UY UZ VX VY VZ [state=S]
//                                    a background plane of the current workspace, made current
//   view SCALE ANGLE OX OY W1 W2 W3 W4 [mirror=M] [flag=F] [set=S]
//                                    a view of the current draft on the current plane, made
//                                    current; its window W1 to W4 runs xmin, xmax, ymax, ymin
//   set NAME                         a geometric set, made current
//   detail NAME [form=F]             a detail workspace (form 2 drafting, 4 space), made current
//   origin LIBRARY [DATE]            the library the current detail came from, with its date
//   master                           the master workspace made current again
//   symbol NAME [detail=D]           a symbol, its elements those of the drafting detail D
//   occurrence SYMBOL X Y [ANGLE [SCALE]]
//                                    the symbol placed with its origin at (X, Y), turned ANGLE
//                                    degrees and scaled by SCALE (default 0 and 1)
//   dditto DETAIL X Y [ANGLE [SCALE]] [flip=1]
//                                    a drafting ditto of the drafting detail: its origin at
//                                    (X, Y), turned and scaled as an occurrence; flip=1 mirrors it
//                                    across its own y axis first
//   pattern NAME KIND COLOUR SPACING a host pattern (kind 1 hatching, 2 dots, 3 colour, 4, 5 cell)
//   hatching COLOUR X1 Y1 X2 Y2 ...  a line family of the hatching of the last shape: its colour
//                                    and segments
//   filter NAME KIND [LAYERS] [view] a layer filter showing the layers listed (such as 0,3,10-20),
//                                    made the general filter, or the current view's with "view"
//   current view V  |  current filter F [view]
//                                    V made the current view, F the general filter or, with
//                                    "view", the current view's filter (0 for none): where the
//                                    statements that make them leave another one in use
//   param NAME int V...  |  param NAME real V...  |  param NAME text LENGTH "TEXT"...
//         [owner=E]                  a parameter of the model, or of the element E (a text's or a
//                                    dimension's own state)
//   point X Y Z      dpoint X Y      line X1 Y1 Z1 X2 Y2 Z2      dline X1 Y1 X2 Y2
//   circle, ellipse, parabola, hyperbola, dcircle, dellipse, dparabola, dhyperbola: their reals in
//                                    the order of the element's data block; the two axes of a
//                                    space one's plane neither zero nor parallel, its radius,
//                                    semi-axes, focus or distance above 0; angles in degrees:
//     dcircle CX CY RADIUS START END
//     dellipse CX CY MAJOR MINOR ANGLE START END    (ANGLE of the major axis; START, END parameters)
//     dparabola VX VY FOCUS ANGLE W1 W2              (the vertex; W1, W2 its parameter range)
//     dhyperbola CX CY DISTANCE ASYMPTOTE ANGLE W1 W2
//     circle, ellipse, parabola, hyperbola: the plane as its record holds it, by rows
//                                    (OX UX VX OY UY VY OZ UZ VZ: origin, first and second
//                                    axis as columns), then the drafting one's reals with a
//                                    centre or vertex of three coordinates, such as
//                                    circle OX UX VX OY UY VY OZ UZ VZ CX CY CZ RADIUS START END
//   linestring X1 Y1 X2 Y2 ...       a drafting line string
//   text X Y ROTATION "TEXT"         a drafting text of one line at (X, Y), turned ROTATION degrees,
//                                    in the current text state (height, font, anchor)
//   dimension LINE X Y               the length of the drafting line element LINE, its dimension
//                                    line through (X, Y)
//   dcurve I1 I2 W1 W2 arc NTAB NP X Y X Y ... vol V1 V2 V3 V4 [arc ...]
//   curve I1 I2 W1 W2 arc NTAB NP X Y Z X Y Z ... vol V1 ... V6 [arc ...]
//                                    drafting and space curves, ndeg points per arc
//   shape TX TY polygon ORIENT X Y ... [polygon ...] [material IMAT IPAT domain P ... [domain ...]]
//         [topology=T] [form=F] [pattern=P]
//                                    a drafting shape (form 1 to 3); domains list polygon numbers;
//                                    P the element number of its host pattern
//   solid X Y Z ... face NX NY NZ contour V ... [contour ...] [face ...] [type=T] [form=F]
//                                    a polyhedral solid (type 16, 17 or 64, default 64:1);
//                                    contours list vertex numbers from 1
//   plane OX OY OZ UX UY UZ VX VY VZ     a plane: its origin and its two axes, neither zero nor
//                                    parallel (so for a surface and a bplane too)
//   surface OX OY OZ UX UY UZ VX VY VZ   a planar surface, given as a plane is
//   cylinder CX CY CZ AX AY AZ RX RY RZ RADIUS HEIGHT
//                                    a cylindrical surface: the centre of its base circle, its
//                                    axis, the reference direction across it (where the angle
//                                    round the axis starts), its radius and its height along the
//                                    axis; the directions are kept as unit vectors
//   face BASIS CURVE...              a face on the plane or surface element BASIS (planar or
//                                    cylindrical), bounded by the curve elements listed (lines,
//                                    circles, curves): on a cylinder, such as its two end circles
//                                    and a line along it where a part of a turn is bounded
//   skin FACE... [closed]            a skin of the face elements listed in order; -F turns the
//                                    face F over in the skin
//   patches NU NV patch F2 F3 SU SV X Y Z ... [patch ...]
//                                    a surface of NU x NV Bezier patches (form 2), the second
//                                    direction outer: each with F2 poles a row and F3 rows, SU
//                                    and SV samples along its two directions, then its poles row
//                                    by row; listed as written
//   class NAME [PARENT]              a class of the object layer (at most 8 characters), under
//                                    a class declared before; the class tree is the session's
//   object CLASS [type=T] [name=N] [id=I] [element=E]
//                                    an object of a declared class, made as an element of type
//                                    40 whose number names it below; E the element it stands on
//   value OBJECT GROUP ATTRIBUTE V [occurrence=K]
//                                    an attribute of the object in occurrence K (default 1, the
//                                    next one at most) of the group: a whole number, a real or a
//                                    "text"
//   link FROM RELATION KIND TO [role=R]
//                                    a link of the object FROM to the object TO (R such as
//                                    MASTER); classes, groups, attributes and relations are held
//                                    in capitals
//   A plant model: its pipes, segments, parts and equipment are objects; what the extraction
//   reads of them is kept in groups of those objects (R6SEGMNT, R6NODE, R6CONPT, R6TABLE,
//   R6GRAPH, O6PATTRN, O6DISCIP), which these statements write:
//   graphic KIND X Y Z ...           a generated graphic element (type 64) of the kind (C_CYL,
//                                    L_LIN, L_CIR, C_TOR_C ...) through its defining points; a
//                                    cylinder's are its axis's two ends and a point on its rim
//   segment OBJECT PIPE X1 Y1 Z1 X2 Y2 Z2 [X3 Y3 Z3]
//                                    the pipe object holding a pipe segment, and the segment's
//                                    nodes: its two ends (and a bend's third node)
//   connection OBJECT KIND NAME X Y Z DX DY DZ [number=N]
//                                    a connection point of the object: its kind and name (such
//                                    as CONNECTR and R6FLUCTR), position, direction and its
//                                    number within the object
//   sizes OBJECT ATTRIBUTE COLUMN V...
//                                    the values of a piping table column for the sizes the
//                                    object's attribute designates (PIPESIZE PIPEOD: the outside
//                                    diameters)
//   represent OBJECT REPRESENTATION VARIANT ELEMENT...
//                                    the representation object REPRESENTATION of the object
//                                    (linked HAS HAS_GRPH), with its elements for the variant (1
//                                    double line, 2 single line)
//   extraction SETUP TYPE ATTRIBUTE V
//                                    an extraction attribute of an object type (a number or a
//                                    "text"), kept with the drawing setup object SETUP
//   discipline SETUP KEY ANSWER      the answer of the setup for a discipline key (piping,
//                                    equipmen ...: 1 enables it); the object that holds one is
//                                    the drawing setup of the views extracted
//   leader TEXT X1 Y1 X2 Y2 ...      a leader on the text element TEXT: its points, the first at
//                                    the text, the last the arrow point
//   tolerance X Y ANGLE CODE ["VALUE"...]
//                                    a geometric tolerance symbol at (X, Y) turned ANGLE degrees:
//                                    its characteristic by symbol code (1 to 6, 10 to 15, 20,
//                                    21), then a compartment for each value
//   roughness X Y ANGLE "CODE" "TEXT" "TEXT" "TEXT" "TEXT"
//                                    a surface roughness symbol at (X, Y) turned ANGLE degrees:
//                                    its form by the code letter (A to K) and its four texts
//   arrow VX VY VECANG VECLEN TX TY HX HY SCALE HEADTYPE LINK POSITION
//   arrowstyle DISPLAY SYMANGLE SYMLENGTH   what the host gives for arrows of the model
//   project RECORD                   the model's project entity, its record in the project structure
//   colourmode MODE                  the colour mode of logical colours (their colours in each
//                                    group and mode: element 1006:1 i:LOGICAL,GROUP i:MODE,COLOUR)
//   element TYPE:FORM WORD...        any element by its data words: a number is a real word,
//                                    s:A,B,C,D four 2-byte integers, i:A,B two 4-byte integers,
//                                    x:HHHHHHHHHHHHHHHH a word in hexadecimal; [owner=E] makes it
//                                    a record of the element E (an annotation's components)
//   erased                           an element number left empty, as where an element was erased,
//                                    so that the numbers of the elements after it are kept
//
// Labels: a statement that makes an element may start with NAME: (letters, digits and _, the
// first no digit); later statements give @NAME wherever they take an element's number, in their
// values, attributes and data words (such as "wall: dline 0 0 40 0" then "dimension @wall 20 -8",
// or "element 95:1 i:@tree,0 ..."), as a whole word or a field after ":", "," or "=" that ends
// the word or a ",". The element a statement makes is its last one: a text's or a
// dimension's annotation, not the components that come with it.
#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/kernel/patch_surfaces.h"
#include "host/extract/plant_model.h"
#include "host/model/annotation_data.h"
#include "host/model/blocks.h"
#include "host/model/indexes.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "host/model/skins.h"
#include "host/objects/objects.h"

namespace host::model {

namespace {

// A circle or conic: its reals, the lengths among them that must be above 0 (after the plane
// and the centre) and what they are called.
struct Fixed {
    const char* word;
    int type;
    std::size_t reals;
    std::size_t lengths = 1;
    const char* length = "the radius";
};
constexpr Fixed kFixed[] = {
    {"circle", kind::kCircle, 15},
    {"ellipse", kind::kEllipse, 17, 2, "a semi-axis"},
    {"parabola", kind::kParabola, 16, 1, "the focus"},
    {"hyperbola", kind::kHyperbola, 17, 1, "the distance"},
    {"dcircle", kind::kDrawCircle, 5},
    {"dellipse", kind::kDrawEllipse, 7, 2, "a semi-axis"},
    {"dparabola", kind::kDrawParabola, 6, 1, "the focus"},
    {"dhyperbola", kind::kDrawHyperbola, 7, 1, "the distance"},
};

struct Failure {
    std::string what;
};

// The words of one line; a double-quoted word may hold blanks ("" for a quote). The words go to
// `out`, emptied first: read line after line into the same vector, no line allocates its own.
void split(std::string_view s, std::vector<std::string>& out) {
    out.clear();
    std::size_t i = 0;
    while (true) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        if (i >= s.size() || s[i] == '#') return;
        if (s[i] == '"') {
            std::string w;
            w += '"';
            ++i;
            for (;; ++i) {
                if (i >= s.size()) throw Failure{"unterminated text"};
                if (s[i] == '"') {
                    if (i + 1 < s.size() && s[i + 1] == '"') {
                        w += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                w += s[i];
            }
            out.push_back(std::move(w));
        } else {
            const std::size_t b = i;
            while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
            out.emplace_back(s.substr(b, i - b));
        }
    }
}

// A plain decimal (digits, a point and digits, an optional minus) whose digits make an integer
// below 2^53: that integer and the power of ten it is divided by are both exact, so the one
// division rounds as the full conversion does. False for anything else, which goes to it.
inline bool plain_decimal(std::string_view w, double& v) noexcept {
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t kLimit = (std::uint64_t{1} << 53) / 10;
    // (Pointers, not indexes: a number is read for each value of a large description.)
    const char* p = w.data();
    const char* const end = p + w.size();
    const bool minus = p != end && *p == '-';
    if (minus) ++p;
    const auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
    std::uint64_t digits = 0;
    const char* const whole = p;
    for (; p != end && digit(*p) < 10; ++p) {
        if (digits >= kLimit) return false;
        digits = digits * 10 + digit(*p);
    }
    if (p == whole) return false;
    std::size_t decimals = 0;
    if (p != end && *p == '.') {
        const char* const point = ++p;
        for (; p != end && digit(*p) < 10; ++p) {
            if (digits >= kLimit || p - point == 22) return false;
            digits = digits * 10 + digit(*p);
        }
        decimals = static_cast<std::size_t>(p - point);
        if (decimals == 0) return false;
    }
    if (p != end) return false;
    const double x = static_cast<double>(digits) / kTens[decimals];
    v = minus ? -x : x;
    return true;
}

double real(const std::string& w) {
    double v = 0;
    if (plain_decimal(w, v)) return v;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    if (r.ec != std::errc{} || r.ptr != w.data() + w.size() || !std::isfinite(v))
        throw Failure{"\"" + w + "\" is not a number"};
    return v;
}

// A drafting curve keeps its vol values in single precision: a value past that range has no
// such value to become.
float single(const std::string& w) {
    const double v = real(w);
    if (std::fabs(v) > std::numeric_limits<float>::max())
        throw Failure{"\"" + w + "\" is outside the range of a drafting value"};
    return static_cast<float>(v);
}

long long integer(const std::string& w, long long lo, long long hi) {
    long long v = 0;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    if (r.ec != std::errc{} || r.ptr != w.data() + w.size())
        throw Failure{"\"" + w + "\" is not an integer"};
    if (v < lo || v > hi)
        throw Failure{"\"" + w + "\" is outside " + std::to_string(lo) + " to " + std::to_string(hi)};
    return v;
}

std::vector<std::string> fields(const std::string& w, char sep) {
    std::vector<std::string> out;
    std::size_t b = 0;
    while (true) {
        const std::size_t e = w.find(sep, b);
        out.push_back(w.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos) return out;
        b = e + 1;
    }
}

Word data_word(const std::string& w) {
    Word out{};
    if (w.starts_with("s:")) {
        const auto f = fields(w.substr(2), ',');
        if (f.size() != 4) throw Failure{"\"" + w + "\" needs four 2-byte integers"};
        for (std::size_t i = 0; i < 4; ++i)
            set16(out, 2 * i, static_cast<std::int16_t>(integer(f[i], -32768, 32767)));
    } else if (w.starts_with("i:")) {
        const auto f = fields(w.substr(2), ',');
        if (f.size() != 2) throw Failure{"\"" + w + "\" needs two 4-byte integers"};
        for (std::size_t i = 0; i < 2; ++i)
            set32(out, 4 * i, static_cast<std::int32_t>(integer(f[i], INT32_MIN, INT32_MAX)));
    } else if (w.starts_with("x:")) {
        std::uint64_t v = 0;
        const std::string h = w.substr(2);
        const auto r = std::from_chars(h.data(), h.data() + h.size(), v, 16);
        if (h.size() != 16 || r.ec != std::errc{} || r.ptr != h.data() + h.size())
            throw Failure{"\"" + w + "\" is not a word of 16 hexadecimal digits"};
        set_int(out, static_cast<std::int64_t>(v));
    } else {
        set_real(out, real(w));
    }
    return out;
}

// The statement's positional words and its name=value attributes.
// The attributes by name, in name order: a statement has a few, and a sorted array of them costs
// no allocation of a node for each.
class Attributes {
  public:
    using Entry = std::pair<std::string, std::string>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    bool empty() const { return items_.empty(); }
    iterator find(std::string_view key) { return items_.begin() + (held(key) - items_.cbegin()); }
    std::size_t count(std::string_view key) const { return held(key) != items_.end() ? 1 : 0; }
    const std::string& at(std::string_view key) const {
        const auto it = held(key);
        if (it == items_.end()) throw std::out_of_range("attribute");
        return it->second;
    }
    // Taken in the line's order and put in name order once, by settle(): a line of many attributes
    // costs n log n, not n squared.
    void add(std::string key, std::string value) { items_.emplace_back(std::move(key), std::move(value)); }
    // Puts the attributes in name order. A name given twice is left in place and returned: the
    // first one (in the line's order) whose name came before it.
    std::optional<std::string> settle() {
        order_.resize(items_.size());
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
        const auto before = [this](std::size_t a, std::size_t b) { return items_[a].first < items_[b].first; };
        // A few sorted in place, as stable as the merge sort is and with no buffer of its own.
        if (order_.size() <= 16) {
            for (std::size_t i = 1; i < order_.size(); ++i)
                for (std::size_t j = i; j > 0 && before(order_[j], order_[j - 1]); --j) std::swap(order_[j], order_[j - 1]);
        } else {
            std::stable_sort(order_.begin(), order_.end(), before);
        }
        std::size_t twice = items_.size();
        for (std::size_t i = 1; i < order_.size(); ++i)
            if (items_[order_[i]].first == items_[order_[i - 1]].first && order_[i] > order_[i - 1])
                twice = std::min(twice, order_[i]);
        if (twice < items_.size()) return items_[twice].first;
        sorted_.clear();
        sorted_.reserve(items_.size());
        for (const std::size_t i : order_) sorted_.push_back(std::move(items_[i]));
        items_.swap(sorted_);
        return std::nullopt;
    }
    void erase(iterator it) { items_.erase(it); }
    void clear() { items_.clear(); }

  private:
    // A statement has a few: looked through in turn, most names fail on their length alone.
    const_iterator held(std::string_view key) const {
        return std::find_if(items_.begin(), items_.end(), [key](const Entry& e) { return e.first == key; });
    }
    std::vector<Entry> items_;
    std::vector<std::size_t> order_;  // kept from statement to statement, as the items are
    std::vector<Entry> sorted_;
};

struct Statement {
    std::vector<std::string> args;
    Attributes attrs;
};

// Parses into `s`, emptied first, so that the vectors of one statement serve the next.
void parse(std::vector<std::string>& words, Statement& s) {
    s.args.clear();
    s.attrs.clear();
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::size_t eq = words[i].find('=');
        if (eq != std::string::npos && words[i][0] != '"') {
            s.attrs.add(words[i].substr(0, eq), words[i].substr(eq + 1));
        } else {
            if (!s.attrs.empty()) {
                // A name given twice before this word is the first fault of the line.
                if (auto key = s.attrs.settle()) throw Failure{"attribute " + *key + " given twice"};
                throw Failure{"\"" + words[i] + "\" after the attributes"};
            }
            s.args.push_back(std::move(words[i]));
        }
    }
    if (auto key = s.attrs.settle()) throw Failure{"attribute " + *key + " given twice"};
}

// Reads a statement's values in order, with keywords that open nested items.
class Cursor {
  public:
    explicit Cursor(const std::vector<std::string>& a) : a_(a) {}
    bool done() const { return i_ >= a_.size(); }
    bool at(const char* word) const { return !done() && a_[i_] == word; }
    void expect(const char* word) {
        if (!at(word)) throw Failure{std::string("\"") + word + "\" expected" + where()};
        ++i_;
    }
    double real_value() {
        if (done()) throw Failure{"value missing at the end"};
        return real(a_[i_++]);
    }
    float single_value() {
        if (done()) throw Failure{"value missing at the end"};
        return single(a_[i_++]);
    }
    long long int_value(long long lo, long long hi) {
        if (done()) throw Failure{"value missing at the end"};
        return integer(a_[i_++], lo, hi);
    }
    // Values up to the next word that is not a number.
    std::vector<double> reals_run() {
        std::vector<double> v;
        v.reserve(a_.size() - i_);
        // A plain decimal read once, not checked and then read again.
        for (double x = 0; !done(); ++i_) {
            if (plain_decimal(a_[i_], x)) {
                v.push_back(x);
                continue;
            }
            if (!is_number(a_[i_])) break;
            v.push_back(real(a_[i_]));
        }
        return v;
    }

  private:
    static bool is_number(const std::string& w) {
        double v = 0;
        if (plain_decimal(w, v)) return true;
        const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        return r.ec == std::errc{} && r.ptr == w.data() + w.size();
    }
    std::string where() const { return done() ? " at the end" : ", \"" + a_[i_] + "\" found"; }
    const std::vector<std::string>& a_;
    std::size_t i_ = 0;
};

// A block's placement: (x, y) goes to (t0 x + t2 y + t4, t1 x + t3 y + t5), turned angle degrees
// and scaled; a flip (f = -1) turns the image of the x axis.
void placement(double angle, double scale, double f, double x, double y, double t[6]) {
    // Quarter turns exactly, so that a placement turned 90 degrees holds no 1e-16 residue.
    double c = std::cos(angle * std::numbers::pi / 180.0), sn = std::sin(angle * std::numbers::pi / 180.0);
    if (const double q = angle / 90.0; q == std::floor(q) && std::fabs(q) < 1e9) {
        static constexpr double kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
        const auto i = static_cast<std::size_t>(((static_cast<long long>(q) % 4) + 4) % 4);
        c = kCos[i], sn = kSin[i];
    }
    c *= scale, sn *= scale;
    // + 0.0: no negative zero, so that a placement reads as the same words as one written out.
    const double out[6] = {f * c + 0.0, f * sn + 0.0, 0.0 - sn, c + 0.0, x, y};
    std::copy(std::begin(out), std::end(out), t);
}

constexpr long long kMaxCount = 32767;

class Builder {
  public:
    explicit Builder(std::unique_ptr<Model> m) : m_(std::move(m)) {}
    std::unique_ptr<Model> take() {
        // The objects declared go with the model as its object layer's section.
        if (!objects_.empty())
            m_->kept[static_cast<std::size_t>(Section::kObjects)] = objects::image_of(objects_, links_);
        return std::move(m_);
    }

    void statement(const std::string& verb, Statement& s, bool first);
    bool quick(std::string_view line);
    bool quick_curve(std::span<const std::string_view> a, bool space);

    // Every @NAME outside a quoted text becomes the number of the element labelled NAME.
    void resolve_labels(std::vector<std::string>& words) const {
        for (std::size_t i = 1; i < words.size(); ++i) {
            std::string& w = words[i];
            if (w.empty() || w[0] == '"' || w.find('@') == std::string::npos) continue;
            std::string out;
            for (std::size_t k = 0; k < w.size();) {
                if (w[k] != '@') {
                    out += w[k++];
                    continue;
                }
                std::size_t e = k + 1;
                while (e < w.size() && label_char(w[e], e == k + 1)) ++e;
                const std::string name = w.substr(k + 1, e - k - 1);
                const auto it = labels_.find(name);
                if (name.empty()) throw Failure{"\"" + w + "\": @ names no label"};
                // A number stands alone or as a field (after ":", "," or "="): run into other
                // characters, the label would silently make another number.
                if ((k > 0 && std::string_view(":,=").find(w[k - 1]) == std::string_view::npos) ||
                    (e < w.size() && w[e] != ','))
                    throw Failure{"\"" + w + "\": @NAME stands inside a word"};
                if (it == labels_.end()) throw Failure{"label " + name + " is not given before"};
                out += std::to_string(it->second);
                k = e;
            }
            w = std::move(out);
        }
    }
    static bool label_char(char c, bool first) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (!first && c >= '0' && c <= '9');
    }
    static bool label_name(std::string_view n) {
        if (n.empty() || n.size() > 64) return false;
        for (std::size_t i = 0; i < n.size(); ++i)
            if (!label_char(n[i], i == 0)) return false;
        return true;
    }
    int last() const { return last_; }
    void bind_label(const std::string& name, int before) {
        if (last_ == before) throw Failure{"label " + name + ": the statement makes no element"};
        labels_.emplace(name, last_);
    }
    bool labelled(const std::string& name) const { return labels_.count(name) != 0; }

  private:
    void count(const Statement& s, std::size_t n, std::string_view verb) const {
        if (s.args.size() != n)
            throw Failure{std::string(verb) + " takes " + std::to_string(n) + " values, " +
                          std::to_string(s.args.size()) + " given"};
    }
    std::vector<double> reals(const Statement& s) const {
        std::vector<double> v;
        v.reserve(s.args.size());
        for (const auto& a : s.args) v.push_back(real(a));
        return v;
    }
    void no_attributes(const Statement& s, std::initializer_list<const char*> allowed) const {
        for (const auto& attr : s.attrs) {
            const std::string& k = attr.first;
            if (std::none_of(allowed.begin(), allowed.end(), [&k](const char* a) { return k == a; }))
                throw Failure{"unknown attribute " + k};
        }
    }
    int take_attr(Statement& s, const char* key, int dflt, long long lo, long long hi) {
        if (s.attrs.empty()) return dflt;
        auto it = s.attrs.find(key);
        if (it == s.attrs.end()) return dflt;
        const int v = static_cast<int>(integer(it->second, lo, hi));
        s.attrs.erase(it);
        return v;
    }
    void add(int type, int form, std::span<const Word> b, Statement& s) {
        int e = 0;
        const int code = add_element(*m_, type, form, b, &e);
        done(code, e, s);
    }
    // Applies the element attributes and refuses any other attribute.
    void done(int code, int e, Statement& s) {
        if (code == err::kModelFull) throw Failure{"the model is full"};
        if (code == err::kOutsideDimension) throw Failure{"a coordinate lies outside the model dimension"};
        if (code == err::kBadValue) throw Failure{"the two points are equal"};
        if (code) throw Failure{error_message(code) + " (host error " + std::to_string(code) + ")"};
        Word* r = record(*m_, e);
        Header h = header(r);
        h.colour = take_attr(s, "colour", h.colour, 0, 32767);
        h.line_type = take_attr(s, "linetype", h.line_type, 0, 32767);
        h.layer = take_attr(s, "layer", h.layer, 0, 255);
        h.thickness = take_attr(s, "thickness", h.thickness, 0, 255);
        const int show = take_attr(s, "show", 1, 0, 1), pick = take_attr(s, "pick", 1, 0, 1);
        h.state = (show ? kShow : 0u) | (pick ? kPick : 0u);
        set_attributes(r, h);
        no_attributes(s, {});
        last_ = e;
    }
    std::vector<Word> name_block(const Statement& s, std::size_t extra = 0) const {
        count(s, 1, "this statement");
        if (s.args[0].size() > 16) throw Failure{"name longer than 16 characters"};
        std::vector<Word> b(kNameWords + extra);
        set_text(std::span(b).first(kNameWords), s.args[0]);
        return b;
    }
    void inside_dimension(double x, double y, double z) const {
        const double d = m_->gr(ges::kDimension);
        if (std::fabs(x) > d || std::fabs(y) > d || std::fabs(z) > d)
            throw Failure{"a coordinate lies outside the model dimension"};
    }
    // The axes of a plane given as origin, first axis and second axis, which must span it.
    static PlaneAxes spanning(const std::vector<double>& v) {
        const PlaneAxes a{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}};
        if (!spans_plane(a.u, a.v)) throw Failure{"the plane's axes are zero or parallel"};
        return a;
    }
    // A space circle or conic lies in the plane of its two axes, which the export needs to place
    // it; its sizes are lengths.
    void fixed_geometry(const Fixed& f, const std::vector<double>& v) const {
        const bool space = f.reals > 9;
        const std::size_t centre = space ? 9 : 0;
        if (space) {
            const double u[3] = {v[1], v[4], v[7]}, w[3] = {v[2], v[5], v[8]};
            const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
            if (!(std::hypot(n[0], n[1], n[2]) > 1e-13)) throw Failure{"the plane's axes are zero or parallel"};
        }
        inside_dimension(v[centre], v[centre + 1], space ? v[centre + 2] : 0.0);
        const std::size_t first = centre + (space ? 3 : 2);
        for (std::size_t k = first; k < first + f.lengths; ++k)
            if (!(v[k] > 0.0)) throw Failure{std::string(f.length) + " is not above 0"};
    }
    // An element number given in a statement, which must name a live element of one of the types.
    int element_of(const std::string& w, std::initializer_list<int> types, const char* what) const {
        const int e = static_cast<int>(integer(w, 1, INT32_MAX));
        for (int t : types)
            if (is_kind(*m_, e, t)) return e;
        throw Failure{"element " + w + " is not " + what};
    }
    int current(std::size_t word, const char* what) const {
        const auto e = static_cast<int>(m_->g(word));
        if (!e) throw Failure{std::string("no current ") + what};
        return e;
    }

    objects::Object& object_of(const std::string& w) {
        const auto it = objects_.find(static_cast<int>(integer(w, 1, INT32_MAX)));
        if (it == objects_.end()) throw Failure{"element " + w + " is not an object"};
        return it->second;
    }
    void object_statement(const std::string& verb, Statement& s);
    void cylinder_statement(Statement& s);
    void patches_statement(Statement& s);
    void plant_statement(const std::string& verb, Statement& s);
    // A new occurrence of an object's group.
    std::map<std::string, objects::Value>& next_occurrence(const std::string& object, const char* group) {
        auto& occs = object_of(object).groups[group];
        if (occs.size() >= static_cast<std::size_t>(kMaxCount)) throw Failure{std::string("too many ") + group};
        return occs.emplace_back();
    }

    std::unique_ptr<Model> m_;
    int last_ = 0;
    // What quick() reads a line into, kept from line to line.
    std::vector<std::string_view> quick_words_;
    std::vector<double> quick_reals_;
    std::vector<Word> quick_block_;
    Curve quick_curve_;  // its arcs' vectors serve the next curve
    std::map<std::string, int, std::less<>> labels_;
    int shape_ = 0;  // the shape the hatching statements add line families to
    std::map<int, objects::Object> objects_;  // by their elements
    std::vector<objects::Link> links_;
    std::set<std::array<int, 3>> represented_;  // representation, variant, element
};

// A value of an object's attribute: a whole number, a real or a double-quoted text.
objects::Value attribute_value(const std::string& w) {
    if (w.starts_with('"')) {
        // The model file keeps no longer one: its objects would not be read back.
        if (w.size() - 1 > objects::kTextRoom)
            throw Failure{"a text of more than " + std::to_string(objects::kTextRoom) +
                          " characters"};
        return w.substr(1);
    }
    std::int64_t i = 0;
    if (auto r = std::from_chars(w.data(), w.data() + w.size(), i); r.ec == std::errc{} && r.ptr == w.data() + w.size())
        return i;
    double d = 0;
    if (auto r = std::from_chars(w.data(), w.data() + w.size(), d);
        r.ec == std::errc{} && r.ptr == w.data() + w.size() && std::isfinite(d))
        return d;
    throw Failure{"\"" + w + "\" is no number and no text in quotes"};
}

// A name of the object layer: one word, at most room characters; the layer's keys (classes,
// groups, attributes, relations) are held in capitals, as the layer's routines look them up.
constexpr std::size_t kKeyRoom = 64;
std::string layer_name(const std::string& w, std::size_t room, const char* what, bool key = true) {
    if (w.empty() || w.size() > room)
        throw Failure{std::string(what) + " \"" + w + "\" is empty or longer than " + std::to_string(room) +
                      " characters"};
    std::string k = w;
    if (key)
        for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

void Builder::object_statement(const std::string& verb, Statement& s) {
    namespace ob = objects;
    if (verb == "class") {
        if (s.args.empty() || s.args.size() > 2) throw Failure{"class takes its name and its parent class"};
        no_attributes(s, {});
        const std::string name = layer_name(s.args[0], ob::kClassLen, "class");
        // The class tree is the session's, not the model's: a class declared stays declared.
        const std::string parent = s.args.size() == 2 ? layer_name(s.args[1], ob::kClassLen, "class") : "";
        if (!parent.empty() && !ob::class_known(parent)) throw Failure{"class " + parent + " is not declared"};
        ob::define_class(name, parent);
    } else if (verb == "object") {
        count(s, 1, verb);
        no_attributes(s, {"type", "name", "id", "element"});
        ob::Object o;
        o.cls = layer_name(s.args[0], ob::kClassLen, "class");
        if (!ob::class_known(o.cls)) throw Failure{"class " + o.cls + " is not declared"};
        const auto attr = [&s](const char* k) { return s.attrs.count(k) ? s.attrs.at(k) : std::string(); };
        if (!attr("type").empty()) o.type = layer_name(attr("type"), ob::kClassLen, "type");
        if (!attr("name").empty()) o.name = layer_name(attr("name"), ob::kNameLen, "name", false);
        if (!attr("id").empty()) o.identifier = layer_name(attr("id"), ob::kIdentifierLen, "identifier", false);
        for (const auto& [h, other] : objects_)
            if (!o.identifier.empty() && other.identifier == o.identifier)
                throw Failure{"identifier " + o.identifier + " is the object " + std::to_string(h) + "'s"};
        if (!attr("element").empty()) {
            o.element = static_cast<int>(integer(attr("element"), 1, INT32_MAX));
            if (!record(*m_, o.element)) throw Failure{"element " + attr("element") + " does not exist"};
        }
        int e = 0;
        if (add_element(*m_, ob::kObjectType, 1, {}, &e)) throw Failure{"the model is full"};
        objects_.emplace(e, std::move(o));
        last_ = e;
    } else if (verb == "value") {
        count(s, 4, verb);
        no_attributes(s, {"occurrence"});
        ob::Object& o = object_of(s.args[0]);
        const int occurrence = take_attr(s, "occurrence", 1, 1, kMaxCount);
        const std::string group = layer_name(s.args[1], kKeyRoom, "group"),
                          attribute = layer_name(s.args[2], kKeyRoom, "attribute");
        auto& occs = o.groups[group];
        if (static_cast<std::size_t>(occurrence) > occs.size() + 1)
            throw Failure{"occurrence " + std::to_string(occurrence) + " of " + group + ": the next is " +
                          std::to_string(occs.size() + 1)};
        if (static_cast<std::size_t>(occurrence) > occs.size()) occs.emplace_back();
        const ob::Value v = attribute_value(s.args[3]);
        if (const ob::AttributeDef* d = ob::attribute_def(group, attribute); d && !ob::fits(*d, v))
            throw Failure{"attribute " + group + "." + attribute + " takes no such value"};
        occs[static_cast<std::size_t>(occurrence) - 1][attribute] = v;
    } else {  // link
        count(s, 4, verb);
        no_attributes(s, {"role"});
        ob::Link l;
        object_of(s.args[0]);
        object_of(s.args[3]);
        l.from = {0, static_cast<int>(integer(s.args[0], 1, INT32_MAX))};
        l.to = {0, static_cast<int>(integer(s.args[3], 1, INT32_MAX))};
        l.relation = layer_name(s.args[1], kKeyRoom, "relation");
        l.kind = layer_name(s.args[2], kKeyRoom, "link kind");
        if (s.attrs.count("role")) l.role = layer_name(s.attrs.at("role"), kKeyRoom, "role");
        links_.push_back(std::move(l));
    }
}

void Builder::cylinder_statement(Statement& s) {
    count(s, kind::kCylinderWords, "cylinder");
    const auto v = reals(s);
    std::array<double, kind::kCylinderWords> def{};
    std::copy(v.begin(), v.end(), def.begin());
    int e = 0;
    const int code = make_cylindrical_surface(*m_, def, &e);
    if (code == err::kBadValue)
        throw Failure{"a cylinder needs an axis, a reference direction across it, and a radius and a height above 0"};
    done(code, e, s);
}

// The plant statements: a generated graphic element, and what the extraction reads of the plant
// objects, as groups of those objects.
void Builder::plant_statement(const std::string& verb, Statement& s) {
    namespace ob = objects;
    const auto point_words = [&](std::size_t from, std::size_t n) {
        std::vector<double> v;
        for (std::size_t i = from; i < from + n; ++i) v.push_back(real(s.args[i]));
        return v;
    };
    if (verb == "graphic") {
        if (s.args.size() < 4 || (s.args.size() - 1) % 3 != 0 || s.args.size() > 1 + 3 * 64)
            throw Failure{"graphic takes its kind and 1 to 64 points of three coordinates"};
        const std::string kind = layer_name(s.args[0], 8, "kind");
        std::vector<Word> b(1);
        set_text(std::span(b).first(1), kind);
        for (double v : point_words(1, s.args.size() - 1)) b.push_back(real_word(v));
        for (std::size_t i = 1; i < b.size(); i += 3) inside_dimension(get_real(b[i]), get_real(b[i + 1]), get_real(b[i + 2]));
        add(kind::kGraphicPrimitive, 1, b, s);
        return;
    }
    no_attributes(s, {"number"});
    if (verb == "segment") {
        if (s.args.size() != 8 && s.args.size() != 11) throw Failure{"segment takes its pipe and two or three nodes"};
        object_of(s.args[1]);
        auto& o = object_of(s.args[0]);
        if (o.groups.count(extract::kSegmentGroup)) throw Failure{"segment " + s.args[0] + " given twice"};
        o.groups[extract::kSegmentGroup].push_back({{"PIPE", integer(s.args[1], 1, INT32_MAX)}});
        const auto v = point_words(2, s.args.size() - 2);
        for (std::size_t k = 0; k < v.size(); k += 3) {
            inside_dimension(v[k], v[k + 1], v[k + 2]);
            o.groups[extract::kNodeGroup].push_back({{"X", v[k]}, {"Y", v[k + 1]}, {"Z", v[k + 2]}});
        }
    } else if (verb == "connection") {
        count(s, 9, verb);
        const auto v = point_words(3, 6);
        inside_dimension(v[0], v[1], v[2]);
        if (!(std::hypot(v[3], v[4], v[5]) > 0)) throw Failure{"a connection point's direction is not 0"};
        auto& occ = next_occurrence(s.args[0], extract::kPointGroup);
        occ = {{"KIND", layer_name(s.args[1], 8, "kind")}, {"NAME", layer_name(s.args[2], 8, "name")},
               {"X", v[0]}, {"Y", v[1]}, {"Z", v[2]}, {"DX", v[3]}, {"DY", v[4]}, {"DZ", v[5]},
               {"NUMBER", std::int64_t(take_attr(s, "number", 0, 0, kMaxCount))}};
    } else if (verb == "sizes") {
        if (s.args.size() < 4) throw Failure{"sizes takes its object, attribute, column and values"};
        object_of(s.args[0]);
        const std::string attribute = layer_name(s.args[1], 8, "attribute"), column = layer_name(s.args[2], 8, "column");
        for (std::size_t i = 3; i < s.args.size(); ++i) {
            const double v = real(s.args[i]);
            next_occurrence(s.args[0], extract::kTableGroup) = {
                {"ATTRIBUTE", attribute}, {"COLUMN", column}, {"VALUE", v}};
        }
    } else if (verb == "represent") {
        if (s.args.size() < 4) throw Failure{"represent takes its object, representation, variant and elements"};
        object_of(s.args[0]);
        object_of(s.args[1]);
        const auto variant = integer(s.args[2], 1, 2);
        const int representation = static_cast<int>(integer(s.args[1], 1, INT32_MAX));
        for (std::size_t i = 3; i < s.args.size(); ++i) {
            const int e = static_cast<int>(integer(s.args[i], 1, INT32_MAX));
            if (!record(*m_, e)) throw Failure{"element " + s.args[i] + " does not exist"};
            // An element twice in a representation would be drawn twice.
            if (!represented_.insert({representation, static_cast<int>(variant), e}).second)
                throw Failure{"element " + std::to_string(e) + " is in variant " + std::to_string(variant) +
                              " of the representation " + std::to_string(representation) + " already"};
            next_occurrence(s.args[1], extract::kGraphicsGroup) = {{"VARIANT", variant}, {"ELEMENT", std::int64_t(e)}};
        }
        ob::Link l;
        l.from = {0, static_cast<int>(integer(s.args[0], 1, INT32_MAX))};
        l.to = {0, representation};
        l.relation = "HAS";
        l.kind = "HAS_GRPH";
        if (std::find(links_.begin(), links_.end(), l) == links_.end()) links_.push_back(std::move(l));
    } else if (verb == "extraction") {
        count(s, 4, verb);
        next_occurrence(s.args[0], extract::kPatternGroup) = {{"TYPE", layer_name(s.args[1], 8, "type")},
                                                              {"ATTRIBUTE", layer_name(s.args[2], 8, "attribute")},
                                                              {"VALUE", attribute_value(s.args[3])}};
    } else {  // discipline
        count(s, 3, verb);
        next_occurrence(s.args[0], extract::kDisciplineGroup) = {
            {"KEY", layer_name(s.args[1], 8, "discipline key", false)}, {"ANSWER", integer(s.args[2], INT32_MIN, INT32_MAX)}};
    }
    no_attributes(s, {});
}

std::vector<unsigned char> layer_list(const std::string& w) {
    std::vector<unsigned char> mask(256, 0);
    for (const std::string& item : fields(w, ',')) {
        const std::size_t dash = item.find('-');
        const long long a = integer(item.substr(0, dash), 0, 255);
        const long long b = dash == std::string::npos ? a : integer(item.substr(dash + 1), 0, 255);
        if (b < a) throw Failure{"layer range " + item + " runs backwards"};
        for (long long l = a; l <= b; ++l) mask[static_cast<std::size_t>(l)] = 1;
    }
    return mask;
}

// A surface of patches, its record laid out as the host's patch services read it.
void Builder::patches_statement(Statement& s) {
    Cursor c(s.args);
    const int nu = static_cast<int>(c.int_value(1, kMaxCount)), nv = static_cast<int>(c.int_value(1, kMaxCount));
    std::vector<kernel::Patch> patches;
    std::size_t words = kernel::kRecordHeadWords;
    while (!c.done()) {
        c.expect("patch");
        if (patches.size() == std::size_t(nu) * std::size_t(nv)) throw Failure{"more patches than NU x NV"};
        kernel::Patch p;
        p.per_row = static_cast<int>(c.int_value(1, kMaxCount));
        p.rows = static_cast<int>(c.int_value(1, kMaxCount));
        p.samples_u = static_cast<int>(c.int_value(1, kMaxCount));
        p.samples_v = static_cast<int>(c.int_value(1, kMaxCount));
        const auto v = c.reals_run();
        const std::size_t want = 3 * std::size_t(p.per_row) * std::size_t(p.rows);
        if (v.size() != want)
            throw Failure{"a patch of " + std::to_string(p.per_row) + " x " + std::to_string(p.rows) + " poles takes " +
                          std::to_string(want) + " coordinates, " + std::to_string(v.size()) + " given"};
        words += kernel::kPatchHeadWords + v.size();
        if (words > std::size_t(INT32_MAX)) throw Failure{"the model is full"};
        for (std::size_t i = 0; i < v.size(); i += 3) {
            inside_dimension(v[i], v[i + 1], v[i + 2]);
            p.poles.push_back({v[i], v[i + 1], v[i + 2]});
        }
        patches.push_back(std::move(p));
    }
    if (patches.size() != std::size_t(nu) * std::size_t(nv))
        throw Failure{"patches " + std::to_string(nu) + " " + std::to_string(nv) + " takes " +
                      std::to_string(nu * nv) + " patches, " + std::to_string(patches.size()) + " given"};
    add(kind::kSurface, kernel::kPatchForm, kernel::patch_record(nu, nv, patches), s);
}

// What a character is to the quick reading of a line: a blank between words, an "=" of an
// attribute, a quote or label it leaves to the general reading, or any other.
enum : unsigned char { kPlain, kBlank, kEquals, kRefused };
constexpr std::array<unsigned char, 256> kQuickKinds = [] {
    std::array<unsigned char, 256> t{};
    t[' '] = t['\t'] = t['\r'] = kBlank;
    t['='] = kEquals;
    t['"'] = t['@'] = kRefused;
    return t;
}();
inline unsigned quick_kind(char c) { return kQuickKinds[static_cast<unsigned char>(c)]; }

// The element attributes the quick reading takes, by their place in its table (colour, linetype,
// layer, thickness, show, pick, start, end); 8 for any other name.
inline std::size_t quick_attribute(std::string_view k) {
    const auto is = [k]<std::size_t N>(const char (&word)[N]) { return std::memcmp(k.data(), word, N - 1) == 0; };
    switch (k.size()) {
        case 6: return is("colour") ? 0 : 8;
        case 8: return is("linetype") ? 1 : 8;
        case 5: return is("layer") ? 2 : is("start") ? 6 : 8;
        case 9: return is("thickness") ? 3 : 8;
        case 4: return is("show") ? 4 : is("pick") ? 5 : 8;
        case 3: return is("end") ? 7 : 8;
        default: return 8;
    }
}

// The word as a number, as real() reads it; false where real() would refuse it.
inline bool quick_real(std::string_view w, double& v) noexcept {
    if (plain_decimal(w, v)) return true;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return r.ec == std::errc{} && r.ptr == w.data() + w.size() && std::isfinite(v);
}

// A whole number within [lo, hi], as integer() reads it; false where integer() would refuse it.
bool quick_integer(std::string_view w, long long lo, long long hi, long long& v) noexcept {
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return r.ec == std::errc{} && r.ptr == w.data() + w.size() && v >= lo && v <= hi;
}

// A data word, as data_word() reads it; false where data_word() would refuse it.
bool quick_data_word(std::string_view w, Word& out) noexcept {
    out = Word{};
    const auto integers = [&w, &out](std::size_t n, long long lo, long long hi, auto put) {
        std::string_view rest = w.substr(2);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t comma = rest.find(',');
            if ((comma == std::string_view::npos) != (i + 1 == n)) return false;
            long long v = 0;
            if (!quick_integer(rest.substr(0, comma), lo, hi, v)) return false;
            put(out, i, v);
            if (comma != std::string_view::npos) rest.remove_prefix(comma + 1);
        }
        return true;
    };
    // The prefix by its two characters: starts_with() calls out for each word.
    const auto prefix = [&w](char c) { return w.size() >= 2 && w[0] == c && w[1] == ':'; };
    if (prefix('s'))
        return integers(4, -32768, 32767,
                        [](Word& o, std::size_t i, long long v) { set16(o, 2 * i, static_cast<std::int16_t>(v)); });
    if (prefix('i'))
        return integers(2, INT32_MIN, INT32_MAX,
                        [](Word& o, std::size_t i, long long v) { set32(o, 4 * i, static_cast<std::int32_t>(v)); });
    if (prefix('x')) return false;
    double v = 0;
    if (!quick_real(w, v)) return false;
    set_real(out, v);
    return true;
}

// A statement of numbers alone with element attributes (points, lines, circles, conics, line
// strings, curves and elements by their data words: the bulk of a large description) read
// straight from its line, with no word copied.
// Whatever is out of the ordinary (quotes, labels, a value or an attribute the statement would
// refuse, an element the model refuses) is left to the general reading, and nothing is changed
// before the element is made: that reading then says what is wrong, as it would have.
bool Builder::quick(std::string_view line) {
    // One pass over the line: its words, and where its attributes start. A quote or a label in
    // a word goes to the general reading (in a comment it is nobody's).
    auto& w = quick_words_;
    w.clear();
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t values = kNone;  // the words before the first with an "="
    const char* p = line.data();
    const char* const end = p + line.size();
    while (true) {
        while (p != end && quick_kind(*p) == kBlank) ++p;
        if (p == end || *p == '#') break;
        const char* const b = p;
        bool equals = false;
        for (; p != end; ++p) {
            const unsigned k = quick_kind(*p);
            if (k == kPlain) continue;
            if (k == kBlank) break;
            if (k == kRefused) return false;
            equals = true;
        }
        if (equals && values == kNone) {
            if (w.empty()) return false;  // no verb holds one
            values = w.size();
        }
        // Once the attributes start, each word is one.
        if (!equals && values != kNone) return false;
        w.emplace_back(b, static_cast<std::size_t>(p - b));
    }
    if (w.empty()) return false;
    if (values == kNone) values = w.size();
    const std::string_view verb = w[0];
    // The verb by its length first: one comparison of a literal's bytes, no call.
    const auto is = [verb]<std::size_t N>(const char (&word)[N]) {
        return verb.size() == N - 1 && std::memcmp(verb.data(), word, N - 1) == 0;
    };
    const bool draw_line = is("dline"), space_line = !draw_line && is("line"),
               draw_point = is("dpoint"), space_point = is("point"), line_string = is("linestring"),
               words = is("element"), draw_curve = is("dcurve"), space_curve = is("curve");
    const bool curve = draw_curve || space_curve;
    const Fixed* fixed = nullptr;
    if (!draw_line && !space_line && !draw_point && !space_point && !line_string && !words && !curve) {
        for (const Fixed& f : kFixed)
            if (verb.size() == std::char_traits<char>::length(f.word) &&
                std::memcmp(verb.data(), f.word, verb.size()) == 0)
                fixed = &f;
        if (!fixed) return false;
    }
    // The attributes: name=value each, each name once.
    static constexpr int kHigh[] = {32767, 32767, 255, 255, 1, 1, 1, 1};
    std::array<int, std::size(kHigh)> given{};
    std::array<bool, std::size(kHigh)> has{};
    const std::size_t names = draw_line || space_line ? 8 : 6;
    for (std::size_t k = values; k < w.size(); ++k) {
        const std::string_view word = w[k];
        const std::size_t eq = static_cast<std::size_t>(std::find(word.begin(), word.end(), '=') - word.begin());
        const std::size_t a = quick_attribute(std::string_view(word.data(), eq));
        if (a >= names || has[a]) return false;
        // Digits alone, as the values are: a sign or more digits go to the general reading.
        const std::string_view value(word.data() + eq + 1, word.size() - eq - 1);
        long long v = 0;
        if (value.empty() || value.size() > 6) return false;
        for (const char c : value) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        if (v > kHigh[a]) return false;
        has[a] = true;
        given[a] = static_cast<int>(v);
    }
    auto& v = quick_reals_;
    // Sized once: an append for each value costs a call.
    const bool reals = !words && !curve;
    v.resize(reals ? values - 1 : 0);
    for (std::size_t k = 1; k < values && reals; ++k)
        if (!quick_real(w[k], v[k - 1])) return false;
    Model& m = *m_;
    int e = 0, code = 0;
    if (words) {
        // TYPE:FORM and its data words.
        if (values < 2) return false;
        const std::string_view tf = w[1];
        const std::size_t colon = tf.find(':');
        long long type = 0, form = 0;
        if (colon == std::string_view::npos || tf.find(':', colon + 1) != std::string_view::npos ||
            !quick_integer(tf.substr(0, colon), 1, 32767, type) || !quick_integer(tf.substr(colon + 1), 0, 32767, form))
            return false;
        if (type == kind::kWorkspace || type == kind::kDraft || type == kind::kSet || type == kind::kView ||
            type == kind::kParameter || (type == kind::kPlane && form == kind::kBplaneForm))
            return false;
        auto& b = quick_block_;
        b.clear();
        for (std::size_t k = 2; k < values; ++k) {
            Word x{};
            if (!quick_data_word(w[k], x)) return false;
            b.push_back(x);
        }
        Header h;
        h.type = static_cast<int>(type);
        h.form = static_cast<int>(form);
        if (!block_fault(h, b).empty()) return false;
        code = add_element(m, h.type, h.form, b, &e);
    } else if (curve) {
        if (!quick_curve(std::span(w).subspan(1, values - 1), space_curve)) return false;
        const auto b = curve_block(quick_curve_, space_curve);
        code = add_element(m, space_curve ? kind::kCurve : kind::kDrawCurve, 1, b, &e);
    } else if (draw_line || space_line) {
        if (v.size() != (space_line ? 6u : 4u)) return false;
        const int f1 = has[6] ? given[6] : 1, f2 = has[7] ? given[7] : 1;
        const std::size_t d = space_line ? 3 : 2;
        code = space_line ? make_line(m, v.data(), f1, v.data() + d, f2, &e)
                          : make_draw_line(m, v.data(), f1, v.data() + d, f2, &e);
    } else if (draw_point || space_point) {
        if (v.size() != (space_point ? 3u : 2u)) return false;
        code = space_point ? make_point(m, v.data(), &e) : make_draw_point(m, v.data(), &e);
    } else {
        auto& b = quick_block_;
        b.clear();
        if (line_string) {
            const std::size_t n = v.size() / 2;
            if (v.size() % 2 != 0 || n > 32767) return false;
            const double dim = m.gr(ges::kDimension);
            b.resize(1);
            set16(b[0], 0, static_cast<std::int16_t>(n));
            for (double x : v) {
                if (std::fabs(x) > dim) return false;
                b.push_back(real_word(x));
            }
        } else {
            if (v.size() != fixed->reals) return false;
            try {
                fixed_geometry(*fixed, v);
            } catch (const Failure&) {
                return false;
            }
            for (double x : v) b.push_back(real_word(x));
        }
        code = add_element(m, line_string ? kind::kLineString : fixed->type, 1, b, &e);
    }
    if (code) return false;
    // The element attributes, as done() applies them.
    Word* r = record(m, e);
    Header h = header(r);
    if (has[0]) h.colour = given[0];
    if (has[1]) h.line_type = given[1];
    if (has[2]) h.layer = given[2];
    if (has[3]) h.thickness = given[3];
    h.state = (!has[4] || given[4] ? kShow : 0u) | (!has[5] || given[5] ? kPick : 0u);
    set_attributes(r, h);
    last_ = e;
    return true;
}

// A curve's values as the general reading takes them (IARC1 IARC2 W1 W2, then for each arc "arc"
// NTAB NP, its points and "vol" with its values) into quick_curve_; false wherever that reading
// would refuse them.
bool Builder::quick_curve(std::span<const std::string_view> a, bool space) {
    std::size_t i = 0;
    const auto whole = [&a, &i](long long lo, long long hi, auto& out) {
        long long v = 0;
        if (i == a.size() || !quick_integer(a[i++], lo, hi, v)) return false;
        out = static_cast<std::remove_reference_t<decltype(out)>>(v);
        return true;
    };
    const auto real = [&a, &i](double& out) { return i < a.size() && quick_real(a[i++], out); };
    const auto keyword = [&a, &i](const char(&k)[4]) {
        return i < a.size() && a[i].size() == 3 && std::memcmp(a[i++].data(), k, 3) == 0;
    };
    Curve& cv = quick_curve_;
    if (!whole(-kMaxCount, kMaxCount, cv.iarc1) || !whole(-kMaxCount, kMaxCount, cv.iarc2) || !real(cv.w1) ||
        !real(cv.w2) || i == a.size())
        return false;
    const std::size_t dim = space ? 3 : 2;
    const double d = m_->gr(ges::kDimension);
    std::size_t n = 0;
    while (i < a.size()) {
        if (!keyword("arc")) return false;
        if (n == cv.arcs.size()) cv.arcs.emplace_back();
        CurveArc& arc = cv.arcs[n++];
        if (n > static_cast<std::size_t>(kMaxCount) || !whole(-kMaxCount, kMaxCount, arc.ntab) ||
            !whole(-kMaxCount, kMaxCount, arc.np))
            return false;
        arc.x.clear(), arc.y.clear(), arc.z.clear();
        arc.vol2 = {}, arc.vol3 = {};
        // The points: the numbers up to the next other word.
        std::size_t count = 0;
        for (double p[3]; i < a.size() && quick_real(a[i], p[count % dim]); ++i)
            if (++count % dim == 0) {
                if (std::fabs(p[0]) > d || std::fabs(p[1]) > d || (space && std::fabs(p[2]) > d)) return false;
                arc.x.push_back(p[0]);
                arc.y.push_back(p[1]);
                if (space) arc.z.push_back(p[2]);
            }
        if (count == 0 || count % dim != 0 || count / dim > static_cast<std::size_t>(kMaxCount) || !keyword("vol"))
            return false;
        if (space) {
            for (auto& x : arc.vol3)
                if (!whole(INT32_MIN, INT32_MAX, x)) return false;
        } else {
            for (auto& x : arc.vol2) {
                double r = 0;
                if (!real(r) || std::fabs(r) > std::numeric_limits<float>::max()) return false;
                x = static_cast<float>(r);
            }
        }
    }
    cv.arcs.resize(n);
    return true;
}

void Builder::statement(const std::string& word, Statement& s, bool first) {
    // Compared as a view: a literal of another length is passed over at once.
    const std::string_view verb = word;
    Model& m = *m_;
    if (verb == "model") {
        if (!first) throw Failure{"model must be the first statement"};
        count(s, 2, verb);
        no_attributes(s, {});
        const auto v = reals(s);
        if (v[0] <= 0 || v[1] <= 0) throw Failure{"dimension and unit must be positive"};
        m_ = make_model(v[0], v[1], true);
    } else if (verb == "tolerances") {
        count(s, 5, verb);
        no_attributes(s, {});
        const auto v = reals(s);
        for (std::size_t i = 0; i < 5; ++i) {
            if (v[i] <= 0) throw Failure{"tolerances must be positive"};
            m.set_gr(ges::kTolerances + i, v[i]);
        }
    } else if (verb == "frame") {
        count(s, 4, verb);
        no_attributes(s, {});
        const auto v = reals(s);
        for (std::size_t i = 0; i < 4; ++i) m.set_gr(ges::kFrame + i, v[i]);
    } else if (verb == "layer") {
        count(s, 1, verb);
        no_attributes(s, {});
        m.set_g(ges::kLayer, integer(s.args[0], 0, 255));
    } else if (verb == "draft") {
        no_attributes(s, {});
        add(kind::kDraft, 1, name_block(s), s);
        m.set_g(ges::kDraft, last_);
    } else if (verb == "set") {
        no_attributes(s, {});
        add(kind::kSet, 1, name_block(s), s);
        m.set_g(ges::kSet, last_);
    } else if (verb == "symbol") {
        const int detail = take_attr(s, "detail", 0, 0, INT32_MAX);
        if (detail && !is_kind(m, detail, kind::kWorkspace))
            throw Failure{"element " + std::to_string(detail) + " is not a detail"};
        auto b = name_block(s, detail ? 1 : 0);
        if (detail) set32(b[kNameWords], 0, detail);
        add(kind::kSymbol, 1, b, s);
    } else if (verb == "occurrence" || verb == "dditto") {
        const bool ditto = verb == "dditto";
        if (s.args.size() < 3 || s.args.size() > 5)
            throw Failure{std::string(verb) + " takes " + (ditto ? "a detail" : "a symbol") + ", a point, and an angle and a scale"};
        int placed = 0;
        if (ditto) {
            placed = element_of(s.args[0], {kind::kWorkspace}, "a detail");
            if (header(record(m, placed)).form != 2) throw Failure{"element " + s.args[0] + " is not a drafting detail"};
        } else {
            placed = element_of(s.args[0], {kind::kSymbol}, "a symbol");
        }
        const double x = real(s.args[1]), y = real(s.args[2]);
        const double angle = s.args.size() > 3 ? real(s.args[3]) : 0.0;
        const double scale = s.args.size() > 4 ? real(s.args[4]) : 1.0;
        if (!std::isfinite(angle) || !(scale > 0.0) || !std::isfinite(scale))
            throw Failure{"the angle is a number and the scale above 0"};
        inside_dimension(x, y, 0.0);
        const int flip = ditto ? take_attr(s, "flip", 0, 0, 1) : 0;
        const double f = flip ? -1.0 : 1.0;
        double t[6];
        placement(angle, scale, f, x, y, t);
        std::vector<Word> b(ditto ? kDrawDittoWords : kOccurrenceWords);
        set32(b[0], 0, placed);
        std::size_t k = 1;
        if (ditto) {
            set_real(b[k++], f);
            set_real(b[k++], scale);
        }
        for (double v : t) set_real(b[k++], v);
        add(ditto ? kind::kDrawDitto : kind::kSymbolOccurrence, 1, b, s);
    } else if (verb == "pattern") {
        no_attributes(s, {});
        count(s, 4, "pattern");
        const std::string name = s.args[0];
        const int k = static_cast<int>(integer(s.args[1], 1, 5));
        const int colour = static_cast<int>(integer(s.args[2], 0, INT32_MAX));
        const double spacing = real(s.args[3]);
        s.args.resize(1);
        auto b = name_block(s, kPatternWords - kNameWords);
        set32(b[2], 0, k);
        set32(b[2], 4, colour);
        set_real(b[3], spacing);
        add(kind::kPattern, 1, b, s);
    } else if (verb == "detail") {
        no_attributes(s, {"form"});
        const int form = take_attr(s, "form", 2, 2, 4);
        auto b = name_block(s, 1);
        add(kind::kWorkspace, form, b, s);
        m.set_g(ges::kWorkspace, last_);
        m.set_g(ges::kBplane, 0);
    } else if (verb == "origin") {
        // Where the current detail came from: its library block, the date then the library.
        if (s.args.empty() || s.args.size() > 2)
            throw Failure{"origin takes a library and a date, " + std::to_string(s.args.size()) + " given"};
        no_attributes(s, {});
        const int ws = static_cast<int>(m.g(ges::kWorkspace));
        if (ws == m.g(ges::kMaster) || !is_kind(m, ws, kind::kWorkspace)) throw Failure{"origin outside a detail"};
        if (s.args[0].size() > 44) throw Failure{"library longer than 44 characters"};
        if (s.args.size() > 1 && s.args[1].size() > 16) throw Failure{"date longer than 16 characters"};
        std::string text = s.args.size() > 1 ? s.args[1] : std::string();
        text.resize(16, ' ');
        text += s.args[0];
        text.resize(64, ' ');
        std::vector<Word> w(8);
        std::memcpy(w.data(), text.data(), text.size());
        set_element_block(m, ws, 36, w);
    } else if (verb == "master") {
        count(s, 0, verb);
        no_attributes(s, {});
        m.set_g(ges::kWorkspace, m.g(ges::kMaster));
        m.set_g(ges::kBplane, 0);
    } else if (verb == "bplane") {
        count(s, 9, verb);
        no_attributes(s, {"state"});
        const int state = take_attr(s, "state", 1, INT32_MIN, INT32_MAX);
        std::vector<Word> b(kBplaneWords);
        const auto v = reals(s);
        spanning(v);
        for (std::size_t i = 0; i < 9; ++i) set_real(b[i], v[i]);
        set32(b[9], 0, state);
        add(kind::kPlane, kind::kBplaneForm, b, s);
        m.set_g(ges::kBplane, last_);
    } else if (verb == "view") {
        count(s, 8, verb);
        no_attributes(s, {"mirror", "flag", "set"});
        const int draft = current(ges::kDraft, "draft"), plane = current(ges::kBplane, "background plane");
        (void)draft;
        const int mirror = take_attr(s, "mirror", 0, 0, 1), flag = take_attr(s, "flag", 0, INT32_MIN, INT32_MAX);
        const int set = take_attr(s, "set", 0, 0, INT32_MAX);
        if (set && !is_kind(m, set, kind::kSet)) throw Failure{"element " + std::to_string(set) + " is not a set"};
        std::vector<Word> b(kViewWords);
        const auto v = reals(s);
        set32(b[0], 0, plane);
        set32(b[0], 4, set);
        set_real(b[1], v[1]);
        set_real(b[2], v[0]);
        set_real(b[3], v[2]);
        set_real(b[4], v[3]);
        set32(b[5], 0, mirror);
        set32(b[5], 4, flag);
        for (std::size_t i = 0; i < 4; ++i) set_real(b[6 + i], v[4 + i]);
        add(kind::kView, 1, b, s);
        m.set_g(ges::kView, last_);
    } else if (verb == "filter") {
        no_attributes(s, {});
        if (s.args.size() < 2 || s.args.size() > 4) throw Failure{"filter takes a name, a kind, layers and view"};
        const bool for_view = s.args.back() == "view";
        if (for_view) s.args.pop_back();
        const int kind_value = static_cast<int>(integer(s.args[1], 0, 3));
        const auto mask = s.args.size() == 3 ? layer_list(s.args[2]) : std::vector<unsigned char>(256, 0);
        Statement n{{s.args[0]}, {}};
        auto b = name_block(n, kFilterWords - kNameWords);
        set32(b[2], 0, kind_value);
        std::copy(mask.begin(), mask.end(), reinterpret_cast<unsigned char*>(b.data() + 3));
        add(kind::kLayerFilter, 1, b, s);
        if (for_view) set32(block(record(m, current(ges::kView, "view")))[10], 0, last_);
        else m.set_g(ges::kFilter, last_);
    } else if (verb == "current") {
        // What is in use where the statements that make the elements leave something else.
        no_attributes(s, {});
        const bool for_view = s.args.size() == 3 && s.args[0] == "filter" && s.args[2] == "view";
        if (s.args.size() < 2 || (s.args.size() == 3 && !for_view) || s.args.size() > 3 ||
            (s.args[0] != "view" && s.args[0] != "filter"))
            throw Failure{"current takes view V, filter F or filter F view"};
        const int e = static_cast<int>(integer(s.args[1], 0, INT32_MAX));
        if (s.args[0] == "view") {
            if (e && !is_kind(m, e, kind::kView)) throw Failure{"element " + s.args[1] + " is not a view"};
            m.set_g(ges::kView, e);
        } else {
            if (e && !is_kind(m, e, kind::kLayerFilter)) throw Failure{"element " + s.args[1] + " is not a layer filter"};
            if (for_view) set32(block(record(m, current(ges::kView, "view")))[10], 0, e);
            else m.set_g(ges::kFilter, e);
        }
    } else if (verb == "param") {
        const int owner = take_attr(s, "owner", 0, 1, INT32_MAX);
        no_attributes(s, {});
        if (owner && !record(m, owner)) throw Failure{"element " + std::to_string(owner) + " does not exist"};
        if (s.args.size() < 2) throw Failure{"param takes a name, a kind and values"};
        // A quoted name may hold blanks, quotes and an @.
        const std::string name = s.args[0].starts_with('"') ? s.args[0].substr(1) : s.args[0];
        // A blank name is stored as no name, which no statement can give back.
        if (host::rtrim(name).empty() || name.size() > 8)
            throw Failure{"parameter name of 1 to 8 characters expected"};
        const std::string& k = s.args[1];
        int code = 0, n = 0;
        std::vector<unsigned char> bytes;
        if (k == "int") {
            code = 4;
            for (std::size_t i = 2; i < s.args.size(); ++i) {
                const auto v = static_cast<std::int32_t>(integer(s.args[i], INT32_MIN, INT32_MAX));
                bytes.resize(bytes.size() + 4);
                std::memcpy(bytes.data() + bytes.size() - 4, &v, 4);
            }
            n = static_cast<int>(s.args.size() - 2);
        } else if (k == "real") {
            code = 8;
            for (std::size_t i = 2; i < s.args.size(); ++i) {
                const double v = real(s.args[i]);
                bytes.resize(bytes.size() + 8);
                std::memcpy(bytes.data() + bytes.size() - 8, &v, 8);
            }
            n = static_cast<int>(s.args.size() - 2);
        } else if (k == "text") {
            if (s.args.size() < 3) throw Failure{"a text parameter needs its length"};
            const auto len = static_cast<std::size_t>(integer(s.args[2], 1, kMaxParameterText));
            code = 10 + static_cast<int>(len);
            for (std::size_t i = 3; i < s.args.size(); ++i) {
                const std::string& t = s.args[i];
                if (t.empty() || t[0] != '"') throw Failure{"text values are written in double quotes"};
                std::string v = t.substr(1);
                if (v.size() > len) throw Failure{"text longer than " + std::to_string(len)};
                v.resize(len, ' ');
                bytes.insert(bytes.end(), v.begin(), v.end());
            }
            n = static_cast<int>(s.args.size() - 3);
        } else {
            throw Failure{"parameter kind int, real or text expected"};
        }
        if (n > kMaxParameterValues) throw Failure{"too many values"};
        if (find_parameter(m, name, owner)) throw Failure{"parameter " + name + " set twice"};
        if (const int code_out = set_parameter(m, name, code, n, bytes.data(), owner))
            throw Failure{code_out == err::kModelFull ? "the model is full" : "parameter refused"};
    } else if (verb == "point" || verb == "dpoint") {
        const bool space = verb == "point";
        count(s, space ? 3 : 2, verb);
        const auto v = reals(s);
        int e = 0;
        const int code = space ? make_point(m, v.data(), &e) : make_draw_point(m, v.data(), &e);
        done(code, e, s);
    } else if (verb == "line" || verb == "dline") {
        const bool space = verb == "line";
        count(s, space ? 6 : 4, verb);
        const auto v = reals(s);
        const int f1 = take_attr(s, "start", 1, 0, 1), f2 = take_attr(s, "end", 1, 0, 1);
        int e = 0;
        const std::size_t d = space ? 3 : 2;
        const int code = space ? make_line(m, v.data(), f1, v.data() + d, f2, &e)
                               : make_draw_line(m, v.data(), f1, v.data() + d, f2, &e);
        done(code, e, s);
    } else if (verb == "text" || verb == "dimension") {
        count(s, verb == "text" ? 4 : 3, verb);
        int e = 0, ier = 0, made = 0;
        if (verb == "text") {
            if (s.args.back().empty() || s.args.back()[0] != '"') throw Failure{"the text is written in double quotes"};
            const std::string line = s.args.back().substr(1);
            if (line.size() > kMaxLineChars)
                throw Failure{"text longer than " + std::to_string(kMaxLineChars) + " characters"};
            s.args.pop_back();
            const auto v = reals(s);
            static const int plain = 1, dir[2] = {0, 5};
            const int length = static_cast<int>(line.size());
            made = make_text(m, &plain, dir, &v[2], v.data(), &length, line.data(), &e, &ier, line.size());
        } else {
            const int line = static_cast<int>(integer(s.args[0], 1, INT32_MAX));
            s.args.erase(s.args.begin());
            const auto v = reals(s);
            made = make_line_dimension(m, v.data(), line, &e, &ier);
        }
        // The host's refusal says what was wrong; it is not left pending for the caller.
        if (made) {
            std::string why = error_message(ier);
            guerjo();
            throw Failure{why};
        }
        done(0, e, s);
    } else if (verb == "linestring") {
        if (s.args.size() % 2 != 0) throw Failure{"linestring takes pairs of coordinates"};
        const std::size_t n = s.args.size() / 2;
        if (n > 32767) throw Failure{"more than 32767 points"};
        std::vector<Word> b(1 + 2 * n);
        set16(b[0], 0, static_cast<std::int16_t>(n));
        const auto v = reals(s);
        const double dim = m.gr(ges::kDimension);
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (std::fabs(v[i]) > dim) throw Failure{"a coordinate lies outside the model dimension"};
            set_real(b[1 + i], v[i]);
        }
        add(kind::kLineString, 1, b, s);
    } else if (verb == "dcurve" || verb == "curve") {
        const bool space = verb == "curve";
        Cursor c(s.args);
        Curve cv;
        cv.iarc1 = static_cast<int>(c.int_value(-kMaxCount, kMaxCount));
        cv.iarc2 = static_cast<int>(c.int_value(-kMaxCount, kMaxCount));
        cv.w1 = c.real_value();
        cv.w2 = c.real_value();
        if (!c.at("arc")) throw Failure{"a curve needs an arc"};
        while (!c.done()) {
            c.expect("arc");
            CurveArc a;
            a.ntab = static_cast<int>(c.int_value(-kMaxCount, kMaxCount));
            a.np = static_cast<int>(c.int_value(-kMaxCount, kMaxCount));
            const auto v = c.reals_run();
            const std::size_t dim = space ? 3 : 2;
            if (v.empty() || v.size() % dim != 0) throw Failure{"an arc needs points of " + std::to_string(dim) + " coordinates"};
            if (v.size() / dim > kMaxCount) throw Failure{"more than 32767 points in an arc"};
            a.x.reserve(v.size() / dim);
            a.y.reserve(v.size() / dim);
            if (space) a.z.reserve(v.size() / dim);
            for (std::size_t i = 0; i < v.size(); i += dim) {
                inside_dimension(v[i], v[i + 1], space ? v[i + 2] : 0.0);
                a.x.push_back(v[i]);
                a.y.push_back(v[i + 1]);
                if (space) a.z.push_back(v[i + 2]);
            }
            c.expect("vol");
            if (space)
                for (auto& w : a.vol3) w = static_cast<std::int32_t>(c.int_value(INT32_MIN, INT32_MAX));
            else
                for (auto& w : a.vol2) w = c.single_value();
            cv.arcs.push_back(std::move(a));
            if (cv.arcs.size() > kMaxCount) throw Failure{"more than 32767 arcs"};
        }
        add(space ? kind::kCurve : kind::kDrawCurve, 1, curve_block(cv, space), s);
    } else if (verb == "shape") {
        const int form = take_attr(s, "form", 1, 1, 3);
        Cursor c(s.args);
        Shape sh;
        sh.topology = take_attr(s, "topology", 0, -kMaxCount, kMaxCount);
        const int pattern = take_attr(s, "pattern", 0, 0, INT32_MAX);
        sh.txt[0] = c.real_value();
        sh.txt[1] = c.real_value();
        while (c.at("polygon")) {
            c.expect("polygon");
            ShapePolygon p;
            p.orient = static_cast<int>(c.int_value(-kMaxCount, kMaxCount));
            const auto v = c.reals_run();
            if (v.size() % 2 != 0) throw Failure{"a polygon takes pairs of coordinates"};
            if (v.size() / 2 > kMaxCount) throw Failure{"more than 32767 points in a polygon"};
            for (std::size_t i = 0; i < v.size(); i += 2) {
                inside_dimension(v[i], v[i + 1], 0.0);
                p.points.push_back({v[i], v[i + 1]});
            }
            sh.polygons.push_back(std::move(p));
        }
        if (sh.polygons.empty() || sh.polygons.size() > kMaxCount) throw Failure{"a shape takes 1 to 32767 polygons"};
        const auto npol = static_cast<long long>(sh.polygons.size());
        while (c.at("material")) {
            c.expect("material");
            ShapeMaterial m2;
            m2.material = static_cast<int>(c.int_value(-kMaxCount, kMaxCount));
            m2.pattern = static_cast<int>(c.int_value(-kMaxCount, kMaxCount));
            while (c.at("domain")) {
                c.expect("domain");
                std::vector<int> d;
                while (!c.done() && !c.at("domain") && !c.at("material"))
                    d.push_back(static_cast<int>(c.int_value(1, npol)));
                if (d.empty() || d.size() > kMaxCount) throw Failure{"a domain lists 1 to 32767 polygons"};
                m2.domains.push_back(std::move(d));
            }
            if (m2.domains.size() > kMaxCount) throw Failure{"more than 32767 domains"};
            sh.materials.push_back(std::move(m2));
        }
        if (sh.materials.size() > kMaxCount) throw Failure{"more than 32767 materials"};
        if (!c.done()) c.expect("material");
        if (pattern && !is_kind(m, pattern, kind::kPattern)) throw Failure{"pattern= names no pattern"};
        add(kind::kShape, form, shape_block(sh), s);
        shape_ = last_;
        if (pattern && set_shape_pattern(m, shape_, pattern)) throw Failure{"the model is full"};
    } else if (verb == "hatching") {
        no_attributes(s, {});
        if (!shape_) throw Failure{"hatching without a shape"};
        if (s.args.empty()) throw Failure{"hatching takes a colour and segments"};
        const int colour = static_cast<int>(integer(s.args[0], INT32_MIN, INT32_MAX));
        s.args.erase(s.args.begin());
        const auto v = reals(s);
        if (v.empty()) throw Failure{"hatching takes a colour and segments"};
        if (v.size() % 4 != 0) throw Failure{"a hatching segment takes four coordinates"};
        std::vector<Word> b(2 + v.size());
        set32(b[0], 0, static_cast<int>(v.size() / 4));
        set32(b[0], 4, colour);
        for (std::size_t i = 0; i < v.size(); ++i) set_real(b[2 + i], v[i]);
        int e = 0;
        if (add_element_in(m, kind::kHatching, 1, b, static_cast<int>(m.g(ges::kWorkspace)), shape_, &e))
            throw Failure{"the model is full"};
    } else if (verb == "solid") {
        const int type = take_attr(s, "type", kind::kGraphicPrimitive, 16, kind::kGraphicPrimitive);
        const int form = take_attr(s, "form", 1, 1, 3);
        if (type != 16 && type != 17 && type != kind::kGraphicPrimitive)
            throw Failure{"a solid is of type 16, 17 or 64"};
        Cursor c(s.args);
        Solid so;
        const auto v = c.reals_run();
        if (v.size() % 3 != 0 || v.size() / 3 > kMaxCount) throw Failure{"a solid takes up to 32767 vertices of 3 coordinates"};
        for (std::size_t i = 0; i < v.size(); i += 3) {
            inside_dimension(v[i], v[i + 1], v[i + 2]);
            so.vertices.push_back({v[i], v[i + 1], v[i + 2]});
        }
        const auto nv = static_cast<long long>(so.vertices.size());
        while (!c.done()) {
            c.expect("face");
            SolidFace f;
            f.normal = {c.real_value(), c.real_value(), c.real_value()};
            while (c.at("contour")) {
                c.expect("contour");
                std::vector<int> k;
                while (!c.done() && !c.at("contour") && !c.at("face"))
                    k.push_back(static_cast<int>(c.int_value(1, nv)));
                if (k.empty() || k.size() > kMaxCount) throw Failure{"a contour lists 1 to 32767 vertices"};
                f.contours.push_back(std::move(k));
            }
            if (f.contours.empty() || f.contours.size() > kMaxCount) throw Failure{"a face takes 1 to 32767 contours"};
            so.faces.push_back(std::move(f));
        }
        if (so.faces.size() > kMaxCount) throw Failure{"more than 32767 faces"};
        add(type, form, solid_block(so), s);
    } else if (verb == "plane" || verb == "surface") {
        count(s, 9, verb);
        const auto v = reals(s);
        inside_dimension(v[0], v[1], v[2]);
        const PlaneAxes axes = spanning(v);
        int e = 0;
        const int code = verb == "plane" ? make_plane(m, axes, &e) : make_planar_surface(m, axes, &e);
        done(code, e, s);
    } else if (verb == "cylinder") {
        cylinder_statement(s);
    } else if (verb == "face") {
        if (s.args.size() < 2) throw Failure{"face takes its basis and its boundary curves"};
        const int basis = element_of(s.args[0], {kind::kPlane, kind::kSurface}, "a plane or surface");
        std::vector<int> boundary;
        for (std::size_t i = 1; i < s.args.size(); ++i)
            boundary.push_back(element_of(s.args[i], {kind::kLine, kind::kCircle, kind::kCurve, kind::kEllipse},
                                          "a line, circle, ellipse or curve"));
        int e = 0;
        const int code = make_face(m, basis, boundary, &e);
        done(code, e, s);
    } else if (verb == "skin") {
        const bool closed = !s.args.empty() && s.args.back() == "closed";
        if (closed) s.args.pop_back();
        if (s.args.empty()) throw Failure{"skin takes its faces"};
        std::vector<int> faces, senses;
        for (const std::string& a : s.args) {
            const bool over = a.starts_with('-');
            faces.push_back(element_of(over ? a.substr(1) : a, {kind::kFace}, "a face"));
            senses.push_back(over ? -1 : 1);
        }
        int e = 0;
        const int code = make_skin(m, faces, senses, closed, &e);
        done(code, e, s);
    } else if (verb == "patches") {
        patches_statement(s);
    } else if (verb == "class" || verb == "object" || verb == "value" || verb == "link") {
        object_statement(word, s);
    } else if (verb == "graphic" || verb == "segment" || verb == "connection" || verb == "sizes" ||
               verb == "represent" || verb == "extraction" || verb == "discipline") {
        plant_statement(word, s);
    } else if (verb == "leader") {
        if (s.args.size() < 5 || s.args.size() % 2 == 0)
            throw Failure{"leader takes a text and two or more points"};
        const int text = element_of(s.args[0], {kind::kAnnotation}, "a text");
        s.args.erase(s.args.begin());
        const auto v = reals(s);
        no_attributes(s, {});
        if (const int code = attach_leader(m, text, v))
            throw Failure{code == err::kWrongKind ? "element " + std::to_string(text) + " is not a text"
                          : code == err::kOutsideDimension ? "a coordinate lies outside the model dimension"
                                                           : "a leader takes 2 to 500 points"};
    } else if (verb == "tolerance" || verb == "roughness") {
        const bool tolerance = verb == "tolerance";
        if (tolerance ? s.args.size() < 4 : s.args.size() != 8)
            throw Failure{tolerance ? "tolerance takes a point, an angle, a symbol code and values"
                                    : "roughness takes a point, an angle, a code letter and four texts"};
        const double x = real(s.args[0]), y = real(s.args[1]), angle = real(s.args[2]);
        std::vector<std::string> texts;
        for (std::size_t i = tolerance ? 4 : 3; i < s.args.size(); ++i) {
            if (!s.args[i].starts_with('"')) throw Failure{"the texts are written in double quotes"};
            texts.push_back(s.args[i].substr(1));
        }
        if (!tolerance && texts[0].size() > 0 && (texts[0].size() > 1 || texts[0][0] < 'A' || texts[0][0] > 'K'))
            throw Failure{"the code letter is one of A to K"};
        int e = 0, code = 0;
        if (tolerance)
            code = make_tolerance(m, x, y, angle, static_cast<int>(integer(s.args[3], 1, 21)), texts, &e);
        else
            code = make_roughness(m, x, y, angle, std::span<const std::string, 5>(texts.data(), 5), &e);
        if (code == err::kBadValue)
            throw Failure{tolerance ? "no tolerance symbol of that code, or a value over 255 characters"
                                    : "an empty code letter or a text over " + std::to_string(kMaxLineChars) +
                                          " characters"};
        done(code, e, s);
    } else if (verb == "arrow") {
        count(s, 12, verb);
        const auto v = reals(s);
        Arrow a;
        a.vecpt = {v[0], v[1]};
        a.vecang = v[2];
        a.veclen = v[3];
        a.tail = {v[4], v[5]};
        a.head = {v[6], v[7]};
        a.scale = v[8];
        a.head_type = static_cast<int>(integer(s.args[9], INT32_MIN, INT32_MAX));
        a.link = static_cast<int>(integer(s.args[10], INT32_MIN, INT32_MAX));
        a.position = static_cast<int>(integer(s.args[11], INT32_MIN, INT32_MAX));
        inside_dimension(v[0], v[1], 0.0);
        inside_dimension(v[4], v[5], 0.0);
        inside_dimension(v[6], v[7], 0.0);
        add(kind::kArrow, 1, arrow_block(a), s);
    } else if (verb == "arrowstyle") {
        count(s, 3, verb);
        no_attributes(s, {});
        m.set_g(ges::kArrowDisplay, integer(s.args[0], INT32_MIN, INT32_MAX));
        m.set_gr(ges::kArrowDisplay + 1, real(s.args[1]));
        m.set_gr(ges::kArrowDisplay + 2, real(s.args[2]));
    } else if (verb == "project") {
        count(s, 1, verb);
        no_attributes(s, {});
        Word w{};
        set_int(w, integer(s.args[0], 1, INT32_MAX));
        add(kind::kProjectEntity, 1, std::span<const Word>(&w, 1), s);
        m.set_g(ges::kProject, last_);
    } else if (verb == "colourmode") {
        count(s, 1, verb);
        no_attributes(s, {});
        m.set_g(ges::kColourMode, integer(s.args[0], INT32_MIN, INT32_MAX));
    } else if (verb == "element") {
        if (s.args.empty()) throw Failure{"element takes TYPE:FORM and its data words"};
        const auto tf = fields(s.args[0], ':');
        if (tf.size() != 2) throw Failure{"\"" + s.args[0] + "\" is not TYPE:FORM"};
        const int type = static_cast<int>(integer(tf[0], 1, 32767));
        const int form = static_cast<int>(integer(tf[1], 0, 32767));
        if (type == kind::kWorkspace || type == kind::kDraft || type == kind::kSet ||
            type == kind::kView || type == kind::kParameter ||
            (type == kind::kPlane && form == kind::kBplaneForm))
            throw Failure{"type " + s.args[0] + " is made by its own statement"};
        std::vector<Word> b;
        b.reserve(s.args.size() - 1);
        for (std::size_t i = 1; i < s.args.size(); ++i) b.push_back(data_word(s.args[i]));
        Header h;
        h.type = type;
        h.form = form;
        if (std::string fault = block_fault(h, b); !fault.empty()) throw Failure{fault};
        if (const int owner = take_attr(s, "owner", 0, 1, INT32_MAX)) {
            if (!record(m, owner)) throw Failure{"element " + std::to_string(owner) + " does not exist"};
            int e = 0;
            const int code = add_element_in(m, type, form, b, static_cast<int>(m.g(ges::kWorkspace)), owner, &e);
            done(code, e, s);
        } else {
            add(type, form, b, s);
        }
    } else if (verb == "erased") {
        count(s, 0, verb);
        no_attributes(s, {});
        int e = 0;
        const Word none[3] = {};
        if (add_element(m, kind::kPoint, 1, none, &e)) throw Failure{"the model is full"};
        erase_element(m, e);
    } else {
        for (const Fixed& f : kFixed)
            if (verb == f.word) {
                count(s, f.reals, verb);
                const auto v = reals(s);
                fixed_geometry(f, v);
                std::vector<Word> b;
                b.reserve(v.size());
                for (double x : v) b.push_back(real_word(x));
                add(f.type, 1, b, s);
                return;
            }
        throw Failure{"unknown statement \"" + word + "\""};
    }
}

}  // namespace

std::unique_ptr<Model> build(std::string_view text, std::string* why) {
    Builder b(make_model(100000.0, 1.0, true));
    std::size_t line_no = 0, pos = 0;
    bool first = true;
    // One statement's words, kept from line to line.
    std::vector<std::string> words;
    words.reserve(16);
    std::string verb;
    Statement s;
    while (pos <= text.size()) {
        const std::size_t nl = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++line_no;
        try {
            if (b.quick(line)) {
                first = false;
                if (nl == text.size()) break;
                continue;
            }
            split(line, words);
            if (words.empty()) {
                if (nl == text.size()) break;
                continue;
            }
            std::string label;
            if (words[0].size() > 1 && words[0].back() == ':' && words[0][0] != '"') {
                label = words[0].substr(0, words[0].size() - 1);
                if (!Builder::label_name(label)) throw Failure{"\"" + label + "\" is no label name"};
                if (b.labelled(label)) throw Failure{"label " + label + " given twice"};
                words.erase(words.begin());
                if (words.empty()) throw Failure{"label " + label + " labels no statement"};
            }
            if (std::find(line.begin(), line.end(), '@') != line.end()) b.resolve_labels(words);
            verb = words[0];
            parse(words, s);
            const int before = b.last();
            b.statement(verb, s, first);
            if (!label.empty()) b.bind_label(label, before);
            first = false;
        } catch (const Failure& f) {
            if (why) *why = "line " + std::to_string(line_no) + ": " + f.what;
            return nullptr;
        }
        if (nl == text.size()) break;
    }
    auto m = b.take();
    if (std::string bad = check(*m); !bad.empty()) {
        if (why) *why = "the model does not hold together: " + bad;
        return nullptr;
    }
    return m;
}

std::optional<std::vector<std::string>> description_words(std::string_view line, std::string* why) {
    try {
        std::vector<std::string> words;
        split(line, words);
        return words;
    } catch (const Failure& f) {
        if (why) *why = f.what;
        return std::nullopt;
    }
}

// ---- Listing -----------------------------------------------------------------------------------

namespace {

std::string num(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string hex(const Word& w) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "x:%016llx", static_cast<unsigned long long>(get_int(w)));
    return buf;
}

std::string reals_of(std::span<const Word> b) {
    std::string s;
    for (const Word& w : b) s += " " + num(get_real(w));
    return s;
}

// Reads a data block within its bounds; a block that ends too early is shown in hexadecimal.
struct Overrun {};
class BlockReader {
  public:
    explicit BlockReader(std::span<const Word> b) : b_(b) {}
    const Word& word(std::size_t i) const {
        if (i >= b_.size()) throw Overrun{};
        return b_[i];
    }
    int s16(std::size_t i, std::size_t byte) const { return get16(word(i), byte); }
    std::string r(std::size_t i) const { return num(get_real(word(i))); }
    std::size_t size() const { return b_.size(); }

  private:
    std::span<const Word> b_;
};

// 2-byte values four to a word from slot 0 of word w on.
class ShortReader {
  public:
    ShortReader(const BlockReader& r, std::size_t w) : r_(r), w_(w) {}
    int next() {
        const int v = r_.s16(w_, 2 * slot_);
        if (++slot_ == 4) slot_ = 0, ++w_;
        return v;
    }
    std::size_t end() const { return slot_ ? w_ + 1 : w_; }

  private:
    const BlockReader& r_;
    std::size_t w_, slot_ = 0;
};

std::string shape_text(const BlockReader& r) {
    const int npol = r.s16(0, 0);
    std::string s = r.r(1) + " " + r.r(2);
    std::size_t w = 4;
    for (int p = 0; p < npol; ++p) {
        const int n = r.s16(w, 0);
        s += " polygon " + std::to_string(r.s16(w, 4));
        ++w;
        for (int i = 0; i < 2 * n; ++i) s += " " + r.r(w++);
    }
    const int nmat = r.s16(w, 0);
    const std::string topology = std::to_string(r.s16(w, 6));
    ++w;
    for (int m = 0; m < nmat; ++m) {
        const int ndom = r.s16(w, 0);
        s += " material " + std::to_string(r.s16(w, 2)) + " " + std::to_string(r.s16(w, 6));
        w += 2;
        for (int d = 0; d < ndom; ++d) {
            ShortReader sh(r, w);
            const int n = sh.next();
            s += " domain";
            for (int i = 0; i < n; ++i) s += " " + std::to_string(sh.next());
            w = sh.end();
        }
    }
    if (w != r.size()) throw Overrun{};
    return s + " topology=" + topology;
}

std::string curve_text(const BlockReader& r, bool space) {
    std::string s = std::to_string(r.s16(0, 0)) + " " + std::to_string(r.s16(0, 2)) + " " + r.r(1) + " " + r.r(2);
    const int narc = r.s16(3, 0);
    std::size_t w = 4;
    for (int a = 0; a < narc; ++a) {
        const int ndeg = r.s16(w, 2);
        s += " arc " + std::to_string(r.s16(w, 0)) + " " + std::to_string(r.s16(w, 4));
        ++w;
        const std::size_t dim = space ? 3 : 2;
        for (int i = 0; i < ndeg; ++i)
            for (std::size_t k = 0; k < dim; ++k) s += " " + r.r(w + k * static_cast<std::size_t>(ndeg) + static_cast<std::size_t>(i));
        w += dim * static_cast<std::size_t>(std::max(ndeg, 0));
        s += " vol";
        for (std::size_t k = 0; k < dim; ++k)
            for (std::size_t b = 0; b < 8; b += 4) {
                const std::int32_t v = get32(r.word(w + k), b);
                s += " " + (space ? std::to_string(v) : num(std::bit_cast<float>(v)));
            }
        w += dim;
    }
    if (w != r.size()) throw Overrun{};
    return s;
}

std::string solid_text(const BlockReader& r) {
    const int nv = r.s16(0, 0), nf = r.s16(0, 2);
    std::string s;
    std::size_t w = 1;
    for (int i = 0; i < 3 * nv; ++i) s += (s.empty() ? "" : " ") + r.r(w++);
    for (int f = 0; f < nf; ++f) {
        const int nc = r.s16(w, 0);
        s += " face " + r.r(w + 1) + " " + r.r(w + 2) + " " + r.r(w + 3);
        ShortReader sh(r, w + 4);
        for (int c = 0; c < nc; ++c) {
            const int n = sh.next();
            s += " contour";
            for (int i = 0; i < n; ++i) s += " " + std::to_string(sh.next());
        }
        w = sh.end();
    }
    if (w != r.size()) throw Overrun{};
    return s;
}

// A surface of patches as its statement gives it; empty when its record is damaged.
std::string patches_text(std::span<const Word> b) {
    int nu = 0, nv = 0;
    if (!kernel::record_patches_fit(b.data(), b.size()) || !kernel::record_counts(b.data(), b.size(), nu, nv)) return {};
    std::string s = " " + std::to_string(nu) + " " + std::to_string(nv);
    for (int iv = 1; iv <= nv; ++iv)
        for (int iu = 1; iu <= nu; ++iu) {
            const std::size_t at = kernel::patch_place(b.data(), b.size(), iu, iv);
            const Word& h = b[at - 1];
            const int f2 = get16(h, 2), f3 = get16(h, 4);
            s += " patch " + std::to_string(f2) + " " + std::to_string(f3) + " " + std::to_string(get16(h, 6)) + " " +
                 std::to_string(get16(b[at], 0));
            const std::size_t m = std::size_t(f2) * std::size_t(f3), first = at - 1 + kernel::kPatchHeadWords;
            for (std::size_t i = 0; i < m; ++i)
                for (std::size_t k = 0; k < 3; ++k) s += " " + num(get_real(b[first + k * m + i]));
        }
    return s;
}

std::string arrow_text(const BlockReader& r) {
    if (r.size() != kArrowWords) throw Overrun{};
    return r.r(0) + " " + r.r(1) + " " + r.r(2) + " " + r.r(3) + " " + r.r(4) + " " + r.r(5) + " " + r.r(6) +
           " " + r.r(7) + " " + r.r(8) + " " + std::to_string(get32(r.word(9), 0)) + " " +
           std::to_string(get32(r.word(9), 4)) + " " + std::to_string(get32(r.word(10), 0));
}

bool is_solid(int type) { return type == 16 || type == 17 || type == kind::kGraphicPrimitive; }

const char* kind_name(int type, int form) {
    for (const Fixed& f : kFixed)
        if (f.type == type) return f.word;
    if (is_solid(type)) return "solid";
    switch (type) {
        case kind::kCurve: return "curve";
        case kind::kDrawCurve: return "dcurve";
        case kind::kShape: return "shape";
        case kind::kArrow: return "arrow";
        case kind::kPoint: return "point";
        case kind::kLine: return "line";
        case kind::kDrawPoint: return "dpoint";
        case kind::kDrawLine: return "dline";
        case kind::kLineString: return "linestring";
        case kind::kSurface:
            return form == kind::kPlanarForm      ? "surface"
                   : form == kind::kCylinderForm ? "cylinder"
                   : form == kernel::kPatchForm  ? "patches"
                                                 : "element";
        case kind::kFace: return "face";
        case kind::kSkin: return "skin";
        case objects::kObjectType: return "object";
        case kind::kWorkspace: return form == kind::kMasterForm ? "master" : "detail";
        case kind::kDraft: return "draft";
        case kind::kSet: return "set";
        case kind::kSymbol: return "symbol";
        case kind::kSymbolOccurrence: return "occurrence";
        case kind::kView: return "view";
        case kind::kLayerFilter: return "filter";
        case kind::kParameter: return "param";
        case kind::kPattern: return "pattern";
        case kind::kShapePattern: return "shapepattern";
        case kind::kColourAssignment: return "colour";
        case kind::kPlane: return form == kind::kBplaneForm ? "bplane" : form == kind::kPlanarForm ? "plane" : "element";
        default: return "element";
    }
}

// A generated graphic element's kind and points, when the block is laid out as one: its kind's
// name in the first word, then points of three reals (a solid's block begins otherwise).
std::optional<std::string> graphic_text(const Header& h, std::span<const Word> b) {
    if (h.type != kind::kGraphicPrimitive || h.form != 1 || b.empty() || (b.size() - 1) % 3 != 0) return std::nullopt;
    const std::string kind = get_text(b.first(1), 8);
    const bool named = std::all_of(kind.begin(), kind.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ' ';
    });
    if (!named || kind[0] == ' ') return std::nullopt;
    std::string out = " " + std::string(host::rtrim(kind)) + " points";
    for (std::size_t i = 1; i < b.size(); i += 3) out += " (" + num(get_real(b[i])) + " " + num(get_real(b[i + 1])) + " " + num(get_real(b[i + 2])) + ")";
    return out;
}

std::string data_text(const Header& h, std::span<const Word> b) {
    if (auto g = graphic_text(h, b)) return *g;
    const auto name = [&b] { return " " + get_text(b.first(std::min<std::size_t>(b.size(), kNameWords)), 16); };
    switch (h.type) {
        case kind::kWorkspace:
        case kind::kDraft:
        case kind::kSet:
            return name();
        case kind::kSymbol: {
            const int detail = symbol_detail(b);
            return name() + (detail ? " detail " + std::to_string(detail) : "");
        }
        case kind::kSymbolOccurrence:
            return " symbol " + std::to_string(get32(b[0], 0)) + " placement" + reals_of(b.subspan(1, 6));
        case kind::kView:
            return " plane " + std::to_string(get32(b[0], 0)) + " set " + std::to_string(get32(b[0], 4)) +
                   " angle " + num(get_real(b[1])) + " scale " + num(get_real(b[2])) + " origin " +
                   num(get_real(b[3])) + " " + num(get_real(b[4])) + " mirror " +
                   std::to_string(get32(b[5], 0)) + " flag " + std::to_string(get32(b[5], 4)) +
                   " window" + reals_of(b.subspan(6, 4)) + " filter " + std::to_string(get32(b[10], 0));
        case kind::kLayerFilter: {
            std::string s = name() + " kind " + std::to_string(get32(b[2], 0)) + " layers";
            const auto* mask = reinterpret_cast<const unsigned char*>(b.data() + 3);
            bool any = false;
            for (int l = 0; l < 256; ++l)
                if (mask[l]) {
                    s += (any ? "," : " ") + std::to_string(l);
                    any = true;
                }
            return any ? s : s + " none";
        }
        case kind::kParameter: {
            const int code = get32(b[1], 0), n = get32(b[1], 4);
            std::string s = " " + get_text(b.first(1), 8) + " size " + std::to_string(code) + " count " +
                            std::to_string(n) + ":";
            for (const Word& w : b.subspan(2)) s += " " + hex(w);
            return s;
        }
        case kind::kPattern:
            return name() + " kind " + std::to_string(get32(b[2], 0)) + " colour " + std::to_string(get32(b[2], 4)) +
                   " spacing " + num(get_real(b[3]));
        case kind::kShapePattern:
            // The pattern record of a shape: its host pattern, size and two unit values.
            return " pattern " + std::to_string(get32(b[0], 0)) + " size " + num(get_real(b[1])) + " units" +
                   reals_of(b.subspan(2, 2));
        case kind::kColourAssignment:
            return " logical " + std::to_string(get32(b[0], 0)) + " group " + std::to_string(get32(b[0], 4)) +
                   " mode " + std::to_string(get32(b[1], 0)) + " colour " + std::to_string(get32(b[1], 4));
        case kind::kLineString: {
            if (b.empty()) break;
            const int n = get16(b[0], 0);
            std::string s = " points " + std::to_string(n) + ":";
            return s + reals_of(b.subspan(1));
        }
        default:
            break;
    }
    if (h.type == kind::kPlane && h.form == kind::kBplaneForm)
        return reals_of(b.first(9)) + " state " + std::to_string(get32(b[9], 0));
    if (PlaneAxes a; (h.type == kind::kPlane || h.type == kind::kSurface) && h.form == kind::kPlanarForm &&
                     b.size() == 9 && plane_axes_of(b, a)) {
        const auto three = [](const std::array<double, 3>& p) { return " " + num(p[0]) + " " + num(p[1]) + " " + num(p[2]); };
        return " origin" + three(a.origin) + " u" + three(a.u) + " v" + three(a.v);
    }
    if (h.type == kind::kSurface && h.form == kind::kCylinderForm && b.size() == kind::kCylinderWords)
        return " centre" + reals_of(b.first(3)) + " axis" + reals_of(b.subspan(3, 3)) + " reference" +
               reals_of(b.subspan(6, 3)) + " radius " + num(get_real(b[9])) + " height " + num(get_real(b[10]));
    if (h.type == kind::kSurface && h.form == kernel::kPatchForm)
        if (std::string s = patches_text(b); !s.empty()) return s;
    if (h.type == kind::kFace && h.form == kind::kPlanarForm && !b.empty() && get32(b[0], 4) >= 0 &&
        static_cast<std::size_t>(get32(b[0], 4)) == b.size() - 1) {
        std::string s = " basis " + std::to_string(get32(b[0], 0)) + " boundary";
        for (std::size_t i = 1; i < b.size(); ++i) s += " " + std::to_string(get32(b[i], 0));
        return s;
    }
    if (h.type == kind::kSkin && member_list_fits(b, 0)) {
        std::string s = " faces";
        for (std::size_t i = 1; i <= static_cast<std::size_t>(get32(b[0], 0)); ++i)
            s += " " + std::string(get32(b[i], 4) < 0 ? "-" : "") + std::to_string(get32(b[i], 0));
        return s + (get32(b[0], 4) ? " closed" : " open");
    }
    const bool reals = h.type == kind::kPoint || h.type == kind::kLine || h.type == kind::kDrawPoint ||
                       h.type == kind::kDrawLine ||
                       std::any_of(std::begin(kFixed), std::end(kFixed), [&](const Fixed& f) { return f.type == h.type; });
    if (reals) return reals_of(b);
    try {
        const BlockReader r(b);
        if (h.type == kind::kShape) {
            // The shape's pattern word names its pattern record (0: none).
            const int pattern = b.size() > 3 ? get32(b[3], 0) : 0;
            return " " + shape_text(r) + (pattern ? " pattern=" + std::to_string(pattern) : "");
        }
        if (h.type == kind::kCurve || h.type == kind::kDrawCurve) return " " + curve_text(r, h.type == kind::kCurve);
        if (is_solid(h.type)) return " " + solid_text(r);
        if (h.type == kind::kArrow) return " " + arrow_text(r);
    } catch (const Overrun&) {
        // Not laid out as its kind: shown word by word.
    }
    std::string s;
    for (const Word& w : b) s += " " + hex(w);
    return s;
}

}  // namespace

namespace {

bool is_control(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

bool holds_control(std::string_view t) { return std::any_of(t.begin(), t.end(), is_control); }

// A listing line as it is shown: a control character that a name or a text holds (a zero byte
// would end the listing where it is shown) stands as \xHH.
void add_line(std::string& out, std::string_view line) {
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if (is_control(c)) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    out += '\n';
}

}  // namespace

std::string print(const Model& m) {
    std::string out = "model " + num(m.gr(ges::kDimension)) + " " + num(m.gr(ges::kUnit)) + "\n";
    out += "tolerances" + reals_of(std::span(m.ges).subspan(ges::kTolerances - 1, ges::kToleranceCount)) + "\n";
    out += "frame" + reals_of(std::span(m.ges).subspan(ges::kFrame - 1, 4)) + "\n";
    add_line(out, "standard " + get_text(std::span(m.ges).subspan(ges::kStandard - 1, 2), 16) + " axis " +
                      std::to_string(m.g(ges::kAxis)));
    out += "arrowstyle " + std::to_string(m.g(ges::kArrowDisplay)) + " " + num(m.gr(ges::kArrowDisplay + 1)) + " " +
           num(m.gr(ges::kArrowDisplay + 2)) + "\n";
    if (m.g(ges::kColourMode)) out += "colourmode " + std::to_string(m.g(ges::kColourMode)) + "\n";
    out += "current workspace " + std::to_string(m.g(ges::kWorkspace)) + " draft " +
           std::to_string(m.g(ges::kDraft)) + " view " + std::to_string(m.g(ges::kView)) + " plane " +
           std::to_string(m.g(ges::kBplane)) + " set " + std::to_string(m.g(ges::kSet)) + " layer " +
           std::to_string(m.g(ges::kLayer)) + " filter " + std::to_string(m.g(ges::kFilter)) + "\n";
    for (int e = 1; e <= m.elements(); ++e) {
        const Word* r = record(m, e);
        if (!r) {
            out += std::to_string(e) + " erased\n";
            continue;
        }
        const Header h = header(r);
        add_line(out, std::to_string(e) + " " + std::to_string(h.type) + ":" + std::to_string(h.form) + " " +
                          (graphic_text(h, block(r)) ? "graphic" : kind_name(h.type, h.form)) + " colour=" +
                          std::to_string(h.colour) + " linetype=" + std::to_string(h.line_type) + " layer=" +
                          std::to_string(h.layer) + " thickness=" + std::to_string(h.thickness) +
                          " show=" + ((h.state & kShow) ? "1" : "0") + " pick=" + ((h.state & kPick) ? "1" : "0") +
                          " in " + std::to_string(h.workspace) + "/" + std::to_string(h.owner) + " |" +
                          data_text(h, block(r)));
    }
    return out;
}

}  // namespace host::model

// ---- Description of a model --------------------------------------------------------------------

namespace host::model {

namespace {

// A description's words for one data word that no statement of its own reads: a real where the
// word holds one in the range of lengths and angles, else its two 4-byte integers. Both read back
// to the same bits.
std::string element_word(const Word& w) {
    const double v = get_real(w);
    if (v == 0.0 && !std::signbit(v)) return "0";
    if (std::isfinite(v) && std::fabs(v) > 1e-200 && std::fabs(v) < 1e200) return num(v);
    return "i:" + std::to_string(get32(w, 0)) + "," + std::to_string(get32(w, 4));
}

// A text as the reader takes it: in double quotes, a quote doubled.
std::string quoted(std::string_view t) {
    std::string s = "\"";
    for (const char c : t) {
        if (c == '"') s += '"';
        s += c;
    }
    return s + '"';
}

// A name as one word of a statement: quoted where it would not read back as it is.
std::string quoted_name(std::string_view n) {
    const bool plain = !n.empty() && n[0] != '"' && n[0] != '#' &&
                       std::none_of(n.begin(), n.end(),
                                    [](char c) { return c == ' ' || c == '@' || c == '=' || is_control(c); });
    return plain ? std::string(n) : quoted(n);
}

// The record of an erased element, which stays in the data area; nullptr for a number that
// never held one.
const Word* erased_record(const Model& m, int e) {
    if (e < 1 || static_cast<std::size_t>(e) > m.indexe.size()) return nullptr;
    const std::int64_t at = get_int(m.indexe[static_cast<std::size_t>(e) - 1]);
    if (at >= 0 || static_cast<std::size_t>(-at) + kHeaderWords - 1 > m.data.size()) return nullptr;
    return &m.data[static_cast<std::size_t>(-at) - 1];
}

std::string name_of(std::span<const Word> b) {
    return std::string(host::rtrim(get_text(b.first(std::min<std::size_t>(b.size(), kNameWords)), 16)));
}

class Describer {
  public:
    Describer(const Model& m, int slot) : m_(m), slot_(slot) {}
    std::string run();

  private:
    // The label of an element a later statement names.
    std::string ref(int e) {
        referred_.insert(e);
        return "@e" + std::to_string(e);
    }
    std::string attributes(const Header& h, bool layer_held) const;
    std::optional<std::string> statement(int e, const Header& h, std::span<const Word> b);
    std::string generic(const Header& h, std::span<const Word> b);
    std::string owner_of(const Header& h);
    std::optional<std::string> filter_statement(int e, const Header& h, std::span<const Word> b) const;

    std::string object_statement(int e);
    std::vector<std::string> object_values(int e);
    std::string state_note(int e) const;
    int own_run(int e);

    const Model& m_;
    int slot_;
    std::vector<std::string> classes_;  // declared, each after the class it is under
    std::set<int> referred_;
    std::set<int> generated_;  // elements a statement makes with another one (a text's parameters)
    std::set<int> left_out_;   // parameters written as a comment: nothing may name them
    std::set<int> reproduced_;  // erased numbers a statement leaves again as it makes its element
    std::map<int, std::vector<int>> run_;  // the erased records of each annotation's own run
    int last_view_ = 0;  // the view made last: the one a filter statement with "view" sets
    // What the statements printed so far leave in use when read: the general filter and each
    // view's filter.
    int general_ = 0;
    std::map<int, int> view_filters_;
};

std::string Describer::attributes(const Header& h, bool layer_held) const {
    std::string s;
    if (h.colour != 1) s += " colour=" + std::to_string(h.colour);
    if (h.line_type != 1) s += " linetype=" + std::to_string(h.line_type);
    if (!layer_held) s += " layer=" + std::to_string(h.layer);
    if (h.thickness != 1) s += " thickness=" + std::to_string(h.thickness);
    if (!(h.state & kShow)) s += " show=0";
    if (!(h.state & kPick)) s += " pick=0";
    return s;
}

std::string Describer::generic(const Header& h, std::span<const Word> b) {
    std::string s = "element " + std::to_string(h.type) + ":" + std::to_string(h.form);
    for (const Word& w : b) s += " " + element_word(w);
    return s + owner_of(h);
}

// The owner an element was made with where the statement would not give it that one: an
// annotation's components and state are its own records.
std::string Describer::owner_of(const Header& h) {
    const Word* r = h.owner > 0 ? record(m_, h.owner) : nullptr;
    if (!r) return {};
    const Header o = header(r);
    if (o.type == kind::kSet || o.type == kind::kDraft || (o.type == kind::kPlane && o.form == kind::kBplaneForm))
        return {};
    return " owner=" + ref(h.owner);
}

// A layer filter as the filter statement that makes the same words and leaves it where it is
// used: the general filter, the filter of the view made last before it, or one a later general
// filter, or a later filter of that view, replaces, or one used by neither (a current statement
// at the end sets what is in use). Nothing where the statement cannot (its name not one word, its
// words not the statement's).
std::optional<std::string> Describer::filter_statement(int e, const Header& h, std::span<const Word> b) const {
    if (b.size() != kFilterWords || !attributes(h, true).empty()) return std::nullopt;
    const std::string name = name_of(b);
    if (name.empty() || name.find_first_of(" \t\r\"#=@") != std::string::npos || holds_control(name))
        return std::nullopt;
    const int k = get32(b[2], 0);
    if (k < 0 || k > 3) return std::nullopt;
    const auto* mask = reinterpret_cast<const unsigned char*>(b.data() + 3);
    std::string layers;
    for (int l = 0; l < 256; ++l) {
        if (!mask[l]) continue;
        const int first = l;
        while (l + 1 < 256 && mask[l + 1]) ++l;
        layers += (layers.empty() ? "" : ",") + std::to_string(first) + (l > first ? "-" + std::to_string(l) : "");
    }
    std::vector<Word> again(kFilterWords);
    set_text(std::span(again).first(kNameWords), name);
    set32(again[2], 0, k);
    if (!layers.empty()) {
        const auto m = layer_list(layers);
        std::copy(m.begin(), m.end(), reinterpret_cast<unsigned char*>(again.data() + 3));
    }
    if (!std::equal(b.begin(), b.end(), again.begin())) return std::nullopt;
    std::string s = "filter " + name + " " + std::to_string(k) + (layers.empty() ? "" : " " + layers);
    const int general = static_cast<int>(m_.g(ges::kFilter));
    if (general == e) return s;
    // Read as the general filter, or the view's, until the one in use, later, is read.
    if (const Word* v = last_view_ ? record(m_, last_view_) : nullptr; v && get32(block(v)[10], 0) == e)
        return s + " view";
    if (general > e) return s;
    if (const Word* v = last_view_ ? record(m_, last_view_) : nullptr; v && get32(block(v)[10], 0) > e)
        return s + " view";
    // Used by neither: a current statement at the end gives the general filter back.
    return s;
}

// The statement that makes element e, without its attributes; nothing for an element another
// statement makes with its own.
std::optional<std::string> Describer::statement(int e, const Header& h, std::span<const Word> b) {
    if (generated_.count(h.owner) || generated_.count(e)) {
        generated_.insert(e);
        return std::nullopt;
    }
    const auto three = [](const std::array<double, 3>& p) { return num(p[0]) + " " + num(p[1]) + " " + num(p[2]); };
    if (h.type == objects::kObjectType && slot_ && objects::find({slot_, e})) return object_statement(e);
    switch (h.type) {
        case kind::kWorkspace:
            return h.form == kind::kMasterForm ? std::nullopt
                                               : std::optional<std::string>("detail " + name_of(b) +
                                                                            (h.form != 2 ? " form=" + std::to_string(h.form) : ""));
        case kind::kDraft: return "draft " + name_of(b);
        case kind::kSet: return "set " + name_of(b);
        case kind::kSymbol: {
            const int detail = symbol_detail(b);
            return "symbol " + name_of(b) + (detail ? " detail=" + ref(detail) : "");
        }
        case kind::kSymbolOccurrence:
        case kind::kDrawDitto: {
            const bool ditto = h.type == kind::kDrawDitto;
            if (b.size() != (ditto ? kDrawDittoWords : kOccurrenceWords)) break;
            const std::size_t t = ditto ? 3 : 1;
            const double flip = ditto ? get_real(b[1]) : 1.0;
            // The placement is flip, then turn and scale, then the move: its second column is
            // the turned y axis.
            const double c = get_real(b[t + 3]), sn = -get_real(b[t + 2]);
            const double scale = std::hypot(c, sn);
            double angle = std::atan2(sn, c) * 180.0 / std::numbers::pi;
            // The angle as it was most likely written: a few digits, when they give the same placement.
            if (char buf[32]; std::snprintf(buf, sizeof buf, "%.10g", angle) > 0) {
                const double near = std::strtod(buf, nullptr);
                if (std::fabs(near - angle) < 1e-9) angle = near;
            }
            if (angle == 0.0) angle = 0.0;
            // Written as its statement where that gives back the same words.
            const double x = get_real(b[t + 4]), y = get_real(b[t + 5]);
            const double sc = ditto ? get_real(b[2]) : scale;
            double again[6];
            placement(angle, sc, flip, x, y, again);
            for (std::size_t i = 0; i < 6; ++i)
                if (std::bit_cast<std::uint64_t>(again[i]) != std::bit_cast<std::uint64_t>(get_real(b[t + i])) ||
                    (ditto && flip != 1.0 && flip != -1.0)) {
                    // Its words, what it places by label.
                    std::string g = generic(h, b);
                    const std::string placed = element_word(b[0]), at = " " + placed + " ";
                    if (const int e0 = get32(b[0], 0); get32(b[0], 4) == 0 && e0 > 0 && e0 < e && record(m_, e0))
                        if (const std::size_t i = g.find(at); i != std::string::npos)
                            g.replace(i + 1, placed.size(), "i:" + ref(e0) + ",0");
                    return g;
                }
            std::string s = std::string(ditto ? "dditto " : "occurrence ") + ref(get32(b[0], 0)) + " " +
                            num(get_real(b[t + 4])) + " " + num(get_real(b[t + 5]));
            if (angle != 0.0 || sc != 1.0) s += " " + num(angle);
            if (sc != 1.0) s += " " + num(sc);
            if (ditto && flip < 0.0) s += " flip=1";
            return s;
        }
        case kind::kPattern:
            if (b.size() != kPatternWords) break;
            return "pattern " + name_of(b) + " " + std::to_string(get32(b[2], 0)) + " " + std::to_string(get32(b[2], 4)) +
                   " " + num(get_real(b[3]));
        case kind::kShapePattern:
            // Made by its shape's pattern=.
            return std::nullopt;
        case kind::kHatching: {
            if (b.size() < 2) break;
            const int n = get32(b[0], 0);
            if (n < 0 || b.size() != 2 + 4 * static_cast<std::size_t>(n)) break;
            return "hatching " + std::to_string(get32(b[0], 4)) + reals_of(b.subspan(2));
        }
        case kind::kView: {
            last_view_ = e;
            view_filters_[e] = 0;
            if (b.size() != kViewWords) break;
            std::string s = "view " + num(get_real(b[2])) + " " + num(get_real(b[1])) + " " + num(get_real(b[3])) + " " +
                            num(get_real(b[4])) + reals_of(b.subspan(6, 4));
            if (get32(b[5], 0)) s += " mirror=" + std::to_string(get32(b[5], 0));
            if (get32(b[5], 4)) s += " flag=" + std::to_string(get32(b[5], 4));
            if (get32(b[0], 4)) s += " set=" + ref(get32(b[0], 4));
            return s;
        }
        case kind::kLayerFilter: {
            if (auto s = filter_statement(e, h, b)) {
                if (s->ends_with(" view")) view_filters_[last_view_] = e;
                else general_ = e;
                return s;
            }
            break;  // its words: read back, it is used by nothing until a current statement
        }
        case kind::kPoint:
            if (b.size() == 3) return "point" + reals_of(b);
            break;
        case kind::kDrawPoint:
            if (b.size() == 2) return "dpoint" + reals_of(b);
            break;
        case kind::kDrawLine: {
            if (b.size() != 5) break;
            const double nx = get_real(b[0]), ny = get_real(b[1]), dist = get_real(b[2]);
            const double u0 = get_real(b[3]), u1 = get_real(b[4]), inf = m_.gr(ges::kTolerances + 2);
            const bool f1 = u0 > -inf, f2 = u1 < inf;
            // A run-on end is written at its line's nearest point: the reader gives it infinity.
            const double a = f1 ? u0 : 0.0, z = f2 ? u1 : (f1 ? u0 + 1.0 : 1.0);
            const double base[2] = {dist * nx, dist * ny}, d[2] = {ny, -nx};
            const double p[4] = {base[0] + a * d[0], base[1] + a * d[1], base[0] + z * d[0], base[1] + z * d[1]};
            // The ends give back the same words only where no rounding comes between (most lines
            // along the axes); a line they would move by a last digit keeps its words.
            const double dx = p[2] - p[0], dy = p[3] - p[1], len = std::hypot(dx, dy);
            const double e0 = dx / len, e1 = dy / len;
            const bool same = len > 0.0 && -e1 == nx && e0 == ny && p[0] * -e1 + p[1] * e0 == dist &&
                              (f1 ? p[0] * e0 + p[1] * e1 == u0 : u0 == -inf) &&
                              (f2 ? p[2] * e0 + p[3] * e1 == u1 : u1 == inf);
            if (!same) break;
            return "dline " + num(p[0]) + " " + num(p[1]) + " " + num(p[2]) + " " + num(p[3]) + (f1 ? "" : " start=0") +
                   (f2 ? "" : " end=0");
        }
        case kind::kLine: {
            if (b.size() != 8) break;
            const double t0 = get_real(b[0]), t1 = get_real(b[1]), inf = m_.gr(ges::kTolerances + 2);
            const bool f1 = t0 > -inf, f2 = t1 < inf;
            const double o[3] = {get_real(b[5]), get_real(b[6]), get_real(b[7])};
            const double v[3] = {get_real(b[2]), get_real(b[3]), get_real(b[4])};
            const double len = f2 ? t1 : 1.0;
            const double q[3] = {o[0] + len * v[0], o[1] + len * v[1], o[2] + len * v[2]};
            // Written as its ends only where they give back the same words; a slanted line
            // whose direction they would move by a last digit keeps its words.
            const double w[3] = {q[0] - o[0], q[1] - o[1], q[2] - o[2]};
            const double n = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
            const bool same = n > 0.0 && (f1 ? t0 == 0.0 : t0 == -inf) && (f2 ? n == t1 : t1 == inf) && w[0] / n == v[0] &&
                              w[1] / n == v[1] && w[2] / n == v[2];
            if (!same) break;
            return "line " + num(o[0]) + " " + num(o[1]) + " " + num(o[2]) + " " + num(q[0]) + " " + num(q[1]) + " " +
                   num(q[2]) + (f1 ? "" : " start=0") + (f2 ? "" : " end=0");
        }
        case kind::kLineString:
            if (b.empty() || b.size() != 1 + 2 * static_cast<std::size_t>(std::max(0, int{get16(b[0], 0)}))) break;
            return "linestring" + reals_of(b.subspan(1));
        case kind::kAnnotation: {
            const int k = b.empty() ? 0 : get32(b[0], 0);
            const AnnotationData a = load_annotation(m_, e);
            const std::string note = state_note(e);
            // Its statement makes its own records right after it (a leader replaces its
            // components once): where they stand otherwise, as after a later change, its words and
            // its records keep their numbers.
            const int erased = own_run(e);
            const bool leader = h.form == 1 && k == kLeaderType;
            if (erased != (leader ? 1 : 0)) break;
            // Where its own state is not the one its statement would give it, its words and its
            // own parameters keep it; the statement stands above as a comment.
            const auto kept = [&](std::string st) -> std::optional<std::string> {
                if (note.empty()) {
                    reproduced_.insert(run_[e].begin(), run_[e].end());
                    return st;
                }
                generated_.erase(e);
                return "# " + st.substr(0, st.find('\n')) + "  (" + note + ")\n" + generic(h, b);
            };
            // A control character has no form in a quoted text of a line (a line break ends it,
            // the others are shown as \xHH): such an annotation keeps its words.
            if (std::any_of(a.texts.begin(), a.texts.end(), [](const TextLine& t) { return holds_control(t.text); }) ||
                std::any_of(a.cells.begin(), a.cells.end(), [](const ToleranceCell& c) { return holds_control(c.text); }))
                break;
            if (h.form == 1 && k == 9 && a.texts.size() == 1 && a.leader.empty()) {
                const TextLine& t = a.texts[0];
                generated_.insert(e);
                return kept("text " + num(t.ax) + " " + num(t.ay) + " " + num(t.rotation) + " " + quoted(t.text));
            }
            if (h.form == 1 && k == kLeaderType && a.texts.size() == 1 && a.leader.size() >= 4 && a.leader.size() % 2 == 0) {
                const TextLine& t = a.texts[0];
                generated_.insert(e);
                std::string leader = "leader " + ref(e);
                for (const double v : a.leader) leader += " " + num(v);
                return kept("text " + num(t.ax) + " " + num(t.ay) + " " + num(t.rotation) + " " + quoted(t.text) + "\n" +
                            leader);
            }
            if (h.form == 2 && k == kToleranceType && !a.cells.empty() && a.cells[0].kind == 1) {
                generated_.insert(e);
                std::string s = "tolerance " + num(a.tx) + " " + num(a.ty) + " " + num(a.tangle) + " " +
                                std::to_string(a.cells[0].code);
                for (std::size_t i = 1; i < a.cells.size(); ++i) s += " " + quoted(a.cells[i].text);
                return kept(s);
            }
            if (h.form == 2 && k == kRoughnessType && a.texts.size() == 5) {
                generated_.insert(e);
                std::string s = "roughness " + num(a.texts[0].ax) + " " + num(a.texts[0].ay) + " " + num(a.texts[0].rotation);
                for (const TextLine& t : a.texts) s += " " + quoted(t.text);
                return kept(s);
            }
            if (h.form == kind::kDimensionSetForm && b.size() >= 2 && get32(b[1], 0) >= 0 &&
                static_cast<std::size_t>(get32(b[1], 0)) <= b.size() - 2) {
                // Its members by label, so that they hold wherever the members come; itself or a
                // later element has no label yet, and keeps its number.
                std::string s = "element " + std::to_string(h.type) + ":" + std::to_string(h.form);
                for (std::size_t i = 0; i < b.size(); ++i) {
                    const int member = get32(b[i], 0);
                    s += " " + (i >= 2 && i < 2 + static_cast<std::size_t>(get32(b[1], 0)) && get32(b[i], 4) == 0 &&
                                        member > 0 && member < e && record(m_, member)
                                    ? "i:" + ref(member) + ",0"
                                    : element_word(b[i]));
                }
                return s + owner_of(h);
            }
            if (h.form == 2 && k == 2 && a.parents.size() == 1 && a.parents[0].type == kind::kDrawLine &&
                !a.dim.empty()) {
                generated_.insert(e);
                return kept("dimension " + ref(a.parents[0].elem) + " " + num(a.dim[0].d[0]) + " " + num(a.dim[0].d[1]));
            }
            break;
        }
        case kind::kParameter: {
            if (b.size() < 2) break;
            const std::string name(host::rtrim(get_text(b.first(1), 8)));
            const int code = get32(b[1], 0), n = get32(b[1], 4);
            const auto* bytes = reinterpret_cast<const unsigned char*>(b.data() + 2);
            const std::size_t room = (b.size() - 2) * sizeof(Word);
            // A control character is shown as \xHH, which the reader takes as it stands: such a
            // parameter is left out, said in a comment, and its number kept.
            const std::size_t text_bytes =
                code > 10 && n > 0 ? static_cast<std::size_t>(code - 10) * static_cast<std::size_t>(n) : 0;
            // One owned by a parameter left out goes too: its owner= would name no element.
            if (name.empty() || holds_control(name) || left_out_.count(h.owner) ||
                (text_bytes <= room && holds_control(std::string_view(reinterpret_cast<const char*>(bytes), text_bytes)))) {
                // A newline would end the comment and start a statement.
                std::string shown;
                for (const char c : quoted_name(name)) shown += c == '\n' ? std::string("\\x0A") : std::string(1, c);
                left_out_.insert(e);
                return "erased  # parameter " + shown +
                       " left out: a blank name or a control character in its name, its text or its owner's cannot be written here";
            }
            std::string s = "param " + quoted_name(name);
            const std::string owner = owner_of(h);
            // One value a word.
            if (code == 4 && n >= 0 && static_cast<std::size_t>(n) <= b.size() - 2) {
                s += " int";
                for (int i = 0; i < n; ++i)
                    s += " " + std::to_string(get32(b[2 + static_cast<std::size_t>(i)], 0));
                return s + owner;
            }
            if (code == 8 && n >= 0 && static_cast<std::size_t>(n) <= b.size() - 2) {
                s += " real";
                for (int i = 0; i < n; ++i) s += " " + num(get_real(b[2 + static_cast<std::size_t>(i)]));
                return s + owner;
            }
            if (code > 10 && n >= 0 && static_cast<std::size_t>(code - 10) * static_cast<std::size_t>(n) <= room) {
                const auto len = static_cast<std::size_t>(code - 10);
                s += " text " + std::to_string(len);
                for (int i = 0; i < n; ++i)
                    s += " " + quoted(host::rtrim(std::string_view(reinterpret_cast<const char*>(bytes) + len * i, len)));
                return s + owner;
            }
            break;
        }
        case kind::kProjectEntity:
            if (b.size() == 1) return "project " + std::to_string(get_int(b[0]));
            break;
        default:
            break;
    }
    for (const Fixed& f : kFixed)
        if (f.type == h.type && h.form == 1 && b.size() == f.reals) return std::string(f.word) + reals_of(b);
    if (PlaneAxes a; (h.type == kind::kPlane || h.type == kind::kSurface) && b.size() == 9 &&
                     h.form == kind::kPlanarForm && plane_axes_of(b, a))
        return std::string(h.type == kind::kSurface ? "surface " : "plane ") + three(a.origin) + " " + three(a.u) + " " +
               three(a.v);
    if (h.type == kind::kPlane && h.form == kind::kBplaneForm && b.size() == kBplaneWords) {
        // The set its elements belong to is the one current when it was made.
        const int state = get32(b[9], 0);
        return "bplane" + reals_of(b.first(9)) + (state != 1 ? " state=" + std::to_string(state) : "");
    }
    try {
        const BlockReader r(b);
        if (h.type == kind::kCurve || h.type == kind::kDrawCurve)
            return std::string(h.type == kind::kCurve ? "curve " : "dcurve ") + curve_text(r, h.type == kind::kCurve);
        if (h.type == kind::kArrow) return "arrow " + arrow_text(r);
        if (is_solid(h.type) && !graphic_text(h, b)) {
            std::string s = "solid " + solid_text(r);
            if (h.type != kind::kGraphicPrimitive) s += " type=" + std::to_string(h.type);
            if (h.form != 1) s += " form=" + std::to_string(h.form);
            return s;
        }
    } catch (const Overrun&) {
        // Not laid out as its kind: its words.
    }
    if (h.type == kind::kShape && b.size() > 3) {
        try {
            const int pattern = get32(b[3], 0);
            std::string s = "shape " + shape_text(BlockReader(b));
            if (const Word* p = pattern ? record(m_, pattern) : nullptr;
                p && header(p).type == kind::kShapePattern && header(p).length >= 1)
                s += " pattern=" + ref(get32(block(p)[0], 0));
            else if (pattern)
                return generic(h, b);
            if (h.form != 1) s += " form=" + std::to_string(h.form);
            return s;
        } catch (const Overrun&) {
            // Not laid out as a shape: its words.
        }
    }
    return generic(h, b);
}

// A value of an attribute as the value statement reads it back: a real keeps a point, so that it
// does not come back a whole number.
std::string value_text(const objects::Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        std::string t = num(*d);
        if (t.find_first_of(".en") == std::string::npos) t += ".0";
        return t;
    }
    return quoted(std::get<std::string>(v));
}

// "" when an annotation's own state (its height, font and the rest) is the one its statement
// would give it: the model's parameters written before it, else the host's; which one is not,
// otherwise.
std::string Describer::state_note(int e) const {
    for (const int p : owned_parameters(m_, e)) {
        const auto own = block(record(m_, p));
        if (own.empty()) continue;
        const std::string name = get_text(own.first(1), 8);
        const int model_one = find_parameter(m_, name, 0);
        std::vector<Word> expected;
        if (model_one && model_one < e) {
            const auto b = block(record(m_, model_one));
            expected.assign(b.begin(), b.end());
        } else {
            expected = default_state(host::rtrim(name));
        }
        const bool same = expected.size() == own.size() &&
                          std::equal(own.begin(), own.end(), expected.begin(),
                                     [](const Word& x, const Word& y) { return get_int(x) == get_int(y); });
        if (!same)
            return "its own " + std::string(host::rtrim(name)) + " is not the model's: kept in its words";
    }
    return {};
}

// The count of erased records in the run of records an annotation owns right after it, or -1
// where one it owns stands outside that run.
int Describer::own_run(int e) {
    std::vector<int> gone;
    int k = e + 1;
    for (; k <= m_.elements(); ++k) {
        if (const Word* r = record(m_, k)) {
            if (header(r).owner != e) break;
        } else if (const Word* g = erased_record(m_, k); g && header(g).owner == e) {
            gone.push_back(k);
        } else {
            break;
        }
    }
    for (const int p : owned_parameters(m_, e))
        if (p >= k) return -1;
    for (const int c : owned_components(m_, e))
        if (c >= k) return -1;
    const int n = static_cast<int>(gone.size());
    run_[e] = std::move(gone);
    return n;
}

std::string Describer::object_statement(int e) {
    const objects::Object& o = *objects::find({slot_, e});
    // Its class and those above it, declared before their first object.
    std::vector<std::string> chain;
    for (std::string c = o.cls; !c.empty() && chain.size() <= 64; c = objects::class_parent(c)) {
        if (std::find(classes_.begin(), classes_.end(), c) != classes_.end()) break;
        chain.push_back(c);
    }
    std::string s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const std::string parent = objects::class_parent(*it);
        s += "class " + *it + (parent.empty() ? "" : " " + parent) + "\n";
        classes_.push_back(*it);
    }
    s += "object " + o.cls;
    if (!o.type.empty()) s += " type=" + o.type;
    if (!o.name.empty()) s += " name=" + o.name;
    if (!o.identifier.empty()) s += " id=" + o.identifier;
    if (o.element) s += " element=" + ref(o.element);
    return s;
}

// The values of an object's groups, then its links to others.
std::vector<std::string> Describer::object_values(int e) {
    std::vector<std::string> out;
    const objects::Object& o = *objects::find({slot_, e});
    for (const auto& [group, occurrences] : o.groups)
        for (std::size_t k = 0; k < occurrences.size(); ++k)
            for (const auto& [attribute, v] : occurrences[k])
                out.push_back("value " + ref(e) + " " + group + " " + attribute + " " + value_text(v) +
                              (k ? " occurrence=" + std::to_string(k + 1) : ""));
    for (const objects::Link& l : objects::links())
        if (l.from.model == slot_ && l.from.object == e && l.to.model == slot_)
            out.push_back("link " + ref(e) + " " + l.relation + " " + l.kind + " " + ref(l.to.object) +
                          (l.role.empty() ? "" : " role=" + l.role));
    return out;
}

std::string Describer::run() {
    const Model& m = m_;
    std::string head = "model " + num(m.gr(ges::kDimension)) + " " + num(m.gr(ges::kUnit)) + "\n";
    head += "tolerances" + reals_of(std::span(m.ges).subspan(ges::kTolerances - 1, ges::kToleranceCount)) + "\n";
    head += "frame" + reals_of(std::span(m.ges).subspan(ges::kFrame - 1, 4)) + "\n";
    head += "arrowstyle " + std::to_string(m.g(ges::kArrowDisplay)) + " " + num(m.gr(ges::kArrowDisplay + 1)) + " " +
            num(m.gr(ges::kArrowDisplay + 2)) + "\n";
    if (m.g(ges::kColourMode)) head += "colourmode " + std::to_string(m.g(ges::kColourMode)) + "\n";
    // The statements first, then the labels of the elements later statements name.
    std::vector<std::pair<int, std::string>> lines;
    int workspace = static_cast<int>(m.g(ges::kMaster)), layer = 0;
    for (int e = 1; e <= m.elements(); ++e) {
        const Word* r = record(m, e);
        if (!r) {
            // One a statement replaced as it made its element (a text's components when its
            // leader came) comes again with that statement.
            const Word* gone = erased_record(m, e);
            if (!gone || !reproduced_.count(e)) lines.emplace_back(0, "erased");
            continue;
        }
        const Header h = header(r);
        const auto text = statement(e, h, block(r));
        if (!text) continue;
        const bool structure = h.type == kind::kWorkspace;
        if (!structure && h.workspace != workspace && h.workspace == m.g(ges::kMaster)) {
            lines.emplace_back(0, "master");
            workspace = h.workspace;
        }
        if (structure) workspace = e;
        // Every element takes the current layer; the statements of the frame take no attributes.
        if (h.layer != layer) {
            lines.emplace_back(0, "layer " + std::to_string(h.layer));
            layer = h.layer;
        }
        static constexpr std::string_view kFrame[] = {"detail", "draft ", "set ", "pattern ", "bplane", "view ", "hatching ", "filter "};
        const bool takes_layer = std::none_of(std::begin(kFrame), std::end(kFrame), [&](std::string_view v) { return text->starts_with(v); });
        lines.emplace_back(e, *text + (takes_layer ? attributes(h, true) : std::string()));
    }
    // What the statements leave in use and the model does not: the filters of views and the
    // general one, then the current view (a model may have none).
    const auto is = [&](int e, int type) {
        const Word* r = e > 0 ? record(m, e) : nullptr;
        return r && header(r).type == type;
    };
    int view = last_view_;
    for (const auto& [v, read] : view_filters_) {
        const int f = get32(block(record(m, v))[10], 0);
        if (f == read || (f && !is(f, kind::kLayerFilter))) continue;
        if (view != v) lines.emplace_back(0, "current view " + ref(v));
        view = v;
        lines.emplace_back(0, "current filter " + (f ? ref(f) : std::string("0")) + " view");
    }
    if (const int f = static_cast<int>(m.g(ges::kFilter)); f != general_ && (!f || is(f, kind::kLayerFilter)))
        lines.emplace_back(0, "current filter " + (f ? ref(f) : std::string("0")));
    if (const int v = static_cast<int>(m.g(ges::kView)); v != view && (!v || is(v, kind::kView)))
        lines.emplace_back(0, "current view " + (v ? ref(v) : std::string("0")));
    // The layer a model was left on after its last element.
    if (const auto l = m.g(ges::kLayer); l != layer && l >= 0 && l <= 255) lines.emplace_back(0, "layer " + std::to_string(l));
    if (slot_)
        for (const int o : objects::objects_of(slot_))
            for (std::string& v : object_values(o)) lines.emplace_back(0, std::move(v));
    std::string out = head;
    for (const auto& [e, line] : lines) {
        // A statement that comes with others (a text's leader after it, an object's classes
        // before it) carries the label.
        const std::string label = referred_.count(e) ? "e" + std::to_string(e) + ": " : std::string();
        std::string_view rest = line;
        for (bool first = true; !rest.empty() || first; first = false) {
            const std::size_t nl = std::min(rest.find('\n'), rest.size());
            const std::string_view one = rest.substr(0, nl);
            const bool labelled = !one.starts_with("class ") && !one.starts_with("leader ") && !one.starts_with("#");
            add_line(out, (labelled ? label : std::string()) + std::string(one));
            rest.remove_prefix(std::min(nl + 1, rest.size()));
        }
    }
    return out;
}

}  // namespace

std::string describe(const Model& m, int slot) { return Describer(m, slot).run(); }

}  // namespace host::model
