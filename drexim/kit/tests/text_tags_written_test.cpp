// Tags of a text file as the writer puts them: the group code right-aligned in three columns on a
// line of its own, and a value whose line ends would break the file written with blanks for them.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/tags.h"

namespace {

struct Case {
    int code;
    std::string_view value;
    std::string_view written;
};

TEST(TextTagsWritten, CodesAlignedAndLineEndsInValuesBlanked) {
    const Case cases[] = {
        {0, "LINE", "  0\nLINE\n"},
        {8, "a\nb\rc", "  8\na b c\n"},
        {99, "", " 99\n\n"},
        {100, "AcDbLine", "100\nAcDbLine\n"},
        {1000, "x\r\n", "1000\nx  \n"},
        {1071, "\n", "1071\n \n"},
        {1072, "y", "1072\ny\n"},  // beyond the codes made ahead
        {-1, "z", " -1\nz\n"},
    };
    for (const Case& c : cases) {
        kit::TagWriter w(false, false, 6);
        w.text(c.code, c.value);
        EXPECT_EQ(w.out(), c.written) << c.code;
    }
    // Values of every length around the one made in place, with line ends first and last.
    for (std::size_t n = 1; n <= 300; ++n) {
        std::string value(n, 'x'), blanked(n, 'x');
        value.front() = '\r';
        value.back() = '\n';
        blanked.front() = blanked.back() = ' ';
        kit::TagWriter w(false, false, 6);
        w.text(1, value);
        EXPECT_EQ(w.out(), "  1\n" + blanked + "\n") << n;
    }
}

// Reals with a fixed number of decimals lose their trailing zeros but one; beyond 1e15, and with
// no decimals asked for, the shortest exact form is written, with ".0" when it has no point.
TEST(TextTagsWritten, RealsInFixedAndShortestForms) {
    struct Real {
        int decimals;
        double value;
        std::string_view written;
    };
    const Real cases[] = {
        {6, 1.5, "1.5"},
        {6, 2, "2.0"},
        {6, 0.1234567, "0.123457"},
        {6, 0.0078125, "0.007812"},  // halfway, to the even digit
        {6, 0.0234375, "0.023438"},
        {6, -2.5e-7, "0.0"},
        {6, -0.0, "0.0"},
        {6, -1e-7, "0.0"},  // rounds to a negative zero
        {6, 1e15, "1000000000000000.0"},
        {6, -1e15, "-1000000000000000.0"},
        {6, 2e15, "2e+15"},
        {0, 2, "2.0"},
        {0, 0.1, "0.1"},
        {0, 1e300, "1e+300"},
    };
    for (const Real& c : cases) {
        kit::TagWriter w(false, false, c.decimals);
        w.real(40, c.value);
        EXPECT_EQ(w.out(), " 40\n" + std::string(c.written) + "\n") << c.value;
    }
}

// A real of fixed decimals is the library's fixed form less its trailing zeros but one: whole
// numbers of every size up to 1e15, halves, values drawn at random and zeros, both signs, for
// every number of decimals up to 9.
TEST(TextTagsWritten, FixedRealsWrittenAsTheLibraryFormTrimmed) {
    std::vector<double> values = {0.0, 1.0, 10.0, 0.5, 7.5, 999999999999999.0, 1e15,
                                  std::nextafter(1e15, 0.0), 4503599627370495.5 / 8, 1e-7};
    std::mt19937_64 random(20261219);
    for (int i = 0; i < 20000; ++i) {
        const double size = std::pow(10.0, std::uniform_real_distribution<double>(0, 15)(random));
        values.push_back(std::trunc(std::uniform_real_distribution<double>(0, size)(random)));
        values.push_back(std::trunc(std::uniform_real_distribution<double>(0, size)(random)) + 0.5);
        values.push_back(std::uniform_real_distribution<double>(0, size)(random));
    }
    // One writer for each number of decimals: each tag is checked as it joins the output.
    for (int decimals = 1; decimals <= 9; ++decimals) {
        kit::TagWriter w(false, false, decimals);
        for (const double value : values)
            for (const double v : {value, -value}) {
                char fixed[400];
                const auto r = std::to_chars(fixed, fixed + sizeof fixed, v, std::chars_format::fixed, decimals);
                std::string_view want(fixed, std::size_t(r.ptr - fixed));
                while (want.size() > 2 && want.back() == '0' && want[want.size() - 2] != '.')
                    want.remove_suffix(1);
                if (want == "-0.0") want = "0.0";
                const std::size_t from = w.out().size();
                w.real(20, v);
                ASSERT_EQ(w.out().substr(from), " 20\n" + std::string(want) + "\n") << v << " with " << decimals;
            }
    }
}

// With no decimals asked for, every real is written in a form that reads back as the same
// double: values of every size, both signs, whole numbers on both sides of 1e15, the smallest
// and largest, written in place one after the other.
TEST(TextTagsWritten, ShortestRealsReadBackAsTheSameDouble) {
    std::vector<double> values = {0.0, 1.0, 0.1, 1.0 / 3.0, 1e-7, 2.5e-7, 1e15, 1e15 + 1, 1234567890123456.0,
                                  9007199254740993.0, 1e16, 1e300, 5e-324, 2.2250738585072014e-308,
                                  std::numeric_limits<double>::max()};
    std::mt19937_64 random(20261220);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
        values.push_back(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                    std::uniform_int_distribution<int>(-40, 60)(random)));
    }
    kit::TagWriter w(false, false, 0);
    for (const double value : values)
        for (const double v : {value, -value}) {
            const std::size_t from = w.out().size();
            w.real(10, v);
            const std::string line = w.out().substr(from);
            ASSERT_EQ(line.substr(0, 4), " 10\n") << v;
            ASSERT_EQ(line.back(), '\n') << v;
            const std::string text = line.substr(4, line.size() - 5);
            // A real, never an integer, and the same double read back (a negative zero as 0).
            EXPECT_NE(text.find_first_of(".e"), std::string::npos) << text;
            double back = 1;
            const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
            ASSERT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
            EXPECT_EQ(back, v) << text;
            EXPECT_FALSE(std::signbit(back) && v == 0) << text;
        }
}

// Values of a few decimals, as coordinates mostly are, come out as the library's shortest form
// (with ".0" after a whole number), byte for byte: around the edges of the short form's range
// and of its four decimals, and numbers of up to seven decimals at every scale from 1e-5 to 1e12.
TEST(TextTagsWritten, FewDecimalsWrittenAsTheLibrarysShortestForm) {
    std::vector<double> values = {1e-3, 0.0015, 0.0001, 0.00015, std::nextafter(1e-3, 0.0), 0.005,
                                  0.1, 0.3, 0.1 + 0.2, 2.675, 7.5, -4992.5, 1.0001, 1.00005,
                                  12345.6789, std::nextafter(7.5, 8.0), 1e11 - 0.5, 1e11 + 0.5,
                                  99999999999.9999, 99999999999.99995, 1e11 - 0.0001, 0.9999, 9.99995};
    std::mt19937_64 random(20270101);
    for (int i = 0; i < 40000; ++i) {
        const int decimals = std::uniform_int_distribution<int>(0, 7)(random);
        const int scale = std::uniform_int_distribution<int>(-5, 12)(random);
        const double digits = std::floor(std::uniform_real_distribution<double>(0, 1)(random) *
                                         std::pow(10.0, scale + decimals));
        values.push_back(digits / std::pow(10.0, decimals));
    }
    kit::TagWriter w(false, false, 0);
    for (const double value : values)
        for (const double v : {value, -value}) {
            if (v == 0) continue;
            char buf[64];
            std::string want(buf, std::size_t(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
            if (want.find_first_of(".e") == std::string::npos) want += ".0";
            const std::size_t from = w.out().size();
            w.real(10, v);
            ASSERT_EQ(w.out().substr(from), " 10\n" + want + "\n") << v;
        }
}

// Values of many digits, as round-off leaves them (-4579.999999999999), come out as the library's
// shortest form too, byte for byte: a few places either side of short decimals, sums and products
// of them, values beside powers of two (where the lower neighbour is nearer) and of ten, the
// range's edges, and doubles of random bits throughout it and beyond.
TEST(TextTagsWritten, ManyDigitsWrittenAsTheLibrarysShortestForm) {
    std::vector<double> values = {-4579.999999999999, 0.1 + 0.2, 1.0 / 3, 2.0 / 3, 1e-3, 1e11,
                                  0.01, 0.1, 1e10, 123456.789012345, 5e-324, 1e300, 1e15 + 0.3,
                                  std::numeric_limits<double>::max()};
    for (int p = -11; p <= 37; ++p) values.push_back(std::ldexp(1.0, p));
    for (int p = -4; p <= 11; ++p) values.push_back(std::pow(10.0, p));
    std::mt19937_64 random(20270102);
    for (int i = 0; i < 20000; ++i) {
        const int decimals = std::uniform_int_distribution<int>(0, 6)(random);
        const int scale = std::uniform_int_distribution<int>(-3, 11)(random);
        const double digits = std::floor(std::uniform_real_distribution<double>(0, 1)(random) *
                                         std::pow(10.0, scale + decimals));
        const double a = digits / std::pow(10.0, decimals);
        values.push_back(a + 7.5 - 7.5);
        values.push_back(a * 1.1);
        values.push_back(a / 3);
    }
    // Every value so far, and its neighbours up to three places away.
    const std::size_t plain = values.size();
    for (std::size_t i = 0; i < plain; ++i) {
        double up = values[i], down = values[i];
        for (int n = 0; n < 3; ++n) {
            up = std::nextafter(up, INFINITY);
            down = std::nextafter(down, 0.0);
            values.push_back(up);
            values.push_back(down);
        }
    }
    for (int i = 0; i < 200000; ++i) {
        // Exponents from about 1e-4 to 1e12, the mantissa's bits at random.
        const std::uint64_t exponent = std::uniform_int_distribution<std::uint64_t>(1010, 1063)(random);
        const std::uint64_t bits = (exponent << 52) | (random() >> 12);
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
    }
    kit::TagWriter w(false, false, 0);
    for (const double value : values)
        for (const double v : {value, -value}) {
            // Whole numbers to 1e15 have a form of their own, digits and ".0".
            if (!std::isfinite(v) || (std::trunc(v) == v && std::fabs(v) <= 1e15)) continue;
            char buf[400];
            std::string want(buf, std::size_t(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
            if (want.find_first_of(".e") == std::string::npos) want += ".0";
            w.out().clear();
            w.real(10, v);
            ASSERT_EQ(w.out(), " 10\n" + want + "\n") << v;
        }
}

// A negative zero keeps its sign when it is asked for, whatever rounded it to zero.
TEST(TextTagsWritten, NegativeZeroKeptWhenAskedFor) {
    const std::pair<double, std::string_view> cases[] = {
        {-0.0, "-0.0"}, {-1e-7, "-0.0"}, {0.0, "0.0"}, {-2.5, "-2.5"}};
    for (const auto& [value, written] : cases) {
        kit::TagWriter w(false, false, 6, true, true);
        w.real(10, value);
        EXPECT_EQ(w.out(), " 10\n" + std::string(written) + "\n") << value;
    }
}

// Integers of the 16-bit codes 60 to 79 stand right-aligned in six columns, others at the start
// of their line; the codes beyond those made ahead are aligned as they are.
TEST(TextTagsWritten, IntegersInTheirColumns) {
    const struct {
        int code;
        std::int64_t value;
        std::string_view written;
    } cases[] = {
        {62, 1, " 62\n     1\n"},
        {70, -32768, " 70\n-32768\n"},
        {79, 1234567, " 79\n1234567\n"},
        {59, 1, " 59\n1\n"},
        {80, 1, " 80\n1\n"},
        {90, -7, " 90\n-7\n"},
        {160, std::numeric_limits<std::int64_t>::min(), "160\n-9223372036854775808\n"},
        {1071, 42, "1071\n42\n"},
        {1072, 42, "1072\n42\n"},
        {-1, 3, " -1\n3\n"},
    };
    for (const auto& c : cases) {
        kit::TagWriter w(false, false, 6);
        w.integer(c.code, c.value);
        EXPECT_EQ(w.out(), c.written) << c.code;
    }
}

// Handles in upper-case hexadecimal without leading zeros, beside codes made ahead and not.
TEST(TextTagsWritten, HandlesInUpperCaseHexadecimal) {
    const struct {
        int code;
        std::uint64_t handle;
        std::string_view written;
    } cases[] = {
        {5, 0, "  5\n0\n"},
        {5, 0x2F, "  5\n2F\n"},
        {330, 0xABCDEF0123, "330\nABCDEF0123\n"},
        {1005, std::numeric_limits<std::uint64_t>::max(), "1005\nFFFFFFFFFFFFFFFF\n"},
        {1072, 0xA, "1072\nA\n"},
    };
    for (const auto& c : cases) {
        kit::TagWriter w(false, false, 6);
        w.handle(c.code, c.handle);
        EXPECT_EQ(w.out(), c.written) << c.handle;
    }
}

// The fixed form worked out in integers gives the characters of the library's fixed form for
// every number of decimals it takes, and less its trailing zeros but one when trimmed: halfway
// values, the smallest and largest magnitudes, and values of every size drawn at random, both
// signs.
TEST(TextTagsWritten, FixedRealsAsTheLibraryWritesThem) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  0.25,
                                  0.125,
                                  0.0625,
                                  0.0078125,
                                  0.0234375,
                                  0.00048828125,
                                  9.9999995,
                                  999999.9999995,
                                  0.99999999995,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  1e-300,
                                  18446744073709.551615,
                                  18446744073709551615.0 / 1e6,
                                  9007199254740993.0 / 1e6,
                                  1e15,
                                  std::nextafter(1e15, 0.0),
                                  123456789012.345678};
    std::mt19937_64 random(20261219);
    for (int i = 0; i < 200000; ++i) {
        // A random magnitude from 1e-12 to 1e15, and random bits below it.
        const double size = std::pow(10.0, std::uniform_real_distribution<double>(-12, 15)(random));
        values.push_back(std::uniform_real_distribution<double>(0, size)(random));
        // Reals near a tie of the sixth decimal: few bits after the point.
        values.push_back(double(random() % 100000000) / 128.0);
    }
    for (const double value : values)
        for (const double v : {value, -value})
            for (int decimals = 1; decimals <= 9; ++decimals) {
                char want[400], got[40];
                const auto r = std::to_chars(want, want + sizeof want, v, std::chars_format::fixed, decimals);
                const char* end = kit::fixedReal(got, v, decimals);
                std::string_view fixed(want, std::size_t(r.ptr - want));
                ASSERT_EQ(std::string_view(got, std::size_t(end - got)), fixed)
                    << v << " with " << decimals;
                while (fixed.size() > 2 && fixed.back() == '0' && fixed[fixed.size() - 2] != '.')
                    fixed.remove_suffix(1);
                end = kit::fixedRealTrimmed(got, v, decimals);
                ASSERT_EQ(std::string_view(got, std::size_t(end - got)), fixed)
                    << v << " with " << decimals << ", trimmed";
            }
}


// Tags of every kind, gathered or added straight to the output, come out in the order written and
// as each writes alone, across many stretches; what is asked for midway is all written so far.
TEST(TextTagsWritten, MixedTagsKeepTheirOrderAcrossStretches) {
    const std::vector<std::function<void(kit::TagWriter&)>> kinds = {
        [](kit::TagWriter& w) { w.text(1, std::string(120, 'a')); },
        [](kit::TagWriter& w) { w.text(1, std::string(121, 'b')); },
        [](kit::TagWriter& w) { w.text(1072, "c"); },
        [](kit::TagWriter& w) { w.real(10, 9.9999999995); },
        [](kit::TagWriter& w) { w.real(40, -3e20); },
        [](kit::TagWriter& w) { w.real(2000, 0.25); },
        [](kit::TagWriter& w) { w.integer(70, std::numeric_limits<std::int32_t>::max()); },
        [](kit::TagWriter& w) { w.integer(1072, -1); },
        [](kit::TagWriter& w) { w.handle(5, std::numeric_limits<std::uint64_t>::max()); },
        [](kit::TagWriter& w) { w.bytes(310, std::string(300, '\x5a')); },
    };
    std::vector<std::string> alone;
    for (const auto& write : kinds) {
        kit::TagWriter w(false, false, 6);
        write(w);
        alone.push_back(w.out());
    }
    std::mt19937 random(7);
    kit::TagWriter w(false, false, 6);
    std::string want;
    // Runs of one kind, some long enough to fill more than one stretch.
    for (int i = 0; i < 300; ++i) {
        const std::size_t k = random() % kinds.size();
        for (int run = int(random() % 200); run >= 0; --run) {
            kinds[k](w);
            want += alone[k];
        }
        if (i % 37 == 0) {
            ASSERT_EQ(w.out(), want) << i;
        }
    }
    EXPECT_EQ(w.out(), want);
}

}  // namespace
