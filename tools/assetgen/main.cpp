// assetgen OUTDIR FONT.ttf: writes the scene's assets under OUTDIR in the
// layout the demo expects from its bin/ folder: Models/Candle.omdl and
// CandleOccluder.omdl, Textures/Particle.png, Textures/Fonts/Future.font
// and Future.dds.
// assetgen --font-source FILE.cpp FONT.ttf: writes the same font, baked the
// same way, as the source file of the framework's built-in font.
#include <candles/image/image.h>
#include <candles/scene/model.h>
#include "candle_mesh.h"
#include "font_baker.h"
#include "font_source.h"
#include "particle_texture.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

using namespace candles;

namespace {

// Returns the exit status so that main can report and leave in one statement; 1 means a failed
// step, while a wrong command line ends with 2.
int fail(const std::string &what) {
    std::fprintf(stderr, "assetgen: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    // Tested before the argument count below, which would refuse these four arguments. This mode
    // creates no folders and hands over the texture without building mipmaps.
    if (argc == 4 && std::string(argv[1]) == "--font-source") {
        Image fontTexture;
        FontGlyph glyphs[256];
        const char *error = "";
        if (!bakeFont(argv[3], fontTexture, glyphs, &error))
            return fail(std::string(argv[3]) + ": " + error);
        if (!saveFontSource(argv[2], glyphs, fontTexture))
            return fail(std::string("cannot write ") + argv[2]);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen OUTDIR FONT.ttf\n"
                             "       assetgen --font-source FILE.cpp FONT.ttf\n");
        return 2;
    }
    const std::string out = argv[1];
    std::error_code ec;
    // Creates OUTDIR too when it is missing. Folders that exist already are no error, so a second
    // run can write over the first one's files.
    std::filesystem::create_directories(out + "/Models", ec);
    std::filesystem::create_directories(out + "/Textures/Fonts", ec);
    if (ec)
        return fail("cannot create the folders under " + out);

    // From here on the first failure ends the run, and files already written stay in place.
    Model candle;
    buildCandleModel(candle);
    const std::string modelFile = out + "/Models/Candle.omdl";
    if (!candle.saveToFile(modelFile.c_str()))
        return fail("cannot write " + modelFile);
    Model occluder;
    buildCandleOccluder(occluder);
    const std::string occluderFile = out + "/Models/CandleOccluder.omdl";
    if (!occluder.saveToFile(occluderFile.c_str()))
        return fail("cannot write " + occluderFile);

    Image particle;
    buildParticleImage(particle);
    const std::string particleFile = out + "/Textures/Particle.png";
    if (!particle.savePNG(particleFile.c_str(), true))
        return fail("cannot write " + particleFile);

    Image fontTexture;
    FontGlyph glyphs[256];
    const char *error = "";
    // The font comes last, so a font that cannot be opened still leaves both models and the
    // particle texture on disk.
    if (!bakeFont(argv[2], fontTexture, glyphs, &error))
        return fail(std::string(argv[2]) + ": " + error);
    const std::string fontFile = out + "/Textures/Fonts/Future.font";
    const std::string textureFile = out + "/Textures/Fonts/Future.dds";
    if (!saveFontFile(fontFile.c_str(), glyphs))
        return fail("cannot write " + fontFile);
    // The levels must exist before the save for the DDS file to hold them. The glyph table needs
    // no change for them: its coordinates are fractions of the texture's sides, not pixels.
    if (!fontTexture.createMipMaps() || !fontTexture.saveDDS(textureFile.c_str(), true))
        return fail("cannot write " + textureFile);
    return 0;
}
