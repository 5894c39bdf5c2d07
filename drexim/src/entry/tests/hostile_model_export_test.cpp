// Host drawings with values no drawing should hold, exported through WG1WRI.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "export_fixture.h"
#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "vlk_test_paths.h"

namespace {

class HostileModelExport : public export_test::ExportFixture {
  protected:
    HostileModelExport() : ExportFixture("hostile") {}
    void SetUp() override {
        ExportFixture::SetUp();
        if (HasFatalFailure()) return;
        WriteDeclarations("VLKDXF.INITIALIZE.DLNAME STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" + dir_ + "\"\n" +
                          export_test::kTables + export_test::kStartModel);
    }
};

// Coordinates that are not numbers or are infinite: the element is refused and named in the log,
// not written at the origin; the others are written.
TEST_F(HostileModelExport, CoordinatesThatAreNotFiniteAreRefused) {
    std::string why;
    auto m = host::model::build("model 100000 10\ndraft A3\nbplane 0 0 0 1 0 0 0 1 0\n"
                                "view 1 0 0 0 -500 500 -400 400\n"
                                "dpoint 1 2\ndline 0 0 10 0\ndpoint 7 8 colour=3\n"
                                "set GEO\npoint 1 2 3\nline 0 0 0 1 1 1\npoint 4 5 6 colour=2\n",
                                &why);
    ASSERT_TRUE(m) << why;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    int spoiled = 0;
    for (int e = 1; e <= m->elements(); ++e) {
        host::model::Word* r = host::model::record(*m, e);
        if (r == nullptr) continue;
        const auto h = host::model::header(r);
        const auto b = host::model::block(r);
        // The first drafting point's x, the drafting line's distance, the first space point's z
        // and the space line's direction.
        if (h.type == 80 && h.colour != 3) host::model::set_real(b[0], nan), ++spoiled;
        if (h.type == 81) host::model::set_real(b[2], nan), ++spoiled;
        if (h.type == 1 && h.colour != 2) host::model::set_real(b[2], inf), ++spoiled;
        if (h.type == 2) host::model::set_real(b[3], -inf), ++spoiled;
    }
    ASSERT_EQ(spoiled, 4);
    host::model::put(1, std::move(m));
    const std::string file = dir_ + "/nan.dxf";
    // The file is written without them, and the export says it is partial.
    const int ier = Export(file);
    EXPECT_EQ(ier, host::err::kExchangeLeftOut);
    EXPECT_EQ(host::error_message(ier), "Entities left out by the exchange: 4; see its run log");
    std::string log = Slurp(dir_ + "/nan.log");
    for (char& c : log) c = c == '\n' ? ' ' : c;
    for (const char* named : {"element 5 (Draw Point)", "element 6 (Draw Line)", "element 9 (Space Point)",
                              "element 10 (Space Line)"})
        EXPECT_NE(log.find(std::string("The Velka ") + named + " is left out of the drawing: a value of it is not a finite number."),
                  std::string::npos)
            << named << " in " << log;
    const std::string command =
        std::string(ENTRY_PYTHON " ") + kEntryTestDir + "/dxf_view.py '" + file + "' 2>&1";
    std::string view;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) view.append(buf, n);
        ::pclose(p);
    }
    std::string entities;
    std::istringstream lines(view);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("MS ", 0) == 0 || line.rfind("PS ", 0) == 0) entities += line + "\n";
    }
    EXPECT_EQ(entities,
              "MS POINT layer=0 color=1 ltype=CONTINUOUS invisible=0 (4.000000,5.000000,6.000000)\n"
              "PS POINT layer=0 color=3 ltype=CONTINUOUS invisible=0 (7.000000,8.000000,0.000000)\n")
        << view;
}

}  // namespace

namespace {

// Details that hold dittos of themselves or of each other: the pre-processing and the export end;
// the ditto of the view, of a detail that places itself, draws nothing: nothing is exported.
TEST_F(HostileModelExport, DittoCyclesEnd) {
    const char* models[] = {
        // A detail holding a ditto of itself and a dimension.
        "model 10000 1\ndetail D\nbplane 0 0 0 1 0 0 0 1 0\ndline 0 0 4 0\n"
        "element 98:2 i:15,0\nelement 90:1 i:3,0 1 1 0 0 0 0 0 0\n"
        "master\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
        "element 90:1 i:3,0 1 1 0 0 0 0 10 20\n",
        // Two details holding dittos of each other.
        "model 10000 1\ndetail D\nbplane 0 0 0 1 0 0 0 1 0\ndline 0 0 4 0\n"
        "element 98:2 i:15,0\nelement 90:1 i:8,0 1 1 0 0 0 0 0 0\n"
        "detail E\nbplane 0 0 0 1 0 0 0 1 0\ndline 0 0 1 1\nelement 90:1 i:3,0 1 1 0 0 0 0 0 0\n"
        "master\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
        "element 90:1 i:3,0 1 1 0 0 0 0 10 20\n",
    };
    int k = 0;
    for (const char* text : models) {
        host::model::clear_all();
        std::string why;
        auto m = host::model::build(text, &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
        const std::string file = dir_ + "/c" + std::to_string(++k) + ".dxf";
        // Only the ditto of the view is taken: the details are not written as blocks of their own.
        WriteDeclarations("VLKDXF.INITIALIZE.DLNAME STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" + dir_ + "\"\n" +
                          export_test::kTables + export_test::kStartModel +
                          "VLKDXF.EXPORT.PROCESS_UNUSED_DETAIL STRING \"no\"\n");
        EXPECT_EQ(Export(file), 19904) << text;
        EXPECT_FALSE(std::filesystem::exists(file));
        guerjo();
    }
}

}  // namespace
