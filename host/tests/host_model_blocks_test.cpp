/*
 * Builds models from text descriptions and checks the data blocks of line strings, shapes, curves,
 * solids and arrows word by word. A block is a run of 8-byte big-endian words, which the fixture
 * fetches after checking the element's type and form, and which the tests decode at word and byte
 * offsets. Element numbers follow the statements, so the first element after draft and bplane is
 * 4. The last two tests build descriptions directly: one checks the messages for malformed
 * statements, the other that a printed listing builds the same data again.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "host/endian.h"
#include "host/tests/model_fixture.h"

namespace {

// The data block of an element, read through the host as 8-byte words.
struct Block {
    std::vector<unsigned char> b;
    std::size_t words() const { return b.size() / 8; }
    // Words and bytes count from 0. The cast restores the sign, so that an orientation of -1 does
    // not read as 65535.
    int s16(std::size_t word, std::size_t byte) const {
        return static_cast<std::int16_t>(host::load_be16(&b[8 * word + byte]));
    }
    std::int32_t i32(std::size_t word, std::size_t byte) const {
        return static_cast<std::int32_t>(host::load_be32(&b[8 * word + byte]));
    }
    double real(std::size_t word) const { return host::load_be_f64(&b[8 * word]); }
};

class BlockTest : public ModelTest {
  protected:
    // The size comes back in 8-byte words and sets the buffer for the fetch that follows. Failed
    // checks are non-fatal, because a function returning a value cannot use ASSERT, so the caller
    // goes on with whatever was fetched.
    Block block(int elem, int want_type, int want_form) {
        int ier = 0, n = 0, type = 0, form = 0;
        EXPECT_EQ(girtps(&slot_, &elem, &type, &form, &ier), 0);
        EXPECT_EQ(type, want_type);
        EXPECT_EQ(form, want_form);
        EXPECT_EQ(girsiz(&slot_, &elem, &n, &ier), 0);
        Block bl{std::vector<unsigned char>(static_cast<std::size_t>(n) * 8)};
        EXPECT_EQ(girmat(&slot_, &elem, &n, bl.b.data(), &ier), 0);
        return bl;
    }
    const int slot_ = 1;
};

TEST_F(BlockTest, LineStringsWithAndWithoutPoints) {
    put(1, "draft D\nbplane 0 0 0 1 0 0 0 1 0\nlinestring\nlinestring 1 2 3 4\n");
    const Block empty = block(4, 110, 1);
    // A line string without points still has the word that holds its count; two points make 1 + 2
    // * 2 = 5 words.
    ASSERT_EQ(empty.words(), 1u);
    EXPECT_EQ(empty.s16(0, 0), 0);
    const Block two = block(5, 110, 1);
    ASSERT_EQ(two.words(), 5u);
    EXPECT_EQ(two.s16(0, 0), 2);
    EXPECT_EQ(std::vector<double>({two.real(1), two.real(2), two.real(3), two.real(4)}),
              std::vector<double>({1, 2, 3, 4}));
}

TEST_F(BlockTest, ShapeWithTwoPolygonsAndOneMaterial) {
    put(1, "draft D\nbplane 0 0 0 1 0 0 0 1 0\n"
           "shape 0.5 0.25 polygon 1 0 0 4 0 4 3 0 3 polygon -1 1 1 2 1 2 2 material 7 9 domain 1 2 topology=3 form=2\n");
    const Block s = block(4, 102, 2);
    // Decoded as the export's reader does.
    std::size_t w = 0;
    const int npol = s.s16(w, 0);
    ASSERT_EQ(npol, 2);
    EXPECT_EQ(s.real(1), 0.5);
    EXPECT_EQ(s.real(2), 0.25);
    // The polygons start at word 4. Each takes one word for its point count and orientation and
    // then two words a point, so 1 + 8 and 1 + 6 words bring w to 20, where the material count
    // stands.
    w = 4;
    std::vector<int> npts, orient;
    std::vector<double> coords;
    for (int p = 0; p < npol; ++p) {
        npts.push_back(s.s16(w, 0));
        orient.push_back(s.s16(w, 4));
        ++w;
        for (int i = 0; i < 2 * npts.back(); ++i) coords.push_back(s.real(w++));
    }
    EXPECT_EQ(npts, (std::vector<int>{4, 3}));
    EXPECT_EQ(orient, (std::vector<int>{1, -1}));
    EXPECT_EQ(coords, (std::vector<double>{0, 0, 4, 0, 4, 3, 0, 3, 1, 1, 2, 1, 2, 2}));
    EXPECT_EQ(s.s16(w, 0), 1);  // nmatx
    EXPECT_EQ(s.s16(w, 6), 3);  // ltopology
    ++w;
    EXPECT_EQ(s.s16(w, 0), 1);  // ndom
    EXPECT_EQ(s.s16(w, 2), 7);  // imat
    EXPECT_EQ(s.s16(w, 6), 9);  // ipat
    w += 2;
    EXPECT_EQ(s.s16(w, 0), 2);  // npol of the domain, then its polygon numbers
    EXPECT_EQ(s.s16(w, 2), 1);
    EXPECT_EQ(s.s16(w, 4), 2);
    EXPECT_EQ(s.words(), w + 1);
}

TEST_F(BlockTest, FurtherDomainsStartOnAWordOfTheirOwn) {
    put(1, "draft D\nbplane 0 0 0 1 0 0 0 1 0\n"
           "shape 0 0 polygon 1 0 0 1 0 1 1 polygon 1 0 0 1 1 polygon 1 5 5 6 6 polygon 1 0 0 9 9 "
           "material 1 2 domain 1 2 3 4 domain 4 material 3 4 domain 2\n");
    const Block s = block(4, 102, 1);
    // After the 4 leading words, each polygon takes 1 word and 2 more per point: three points give
    // 7, two points give 5, so w is 26.
    std::size_t w = 4 + (1 + 6) + (1 + 4) + (1 + 4) + (1 + 4);
    EXPECT_EQ(s.s16(w, 0), 2);  // nmatx
    // Steps over the word of the material count and the two words of the first material, to its
    // first domain at word 29.
    w += 3;
    // Four numbers fill the domain's first word and spill into the next.
    EXPECT_EQ(std::vector<int>({s.s16(w, 0), s.s16(w, 2), s.s16(w, 4), s.s16(w, 6), s.s16(w + 1, 0)}),
              std::vector<int>({4, 1, 2, 3, 4}));
    // The count and four numbers take 5 * 2 = 10 bytes and so occupy two words. The next domain
    // does not use the 6 bytes left over but starts at word 31.
    w += 2;
    EXPECT_EQ(std::vector<int>({s.s16(w, 0), s.s16(w, 2)}), std::vector<int>({1, 4}));
    w += 1;
    EXPECT_EQ(std::vector<int>({s.s16(w, 0), s.s16(w, 2), s.s16(w, 6)}), std::vector<int>({1, 3, 4}));
    w += 2;
    EXPECT_EQ(std::vector<int>({s.s16(w, 0), s.s16(w, 2)}), std::vector<int>({1, 2}));
    EXPECT_EQ(s.words(), w + 1);
}

TEST_F(BlockTest, CurvesOfTheDraftAndOfSpace) {
    put(1, "draft D\nbplane 0 0 0 1 0 0 0 1 0\n"
           "dcurve 1 2 0 1 arc 3 4 0 0 1 1 2 0 vol 0.5 1 -1 2\n"
           "curve 0 1 0.25 0.75 arc 3 4 0 0 0 1 1 1 vol 1 2 3 4 5 -6\n");
    const Block d = block(4, 89, 1);
    EXPECT_EQ(std::vector<int>({d.s16(0, 0), d.s16(0, 2), d.s16(3, 0)}), std::vector<int>({1, 2, 1}));
    // The middle value is the number of points, here equal to the given 3; the space curve below,
    // with two points, has 2 there. Coordinates are stored by axis, all x and then all y, so
    // (0,0), (1,1), (2,0) become 0 1 2 0 1 0.
    EXPECT_EQ(std::vector<int>({d.s16(4, 0), d.s16(4, 2), d.s16(4, 4)}), std::vector<int>({3, 3, 4}));
    EXPECT_EQ(std::vector<double>({d.real(5), d.real(6), d.real(7), d.real(8), d.real(9), d.real(10)}),
              std::vector<double>({0, 1, 2, 0, 1, 0}));
    // The four vol values of a draft curve are 32-bit floats, two to a word, in words 11 and 12.
    // Those of the space curve are six 32-bit integers in words 11 to 13.
    EXPECT_EQ(std::bit_cast<float>(d.i32(11, 0)), 0.5f);
    EXPECT_EQ(std::bit_cast<float>(d.i32(12, 4)), 2.0f);
    EXPECT_EQ(d.words(), 13u);
    const Block c = block(5, 3, 1);
    EXPECT_EQ(c.real(1), 0.25);
    EXPECT_EQ(c.s16(4, 2), 2);  // ndeg
    EXPECT_EQ(std::vector<double>({c.real(5), c.real(6), c.real(7), c.real(8), c.real(9), c.real(10)}),
              std::vector<double>({0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(std::vector<int>({c.i32(11, 0), c.i32(11, 4), c.i32(13, 4)}), std::vector<int>({1, 2, -6}));
    EXPECT_EQ(c.words(), 14u);
}

TEST_F(BlockTest, SolidFacesEndAtAWordBoundary) {
    put(1, "solid 0 0 0 1 0 0 1 1 0 0 1 0 0 0 1 face 0 0 -1 contour 1 2 3 4 contour 1 2 5 face 0 1 0 contour 1 2 3\n");
    const Block s = block(2, 64, 1);
    EXPECT_EQ(s.s16(0, 0), 5);
    EXPECT_EQ(s.s16(0, 2), 2);
    // One leading word and three coordinates for each of the 5 vertices put the first face at word
    // 16.
    std::size_t w = 1 + 15;
    EXPECT_EQ(s.s16(w, 0), 2);
    EXPECT_EQ(s.real(w + 3), -1.0);
    // A face opens with 4 words: its contour count, then three reals, the last being the -1 of the
    // statement.
    w += 4;
    // num_pnts and vertex numbers, four 2-byte values to a word, the contours one after the other.
    std::vector<int> shorts;
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t b = 0; b < 8; b += 2) shorts.push_back(s.s16(w + k, b));
    EXPECT_EQ(shorts, (std::vector<int>{4, 1, 2, 3, 4, 3, 1, 2, 5, 0, 0, 0}));
    // Contours of 4 and 3 vertices need 5 + 4 = 9 values, which fill two words and begin a third.
    // Zeros fill the rest of it, so the second face starts on a whole word, 23.
    w += 3;
    EXPECT_EQ(s.s16(w, 0), 1);
    w += 4;
    EXPECT_EQ(std::vector<int>({s.s16(w, 0), s.s16(w, 2), s.s16(w, 4), s.s16(w, 6)}),
              std::vector<int>({3, 1, 2, 3}));
    EXPECT_EQ(s.words(), w + 1);
}

TEST_F(BlockTest, ArrowFromItsDataAndTheArrowRoutines) {
    put(1, "draft D\nbplane 0 0 0 1 0 0 0 1 0\narrowstyle 2 30 5\narrow 1 2 45 10 0 0 3 4 1.5 2 1 3\n");
    const Block a = block(4, 100, 1);
    EXPECT_EQ(std::vector<double>({a.real(0), a.real(1), a.real(2), a.real(3)}), std::vector<double>({1, 2, 45, 10}));
    int elem = 4, ier = 0, type = 0, link = 0, pos = 0, display = 0;
    const int unused = 0;
    double tail[2], head[2], scale = 0, angle = 0, length = 0;
    ASSERT_EQ(ginrgc(&slot_, &unused, &display, &angle, &length, &ier), 0);
    EXPECT_EQ(std::vector<double>({double(display), angle, length}), std::vector<double>({2, 30, 5}));
    ASSERT_EQ(girnaw(&slot_, &elem, tail, head, &scale, &type, &link, &pos, &ier), 0);
    EXPECT_EQ(std::vector<double>({tail[0], tail[1], head[0], head[1], scale, double(type), double(link), double(pos)}),
              std::vector<double>({0, 0, 3, 4, 1.5, 2, 1, 3}));
    // Element 3 is the bplane, not an arrow. The arrowstyle statement takes no element number,
    // which is why the arrow after it is 4.
    elem = 3;
    EXPECT_EQ(girnaw(&slot_, &elem, tail, head, &scale, &type, &link, &pos, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kWrongKind);
}

TEST(ModelDescriptionBlocks, MalformedStructuredElementsNameWhatIsWrong) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"shape 0 0", "line 1: a shape takes 1 to 32767 polygons"},
        {"shape 0 0 polygon 1 0 0 1", "line 1: a polygon takes pairs of coordinates"},
        {"shape 0 0 polygon 1 0 0 1 1 material 1 1 domain 2", "line 1: \"2\" is outside 1 to 1"},
        {"shape 0 0 polygon 1 0 0 1 1 material 1 1 domain", "line 1: a domain lists 1 to 32767 polygons"},
        {"shape 0 0 polygon 1 0 0 1 1 extra", "line 1: \"material\" expected, \"extra\" found"},
        {"dcurve 0 0 0 1", "line 1: a curve needs an arc"},
        {"dcurve 0 0 0 1 arc 1 1 0 0 1", "line 1: an arc needs points of 2 coordinates"},
        {"dcurve 0 0 0 1 arc 1 1 0 0 1 1", "line 1: \"vol\" expected at the end"},
        {"dcurve 0 0 0 1 arc 1 1 0 0 1 1 vol 1 2", "line 1: value missing at the end"},
        {"solid 0 0 0 face 0 0 1 contour 2", "line 1: \"2\" is outside 1 to 1"},
        {"solid 0 0 0 face 0 0 1", "line 1: a face takes 1 to 32767 contours"},
        {"solid 0 0 0 face 0 0 1 contour 1 type=20", "line 1: a solid is of type 16, 17 or 64"},
        {"arrow 1 2 3", "line 1: arrow takes 12 values, 3 given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        // A refused description yields no model at all, and the message gives the line and what
        // was wrong in it.
        EXPECT_EQ(host::model::build(c.text, &why), nullptr);
        EXPECT_EQ(why, c.why);
    }
}

}  // namespace

namespace {

// The listing of a structured element is its statement again: built anew it gives the same words.
TEST(ModelDescriptionBlocks, ListingOfStructuredElementsBuildsTheSameBlock) {
    const char* statements[] = {
        ("shape 0.5 0.25 polygon 1 0 0 4 0 4 3 0 3 polygon -1 1 1 2 1 2 2 material 7 9 domain 1 2 "
         "domain 2 material 1 1 domain 1 2 1 2 1 topology=3"),
        "dcurve 1 2 0 1 arc 3 4 0 0 1 1 2 0 vol 0.5 1 -1 2 arc 1 1 5 5 vol 0 0 0 0",
        "curve 0 1 0.25 0.75 arc 3 4 0 0 0 1 1 1 vol 1 2 3 4 5 -6",
        "solid 0 0 0 1 0 0 1 1 0 0 1 0 0 0 1 face 0 0 -1 contour 1 2 3 4 contour 1 2 5 face 0 1 0 contour 1 2 3",
        "arrow 1 2 45 10 0 0 3 4 1.5 2 1 3",
    };
    for (const char* st : statements) {
        SCOPED_TRACE(st);
        std::string why;
        const auto m = host::model::build(st, &why);
        ASSERT_TRUE(m) << why;
        const std::string listing = host::model::print(*m);
        // The statement under test becomes element 2 of its model. The newline in the search ties
        // the match to the start of a line, so that a 2 among the values is not taken for it.
        const std::size_t line = listing.find("\n2 ");
        ASSERT_NE(line, std::string::npos);
        const std::size_t bar = listing.find(" | ", line);
        // The name is the third space-separated field of the line, hence the two nested searches.
        // Copying from bar + 2 keeps the space after the bar, which then separates the name from
        // its values in the rebuilt statement.
        const std::size_t name = listing.find(' ', listing.find(' ', line + 1) + 1) + 1;
        const std::string again = listing.substr(name, listing.find(' ', name) - name) +
                                  listing.substr(bar + 2, listing.find('\n', bar) - bar - 2);
        const auto m2 = host::model::build(again, &why);
        ASSERT_TRUE(m2) << why << ": " << again;
        EXPECT_EQ(m2->data, m->data) << again;
    }
}

}  // namespace
