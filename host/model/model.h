#pragma once
// Host models: the model table (slots 1 to kSlots), the words of each model (layout.h) and the
// element store on them. The host routines (gim*, gir*, gic*, ...) are declared in routines.h;
// this is the C++ side that they, the model files and the text descriptions share.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/endian.h"
#include "host/model/layout.h"

namespace host::model {

inline constexpr int kSlots = 16;
// Default capacity of a new model (ges words 4 and 5), and the most any model may be given: room
// for about a hundred million elements (a line takes 8 words, an element of a mixed drawing about
// 12). The areas grow only as they are used. The host routines hold word offsets and element
// numbers in ints: at 2^30 words an offset plus a length still stays below 2^31.
inline constexpr std::size_t kDefaultDataWords = std::size_t{1} << 30;
inline constexpr std::size_t kDefaultIndexEntries = std::size_t{1} << 27;

// Error numbers of the model routines (texts in errors/messages.cpp).
namespace err {
inline constexpr int kModelFull = 7;           // the model's data area or index is full
inline constexpr int kOutsideDimension = 1997;  // a coordinate beyond the model dimension
inline constexpr int kNoPatternData = 1726;
inline constexpr int kDetailNotLoadable = 5643;
inline constexpr int kUnknownLibrary = 9701;    // T1 the library
inline constexpr int kNoSuchModel = 9702;       // T1 the model, T2 the library
inline constexpr int kDamagedModel = 9703;      // T1 the file, T2 what is wrong
inline constexpr int kModelNotWritten = 9704;   // T1 the file, T2 the reason
inline constexpr int kBadSlot = 9705;           // I1 the slot (empty, taken or out of range)
inline constexpr int kNoSuchElement = 9706;     // I1 the element
inline constexpr int kWrongKind = 9707;         // I1 the element, I2 its type
inline constexpr int kBadValue = 9708;          // I1 the value refused
inline constexpr int kNoParameter = 9709;       // T1 the current-state parameter
inline constexpr int kBadFileType = 9710;       // T1 the file type
inline constexpr int kNoSuchResource = 9711;    // T1 the name of a graphism, frame or format
inline constexpr int kModelBroken = 9712;       // I1 the slot, T1 what is wrong
inline constexpr int kFileKept = 9713;          // T1 the file, there already and not to be replaced
inline constexpr int kFileNotWritten = 9714;    // T1 the file, T2 the reason
inline constexpr int kDetailInItself = 9715;    // I1 the detail, I2 the workspace it would lie in
inline constexpr int kShortData = 9716;         // I1 the element, I2 its data words, I3 the words asked
inline constexpr int kModelTooLarge = 9717;     // I1, I2 the elements and data words a model may hold
}  // namespace err

// ---- Words -------------------------------------------------------------------------------------
// Inline: every look at an element's header or data goes through them.
inline std::int64_t get_int(const Word& w) noexcept { return static_cast<std::int64_t>(load_be64(&w)); }
inline void set_int(Word& w, std::int64_t v) noexcept { store_be64(&w, static_cast<std::uint64_t>(v)); }
inline double get_real(const Word& w) noexcept { return load_be_f64(&w); }
inline void set_real(Word& w, double v) noexcept { store_be_f64(&w, v); }
// 2- and 4-byte big-endian fields at a byte position of a word.
inline std::int16_t get16(const Word& w, std::size_t byte) noexcept {
    return static_cast<std::int16_t>(load_be16(reinterpret_cast<const unsigned char*>(&w) + byte));
}
inline void set16(Word& w, std::size_t byte, std::int16_t v) noexcept {
    store_be16(reinterpret_cast<unsigned char*>(&w) + byte, static_cast<std::uint16_t>(v));
}
inline std::int32_t get32(const Word& w, std::size_t byte) noexcept {
    return static_cast<std::int32_t>(load_be32(reinterpret_cast<const unsigned char*>(&w) + byte));
}
inline void set32(Word& w, std::size_t byte, std::int32_t v) noexcept {
    store_be32(reinterpret_cast<unsigned char*>(&w) + byte, static_cast<std::uint32_t>(v));
}
std::string get_text(std::span<const Word> words, std::size_t len);
void set_text(std::span<Word> words, std::string_view s) noexcept;  // blank padded
inline Word real_word(double v) noexcept {
    Word w{};
    set_real(w, v);
    return w;
}

// ---- A model -----------------------------------------------------------------------------------
// A number no other model made in this process has (it is not part of the model's words).
std::uint64_t next_model_serial() noexcept;

// What other layers keep of a model in its file beside its words, in the file's order.
enum class Section { kObjects, kRecords, kBlocks };
inline constexpr std::size_t kSections = 3;

struct Model {
    std::vector<Word> ges, indexe, data;
    // What the object layer, the records of elements and the element blocks keep of the model in
    // its file, as read (empty: nothing), by Section.
    std::array<std::vector<unsigned char>, kSections> kept;
    // Tells look-up indexes which model they were built on; a copy is told apart by its sizes.
    std::uint64_t serial = next_model_serial();
    // The two free-space figures the model's storage reports (words, then index entries); this
    // store grows as it needs, so they stay as set unless a test lowers them.
    std::array<int, 2> free_space{2000000000, 2000000000};
    // The elements the model had when it was read: numbers that may be held outside this process.
    int read_elements = 0;

    std::int64_t g(std::size_t word) const noexcept { return get_int(ges[word - 1]); }
    void set_g(std::size_t word, std::int64_t v) noexcept { set_int(ges[word - 1], v); }
    double gr(std::size_t word) const noexcept { return get_real(ges[word - 1]); }
    void set_gr(std::size_t word, double v) noexcept { set_real(ges[word - 1], v); }
    int elements() const noexcept { return static_cast<int>(indexe.size()); }
};

// A new model: a master workspace (element 1, current), the given dimension and unit factor,
// tolerances derived from the dimension and, unless bare, a draft "DRAFT" (element 2, current).
std::unique_ptr<Model> make_model(double dimension, double unit, bool bare = false);

// What the header of a live element holds.
struct Header {
    int type = 0, form = 0;
    std::size_t length = 0;  // data block words
    int colour = 0, line_type = 0, layer = 0, thickness = 0;
    unsigned state = 0;  // kShow | kPick
    int workspace = 0, owner = 0;
};

// The record of a live element, or nullptr (erased, never used or out of range). Inline, as
// header() and block() are: every walk of the model asks for them once per element.
inline const Word* record(const Model& m, int elem) noexcept {
    if (elem < 1 || elem > m.elements()) return nullptr;
    const std::int64_t at = get_int(m.indexe[static_cast<std::size_t>(elem) - 1]);
    return at > 0 ? m.data.data() + (at - 1) : nullptr;
}
inline Word* record(Model& m, int elem) noexcept {
    return const_cast<Word*>(record(static_cast<const Model&>(m), elem));
}
inline Header header(const Word* rec) noexcept {
    Header h;
    h.type = get16(rec[0], 0);
    h.form = get16(rec[0], 2);
    h.length = static_cast<std::uint32_t>(get32(rec[0], 4));
    h.colour = get16(rec[1], 0);
    h.line_type = get16(rec[1], 2);
    h.layer = get16(rec[1], 4);
    const auto* b = reinterpret_cast<const unsigned char*>(&rec[1]);
    h.thickness = b[6];
    h.state = b[7];
    h.workspace = get32(rec[2], 0);
    h.owner = get32(rec[2], 4);
    return h;
}
// Writes the attributes of a header into a record; its workspace and owner must be the record's own.
void set_attributes(Word* rec, const Header& h) noexcept;
// One attribute of a record, where set_attributes writes it (the host's attribute routines
// change one at a time).
inline void set_colour(Word* rec, int v) noexcept { set16(rec[1], 0, static_cast<std::int16_t>(v)); }
inline void set_line_type(Word* rec, int v) noexcept {
    set16(rec[1], 2, static_cast<std::int16_t>(v));
}
inline void set_layer(Word* rec, int v) noexcept { set16(rec[1], 4, static_cast<std::int16_t>(v)); }
inline void set_thickness(Word* rec, int v) noexcept {
    reinterpret_cast<unsigned char*>(&rec[1])[6] = static_cast<unsigned char>(v);
}
inline void set_state(Word* rec, unsigned v) noexcept {
    reinterpret_cast<unsigned char*>(&rec[1])[7] = static_cast<unsigned char>(v);
}
// The number of words of a record's data block.
inline std::size_t block_length(const Word* rec) noexcept {
    return static_cast<std::uint32_t>(get32(rec[0], 4));
}
inline std::span<const Word> block(const Word* rec) noexcept {
    return {rec + kHeaderWords, block_length(rec)};
}
inline std::span<Word> block(Word* rec) noexcept {
    return {rec + kHeaderWords, block_length(rec)};
}
// Whether elem is live and of the type (form 0: any form).
bool is_kind(const Model& m, int elem, int type, int form = 0) noexcept;
// The integers of a symbol's description record (sydnb).
inline constexpr int kSymbolDescription = 20;
// The drafting detail holding a symbol's elements, 0 for none (from the symbol's data block).
inline int symbol_detail(std::span<const Word> symbol_block) noexcept {
    return symbol_block.size() > kNameWords ? get32(symbol_block[kNameWords], 0) : 0;
}
// Whether a block's word `at` holds a member count (BE32 at 0) whose members, one word each,
// follow within the block.
bool member_list_fits(std::span<const Word> block, std::size_t at) noexcept;

// Adds an element in the current workspace with the default attributes (colour 1, line type 1,
// the current layer, thickness 1, shown and pickable); a drafting element goes on the current
// background plane, a space element into the current geometric set. Gives 0 and the element, or
// the host error (kModelFull).
int add_element(Model& m, int type, int form, std::span<const Word> block, int* elem);
// As add_element, in the workspace and with the owner given. An element's workspace and owner are
// what look-up indexes group it by: they stay as the element was made with.
int add_element_in(Model& m, int type, int form, std::span<const Word> block, int workspace, int owner,
                   int* elem);
// Erases a live element; gives 0 or kNoSuchElement.
int erase_element(Model& m, int elem);
// The next live element after `after` (0: the first) of the type (0: any) and form (0: any);
// 0 when there is none.
int next_element(const Model& m, int after, int type, int form = 0) noexcept;
// The boxes of the points and bounded lines of a model (in workspace ws, 0: any), each as minimum
// x, y, z then maximum x, y, z; what the space-request services measure a model by.
std::vector<std::array<double, 6>> element_boxes(const Model& m, int ws);

// Creation of points and lines (the routines gidpt, giwpt, gcdln, gcwln): 0 or the host error.
// A flag of 0 lets the line run on beyond that point to the model's infinity length.
int make_draw_point(Model& m, const double* p, int* elem);
int make_point(Model& m, const double* p, int* elem);
int make_draw_line(Model& m, const double* p1, int f1, const double* p2, int f2, int* elem);
int make_line(Model& m, const double* p1, int f1, const double* p2, int f2, int* elem);

// Creation of circles and ellipses (gidcir, giwcir, gidell, giwell): 0 or the host error.
int make_draw_circle(Model& m, const double* centre, double radius, double start, double end,
                     int* elem);
int make_circle(Model& m, const double* plane, const double* centre, double radius, double start,
                double end, int* elem);
int make_draw_ellipse(Model& m, const double* centre, double major, double minor, double angle,
                      double start, double end, int* elem);
int make_ellipse(Model& m, const double* plane, const double* centre, double major, double minor,
                 double angle, double start, double end, int* elem);

// The polyline of an element's geometry in model space (one point for a point; arcs by chords;
// a drafting element on its background plane); empty for a kind without one.
std::vector<std::array<double, 3>> element_polyline(const Model& m, int elem);

// What is wrong with the type or layer of a record's header, or "".
std::string header_fault(const Header& h);
// What is wrong with the data block of a live element for what its readers rely on, or "".
std::string block_fault(const Header& h, std::span<const Word> block);
// Gives each element reference a record holds (its header's workspace and owner, and those its
// data block holds by its kind, as layout.h lists them; 0, no element, is passed by) to the map,
// which may change it. False when the map refuses one or the block does not hold its references
// together; the record may then be changed in part.
using ReferenceMap = std::function<bool(std::int32_t&)>;
bool renumber_references(Word* record, const ReferenceMap& map);
// Checks that the words of a model hold together (sizes, index entries, records, current
// elements), so that every routine can trust them. Gives "" or what is wrong.
std::string check(const Model& m);

// ---- Current-state parameters -----------------------------------------------------------------
// Size codes: 4 integers (32-bit), 8 doubles, 10 + n texts of n characters.
inline constexpr int kMaxParameterValues = 4096;
inline constexpr int kMaxParameterText = 1024;
// The record of a parameter by name (8 characters at most), 0 when it is not set. A parameter of
// the model has owner 0; a parameter of one element (a text or a dimension) has that element.
int find_parameter(const Model& m, std::string_view name, int owner = 0);
// Whether a parameter's data block holds a size code and the values its count promises.
bool parameter_fits(std::span<const Word> block);
// Copies count values of a parameter's data block into out.
void read_parameter_values(std::span<const Word> block, int code, int count, void* out);
// Sets a parameter; gives 0 or the host error (kBadValue for a size code or count refused).
int set_parameter(Model& m, std::string_view name, int code, int count, const void* values, int owner = 0);

// ---- The model table ---------------------------------------------------------------------------
// The model in a slot (1..kSlots), or nullptr.
Model* slot(int n) noexcept;
// Puts a model into a slot (replacing what was there) and makes it current.
void put(int n, std::unique_ptr<Model> m);
// Empties a slot; false when it was empty or out of range.
bool remove(int n) noexcept;
// The current model's slot, 0 for none.
int current() noexcept;
// Makes a slot current and points `decale` at it; false when the slot is empty.
bool make_current(int n) noexcept;
// Empties every slot (tests).
void clear_all() noexcept;
// Forgets an open edit of a text or dimension of a slot (0: of any), as its model leaves the slot.
void end_edit(int n) noexcept;

// `decale`: offsets of the current model's areas, 32 words counted from 1. Word 2: its global
// block in `ges`; 5: its tolerance block (the first tolerance word of `ges`); 9: its slot;
// 17: its data area; 21 and 24: its index. Each model has its own areas, so the bases are 0.
std::int32_t decale(std::size_t word) noexcept;
// The offset in 8-byte words of a slot's model header in the host area `vir` (decale words 25
// and 26 for the current model); host/mmsession/headers.h lays the header out.
inline constexpr std::int32_t kModelHeaderWords = 32;
constexpr std::int32_t model_header_offset(int n) noexcept { return (n - 1) * kModelHeaderWords; }

// The host area `toler` as 8-byte words: the current model's global block, in which its tolerance
// block starts at element decale(5) + 1 (empty when there is no current model).
std::span<const Word> toler() noexcept;

// The data area of the current model (empty when there is none): the words that adres1's indexes
// count from 1 (`decale` word 17 is 0: each model has its own area).
std::span<Word> data_area() noexcept;
// The size words of the data area from index (counted from 1), as adres1 gives them; empty when
// they do not lie inside the area.
std::span<const Word> data_words(int index, int size) noexcept;

// ---- The command bracket (giuace) ------------------------------------------------------------
// The routine whose command is open ("" when none) and the last code given (0 opened, 1 done,
// 2 closed).
struct CommandBracket {
    std::string routine;
    int code = 2;
};
const CommandBracket& command_bracket() noexcept;

// ---- Model files -------------------------------------------------------------------------------
// File format (all numbers big-endian):
//   bytes 0-7   "VLKMODEL"
//   8-11        format version 1;  12-15 0
//   16-23, 24-31, 32-39  the word counts of ges, indexe and data
//   then the words of ges, indexe and data, 8 bytes each as they are held
//   version 2 and 3: a 64-bit count and that many bytes of the object layer's image
//   version 3 only: a 64-bit count and that many bytes of the records of the model's elements
//   last 8      FNV-1a 64 of every byte before it
// The last section of a file is never empty: a model is written in the first version that holds
// what is kept of it (version 1 when nothing is).
// Writes the model to a temporary file beside path and renames it over path when complete.
// Gives "" or the reason, and the elements the file holds in *written (when not null).
std::string write_file(const Model& m, const std::string& path, int* written = nullptr);
// Writes a file through `write`, which is given a descriptor open on a new file beside path and
// gives "" or the reason, and puts it in place of path once complete: over a file already there
// when replace is true, else only where there is none (kExistsReason is the reason then). Gives ""
// or the reason; path is as it was on failure. The new file has the mode of the one it replaces
// (0644 for a new one); what a writer killed part way left beside it goes at the next write.
inline constexpr const char* kExistsReason = "the file exists";
std::string replace_file(const std::string& path, bool replace, const std::function<std::string(int)>& write);
// Writes all of bytes to a descriptor; "" or the reason.
std::string write_all(int fd, std::span<const unsigned char> bytes);
// How a layer keeps its section of a model with the model: what to write for a model, what is
// wrong with what a file holds ("" for nothing), and the model put in a slot or taken out.
struct SectionHooks {
    std::function<std::vector<unsigned char>(const Model&)> save;
    std::function<std::string(const Model&, std::span<const unsigned char>)> check;
    // Before a model goes into a slot (nullptr: before the slot is emptied).
    std::function<void(int slot, const Model*)> placed;
    // After a model was cut back to its first `elements` elements.
    std::function<void(const Model&, int elements)> cut;
};
void set_section_hooks(Section section, SectionHooks hooks);
const SectionHooks& section_hooks(Section section) noexcept;
// Tells every section's keeper that a slot gets another model (nullptr: none).
void placing(int slot, const Model* m);
// Tells every section's keeper that a model was cut back to its first `elements` elements.
void cutting(const Model& m, int elements);
// Reads and checks a model file image. Gives the model, or nullptr with the reason in *why.
std::unique_ptr<Model> read_image(std::span<const unsigned char> bytes, std::string* why);
std::unique_ptr<Model> read_file(const std::string& path, std::string* why);
std::vector<unsigned char> image(const Model& m);
// Rewrites the checksum at the end of a file image (at least a header long) to match its bytes.
void seal(std::vector<unsigned char>& image);

// ---- Product-data descriptors ------------------------------------------------------------------
// The descriptor types a product-data system attached to an element (none: an empty list).
void set_product_descriptors(const Model& m, int elem, std::initializer_list<int> types);
std::vector<int> product_descriptors(const Model& m, int elem);
// As adres1 answers for them: 1 when the element carries none, else 0.
int product_descriptor_answer(const Model& m, int elem) noexcept;
void reset_product_descriptors() noexcept;

// ---- Libraries ---------------------------------------------------------------------------------
// A library is a directory. Its name is resolved through the setting VELKA_LIBRARIES, a list of
// NAME=directory entries separated by ':' (names compared without regard to case); a library
// name not listed there that is itself an existing directory stands for that directory. Each
// resolved library gets a DD name ("VLKL0001", ...) for the rest of the process.
// Gives the DD name, or "" when the library is unknown.
std::string resolve_library(std::string_view name);
// The folder of a name in a setting that lists NAME=folder entries separated by ':' (names
// compared without regard to case), "" when it lists none.
std::string listed_folder(const char* setting, std::string_view name);
// Makes a library folder known under a DD name of its own (a library allocated by name).
void allocate_library(std::string_view ddn, const std::string& dir);
// The directory of a DD name, or "" when the DD name is unknown.
std::string library_dir(std::string_view ddn);
// The file of a model in a library directory: the model name (trailing blanks removed) with
// every character outside letters, digits, '.', '-' and '_' written as %XX, and ".vlm".
std::string model_path(const std::string& dir, std::string_view model_name);

// ---- Text descriptions -------------------------------------------------------------------------
// Builds a model from a text description (see describe.cpp for the statements). Gives the model,
// or nullptr with "line N: what is wrong" in *why.
std::unique_ptr<Model> build(std::string_view text, std::string* why);
// The elements of a model as text, one element a line with its attributes and data.
std::string print(const Model& m);
// The model as the description statements that build it again, texts as text and the elements
// later statements name labelled; with a slot, the objects the object layer holds for it too.
std::string describe(const Model& m, int slot = 0);
// The words of one line as a description splits them: blanks separate words, '#' starts a comment,
// and a double-quoted word may hold blanks ("" for a quote) and keeps its opening quote. Nothing,
// with what is wrong in *why, for a text left open.
std::optional<std::vector<std::string>> description_words(std::string_view line, std::string* why);

// The identifier given to an element with gicide, if any.
std::optional<std::string> element_identifier(const Model& m, int elem);
// The identifier lecide gives for an element reference; an empty one removes it.
void set_identifier(int reference, std::string_view identifier);
// The element that girad1 finds under an attribute code and a name (16 characters, trailing
// blanks not counted) in the model.
void set_element_name(const Model& m, int code, std::string_view name, int elem);
// Gives an element of the model a property block (kind 158) of these words, placed at the end
// of its data area; a second call replaces which words adres1 names.
void set_property_block(Model& m, int elem, std::span<const Word> words);
// adres1 for kind 158.
int property_block(const int* ref, int* index, int* size);
// The same for a block of another kind (kLibraryBlock: the element's library entry, its name in
// the first 16 characters); a second call replaces which words adres1 names.
void set_element_block(Model& m, int elem, int kind, std::span<const Word> words);
// The element blocks and names kept beside a model's words, as they stand, and put back (in
// place of those kept for the model now), so that a model whose words are brought back to an
// earlier state gets that state's blocks and names too.
struct ElementSideData {
    struct Block {
        int elem, kind, index, size;
    };
    struct Name {
        int code;
        std::string name;
        int elem;
    };
    std::vector<Block> blocks;
    std::vector<Name> names;
};
ElementSideData element_side_data(const Model& m);
// A model whose words were put back under a new serial keeps what was kept beside its words under
// the serial it had (from) for the elements it still holds (blocks within its data area); every
// keeper of such records registers how it carries its own.
void carry_element_side_data(std::uint64_t from, const Model& m);
void add_side_data_carrier(std::function<void(std::uint64_t from, const Model& m)> carry);
void put_element_side_data(const Model& m, const ElementSideData& d);
int element_block(const int* ref, int kind, int* index, int* size);
// The same without entering the journal: true when found.
bool element_block_at(const Model& m, int elem, int kind, int* index, int* size);
// Replaces an element's block of a kind; false when the element has none.
bool replace_element_block(Model& m, int elem, int kind, std::span<const Word> words);
// The element has no block of the kind any more (its words stay in the data area).
void remove_element_block(const Model& m, int elem, int kind);
// Puts back where an element's block of a kind lay, as element_block_at gave it (index 0: it had
// none), for a caller that put the model's words back.
void put_element_block_at(const Model& m, int elem, int kind, int index, int size);

// ---- Library origins and sections -----------------------------------------------------------------
// Where an element came from in a library, as glrdat gives it: kept beside the model's words.
struct LibraryOrigin {
    int kind = 0;
    std::string name1, name2, origin;  // 8, 8 and 44 characters
};
void set_library_origin(const Model& m, int elem, const LibraryOrigin& o);
void reset_library_origins() noexcept;
// The module from which a site's sections service (GISSEC) is bound, where the site has one.
inline constexpr const char* kSectionsModule = "HM079";
void set_sections_service(bool present);

}  // namespace host::model
