// Shader files, textures and render targets against the recording table:
// the sources handed to the driver, the uploads, the error-log lines and the
// refusals.
#include "device_fixture.h"
#include "tests/support/portable.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Drives the device's loaders for shaders, textures and render targets with a recorder in the
// driver's place, and checks both what reached OpenGL and what the device kept. TempDir supplies
// real files, LoaderTest joins it to the device fixture, and mippedImage builds pixel chains to
// upload. A test loads something, then reads rec for the calls, dev for the stored records and
// errors() for the log; some script a driver failure through rec first. Shader object numbers
// count up from 1 after SetUp, so traces and scripts depend on the order of creation.
const char HEADER[] = "#define saturate(x) clamp(x,0.0,1.0)\n#define lerp mix\n";

// Owns a temporary folder and remembers the path of each file that write or file hands out, so
// that the destructor can clear the folder whichever way the test ends.
class TempDir {
public:
    TempDir() : path(makeTempFolder("render_test_")) {}
    // The files go first because std::filesystem::remove deletes only an empty folder. A path
    // noted twice or already gone just makes std::remove fail, and the error_code overload reports
    // a failure without throwing one.
    ~TempDir() {
        for (const std::string &f : files)
            std::remove(f.c_str());
        std::error_code error;
        std::filesystem::remove(path, error);
    }
    std::string write(const char *name, const std::string &contents) {
        std::string p = path + "/" + name;
        // Binary mode keeps the bytes as given. In text mode Windows would turn each \n into \r\n,
        // and the exact section texts expected below would no longer match.
        FILE *f = fopen(p.c_str(), "wb");
        fwrite(contents.data(), 1, contents.size(), f);
        fclose(f);
        files.push_back(p);
        return p;
    }
    // Only reserves a name: nothing is created. Tests use it for a file that has to be missing, or
    // for one that savePNG writes, and it is still removed at the end.
    std::string file(const char *name) {
        std::string p = path + "/" + name;
        files.push_back(p);
        return p;
    }
    std::string path;

private:
    std::vector<std::string> files;
};

class LoaderTest : public DeviceTest {
protected:
    // A member of the fixture, so each test has its own folder. The tests that call TearDown and
    // SetUp between cases keep it, and the files written before their loop stay valid.
    TempDir dir;

    // The two sources of each glShaderSourceARB call.
    std::vector<std::vector<std::string>> sources() const {
        std::vector<std::vector<std::string>> out;
        for (const GLCall &c : rec.calls)
            if (c.is("glShaderSourceARB"))
                out.push_back(c.strings);
        return out;
    }
};

// Each section starts right after its marker, with the rest of the marker's line, and runs to the
// other marker or the end of the file. The number in #line is the count of lines before the
// marker, so that the driver's messages carry line numbers of the file.
TEST_F(LoaderTest, ShaderSectionsAndLineNumbers) {
    std::string twentyLines;
    for (int i = 2; i < 20; i++)
        twentyLines += "// line\n";
    struct Case {
        const char *name;
        std::string file;
        const char *defines;
        std::string vertex, fragment;
    };
    const std::vector<Case> cases = {
        {"marker on the first line", "[Vertex shader]\nV1\n[Fragment shader]\nF1\n", nullptr,
         "#line 0\n\nV1\n", "#line 2\n\nF1\n"},
        {"fragment marker on line 20", "[Vertex shader]\n" + twentyLines + "[Fragment shader]\nF\n",
         nullptr, "#line 0\n\n" + twentyLines, "#line 19\n\nF\n"},
        {"fragment before vertex, comment first",
         "// comment\n[Fragment shader]\nF\n[Vertex shader]\nV\n", nullptr, "#line 3\n\nV\n",
         "#line 1\n\nF\n"},
        {"extra defines come before the line directive",
         "[Vertex shader]\nV\n[Fragment shader]\nF\n", "#define k 1.0\n",
         "#define k 1.0\n#line 0\n\nV\n", "#define k 1.0\n#line 2\n\nF\n"},
        {"markers inside lines, CR LF line ends", "x [Vertex shader] a\r\n[Fragment shader]b",
         nullptr, "#line 0\n a\r\n", "#line 1\nb"},
        {"a second marker belongs to the section",
         "[Vertex shader]\nV [Vertex shader]\n[Fragment shader]\nF", nullptr,
         "#line 0\n\nV [Vertex shader]\n", "#line 2\n\nF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // sources() reads the whole record, so the calls of the previous case have to go or its
        // two sources would come first.
        rec.calls.clear();
        std::string path = dir.write("case.shd", c.file);
        EXPECT_GE(dev->loadShader(path.c_str(), c.defines), 0);
        // The vertex source is expected first even when the file has its fragment section first.
        // HEADER is a string of its own in front of each section, so it cannot shift the lines
        // counted from #line.
        EXPECT_EQ(sources(), (std::vector<std::vector<std::string>>{{HEADER, c.vertex},
                                                                    {HEADER, c.fragment}}));
        EXPECT_TRUE(errors().empty());
    }
}

// The same file loaded with other defines gets a handle and a program of its own. Each load takes
// three object numbers, program, vertex shader, fragment shader, so the first uses 1 to 3 and the
// second program is 4.
TEST_F(LoaderTest, ShaderCreationOrderAndTwoEntriesForTwoDefines) {
    std::string path = dir.write("blur.shd", "[Vertex shader]\nV\n[Fragment shader]\nF\n");
    EXPECT_EQ(dev->loadShader(path.c_str(), "#define H\n"), 0);
    // Has to stop the test on a mismatch, because the expected trace below indexes calls 2 and 8.
    // Their string array addresses cannot be known beforehand and are copied from the recorded
    // calls themselves.
    ASSERT_EQ(rec.calls.size(), 16u);
    EXPECT_EQ(rec.trace(), (Trace{
                               call("glCreateProgramObjectARB", {}),
                               call("glCreateShaderObjectARB", {GL_VERTEX_SHADER_ARB}),
                               call("glShaderSourceARB", {2, 2, rec.calls[2].arg(2), 0}),
                               call("glCompileShaderARB", {2}),
                               call("glGetObjectParameterivARB", {2, GL_OBJECT_COMPILE_STATUS_ARB}),
                               call("glAttachObjectARB", {1, 2}),
                               call("glGetInfoLogARB", {2, 4096}),
                               call("glCreateShaderObjectARB", {GL_FRAGMENT_SHADER_ARB}),
                               call("glShaderSourceARB", {3, 2, rec.calls[8].arg(2), 0}),
                               call("glCompileShaderARB", {3}),
                               call("glGetObjectParameterivARB", {3, GL_OBJECT_COMPILE_STATUS_ARB}),
                               call("glAttachObjectARB", {1, 3}),
                               call("glGetInfoLogARB", {3, 4096}),
                               call("glLinkProgramARB", {1}),
                               call("glGetObjectParameterivARB", {1, GL_OBJECT_LINK_STATUS_ARB}),
                               call("glGetInfoLogARB", {1, 4096}),
                           }));
    EXPECT_EQ(dev->loadShader(path.c_str(), "#define V\n"), 1);
    EXPECT_EQ(dev->shaders[0].program, 1u);
    EXPECT_EQ(dev->shaders[1].program, 4u);
}

// Covers failures in reading, splitting, compiling and linking. In the expected lines a leading %
// is replaced by the path of the case's file, which is known only at run time.
TEST_F(LoaderTest, ShaderFailures) {
    std::string good = dir.write("good.shd", "[Vertex shader]\nV\n[Fragment shader]\nF\n");
    std::string noFragment = dir.write("nofrag.shd", "[Vertex shader]\nV\n");
    std::string noVertex = dir.write("novert.shd", "[Fragment shader]\nF\n");
    std::string missing = dir.file("missing.shd");
    struct Case {
        const char *name;
        std::string file;
        std::function<void(GLRecorder &)> script;
        std::vector<std::string> errors;
        bool linked;
    };
    const std::vector<Case> cases = {
        {"missing file", missing, nullptr, {"Couldn't load \"" + missing + "\""}, false},
        {"no fragment section",
         noFragment,
         nullptr,
         {"Shader file \"" + noFragment + "\" has no [Fragment shader] section"},
         false},
        {"no vertex section",
         noVertex,
         nullptr,
         {"Shader file \"" + noVertex + "\" has no [Vertex shader] section"},
         false},
        {"vertex compile error; the fragment log still comes",
         good,
         [](GLRecorder &r) {
             // In a fresh fixture object 1 is the program, 2 the vertex shader and 3 the fragment
             // shader. The failed vertex shader does not stop the fragment shader from being
             // compiled, so one load reports the messages of both.
             r.objectParameters[{2, GL_OBJECT_COMPILE_STATUS_ARB}] = 0;
             r.infoLogs[2] = "0:3(1): error: syntax error\n0:4(1): error: more\n";
             r.infoLogs[3] = "0:1(1): warning: unused";
         },
         {"%: Vertex shader error:", "%:3:1: error: syntax error", "%:4:1: error: more",
          "%:1:1: warning: unused"},
         false},
        {"fragment compile error",
         good,
         [](GLRecorder &r) {
             r.objectParameters[{3, GL_OBJECT_COMPILE_STATUS_ARB}] = 0;
             r.infoLogs[3] = "0:2(1): error: bad";
         },
         {"%: Fragment shader error:", "%:2:1: error: bad"},
         false},
        {"link error",
         good,
         [](GLRecorder &r) {
             r.objectParameters[{1, GL_OBJECT_LINK_STATUS_ARB}] = 0;
             r.infoLogs[1] = "error: fragment shader lacks `main'";
         },
         {"%: error: fragment shader lacks `main'"},
         false},
        {"a warning keeps the shader",
         good,
         [](GLRecorder &r) { r.infoLogs[1] = "warning: something"; },
         {"%: warning: something"},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Restarting the fixture by hand sets the object numbers back to 1, which the scripts rely
        // on, and empties the error log. The script has to come after SetUp, since it sets up the
        // recorder for the load that follows.
        TearDown();
        SetUp();
        if (c.script)
            c.script(rec);
        ShaderHandle s = dev->loadShader(c.file.c_str(), nullptr);
        EXPECT_EQ(s >= 0, c.linked);
        // The driver's messages name the file and its own lines.
        std::vector<std::string> expected = c.errors;
        for (std::string &line : expected)
            if (line[0] == '%')
                line.replace(0, 1, c.file);
        EXPECT_EQ(errors(), expected);
        // A linked shader keeps its program and both shader objects alive, which makes 3. A
        // failure at any stage has to delete what it had created, so nothing is left.
        EXPECT_EQ(rec.liveObjects.size(), c.linked ? 3u : 0u);
        if (!c.linked) {
            // Linking is attempted only once both shaders compiled, so the link error is the one
            // failing case with a link call. Comparing with a std::string compares the text and
            // not the two pointers.
            EXPECT_EQ(rec.count("glLinkProgramARB"), c.name == std::string("link error") ? 1u : 0u);
        }
    }
}

// An image of w × h Rgba8 pixels with its complete chain stored.
Image *mippedImage(int w, int h, ImageFormat format = Rgba8) {
    // The probe holds no pixels. It only lets getDataSize work out the bytes of the whole chain
    // from size and format: 2 × 2 Rgba8 needs 16 + 4 = 20.
    Image probe;
    probe.width = w;
    probe.height = h;
    probe.format = format;
    int size = probe.getDataSize(0, ALL_LEVELS, format);
    unsigned char *pixels = new unsigned char[size];
    memset(pixels, 0x40, size_t(size));
    Image *image = new Image();
    // The buffer is handed over to the image here and is not freed by this function; the image in
    // turn passes to the caller.
    image->setPixels(pixels, w, h, format, true, true);
    return image;
}

TEST_F(LoaderTest, TextureUploadTrace) {
    // Puts a texture with the OpenGL name 40 in slot 0 and makes it the bound one, so the trace
    // can show that loading another texture restores the earlier binding. The new texture
    // therefore gets handle 1.
    TextureHandle bound = fakeTexture(40, Texture2D);
    dev->changeTexture(bound);
    rec.clear();
    // TF_CLAMP_S leaves the T direction repeating, and TF_NEAREST changes only the magnification
    // filter: the minification filter still blends between the levels.
    TextureHandle t = dev->addTexture(mippedImage(2, 2), TF_CLAMP_S | TF_NEAREST);
    EXPECT_EQ(t, 1);
    ASSERT_EQ(rec.calls.size(), 12u);
    EXPECT_EQ(rec.trace(),
              (Trace{
                  call("glGenTextures", {1, rec.calls[0].arg(1)}),
                  call("glBindTexture", {GL_TEXTURE_2D, 1}),
                  call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE}),
                  call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT}),
                  call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST}),
                  call("glTexParameteri",
                       {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR}),
                  call("glTexImage2D", {GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA,
                                        GL_UNSIGNED_BYTE, rec.calls[6].arg(8)}),
                  call("glTexImage2D", {GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1, 0, GL_RGBA,
                                        GL_UNSIGNED_BYTE, rec.calls[7].arg(8)}),
                  // Creation and the anisotropy put the cached texture back.
                  call("glBindTexture", {GL_TEXTURE_2D, 40}),
                  call("glBindTexture", {GL_TEXTURE_2D, 1}),
                  call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 8}),
                  call("glBindTexture", {GL_TEXTURE_2D, 40}),
              }));
    Image *image = dev->textures[1].images[0];
    // Level 0 is 2 × 2 pixels of 4 bytes, so level 1 starts 16 bytes further on. The next check
    // shows that the upload reads straight from the pixels of the stored image.
    EXPECT_EQ(rec.calls[7].arg(8) - rec.calls[6].arg(8), 16.0); // level 1 follows level 0
    EXPECT_EQ(rec.calls[6].arg(8), double(uintptr_t(image->pixels)));
}

TEST_F(LoaderTest, AChainShortOfOnePixelEndsAtItsLastLevel) {
    Image *image = mippedImage(8, 8);
    // A full chain for 8 × 8 has four levels: 8, 4, 2 and 1. With two of them GL_TEXTURE_MAX_LEVEL
    // has to be 1, the index of the last level, or OpenGL would treat the texture as incomplete
    // under a mipmap filter.
    image->levelCount = 2; // a DDS file may stop early
    ASSERT_GE(dev->addTexture(image, 0), 0);
    EXPECT_EQ(rec.trace("glTexImage2D").size(), 2u);
    Trace params = rec.trace("glTexParameteri");
    EXPECT_NE(std::find(params.begin(), params.end(),
                        call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1})),
              params.end());
}

TEST_F(LoaderTest, CompressedUploadsAndDecompression) {
    TextureHandle t = dev->addTexture(mippedImage(8, 8, Dxt5), 0);
    ASSERT_EQ(t, 0);
    std::vector<double> sizes;
    for (const GLCall &c : rec.calls)
        if (c.is("glCompressedTexImage2DARB")) {
            EXPECT_EQ(c.arg(2), double(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT));
            sizes.push_back(c.arg(6));
        }
    // Dxt5 takes 16 bytes for each block of 4 × 4 pixels. The 8 × 8 level has four blocks, hence
    // 64, while the levels of 4, 2 and 1 pixels still take one whole block each.
    EXPECT_EQ(sizes, (std::vector<double>{64, 16, 16, 16}));
    EXPECT_EQ(rec.count("glTexImage2D"), 0u);

    // Without the extension the same image is unpacked to Rgba8 before the upload. The stored
    // record changes its format with it, and all four levels are kept instead of being cut to one.
    GL_EXT_texture_compression_s3tc = false;
    rec.clear();
    t = dev->addTexture(mippedImage(8, 8, Dxt5), 0);
    ASSERT_EQ(t, 1);
    EXPECT_EQ(rec.count("glCompressedTexImage2DARB"), 0u);
    EXPECT_EQ(rec.trace("glTexImage2D").size(), 4u);
    EXPECT_EQ(rec.find("glTexImage2D")->arg(2), double(GL_RGBA8));
    EXPECT_EQ(dev->textures[1].format, Rgba8);
    EXPECT_EQ(dev->textures[1].images[0]->levelCount, 4);
}

// These images have to be refused before the first OpenGL call, since an upload would read past
// the pixels or have no format to pass on. The refusal shows only in the returned -1: no error
// line is logged.
TEST_F(LoaderTest, TexturesTheUploadCouldNotWalkAreRefused) {
    struct Case {
        const char *name;
        std::function<Image *()> make;
    };
    const std::vector<Case> cases = {
        {"more levels than the chain has",
         [] {
             Image *i = mippedImage(4, 4);
             // A 4 × 4 image has three levels, 4, 2 and 1, so a count of 5 would walk beyond the
             // end of the buffer.
             i->levelCount = 5;
             return i;
         }},
        {"no pixels", [] { return new Image(); }},
        {"a format without a texture mapping", [] { return mippedImage(4, 4, Rgb565); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        EXPECT_EQ(dev->addTexture(c.make(), 0), -1);
        EXPECT_TRUE(rec.calls.empty());
        EXPECT_TRUE(errors().empty());
    }
    // The records go to createTexture directly, because addTexture takes a single image and cannot
    // describe a volume or a cube.
    TextureRecord volume = {};
    volume.type = Texture3D;
    EXPECT_FALSE(dev->createTexture(volume));
    // The face lives on the stack, so a refused record must leave its images to the caller;
    // deleting them would be undefined behaviour.
    Image face;
    face.setPixels(new unsigned char[16 * 4], 4, 4, Rgba8, true, false);
    TextureRecord cube = {};
    cube.type = TextureCube;
    cube.images[0] = &face; // five faces missing
    EXPECT_FALSE(dev->createTexture(cube));
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(LoaderTest, LoadTextureFromFiles) {
    std::string missing = dir.file("nothing.png");
    EXPECT_EQ(dev->loadTexture(missing.c_str(), 0), -1);
    EXPECT_EQ(errors(), std::vector<std::string>{"Couldn't load \"" + missing + "\""});

    Image source;
    unsigned char *pixels = new unsigned char[8 * 8 * 3];
    for (int i = 0; i < 8 * 8 * 3; i++)
        pixels[i] = (unsigned char)(i * 7);
    // The image is stored without a mipmap chain, so the four levels expected below (8, 4, 2, 1)
    // have to be built during loading. TF_NO_MIPMAPS leaves level 0 alone.
    source.setPixels(pixels, 8, 8, Rgb8, true, false);
    std::string png = dir.file("eight.png");
    ASSERT_TRUE(source.savePNG(png.c_str(), true));

    struct Case {
        unsigned flags;
        size_t levels;
        double internal;
    };
    const Case cases[] = {
        {0, 4, GL_RGB8},
        {TF_NO_MIPMAPS, 1, GL_RGB8},
        {TF_NORMAL_MAP, 4, GL_RGB8},
        {TF_NORMAL_MAP | TF_NORMAL_HEIGHT, 4, GL_RGBA8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        rec.clear();
        ASSERT_GE(dev->loadTexture(png.c_str(), c.flags), 0);
        Trace uploads = rec.trace("glTexImage2D");
        EXPECT_EQ(uploads.size(), c.levels);
        EXPECT_EQ(rec.find("glTexImage2D")->arg(2), c.internal);
    }
    // The earlier uploads have to be cleared, or the count of glTexImage2D calls would not be
    // zero. With TF_1D the same file goes to the one-dimensional target, where the width of 8
    // again gives four levels.
    rec.clear();
    ASSERT_GE(dev->loadTexture(png.c_str(), TF_1D | TF_CLAMP_S), 0);
    EXPECT_EQ(rec.trace("glTexParameteri").front(),
              call("glTexParameteri", {GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE}));
    EXPECT_EQ(rec.trace("glTexImage1D").size(), 4u);
    EXPECT_EQ(rec.count("glTexImage2D"), 0u);
}

TEST_F(LoaderTest, RenderTargets) {
    struct Case {
        ImageFormat format;
        bool mipmapped;
        double internal, clientFormat, clientType, minFilter;
    };
    const Case cases[] = {
        {Rgba8, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR},
        {Rgb8, true, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, GL_LINEAR_MIPMAP_LINEAR},
        {Intensity16F, false, GL_R16F, GL_RED, GL_FLOAT, GL_LINEAR},
        {IntensityAlpha8, false, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, GL_LINEAR},
        {Rgba32F, false, GL_RGBA32F, GL_RGBA, GL_FLOAT, GL_LINEAR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(getFormatName(c.format));
        // A fresh fixture for each format makes the handle 0 again and leaves only this target's
        // calls and objects to count.
        TearDown();
        SetUp();
        TextureHandle t = dev->addRenderTarget(256, 128, c.format, c.mipmapped);
        ASSERT_EQ(t, 0);
        const TextureRecord &r = dev->textures[0];
        EXPECT_TRUE(r.isRenderTarget && r.clampS && r.clampT);
        EXPECT_EQ(r.anisotropy, 1);
        Trace params = rec.trace("glTexParameteri");
        // The first four parameters come in a fixed order, wrap S, wrap T, magnification,
        // minification, so index 3 is the minification filter.
        EXPECT_EQ(params[3],
                  call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, c.minFilter}));
        EXPECT_EQ(rec.count("glTexParameteri"),
                  c.mipmapped ? 6u : 5u); // the last is the anisotropy
        EXPECT_EQ(rec.trace("glTexImage2D"),
                  Trace{call("glTexImage2D", {GL_TEXTURE_2D, 0, c.internal, 256, 128, 0,
                                              c.clientFormat, c.clientType, 0})});
        EXPECT_EQ(rec.trace("glRenderbufferStorageEXT"),
                  Trace{call("glRenderbufferStorageEXT",
                             {GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, 256, 128})});
        EXPECT_EQ(
            rec.trace("glFramebufferTexture2DEXT"),
            Trace{call("glFramebufferTexture2DEXT", {GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                                     GL_TEXTURE_2D, double(r.glTexture), 0})});
        // Creation has to end on framebuffer 0. Otherwise later drawing would go into the new
        // target without anyone having selected it.
        EXPECT_EQ(rec.trace("glBindFramebufferEXT").back(),
                  call("glBindFramebufferEXT", {GL_FRAMEBUFFER_EXT, 0}));
        // One target owns three objects: the colour texture, the depth renderbuffer and the
        // framebuffer that joins them.
        EXPECT_EQ(rec.liveObjectCount(), 3u);
    }
}

TEST_F(LoaderTest, RefusedRenderTargetsLeaveNothingBehind) {
    // An unsupported status is known only after the objects exist, so this refusal has to delete
    // them again and must not use up a texture slot.
    rec.framebufferStatus = GL_FRAMEBUFFER_UNSUPPORTED_EXT;
    EXPECT_EQ(dev->addRenderTarget(256, 256, Rgba8, false), -1);
    EXPECT_EQ(rec.liveObjectCount(), 0u);
    EXPECT_EQ(dev->textures.count, 0u);

    // The status is good again, so the refusals below come from the arguments or the switched-off
    // extension. They happen before any OpenGL call, which is why the record is cleared first.
    rec.framebufferStatus = GL_FRAMEBUFFER_COMPLETE_EXT;
    rec.clear();
    for (ImageFormat f : {Dxt1, Ati2, Rgb565, Mono16})
        EXPECT_EQ(dev->addRenderTarget(256, 256, f, false), -1);
    EXPECT_EQ(dev->addRenderTarget(0, 256, Rgba8, false), -1);
    GL_EXT_framebuffer_object = false;
    EXPECT_EQ(dev->addRenderTarget(256, 256, Rgba8, false), -1);
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(LoaderTest, CubeMapsUploadSixFacesAndDieWithThem) {
    TextureRecord r = {};
    r.type = TextureCube;
    // The loop variable is a reference to the pointer, so the assignment fills the record's six
    // slots and not a copy.
    for (Image *&face : r.images)
        face = mippedImage(4, 4);
    r.width = r.height = 4;
    r.depth = 1;
    r.format = Rgba8;
    // The record asks for no clamping, yet both directions are expected as GL_CLAMP_TO_EDGE: a
    // cube map is clamped whatever its flags say.
    r.clampS = r.clampT = false;
    // createTexture makes the OpenGL object and writes its name into the record; insertTexture
    // then stores the finished record and gives out the handle. The other order would store a
    // record with no object.
    ASSERT_TRUE(dev->createTexture(r));
    TextureHandle t = dev->insertTexture(r);
    Trace params = rec.trace("glTexParameteri");
    EXPECT_EQ(params[0], call("glTexParameteri",
                              {GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE}));
    EXPECT_EQ(params[1], call("glTexParameteri",
                              {GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE}));
    std::vector<double> targets;
    for (const GLCall &c : rec.calls)
        if (c.is("glTexImage2D") && c.arg(1) == 0)
            targets.push_back(c.arg(0));
    std::vector<double> faces;
    for (int f = 0; f < 6; f++)
        faces.push_back(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + f);
    EXPECT_EQ(targets, faces);
    // Each 4 × 4 face has three levels, 4, 2 and 1, which makes 18 uploads.
    EXPECT_EQ(rec.count("glTexImage2D"), 6u * 3u);
    EXPECT_EQ(rec.count("glTexParameteri"), 4u); // no anisotropy on cube maps
    dev->deleteTexture(t); // the sanitizer build checks that the six images go too
    // The slot stays readable after the deletion, and its pointers have to be null so that nothing
    // can use or free the images again.
    for (Image *face : dev->textures[unsigned(t)].images)
        EXPECT_EQ(face, nullptr);
}

TEST_F(LoaderTest, DeletingTexturesFreesTheirObjectsAndImages) {
    TextureHandle a = dev->addTexture(mippedImage(4, 4), 0);
    TextureHandle rt = dev->addRenderTarget(64, 64, Rgba8, false);
    ShaderHandle s =
        dev->loadShader(dir.write("s.shd", "[Vertex shader]V[Fragment shader]F").c_str(), nullptr);
    // One texture, three objects of the render target and three of the shader make 7. The recorder
    // and the device count separately and have to agree.
    EXPECT_EQ(rec.liveObjectCount(), 1u + 3u + 3u);
    EXPECT_EQ(dev->liveObjectCount(), 7);
    // The target is made current before it is deleted, to show that the deletion also resets
    // currentRenderTarget to -1 instead of leaving a handle to a dead framebuffer.
    dev->changeRenderTarget(rt);
    dev->deleteTexture(rt);
    EXPECT_EQ(dev->currentRenderTarget, -1);
    dev->deleteTexture(a);
    dev->deleteShader(s);
    EXPECT_EQ(rec.liveObjectCount(), 0u);
    EXPECT_EQ(dev->textures[0].images[0], nullptr);
}

TEST_F(LoaderTest, DeletingAFailedLoadsHandleOrOneNeverGivenDoesNothing) {
    TextureHandle a = dev->addTexture(mippedImage(4, 4), 0);
    TextureHandle missing = dev->loadTexture("missing.png", 0);
    ShaderHandle none = dev->loadShader("missing.shd", nullptr);
    ASSERT_EQ(missing, -1);
    ASSERT_EQ(none, -1);
    // Taken after the failed loads, so that only calls made by the deletions could change it.
    size_t calls = rec.calls.size();
    // Failed loads take no slot: the one texture has handle 0, so 1 is just past the end, 1000 far
    // past it, and the other two are negative.
    for (int handle : {-1, -7, 1, 1000}) {
        dev->deleteTexture(handle);
        dev->deleteShader(handle);
    }
    EXPECT_EQ(rec.calls.size(), calls);
    EXPECT_EQ(dev->liveObjectCount(), 1);
    dev->deleteTexture(a);
    EXPECT_EQ(dev->liveObjectCount(), 0);
}

// Drivers write positions in different styles, and each becomes file:line, with the column if
// there is one, then the severity in lower case and the message. The leading 0, the number of the
// source string, is dropped. A line in no known style is kept whole behind the file name.
TEST_F(LoaderTest, DriverLogLinesNameTheShaderFile) {
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"0:30(11): error: no function with name 'normalizex'",
         "a.shd:30:11: error: no function with name 'normalizex'"},
        {"0(30) : error C1008: undefined variable \"x\"",
         "a.shd:30: error C1008: undefined variable \"x\""},
        {"ERROR: 0:30: 'x' : undeclared identifier",
         "a.shd:30: error: 'x' : undeclared identifier"},
        {"WARNING: 0:7: extension not supported", "a.shd:7: warning: extension not supported"},
        {"Fragment shader error:", "a.shd: Fragment shader error:"},
        {"0:30 no column", "a.shd: 0:30 no column"},
        {"", "a.shd: "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shaderLogLine("a.shd", c.first), c.second);
}

TEST_F(LoaderTest, ReloadedShadersKeepTheirHandlesAndDefines) {
    std::string path = dir.write("blur.shd", "[Vertex shader]\nV1\n[Fragment shader]\nF1\n");
    ShaderHandle h = dev->loadShader(path.c_str(), "#define H\n");
    ShaderHandle v = dev->loadShader(path.c_str(), nullptr);
    ASSERT_EQ(h, 0);
    ASSERT_EQ(v, 1);
    // The first program has to be in use before the reload, since only then does deleting it
    // require unbinding.
    dev->setShader(h);
    dev->apply();
    // Clears the calls but not the object numbering, so sources() starts with the reload while new
    // objects go on from 7.
    rec.clear();

    dir.write("blur.shd", "[Vertex shader]\nV2\n[Fragment shader]\n\nF2\n");
    std::vector<std::string> lines;
    EXPECT_TRUE(dev->reloadShaderFile(path, lines));
    // One line is reported for the file, although two programs were rebuilt from it.
    EXPECT_EQ(lines, std::vector<std::string>{"Reloaded \"" + path + "\""});
    EXPECT_EQ(dev->shaders[0].program, 7u);
    EXPECT_EQ(dev->shaders[1].program, 10u);
    // Programs 7 and 10 with their shaders replace objects 1 to 6, which have to be gone. The
    // handles 0 and 1 still lead to the new programs.
    EXPECT_EQ(rec.liveObjects, (std::set<GLhandleARB>{7, 8, 9, 10, 11, 12}));
    // The first program sends sources 0 and 1 and the second 2 and 3, so 1 and 3 are the fragment
    // sources. Only the first carries the define, as each handle is rebuilt with its own.
    EXPECT_EQ(sources()[1], (std::vector<std::string>{HEADER, "#define H\n#line 2\n\n\nF2\n"}));
    EXPECT_EQ(sources()[3], (std::vector<std::string>{HEADER, "#line 2\n\n\nF2\n"}));
    // The program that was bound is gone: the next apply binds its successor.
    EXPECT_EQ(rec.trace("glUseProgramObjectARB"), Trace{call("glUseProgramObjectARB", {0})});
    dev->setShader(h);
    dev->apply();
    EXPECT_EQ(rec.trace("glUseProgramObjectARB").back(), call("glUseProgramObjectARB", {7}));
    EXPECT_EQ(errors(), std::vector<std::string>());
}

// A reload replaces either all programs of a file or none. Even when the first one builds, it has
// to be thrown away if the second fails, or the two handles would run different versions of the
// file.
TEST_F(LoaderTest, AFailedReloadKeepsEveryProgramOfTheFile) {
    std::string path = dir.write("blur.shd", "[Vertex shader]\nV1\n[Fragment shader]\nF1\n");
    ASSERT_EQ(dev->loadShader(path.c_str(), "#define H\n"), 0);
    ASSERT_EQ(dev->loadShader(path.c_str(), "#define V\n"), 1);
    // A reload passes its messages back through lines. This entry shows that the error log is
    // neither added to nor emptied on the way.
    addError("an earlier error");
    struct Case {
        const char *name;
        std::string contents; // empty: the file is gone
        std::function<void(GLRecorder &)> script;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"the second of two programs fails to compile",
         "[Vertex shader]\nV2\n[Fragment shader]\nF2\n",
         [](GLRecorder &r) {
             // Objects 7-9 rebuild the first program, 10-12 the second.
             r.objectParameters[{12, GL_OBJECT_COMPILE_STATUS_ARB}] = 0;
             r.infoLogs[12] = "0:4(3): error: 'x' undeclared\n";
         },
         {"%: Fragment shader error:", "%:4:3: error: 'x' undeclared"}},
        {"half written: no fragment section yet",
         "[Vertex shader]\nV2\n",
         nullptr,
         {"Shader file \"%\" has no [Fragment shader] section"}},
        {"deleted", "", nullptr, {"Couldn't load \"%\""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases may have used up numbers. Setting the next one back to 7 is what lets the
        // script name object 12, the fragment shader of the second program.
        rec.nextObject = 7;
        if (c.contents.empty())
            std::remove(path.c_str());
        else
            dir.write("blur.shd", c.contents);
        if (c.script)
            c.script(rec);
        std::vector<std::string> lines;
        EXPECT_FALSE(dev->reloadShaderFile(path, lines));
        std::vector<std::string> expected = {"Couldn't reload \"" + path +
                                             "\", the previous program stays:"};
        for (std::string line : c.lines) {
            // The placeholder is looked for in the whole line here, because in two of the messages
            // it stands between quotes and not at the start.
            size_t at = line.find('%');
            if (at != std::string::npos)
                line.replace(at, 1, path);
            expected.push_back(line);
        }
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(dev->shaders[0].program, 1u);
        EXPECT_EQ(dev->shaders[1].program, 4u);
        EXPECT_EQ(rec.liveObjects, (std::set<GLhandleARB>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(errors(), std::vector<std::string>{"an earlier error"});
        // The failed status of object 12 must not carry over into the next case.
        rec.objectParameters.clear();
    }
}

TEST_F(LoaderTest, ShaderFilesAreWatchedFromTheirLoad) {
    std::string watched = dir.write("a.shd", "[Vertex shader]\nV\n[Fragment shader]\nF\n");
    // b.shd is never loaded: its change is nobody's business.
    dir.write("b.shd", "[Vertex shader]\nV\n[Fragment shader]\nF\n");
    ASSERT_EQ(dev->loadShader(watched.c_str(), nullptr), 0);
    std::vector<std::string> lines;
    // A check that finds no change counts as a success and adds no line.
    EXPECT_TRUE(dev->reloadChangedShaders(lines));
    EXPECT_EQ(lines, std::vector<std::string>());

    dir.write("a.shd", "[Vertex shader]\nV2\n[Fragment shader]\nF2\n");
    dir.write("b.shd", "[Vertex shader]\nV2\n[Fragment shader]\nF2\n");
    // The fallback checks once a second at most.
    for (int i = 0; i < 30 && lines.empty(); i++) {
        dev->reloadChangedShaders(lines);
        if (lines.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(lines, std::vector<std::string>{"Reloaded \"" + watched + "\""});
}

TEST_F(LoaderTest, ReloadedTexturesKeepTheirHandles) {
    // ASSERT_TRUE leaves only this lambda when it fails, not the test around it.
    auto savePng = [&](int size, unsigned char fill) {
        Image image;
        unsigned char *pixels = new unsigned char[size_t(size * size * 3)];
        memset(pixels, fill, size_t(size * size * 3));
        image.setPixels(pixels, size, size, Rgb8, true, false);
        ASSERT_TRUE(image.savePNG(dir.file("t.png").c_str(), true));
    };
    savePng(8, 1);
    std::string png = dir.file("t.png");
    // Takes slot 0, so the loaded texture gets handle 1. It has no file behind it, and reloadAll
    // has to pass over it without a message.
    TextureHandle target = dev->addRenderTarget(16, 16, Rgba8, false);
    TextureHandle t = dev->loadTexture(png.c_str(), TF_NO_MIPMAPS);
    ASSERT_EQ(t, 1);
    dev->setTexture(0, t);
    dev->apply();
    // The number is copied because the reload changes the record in place; reading it afterwards
    // would give the new texture.
    GLuint before = dev->textures[1].glTexture;

    savePng(4, 2);
    std::vector<std::string> lines;
    EXPECT_TRUE(dev->reloadAll(lines));
    EXPECT_EQ(lines, std::vector<std::string>{"Reloaded \"" + png + "\""});
    EXPECT_NE(dev->textures[1].glTexture, before);
    EXPECT_EQ(dev->textures[1].width, 4);
    EXPECT_EQ(rec.liveTextures.count(before), 0u);
    // The render target's texture and the new one remain.
    EXPECT_EQ(rec.liveTextures.size(), 2u);
    // The handle does not change, so a cache still holding it could skip the next bind and leave
    // the deleted texture's number in use. Resetting the unit to -1 forces the bind checked below.
    EXPECT_EQ(dev->currentTextures[0], -1);
    dev->setTexture(0, t);
    dev->apply();
    EXPECT_EQ(rec.trace("glBindTexture").back(),
              call("glBindTexture", {GL_TEXTURE_2D, double(dev->textures[1].glTexture)}));

    dir.write("t.png", "not a png");
    lines.clear();
    GLuint kept = dev->textures[1].glTexture;
    // The file is there but cannot be decoded. The new image has to be read before the old texture
    // is given up, so the number and the width of 4 stay as they were, and the reason goes to
    // lines, not to the error log.
    EXPECT_FALSE(dev->reloadTexture(t, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"Couldn't reload \"" + png +
                                                   "\", the previous texture stays",
                                               png + ": Couldn't load \"" + png + "\""}));
    EXPECT_EQ(dev->textures[1].glTexture, kept);
    EXPECT_EQ(dev->textures[1].width, 4);
    EXPECT_EQ(errors(), std::vector<std::string>());
    EXPECT_TRUE(dev->textures[unsigned(target)].isRenderTarget);
}

} // namespace
