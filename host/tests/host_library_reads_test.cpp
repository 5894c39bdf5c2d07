// The object reader of a library: the entry's words become one element after what the model
// holds, and a refused or damaged entry leaves the model as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/dmhost/external_reads.h"
#include "host/dmhost/library_reads.h"
#include "host/dmhost/library_writes.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/layout.h"
#include "host/model/annotation_data.h"
#include "host/model/indexes.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

namespace hm = host::model;

// What the test's callback puts at the positions the reader gives: the index words (relative data
// positions) and the data words, or a failure.
struct Entry {
    // Positions count from 1 within the entry's own data: 1 is its first word, and 0 names no
    // entry.
    std::vector<std::int64_t> index;
    std::vector<hm::Word> data;
    // When not 0, the callback returns this code before it writes a word.
    int fail = 0;
};
// Global because no argument of the callback carries it. A test changes it before the read, and
// SetUp restores a sound entry.
Entry entry;

// Stands in for the routine that fetches an entry. It writes straight into the current model, at
// positions counted from 1, and reports through iw and dw how many index and data words it put
// there.
int put_entry(const void*, const void*, const void*, const void*, const void*, int*, const int* ip, const int* dp,
              int* iw, int* dw, int* ier) {
    if (entry.fail) return *ier = entry.fail, 1;
    hm::Model& m = *hm::slot(hm::current());
    // Grows the array where needed but keeps a larger size, so the words before the given position
    // are not lost.
    m.indexe.resize(std::max<std::size_t>(m.indexe.size(), std::size_t(*ip - 1) + entry.index.size()));
    m.data.resize(std::max<std::size_t>(m.data.size(), std::size_t(*dp - 1) + entry.data.size()));
    for (std::size_t i = 0; i < entry.index.size(); ++i) hm::set_int(m.indexe[std::size_t(*ip - 1) + i], entry.index[i]);
    std::copy(entry.data.begin(), entry.data.end(), m.data.begin() + (*dp - 1));
    // No room past the words read: a look beyond them is a fault the sanitizer sees.
    m.data.shrink_to_fit();
    *iw = int(entry.index.size());
    *dw = int(entry.data.size());
    return *ier = 0, 0;
}

// The code with which type_check refuses an entry; 0 accepts it.
int refuse_type = 0;
int type_check(const int*, int* ier) { return refuse_type ? (*ier = refuse_type, 1) : (*ier = 0, 0); }

// A symbol's record of the writer's model: workspace 7, owner 9, a two-word block.
std::vector<hm::Word> symbol_record(std::size_t length = 2, int type = hm::kind::kSymbol, int layer = 0) {
    // The length goes only into the header, while the block stays two words long. So
    // symbol_record(3) claims one word more than it has, which serves as a damaged entry, or as a
    // sound one once a word is appended.
    std::vector<hm::Word> r(hm::kHeaderWords + 2, 0);
    hm::set16(r[0], 0, std::int16_t(type));
    hm::set32(r[0], 4, std::int32_t(length));
    hm::set16(r[1], 4, std::int16_t(layer));
    // Numbers that mean something only in the writer's model. The reader must replace the
    // workspace by this model's master and the owner by 0.
    hm::set32(r[2], 0, 7);
    hm::set32(r[2], 4, 9);
    // A mark in the first word of the block, by which a test sees that the contents came through.
    hm::set_int(r[3], 1234);
    return r;
}

class LibraryReads : public ::testing::Test {
protected:
    void SetUp() override {
        hm::put(1, hm::make_model(1000.0, 1.0));
        set_catalogue("DATABASE");
        entry = {{1}, symbol_record()};
        refuse_type = 0;
    }
    void TearDown() override {
        hm::clear_all();
        // The catalogue and the journal are shared by the whole program, so a library name or an
        // injected fault would otherwise reach the next test.
        host::dm::reset_library_writes();
        host::journal::reset();
    }
    static void set_catalogue(std::string lib) {
        // The catalogue holds names of a fixed width, filled with blanks and without a closing
        // zero; resize gives the exact number of bytes that memcpy copies.
        lib.resize(host::dm::kLibraryName, ' ');
        std::memcpy(host::dm::lbbcat().data() + host::dm::kCatalogueLibrary, lib.data(), lib.size());
    }
    static int read(std::string lib, int* elem, int* ier) {
        lib.resize(44, ' ');
        const std::span<const char> c = host::dm::lbbcat();
        // The lengths of the three texts follow the other arguments, in the order of the texts:
        // catalogue, library and name. They must match the padded sizes, as the texts are not
        // measured by a closing zero.
        return lbro00(c.data(), lib.data(), "SYMBOL1         ", &type_check, &put_entry, elem, ier, c.size(), 44, 16);
    }
};

TEST_F(LibraryReads, EntryBecomesAnElementOfTheMaster) {
    hm::Model& m = *hm::slot(1);
    // Taken before the read, since the new element must get the next number and the data must grow
    // by exactly the entry's words.
    const int before = m.elements();
    const std::int64_t used = m.g(hm::ges::kDataUsed);
    int elem = 0, ier = -1;
    ASSERT_EQ(read("DATABASE", &elem, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(elem, before + 1);
    EXPECT_EQ(m.g(hm::ges::kIndexUsed), before + 1);
    EXPECT_EQ(m.g(hm::ges::kDataUsed), used + std::int64_t(entry.data.size()));
    const hm::Word* rec = hm::record(m, elem);
    ASSERT_NE(rec, nullptr);
    const hm::Header h = hm::header(rec);
    EXPECT_EQ(h.type, hm::kind::kSymbol);
    // The record said workspace 7 and owner 9; neither number may survive.
    EXPECT_EQ(h.workspace, m.g(hm::ges::kMaster));
    EXPECT_EQ(h.owner, 0);
    EXPECT_EQ(hm::get_int(rec[3]), 1234);
    EXPECT_EQ(hm::check(m), "");
    // The index array ends at the new element, with no spare words left from the reading.
    EXPECT_EQ(m.indexe.size(), std::size_t(elem));
}

TEST_F(LibraryReads, AnEntryNamesNoElementOfTheWritersModel) {
    // The writer's symbol names its detail, element 1 there; here element 1 is the master.
    entry.data = symbol_record(3);
    // Adds the third block word that the header's length of 3 promises; without it the entry would
    // be refused as damaged.
    entry.data.push_back(0);
    hm::set32(entry.data[hm::kHeaderWords + 2], 0, 1);
    int elem = 0, ier = -1;
    ASSERT_EQ(read("DATABASE", &elem, &ier), 0) << ier;
    hm::Model& m = *hm::slot(1);
    // The reference is cleared to 0. Had the 1 been kept, it would name this model's master as the
    // symbol's detail.
    EXPECT_EQ(hm::symbol_detail(hm::block(hm::record(m, elem))), 0);
    EXPECT_EQ(hm::check(m), "");
}

TEST_F(LibraryReads, OccurrencesFollowOnlyAnElementOfTheKindTheyPlace) {
    std::string why;
    auto built = hm::build("model 1000 1\nsymbol OLD\nsymbol NEW\npoint 1 2 3\n", &why);
    ASSERT_TRUE(built) << why;
    hm::put(1, std::move(built));
    hm::Model& m = *hm::slot(1);
    // The search goes on after the given element, so starting from old_symbol finds the second
    // symbol.
    const int old_symbol = hm::next_element(m, 0, hm::kind::kSymbol);
    const int new_symbol = hm::next_element(m, old_symbol, hm::kind::kSymbol);
    const int point = hm::next_element(m, 0, hm::kind::kPoint);
    std::vector<hm::Word> b(hm::kOccurrenceWords, 0);
    // The first four bytes of an occurrence's block name the symbol it places.
    hm::set32(b[0], 0, old_symbol);
    int occurrence = 0, ier = -1;
    ASSERT_EQ(hm::add_element_in(m, hm::kind::kSymbolOccurrence, 1, b, int(m.g(hm::ges::kMaster)), 0, &occurrence), 0);
    // A fetched entry that is no symbol would leave the occurrence placing a point.
    EXPECT_EQ(sylrep(&old_symbol, &point, &ier), 1);
    EXPECT_EQ(ier, hm::err::kWrongKind);
    // The refused call left the occurrence on its old symbol; the next one moves it.
    EXPECT_EQ(hm::get32(hm::block(hm::record(m, occurrence))[0], 0), old_symbol);
    EXPECT_EQ(sylrep(&old_symbol, &new_symbol, &ier), 0) << ier;
    EXPECT_EQ(hm::get32(hm::block(hm::record(m, occurrence))[0], 0), new_symbol);
    // Asks from the symbol's side as well, so the list of its placements agrees with the reference
    // in the occurrence.
    EXPECT_EQ(hm::placements(m, new_symbol), std::vector<int>{occurrence});
}

TEST_F(LibraryReads, RefusedOrDamagedEntryLeavesTheModel) {
    struct Case {
        const char* what;
        std::string library;
        Entry given;
        // In turn: the code type_check refuses with, the fault injected into the reader itself,
        // and the code expected in ier. A 0 in the first two leaves that step alone.
        int refuse, inject, code;
    };
    // Two sound records of five words, one behind the other, so the index entries 1 and 6 both
    // point at a real header. The entry is refused for having two of them.
    std::vector<hm::Word> two_records = symbol_record();
    for (const hm::Word& w : symbol_record()) two_records.push_back(w);
    // Each row spoils one thing. With five words of data, index 9 lies beyond them, while 5 names
    // the last word, so that the header itself would run past the end.
    const Case cases[] = {
        {"library not the catalogue's", "OTHER", {{1}, symbol_record()}, 0, 0, host::dm::kNoSuchLibrary},
        {"two index entries", "DATABASE", {{1, 6}, two_records}, 0, 0, host::dm::kDamagedEntry},
        {"entry outside the data", "DATABASE", {{9}, symbol_record()}, 0, 0, host::dm::kDamagedEntry},
        {"no entry", "DATABASE", {{0}, symbol_record()}, 0, 0, host::dm::kDamagedEntry},
        {"record longer than the data", "DATABASE", {{1}, symbol_record(3)}, 0, 0, host::dm::kDamagedEntry},
        {"header past the data", "DATABASE", {{5}, symbol_record()}, 0, 0, host::dm::kDamagedEntry},
        {"no kind", "DATABASE", {{1}, symbol_record(2, 0)}, 0, 0, host::dm::kDamagedEntry},
        {"layer out of range", "DATABASE", {{1}, symbol_record(2, hm::kind::kSymbol, 300)}, 0, 0,
         host::dm::kDamagedEntry},
        {"view block too short", "DATABASE", {{1}, symbol_record(2, hm::kind::kView)}, 0, 0, host::dm::kDamagedEntry},
        {"callback failed", "DATABASE", {{1}, symbol_record(), 16161}, 0, 0, 16161},
        {"wrong kind", "DATABASE", {{1}, symbol_record()}, 27, 0, 27},
        {"reader failed", "DATABASE", {{1}, symbol_record()}, 0, 591, 591},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hm::put(1, hm::make_model(1000.0, 1.0));
        const hm::Model& m = *hm::slot(1);
        // Whole copies of the three arrays, because the callback has already enlarged and filled
        // the model by the time several of these faults can be noticed. Comparing sizes and words
        // shows that all of it was taken back.
        const std::vector<hm::Word> ges = m.ges, index = m.indexe, data = m.data;
        entry = c.given;
        refuse_type = c.refuse;
        if (c.inject) host::journal::fail("LBRO00", c.inject);
        // Starts at -1 so that the 0 expected on a refusal must have been written.
        int elem = -1, ier = 0;
        EXPECT_EQ(read(c.library, &elem, &ier), 1);
        EXPECT_EQ(ier, c.code);
        EXPECT_EQ(elem, 0);
        EXPECT_EQ(m.ges, ges);
        EXPECT_EQ(m.indexe, index);
        EXPECT_EQ(m.data, data);
    }
}

}  // namespace

// The detail reader: a writer's model file, of which the named detail and what lies in it are read
// in after what the model holds, each reference they hold renumbered.
namespace detail_reads {

namespace hm = host::model;

// Not owned: it points at the fixture's writer or at a test's local model, which has to live until
// the read is done. A test that uses its own file sets it after SetUp.
const hm::Model* file_model = nullptr;

// Puts the writer's model's index and data words at the positions the reader gives.
int put_file(const void*, const void*, const void*, const void*, const void*, int*, const int* ip, const int* dp,
             int* iw, int* dw, int* ier) {
    hm::Model& m = *hm::slot(hm::current());
    // Sets the array to end just before the reader's position, so the words inserted next begin
    // exactly there. The whole file is put in; choosing what belongs to the detail is left to the
    // reader.
    m.indexe.resize(std::size_t(*ip - 1));
    m.data.resize(std::size_t(*dp - 1));
    m.indexe.insert(m.indexe.end(), file_model->indexe.begin(), file_model->indexe.end());
    m.data.insert(m.data.end(), file_model->data.begin(), file_model->data.end());
    *iw = int(file_model->indexe.size());
    *dw = int(file_model->data.size());
    return *ier = 0, 0;
}

class DetailReads : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // Elements 2 and 3: a master point and another detail, neither read with GEAR.
        const std::string head = "model 1000 1\npoint 5 5 5\ndetail OTHER\nmaster\ndetail Gear\n"
                                 "bplane 0 0 0 1 0 0 0 1 0\ndline 0 0 10 0\ndline 0 10 10 10\n";
        // A first build only to learn the element numbers. The dimension and the set name the
        // lines by number in their text, and building the same head again gives the same numbers.
        auto probe = hm::build(head, &why);
        ASSERT_TRUE(probe) << why;
        // Starts after element 1, the master, which is a workspace too; the first one found is
        // OTHER and the next is the detail to be read.
        other_ = hm::next_element(*probe, 1, hm::kind::kWorkspace);
        gear_ = hm::next_element(*probe, other_, hm::kind::kWorkspace);
        line1_ = hm::next_element(*probe, 0, hm::kind::kDrawLine);
        line2_ = hm::next_element(*probe, line1_, hm::kind::kDrawLine);
        writer_ = hm::build(head + "dimension " + std::to_string(line1_) + " 5 -2\nelement 98:3 i:11,0 i:2,0 i:" +
                                std::to_string(line1_) + ",0 i:" + std::to_string(line2_) + ",0\nmaster\n",
                            &why);
        ASSERT_TRUE(writer_) << why;
        // The dimension and the set are both annotations, told apart here by their order in the
        // file.
        dimension_ = hm::next_element(*writer_, line2_, hm::kind::kAnnotation);
        set_ = hm::next_element(*writer_, dimension_, hm::kind::kAnnotation);
        file_model = writer_.get();
        // Holds elements of its own, so the numbers of the file cannot be right by chance and must
        // all be shifted.
        auto target = hm::build("model 1000 1\npoint 1 2 3\ndpoint 4 5\nset S1\npoint 7 8 9\n", &why);
        ASSERT_TRUE(target) << why;
        hm::put(1, std::move(target));
        std::string lib = "DATABASE";
        lib.resize(host::dm::kLibraryName, ' ');
        std::memcpy(host::dm::lbbcat().data() + host::dm::kCatalogueLibrary, lib.data(), lib.size());
    }
    void TearDown() override {
        hm::clear_all();
        host::journal::reset();
    }
    static int read(const char* name, int* elem, int* ier) {
        const std::span<const char> c = host::dm::lbbcat();
        const std::string lib = "DATABASE" + std::string(36, ' ');
        std::string n(name);
        n.resize(16, ' ');
        return lbro01(c.data(), lib.data(), n.data(), &put_file, elem, ier, c.size(), 44, 16);
    }
    std::unique_ptr<hm::Model> writer_;
    int other_ = 0, gear_ = 0, line1_ = 0, line2_ = 0, dimension_ = 0, set_ = 0;
};

TEST_F(DetailReads, TheDetailComesAfterTheModelsElementsWithItsReferencesRenumbered) {
    hm::Model& m = *hm::slot(1);
    const int base = m.elements();
    // A full copy, as the read changes the model in place.
    const hm::Model before = m;
    int elem = 0, ier = -1;
    ASSERT_EQ(read("GEAR", &elem, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    // A file element k becomes base + k, even when others before it are not read, so the shift is
    // the same for every reference.
    EXPECT_EQ(elem, base + gear_);
    EXPECT_EQ(hm::check(m), "");
    // What the model held stays as it was.
    for (int e = 1; e <= base; ++e) {
        const hm::Word* a = hm::record(before, e);
        const hm::Word* b = hm::record(m, e);
        ASSERT_EQ(a == nullptr, b == nullptr) << e;
        if (a) {
            // Compares header and block together, so a changed workspace, owner or reference would
            // show.
            EXPECT_TRUE(std::equal(a, a + hm::kHeaderWords + hm::header(a).length, b)) << e;
        }
    }
    // Element by element: the detail's own lie in it, renumbered; the rest of the file is not read.
    for (int k = 1; k <= writer_->elements(); ++k) {
        SCOPED_TRACE(k);
        const hm::Word* src = hm::record(*writer_, k);
        const hm::Word* got = hm::record(m, base + k);
        // Belonging is more than lying in the detail's workspace: the parts of the dimension have
        // the dimension itself as workspace or owner, and come along with it.
        const bool in_detail = src && (k == gear_ || hm::header(src).workspace == gear_ ||
                                       hm::header(src).workspace == dimension_ || hm::header(src).owner == dimension_);
        if (!in_detail) {
            // An element left out keeps its number but has no record, which is what makes the
            // constant shift possible.
            EXPECT_EQ(got, nullptr);
            continue;
        }
        ASSERT_NE(got, nullptr);
        const hm::Header hs = hm::header(src), hg = hm::header(got);
        EXPECT_EQ(hg.type, hs.type);
        EXPECT_EQ(hg.form, hs.form);
        // The detail itself is hung under this model's master, whose number is not the file's plus
        // base; whatever lies inside it is simply shifted.
        EXPECT_EQ(hg.workspace, k == gear_ ? m.g(hm::ges::kMaster) : hs.workspace + base);
        EXPECT_EQ(hg.owner, hs.owner == 0 ? 0 : hs.owner + base);
        // The blocks of the set and of the annotation data hold element numbers and so must differ
        // from the file. They are checked by their references after the loop.
        if (k == set_) continue;
        if (hs.type == hm::kind::kAnnotationData) continue;
        EXPECT_TRUE(std::equal(src + hm::kHeaderWords, src + hm::kHeaderWords + hs.length, got + hm::kHeaderWords));
    }
    const auto set = hm::block(hm::record(m, base + set_));
    // The set lists its two lines in the third and fourth words of its block.
    EXPECT_EQ(hm::get32(set[2], 0), base + line1_);
    EXPECT_EQ(hm::get32(set[3], 0), base + line2_);
    const hm::AnnotationData a = hm::load_annotation(m, base + dimension_);
    ASSERT_EQ(a.parents.size(), 1u);
    EXPECT_EQ(a.parents[0].elem, base + line1_);
    char ident[16];
    int len = 0;
    lecide(&elem, &len, ident, sizeof ident);
    // The file spells the name Gear; the read asks for GEAR, and the element's identifier is in
    // capitals.
    EXPECT_EQ(std::string(ident, std::size_t(len)), "GEAR");
    hm::set_identifier(elem, "");
}

TEST_F(DetailReads, AHatchedShapeComesWithItsHostPattern) {
    // The writer's host pattern lies in its master, outside the detail that uses it.
    std::string why;
    // The pattern is element 2, right after the master, and the shape refers to it by that number.
    auto w = hm::build("model 1000 1\npattern HATCH 1 0 2.5\ndetail Gear\nbplane 0 0 0 1 0 0 0 1 0\n"
                       "shape 0 0 polygon 1 0 0 1 0 1 1 material 1 0 domain 1 pattern=2\nmaster\n",
                       &why);
    ASSERT_TRUE(w) << why;
    file_model = w.get();
    hm::Model& m = *hm::slot(1);
    const int base = m.elements();
    int elem = 0, ier = -1;
    ASSERT_EQ(read("GEAR", &elem, &ier), 0) << ier;
    EXPECT_EQ(hm::check(m), "");
    // Searches only past the elements that were there before, so what it finds came from the file.
    const int shape = hm::next_element(m, base, hm::kind::kShape);
    ASSERT_NE(shape, 0);
    // Follows two references in turn, from the shape to its pattern record and from that to the
    // host pattern. Each had to be renumbered, and the pattern had to be read although it lies
    // outside the detail.
    const int pattern_record = hm::get32(hm::block(hm::record(m, shape))[3], 0);
    ASSERT_TRUE(hm::is_kind(m, pattern_record, hm::kind::kShapePattern));
    const int pattern = hm::get32(hm::block(hm::record(m, pattern_record))[0], 0);
    ASSERT_TRUE(hm::is_kind(m, pattern, hm::kind::kPattern));
    EXPECT_EQ(hm::get_text(hm::block(hm::record(m, pattern)).first(hm::kNameWords), 16), "HATCH");
    hm::set_identifier(elem, "");
}

TEST_F(DetailReads, AFileThatDoesNotHoldTogetherLeavesTheModel) {
    // The ways a copy of the file is spoilt; kNone leaves it sound, for the rows that fail by the
    // name or by an injected fault.
    enum Fault { kNone, kDitto, kPastData, kCycle, kInnerMaster };
    struct Case {
        const char* what, *name;
        Fault fault;
        int inject, code;
    };
    const Case cases[] = {
        {"a ditto of a detail outside it", "GEAR", kDitto, 0, host::dm::kDamagedEntry},
        {"no detail of the name", "WHEEL", kNone, 0, host::dm::kDamagedEntry},
        {"an index entry past the data", "GEAR", kPastData, 0, host::dm::kDamagedEntry},
        {"a detail inside its own line", "GEAR", kCycle, 0, host::dm::kDamagedEntry},
        {"a master inside the detail", "GEAR", kInnerMaster, 0, host::dm::kDamagedEntry},
        {"reader failed", "GEAR", kNone, 591, 591},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each row, so one fault does not add to the next and the fixture's writer
        // stays sound.
        auto w = std::make_unique<hm::Model>(*writer_);
        if (c.fault == kDitto) {
            // The ditto lies in the detail but places OTHER, which is not read with it, so its
            // reference would have no element to point at.
            std::vector<hm::Word> b(hm::kDrawDittoWords, 0);
            hm::set32(b[0], 0, other_);
            int e = 0;
            ASSERT_EQ(hm::add_element_in(*w, hm::kind::kDrawDitto, 1, b, gear_, 0, &e), 0);
        }
        // A position far beyond the words of the file, given to a line that belongs to the detail.
        if (c.fault == kPastData) hm::set_int(w->indexe[std::size_t(line2_ - 1)], 1 << 30);
        // The detail now lies in its own line, which lies in the detail. Following workspaces
        // upwards from either would never reach a master.
        if (c.fault == kCycle) hm::set32(hm::record(*w, gear_)[2], 0, line1_);
        if (c.fault == kInnerMaster) {
            // What lies in it would be read into this model's master.
            hm::set16(hm::record(*w, other_)[0], 2, std::int16_t(hm::kind::kMasterForm));
            // Moves OTHER, now marked as a master, inside the detail, so that it is among what
            // would be read.
            hm::set32(hm::record(*w, other_)[2], 0, gear_);
            std::vector<hm::Word> p(3, 0);
            int e = 0;
            ASSERT_EQ(hm::add_element_in(*w, hm::kind::kPoint, 1, p, other_, 0, &e), 0);
        }
        file_model = w.get();
        const hm::Model& m = *hm::slot(1);
        const std::vector<hm::Word> ges = m.ges, index = m.indexe, data = m.data;
        if (c.inject) host::journal::fail("LBRO01", c.inject);
        int elem = -1, ier = 0;
        EXPECT_EQ(read(c.name, &elem, &ier), 1);
        EXPECT_EQ(ier, c.code);
        EXPECT_EQ(elem, 0);
        // The call had the file's words in these arrays before it could find the fault; equal
        // copies show that they were all removed again.
        EXPECT_EQ(m.ges, ges);
        EXPECT_EQ(m.indexe, index);
        EXPECT_EQ(m.data, data);
        // Within the loop, so that a fault injected by one row cannot decide the result of
        // another.
        host::journal::reset();
    }
}

}  // namespace detail_reads
