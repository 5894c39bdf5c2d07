#pragma once
// A test of the ship services on a quiet host: an empty model in slot 1, an empty object layer
// and no ship declarations, all dropped again at the end.
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"
#include "host/tests/host_fixture.h"

class ShipHostTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::model::clear_all();
        host::model::put(1, host::model::make_model(1e5, 1.0));
        host::objects::clear();
        host::ship::reset();
    }
    void TearDown() override {
        host::objects::clear();
        host::ship::reset();
        host::journal::reset();
        guerjo();
        host::model::clear_all();
        HostTest::TearDown();
    }
};
