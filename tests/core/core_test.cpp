// String growth, editing and formatting; Array growth and removals; the
// matrix elements that decide what is drawn; the shared random sequence.
#include <candles/core/array.h>
#include <candles/core/messages.h>
#include <candles/core/random.h>
#include <candles/core/string.h>
#include <candles/core/vec.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace candles;

namespace {

// Checks the core types against exact results: buffer capacities, formatted text, matrix elements,
// random numbers and the text sent to standard error. Expected values are mostly written out as
// literals or worked out separately in the test. The matrix tests share expectMatrix for known
// elements, and expectIdentityProduct for inverses whose elements are not written out. The last
// two tests touch state of the whole process: the random one needs a generator nobody has used
// yet, and the message one puts the program's name back when it is done.
TEST(StringTest, GrowthDoublesWhenTheTerminatorWouldFillTheBuffer) {
    String s;
    EXPECT_EQ(s.capacity, 32u);
    EXPECT_EQ(s.length, 0u);
    EXPECT_STREQ(s.c_str(), "");
    s.append("0123456789012345678901234567890"); // 31 + 1 = 32 >= 32
    EXPECT_EQ(s.capacity, 64u);
    EXPECT_EQ(s.length, 31u);

    // A string built from text gets just its length plus the terminator, here 3 + 1 = 4. Appending
    // one character needs 4 + 1 = 5, so the capacity doubles to 8.
    String abc("abc");
    EXPECT_EQ(abc.capacity, 4u);
    abc.append("d");
    EXPECT_EQ(abc.capacity, 8u);
    EXPECT_STREQ(abc.c_str(), "abcd");

    String n("abcdef", 3);
    EXPECT_EQ(n.capacity, 4u);
    EXPECT_STREQ(n.c_str(), "abc");
    // The copy takes over the capacity of 8, not the 5 its text would need.
    String copy(abc);
    EXPECT_EQ(copy.capacity, 8u);
    EXPECT_STREQ(copy.c_str(), "abcd");

    // assign stops copying at a NUL inside the source and zero-fills the rest.
    String z;
    z.assign("ab\0cd", 5);
    // The length is the 5 asked for, although the text stops after "ab". The comparison covers 6
    // bytes so that it includes the terminator.
    EXPECT_EQ(z.length, 5u);
    EXPECT_EQ(std::memcmp(z.data, "ab\0\0\0", 6), 0);
    z.assign(String("x"));
    EXPECT_STREQ(z.c_str(), "x");
    EXPECT_EQ(z.capacity, 32u); // never shrinks

    String sum = abc + "ef";
    EXPECT_STREQ(sum.c_str(), "abcdef");
    String sum2 = "<" + abc;
    EXPECT_STREQ(sum2.c_str(), "<abcd");
}

TEST(StringTest, InsertRemoveFindBounds) {
    String s("hello");
    EXPECT_TRUE(s.insert(5, "!", 1)); // at length: appends
    EXPECT_STREQ(s.c_str(), "hello!");
    // The length is now 6, so 6 would be the last valid position; 7 is refused and the text stays
    // as it was.
    EXPECT_FALSE(s.insert(7, "?", 1));
    EXPECT_STREQ(s.c_str(), "hello!");
    EXPECT_TRUE(s.insert(0, ">> ", 3));
    EXPECT_STREQ(s.c_str(), ">> hello!");
    EXPECT_EQ(s.length, 9u);

    // A range that runs past the end is refused as a whole, not cut short: 5 + 5 = 10 against a
    // length of 9.
    EXPECT_FALSE(s.remove(5, 5)); // pos + n = length + 1
    EXPECT_TRUE(s.remove(0, 3));
    EXPECT_STREQ(s.c_str(), "hello!");
    EXPECT_TRUE(s.remove(4, 2)); // pos + n = length truncates
    EXPECT_STREQ(s.c_str(), "hell");
    EXPECT_EQ(s.length, 4u);

    unsigned index = 99;
    EXPECT_TRUE(s.find('l', 0, &index));
    EXPECT_EQ(index, 2u);
    // The start position is itself searched: the second l of "hell" is at 3.
    EXPECT_TRUE(s.find('l', 3, &index));
    EXPECT_EQ(index, 3u);
    index = 99;
    EXPECT_FALSE(s.find('x', 0, &index));
    EXPECT_FALSE(s.find('h', 4, &index)); // pos = length
    // The terminator at position 4 is no match for a search for 0. Failed searches leave index
    // alone, hence the 99 below.
    EXPECT_FALSE(s.find(0, 4, &index));
    EXPECT_EQ(index, 99u);
    EXPECT_TRUE(s.find('h', 0, nullptr));
}

TEST(StringTest, AppendFormat) {
    struct Case {
        const char *expected;
        String (*make)();
    };
    // Each case is a function because the arguments differ in number and type. An unknown
    // conversion vanishes without taking an argument: in "a%q%db" the 3 goes to %d and gives
    // "a3b". A lone % at the end vanishes too.
    const Case cases[] = {
        {"7%",
         [] {
             String s("");
             s.appendFormat("%d%%", 7);
             return s;
         }},
        {"ab",
         [] {
             String s("");
             s.appendFormat("a%qb");
             return s;
         }},
        {"a3b",
         [] {
             String s("");
             s.appendFormat("a%q%db", 3);
             return s;
         }},
        {"-42 FF ff",
         [] {
             String s("");
             s.appendFormat("%d %X %x", -42, 255, 255);
             return s;
         }},
        {"1.500000 0.25 1e+20",
         [] {
             String s("");
             s.appendFormat("%f %g %g", 1.5, 0.25, 1e20);
             return s;
         }},
        {"[text]",
         [] {
             String s("");
             s.appendFormat("[%s]", "text");
             return s;
         }},
        {"end",
         [] {
             String s("");
             s.appendFormat("end%");
             return s;
         }},
        {"x=-2147483648",
         [] {
             String s("x=");
             // The smallest int is written as a subtraction because 2147483648 does not fit in an
             // int literal.
             s.appendFormat("%d", int(-2147483647 - 1));
             return s;
         }},
    };
    for (const Case &c : cases) {
        String s = c.make();
        EXPECT_STREQ(s.c_str(), c.expected);
        EXPECT_EQ(s.length, std::strlen(c.expected));
    }
    String big;
    for (int i = 0; i < 100; i++)
        big.appendFormat("%s%d,", "item", i);
    // The 100 items come to 10 * 6 + 90 * 7 = 690 characters, so the buffer has to grow several
    // times from its first 32 bytes.
    EXPECT_EQ(big.length, std::strlen(big.c_str()));
    EXPECT_EQ(std::strncmp(big.c_str(), "item0,item1,", 12), 0);
    EXPECT_GT(big.capacity, big.length);
}

// Formats into a fresh String and returns a std::string, which copies the text before that String
// is destroyed. It also checks on each call that the stored length agrees with the terminator.
template <class... Args> std::string formatted(const char *format, Args... args) {
    String s("");
    s.appendFormat(format, args...);
    EXPECT_EQ(s.length, std::strlen(s.c_str()));
    return s.c_str();
}

TEST(StringTest, AppendFormatWidthPrecisionAndFlags) {
    struct Case {
        const char *format;
        std::string got, expected;
    };
    // The first column only labels a failure; the format really used is the one passed to
    // formatted(). Width counts the sign, so %05d of -42 is "-0042". A negative * width aligns
    // left, and a negative * precision counts as none, which gives six decimals. 0.75 is exact in
    // binary, so at one decimal it is a tie, and it goes to the even digit: 0.8.
    const Case cases[] = {
        {"%.2f", formatted("%.2f", 3.14159), "3.14"},
        {"tint %.3f", formatted("tint %.3f %.3f %.3f", 1.0, 0.6, 0.6), "tint 1.000 0.600 0.600"},
        {"%8.3f", formatted("[%8.3f]", 2.5), "[   2.500]"},
        {"%.f", formatted("%.f", 3.7), "4"},
        {"%.10g", formatted("%.10g", 1.0 / 3), "0.3333333333"},
        {"%5d", formatted("[%5d]", 42), "[   42]"},
        {"%-5d", formatted("[%-5d]", 42), "[42   ]"},
        {"%05d", formatted("%05d", -42), "-0042"},
        {"%+d % d", formatted("%+d % d", 5, 5), "+5  5"},
        {"%#x %4X", formatted("%#x %4X", 255, 10), "0xff    A"},
        {"%-8s %8s", formatted("[%-8s][%8s]", "ab", "cd"), "[ab      ][      cd]"},
        {"%.3s", formatted("%.3s", "abcdef"), "abc"},
        {"%*d", formatted("[%*d]", 4, 7), "[   7]"},
        {"%*d negative", formatted("[%*d]", -4, 7), "[7   ]"},
        {"%.*f", formatted("%.*f", 1, 0.75), "0.8"},
        {"%.*f negative", formatted("%.*f", -1, 0.5), "0.500000"},
        // Unsupported conversions drop all they hold and take no argument; an
        // oversized field drops its conversion but takes its argument.
        {"%5q", formatted("a%5qb%d", 3), "ab3"},
        {"%70000d", formatted("a%70000db%d", 5, 6), "ab6"},
        {"%.70000f", formatted("a%.70000fb%d", 1.0, 6), "ab6"},
        {"%5%", formatted("%5%"), "%"},
        {"%600d", formatted("%600d", 1), std::string(599, ' ') + "1"},
        {"%-3", formatted("x%-3"), "x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected) << c.format;
}

struct Record {
    int a;
    float b;
};

TEST(ArrayTest, GrowthAndRemovals) {
    Array<Record> array;
    // An empty array holds no memory. The first add makes room for 8, and the ninth doubles that
    // to 16; add returns the index of the new element.
    EXPECT_EQ(array.capacity, 0u);
    EXPECT_EQ(array.data, nullptr);
    EXPECT_EQ(array.add(Record{0, 0}), 0u);
    EXPECT_EQ(array.capacity, 8u);
    for (int i = 1; i < 8; i++)
        array.add(Record{i, float(i)});
    EXPECT_EQ(array.capacity, 8u);
    EXPECT_EQ(array.add(Record{8, 8}), 8u);
    EXPECT_EQ(array.capacity, 16u);

    // Closes the gap and keeps the order: 0, 1, 2 ... 8 becomes 0, 2 ... 8, so index 1 holds 2 and
    // index 7 holds 8.
    array.removeOrdered(1);
    EXPECT_EQ(array.count, 8u);
    EXPECT_EQ(array[1].a, 2);
    EXPECT_EQ(array[7].a, 8);
    array.removeOrdered(8); // out of range: nothing
    EXPECT_EQ(array.count, 8u);

    Array<int> three;
    three.add(10);
    three.add(11);
    three.add(12);
    // Fills the gap with the last element instead of shifting: 10, 11, 12 becomes 12, 11. Code
    // that holds indices must expect the last one to move.
    three.removeUnordered(0);
    EXPECT_EQ(three.count, 2u);
    EXPECT_EQ(three[0], 12);
    EXPECT_EQ(three[1], 11);
    three.removeUnordered(1); // the last one
    EXPECT_EQ(three.count, 1u);
    three.removeUnordered(5);
    EXPECT_EQ(three.count, 1u);

    Array<int> zeroed(5);
    EXPECT_EQ(zeroed.count, 5u);
    EXPECT_EQ(zeroed.capacity, 5u);
    for (unsigned i = 0; i < 5; i++)
        EXPECT_EQ(zeroed[i], 0);
    // Doubling starts from the exact size asked for, so 5 becomes 10 and not 8 or 16.
    zeroed.add(1);
    EXPECT_EQ(zeroed.capacity, 10u);
}

// Elements run row by row: element i is row i / 4, column i % 4. The parameter is a reference to
// an array of exactly 16, so a table declared with another size does not compile.
void expectMatrix(const mat4 &m, const float (&expected)[16]) {
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(m.m[i], expected[i], 1e-6f) << "element " << i;
}

TEST(MatrixTest, RotationElements) {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrix(rotateZXY(0, 0, 0), identity);

    float s = std::sin(0.3f), c = std::cos(0.3f);
    // The y angle turns the opposite way to the usual matrix, which has +s in row 0, column 2; the
    // -ay in the product below says the same.
    const float yOnly[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
    expectMatrix(rotateZXY(0, 0.3f, 0), yOnly);
    const float xOnly[16] = {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
    expectMatrix(rotateZXY(0.3f, 0, 0), xOnly);
    const float zOnly[16] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrix(rotateZXY(0, 0, 0.3f), zOnly);

    // All three: Rz(az) * Rx(ax) * Ry(-ay), multiplied out by hand.
    float ax = 0.4f, ay = -0.7f, az = 1.1f;
    mat4 rx(1, 0, 0, 0, 0, std::cos(ax), -std::sin(ax), 0, 0, std::sin(ax), std::cos(ax), 0, 0, 0,
            0, 1);
    mat4 ry(std::cos(-ay), 0, std::sin(-ay), 0, 0, 1, 0, 0, -std::sin(-ay), 0, std::cos(-ay), 0, 0,
            0, 0, 1);
    mat4 rz(std::cos(az), -std::sin(az), 0, 0, std::sin(az), std::cos(az), 0, 0, 0, 0, 1, 0, 0, 0,
            0, 1);
    // Written out here so that the check does not rest on the library's own operator*.
    auto mul = [](const mat4 &a, const mat4 &b) {
        mat4 r;
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++) {
                float sum = 0;
                for (int k = 0; k < 4; k++)
                    sum += a(i, k) * b(k, j);
                r(i, j) = sum;
            }
        return r;
    };
    // Matrices act on column vectors, so y is applied first, then x, then z. With three different
    // angles, a swapped order or sign shows up in the elements.
    expectMatrix(rotateZXY(ax, ay, az), mul(mul(rz, rx), ry).m);
}

TEST(MatrixTest, TranslateTransposeAndPerspective) {
    mat4 t = identity4();
    translate(t, vec3{2, 3, 4});
    const float translation[16] = {1, 0, 0, 2, 0, 1, 0, 3, 0, 0, 1, 4, 0, 0, 0, 1};
    expectMatrix(t, translation);

    mat4 r = rotateZXY(0.2f, 0.5f, -0.3f);
    mat4 rt = r;
    vec3 v{5, -6, 7};
    translate(rt, v);
    // translate multiplies on the right: the move happens before the rotation already in the
    // matrix. The first three columns must stay bit for bit the same, and only the last one takes
    // in the rotated v.
    for (int row = 0; row < 4; row++) {
        for (int col = 0; col < 3; col++)
            EXPECT_EQ(rt(row, col), r(row, col));
        EXPECT_NEAR(rt(row, 3), r(row, 0) * v.x + r(row, 1) * v.y + r(row, 2) * v.z + r(row, 3),
                    1e-5f);
    }

    mat4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const float transposed[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    expectMatrix(transpose(m), transposed);
    expectMatrix(transpose(transpose(m)), m.m);

    mat4 p = perspectiveMatrix(1.5f, 0.75f, 1, 2000);
    float tn = std::tan(0.75f);
    // The first argument is the full angle across the width, halved to 0.75 for the tangent, and
    // the second is height over width. The last row copies z into w, so the view looks along +z.
    // Depth 1 gives (2001 - 4000) / 1999 = -1, and depth 2000 gives 2000 / 2000 = 1 after the
    // division by w.
    const float perspective[16] = {
        1 / tn,          0, 0, 0, 0, 1 / (0.75f * tn), 0, 0, 0, 0, 2001.0f / 1999,
        -4000.0f / 1999, 0, 0, 1, 0};
    expectMatrix(p, perspective);
}

TEST(MatrixTest, ProductsScaleAndCross) {
    mat4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // (M * M)(r, c) = sum over k of (4r + k)(4k + c).
    const float squared[16] = {56,  62,  68,  74,  152, 174, 196, 218,
                               248, 286, 324, 362, 344, 398, 452, 506};
    expectMatrix(m * m, squared);
    expectMatrix(identity4() * m, m.m);
    expectMatrix(m * identity4(), m.m);

    mat4 t = identity4();
    translate(t, vec3{1, 2, 3});
    // The right factor acts first. Scaling and then moving keeps the offset 1, 2, 3; moving and
    // then scaling, below, turns it into 2, 6, 12.
    const float scaleThenMove[16] = {2, 0, 0, 1, 0, 3, 0, 2, 0, 0, 4, 3, 0, 0, 0, 1};
    expectMatrix(t * scale(vec3{2, 3, 4}), scaleThenMove);
    const float moveThenScale[16] = {2, 0, 0, 2, 0, 3, 0, 6, 0, 0, 4, 12, 0, 0, 0, 1};
    expectMatrix(scale(vec3{2, 3, 4}) * t, moveThenScale);
    const float uniform[16] = {5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 1};
    expectMatrix(scale(5), uniform);

    // Points (w = 1) move, directions (w = 0) do not.
    vec4 p = t * vec4{1, 1, 1, 1}, d = t * vec4{1, 1, 1, 0};
    EXPECT_EQ((std::vector<float>{p.x, p.y, p.z, p.w}), (std::vector<float>{2, 3, 4, 1}));
    EXPECT_EQ((std::vector<float>{d.x, d.y, d.z, d.w}), (std::vector<float>{1, 1, 1, 0}));
    // Row 0 gives 0 - 1 + 4 + 1.5 = 4.5. Each further row has coefficients larger by 4, and the
    // vector's components add up to 2.5, so the result rises by 10 per row.
    vec4 q = m * vec4{1, -1, 2, 0.5f};
    EXPECT_EQ((std::vector<float>{q.x, q.y, q.z, q.w}),
              (std::vector<float>{4.5f, 14.5f, 24.5f, 34.5f}));

    vec3 z = cross(vec3{1, 0, 0}, vec3{0, 1, 0}), minusZ = cross(vec3{0, 1, 0}, vec3{1, 0, 0});
    EXPECT_EQ((std::vector<float>{z.x, z.y, z.z}), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ((std::vector<float>{minusZ.x, minusZ.y, minusZ.z}), (std::vector<float>{0, 0, -1}));
    // (2 * 6 - 3 * 5, 3 * 4 - 1 * 6, 1 * 5 - 2 * 4) = (-3, 6, -3).
    vec3 c = cross(vec3{1, 2, 3}, vec3{4, 5, 6});
    EXPECT_EQ((std::vector<float>{c.x, c.y, c.z}), (std::vector<float>{-3, 6, -3}));
}

// The demo's start camera: the view the scene builds from it.
mat4 cameraView(const vec3 &position, float pitch, float yaw) {
    // A view undoes the camera's placement, so angles and position are negated. As translate acts
    // before the rotation, the world is first moved to put the camera at the origin and then
    // turned.
    mat4 v = rotateZXY(-pitch, -yaw, 0);
    translate(v, -position);
    return v;
}

// a * b is the identity to float precision: each element within a few
// roundings of the terms summed into it.
void expectIdentityProduct(const mat4 &a, const mat4 &b) {
    mat4 p = a * b;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) {
            // Large terms that cancel leave an error in proportion to their size, not to the
            // result. Terms adding up to 1000 in magnitude allow about 0.01; the fixed 1e-6 covers
            // elements whose terms are all tiny.
            float terms = 0;
            for (int k = 0; k < 4; k++)
                terms += std::fabs(a(r, k) * b(k, c));
            EXPECT_NEAR(p(r, c), r == c ? 1 : 0, 1e-5f * terms + 1e-6f) << r << ", " << c;
        }
}

TEST(MatrixTest, InverseUndoesAndSingularGivesZeros) {
    // S then T: p -> S p + t; back: p -> S^-1 (p - t).
    mat4 m = identity4();
    translate(m, vec3{1, 2, 3});
    m = m * scale(vec3{2, 4, 8});
    // Each row divides by its scale and takes off the scaled offset: 2 / 4 = 0.5 for y and 3 / 8 =
    // 0.375 for z.
    const float back[16] = {0.5f, 0, 0,      -0.5f,   0, 0.25f, 0, -0.5f,
                            0,    0, 0.125f, -0.375f, 0, 0,     0, 1};
    expectMatrix(inverse(m), back);

    mat4 r = rotateZXY(0.4f, -0.7f, 1.1f);
    // A pure rotation is undone by its transpose, which gives exact expectations without a second
    // inversion.
    expectMatrix(inverse(r), transpose(r).m);

    mat4 pv = perspectiveMatrix(1.5f, 0.75f, 1, 2000) * cameraView(vec3{0, 170, -210}, 0.6f, 0.3f);
    expectIdentityProduct(inverse(pv), pv);
    expectIdentityProduct(pv, inverse(pv));

    // Every element of a general matrix takes part.
    mat4 g(2, -1, 0, 3, 1, 4, -2, 0, 0, 1, 5, -1, 3, 0, 1, 2);
    expectIdentityProduct(inverse(g), g);

    const float zeros[16] = {};
    // Row 1 is twice row 0, so no inverse exists. Callers get an all-zero matrix instead of
    // infinities.
    expectMatrix(inverse(mat4(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 0, 1)), zeros); // rows 0, 1
    expectMatrix(inverse(scale(vec3{1, 0, 1})), zeros);
    expectMatrix(inverse(orthoMatrix(0, 0, 0, 1, 0, 1)), zeros); // left = right: not finite
}

TEST(MatrixTest, LookAtIsTheCameraView) {
    // The camera looks along (-sin yaw cos pitch, -sin pitch, cos yaw cos pitch);
    // with no roll, its view is that of lookAt with the world's up.
    const struct {
        vec3 eye;
        float pitch, yaw;
    } cases[] = {
        {{0, 170, -210}, 0.6f, 0},   {{5, -3, 2}, 0, 0},       {{10, 0, 0}, 0, 1.5707964f},
        {{-40, 25, 7}, -0.4f, 2.5f}, {{1, 2, 3}, 1.2f, -0.8f},
    };
    // The pitches stay short of a quarter turn, where the view direction would be parallel to the
    // up vector and leave no sideways direction. The third case, a yaw of a quarter turn, looks
    // along -x.
    for (const auto &c : cases) {
        vec3 forward{-std::sin(c.yaw) * std::cos(c.pitch), -std::sin(c.pitch),
                     std::cos(c.yaw) * std::cos(c.pitch)};
        mat4 view = lookAt(c.eye, c.eye + 50.0f * forward, vec3{0, 1, 0});
        mat4 camera = cameraView(c.eye, c.pitch, c.yaw);
        // The tolerance grows with the element, since the last column holds offsets of up to a few
        // hundred while the rotation part stays within 1.
        for (int i = 0; i < 16; i++)
            EXPECT_NEAR(view.m[i], camera.m[i], 2e-4f * (1 + std::fabs(camera.m[i])))
                << "element " << i << " pitch " << c.pitch << " yaw " << c.yaw;
    }

    // From (0, 0, -10) towards the origin: a move by +10 along z.
    mat4 t = identity4();
    translate(t, vec3{0, 0, 10});
    expectMatrix(lookAt(vec3{0, 0, -10}, vec3{0, 0, 0}, vec3{0, 1, 0}), t.m);

    // The target lands at the centre of the screen, in front; a point above
    // it lands above the centre, one to the camera's right on the right.
    vec3 eye{30, 80, -120}, target{-20, 10, 40};
    mat4 pv = perspectiveMatrix(1.5f, 0.75f, 1, 2000) * lookAt(eye, target, vec3{0, 1, 0});
    vec4 centre = pv * vec4{target.x, target.y, target.z, 1};
    EXPECT_GT(centre.w, 0) << "in front of the camera";
    EXPECT_NEAR(centre.x / centre.w, 0, 1e-5f);
    EXPECT_NEAR(centre.y / centre.w, 0, 1e-5f);
    EXPECT_GT(centre.z / centre.w, -1);
    EXPECT_LT(centre.z / centre.w, 1);
    float distance = length(target - eye);
    // w is a copy of the depth in view space, and the target lies straight ahead, so it equals the
    // distance: sqrt(50² + 70² + 160²), about 181.7.
    EXPECT_NEAR(centre.w, distance, 1e-3f) << "clip w is the distance along the view";
    vec4 above = pv * vec4{target.x, target.y + 5, target.z, 1};
    EXPECT_GT(above.y / above.w, 0);
    mat4 v = lookAt(eye, target, vec3{0, 1, 0});
    // The first row of the view is the world direction that ends up as +x on the screen.
    vec3 right{v.m[0], v.m[1], v.m[2]};
    vec3 side = target + 5.0f * right;
    vec4 onTheRight = pv * vec4{side.x, side.y, side.z, 1};
    EXPECT_GT(onTheRight.x / onTheRight.w, 0);
    // The eye is the midpoint between this point and the target. Dividing by w would hide that it
    // is behind the camera, so the sign of w is what has to be checked.
    vec3 behind = eye - (target - eye);
    EXPECT_LT((pv * vec4{behind.x, behind.y, behind.z, 1}).w, 0);
}

TEST(MatrixTest, OrthoMapsTheBoxCornersToPlusMinusOne) {
    const float l = -3, r = 5, b = 10, t = 4, n = 1, f = 101; // bottom above top: y flipped
    mat4 o = orthoMatrix(l, r, b, t, n, f);
    for (int corner = 0; corner < 8; corner++) {
        // Bits 0, 1 and 2 of the corner number choose the x, y and z ends: corner 5, binary 101,
        // is right, bottom, far.
        vec4 p{corner & 1 ? r : l, corner & 2 ? t : b, corner & 4 ? f : n, 1};
        vec4 q = o * p;
        EXPECT_NEAR(q.x, corner & 1 ? 1 : -1, 1e-6f) << corner;
        EXPECT_NEAR(q.y, corner & 2 ? 1 : -1, 1e-6f) << corner;
        EXPECT_NEAR(q.z, corner & 4 ? 1 : -1, 1e-6f) << "zNear to -1, zFar to +1: " << corner;
        EXPECT_EQ(q.w, 1);
    }
    // For x, 2 / (5 + 3) = 0.25 with offset -2 / 8 = -0.25. For y, 2 / (4 - 10) = -1/3 with offset
    // 14 / 6 = 7/3; the negative factor is the flip.
    const float expected[16] = {0.25f, 0, 0,     -0.25f, 0, -1 / 3.0f, 0, 7 / 3.0f,
                                0,     0, 0.02f, -1.02f, 0, 0,         0, 1};
    expectMatrix(o, expected);
}

TEST(VectorTest, OperationsAndLerpEnds) {
    vec3 a{1, 2, 3}, b{4, -5, 6};
    vec3 c = a;
    c += b;
    c -= vec3{1, 1, 1};
    c *= 2;
    EXPECT_EQ(c.x, 8);
    EXPECT_EQ(c.y, -8);
    EXPECT_EQ(c.z, 16);
    EXPECT_EQ(dot(a, b), 4 - 10 + 18);
    EXPECT_FLOAT_EQ(length(vec3{3, 4, 0}), 5);
    vec3 n = normalize(vec3{0, 0, -2});
    EXPECT_EQ(n.z, -1);
    vec3 d = 2.0f * a - (-b) * 0.5f;
    EXPECT_EQ(d.x, 4);
    EXPECT_EQ(d.y, 1.5f);
    vec4 p{0.1f, 0.7f, 1e-3f, 1}, q{0.3f, 0.9f, 123.456f, 0};
    // The ends must match bit for bit. Computing p + (q - p) * t could miss q at t = 1 through
    // rounding when the components differ much in size, as 1e-3 and 123.456 do.
    vec4 l0 = lerp(p, q, 0), l1 = lerp(p, q, 1);
    EXPECT_EQ(std::memcmp(&l0, &p, sizeof(vec4)), 0);
    EXPECT_EQ(std::memcmp(&l1, &q, sizeof(vec4)), 0);
}

TEST(RandomTest, TheSequenceOfTheWindowsCRuntime) {
    // rand() of msvcrt without srand: the same frames on every platform.
    EXPECT_EQ(randomState(), 1u) << "a process starts at state 1";
    // From state 1 the next state is 214013 + 2531011 = 2745024, and its bits from 16 up give 41,
    // the first number.
    const int expected[] = {41,    18467, 6334,  26500, 19169, 15724, 11478,
                            29358, 26962, 24464, 5705,  28145, 23281, 16827};
    for (int e : expected)
        EXPECT_EQ(nextRandom(), e);

    // Saved and restored, a stretch replays; the state wraps modulo 2^32.
    setRandomState(0xFFFFFFFFu);
    int a = nextRandom(), b = nextRandom();
    EXPECT_EQ(randomState(), (0xFFFFFFFFu * 214013u + 2531011u) * 214013u + 2531011u);
    setRandomState(0xFFFFFFFFu);
    EXPECT_EQ(nextRandom(), a);
    EXPECT_EQ(nextRandom(), b);
    // A number is bits 16 to 30 of the new state, so it lies between 0 and 32767. Unsigned
    // arithmetic does the wrapping.
    EXPECT_EQ(a, int(((0xFFFFFFFFu * 214013u + 2531011u) >> 16) & 0x7FFF));
}

TEST(MessagesTest, EveryLineStartsWithTheProgramsName) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "GoogleTest captures no standard error under node";
#endif
    // Taken before the name is changed, to compare with once it is put back.
    const std::string unnamed = programName(); // the executable's
#ifdef __linux__
    EXPECT_EQ(unnamed, "core_tests");
#endif
    setProgramName("/opt/x/bin/viewer");
    testing::internal::CaptureStderr();
    // Each line gets its own prefix, and the final newline adds no empty line. Text without a
    // newline is given one, and an empty message prints nothing. Only the last part of the path
    // serves as the name.
    printError("first\nsecond\n");
    printWarning("careful");
    printError("");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "viewer: first\nviewer: second\nviewer: warning: careful\n");
    // Null goes back to the executable's name, so tests that run later do not see "viewer".
    setProgramName(nullptr);
    EXPECT_EQ(programName(), unnamed);
}

} // namespace
