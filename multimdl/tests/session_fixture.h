#pragma once
// Tests of the module: its routines bound by name as other modules reach them, on a quiet host
// with an empty session (no models, no session variables, no registered modules).
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../host/tests/host_fixture.h"
#include "host/binder/binder.h"
#include "host/journal/journal.h"
#include "host/mmsession/mmsession.h"
#include "host/model/model.h"

namespace mmdl_test {

inline const host::Bound<int()> ldm1e{"MULTIMDL", "LDM1E"};
inline const host::Bound<int()> ldm1i{"MULTIMDL", "LDM1I"};
inline const host::Bound<int()> ldm1o{"MULTIMDL", "LDM1O"};
inline const host::Bound<int(const char*, const int*, const int*, int*, std::size_t)> popevt{"MULTIMDL",
                                                                                            "POPEVT"};
inline const host::Bound<int(const char*, const int*, int*, int*, std::size_t)> swpdem{"MULTIMDL", "SWPDEM"};
inline const host::Bound<int(const int*, const int*, const int*, const double*, const int*, int*, int*)> evtswpx{
    "MULTIMDL", "EVTSWPX"};

// Session variables as the module reads them.
inline int variable(int number) {
    static const int read = 1;
    int v = 0;
    ldmvdyn(&number, &read, &v);
    return v;
}
inline void set_variable(int number, int v) {
    static const int write = 2;
    ldmvdyn(&number, &write, &v);
}

// A model of count parallel lines, as its file image.
inline std::vector<unsigned char> lines_image(int count) {
    auto m = host::model::make_model(1000.0, 1.0);
    for (int i = 0; i < count; ++i) {
        const double a[3] = {0, double(i), 0}, b[3] = {1, double(i), 0};
        int e = 0;
        EXPECT_EQ(host::model::make_line(*m, a, 0, b, 0, &e), 0);
    }
    return host::model::image(*m);
}

// The events that reached the site's event routine, as "EVENT number object".
// A file's whole text.
inline std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string>& events();
// Puts the site's event routine in place; fail_with makes it set that error.
void install_event_routine(int fail_with = 0);

}  // namespace mmdl_test

class SessionTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::journal::reset();
        host::mmsession::reset();
        host::model::clear_all();
        host::mmsession::set_trace_sink([this](std::string_view l) { trace_.emplace_back(l); });
        mmdl_test::events().clear();
    }
    void TearDown() override {
        EXPECT_EQ(host::mmsession::open_brackets(), 0) << "a work-area bracket was left open";
        host::journal::reset();
        host::mmsession::reset();
        host::model::clear_all();
        host::binder::unregister_module("HMZ17G");
        HostTest::TearDown();
    }

    std::vector<std::string> trace_;  // trace lines printed while the test ran
};
