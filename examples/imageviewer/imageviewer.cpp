// imageviewer: the image library seen through the render device. A DDS, PNG,
// TGA, BMP or PCX file, named on the command line (imageviewer FILE
// [options]) or in the console (view FILE), is shown twice side by side:
// on the left with its mipmap chain and trilinear filtering, on the right
// with its one level sampled nearest, so that fine detail made smaller
// averages out on the left and breaks up on the right. A file that cannot be
// read is reported, with the error log's lines, on the overlay, in the
// console and on standard error; the picture shown before stays.
#include <candles/core/error_log.h>
#include <candles/core/vec.h>
#include <candles/framework/overlay.h>
#include <candles/framework/tokenizer.h>
#include <candles/render/gl_api.h>
#include <candles/framework/gl_application.h>
#include <candles/render/render_device.h>
#include <candles/framework/shell.h>

#include <algorithm>
#include <strings.h>

using namespace candles;

namespace {

const char *commandLineFile = nullptr; // set by main

// One half of the window, in overlay units (0 to 1 across and down).
struct Panel {
    float left, right;
    const char *label;
};
const Panel PANELS[2] = {{0.03f, 0.485f, "mipmaps, trilinear"},
                         {0.515f, 0.97f, "one level, nearest"}};
const float PANEL_TOP = 0.12f, PANEL_BOTTOM = 0.86f;
const float CORNERS[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

class ImageViewer : public GLApplication {
public:
    String fileName; // the picture shown, read again for every new window
    TextureHandle smooth = -1, sharp = -1;
    String info;    // name, size, format and levels of the picture shown
    String failure; // why the last file could not be shown, until one can

    ImageViewer() { commandNames.add("view"); }

    bool init() override {
        if (commandLineFile)
            fileName.assign(commandLineFile);
        return true;
    }

    // Textures die with their window, so each new one reads the file again.
    // A file that cannot be read is not a reason to close the viewer; a
    // scripted run still ends with status 1 for it.
    bool load() override {
        smooth = sharp = -1;
        if (fileName.length && !show(fileName.c_str()))
            setExitStatus(1);
        return true;
    }

    // Both textures from the file, or none and the previous picture kept.
    bool show(const char *name) {
        unsigned firstError = errorCount();
        TextureHandle withMipMaps = renderer->loadTexture(name, 0);
        // Without TF_NO_ANISOTROPY some drivers (Mesa's llvmpipe) filter
        // even a nearest texture when it is made smaller.
        TextureHandle oneLevel =
            withMipMaps == -1
                ? -1
                : renderer->loadTexture(name, TF_NO_MIPMAPS | TF_NEAREST | TF_NO_ANISOTROPY);
        if (oneLevel == -1) {
            if (withMipMaps != -1)
                renderer->deleteTexture(withMipMaps);
            // The log holds what stops a window from opening; these lines
            // are the viewer's to report.
            failure.assign("");
            for (unsigned i = firstError; i < errorCount(); i++) {
                reportLine(errorLine(i));
                failure.append(errorLine(i));
                failure.append("\n");
            }
            truncateErrors(firstError);
            return false;
        }
        if (smooth != -1) {
            renderer->deleteTexture(smooth);
            renderer->deleteTexture(sharp);
        }
        smooth = withMipMaps;
        sharp = oneLevel;
        fileName.assign(name);
        failure.assign("");
        // The mipmapped copy's sides were rounded to powers of two; the
        // single level keeps the file's own.
        const TextureRecord &r = renderer->textures[unsigned(sharp)];
        info.assign("");
        int levels = renderer->textures[unsigned(smooth)].images[0]->levelCount;
        info.appendFormat("%s  %d x %d  %s  %d level%s", fileName.c_str(), r.width, r.height,
                          getFormatName(r.format), levels, levels == 1 ? "" : "s");
        return true;
    }

    bool drawFrame() override {
        if (clientWidth <= 0 || clientHeight <= 0)
            return true; // minimised
        renderer->changeMask(MASK_ALL);
        glClearColor(0.18f, 0.18f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (sharp == -1)
            return true;
        // Overlay units: (0, 0) top left, (1, 1) bottom right.
        renderer->setOverlayMatrices();
        const TextureRecord &r = renderer->textures[unsigned(sharp)];
        for (int i = 0; i < 2; i++) {
            // As large as the panel allows, at the picture's own aspect.
            const Panel &p = PANELS[i];
            float panelWidth = (p.right - p.left) * float(clientWidth);
            float panelHeight = (PANEL_BOTTOM - PANEL_TOP) * float(clientHeight);
            float scale = std::min(panelWidth / float(r.width), panelHeight / float(r.height));
            float w = scale * float(r.width) / float(clientWidth);
            float h = scale * float(r.height) / float(clientHeight);
            float x = (p.left + p.right - w) / 2, y = (PANEL_TOP + PANEL_BOTTOM - h) / 2;

            renderer->setTexture(0, i == 0 ? smooth : sharp);
            renderer->setDepthFunc(-1);
            renderer->apply();
            renderer->setColor(1, 1, 1);
            renderer->beginPrimitives(GL_QUADS); // row 0 of an image is its top
            for (const auto &c : CORNERS) {
                renderer->texCoord(c[0], c[1]);
                renderer->vertex(x + c[0] * w, y + c[1] * h);
            }
            renderer->endPrimitives();
        }
        return true;
    }

    void drawOverlay() override {
        GLApplication::drawOverlay(); // counter, menu and console first
        if (fontTexture == -1)
            return;
        applyTextState(*this);
        if (sharp == -1 && failure.length == 0)
            drawText("view FILE in the console (Tab) shows a picture", 0.03f, 0.45f, 0.03f, 0.05f,
                     1, 1, 1);
        if (sharp != -1) {
            drawText(info.c_str(), 0.12f, 0.04f, 0.025f, 0.04f, 1, 1, 1); // beside the counter
            for (const Panel &p : PANELS)
                drawText(p.label, p.left, PANEL_BOTTOM + 0.02f, 0.025f, 0.04f, 1, 1, 0.6f);
        }
        drawText(failure.c_str(), 0.03f, 0.92f, 0.018f, 0.032f, 1, 0.3f, 0.3f);
    }

    // "view FILE"; everything else goes to the framework's commands.
    bool processCommand(String &response) override {
        Tokenizer words(1);
        words.setText(consoleLine.c_str());
        const char *word = words.next(isLetterOrUnderscore);
        if (!word || strcasecmp(word, "view") != 0)
            return GLApplication::processCommand(response);
        // The rest of the line after the blank that ends the command word.
        const char *rest = words.restOfLine();
        if (!rest || !rest[0] || !rest[1]) {
            response.assign("view needs a file name");
            return false;
        }
        if (!show(rest + 1)) {
            response.assign("Nothing new shown"); // the reasons are on the lines above
            return false;
        }
        response.assign(info);
        return true;
    }
};

} // namespace

int main(int argc, char **argv) {
    // "imageviewer FILE [options]": the file is the viewer's, the options
    // (--headless, --screenshot, ...) the framework's.
    if (argc > 1 && argv[1][0] != '-') {
        commandLineFile = argv[1];
        argv[1] = argv[0];
        argc--;
        argv++;
    }
    return runApplication<ImageViewer>(argc, argv, "imageviewer");
}
