// A host model stored as a model file, read back through the host's model read into another host
// model, which prints the same elements; and the reads that are refused (too large for the
// model, a file damaged in the database, codes this host cannot convert) leaving the host model
// as it was. On SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <string>

#include "host/dmhost/code_pages.h"
#include "host/dmhost/data_areas.h"
#include "host/dmhost/data_formats.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/model_saving.h"
#include "host/dmdict/dmdict.h"
#include "host/endian.h"
#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/mmsession/model_load.h"
#include "host/mmsession/models.h"
#include "host/mmsession/nicknames.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/mmsession/update_state.h"
#include "host/model/model.h"
#include "host/model/model_blocks.h"
#include "host/dmhost/stored_links.h"
#include "pdmodsto/pdmodsto.h"
#include "pdqryobj/pdqryobj.h"
#include "pdmodsto/tests/stored_model.h"

namespace {

namespace hm = host::model;
using pdmtest::file_header;
using pdmtest::pad;

const host::Bound<decltype(dmgrem)> grem_load{"PDMODSTO", "DMGREM"};

using pdmtest::bytes_of;

// A drawing of a few kinds of elements.
std::unique_ptr<hm::Model> drawing() {
    auto m = hm::make_model(1000.0, 1.0);
    int e = 0;
    for (int i = 0; i < 5; ++i) {
        const double p1[2] = {double(i), 0.5 * i}, p2[2] = {10.0 + i, -3.0};
        EXPECT_EQ(hm::make_draw_line(*m, p1, 1, p2, 1, &e), 0);
    }
    const double c[2] = {4.0, 4.0};
    EXPECT_EQ(hm::make_draw_circle(*m, c, 2.5, 0.0, 6.283185307179586, &e), 0);
    const double p[2] = {7.0, 8.0};
    EXPECT_EQ(hm::make_draw_point(*m, p, &e), 0);
    return m;
}

class ModelLoad : public pdmtest::StoredModels {
protected:
    void SetUp() override {
        StoredModels::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        hm::clear_all();
        hm::reset_model_blocks();
        host::dmlinks::reset();
        host::dm::reset_code_pages();
        host::dm::reset_data_formats();
        host::mmsession::reset_loaded_models();
        source_ = drawing();
        printed_ = hm::print(*source_);
        put_target();
        target_before_ = hm::print(*hm::slot(2));
        int ier = 0;
        ASSERT_EQ(mdabeg(&area_, &ier), 0);
    }
    void TearDown() override {
        int ier = 0;
        mdaend(&area_, &ier);
        hm::clear_all();
        host::dm::reset_code_pages();
        host::dm::reset_data_formats();
        StoredModels::TearDown();
    }
    // Every model and what the host keeps of it gone; the target model put back.
    static void fresh_target() {
        hm::clear_all();
        hm::reset_model_blocks();
        host::mmsession::reset_loaded_models();
        put_target();
    }
    // The model that receives the read: current, of other contents.
    static void put_target() {
        auto target = hm::make_model(1000.0, 1.0);
        int e = 0;
        const double p[2] = {1.0, 1.0};
        hm::make_draw_point(*target, p, &e);
        hm::put(2, std::move(target));
    }
    void store(const std::string& coid, const std::string& compid, const std::string& data,
               const std::vector<int>& codes = {1, 1, 1}) {
        stored(coid, compid, data, bytes_of(source_->ges), bytes_of(source_->indexe), bytes_of(source_->data),
               "Drawing 'A'", codes);
    }
    // The read, with INTEGER attributes (such as those asking for a new model) added.
    int read(const std::string& coid, const std::string& compid, int* ier,
             const std::vector<std::pair<const char*, int>>& ints = {}) {
        int e = 0;
        mdaend(&area_, &e);
        mdabeg(&area_, &e);
        const int one = 1, four = 4;
        for (auto [key, value, n] : {std::tuple{"COID", coid, 8}, {"COMP", compid, 8}, {"ENV ", env_, 8},
                                     {"TAB ", std::string("VELKA_MODEL"), 18}}) {
            const std::string v = pad(value, std::size_t(n));
            mdacre(&area_, key, "C", &one, &n, v.data(), &e, 4, 1, v.size());
        }
        for (const auto& [key, value] : ints) {
            char v[4];
            std::memcpy(v, &value, 4);
            mdacre(&area_, key, "I", &one, &four, v, &e, 4, 1, 4);
        }
        return grem_load(nullptr, &area_, ier);
    }
    // The catalogue write given a model area of the source model's pieces, built here: the codes
    // (2, 1, 1), the code read's error number and, in mode 1, a catalogue record; the handle of the
    // area it was given.
    int load_area(int error, const std::string& record, int* ier, int* handle) {
        const host::Bound<decltype(dmwcat)> wcat{"PDMODSTO", "DMWCAT"};
        const std::string pieces = bytes_of(source_->ges) + bytes_of(source_->indexe) + bytes_of(source_->data);
        const int n = int(200 + pieces.size() + record.size()), kind = 0;
        int index = 0;
        *handle = 0;
        const void* base = host::table_anchor();
        if (altes(base, &kind, &n, &index, handle, ier)) return -1;
        unsigned char* a = static_cast<unsigned char*>(const_cast<void*>(base)) + index - 1;
        std::memset(a, 0, 200);
        host::store_be32(a, std::uint32_t(source_->ges.size() * 8));
        host::store_be32(a + 4, std::uint32_t(source_->indexe.size() * 8));
        host::store_be32(a + 8, std::uint32_t(source_->data.size() * 8));
        host::store_be32(a + 12, std::uint32_t(record.size()));
        std::memset(a + 20, ' ', 94);
        const int codes[3] = {2, 1, 1};
        for (int k = 0; k < 3; ++k) {
            host::store_be32(a + 114 + 4 * k, 4);
            host::store_be32(a + 126 + 4 * k, std::uint32_t(codes[k]));
        }
        host::store_be32(a + 138, std::uint32_t(error));
        std::memcpy(a + 200, (pieces + record).data(), pieces.size() + record.size());
        read("NOOBJECT", "NOMODEL1", ier);  // fills the attribute area
        const int mode = 1, offset = index - 1;
        *ier = -1;
        return wcat(nullptr, &mode, &area_, static_cast<const char*>(base), &n, handle, &offset, ier, 1);
    }
    // The host calls the journal recorded from the load's session bracket on, each with its
    // count among the calls of its routine.
    static std::vector<std::pair<std::string, int>> load_calls() {
        std::vector<std::pair<std::string, int>> calls;
        bool in_load = false;
        std::map<std::string, int> seen;
        for (const host::journal::Call& c : host::journal::calls()) {
            if (c.routine == "LDMWDEB") in_load = true;
            const int n = ++seen[c.routine];
            if (in_load) calls.emplace_back(c.routine, n);
        }
        return calls;
    }
    std::unique_ptr<hm::Model> source_;
    std::string printed_, target_before_;
    std::int64_t area_ = 0;
};

TEST_P(ModelLoad, AStoredModelReadBackPrintsTheSameElements) {
    store("OBJECT01", "MODEL001", "LFDATA01");
    host::dmlinks::Link link;
    link.fields = {"LINKED01", "LINKED02", "", "", "", ""};
    link.value = 5;
    host::dmlinks::set_links("OBJECT01", "MODEL001", "VELKA_MODEL", "VLKMD", {link, link, link});
    host::dmlinks::set_links_value(7);
    int ier = -1;
    const int read_back = read("OBJECT01", "MODEL001", &ier);
    host::dmlinks::set_links_value(0);
    ASSERT_EQ(read_back, 0) << ier << " " << host::error_message(host::pending_error());
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(hm::print(*hm::slot(2)), printed_);
    EXPECT_EQ(hm::check(*hm::slot(2)), "");
    const auto loaded = host::mmsession::loaded_model(2);
    EXPECT_EQ(host::mmsession::nickname(2).title, pad("Drawing 'A'", 80));
    EXPECT_EQ(host::mmsession::nickname(2).file, pad("C", 8));
    EXPECT_EQ(loaded.origin, "DBMS");
    // The date of the catalogue row became the model's attribute.
    char date[14];
    int found = 0, e = 0;
    mdaval(&area_, "DATE", date, &found, &e, 4, sizeof date);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(std::string(date, 14), "24.06514.07.09");
    // The catalogue record and the links became blocks of the model.
    const auto record = hm::model_block(2, 140);
    ASSERT_TRUE(record);
    const std::string rb(reinterpret_cast<const char*>(record->data()), record->size() * 8);
    EXPECT_NE(rb.find("C_COMPNAME_DATA"), std::string::npos);
    const auto links = hm::model_block(2, 142);
    ASSERT_TRUE(links);
    EXPECT_EQ(links->size(), std::size_t((32 + 3 * 520) / 8 + 1));
    const auto* lb = reinterpret_cast<const unsigned char*>(links->data());
    EXPECT_EQ(host::load_be32(lb + 16), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(lb + 32 + 520 + 8), 8), "LINKED01");
    // What the host reported of the links is recorded in the model's workspace; the model's
    // descriptor area is now the catalogue record.
    const std::vector<int> values = hm::workspace_values(2);
    EXPECT_NE(std::find(values.begin(), values.end(), 7), values.end());
    const int model = 2;
    int words = 0, e2 = 0;
    ASSERT_EQ(dmgsda(&model, &words, &e2), 0);
    ASSERT_EQ(std::size_t(words), record->size());
    std::vector<hm::Word> area(record->size());
    ASSERT_EQ(dmgrda(&model, area.data(), &words, &e2), 0);
    EXPECT_EQ(area, *record);
}

TEST_P(ModelLoad, AFileWithoutCodesIsReadWithTheDefaults) {
    // No codes stored: the defaults (2, 1, 1), which this machine's then are.
    host::dm::set_machine_codes({2, 1, 1});
    store("OBJECT02", "MODEL002", "LFDATA02", {});
    int ier = -1;
    ASSERT_EQ(read("OBJECT02", "MODEL002", &ier), 0) << ier;
    EXPECT_EQ(hm::print(*hm::slot(2)), printed_);
}

TEST_P(ModelLoad, RefusedReadsLeaveTheHostModelAsItWas) {
    struct Case {
        const char* what;
        std::function<void(const std::string&, const std::string&)> store;
        int ier;
    };
    const std::string g = bytes_of(source_->ges), i = bytes_of(source_->indexe), d = bytes_of(source_->data);
    const std::vector<Case> cases = {
        {"piece 3 cut short",
         [&](const std::string& c, const std::string& l) {
             catalogue(c, "MODEL001", "$EXT_LF", l);
             long_field(c, l, {file_header(g, i, d), g, i, d.substr(0, d.size() - 8)}, {1, 1, 1});
         },
         16163},
        {"piece 2 cut short",
         [&](const std::string& c, const std::string& l) {
             catalogue(c, "MODEL001", "$EXT_LF", l);
             long_field(c, l, {file_header(g, i, d), g, i.substr(1), d}, {1, 1, 1});
         },
         16162},
        // Foreign codes whose conversion the host refuses.
        {"codes the host does not convert",
         [&](const std::string& c, const std::string& l) {
             catalogue(c, "MODEL001", "$EXT_LF", l);
             long_field(c, l, {file_header(g, i, d), g, i, d}, {7, 1, 1});
             host::journal::fail("TRCCDS", 9771);
         },
         9771},
        {"words that do not hold together",
         [&](const std::string& c, const std::string& l) {
             catalogue(c, "MODEL001", "$EXT_LF", l);
             std::string broken = i;
             host::store_be64(broken.data(), 0x7fffffffull);
             long_field(c, l, {file_header(g, broken, d), g, broken, d}, {1, 1, 1});
         },
         16200},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string coid = "REFUSED" + std::to_string(++k), data = "LFDATA9" + std::to_string(k);
        c.store(coid, data);
        int ier = -1;
        EXPECT_EQ(read(coid, "MODEL001", &ier), 1);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(hm::print(*hm::slot(2)), target_before_);
        EXPECT_EQ(host::mmsession::loaded_model(2).origin, "");
    }
}

// Each host call of the load made to fail in turn: the load either still succeeds or leaves the
// model as it was, with its name, its data blocks and its origin.
TEST_P(ModelLoad, AFailureAtAnyCallOfTheLoadLeavesTheModelAsItWas) {
    store("OBJECT06", "MODEL006", "LFDATA06");
    host::dmlinks::set_links("OBJECT06", "MODEL006", "VELKA_MODEL", "VLKMD", {host::dmlinks::Link{}});
    ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\n" + decl_ + "VLKQLMA.LIBRARY_DETAIL STRING YES\n"));
    const std::string title_before = host::mmsession::nickname(2).title,
                      file_before = host::mmsession::nickname(2).file;
    host::journal::reset();
    host::journal::record(true);
    int ier = -1;
    ASSERT_EQ(read("OBJECT06", "MODEL006", &ier), 0) << ier;
    const auto calls = load_calls();
    ASSERT_FALSE(calls.empty());
    for (const auto& [routine, nth] : calls) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        fresh_target();
        host::journal::reset();
        host::journal::fail(routine, 9779, nth);
        ier = -1;
        if (read("OBJECT06", "MODEL006", &ier) == 0) continue;
        EXPECT_EQ(hm::print(*hm::slot(2)), target_before_);
        EXPECT_FALSE(hm::model_block(2, 140));
        EXPECT_FALSE(hm::model_block(2, 142));
        EXPECT_EQ(host::mmsession::nickname(2).title, title_before);
        EXPECT_EQ(host::mmsession::nickname(2).file, file_before);
        EXPECT_EQ(host::mmsession::loaded_model(2).origin, "");
    }
    host::journal::reset();
}

// The drop value the host set decides the descriptor's follow-up: none scans the model, one set
// hands its four words on; the model loads either way.
TEST_P(ModelLoad, TheDropValueDecidesTheDescriptorFollowUp) {
    store("OBJECT09", "MODEL009", "LFDATA09");
    const host::Bound<int(const int*, const int*, const int*, const int*, int*)> wdrp{"PDMODSTO", "DMWDRP"};
    struct Case {
        std::array<int, 4> drop;
        const char* scan;
        std::array<int, 4> handed;
    };
    for (const Case& c : {Case{{0, 0, 0, 0}, "DMSCAN", {0, 0, 0, 0}}, Case{{1, 2, 3, 4}, "DMSCA2", {1, 2, 3, 4}},
                          Case{{0, 0, 0, 7}, "DMSCA2", {0, 0, 0, 7}}}) {
        SCOPED_TRACE(c.scan + std::to_string(c.drop[3]));
        host::dm::reset_model_saving();
        int ier = -1;
        ASSERT_EQ(wdrp(&c.drop[0], &c.drop[1], &c.drop[2], &c.drop[3], &ier), 0);
        host::journal::reset();
        host::journal::record(true);
        ASSERT_EQ(read("OBJECT09", "MODEL009", &ier), 0) << ier;
        int scans = 0, other = 0;
        for (const host::journal::Call& call : host::journal::calls()) {
            scans += call.routine == c.scan;
            other += call.routine == (std::string_view(c.scan) == "DMSCAN" ? "DMSCA2" : "DMSCAN");
        }
        host::journal::reset();
        EXPECT_EQ(scans, 1);
        EXPECT_EQ(other, 0);
        EXPECT_EQ(host::dm::scanned_drop(), c.handed);
        EXPECT_EQ(hm::print(*hm::slot(2)), printed_);
        // A scan the host refuses fails the load and leaves the model as it was.
        put_target();
        host::journal::fail(c.scan, 9779);
        EXPECT_EQ(read("OBJECT09", "MODEL009", &ier), 1);
        host::journal::reset();
        EXPECT_EQ(ier, 9779);
        EXPECT_EQ(hm::print(*hm::slot(2)), target_before_);
    }
    const int zero = 0;
    int ier = 0;
    wdrp(&zero, &zero, &zero, &zero, &ier);
}

// A read that asks for a new model in a memory of its own loads into that model and leaves the
// current one as it was; one whose sizes asked for are too small is refused and creates nothing.
TEST_P(ModelLoad, AReadAskingForANewModelLeavesTheCurrentOneUntouched) {
    store("OBJECT07", "MODEL007", "LFDATA07");
    const int wi = int(source_->indexe.size()), wd = int(source_->data.size());
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> sizes;
        int ier;
    };
    for (const Case& c : {Case{"the stored sizes", {}, 0}, Case{"sizes asked for that fit", {{"LIMX", wi}, {"LDMX", wd}}, 0},
                          Case{"an index one word short", {{"LIMX", wi - 1}}, 287},
                          Case{"a data area one word short", {{"LDMX", wd - 1}}, 287}}) {
        SCOPED_TRACE(c.what);
        const int memory = host::mmsession::make_object(42, 1);
        ASSERT_TRUE(hm::make_current(2));
        auto attributes = c.sizes;
        attributes.emplace_back("JMEM", memory);
        int ier = -1;
        EXPECT_EQ(read("OBJECT07", "MODEL007", &ier, attributes), c.ier ? 1 : 0)
            << host::error_message(host::pending_error());
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(hm::print(*hm::slot(2)), target_before_);
        EXPECT_EQ(host::mmsession::loaded_model(2).origin, "");
        const int made = ldm2mem(&memory);
        if (c.ier) {
            EXPECT_EQ(made, 0);
            EXPECT_EQ(hm::current(), 2);
            continue;
        }
        ASSERT_NE(made, 0);
        ASSERT_NE(made, 2);
        EXPECT_EQ(hm::current(), made);
        // The elements of the stored model; the dimension is the new model's own.
        const std::string print = hm::print(*hm::slot(made));
        EXPECT_EQ(print.substr(print.find('\n')), printed_.substr(printed_.find('\n')));
        EXPECT_EQ(host::mmsession::nickname(made).title, pad("Drawing 'A'", 80));
        EXPECT_EQ(host::mmsession::nickname(made).file, pad("C", 8));
        EXPECT_EQ(host::mmsession::loaded_model(made).origin, "DBMS");
        // Sized by the stored sizes grown, not the host's default sizes.
        EXPECT_GT(hm::slot(made)->g(hm::ges::kIndexSize), wi);
        EXPECT_LT(hm::slot(made)->g(hm::ges::kIndexSize), 2 * wi + 100);
        EXPECT_GT(hm::slot(made)->g(hm::ges::kDataSize), wd);
        EXPECT_LT(hm::slot(made)->g(hm::ges::kDataSize), 2 * wd + 7000);
        EXPECT_TRUE(hm::model_block(made, 140));
        EXPECT_FALSE(hm::model_block(2, 140));
    }
}

// Each host call of a read into a new model made to fail in turn: the current model stays as it
// was and current, and no new model is left behind.
TEST_P(ModelLoad, AFailureAtAnyCallOfANewModelReadCreatesNothing) {
    store("OBJECT08", "MODEL008", "LFDATA08");
    host::journal::reset();
    host::journal::record(true);
    int memory = host::mmsession::make_object(42, 1), ier = -1;
    ASSERT_EQ(read("OBJECT08", "MODEL008", &ier, {{"JMEM", memory}}), 0) << ier;
    const auto calls = load_calls();
    for (const char* r : {"MDLMAL", "LDM2MEM", "LDMVSWA"})
        EXPECT_TRUE(std::count(calls.begin(), calls.end(), std::pair<std::string, int>{r, 1})) << r;
    for (const auto& [routine, nth] : calls) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        fresh_target();
        memory = host::mmsession::make_object(42, 1);
        ASSERT_TRUE(hm::make_current(2));
        host::journal::reset();
        host::journal::fail(routine, 9779, nth);
        ier = -1;
        const int r = read("OBJECT08", "MODEL008", &ier, {{"JMEM", memory}});
        host::journal::reset();
        EXPECT_EQ(hm::print(*hm::slot(2)), target_before_);
        EXPECT_FALSE(hm::model_block(2, 140));
        EXPECT_EQ(host::mmsession::loaded_model(2).origin, "");
        if (r == 0) continue;
        EXPECT_EQ(ldm2mem(&memory), 0);
        EXPECT_EQ(hm::current(), 2);
    }
}

// A memory that already holds a model: a failing read leaves that model there as it was, and the
// entry's current model current.
TEST_P(ModelLoad, AFailingReadIntoAMemoryWithAModelKeepsThatModel) {
    store("OBJECT09", "MODEL009", "LFDATA09");
    for (const char* routine : {"LDM3INJ", "DMSCAN"}) {
        SCOPED_TRACE(routine);
        fresh_target();
        const int memory = host::mmsession::make_object(42, 1), zero = 0;
        std::int64_t work = 0;
        int ier = 0;
        ASSERT_EQ(mdabeg(&work, &ier), 0);
        ASSERT_EQ(mdlmal(&zero, &zero, &work, &memory, &ier), 0) << ier;
        mdaend(&work, &ier);
        const int held = ldm2mem(&memory);
        ASSERT_NE(held, 0);
        const std::string held_before = hm::print(*hm::slot(held));
        ASSERT_TRUE(hm::make_current(2));
        host::journal::reset();
        host::journal::fail(routine, 9779, 1);
        ier = -1;
        EXPECT_EQ(read("OBJECT09", "MODEL009", &ier, {{"JMEM", memory}}), 1);
        host::journal::reset();
        ASSERT_EQ(ldm2mem(&memory), held);
        ASSERT_TRUE(hm::slot(held));
        EXPECT_EQ(hm::print(*hm::slot(held)), held_before);
        EXPECT_FALSE(hm::model_block(held, 140));
        EXPECT_EQ(hm::current(), 2);
        EXPECT_EQ(hm::print(*hm::slot(2)), target_before_);
    }
}

TEST_P(ModelLoad, AModelOverTheHostsSizeIsRefusedWith287) {
    store("OBJECT03", "MODEL003", "LFDATA03");
    // The current model's index holds one entry less than the stored one.
    hm::slot(2)->set_g(hm::ges::kIndexSize, source_->elements() - 1);
    int ier = -1;
    EXPECT_EQ(read("OBJECT03", "MODEL003", &ier), 1);
    EXPECT_EQ(ier, 287);
    // The sizes in words, then in units of 128 words as texts.
    const host::HostArea g = host::gmacer();
    EXPECT_EQ(g.int_at(host::gm::kIntCount), 6);
    EXPECT_EQ(g.int_at(host::gm::kInts), source_->elements() - 1);
    EXPECT_EQ(g.int_at(host::gm::kInts + 4), source_->elements());
    EXPECT_EQ(g.int_at(host::gm::kTextCount), 4);
    EXPECT_EQ(g.text(host::gm::kTexts + host::gm::kTextLen, 8), "=      1");
    EXPECT_EQ(hm::print(*hm::slot(2)), target_before_);
    EXPECT_EQ(hm::slot(2)->g(hm::ges::kIndexSize), source_->elements() - 1);
    // Just enough room: read.
    hm::slot(2)->set_g(hm::ges::kIndexSize, source_->elements());
    EXPECT_EQ(read("OBJECT03", "MODEL003", &ier), 0) << ier;
    EXPECT_EQ(hm::print(*hm::slot(2)), printed_);
}

// The catalogue write given a model area whose code read failed: refused with that error number,
// the area freed and the model as it was; the codes' own missing row (5020) reads with the defaults.
TEST_P(ModelLoad, ACodeReadErrorInTheAreaRefusesTheLoad) {
    host::dm::set_machine_codes({2, 1, 1});
    for (auto [error, want] : {std::pair{4711, 4711}, {5020, 0}}) {
        SCOPED_TRACE(error);
        int ier = -1, handle = 0;
        EXPECT_EQ(load_area(error, "", &ier, &handle), want ? 1 : 0);
        EXPECT_EQ(ier, want);
        EXPECT_EQ(hm::print(*hm::slot(2)), want ? target_before_ : printed_);
        // The area was freed.
        int e = 0;
        EXPECT_EQ(detes(&handle, &e), 1);
    }
}

// The catalogue record becomes block 140 whole, whatever its length in bytes, and the model's
// descriptor area from then on; a record that is no stream area is refused and loads nothing.
TEST_P(ModelLoad, TheWholeCatalogueRecordBecomesBlock140) {
    host::dm::set_machine_codes({2, 1, 1});
    namespace da = host::dmareas;
    da::Row row;
    row.table = env_ + ".VELKA_MODEL";
    row.coid = "OBJECT09";
    row.compid = "MODEL009";
    row.columns = {{"C_NICKNAME", 452, 8, da::fixed("WHEEL", 8), 0}};
    std::vector<unsigned char> stream = da::area_of({row});
    // Without the filling the stream ends on a byte that no word boundary cuts.
    while (!stream.empty() && stream.back() == ' ') stream.pop_back();
    ASSERT_NE(stream.size() % 8, 0u);
    const std::string record(stream.begin(), stream.end());
    const int model = 2;
    int ier = -1, handle = 0, words = 0;
    ASSERT_EQ(load_area(0, record, &ier, &handle), 0) << ier << " " << host::error_message(host::pending_error());
    const auto block = hm::model_block(2, 140);
    ASSERT_TRUE(block);
    EXPECT_EQ(bytes_of(*block), record + std::string((8 - record.size() % 8) % 8, '\0'));
    ASSERT_EQ(dmgsda(&model, &words, &ier), 0);
    std::vector<hm::Word> area(std::size_t(std::max(words, 0)));
    ASSERT_EQ(dmgrda(&model, area.data(), &words, &ier), 0);
    EXPECT_EQ(area, *block);

    hm::put_model_block(2, 140, std::nullopt);
    const std::string before = hm::print(*hm::slot(2));
    EXPECT_EQ(load_area(0, "THIRTEEN BYTE", &ier, &handle), 1);
    EXPECT_EQ(ier, 16156);
    EXPECT_FALSE(hm::model_block(2, 140));
    guerjo();
}

// The external objects of a model read by the model path are identified again unless the
// declaration says "NO" (undeclared: the same).
TEST_P(ModelLoad, ExternalObjectsAreIdentifiedUnlessDeclaredOff) {
    store("OBJECT05", "MODEL005", "LFDATA05");
    struct Case {
        const char* declaration;
        const char* last_routine;
    };
    for (const Case& c : {Case{"", "DMWCAT"}, Case{"VLKQLMA.LIBRARY_DETAIL STRING NO\n", "DMWCAT"},
                          Case{"VLKQLMA.LIBRARY_DETAIL STRING YES\n", "DMCMDA"}}) {
        SCOPED_TRACE(c.declaration);
        ASSERT_TRUE(host::decl::load_text(std::string("[VLKQLMA]\n") + decl_ + c.declaration));
        int ier = -1;
        ASSERT_EQ(read("OBJECT05", "MODEL005", &ier), 0) << ier << " " << host::error_message(host::pending_error());
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(host::rtrim(host::gmacer_name()), std::string_view(c.last_routine));
        EXPECT_EQ(hm::print(*hm::slot(2)), printed_);
    }
}

// The whole road: the model saved by the host's model write, then read back into another model.
TEST_P(ModelLoad, AModelSavedByTheModelWriteReadsBackTheSame) {
    const host::Bound<decltype(dmggwm)> ggwm{"PDQRYOBJ", "DMGGWM"};
    const host::Bound<int(int*, const int*, const int*, void*, int*)> gwem{"PDMODSTO", "DMGWEM"};
    const host::Bound<int(const int*, const int*, char*, char*, int*, std::size_t, std::size_t)> nick{"PDMODSTO",
                                                                                                      "DMNICK"};
    hm::put(1, drawing());
    // The host saves with the session's environment current.
    const std::string current = pad(env_ + ".", 27);
    const int replace = 0;
    int e = 0;
    ASSERT_EQ(dmccev(&replace, current.data(), &e, 27), 0) << e;
    host::dm::set_model_size(1, 4096.0);
    std::string names, texts;
    for (const auto& [n, v] : {std::pair{"S_PART_NUMBER", std::string("'A-100'")},
                               std::pair{"S_TYPE_REP", std::string("'CATPART'")},
                               std::pair{"C_NICKNAME", std::string("'Saved'")}}) {
        names += pad(n, 18);
        texts += pad(v, 512);
    }
    names += std::string(3 * 18, ' ');
    texts += std::string(3 * 512, ' ');
    const std::string master = pad("PART_LIST", 18), object = pad("VELKA_MODEL", 18), store = pad("B", 8),
                      place = pad("DBLFAIX.BIN PATH SAVED1", 263);
    const int model = 1, nmas = 1, nobj = 2;
    int flags[4] = {0, 0, 0, 0}, ier = -1;
    std::string coid(8, ' '), compid(8, ' ');
    ASSERT_EQ(ggwm(&model, &nmas, &nobj, names.data(), texts.data(), env8_.data(), master.data(), object.data(),
                   store.data(), place.data(), flags, coid.data(), compid.data(), pair_, &ier, 18, 512, 8, 18, 18, 8,
                   263, 8, 8),
              0)
        << ier;
    std::string file = pad("DATABASE", 8), title = pad("Saved", 80);
    const int remember = 3;
    ASSERT_EQ(nick(&remember, &model, file.data(), title.data(), &ier, 8, 80), 0);
    int m1 = model;
    const int keep = 0, option = 0;
    ASSERT_EQ(gwem(&m1, &keep, &option, pair_, &ier), 0) << ier << " " << host::error_message(host::pending_error());
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    ASSERT_TRUE(hm::make_current(2));
    ASSERT_EQ(read(coid, compid, &ier), 0) << ier << " " << host::error_message(host::pending_error());
    EXPECT_EQ(hm::print(*hm::slot(2)), printed_);
}

INSTANTIATE_TEST_SUITE_P(Backends, ModelLoad, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
