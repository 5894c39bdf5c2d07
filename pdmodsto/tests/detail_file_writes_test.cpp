// The library writers' callbacks: a detail or an element written as the stored file of the object
// the detail area names and read back by the detail read, the entry named first; a name that finds
// no detail, or a host failure, leaves the code in the detail area and writes nothing. On SQLite
// and PostgreSQL.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/dmhost/code_pages.h"
#include "host/dmhost/element_descriptors.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "pdmodsto/pdmodsto.h"
#include "pdmodsto/tests/detail_read_back.h"
#include "pdmodsto/tests/stored_model.h"

namespace {

namespace hm = host::model;
using pdmtest::pad;

const host::Bound<decltype(dmlwfd)> lwfd{"PDMODSTO", "DMLWFD"};
const host::Bound<decltype(dmlwfa)> lwfa{"PDMODSTO", "DMLWFA"};

std::vector<hm::Word> text_words(const std::string& s) {
    std::vector<hm::Word> w((s.size() + 7) / 8, 0);
    std::string p = pad(s, w.size() * 8);
    std::memcpy(w.data(), p.data(), p.size());
    return w;
}

class DetailFileWrites : public pdmtest::StoredModels {
protected:
    void SetUp() override {
        StoredModels::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        hm::clear_all();
        host::dm::reset_code_pages();
        host::dm::reset_element_descriptors();
        std::string why;
        auto m = hm::build("model 1000 1\npoint 1 2 3\ndetail first form=2\ndline 0 0 5 5\ndetail second form=4\n"
                           "point 4 5 6\nmaster\nsymbol SYMA\n",
                           &why);
        ASSERT_TRUE(m) << why;
        hm::put(1, std::move(m));
        model_ = hm::slot(1);
        const int one = 1;
        int ier = 0;
        ASSERT_EQ(giuchg(&one, &ier), 0);
        point_ = hm::next_element(*model_, 0, hm::kind::kPoint);
        first_ = hm::next_element(*model_, 0, hm::kind::kWorkspace, 2);
        second_ = hm::next_element(*model_, 0, hm::kind::kWorkspace, 4);
        symbol_ = hm::next_element(*model_, 0, hm::kind::kSymbol);
        ASSERT_TRUE(point_ && first_ && second_ && symbol_);
        hm::set_identifier(first_, "Gear");
        hm::set_identifier(second_, "GEARS");
        hm::set_element_block(*model_, first_, kLibraryBlock, text_words("LIBNAME-OF-GEAR DATABASE"));
        hm::set_element_block(*model_, second_, kLibraryBlock, text_words("LIBNAME-OF-GEARS"));
        det_ = pdmtest::own_routine<unsigned char>("dmcdet");
        std::memset(det_, 0, 80);
    }
    void TearDown() override {
        hm::set_identifier(first_, "");
        hm::set_identifier(second_, "");
        hm::clear_all();
        host::journal::reset();
        StoredModels::TearDown();
    }
    // The object the callbacks write, its long field's access method, and the name to apply.
    void target(const std::string& coid, const std::string& comp, const std::string& name, bool named) {
        std::memcpy(det_, coid.data(), 8);
        std::memcpy(det_ + 8, comp.data(), 8);
        std::memcpy(det_ + 24, qualified_.data(), 27);
        det_[51] = named ? 1 : 0;
        std::memcpy(det_ + 52, pad(name, 16).data(), 16);
        const std::string place = "BIN PATH " + coid + comp, access = pad(place, 256);
        const int len = int(place.size());
        int ier = -1;
        ASSERT_EQ(pdmtest::dmbilf_("DBLFAIX ", &len, access.data(), "FATHER01", &ier, 8, 256, 8), 0);
    }
    int error_left() const {
        int e = 0;
        std::memcpy(&e, det_ + 20, 4);
        return e;
    }
    // The stored file of (coid, comp) read back.
    using Back = pdmtest::DetailBack;
    Back read_back(const std::string& coid, const std::string& comp) {
        std::memcpy(det_, coid.data(), 8);
        std::memcpy(det_ + 8, comp.data(), 8);
        return pdmtest::read_detail_back(2, 1);
    }
    // The first 16 characters of an element's data block.
    std::string data_name(int elem) const {
        const hm::Word* r = hm::record(*model_, elem);
        return std::string(reinterpret_cast<const char*>(r + hm::kHeaderWords), 16);
    }
    std::string library_block(int elem) const {
        int at = 0, size = 0;
        const int kind = kLibraryBlock;
        if (adres1(&elem, &kind, &at, &size) != 1) return "(none)";
        const auto w = hm::data_words(at, size);
        return std::string(reinterpret_cast<const char*>(w.data()), w.size() * 8);
    }

    unsigned char* det_ = nullptr;
    hm::Model* model_ = nullptr;
    int point_ = 0, first_ = 0, second_ = 0, symbol_ = 0;
};

TEST_P(DetailFileWrites, ADetailIsWrittenAsTheCurrentModelAndReadsBack) {
    target("DETOBJ01", "DETDAT01", "ANY", false);
    int ier = -1;
    ASSERT_EQ(lwfd("Entry one", &ier, 9), 0) << ier;
    EXPECT_EQ(error_left(), 0);
    EXPECT_EQ(host::dm::registered_entry_names(), std::vector<std::string>{pad("Entry one", 16)});
    // Without the name flag no detail is looked at: the blocks stay as they were.
    EXPECT_EQ(library_block(first_), pad("LIBNAME-OF-GEAR DATABASE", 24));
    const std::vector<hm::Word> index = model_->indexe, data(model_->data.begin(),
                                                             model_->data.begin() + model_->g(hm::ges::kDataUsed));
    const Back b = read_back("DETOBJ01", "DETDAT01");
    ASSERT_EQ(b.ier, 0);
    EXPECT_EQ(b.index, index);
    EXPECT_EQ(b.data, data);
}

// Names are compared in upper case over all 16 characters: a shorter identifier matches only
// when the name has blanks beyond it.
TEST_P(DetailFileWrites, TheDetailOfTheNameIsRenamedOrNoneIsWritten) {
    struct Case {
        const char* name;
        int found;  // 1 first, 2 second, 0 none
    };
    int serial = 0;
    for (const Case c : {Case{"GEAR", 1}, Case{"gear", 1}, Case{"Gears", 2}, Case{"GEA", 0}, Case{"GEARSS", 0},
                         Case{"OTHER", 0}}) {
        SCOPED_TRACE(c.name);
        const std::string coid = "NAMOBJ0" + std::to_string(++serial), comp = "NAMDAT0" + std::to_string(serial);
        target(coid, comp, c.name, true);
        int ier = -1;
        const int r = lwfd(c.name, &ier, std::strlen(c.name));
        if (c.found) {
            ASSERT_EQ(r, 0) << ier;
            EXPECT_EQ(error_left(), 0);
            const int elem = c.found == 1 ? first_ : second_;
            const std::string was = c.found == 1 ? "LIBNAME-OF-GEAR DATABASE" : "LIBNAME-OF-GEARS";
            // Rewritten as the 64 characters of a library block.
            EXPECT_EQ(library_block(elem), pad(was, 64));
            const Back b = read_back(coid, comp);
            ASSERT_EQ(b.ier, 0);
            EXPECT_EQ(b.index, model_->indexe);
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(ier, 16184);
            EXPECT_EQ(error_left(), 16184);
            EXPECT_EQ(host::pending_error(), 16184);
            EXPECT_NE(read_back(coid, comp).ier, 0);
        }
    }
}

TEST_P(DetailFileWrites, ADetailWithoutALibraryBlockIsNotNamed) {
    std::string why;
    auto m = hm::build("model 1000 1\ndetail plain form=2\nmaster\n", &why);
    ASSERT_TRUE(m) << why;
    const int plain = hm::next_element(*m, 0, hm::kind::kWorkspace, 2);
    ASSERT_NE(plain, 0);
    hm::put(3, std::move(m));
    int ier = 0;
    const int three = 3;
    ASSERT_EQ(giuchg(&three, &ier), 0);
    hm::set_identifier(plain, "PLAIN");
    target("DETOBJ03", "DETDAT03", "PLAIN", true);
    EXPECT_EQ(lwfd("PLAIN", &ier, 5), 1);
    hm::set_identifier(plain, "");
    EXPECT_EQ(ier, 16184);
    EXPECT_EQ(error_left(), 16184);
    EXPECT_NE(read_back("DETOBJ03", "DETDAT03").ier, 0);
}

TEST_P(DetailFileWrites, AnElementIsWrittenAloneNamedFromTheDetailArea) {
    target("ELTOBJ01", "ELTDAT01", "TOOL7", true);
    int ier = -1;
    std::int64_t word = 0;
    const int value = 5;
    ASSERT_EQ(data_name(symbol_), pad("SYMA", 16));
    ASSERT_EQ(lwfa("Other", &symbol_, &value, &word, &ier, 5), 0) << ier;
    const hm::Word* rec = hm::record(*model_, symbol_);
    EXPECT_EQ(word, std::int64_t(rec[0]));
    // The area's name, not the writer's, goes into the element's data block.
    EXPECT_EQ(data_name(symbol_), pad("TOOL7", 16));
    const Back b = read_back("ELTOBJ01", "ELTDAT01");
    ASSERT_EQ(b.ier, 0);
    std::vector<hm::Word> one(1);
    hm::set_int(one[0], 1);
    EXPECT_EQ(b.index, one);
    EXPECT_EQ(b.data, std::vector<hm::Word>(rec, rec + hm::kHeaderWords + hm::header(rec).length));

    // Unnamed, the writer's value is the index entry and the block is left alone.
    target("ELTOBJ02", "ELTDAT02", "IGNORED", false);
    ASSERT_EQ(lwfa("TOOL8", &symbol_, &value, &word, &ier, 5), 0) << ier;
    EXPECT_EQ(data_name(symbol_), pad("TOOL7", 16));
    hm::set_int(one[0], 5);
    EXPECT_EQ(read_back("ELTOBJ02", "ELTDAT02").index, one);

    // An element the model does not have is refused, its code left in the area.
    target("ELTOBJ03", "ELTDAT03", "TOOL9", true);
    const int none = model_->elements() + 1;
    EXPECT_EQ(lwfa("TOOL9", &none, &value, &word, &ier, 5), 1);
    EXPECT_EQ(ier, hm::err::kNoSuchElement);
    EXPECT_EQ(error_left(), hm::err::kNoSuchElement);
    EXPECT_NE(read_back("ELTOBJ03", "ELTDAT03").ier, 0);
}

// A host failure leaves the code in the detail area and ier, and the file written before stands.
TEST_P(DetailFileWrites, AFailedCallbackLeavesItsCodeAndTheFileBefore) {
    struct Case {
        const char* routine;
        bool element;  // DMLWFA, else DMLWFD
    };
    int serial = 0;
    for (const Case c : {Case{"DMGWUD", false}, Case{"ORCPTR", false}, Case{"ADRES1", false}, Case{"MODDAT", false},
                         Case{"DMBIWF", false}, Case{"DMGWUD", true}, Case{"ADRES1", true}, Case{"DMBIWF", true}}) {
        SCOPED_TRACE(std::string(c.element ? "DMLWFA " : "DMLWFD ") + c.routine);
        const std::string coid = "FLTOBJ0" + std::to_string(++serial), comp = "FLTDAT0" + std::to_string(serial);
        target(coid, comp, "GEAR", true);
        int ier = -1;
        std::int64_t word = 0;
        const int value = 1;
        const auto call = [&] {
            return c.element ? lwfa("GEAR", &symbol_, &value, &word, &ier, 4) : lwfd("GEAR", &ier, 4);
        };
        ASSERT_EQ(call(), 0) << ier;
        const Back before = read_back(coid, comp);
        ASSERT_EQ(before.ier, 0);
        const int elem = c.element ? symbol_ : first_;
        const auto block = [&] { return c.element ? data_name(elem) : library_block(elem); };
        const std::string was = block();
        target(coid, comp, "GEAR", true);
        host::journal::fail(c.routine, 4711);
        EXPECT_EQ(call(), 1);
        host::journal::reset();
        EXPECT_NE(ier, 0);
        EXPECT_EQ(error_left(), ier);
        if (std::string(c.routine) != "DMBIWF") {
            EXPECT_EQ(block(), was);
        }
        const Back after = read_back(coid, comp);
        EXPECT_EQ(after.ier, 0);
        EXPECT_EQ(after.index, before.index);
        EXPECT_EQ(after.data, before.data);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DetailFileWrites,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
