#pragma once
// The layout of a host model: three flat areas of 8-byte words, `ges` (the model's global block),
// `indexe` (the element index) and `data` (element records). Whatever copies a model copies these
// words; every routine on models reads and writes them through this layout only.
//
// Every word is big-endian, as in the host's records: integers as 64-bit values unless a field is
// given with its byte position (then 2- or 4-byte big-endian values inside the word), reals as
// 8-byte big-endian doubles (load_be_f64). A model file is the three areas byte for byte.
//
// Words of `ges` are counted from 1, as the host counts them (word 4 is ges[3]).
// Element k (k >= 1) is indexe[k-1]: its record's address in `data` plus 1 when live, the negated
// value when erased, 0 for an entry never used. A record is kHeaderWords words followed by the
// element's data block (`girsiz` words, delivered by `girmat`).
#include <cstddef>
#include <cstdint>

namespace host::model {

using Word = std::uint64_t;

// ---- ges: the global block --------------------------------------------------------------------
inline constexpr std::size_t kGesWords = 192;
inline constexpr std::uint64_t kGesMagic = 0x564C4B4D444C0001ull;  // "VLKMDL", layout 1

namespace ges {
inline constexpr std::size_t kMagic = 1;
inline constexpr std::size_t kDimension = 2;    // real: the model dimension (a length)
inline constexpr std::size_t kUnit = 3;         // real: millimetres per model unit
inline constexpr std::size_t kDataSize = 4;     // words the data area may hold
inline constexpr std::size_t kIndexSize = 5;    // entries the element index may hold
inline constexpr std::size_t kTolerances = 6;   // reals, words 6 to 10: curve, point, infinity,
inline constexpr std::size_t kToleranceCount = 5;  //   sag, distance
inline constexpr std::size_t kDataUsed = 11;    // words of the data area in use
inline constexpr std::size_t kIndexUsed = 12;   // entries of the index in use (highest element)
inline constexpr std::size_t kMaster = 13;      // the master workspace (an element)
inline constexpr std::size_t kDraft = 14;       // the current draft, 0 for none
inline constexpr std::size_t kView = 15;        // the current view, 0 for none
inline constexpr std::size_t kBplane = 16;      // the current background plane, 0 for none
inline constexpr std::size_t kLayer = 17;       // the current layer, 0 to 255
inline constexpr std::size_t kFilter = 18;      // the general layer filter, 0 for none
inline constexpr std::size_t kSet = 19;         // the current geometric set, 0 for none
inline constexpr std::size_t kAxis = 20;        // the current axis system number
inline constexpr std::size_t kFrame = 21;       // reals, words 21 to 24: xmin, xmax, ymin, ymax
inline constexpr std::size_t kStandard = 25;    // words 25 and 26: dimension standard, 16 chars
inline constexpr std::size_t kTempMode = 27;    // 1 while elements are made temporary
inline constexpr int kTemporaryNext = 2;         // in kTempMode: only the next element is
inline constexpr std::size_t kScreen = 30;      // words 30 to 45: the screen record (giwscr)
inline constexpr std::size_t kScreenWords = 16;
inline constexpr std::size_t kArrowDisplay = 46;  // arrows: display mode; reals 47 symbol angle,
                                                  //   48 symbol length
inline constexpr std::size_t kColourMode = 49;  // the colour mode of logical colours, 0 for none
inline constexpr std::size_t kProject = 50;     // the project entity, 0 when the model belongs to no
                                                //   project: its block's first word is the model's
                                                //   record in the project structure
inline constexpr std::size_t kWorkspace = 163;  // the current workspace (an element)
}  // namespace ges

// ---- data: element records --------------------------------------------------------------------
inline constexpr std::size_t kHeaderWords = 3;
// word 0: type (BE16 at byte 0), form (BE16 at 2), data block length in words (BE32 at 4)
// word 1: colour (BE16 at 0), line type (BE16 at 2), layer (BE16 at 4), thickness class (byte 6),
//         state (byte 7: kShow | kPick | kTemporary)
// word 2: workspace (BE32 at 0), owner (BE32 at 4): the background plane of a drafting element,
//         the geometric set of a space element (0 for none), the draft of a view
inline constexpr unsigned kShow = 1;
inline constexpr unsigned kPick = 2;
inline constexpr unsigned kTemporary = 4;  // made while the model's temporary mode was on

// Element kinds (type:form). The types below 1000 and 1000 itself are the host's; 1001 to 1003
// to 1005 are records of this store that no export dispatches on.
namespace kind {
inline constexpr int kPoint = 1, kLine = 2, kCurve = 3, kPlane = 4, kAxisSystem = 8;
inline constexpr int kCircle = 20, kEllipse = 21, kParabola = 22, kHyperbola = 23;
inline constexpr int kCompositeCurve = 24, kSpaceDitto = 28, kView = 30, kGraphicPrimitive = 64;
inline constexpr int kDrawPoint = 80, kDrawLine = 81, kDrawCircle = 82, kDrawEllipse = 86;
inline constexpr int kTool = 78, kSection = 79;  // NC tools (form: the tool kind) and sections
inline constexpr int kDrawParabola = 87, kDrawHyperbola = 88, kDrawCurve = 89, kDrawDitto = 90;
inline constexpr int kSymbol = 94, kSymbolOccurrence = 95, kAnnotation = 98, kArrow = 100, kShape = 102;
inline constexpr int kLineString = 110, kLayerFilter = 251, kWorkspace = 1000;
inline constexpr int kDraft = 1001, kSet = 1002, kParameter = 1003, kPattern = 1004, kShapePattern = 1005;
inline constexpr int kColourAssignment = 1006, kHatching = 1007, kAnnotationData = 1008, kIdentifier = 1009;
inline constexpr int kProjectEntity = 1011;
inline constexpr int kBplaneForm = 24;
inline constexpr int kDimensionSetForm = 3;  // an annotation of this form is a dimension set  // a background plane is the reference plane 4:24
// Workspace forms: 1 the master, 2 and 3 drafting details, 4 a space detail.
inline constexpr int kMasterForm = 1;
}  // namespace kind

// Whether a type is a drafting (2D) element, which lives on a background plane.
constexpr bool is_drafting(int type) noexcept { return type >= 80 && type < 200; }
// Whether an element is part of the model's structure (workspaces, drafts, views, planes, sets,
// symbols, filters, parameters) rather than geometry of a plane or a set.
constexpr bool is_structure(int type, int form) noexcept {
    return type == kind::kView || (type == kind::kPlane && form == kind::kBplaneForm) ||
           type == kind::kSymbol || type >= 200;
}

// Data blocks of the store's own records:
//   draft, set, symbol: words 0-1 the name (16 characters, blank padded); a symbol's word 2, when
//     there is one, names the drafting detail holding its elements (BE32 at 0; 0: an empty symbol)
//   symbol occurrence (95:1): word 0 the symbol (BE32 at 0); words 1 to 6 the transformation t0 to
//     t5, as a drafting ditto's
//   workspace: words 0-1 the name; word 2: stored outside (BE32 at 0)
//   background plane (4:24): 9 reals origin, first axis, second axis; word 9: detail state (BE32 0)
//     and the geometric set of its workspace current when it was made (BE32 at 4, 0 for none),
//     of which the drafting elements on the plane are members
//   view (30:1): word 0 background plane (BE32 at 0), set (BE32 at 4); reals angle (1), scale (2),
//     origin x, y (3, 4); word 5 mirror flag (BE32 at 0), view flag (BE32 at 4); reals window w1 to
//     w4 (6 to 9); word 10: the view's layer filter (BE32 at 0)
//   layer filter (251:1): words 0-1 the name; word 2 kind (BE32 at 0); words 3 to 34 the mask,
//     256 bytes, one per layer
//   composite curve (24:1): word 0 the member count (BE32 at 0); then one word per member curve,
//     its element (BE32 at 0)
//   annotation (98:1 text, 98:2 dimension, 98:3 dimension set): word 0 the annotation type
//     (BE32 at 0: 1 to 7 and 11 to 17 dimensions, 9 a text); a set's word 1 its member count
//     (BE32 at 0), then one word per member, its element (BE32 at 0); a text's word 0 holds at
//     byte 4 (BE32) 1 when it follows the view's rotation; a dimension's word 1, when there is
//     one, its value format (BE32 at 0: 1 a numeric value) and word 2 its value (real). The
//     parameters of a text or dimension are current-state parameter records that it owns.
//   project entity (1011:1): word 0 the model's record in the project structure (integer)
//   host pattern (1004:1): words 0-1 the name (16 characters); word 2 kind (BE32 at 0: 1 hatching,
//     2 dots, 3 colour, 4 and 5 cell) and colour (BE32 at 4); word 3 the spacing (real)
//   pattern of a shape (1005:1): word 0 the host pattern (BE32 at 0); words 1 to 3 the pattern's
//     size and its two unit values (reals). A shape's word 3, which no reader of shapes reads,
//     holds its pattern record (BE32 at 0), 0 for a shape without a pattern.
//   line family of a shape's hatching (1007:1), owned by the shape (the owner word of its header):
//     word 0 the segment count n (BE32 at 0) and colour (BE32 at 4); word 1 not used; then four
//     reals x1, y1, x2, y2 a segment
//   drafting ditto (90:1): word 0 the detail (BE32 at 0) and the ditto's layer filter (BE32 at 4,
//     0 for none); words 1 and 2 the ditto's two factors (reals: the first negative when the ditto
//     is flipped, the second its scale); words 3 to 8 the transformation t0 to t5, mapping (x, y)
//     to (t0 x + t2 y + t4, t1 x + t3 y + t5)
//   space ditto (28:1): word 0 the detail (BE32 at 0); words 1 to 12 the placement by columns:
//     the images of the X, Y and Z axes and the translation
//   colour assignment (1006:1): word 0 a logical colour (BE32 at 0) and a group (BE32 at 4); word 1
//     a colour mode (BE32 at 0) and the colour the logical colour takes in that group (BE32 at 4)
//   components of a text or dimension (1008:1), owned by it (the owner word of its header): words
//     in the order of AnnotationData (annotation_data.cpp), one word per integer (BE32 at 0) or real,
//     each list its count first, each text its byte count and then its bytes padded to a word.
//     A text's word 1 holds at byte 4 (BE32) its text kind (1, 2 for a text carrying a leader).
//   current-state parameter (1003:1), owned by the model (owner 0) or by one text or dimension
//     (the owner word of its header): word 0 the name (8 characters); word 1 size code (BE32 at 0),
//     count (BE32 at 4); then the values: one word each for size 4 (BE32 at 0) and 8 (a real); for
//     characters (size 10 + length) the texts packed one after the other, padded to a word
//   identifier of an element (1009:1), owned by it (the owner word of its header): word 0 its
//     length (BE32 at 0), words 1 to 10 the text (80 characters, blank padded)
inline constexpr std::size_t kIdentifierLen = 80;
inline constexpr std::size_t kIdentifierWords = 1 + kIdentifierLen / 8;
inline constexpr std::size_t kViewWords = 11;
inline constexpr std::size_t kBplaneWords = 10;
inline constexpr std::size_t kFilterWords = 35;
inline constexpr std::size_t kNameWords = 2;
inline constexpr std::size_t kDrawDittoWords = 9;
inline constexpr std::size_t kPatternWords = 4;
inline constexpr std::size_t kSpaceDittoWords = 13;
inline constexpr std::size_t kOccurrenceWords = 7;

}  // namespace host::model
