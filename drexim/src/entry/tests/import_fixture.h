// What the import tests share: the export tests' folder and declarations, DXF files written by
// ezdxf, WG2REA called as the host calls it, and the points and lines of a host model read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "export_fixture.h"
#include "host/binder/binder.h"
#include "host/model/model.h"
#include "vlk_test_paths.h"

namespace import_test {

// A point or line of a host model: its kind, its points (a line's two ends, an end that runs on
// at the model's infinity) and its attributes.
struct Element {
    std::string kind;  // point, line, dpoint, dline
    std::vector<double> xyz;
    int colour, line_type, layer, thickness, show;
};

inline void Sort(std::vector<Element>& v) {
    std::sort(v.begin(), v.end(), [](const Element& a, const Element& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.xyz < b.xyz;
    });
}

// Whether an element is a dimension's own copy of what it measures, drawn by no plane.
inline bool HeldByAnnotation(const host::model::Model& m, const host::model::Header& h) {
    const host::model::Word* o = h.owner > 0 ? host::model::record(m, h.owner) : nullptr;
    return o != nullptr && host::model::header(o).type == host::model::kind::kAnnotation;
}

// Calls f(header, v) for each live element of a model drawn on its own, v(k) the real of data
// word k.
template <class F>
void ForEachElement(const host::model::Model& m, F f) {
    using namespace host::model;
    for (int e = 1; e <= m.elements(); ++e) {
        const Word* r = record(m, e);
        if (r == nullptr || HeldByAnnotation(m, header(r))) continue;
        const auto b = block(r);
        f(header(r), [b](std::size_t k) { return get_real(b[k]); });
    }
}

inline std::vector<Element> PointsAndLines(const host::model::Model& m) {
    using namespace host::model;
    std::vector<Element> out;
    ForEachElement(m, [&](const Header& h, auto v) {
        Element x{"", {}, h.colour, h.line_type, h.layer, h.thickness, (h.state & kShow) ? 1 : 0};
        switch (h.type) {
            case kind::kPoint: x.kind = "point", x.xyz = {v(0), v(1), v(2)}; break;
            case kind::kDrawPoint: x.kind = "dpoint", x.xyz = {v(0), v(1)}; break;
            case kind::kLine:
                x.kind = "line";
                for (int k : {0, 1}) {
                    for (int c = 0; c < 3; ++c) x.xyz.push_back(v(5 + c) + v(k) * v(2 + c));
                }
                break;
            case kind::kDrawLine: {
                x.kind = "dline";
                const double nv[2] = {v(0), v(1)}, d[2] = {v(1), -v(0)};
                for (int k : {3, 4}) {
                    for (int c = 0; c < 2; ++c) x.xyz.push_back(v(2) * nv[c] + v(k) * d[c]);
                }
                break;
            }
            default: return;
        }
        out.push_back(x);
    });
    Sort(out);
    return out;
}

inline std::string Describe(const std::vector<Element>& v) {
    std::string s;
    for (const auto& e : v) {
        s += e.kind;
        char buf[64];
        for (double c : e.xyz) std::snprintf(buf, sizeof buf, " %.9g", c), s += buf;
        std::snprintf(buf, sizeof buf, " c=%d lt=%d layer=%d th=%d show=%d\n", e.colour,
                      e.line_type, e.layer, e.thickness, e.show);
        s += buf;
    }
    return s;
}

// Both lists hold the same elements, coordinates within `tolerance`.
inline void ExpectSame(std::vector<Element> want, const std::vector<Element>& got,
                       double tolerance) {
    Sort(want);
    ASSERT_EQ(want.size(), got.size()) << "want\n" << Describe(want) << "got\n" << Describe(got);
    for (std::size_t k = 0; k < want.size(); ++k) {
        const Element& a = want[k];
        const Element& b = got[k];
        EXPECT_EQ(a.kind, b.kind) << k;
        ASSERT_EQ(a.xyz.size(), b.xyz.size()) << k;
        for (std::size_t c = 0; c < a.xyz.size(); ++c) {
            EXPECT_NEAR(a.xyz[c], b.xyz[c], tolerance) << k << " " << a.kind << " coordinate " << c;
        }
        EXPECT_EQ((std::array<int, 5>{a.colour, a.line_type, a.layer, a.thickness, a.show}),
                  (std::array<int, 5>{b.colour, b.line_type, b.layer, b.thickness, b.show}))
            << k << "\nwant\n" << Describe(want) << "got\n" << Describe(got);
    }
}

using export_test::Output;

class ImportFixture : public export_test::ExportFixture {
  protected:
    explicit ImportFixture(const char* prefix) : ExportFixture(prefix) {}
    // The exchange's declarations for an import into millimetres with a curve tolerance of 0.1
    // (point tolerance 0.001, infinity 100000), then `extra`.
    void Declarations(const std::string& extra) {
        WriteDeclarations("VLKDXF.INITIALIZE.DLNAME STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.GENERAL.MAX_ERROR INTEGER 50\n" + export_test::kTables +
                          export_test::kStartModel +
                          "VLKDXF.IMPORT.UNITS STRING \"mm\"\n"
                          "VLKDXF.IMPORT.CURVE_TOL REAL 0.1\n"
                          "VLKDXF.IMPORT.MODEL_SPACE STRING \"space\"\n" +
                          extra);
    }
    // An empty drawing as model 1: a draft with a plane and a view for drafting elements, and
    // the line thickness the import reads.
    void EmptyModel() {
        Model("model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
              "param STEXEP real 0.35\n");
    }
    // The run log `base`.log of the test's folder, its lines and runs of blanks joined into single
    // blanks.
    std::string Log(const std::string& base) {
        std::string log = Slurp(dir_ + "/" + base + ".log");
        for (char& c : log) c = c == '\n' ? ' ' : c;
        log.erase(std::unique(log.begin(), log.end(),
                              [](char a, char b) { return a == ' ' && b == ' '; }),
                  log.end());
        return log;
    }
    // Writes `file` with ezdxf (dxf_make.py KIND RELEASE FORMAT).
    static void Make(const std::string& kind, const std::string& release, const std::string& format,
                     const std::string& file) {
        const std::string command = std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                    "/dxf_make.py " + kind + " " + release + " " + format + " '" +
                                    file + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // Runs WG2REA on model 1 and gives ier.
    static int Import(const std::string& file, int model = 1) {
        static const host::Bound<int(const int*, const int*, const char*, int*, std::size_t)>
            wg2rea{"DREXIM", "WG2REA"};
        std::array<char, 1024> name{};
        name.fill(' ');
        file.copy(name.data(), file.size());
        const int length = static_cast<int>(file.size());
        int ier = -1;
        wg2rea(&model, &length, name.data(), &ier, name.size());
        return ier;
    }
    static std::vector<Element> Imported(int n = 1) {
        const host::model::Model* m = host::model::slot(n);
        return m != nullptr ? PointsAndLines(*m) : std::vector<Element>{};
    }
};

}  // namespace import_test
