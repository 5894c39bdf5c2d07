#pragma once
// A host test with an empty model table and a fresh library directory of its own.
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/tests/host_fixture.h"

// A space curve of one cubic piece in a model, with coefficients by coordinate (constant term first).
inline int cubic_curve(int model, const std::array<std::array<double, 4>, 3>& c) {
    std::vector<double> rec(4 + 1 + 12 + 3, 0.0);
    auto put16 = [&](std::size_t slot, std::size_t byte, std::int16_t v) {
        std::memcpy(reinterpret_cast<unsigned char*>(&rec[slot]) + byte, &v, sizeof v);
    };
    put16(0, 0, 1);
    put16(0, 2, 1);
    rec[2] = 1.0;
    put16(3, 0, 1);
    put16(4, 0, 16);
    put16(4, 2, 4);
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t i = 0; i < 4; ++i) rec[5 + 4 * k + i] = c[k][i];
    int e = 0, ier = 0;
    EXPECT_EQ(giwcrv(&model, rec.data(), &e, &ier), 0);
    return e;
}

class ModelTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::model::clear_all();
        char tmpl[] = "/tmp/vlkmodel-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override {
        host::model::clear_all();
        std::filesystem::remove_all(dir_);
        HostTest::TearDown();
    }

    // The DD name of the test's library.
    host::Name8 ddn() {
        const host::Fixed<host::kLibraryLen> lib(dir_);
        const host::Fixed<8> type("MODEL");
        host::Name8 out;
        int info = -1, ier = -1;
        EXPECT_EQ(gifddn(type.data(), lib.data(), out.data(), &info, &ier, type.size(), lib.size(),
                         out.size()), 0);
        return out;
    }
    int write(int slot, std::string_view name, int* ier) {
        const host::Name8 d = ddn();
        const host::Fixed<host::kModelNameLen> m(name);
        const int one = 1;
        return gimwri(&slot, d.data(), m.data(), &one, &one, ier, d.size(), m.size());
    }
    int read(int slot, std::string_view name, int* ier) {
        const host::Name8 d = ddn();
        const host::Fixed<host::kModelNameLen> m(name);
        const int zero = 0;
        return gimrea(&slot, d.data(), m.data(), &zero, &zero, ier, d.size(), m.size());
    }
    // A model built from a description, put into a slot.
    void put(int slot, std::string_view text) {
        std::string why;
        auto m = host::model::build(text, &why);
        ASSERT_TRUE(m) << why;
        host::model::put(slot, std::move(m));
    }
    // An empty model in a slot, 10000 long in millimetres, with a background plane to draw on.
    static void drafting_model(int slot) {
        int ier = -1;
        const double dim = 10000, unit = 1;
        const int zero = 0;
        ASSERT_EQ(gimcrd(&slot, &dim, &unit, &zero, &zero, &zero, &ier), 0);
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        int plane = 0, view = 0, out = 0;
        ASSERT_EQ(gcdbpl(&slot, o, x, y, &zero, &plane, &view, &out, &ier), 0);
    }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            out.push_back(e.path().filename().string());
        return out;
    }

    std::string dir_;
};
