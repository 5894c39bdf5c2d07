#pragma once
// A host with one model loaded in slot 1 and nothing else: the object layer, the user data, the
// ship application's declared answers and the call journal all start empty and are emptied after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dialogue/information.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/mmsession/mmsession.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"

namespace hulparts_test {

class HostFixture : public ::testing::Test {
protected:
    static constexpr int kModel = 1;

    void SetUp() override {
        reset_host();
        host::model::put(kModel, host::model::make_model(1e5, 1.0));
    }
    void TearDown() override {
        guerjo();
        reset_host();
    }
    static void reset_host() {
        host::journal::reset();
        host::model::clear_all();
        host::mmsession::reset();
        host::objects::clear();
        host::ship::reset();
        host::kernel::reset();  // answers declared by one test are not another's
        host::dialogue::reset_information();
    }
    // Runs a call once as it succeeds, then again with each host call it made failing in turn
    // (run gets the failing routine and its occurrence, "" and 0 the first time). run calls
    // call_made() once the call is made, so that its own checks are neither recorded nor failed.
    template <typename Run>
    void each_call_failing(Run run) {
        host::journal::reset();
        host::journal::record(true);
        sweeping_ = true;
        run(std::string(), 0);
        sweeping_ = false;
        const std::vector<host::journal::Call> calls = swept_;
        EXPECT_FALSE(calls.empty());
        guerjo();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            int nth = 0;
            for (std::size_t k = 0; k <= i; ++k) nth += calls[k].routine == calls[i].routine;
            host::journal::fail(calls[i].routine, 9100, nth);
            run(calls[i].routine, nth);
            guerjo();
            host::journal::reset();
        }
    }
    void call_made() {
        if (sweeping_) swept_ = host::journal::calls();
        host::journal::reset();
    }
    bool sweeping_ = false;
    std::vector<host::journal::Call> swept_;
    // An element of a host type and form in the model, with a one-word data block.
    static int element(int type, int form = 1) {
        int e = 0;
        const host::model::Word w{};
        EXPECT_EQ(host::model::add_element(*host::model::slot(kModel), type, form, {&w, 1}, &e), 0);
        return e;
    }
};

}  // namespace hulparts_test
