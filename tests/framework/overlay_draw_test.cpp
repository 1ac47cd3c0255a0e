// The overlay's drawing: its render state, the counter, the menu layout and
// colours, the console rows and cursor; and drawText's GL calls.
#include <candles/framework/gl_application.h>
#include <candles/render/gl_recorder.h>
#include <candles/render/render_device.h>
#include "test_app.h"

using namespace candles;

namespace {

// Runs drawOverlay() without a real GL context. Tests read the result in three places: a->drawn
// for the texts with their place, size and colour, the recorder for GL calls, and the device for
// its current render state.
class OverlayDrawTest : public InteractionTest {
protected:
    GLRecorder recorder;
    GLRenderDevice *device = nullptr;

    void SetUp() override {
        InteractionTest::SetUp();
        // Installed before the device is made, so that GL calls from the device's constructor
        // already reach the recorder.
        installGLRecorder(recorder);
        device = new GLRenderDevice();
        a->renderer = device;
        a->giveFont();
        // Only a texture record, with no image behind it: drawOverlay() needs a valid font texture
        // id, and the glyph shapes come from giveFont().
        TextureRecord font{};
        font.glTexture = 7;
        font.type = Texture2D;
        a->fontTexture = device->insertTexture(font);
        // Off by default, so that each test sees only the parts it turns on.
        showFPS = false;
    }
    void TearDown() override {
        // The app outlives the device, so it must let go of the pointer first. The recorder stays
        // until the device is deleted, to take any GL calls made by its destructor.
        a->renderer = nullptr;
        delete device;
        removeGLRecorder();
        InteractionTest::TearDown();
    }

    // A page of entries whose labels are n characters of width 1.
    Menu *page(std::vector<std::string> labels) {
        Menu *m = new Menu;
        for (const std::string &l : labels)
            m->addItem(l.c_str(), nullptr, MENU_KEY);
        // The root entry has to exist before setSubMenu(), which finds it by index: it is the last
        // one, count - 1.
        a->menus->root->addItem("page", nullptr, MENU_KEY);
        a->menus->root->setSubMenu(a->menus->root->items.count - 1, m);
        a->menus->current = m;
        return m;
    }
};

TEST_F(OverlayDrawTest, NothingWithoutFontOrAnythingShown) {
    // First a font but nothing to show, then everything to show but no font. Neither may draw text
    // or bind a texture.
    a->drawOverlay();
    a->fontTexture = -1;
    showFPS = menuOpen = consoleOpen = true;
    a->drawOverlay();
    EXPECT_TRUE(a->drawn.empty());
    EXPECT_EQ(recorder.count("glBindTexture"), 0u);
}

TEST_F(OverlayDrawTest, RenderStateAndCounter) {
    showFPS = true;
    a->drawOverlay();
    EXPECT_EQ(device->currentTextures[0], a->fontTexture);
    // Blending by source alpha lets the scene show through around the glyphs.
    EXPECT_EQ(device->currentSrcFactor, BLEND_SRC_ALPHA);
    EXPECT_EQ(device->currentDstFactor, BLEND_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(device->currentBlendMode, EQUATION_ADD);
    EXPECT_EQ(device->currentDepthFunc, -1);
    EXPECT_EQ(device->currentMask, 30);
    ASSERT_EQ(a->drawn.size(), 1u);
    const DrawnText &t = a->drawn[0];
    EXPECT_EQ(t.text, "0"); // fewer than eight samples
    EXPECT_FLOAT_EQ(t.x, 0.02f);
    EXPECT_FLOAT_EQ(t.y, 0.02f);
    EXPECT_FLOAT_EQ(t.charWidth, 0.045f);
    EXPECT_FLOAT_EQ(t.charHeight, 0.07f);

    // Each frame is shorter than the last, with rates from 59.6 up to 72.6. Counted from the
    // shortest time, 72.6 is first and 65.6 is eighth; it is rounded to 66, where cutting the
    // fraction would give 65.
    for (int k = 0; k < 14; k++) {
        frameTime = 1.0f / (59.6f + float(k));
        a->drawOverlay();
    }
    EXPECT_EQ(a->drawn.back().text, "66"); // the eighth smallest of 10, 59.6 ... 72.6: 65.6
}

TEST_F(OverlayDrawTest, CounterUnderAFixedStepShowsTheStepsRate) {
    // From the first frame, whatever the clock measured: every frame of the
    // run is 1/S of a second of the scene's time.
    showFPS = true;
    commandLine.fixedStep = 0.0166f;
    // The measured times would read 2, 1000 and 33, so any use of the clock shows. 1 / 0.0166 is
    // 60.2, displayed as 60.
    for (float measured : {0.5f, 0.001f, 0.03f}) {
        frameTime = commandLine.fixedStep;
        clockFrameTime = measured;
        a->drawOverlay();
        EXPECT_EQ(a->drawn.back().text, "60");
    }
    // frameTime still holds 0.0166 here, so 25 can only come from the fixed step itself.
    commandLine.fixedStep = 0.04f;
    a->drawOverlay();
    EXPECT_EQ(a->drawn.back().text, "25");
}

TEST_F(OverlayDrawTest, FrameGraphBarsMarksAndPercentiles) {
    frameGraph.visible = true;
    // Five frames of 10 ms and five of 40 ms: the median falls midway between the two middle
    // values, at 25.0, and the 99th percentile is 40.0. Clearing on each pass leaves only the
    // tenth draw to check.
    for (int i = 0; i < 10; i++) {
        frameTime = i < 5 ? 0.010f : 0.040f;
        a->drawn.clear();
        recorder.clear();
        a->drawOverlay();
    }
    std::vector<std::string> texts;
    for (const DrawnText &t : a->drawn)
        texts.push_back(t.text);
    // The marks are the frame times of 60 and 30 frames a second. The longest frame, 40 ms, fits
    // the lowest scale of 50, which gets no label.
    EXPECT_EQ(texts, (std::vector<std::string>{"16.7", "33.3", "median 25.0 ms", "99th 40.0 ms"}));
    // One bar per frame, then the base, the two marks and the two percentile
    // lines, all in one batch of quads.
    EXPECT_EQ(recorder.count("glBegin"), 1u);
    // Four vertices a quad: 10 bars and 5 lines make 60.
    EXPECT_EQ(recorder.count("glVertex2f"), 4u * 10 + 4 * 5);
    // The text after the chart is drawn with the font again.
    EXPECT_EQ(device->currentTextures[0], a->fontTexture);
    EXPECT_EQ(device->currentSrcFactor, BLEND_SRC_ALPHA);

    // Slow frames fill the ring and raise the scale, which is labelled.
    frameTime = 0.120f;
    // More draws than the ring holds, so the ten earlier frames are pushed out and the median
    // becomes exactly 120.0.
    for (int i = 0; i < 300; i++)
        a->drawOverlay();
    EXPECT_EQ(frameGraph.count, FRAME_GRAPH_FRAMES);
    a->drawn.clear();
    recorder.clear();
    a->drawOverlay();
    EXPECT_EQ(recorder.count("glVertex2f"), 4u * 256 + 4 * 5);
    // 120 ms needs a scale of 150. Its label comes after the two marks and moves the median from
    // index 2 to 3.
    EXPECT_EQ(a->drawn[2].text, "150");
    EXPECT_EQ(a->drawn[3].text, "median 120.0 ms");
}

TEST(FrameGraphScale, FiftyMillisecondsOrTheMultipleOfFiftyAbove) {
    // An exact multiple keeps its own scale: 50 stays 50 while 50.1 goes to 100. The last case
    // shows the upper limit of 1000. Exact comparison works because the results are whole numbers.
    const std::pair<float, float> cases[] = {{0, 50},      {33.3f, 50}, {50, 50},
                                             {50.1f, 100}, {120, 150},  {5000, 1000}};
    for (const auto &c : cases)
        EXPECT_EQ(FrameGraph::scaleTop(c.first), c.second) << c.first;
}

TEST_F(OverlayDrawTest, MenuRowsAndColours) {
    Menu *m = page({"aaaaa", "bbbbb", "ccccc", "ddddd", "eeeee"});
    m->selected = 1;
    m->items[3]->checked = true;
    m->items[1]->checked = false;
    menuOpen = true;
    a->drawOverlay();
    ASSERT_EQ(a->drawn.size(), 5u);
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        const DrawnText &t = a->drawn[i];
        // Five rows of 0.12 take 0.6 of the height, so centring puts the first at 0.2. Likewise
        // 0.4 of width leaves 0.3 on each side.
        EXPECT_NEAR(t.y, 0.2f + 0.12f * float(i), 1e-6);
        EXPECT_FLOAT_EQ(t.charHeight, 0.12f);
        EXPECT_FLOAT_EQ(t.charWidth, 0.08f); // width 5: the 0.08 cap, 0.4 wide
        EXPECT_NEAR(t.x, 0.3f, 1e-6);
        EXPECT_EQ(t.r, 1);
    }
    EXPECT_EQ(a->drawn[0].g, 1); // white
    EXPECT_EQ(a->drawn[0].b, 1);
    EXPECT_EQ(a->drawn[1].g, 1); // selected: yellow
    EXPECT_EQ(a->drawn[1].b, 0);
    EXPECT_EQ(a->drawn[3].g, 0); // checked: magenta
    EXPECT_EQ(a->drawn[3].b, 1);

    // Being selected takes away blue and being checked takes away green, so an entry that is both
    // keeps only red.
    m->items[1]->checked = true; // both: red
    a->drawn.clear();
    a->drawOverlay();
    EXPECT_EQ(a->drawn[1].g, 0);
    EXPECT_EQ(a->drawn[1].b, 0);
}

TEST_F(OverlayDrawTest, TallAndWideMenus) {
    page(std::vector<std::string>(10, std::string(20, 'x')));
    menuOpen = true;
    a->drawOverlay();
    ASSERT_EQ(a->drawn.size(), 10u);
    // Ten rows of 0.12 would need 1.2, so they shrink to 0.98 / 10 = 0.098 each, which leaves a
    // margin of 0.01 at the top and bottom.
    EXPECT_NEAR(a->drawn[0].y, 0.01f, 1e-6);
    EXPECT_NEAR(a->drawn[9].y + a->drawn[9].charHeight, 0.99f, 1e-5);
    EXPECT_FLOAT_EQ(a->drawn[0].charHeight, 0.098f);
    EXPECT_FLOAT_EQ(a->drawn[0].charWidth, 0.049f); // width 20: exactly 0.98 wide
    EXPECT_NEAR(a->drawn[0].x, 0.01f, 1e-6);
}

TEST_F(OverlayDrawTest, ScrolledMenuShowsTenRowsAndMarksTheRest) {
    // Fifteen different one-letter labels, so the first row drawn tells where the window starts,
    // and none can be mistaken for the "..." mark.
    std::vector<std::string> labels;
    for (int i = 0; i < 15; i++)
        labels.push_back(std::string(1, char('a' + i)));
    Menu *m = page(labels);
    menuOpen = true;
    struct Case {
        unsigned selected;
        bool above, below;
        char firstRow;
    };
    const Case cases[] = {{0, false, true, 'a'}, {12, true, true, 'd'}, {14, true, false, 'f'}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selected);
        // Set directly, without next(), so the window has to catch up when drawing. The order of
        // the cases matters: from the top, 12 shows rows 3 to 12, starting at d, and 14 then shows
        // 5 to 14, starting at f.
        m->selected = c.selected;
        a->drawn.clear();
        a->drawOverlay();
        std::vector<DrawnText> rows, marks;
        for (const DrawnText &t : a->drawn)
            (t.text == "..." ? marks : rows).push_back(t);
        ASSERT_EQ(rows.size(), 10u);
        EXPECT_EQ(rows[0].text, std::string(1, c.firstRow));
        // Ten rows fill 0.1 to 0.9, which leaves a strip at each end for the marks.
        EXPECT_NEAR(rows[0].y, 0.1f, 1e-6);
        EXPECT_NEAR(rows[9].y + rows[9].charHeight, 0.9f, 1e-5);
        ASSERT_EQ(marks.size(), size_t(c.above) + size_t(c.below));
        if (c.above) {
            // The small allowance lets the mark touch the row despite float rounding.
            EXPECT_LT(marks[0].y + marks[0].charHeight, rows[0].y + 1e-6);
        }
        if (c.below) {
            EXPECT_GT(marks.back().y, rows[9].y + rows[9].charHeight - 1e-6);
        }
        // No entry is checked here, so a row without blue can only be the selected one.
        int yellow = 0;
        for (const DrawnText &t : rows)
            yellow += t.b == 0;
        EXPECT_EQ(yellow, 1); // the selection is always in view
    }
}

TEST_F(OverlayDrawTest, EmptyMenuPageDrawsNoRows) {
    // With no entries there is no longest label and no row count to size the layout from; not even
    // a mark may appear.
    page({});
    menuOpen = true;
    a->drawOverlay();
    EXPECT_TRUE(a->drawn.empty());
}

TEST_F(OverlayDrawTest, ConsoleRowsAndCursor) {
    for (int i = 0; i < 30; i++)
        a->addConsoleLine(("line " + std::to_string(i)).c_str());
    a->consoleLine.assign("aWb");
    a->consoleCursor = 1;
    consoleOpen = true;
    a->drawOverlay();
    ASSERT_EQ(a->drawn.size(), 18u + 2u);
    EXPECT_EQ(a->drawn[0].text, "line 29");
    EXPECT_FLOAT_EQ(a->drawn[0].y, 0.85f);
    EXPECT_EQ(a->drawn[17].text, "line 12");
    EXPECT_NEAR(a->drawn[17].y, 0, 1e-6);
    EXPECT_FLOAT_EQ(a->drawn[0].charWidth, 0.035f);
    EXPECT_FLOAT_EQ(a->drawn[0].charHeight, 0.05f);

    const DrawnText &line = a->drawn[18];
    EXPECT_EQ(line.text, ">aWb");
    EXPECT_EQ(line.x, 0);
    EXPECT_FLOAT_EQ(line.y, 0.9f);
    EXPECT_FLOAT_EQ(line.charWidth, 0.07f);
    EXPECT_FLOAT_EQ(line.charHeight, 0.1f);

    // Under the W (ratio 1.5) after ">a": the underscore (ratio 2) spans it.
    const DrawnText &cursor = a->drawn[19];
    EXPECT_EQ(cursor.text, "_");
    // The prompt and the a are each one character width, so the cursor starts at 0.14. Its
    // character width of 0.0525 times the underscore's ratio 2 gives 0.105, the width of the W.
    EXPECT_FLOAT_EQ(cursor.x, 2 * 0.07f);
    EXPECT_FLOAT_EQ(cursor.charWidth, 0.07f * 1.5f / 2);

    a->drawn.clear();
    // An empty line has no character under the cursor, so the underscore keeps the line's normal
    // character width.
    a->consoleCursor = 0;
    a->consoleLine.assign("");
    a->drawOverlay();
    EXPECT_FLOAT_EQ(a->drawn.back().x, 0.07f); // right after the prompt
    EXPECT_FLOAT_EQ(a->drawn.back().charWidth, 0.07f);
}

TEST(DrawText, QuadsInOverlayCoordinates) {
    GLRecorder recorder;
    installGLRecorder(recorder);
    // A plain GLApplication, so that drawText() issues its GL calls instead of being noted in
    // a->drawn.
    GLApplication g;
    g.renderer = new GLRenderDevice();
    // Forgets the calls made during set-up, so that the trace holds only those of drawText().
    recorder.clear();
    // The first four values are the left, top, right and bottom texture coordinates, the fifth the
    // width ratio: a is 0.5 * 0.125 = 0.0625 wide and b is 2 * 0.125 = 0.25.
    g.fontGlyphs[int('a')] = FontGlyph{0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    g.fontGlyphs[int('b')] = FontGlyph{0.5f, 0.5f, 0.75f, 0.75f, 2};
    g.drawText("ab\na", 0.25f, 0.5f, 0.125f, 0.25f, 1, 0.5f, 0);
    // Deleted while the recorder is still installed, and cleared so that g is not destroyed
    // holding a dangling pointer.
    delete g.renderer;
    g.renderer = nullptr;
    removeGLRecorder();

    // The projection maps the unit square with y growing downwards, so a quad runs from its top
    // left corner clockwise on screen. Sizes and positions are sums of powers of two, exact in
    // float, so the call texts can be compared literally.
    std::vector<std::string> expected = {
        glCallText("glMatrixMode", {GL_MODELVIEW}),
        glCallText("glLoadIdentity", {}),
        glCallText("glMatrixMode", {GL_PROJECTION}),
        glCallText("glLoadIdentity", {}),
        glCallText("glOrtho", {0, 1, 1, 0, -1, 1}),
        glCallText("glColor3f", {1, 0.5, 0}),
        glCallText("glBegin", {GL_QUADS}),
        // 'a' at (0.25, 0.5), 0.0625 wide
        glCallText("glTexCoord2f", {0.1f, 0.2f}),
        glCallText("glVertex2f", {0.25, 0.5}),
        glCallText("glTexCoord2f", {0.3f, 0.2f}),
        glCallText("glVertex2f", {0.3125, 0.5}),
        glCallText("glTexCoord2f", {0.3f, 0.4f}),
        glCallText("glVertex2f", {0.3125, 0.75}),
        glCallText("glTexCoord2f", {0.1f, 0.4f}),
        glCallText("glVertex2f", {0.25, 0.75}),
        // 'b' after it, 0.25 wide
        glCallText("glTexCoord2f", {0.5, 0.5}),
        glCallText("glVertex2f", {0.3125, 0.5}),
        glCallText("glTexCoord2f", {0.75, 0.5}),
        glCallText("glVertex2f", {0.5625, 0.5}),
        glCallText("glTexCoord2f", {0.75, 0.75}),
        glCallText("glVertex2f", {0.5625, 0.75}),
        glCallText("glTexCoord2f", {0.5, 0.75}),
        glCallText("glVertex2f", {0.3125, 0.75}),
        // LF: back to the line start, one line lower
        glCallText("glTexCoord2f", {0.1f, 0.2f}),
        glCallText("glVertex2f", {0.25, 0.75}),
        glCallText("glTexCoord2f", {0.3f, 0.2f}),
        glCallText("glVertex2f", {0.3125, 0.75}),
        glCallText("glTexCoord2f", {0.3f, 0.4f}),
        glCallText("glVertex2f", {0.3125, 1}),
        glCallText("glTexCoord2f", {0.1f, 0.4f}),
        glCallText("glVertex2f", {0.25, 1}),
        glCallText("glEnd", {}),
    };
    // Compares the whole sequence, so an extra, missing or reordered call fails, including a
    // second glBegin for the new line.
    EXPECT_EQ(recorder.trace(), expected);
}

} // namespace
