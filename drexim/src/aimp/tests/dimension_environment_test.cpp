// The host's annotation state loaded for an imported dimension from its style and the
// dimension's overrides, the switches that stay until a dimension turns them, and the host
// dimension's text replaced and moved afterwards; on a started import run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "aimp/aimp_dimenv.h"
#include "aitx/aitx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxfi.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"
#include "vlk_test_paths.h"

namespace {

std::string g_said_dimension_environment;

class DimensionEnvironmentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/aimp-dimenv-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ::setenv("KXELIB_TMP", dir_.c_str(), 1);
        g_said_dimension_environment.clear();
        mpm__Output = [](const char* text, std::FILE*) {
            g_said_dimension_environment += text;
            return 0;
        };
        host::model::clear_all();
        guerjo();
        aimp_DimEnvState = {};
        aimp_DimEnvState.customer_pending = 0;  // no declarations in these runs
    }
    void Start(const std::string& imports = "", const std::string& general = "") {
        std::string why;
        auto m = host::model::build("model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\n"
                                    "view 1 0 0 0 -500 500 -400 400\ndpoint 0 0\ndpoint 20 0\n",
                                    &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
        axtx_VlkModel = 1;
        axtx_Deallocate = 0;
        const std::string data = kVlkdxfDir;
        const std::string cfg = dir_ + "/run.cfg";
        std::ofstream(cfg) << "velka_initialize_parameters:\n dlname = \"" << dir_ << "\";\n"
                           << "velka_general_parameters:\n direction = \"import\";\n"
                           << " color_table = \"" << data << "/color.tab\";\n"
                           << " line_type_table = \"" << data << "/line_type.tab\";\n"
                           << " character_font_table = \"" << data << "/character_font.tab\";\n"
                           << " layer_table = \"" << data << "/layer.tab\";\n"
                           << " pattern_table = \"" << data << "/pattern.tab\";\n"
                           << general << "\n"
                           << "velka_import_parameters:\n units = \"mm\";\n" << imports << "\n";
        const char* argv[] = {"vlkdxf", cfg.c_str()};
        ASSERT_EQ(axtx_Initialize(2, argv), 0) << g_said_dimension_environment;
        started_ = true;
        aitx_Initialize();
    }
    void TearDown() override {
        if (started_) {
            aitx_Terminate();
            axtx_Terminate();
        }
        mpm__Output = nullptr;
        mpm__Option = 0;
        host::model::clear_all();
        guerjo();
        std::filesystem::remove_all(dir_);
        ::unsetenv("KXELIB_TMP");
    }
    // A dimension style with plain values, changed by f.
    static MDA_PTR Style(const std::function<void(dxf_dimension_style_table_data&)>& f) {
        void* e = nullptr;
        MDA_PTR ptr = 0;
        EXPECT_EQ(mda_AllocateEntity2(0, axtx_DXFModel, DXF_DIMENSION_STYLE_TABLE_DATA_TF, &e, &ptr), 0);
        auto& s = *static_cast<dxf_dimension_style_table_data*>(e);
        std::strcpy(s.entry_name, "STANDARD");
        std::strcpy(s.dimblk1, "");
        s.dimscale = 1.0;
        s.dimasz = 2.5;
        s.dimexo = 0.625;
        s.dimexe = 1.25;
        s.dimtxt = 3.5;
        s.dimgap = 0.625;
        s.dimdec = 4;
        s.dimclrd = s.dimclre = s.dimclrt = 5;  // host 4 by the colour table
        f(s);
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
        return ptr;
    }
    static MDA_PTR Dimension(MDA_PTR style, const std::function<void(dxf_dimension&)>& f) {
        void* e = nullptr;
        MDA_PTR ptr = 0;
        EXPECT_EQ(mda_AllocateEntity2(0, axtx_DXFModel, DXF_DIMENSION_TF, &e, &ptr), 0);
        auto& d = *static_cast<dxf_dimension*>(e);
        d.dimstyleobjhandle = style;
        d.dimtyp = 0;
        f(d);
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
        return ptr;
    }
    static std::vector<int> Ints(const char* name, int count) {
        std::vector<int> v(static_cast<std::size_t>(count), -99);
        const host::Name8 nm(name);
        const int n = 1, size = 4;
        int read = 0, ier = 0;
        EXPECT_EQ(gyrcpn(&n, nm.data(), &size, &count, v.data(), &read, &ier, nm.size()), 0) << name;
        return v;
    }
    static std::vector<double> Doubles(const char* name, int count) {
        std::vector<double> v(static_cast<std::size_t>(count), -99);
        const host::Name8 nm(name);
        const int n = 1, size = 8;
        int read = 0, ier = 0;
        EXPECT_EQ(gyrcpn(&n, nm.data(), &size, &count, v.data(), &read, &ier, nm.size()), 0) << name;
        return v;
    }
    static bool IsSet(const char* name) { return host::model::find_parameter(*host::model::slot(1), name) != 0; }
    static void Load(MDA_PTR dimension) { ASSERT_EQ(aimp_SetVELKADimEnv(dimension, axtx_MapInfo, 1), 0) << g_said_dimension_environment; }
    // The DXF dimension's text override put onto the host dimension, and its text moved to the
    // dimension's text point.
    static void Override(MDA_PTR dim, int host_dim, std::string text) {
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, dim, &e), 0);
        auto* d = static_cast<dxf_dimension*>(e);
        d->dimtxt = text.data();
        EXPECT_EQ(aimp__ModifyDimText(d, host_dim, 1), 0) << g_said_dimension_environment;
        EXPECT_EQ(aimp__ModifyDimTextPos(d, host_dim, 1), 0);
        d->dimtxt = nullptr;
        mda_UnlockEntity(0, dim);
    }
    // A host dimension between the model's two points.
    static int HostDimension() {
        const int n = 1, three = 3, kind[2] = {4, 3}, z = 0, one = 1, p1 = 5, p2 = 6;
        const double at[2] = {0, 10}, zero = 0;
        int host_dim = 0, ier = 0;
        EXPECT_EQ(gycdbe(&n, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &host_dim, &ier), 0);
        return host_dim;
    }
    // The texts a host dimension shows: what was added before the value (kind 7), the value, and
    // what was added after it (kind 8); the point of its first text in `at`.
    static std::string Shown(int host_dim, double* at = nullptr) {
        const int n = 1;
        int texts = 0, other[7], ier = 0;
        EXPECT_EQ(gyganl(&n, &host_dim, &texts, &other[0], &other[1], &other[2], &other[3], &other[4], &other[5],
                         &other[6], &ier),
                  0);
        std::string shown[3];
        for (int i = 1; i <= texts; ++i) {
            int tk = 0, count = 0, pt = 0, ints[4], more[4], colour = 0, a = 0;
            char buf[512], font[8];
            double refs[4], geom[5];
            EXPECT_EQ(gygaxg(&n, &host_dim, &i, &tk, &count, buf, font, &pt, refs, geom, ints, more, &colour, &a,
                             &ier, sizeof buf, sizeof font),
                      0);
            shown[tk == 7 ? 0 : tk == 8 ? 2 : 1] = std::string(buf, static_cast<std::size_t>(count));
            if (i == 1 && at != nullptr) std::copy(refs, refs + 2, at);
        }
        return shown[0] + shown[1] + shown[2];
    }
    std::string dir_;
    bool started_ = false;
};

TEST_F(DimensionEnvironmentTest, StateFromTheStyle) {
    Start();
    const MDA_PTR style = Style([](auto& s) {
        s.dimscale = 2.0;
        std::strcpy(s.dimblk1, "_Dot");
    });
    Load(Dimension(style, [](auto&) {}));
    EXPECT_EQ(Ints("SCHOA2", 8), std::vector<int>(8, 7));  // upper-cased first
    EXPECT_EQ(Doubles("SSYLO1", 13), std::vector<double>(13, 5.0));
    EXPECT_EQ(Doubles("UGEHAU", 1)[0], 7.0);
    EXPECT_EQ(Doubles("IASHAU", 12), std::vector<double>(12, 7.0));
    EXPECT_EQ(Doubles("SPLCLB", 1)[0], 1.25);
    EXPECT_EQ(Doubles("SPELRB", 1)[0], 1.25);
    EXPECT_EQ(Doubles("SDEPLR", 1)[0], 2.5);
    EXPECT_EQ(Doubles("SDEPAS", 2), (std::vector<double>{5.0, 0.0}));
    EXPECT_EQ(Ints("UNMGEC", 1)[0], 1);  // STANDARD
    EXPECT_EQ(Ints("UGRAPH", 12), std::vector<int>(12, 1));
    EXPECT_EQ(Ints("SECHVU", 1)[0], 2);
    EXPECT_EQ(Ints("STEXCO", 1)[0], 4);
    EXPECT_EQ(Ints("SLDCCO", 1)[0], 4);
    EXPECT_EQ(Ints("SLDRCO", 1)[0], 4);
    EXPECT_EQ(Ints("UNMFAF", 4), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_NEAR(Doubles("UVAPRE", 6)[5], 1e-4, 1e-19);
    EXPECT_EQ(Ints("SORLIN", 1)[0], 1);
    EXPECT_EQ(Ints("SMODO5", 1)[0], 5);
    EXPECT_EQ(Ints("SCHSYM", 1)[0], 4);
    EXPECT_EQ(Doubles("SUTUMO", 1)[0], 1.0);
    // The first unframed dimension switches the frame off; no tolerances, no dual.
    EXPECT_EQ(Ints("UJFRAC", 7), std::vector<int>(7, 1));
    EXPECT_EQ(Ints("UJFTOL", 7), std::vector<int>(7, 1));
    EXPECT_EQ(Ints("UFDUAL", 1)[0], 1);
}

// A scale of 0 (the viewport's, 1 in the drawing) or one that is no number leaves the sizes as the
// style gives them; they were all 0, a text height the host refuses.
TEST_F(DimensionEnvironmentTest, ScaleOfZeroIsTheDrawingsOwn) {
    Start();
    for (const double scale : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(scale);
        Load(Dimension(Style([&](auto& s) { s.dimscale = scale; }), [](auto&) {}));
        EXPECT_EQ(Doubles("UGEHAU", 1)[0], 3.5);
        EXPECT_EQ(Doubles("SPLCLB", 1)[0], 0.625);
        EXPECT_EQ(Doubles("SSYLO1", 1)[0], 2.5);
        EXPECT_EQ(Doubles("SDEPAS", 2), (std::vector<double>{2.5, 0.0}));
        EXPECT_EQ(Doubles("SPELRB", 1)[0], 0.625);
        EXPECT_EQ(Doubles("SDEPLR", 1)[0], 1.25);
    }
}

TEST_F(DimensionEnvironmentTest, TextStyleHandleOfAnotherKindIsNotReadAsOne) {
    Start();
    // A style of no text height takes it from its text style; a handle leading to a line gives
    // what a style without a text style gives.
    Load(Dimension(Style([](auto& s) { s.dimtxt = 0.0; }), [](auto&) {}));
    const auto font = Ints("UNMGEC", 1);
    const auto height = Doubles("UGEHAU", 1);
    void* e = nullptr;
    MDA_PTR line = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, axtx_DXFModel, DXF_LINE_TF, &e, &line), 0);
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, line);
    Load(Dimension(Style([&](auto& s) {
                       s.dimtxt = 0.0;
                       s.shapefileobjhandle = line;
                   }),
                   [](auto&) {}));
    EXPECT_EQ(Ints("UNMGEC", 1), font);
    EXPECT_EQ(Doubles("UGEHAU", 1), height);
    // A text style proper gives its height.
    MDA_PTR text = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, axtx_DXFModel, DXF_TEXT_STYLE_TABLE_DATA_TF, &e, &text), 0);
    std::strcpy(static_cast<dxf_text_style_table_data*>(e)->entry_name, "STANDARD");
    static_cast<dxf_text_style_table_data*>(e)->height = 7.0;
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, text);
    Load(Dimension(Style([&](auto& s) {
                       s.dimtxt = 0.0;
                       s.shapefileobjhandle = text;
                   }),
                   [](auto&) {}));
    EXPECT_EQ(Doubles("UGEHAU", 1), std::vector<double>{7.0});
}

TEST_F(DimensionEnvironmentTest, ArrowCodesByBlockName) {
    Start();
    const struct {
        const char* name;
        int code;
    } cases[] = {{"", 3}, {"_NONE", 0}, {"_closed", 2}, {"_OBLIQUE", 5}, {"_OPEN", 1},
                 {"_ORIGIN", 6}, {"_Open90", 1}, {"MYARROW", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MDA_PTR style = Style([&](auto& s) { std::strcpy(s.dimblk1, c.name); });
        Load(Dimension(style, [](auto&) {}));
        EXPECT_EQ(Ints("SCHOA2", 1)[0], c.code);
    }
}

TEST_F(DimensionEnvironmentTest, PrecisionAndSlantedExtensionLines) {
    Start();
    const MDA_PTR keep = Style([](auto& s) { s.dimdec = -1; });
    const MDA_PTR two = Style([](auto& s) { s.dimdec = 2; });
    Load(Dimension(two, [](auto&) {}));
    EXPECT_NEAR(Doubles("UVAPRE", 6)[0], 0.01, 1e-17);
    Load(Dimension(keep, [](auto&) {}));
    EXPECT_NEAR(Doubles("UVAPRE", 6)[0], 0.01, 1e-17);  // left as it was
    const struct {
        double rotation, expect;
    } cases[] = {{0.0, -60.0}, {90.0, 30.0}};
    for (const auto& c : cases) {
        Load(Dimension(two, [&](auto& d) {
            d.oblang = 30.0;
            d.rotang = c.rotation;
        }));
        EXPECT_EQ(Ints("SORLIN", 1)[0], 2);
        EXPECT_EQ(Doubles("SVALO5", 1)[0], c.expect);
    }
}

// A precision of more decimals than a double holds gives no unit at all, and is found at once:
// the file's count of decimals bounds nothing.
TEST_F(DimensionEnvironmentTest, PrecisionOfHugeDecimalCount) {
    Start();
    // Processor time of loading a dimension whose style asks for the given decimals.
    const auto load = [&](std::int32_t decimals) {
        const MDA_PTR style = Style([&](auto& s) { s.dimdec = decimals; });
        const std::clock_t start = std::clock();
        Load(Dimension(style, [](auto&) {}));
        return double(std::clock() - start) / CLOCKS_PER_SEC;
    };
    load(8);  // warms the allocator and the caches
    const double usual = load(8);
    const double huge = load(std::numeric_limits<std::int32_t>::max());
    EXPECT_LT(huge, 10.0 * std::max(usual, 2e-2)) << usual << " s for 8 decimals, " << huge << " s for 2^31 - 1";
    EXPECT_EQ(Doubles("UVAPRE", 6), std::vector<double>(6, 0.0));
}

// Tolerances, frames and dual values stay on until a dimension without them turns them off;
// only the turn writes the parameter.
TEST_F(DimensionEnvironmentTest, SwitchesStayUntilTurned) {
    Start();
    const MDA_PTR symmetric = Style([](auto& s) {
        s.dimtol = 1;
        s.dimtp = s.dimtm = 0.1;
    });
    const MDA_PTR asymmetric = Style([](auto& s) {
        s.dimtol = 1;
        s.dimtp = 0.2;
        s.dimtm = 0.1;
    });
    const MDA_PTR plain = Style([](auto&) {});
    Load(Dimension(symmetric, [](auto&) {}));
    EXPECT_EQ(Ints("UJFTOL", 7), std::vector<int>(7, 2));
    EXPECT_EQ(Ints("UJNMDT", 14), std::vector<int>(14, 1));
    const auto sym = Doubles("UJTOLN", 14);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(sym[2 * k], 0.0);
        EXPECT_EQ(sym[2 * k + 1], 0.1);
    }
    Load(Dimension(asymmetric, [](auto&) {}));
    EXPECT_EQ(Doubles("UJTOLN", 2), (std::vector<double>{0.2, 0.1}));
    Load(Dimension(plain, [](auto&) {}));
    EXPECT_EQ(Ints("UJFTOL", 7), std::vector<int>(7, 1));
    // Off already: a fourth without tolerances writes nothing.
    const int n = 1, size = 4, seven = 7;
    const std::vector<int> marker(7, 9);
    const host::Name8 nm("UJFTOL");
    int ier = 0;
    ASSERT_EQ(gymcpn(&n, nm.data(), &size, &seven, marker.data(), &ier, nm.size()), 0);
    Load(Dimension(plain, [](auto&) {}));
    EXPECT_EQ(Ints("UJFTOL", 7), marker);
    // A framed text (negative gap).
    const MDA_PTR framed = Style([](auto& s) { s.dimgap = -0.5; });
    Load(Dimension(framed, [](auto&) {}));
    EXPECT_EQ(Ints("UJFRAC", 7), std::vector<int>(7, 2));
    EXPECT_EQ(Ints("UJNMEN", 7), std::vector<int>(7, 1));
    Load(Dimension(plain, [](auto&) {}));
    EXPECT_EQ(Ints("UJFRAC", 7), std::vector<int>(7, 1));
}

// A radius whose text lies outside its circle draws its line out to the text.
TEST_F(DimensionEnvironmentTest, RadiusTextOutsideTheCurve) {
    Start();
    const MDA_PTR horizontal = Style([](auto& s) { s.dimtoh = 1; });
    const struct {
        double text_x;
        int esoc, srfdi2, smodo2;
    } cases[] = {{30.0, 1, 4, 3}, {5.0, 0, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text_x);
        Load(Dimension(horizontal, [&](auto& d) {
            d.dimtyp = 4;
            d.xyzdf3[0] = 10.0;
            d.xyzmdp[0] = c.text_x;
        }));
        const auto esoc = Ints("UJESOC", 12);
        EXPECT_EQ(esoc[3], c.esoc);
        EXPECT_EQ(esoc[8], c.esoc);
        EXPECT_EQ(esoc[0], 0);
        EXPECT_EQ(Ints("SRFDI2", 1)[0], c.srfdi2);
        EXPECT_EQ(Ints("SMODO2", 1)[0], c.smodo2);
    }
}

// The overrides a dimension carries hold for it alone, not for the next one of its style.
TEST_F(DimensionEnvironmentTest, OverridesHoldForTheirDimensionOnly) {
    Start();
    const MDA_PTR style = Style([](auto&) {});
    char dstyle[] = "DSTYLE", open[] = "{", close[] = "}", acad[] = "ACAD";
    DXF_XDATA groups[5] = {};
    groups[0].gc = 1000;
    groups[0].gc_data.selector = DXFI_XD_TEXT;
    groups[0].gc_data.tval = dstyle;
    groups[1].gc = 1002;
    groups[1].gc_data.selector = DXFI_XD_TEXT;
    groups[1].gc_data.tval = open;
    groups[2].gc = 1070;
    groups[2].gc_data.selector = DXFI_XD_INT;
    groups[2].gc_data.ival = 41;  // dimasz
    groups[3].gc = 1040;
    groups[3].gc_data.selector = DXFI_XD_DOUBLE;
    groups[3].gc_data.fval = 4.0;
    groups[4].gc = 1002;
    groups[4].gc_data.selector = DXFI_XD_TEXT;
    groups[4].gc_data.tval = close;
    DXF_APPXDATA app{};
    std::strcpy(app.appid, acad);
    app.ngroups = 5;
    app.xdata = groups;
    const MDA_PTR overridden = Dimension(style, [](auto&) {});
    // The extended data is the test's own: held in the entity only while it is loaded.
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, overridden, &e), 0);
    auto* d = static_cast<dxf_dimension*>(e);
    d->dxfxed.napps = 1;
    d->dxfxed.appxdata = &app;
    Load(overridden);
    d->dxfxed = {};
    mda_UnlockEntity(0, overridden);
    EXPECT_EQ(Doubles("SSYLO1", 1)[0], 4.0);
    Load(Dimension(style, [](auto&) {}));
    EXPECT_EQ(Doubles("SSYLO1", 1)[0], 2.5);
}

// The text override put onto a host dimension: value with text around it, a blank text, the
// value alone, or a text of its own; then moved to the text point.
TEST_F(DimensionEnvironmentTest, HostDimensionTextReplaced) {
    Start();
    const MDA_PTR style = Style([](auto& s) { s.dimdec = 2; });
    const struct {
        const char* override_text;
        const char* expect;
    } cases[] = {{"<>", "20.00"}, {"A <> mm", "A 20.00 mm"}, {"<>mm", "20.00mm"}, {" ", ""}, {"TEXT", "TEXT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.override_text);
        const MDA_PTR dim = Dimension(style, [&](auto& d) {
            d.xyzmdp[0] = 7.0;
            d.xyzmdp[1] = 8.0;
        });
        Load(dim);
        const int host_dim = HostDimension();
        Override(dim, host_dim, c.override_text);
        double at[2] = {};
        EXPECT_EQ(Shown(host_dim, at), c.expect);
        EXPECT_EQ(at[0], 7.0);
        EXPECT_EQ(at[1], 8.0);
    }
}

// An override longer than the host holds keeps the part that fits, and says what was cut: a text
// of its own in place of the value, and the parts around the value.
TEST_F(DimensionEnvironmentTest, OverlongDimensionTextCutAndReported) {
    Start();
    const MDA_PTR style = Style([](auto& s) { s.dimdec = 2; });
    const std::string own(2000, 'a'), before(300, 'b'), after(256, 'c');
    const struct {
        std::string override_text, expect, said;
    } cases[] = {
        {own, std::string(132, 'a'), "is 2000 characters long, more than Velka holds. Only its first 132 "},
        {before + "<>" + after, std::string(255, 'b') + "20.00" + std::string(255, 'c'),
         "is 300 characters long, more than Velka holds. Only its first 255 "},
        {std::string(132, 'd'), std::string(132, 'd'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.override_text.size());
        g_said_dimension_environment.clear();
        const MDA_PTR dim = Dimension(style, [](auto& d) { std::strcpy(d.dxfhdr.handle, "2A"); });
        Load(dim);
        const int host_dim = HostDimension();
        Override(dim, host_dim, c.override_text);
        EXPECT_EQ(Shown(host_dim), c.expect);
        std::string said = g_said_dimension_environment;  // as printed, lines broken at the width of the log
        std::replace(said.begin(), said.end(), '\n', ' ');
        if (c.said.empty()) {
            EXPECT_EQ(said.find("more than Velka holds"), std::string::npos) << g_said_dimension_environment;
        } else {
            EXPECT_NE(said.find("A text of the DXF dimension 2A " + c.said), std::string::npos) << g_said_dimension_environment;
        }
    }
}

}  // namespace
