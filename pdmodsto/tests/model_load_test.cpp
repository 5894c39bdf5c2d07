// A host model stored as a model file, read back through the host's model read into another host
// model, which prints the same elements; and the reads that are refused (too large for the
// model, a file damaged in the database, codes this host cannot convert) leaving the host model
// as it was. On SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>
#include <string>

#include "host/dmhost/code_pages.h"
#include "host/dmhost/data_formats.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/mmsession/model_load.h"
#include "host/mmsession/models.h"
#include "host/mmsession/references.h"
#include "host/mmsession/update_state.h"
#include "host/model/model.h"
#include "pdmodsto/pdmodsto.h"
#include "pdmodsto/tests/stored_model.h"

namespace {

namespace hm = host::model;
using pdmtest::file_header;
using pdmtest::pad;

const host::Bound<decltype(dmgrem)> grem{"PDMODSTO", "DMGREM"};

std::string bytes_of(const std::vector<hm::Word>& w) {
    return std::string(reinterpret_cast<const char*>(w.data()), w.size() * 8);
}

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
        host::dm::reset_code_pages();
        host::dm::reset_data_formats();
        host::mmsession::reset_loaded_models();
        source_ = drawing();
        printed_ = hm::print(*source_);
        // The model that receives the read: current, of other contents.
        auto target = hm::make_model(1000.0, 1.0);
        int e = 0;
        const double p[2] = {1.0, 1.0};
        hm::make_draw_point(*target, p, &e);
        hm::put(2, std::move(target));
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
    void store(const std::string& coid, const std::string& compid, const std::string& data,
               const std::vector<int>& codes = {1, 1, 1}) {
        stored(coid, compid, data, bytes_of(source_->ges), bytes_of(source_->indexe), bytes_of(source_->data),
               "Drawing 'A'", codes);
    }
    int read(const std::string& coid, const std::string& compid, int* ier) {
        int e = 0;
        mdaend(&area_, &e);
        mdabeg(&area_, &e);
        const int one = 1;
        for (auto [key, value, n] : {std::tuple{"COID", coid, 8}, {"COMP", compid, 8}, {"ENV ", env_, 8},
                                     {"TAB ", std::string("VELKA_MODEL"), 18}}) {
            const std::string v = pad(value, std::size_t(n));
            mdacre(&area_, key, "C", &one, &n, v.data(), &e, 4, 1, v.size());
        }
        return grem(nullptr, &area_, ier);
    }
    std::unique_ptr<hm::Model> source_;
    std::string printed_, target_before_;
    std::int64_t area_ = 0;
};

TEST_P(ModelLoad, AStoredModelReadBackPrintsTheSameElements) {
    store("OBJECT01", "MODEL001", "LFDATA01");
    int ier = -1;
    ASSERT_EQ(read("OBJECT01", "MODEL001", &ier), 0) << ier << " " << host::error_message(host::pending_error());
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(hm::print(*hm::slot(2)), printed_);
    EXPECT_EQ(hm::check(*hm::slot(2)), "");
    const auto loaded = host::mmsession::loaded_model(2);
    EXPECT_EQ(loaded.title, "Drawing 'A'");
    EXPECT_EQ(loaded.origin, "DBMS");
    // The date of the catalogue row became the model's attribute.
    char date[14];
    int found = 0, e = 0;
    mdaval(&area_, "DATE", date, &found, &e, 4, sizeof date);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(std::string(date, 14), "24.06514.07.09");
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
        {"codes this host cannot convert",
         [&](const std::string& c, const std::string& l) {
             catalogue(c, "MODEL001", "$EXT_LF", l);
             long_field(c, l, {file_header(g, i, d), g, i, d}, {7, 1, 1});
         },
         host::dm::kNoConversion},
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

TEST_P(ModelLoad, AModelOverTheHostsSizeIsRefusedWith287) {
    store("OBJECT03", "MODEL003", "LFDATA03");
    // The current model's index holds one entry less than the stored one.
    hm::slot(2)->set_g(hm::ges::kIndexSize, source_->elements() - 1);
    int ier = -1;
    EXPECT_EQ(read("OBJECT03", "MODEL003", &ier), 1);
    EXPECT_EQ(ier, 287);
    EXPECT_EQ(hm::print(*hm::slot(2)), target_before_);
    EXPECT_EQ(hm::slot(2)->g(hm::ges::kIndexSize), source_->elements() - 1);
    // Just enough room: read.
    hm::slot(2)->set_g(hm::ges::kIndexSize, source_->elements());
    EXPECT_EQ(read("OBJECT03", "MODEL003", &ier), 0) << ier;
    EXPECT_EQ(hm::print(*hm::slot(2)), printed_);
}

INSTANTIATE_TEST_SUITE_P(Backends, ModelLoad, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
