#pragma once
// A started library with a small configuration dictionary, every report captured, and helpers to
// parse a text and read its entities.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kxelib/cfg/cfg_int.h"
#include "kxelib/cfg/tests/config_dictionary.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/tests/store_fixture.h"

inline std::vector<std::string> g_reports;

// The store's fixture (a started library, a private directory for paging files), with the
// console output captured instead of suppressed.
class ConfigTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        mpm__Option &= ~MPM_NOCONSOLE;
        saved_output_ = mpm__Output;
        mpm__Output = [](const char* text, std::FILE*) {
            g_reports.emplace_back(text);
            return 0;
        };
        g_reports.clear();
        // Texts in memory use the terminator of the last file read: a line feed here.
        cfg__Eol = '\n';
        cfg__EolLength = 1;
    }
    void TearDown() override {
        StoreTest::TearDown();
        mpm__Output = saved_output_;
        g_reports.clear();
    }

    // Parses a text (and a second text) against a dictionary; the model number or 0.
    int Parse(const char* text, const char* second = nullptr, const DDF* dict = &cfgt::kDict,
              KXX_CODE* rc = nullptr) {
        std::int32_t model = 0;
        const KXX_CODE result = cfg_ParseFile(CFG_TEXT, dict, text, second, &model);
        if (rc != nullptr) *rc = result;
        return model;
    }
    template <typename T>
    static T* Entity(int model, int kind) {
        MDA_PTR ptr = 0;
        if (cfg_GetConfigEntity(model, cfgt::kTF[kind], &ptr) != 0) return nullptr;
        return static_cast<T*>(cfg__EntityMemory(ptr));
    }
    // Elements of a block made by the parser.
    static std::size_t Elements(const void* block, std::size_t esize) {
        std::size_t bytes = 0;
        if (block != nullptr) mda_GetArraySize(MDA_GETSIZE_PLAIN, block, &bytes);
        return bytes / esize;
    }
    // Everything reported, as printed.
    static std::string Reports() {
        std::string all;
        for (const std::string& r : g_reports) all += r;
        return all;
    }
    static bool Reported(const std::string& part) {
        return Reports().find(part) != std::string::npos;
    }
    // A failed parse leaves its model registered and empty: no entity of the kind, until
    // cfg_Terminate frees it.
    static void ExpectEmptyRegisteredModel(int model, MDA_TF kind) {
        ASSERT_NE(model, 0);
        EXPECT_TRUE(cfg__ModelInUse(model));
        EXPECT_EQ(mda__Model[model].entity_count, 0);
        MDA_PTR ptr = 1;
        EXPECT_EQ(cfg_GetConfigEntity(model, kind, &ptr), CFG_ENT_NOT_FOUND);
        EXPECT_EQ(ptr, 0u);
        EXPECT_EQ(cfg_Terminate(), 0);
        EXPECT_FALSE(cfg__ModelInUse(model));
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        const std::string path = tmp_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    MPM_OUTPUT saved_output_ = nullptr;
};
