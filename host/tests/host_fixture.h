#pragma once
// A test that starts from a quiet host (no pending error, reporting on, debugging off, errors
// standing) and checks at the end that it freed every list, area and table it made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"

// The 4-byte handles of a list, in order (none for list 0 or one that cannot be read).
inline std::vector<int> list_words(int list) {
    std::vector<int> out;
    int size = 0, count = 0, ier = 0;
    if (list == 0 || gusinf(&list, &size, &count, &ier)) return out;
    for (int i = 1; i <= count; ++i) {
        host::be_i32 w;
        gusrea(&list, &i, &w, &ier);
        out.push_back(w);
    }
    return out;
}

class HostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        guerjo();
        int previous = 0;
        const int report = 1;
        gueact(&report, &previous);
        host::set_withdraw_errors(false);
        host::set_module_block(0);
        host::set_debug_switch(false);
        host::set_gmacer_name("");
        old_sink_ = host::set_message_sink([this](std::string_view l) { lines_.emplace_back(l); });
        before_ = host::host_storage_counts();
    }
    void TearDown() override {
        host::set_message_sink(old_sink_);
        host::set_trace_observer(nullptr);
        host::set_withdraw_errors(false);
        host::set_debug_switch(false);
        guerjo();
        const auto after = host::host_storage_counts();
        EXPECT_EQ(after.lists, before_.lists) << "a list was left behind";
        EXPECT_EQ(after.areas, before_.areas) << "a work area was left behind";
        EXPECT_EQ(after.tables, before_.tables) << "a table was left behind";
    }

    std::vector<std::string> lines_;  // messages reported while the test ran

  private:
    host::MessageSink old_sink_;
    host::HostStorageCounts before_;
};
