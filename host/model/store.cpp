// Host models: words, element records and the model table.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "host/endian.h"
#include "host/model/annotation_data.h"
#include "host/model/curve_data.h"
#include "host/model/indexes.h"
#include "host/model/model.h"
#include "host/model/skins.h"

namespace host::model {

// ---- Words -------------------------------------------------------------------------------------

std::string get_text(std::span<const Word> words, std::size_t len) {
    // The length is cut to the bytes the words hold, so a caller may ask for more than there is.
    // Trailing NULs go as well as blanks: words never written read as an empty text.
    len = std::min(len, words.size() * sizeof(Word));
    std::string s(reinterpret_cast<const char*>(words.data()), len);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}
// Fills the whole span: a short text is padded with blanks and a long one is cut without an error.
// "ISO" in two words becomes three letters and 13 blanks.
void set_text(std::span<Word> words, std::string_view s) noexcept {
    auto* p = reinterpret_cast<char*>(words.data());
    const std::size_t n = words.size() * sizeof(Word);
    for (std::size_t i = 0; i < n; ++i) p[i] = i < s.size() ? s[i] : ' ';
}

// ---- A model -----------------------------------------------------------------------------------

std::unique_ptr<Model> make_model(double dimension, double unit, bool bare) {
    auto m = std::make_unique<Model>();
    m->ges.assign(kGesWords, Word{});
    m->set_g(ges::kMagic, static_cast<std::int64_t>(kGesMagic));
    m->set_gr(ges::kDimension, dimension);
    m->set_gr(ges::kUnit, unit);
    // Both capacities must be in the global block before the first element is added:
    // add_element_in reads them as its limits, and the zeros the block starts with would make it
    // answer kModelFull.
    m->set_g(ges::kDataSize, static_cast<std::int64_t>(kDefaultDataWords));
    m->set_g(ges::kIndexSize, static_cast<std::int64_t>(kDefaultIndexEntries));
    // The curve tolerance is the dimension over 100000; the others follow from it.
    const double curve = dimension / 100000.0;
    // For a dimension of 10000 this gives 0.1, 0.01, 10000, 0.1 and 0.01, in the order of the
    // tolerance words.
    const std::array<double, ges::kToleranceCount> tol{curve, curve / 10.0, dimension, curve,
                                                       curve / 10.0};
    for (std::size_t i = 0; i < tol.size(); ++i) m->set_gr(ges::kTolerances + i, tol[i]);
    set_text(std::span(m->ges).subspan(ges::kStandard - 1, 2), "ISO");
    m->set_g(ges::kAxis, 1);
    // The name takes the first two words. The third stays zero, which the structure routines read
    // as a workspace kept in its model, with no background plane remembered for it.
    std::array<Word, 3> ws{};
    set_text(std::span(ws).first(2), "MASTER");
    int master = 0;
    add_element(*m, kind::kWorkspace, kind::kMasterForm, ws, &master);
    m->set_g(ges::kMaster, master);
    m->set_g(ges::kWorkspace, master);
    if (!bare) {
        std::array<Word, kNameWords> d{};
        set_text(d, "DRAFT");
        int draft = 0;
        add_element(*m, kind::kDraft, 1, d, &draft);
        m->set_g(ges::kDraft, draft);
        // The current state a host model starts with: the line thickness of its texts, that of
        // every new element.
        const double thickness = 1.0;
        set_parameter(*m, "STEXEP", 8, 1, &thickness);
    }
    return m;
}

// The count stands in word `at` and the members follow it, one word each. The size test comes
// first because the subtraction is unsigned and would wrap for a shorter block. With `at` 1, a
// block of 5 words has room for 3 members.
bool member_list_fits(std::span<const Word> b, std::size_t at) noexcept {
    if (b.size() <= at) return false;
    const std::int32_t count = get32(b[at], 0);
    return count >= 0 && static_cast<std::size_t>(count) <= b.size() - at - 1;
}

// Writes the attributes, the workspace and the owner only. Type, form and block length in the
// record's first word are left for the caller to set.
void set_attributes(Word* rec, const Header& h) noexcept {
    set_colour(rec, h.colour);
    set_line_type(rec, h.line_type);
    set_layer(rec, h.layer);
    set_thickness(rec, h.thickness);
    set_state(rec, h.state);
    set32(rec[2], 0, h.workspace);
    set32(rec[2], 4, h.owner);
}

bool is_kind(const Model& m, int elem, int type, int form) noexcept {
    const Word* r = record(m, elem);
    if (!r) return false;
    const Header h = header(r);
    return h.type == type && (form == 0 || h.form == form);
}

// Adds an element under the current state, which decides its owner: the current draft for a view,
// the current background plane for a drafting element, the current set for other geometry, and 0
// for a structure. An owner of 0 also results when nothing of that sort is current.
int add_element(Model& m, int type, int form, std::span<const Word> blk, int* elem) {
    int owner = 0;
    if (type == kind::kView)
        owner = static_cast<int>(m.g(ges::kDraft));
    else if (!is_structure(type, form))
        owner = static_cast<int>(is_drafting(type) ? m.g(ges::kBplane) : m.g(ges::kSet));
    const int ws = static_cast<int>(m.g(ges::kWorkspace));
    if (const int code = add_element_in(m, type, form, blk, ws, owner, elem)) return code;
    if (type == kind::kPlane && form == kind::kBplaneForm && blk.size() >= kBplaneWords) {
        // The drafting elements of a plane are members of the set current when it was made.
        const Word* set = record(m, static_cast<int>(m.g(ges::kSet)));
        // The record is looked up only after the addition, which may have moved the whole data
        // area. A pointer taken before it could point into freed storage.
        Word* plane = record(m, *elem);
        // The set is noted only when it belongs to the plane's own workspace and the block did not
        // already name one. gisels reads this half word to decide which set the drafting elements
        // on the plane belong to.
        if (set && header(set).workspace == ws && get32(block(plane)[9], 4) == 0)
            set32(block(plane)[9], 4, static_cast<std::int32_t>(m.g(ges::kSet)));
    }
    return 0;
}

namespace {

// The data area is mapped by the system a stretch ahead of its end: each page first written would
// otherwise cost a fault of its own, which on some systems takes longer than filling the page.
constexpr std::size_t kMapAheadWords = std::size_t{1} << 15;  // 256 KB

// Works on whole pages inside the range: the start is rounded up and the end down. With pages of
// 4096 bytes, addresses 5000 to 13000 give 8192 to 12288, one page. The result of the call is not
// looked at, since a page not mapped here is still mapped when it is first written.
void map_for_writing(const Word* from, const Word* to) noexcept {
#ifdef MADV_POPULATE_WRITE
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t a = (reinterpret_cast<std::uintptr_t>(from) + page - 1) / page * page;
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(to) / page * page;
    if (b > a) ::madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE);
#else
    (void)from;
    (void)to;
#endif
}

// An area this large lies in a mapping of its own: the pages of its old copy can be given back
// as they are copied, so that growing it does not hold it twice.
constexpr std::size_t kReleasedWords = std::size_t{1} << 23;  // 64 MB
constexpr std::size_t kCopiedWords = std::size_t{1} << 18;   // 2 MB at a time

// The rounding inwards matters here for the contents, not just for speed. A page given back loses
// what it held, and the page at the end of a copied stretch may also hold the first words of the
// next one, which are still to be copied. Such shared pages stay until the old area is freed.
void release(const Word* from, const Word* to) noexcept {
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t a = (reinterpret_cast<std::uintptr_t>(from) + page - 1) / page * page;
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(to) / page * page;
    if (b > a) ::madvise(reinterpret_cast<void*>(a), b - a, MADV_DONTNEED);
}

// Room in the data area for `need` words in all, mapped ahead of where the area ends.
void make_room(std::vector<Word>& data, std::size_t need) {
    // Only capacity changes here, never the size. When the area has to grow it moves, so every
    // pointer or span into it taken earlier is void afterwards.
    const std::size_t size = data.size();
    // The end is held to the capacity, so that mapping ahead cannot reach past the vector's own
    // storage.
    const auto ahead = [](const std::vector<Word>& d, std::size_t from, std::size_t to) {
        map_for_writing(d.data() + from, d.data() + std::min(d.capacity(), to));
    };
    if (need > data.capacity()) {
        std::vector<Word> bigger;
        // Doubling stops at the most a model may hold: more is address space no model can use.
        bigger.reserve(std::max(need, std::min(2 * data.capacity(), kDefaultDataWords)));
        const bool give_back = data.capacity() >= kReleasedWords;
        // The copy goes in stretches so that, for a large area, each can be released before the
        // next is mapped. Beyond the new copy, only about one stretch is then held twice at any
        // moment.
        for (std::size_t at = 0; at < size; at += kCopiedWords) {
            const std::size_t n = std::min(kCopiedWords, size - at);
            ahead(bigger, at, at + n);
            bigger.insert(bigger.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                          data.begin() + static_cast<std::ptrdiff_t>(at + n));
            // Nothing reads the old copy again: it is freed once swapped out.
            if (give_back) release(data.data() + at, data.data() + at + n);
        }
        ahead(bigger, size, size + kMapAheadWords);
        data.swap(bigger);
    } else if (need / kMapAheadWords != size / kMapAheadWords) {
        // Reached only when the new end lies in another stretch of 32768 words. Growing from 32760
        // to 32800 words maps ahead, while growing from 32800 to 32900 makes no system call.
        ahead(data, need, need + kMapAheadWords);
    }
}

}  // namespace

// Lays the header and then the block at the end of the data area and gives the element the next
// number. When the model is full nothing has been changed and `elem` is not written. The block
// must not be a view into this model's data area, because it is read after that area may have
// moved.
int add_element_in(Model& m, int type, int form, std::span<const Word> blk, int workspace, int owner,
                   int* elem) {
    const auto index_cap = static_cast<std::size_t>(m.g(ges::kIndexSize));
    const auto data_cap = static_cast<std::size_t>(m.g(ges::kDataSize));
    if (m.indexe.size() >= index_cap || blk.size() > 0xFFFFFFFFu ||
        m.data.size() + kHeaderWords + blk.size() > data_cap)
        return err::kModelFull;
    const std::size_t at = m.data.size();
    // Room for header and block is made in one go, so neither the resize nor the insertion below
    // moves the area again.
    make_room(m.data, at + kHeaderWords + blk.size());
    m.data.resize(at + kHeaderWords);
    Word* rec = &m.data[at];
    set16(rec[0], 0, static_cast<std::int16_t>(type));
    set16(rec[0], 2, static_cast<std::int16_t>(form));
    set32(rec[0], 4, static_cast<std::int32_t>(blk.size()));
    Header h;
    h.colour = 1;
    h.line_type = 1;
    h.layer = static_cast<int>(m.ges.empty() ? 0 : m.g(ges::kLayer));
    h.thickness = 1;
    const bool temporary = !m.ges.empty() && (m.g(ges::kTempMode) == 1 || m.g(ges::kTempMode) == ges::kTemporaryNext);
    // Mode 1 makes every new element temporary until it is changed. kTemporaryNext holds for one
    // element only, so it is cleared as soon as it has been used; `temporary` was worked out
    // before that.
    if (temporary && m.g(ges::kTempMode) == ges::kTemporaryNext) m.set_g(ges::kTempMode, 0);
    h.state = kShow | kPick | (temporary ? kTemporary : 0u);
    h.workspace = workspace;
    h.owner = owner;
    set_attributes(rec, h);
    m.data.insert(m.data.end(), blk.begin(), blk.end());
    Word entry{};
    // The entry is the record's offset plus 1. A record at word 0 is entered as 1, which leaves 0
    // free for no record and lets the sign mark an erased one.
    set_int(entry, static_cast<std::int64_t>(at) + 1);
    m.indexe.push_back(entry);
    // The two counts repeat the sizes of the vectors, and check() refuses a model where they
    // differ. Code that changes either vector has to bring its count along.
    m.set_g(ges::kDataUsed, static_cast<std::int64_t>(m.data.size()));
    m.set_g(ges::kIndexUsed, static_cast<std::int64_t>(m.indexe.size()));
    *elem = m.elements();
    return 0;
}

// Erasing turns the sign of the index entry. The record's words stay where they are and no other
// element changes its number, so the space is not won back here.
int erase_element(Model& m, int elem) {
    if (!record(m, elem)) return err::kNoSuchElement;
    // The identifier record goes with its element: nothing else can reach it.
    const int ident = owned_identifier(m, elem);
    erase_own_chain(m, elem);
    // The type is read now, while the element still has its record; after the next step it is no
    // longer live.
    const bool annotation = header(record(m, elem)).type == kind::kAnnotation;
    set_int(m.indexe[elem - 1], -get_int(m.indexe[elem - 1]));
    // The entry is negated only if the identifier is still live: turning the sign a second time
    // would bring an erased record back.
    if (ident != 0 && record(m, ident)) set_int(m.indexe[ident - 1], -get_int(m.indexe[ident - 1]));
    // So do the records an annotation owns (its data, its state and the copy of the circle it
    // measures): they are reached through it alone.
    if (annotation) {
        // The owned records are found by a pass over the whole index. An annotation that has this
        // number in its owner word is left alone.
        for (int e = 1; e <= m.elements(); ++e) {
            const Word* r = record(m, e);
            if (r && header(r).owner == elem && header(r).type != kind::kAnnotation)
                set_int(m.indexe[e - 1], -get_int(m.indexe[e - 1]));
        }
    }
    return 0;
}

// A walk starts with 0 and hands back each answer as `after` until the answer is 0. A negative
// start counts as 0, and type or form 0 matches any. The element count is read anew at each step,
// so elements added during a walk are visited too.
int next_element(const Model& m, int after, int type, int form) noexcept {
    for (int e = std::max(after, 0) + 1; e <= m.elements(); ++e) {
        const Word* r = record(m, e);
        if (!r) continue;
        if ((type == 0 || get16(r[0], 0) == type) && (form == 0 || get16(r[0], 2) == form)) return e;
    }
    return 0;
}

// An empty text means no fault, here and in block_fault and check. The layers 0 to 255 are the 256
// entries of a layer filter's table.
std::string header_fault(const Header& h) {
    if (h.type <= 0) return "bad type";
    if (h.layer < 0 || h.layer > 255) return "bad layer";
    return {};
}

std::string block_fault(const Header& h, std::span<const Word> b) {
    // The store's own records are read at fixed word positions.
    const std::size_t need = h.type == kind::kView                                ? kViewWords
                             : h.type == kind::kPlane && h.form == kind::kBplaneForm ? kBplaneWords
                             : h.type == kind::kLayerFilter                        ? kFilterWords
                             : h.type == kind::kAnnotation                         ? 1
                             : h.type == kind::kDrawDitto                          ? kDrawDittoWords
                             : h.type == kind::kPattern || h.type == kind::kShapePattern ? kPatternWords
                             : h.type == kind::kSpaceDitto                         ? kSpaceDittoWords
                             : h.type == kind::kSymbolOccurrence                   ? kOccurrenceWords
                             : h.type == kind::kColourAssignment                   ? 2
                             : h.type == kind::kParameter                          ? 2
                             : h.type == kind::kIdentifier                         ? kIdentifierWords
                             : h.type == kind::kWorkspace                          ? 3
                             : h.type == kind::kDraft || h.type == kind::kSet      ? kNameWords
                             : h.type == kind::kFace                               ? 1
                                                                                   : 0;
    if (b.size() < need) return "data block too short";
    if (h.type == kind::kAnnotation && h.form == kind::kDimensionSetForm) {
        if (!member_list_fits(b, 1)) return "members outside its record";
        // A walk of the members goes from one member to the next: each may appear once, and
        // none may be 0 or below, which would stand for the start of the walk or no element.
        std::vector<std::int32_t> members;
        for (const Word& w : b.subspan(2, static_cast<std::size_t>(get32(b[1], 0))))
            members.push_back(get32(w, 0));
        // Once sorted, equal members stand side by side and the smallest is in front, so one pass
        // and one look settle both rules. Members 7, 3, 7 become 3, 7, 7 and are refused.
        std::sort(members.begin(), members.end());
        if (std::adjacent_find(members.begin(), members.end()) != members.end() ||
            (!members.empty() && members.front() <= 0))
            return "a member listed twice or none";
    }
    if (h.type == kind::kCompositeCurve && !member_list_fits(b, 0)) return "members outside its record";
    if (h.type == kind::kParameter && !parameter_fits(b)) return "parameter values outside its record";
    if (h.type == kind::kAnnotationData) {
        AnnotationData a;
        if (!decode(b, a)) return "annotation components do not hold together";
    }
    return {};
}

// Gives the first fault found. The order counts: the size of the global block is proved before any
// of its words is read, and the area sizes before the index entries are followed.
std::string check(const Model& m) {
    if (m.ges.size() != kGesWords) return "global block of " + std::to_string(m.ges.size()) + " words";
    if (static_cast<std::uint64_t>(m.g(ges::kMagic)) != kGesMagic) return "unknown layout";
    // The sign is tested before the conversion, since a negative number turned unsigned would
    // become a huge one.
    const auto fits = [](std::int64_t v, std::size_t cap) {
        return v >= 0 && static_cast<std::uint64_t>(v) <= cap;
    };
    if (!fits(m.g(ges::kDataUsed), m.data.size()) ||
        static_cast<std::size_t>(m.g(ges::kDataUsed)) != m.data.size())
        return "data size does not match the global block";
    if (static_cast<std::size_t>(m.g(ges::kIndexUsed)) != m.indexe.size() ||
        m.g(ges::kIndexUsed) < 0)
        return "index size does not match the global block";
    if (!fits(m.g(ges::kDataUsed), static_cast<std::size_t>(std::max<std::int64_t>(m.g(ges::kDataSize), 0))) ||
        !fits(m.g(ges::kIndexUsed), static_cast<std::size_t>(std::max<std::int64_t>(m.g(ges::kIndexSize), 0))))
        return "areas larger than the model's capacity";
    // No model is given more room than a new one: beyond it the host routines' word offsets and
    // element numbers would leave their ints.
    if (m.g(ges::kDataSize) > static_cast<std::int64_t>(kDefaultDataWords) ||
        m.g(ges::kIndexSize) > static_cast<std::int64_t>(kDefaultIndexEntries))
        return "capacity larger than a model may have";
    for (std::size_t i = 0; i < ges::kToleranceCount; ++i)
        if (!std::isfinite(m.gr(ges::kTolerances + i))) return "tolerance not a number";
    if (!std::isfinite(m.gr(ges::kDimension)) || !std::isfinite(m.gr(ges::kUnit)) ||
        m.gr(ges::kUnit) <= 0.0 || m.gr(ges::kDimension) <= 0.0)
        return "dimension or unit not a positive number";
    struct Extent {
        std::uint64_t start, end;
        int elem;
        bool operator<(const Extent& o) const noexcept {
            return start != o.start ? start < o.start : elem < o.elem;
        }
    };
    std::vector<Extent> live_records;
    for (int e = 1; e <= m.elements(); ++e) {
        std::int64_t a = get_int(m.indexe[e - 1]);
        if (a == 0) continue;
        // The smallest 64-bit integer has no positive counterpart, so it must be refused before
        // the sign is taken off.
        if (a == INT64_MIN) return "element " + std::to_string(e) + ": bad index entry";
        a = a < 0 ? -a : a;
        const auto at = static_cast<std::uint64_t>(a - 1);
        if (at + kHeaderWords > m.data.size())
            return "element " + std::to_string(e) + ": record outside the data area";
        const Word* r = m.data.data() + at;
        const auto len = static_cast<std::uint32_t>(get32(r[0], 4));
        // Compared by subtraction, which cannot wrap because the header was just shown to fit. The
        // length is read as unsigned, so a negative one counts as very large and fails here.
        if (len > m.data.size() - at - kHeaderWords)
            return "element " + std::to_string(e) + ": data block outside the data area";
        const Header h = header(r);
        if (std::string fault = header_fault(h); !fault.empty()) return "element " + std::to_string(e) + ": " + fault;
        if (a > 0) {
            if (std::string fault = block_fault(h, {r + kHeaderWords, len}); !fault.empty())
                return "element " + std::to_string(e) + ": " + fault;
        }
        if (a > 0) live_records.push_back({at, at + kHeaderWords + len, e});
    }
    // A record inside another would change with it: its length could grow past the data area.
    // Records are mostly laid down in element order, so the sort is mostly passed over.
    if (!std::is_sorted(live_records.begin(), live_records.end()))
        std::sort(live_records.begin(), live_records.end());
    // With the records sorted by start, comparing neighbours is enough. Extents 0 to 20 and 10 to
    // 15 are refused, as 10 is below 20; a record starting exactly at 20 would pass, the end being
    // exclusive.
    for (std::size_t i = 1; i < live_records.size(); ++i)
        if (live_records[i].start < live_records[i - 1].end)
            return "element " + std::to_string(live_records[i].elem) + ": record overlaps another";
    // Number 0 stands for none current and passes only where that is allowed. The range is tested
    // on the 64-bit value, before it is narrowed to an int.
    const auto live = [&m](std::size_t word, int type, bool optional, int form = 0) {
        const std::int64_t e = m.g(word);
        if (optional && e == 0) return true;
        return e > 0 && e <= m.elements() && is_kind(m, static_cast<int>(e), type, form);
    };
    if (!live(ges::kMaster, kind::kWorkspace, false) || !live(ges::kWorkspace, kind::kWorkspace, false))
        return "no master or current workspace";
    if (!live(ges::kDraft, kind::kDraft, true) || !live(ges::kView, kind::kView, true) ||
        !live(ges::kBplane, kind::kPlane, true, kind::kBplaneForm) || !live(ges::kFilter, kind::kLayerFilter, true) ||
        !live(ges::kSet, kind::kSet, true))
        return "a current element that is not live";
    if (m.g(ges::kLayer) < 0 || m.g(ges::kLayer) > 255) return "bad current layer";
    return {};
}

// ---- The model table ---------------------------------------------------------------------------

namespace {

// The array has one place more than there are slots, so that slot numbers from 1 index it
// directly. A current number of 0 means that no model is current.
struct Table {
    std::array<std::unique_ptr<Model>, kSlots + 1> slots;
    int current = 0;
    std::array<std::int32_t, 32> decale{};
};
// Constant-initialised: every host call looks its slot up here, without a first-use check.
constinit Table the_table;
Table& table() noexcept { return the_table; }

// Rewrites the whole table for the current model, or clears it for 0. Word numbers count from 1,
// hence the subtractions. Word 5 holds the offset before the first tolerance: adding 1 to it gives
// that tolerance's word in the global block.
void point_decale(int n) noexcept {
    auto& d = table().decale;
    d.fill(0);
    if (n == 0) return;
    d[5 - 1] = static_cast<std::int32_t>(ges::kTolerances - 1);
    d[9 - 1] = n;
    // The model's header in `vir` (model_header_offset): where its chain of loaded models starts too.
    d[25 - 1] = d[26 - 1] = model_header_offset(n);
}

}  // namespace

Model* slot(int n) noexcept {
    if (n < 1 || n > kSlots) return nullptr;
    return table().slots[static_cast<std::size_t>(n)].get();
}

// Puts a model into a slot and makes it current; a model already there is destroyed. `n` must be
// from 1 to kSlots, as it is used as an index untested. Any edit of the slot is ended and
// placing() is told of the new model before the old one goes.
void put(int n, std::unique_ptr<Model> m) {
    end_edit(n);
    placing(n, m.get());
    table().slots[static_cast<std::size_t>(n)] = std::move(m);
    make_current(n);
}

bool remove(int n) noexcept {
    if (!slot(n)) return false;
    end_edit(n);
    placing(n, nullptr);
    table().slots[static_cast<std::size_t>(n)].reset();
    // Removing the current model leaves none current; no other slot takes its place. Removing any
    // other leaves the current one as it is.
    if (table().current == n) {
        table().current = 0;
        point_decale(0);
    }
    return true;
}

int current() noexcept { return table().current; }

// An empty or unknown slot is refused with the current model unchanged. Number and offset table
// are set together, since the offsets depend on the slot.
bool make_current(int n) noexcept {
    if (!slot(n)) return false;
    table().current = n;
    point_decale(n);
    return true;
}

void clear_all() noexcept {
    end_edit(0);
    for (int n = 1; n <= kSlots; ++n) placing(n, nullptr);
    for (auto& s : table().slots) s.reset();
    table().current = 0;
    point_decale(0);
}

// The span is empty when no model is current. It holds only until an element is added, which may
// move the area.
std::span<Word> data_area() noexcept {
    Model* m = slot(current());
    return m ? std::span<Word>(m->data) : std::span<Word>();
}

std::span<const Word> toler() noexcept {
    const Model* m = slot(current());
    return m ? std::span<const Word>(m->ges) : std::span<const Word>();
}

std::span<const Word> data_words(int index, int size) noexcept {
    const std::span<Word> d = data_area();
    // The index counts from 1. In an area of 100 words, index 98 with size 3 gives the last three
    // words, while size 4 gives an empty span. The sum is formed in size_t, so large ints cannot
    // overflow it.
    if (index < 1 || size < 1 || std::size_t(index - 1) + std::size_t(size) > d.size()) return {};
    return d.subspan(std::size_t(index - 1), std::size_t(size));
}

std::int32_t decale(std::size_t word) noexcept {
    // A word number outside the table answers 0, the same as every word does when no model is
    // current.
    if (word < 1 || word > table().decale.size()) return 0;
    return table().decale[word - 1];
}

}  // namespace host::model
