/*
 * Gives each test a freshly initialized message manager whose output lands in a vector instead of
 * on a stream. SetUp registers the modules and swaps in the capturing routine; TearDown ends the
 * manager and restores the settings tests change. The helpers read captured output by stream, list
 * the error stack, expand a format and register handlers.
 */
#pragma once
// Starts the message manager alone and captures everything it hands to the output routine.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kxelib/mpm/mpm.h"
#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"

struct OutputPiece {
    std::FILE* stream;
    std::string text;
    int last_line;
};

inline std::vector<OutputPiece> g_output;

inline int CaptureOutput(const char* text, std::FILE* stream) {
    // The last-line value is copied at the moment of the call, because the global changes with
    // later output.
    g_output.push_back({stream, text, mpm__LastLine});
    return 0;
}

class MessageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Slots filled by an earlier test are emptied before the modules register again.
        for (KXX_MODULE& slot : kxx__Table) slot = KXX_MODULE{};
        kxx__Register(kxx);
        olm_Initialize();
        otm_Initialize();
        mpm_Initialize();
        g_output.clear();
        // Capturing starts only after initialization, so the vector holds just what the test
        // itself causes.
        mpm__Output = CaptureOutput;
    }
    void TearDown() override {
        mpm_Terminate();
        // The routine is restored after termination, so output from the shutdown is still captured
        // and then dropped.
        mpm__Output = saved_output_;
        mpm__Option = 0;
        mpm__MaxError = -1;
        mpm__LineWidth = 80;
        mpm__LeftMargin = mpm__RightMargin = 0;
        mpm__Justify = 1;
        g_output.clear();
    }
    // Everything written to one stream, in order.
    static std::string Written(std::FILE* stream) {
        std::string all;
        for (const OutputPiece& piece : g_output) {
            if (piece.stream == stream) all += piece.text;
        }
        return all;
    }
    static std::vector<std::string> StackTexts() {
        std::vector<std::string> texts;
        // The walk goes on from the list's cursor; resetting it makes each call begin at the
        // newest record.
        mpm__ErrorStack->cursor = 0;
        while (auto* record = static_cast<MPM_ERROR_RECORD*>(olm_CycleList(0, mpm__ErrorStack))) {
            texts.emplace_back(record->text);
        }
        return texts;
    }

    MPM_OUTPUT saved_output() const { return saved_output_; }

  private:
    // Initialized when the fixture is constructed, before SetUp replaces the routine.
    MPM_OUTPUT saved_output_ = mpm__Output;
};

// An extended format expanded with the arguments.
inline std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = mpm__ExtendedPrint(0, format, &args);
    va_end(args);
    std::string result = text ? text : "<none>";
    // The expanded text belongs to the caller and is freed once copied; a null is accepted by
    // free.
    std::free(text);
    return result;
}

inline void RegisterHandler(KXX_CODE exception, MPM_HANDLER handler) {
    mpm__Exception.exception = exception;
    auto* record =
        static_cast<MPM_EXCEPTION*>(otm_AddObject(0, mpm__ExceptionTree, &mpm__Exception));
    // As the shared record is only the key, the handler is set in the record held by the tree.
    record->handler = handler;
}
