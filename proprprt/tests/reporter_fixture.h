#pragma once
// A project on disk for the reporter's tests: a user, the model, reporter and text libraries, a
// small drawing model, and a run of the reporter with a command file as its standard input and
// its listing captured.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/report/report.h"
#include "proprprt/areas.h"
#include "proprprt/proprprt.h"

namespace reporter_test {

namespace fs = std::filesystem;

// The user JDOE of group DESIGN logs on with the password "secret" (hashed at the least cost, so
// that the tests stay quick).
inline constexpr const char* kLogons =
    "# group user hash\n"
    "DESIGN JDOE $argon2id$v=19$m=8,t=1,p=1$MgxbwlYha54gzLvzuC0VIg$ZEkwrQtNRbTmhLRhzEiGuVRYn4znGLChUFN9uELO/2A\n";

// Four points on layers 2, 1, 2, 1 and two lines on layer 1, beside the host's own records.
inline constexpr const char* kModelText =
    "model 100000 10\n"
    "set GEO\n"
    "layer 2\n"
    "point 1 0 0 colour=4\n"
    "layer 1\n"
    "point 2 0 0 colour=3\n"
    "layer 2\n"
    "point 3 0 0 colour=2\n"
    "layer 1\n"
    "point 4 0 0 colour=1\n"
    "line 0 0 0 1 1 1\n"
    "line 0 0 0 2 2 2\n";

class Reporter : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        char tmpl[] = "/tmp/proprprt-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        for (const char* d : {"models", "rpt", "txt"}) fs::create_directories(root / d);
        write("logons", logons());
        write("libraries", "MODEL MODLIB models\nREPORTER RPTLIB rpt\nTXTUSER TXTLIB txt\nSESSION SESLIB models\n");
        ::setenv("VELKA_PROJECTS", ("DEMO=" + root.string()).c_str(), 1);
        ::unsetenv("VELKA_PROJECT");
        ::setenv("VELKA_DATE", "2026-07-14 10:20:30", 1);
        host::model::clear_all();
        host::report::reset();
        host::report::set_logon_cost({1, 8192});
        proprprt::reset_crpstd();
        write_model("PLAN A", kModelText);
        definition("LAYERS", "text \"POINTS AND LINES BY LAYER\"\npage 60 60\n"
                             "property LAYER 1 1\nproperty TYPE 2 5\nproperty /ID/ 3 5\nproperty COLOUR 4 5\n");
    }
    void TearDown() override {
        proprprt::set_streams(nullptr, nullptr);
        proprprt::reset_crpstd();
        host::report::reset();
        host::report::set_logon_cost(host::report::interactive_limits());
        host::model::clear_all();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    virtual std::string logons() const { return kLogons; }

    void write(const fs::path& rel, const std::string& text) const {
        std::ofstream(root / rel, std::ios::binary) << text;
    }
    void definition(const std::string& name, const std::string& text) const { write("rpt/" + name + ".rpt", text); }

    void write_model(const std::string& name, const char* text) {
        std::string why;
        auto m = host::model::build(text, &why);
        ASSERT_TRUE(m) << why;
        host::model::allocate_library("TESTMODL", (root / "models").string());
        host::model::put(1, std::move(m));
        const int n = 1, one = 1;
        int ier = 0;
        const host::Fixed<80> field(name);
        ASSERT_EQ(gimwri(&n, "TESTMODL", field.data(), &one, &one, &ier, 8, 80), 0) << ier;
        host::model::clear_all();
    }

    // The head of a command file that logs on and names the reporter, the models and the selection.
    static std::string head(const std::string& selection = "*PT+*LN") {
        return "*PRJ DEMO\n*GRP DESIGN\n*USR JDOE\n*PWD secret\n*REARPT RPTLIB\n*RPT LAYERS\n"
               "*REAMOD MODLIB\n*MOD PLAN A\n*MSL " + selection + "\n";
    }

    // Runs a routine with the command file as standard input; the listing it wrote.
    template <class F>
    std::string with_input(const std::string& commands, F&& body) {
        std::FILE* in = ::fmemopen(const_cast<char*>(commands.data()), commands.size(), "r");
        char* buf = nullptr;
        std::size_t len = 0;
        std::FILE* out = ::open_memstream(&buf, &len);
        proprprt::set_streams(in, out);
        body();
        std::fflush(stdout);
        proprprt::set_streams(nullptr, nullptr);
        std::fclose(in);
        std::fclose(out);
        std::string s(buf, len);
        std::free(buf);
        return s;
    }

    // crpmon over a command file: its return code, the listing in `listing` (the error reports,
    // written on standard output, in `errors`).
    int run(const std::string& commands, std::string* listing, std::string* errors = nullptr,
            const std::string& parameter = "START") {
        int rc = 0;
        ::testing::internal::CaptureStdout();
        *listing = with_input(commands, [&] {
            const int len = static_cast<int>(parameter.size());
            rc = crpmon(parameter.data(), &len, parameter.size());
        });
        const std::string e = ::testing::internal::GetCapturedStdout();
        if (errors) *errors = e;
        return rc;
    }

    std::string member_text() const { return member("LAYREP"); }
    std::string member(const std::string& name) const {
        std::ifstream f(root / "txt" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

// The lines of a text without their trailing blanks.
inline std::vector<std::string> text_lines(const std::string& s) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < s.size()) {
        std::size_t nl = s.find('\n', at);
        if (nl == std::string::npos) nl = s.size();
        std::string l = s.substr(at, nl - at);
        while (!l.empty() && l.back() == ' ') l.pop_back();
        out.push_back(l);
        at = nl + 1;
    }
    return out;
}

}  // namespace reporter_test
