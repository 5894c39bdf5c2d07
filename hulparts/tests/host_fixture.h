#pragma once
// A host with one model loaded in slot 1 and nothing else: the object layer, the user data, the
// ship application's declared answers and the call journal all start empty and are emptied after.
#include <gtest/gtest.h>

#include "host/errors/errors.h"
#include "host/journal/journal.h"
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
    }
    // An element of a host type and form in the model, with a one-word data block.
    static int element(int type, int form = 1) {
        int e = 0;
        const host::model::Word w{};
        EXPECT_EQ(host::model::add_element(*host::model::slot(kModel), type, form, {&w, 1}, &e), 0);
        return e;
    }
};

}  // namespace hulparts_test
