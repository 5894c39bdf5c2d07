#pragma once
// A started library whose store debug stream is a scratch file the test reads back, with issued
// messages printed there too.
#include <cstdio>
#include <string>

#include "kxelib/mda/mda_dbg_int.h"
#include "kxelib/mda/tests/store_fixture.h"

class DebugTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        mpm__Option &= ~MPM_NOCONSOLE;
        dbg_ = std::tmpfile();
        ASSERT_NE(dbg_, nullptr);
        mda__DbgFile = dbg_;
    }
    void TearDown() override {
        mda__DbgFile = stdout;
        mda__DbgInFile = nullptr;
        std::fclose(dbg_);
        if (input_ != nullptr) std::fclose(input_);
        StoreTest::TearDown();
    }
    // What has been printed on the debug stream since the last call.
    std::string Debug() {
        std::fflush(dbg_);
        std::string text;
        std::rewind(dbg_);
        for (int c; (c = std::fgetc(dbg_)) != EOF;) text += static_cast<char>(c);
        std::fclose(dbg_);
        dbg_ = std::tmpfile();
        mda__DbgFile = dbg_;
        return text;
    }
    // The lines the editor will read.
    void Input(const std::string& script) {
        if (input_ != nullptr) std::fclose(input_);
        input_ = std::tmpfile();
        std::fputs(script.c_str(), input_);
        std::rewind(input_);
        mda__DbgInFile = input_;
    }
    // A db_ptr as the dumps print it: "%<PTR> (%<PTR2>)".
    static std::string Ptr(MDA_PTR ptr) {
        std::FILE* f = std::tmpfile();
        mpm_Fprintf(f, "%<PTR> (%<PTR2>)", ptr, ptr);
        std::string text;
        std::rewind(f);
        for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
        std::fclose(f);
        return text;
    }
    static std::string Hex(const void* p) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%p", p);
        return text;
    }
    // A new entity of a kind, locked; `fill` runs on it before it is unlocked as modified.
    template <typename T, typename Fill>
    MDA_PTR Make(int model, MDA_TF tf, Fill fill) {
        void* e = nullptr;
        MDA_PTR p = 0;
        EXPECT_EQ(mda_AllocateEntity2(MDA_DEFAULTS, model, tf, &e, &p), 0);
        fill(static_cast<T*>(e), p);
        EXPECT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
        return p;
    }
    static std::size_t Count(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    std::FILE* dbg_ = nullptr;
    std::FILE* input_ = nullptr;
};
