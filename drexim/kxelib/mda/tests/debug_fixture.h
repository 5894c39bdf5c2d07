#pragma once
// A started library whose store debug stream is a scratch file the test reads back, with issued
// messages printed there too.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
        const std::string text = ReadAll(dbg_);
        std::fclose(dbg_);
        dbg_ = std::tmpfile();
        mda__DbgFile = dbg_;
        return text;
    }
    static std::string ReadAll(std::FILE* f) {
        std::fflush(f);
        std::rewind(f);
        std::string text;
        for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
        return text;
    }
    // What the message formatter makes of a format and its arguments.
    template <typename... Args>
    static std::string Printed(const char* format, Args... args) {
        std::FILE* f = std::tmpfile();
        mpm_Fprintf(f, format, args...);
        const std::string text = ReadAll(f);
        std::fclose(f);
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
    // A db_ptr as the dumps print it.
    static std::string Ptr(MDA_PTR ptr) { return Printed("%<PTR> (%<PTR2>)", ptr, ptr); }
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
    static constexpr double kXyz[3] = {1.0, -2.5, 0.125};
    // A point at kXyz with tag 7, referencing `ref` (recorded as a back pointer) when given.
    MDA_PTR NewPoint(int model, MDA_PTR ref = 0) {
        return Make<tst::Point>(model, tst::kPoint, [&](tst::Point* p, MDA_PTR self) {
            for (int i = 0; i < 3; ++i) p->xyz[i] = kXyz[i];
            p->tag = 7;
            if (ref != 0) {
                EXPECT_EQ(mda_AddPtr(self, ref, &p->ref), 0);
            }
        });
    }
    static KXX_CODE NoOp(void*, MDA_COUNT, int, void*, const DDF_FIELD*) { return 0; }
    static std::size_t Count(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    std::FILE* dbg_ = nullptr;
    std::FILE* input_ = nullptr;
};
