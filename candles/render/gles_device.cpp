// The render device on OpenGL ES 3.0: transforms as uniforms, geometry
// through buffers, built-in shaders for what the texture combiners did, and
// textures in the formats ES has.
#include <candles/render/render_device.h>

#include <candles/core/error_log.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace candles {

namespace {

// Attribute locations of the built-in inputs.
const GLuint LOCATION_POSITION = 0;
// These numbers are repeated as layout(location = N) in the shader texts below and serve as bit
// numbers in the mask of enableArrays, so a change here has to be made in those texts too.
const GLuint LOCATION_NORMAL = 1;
const GLuint LOCATION_COLOR = 2;
const GLuint LOCATION_TEXCOORD0 = 3;
// The highest location in use: enableArrays loops up to it, so a further input needs that loop
// bound moved as well.
const GLuint LOCATION_TEXCOORD1 = 4;

// Whatever is not a position, normal or colour counts as a texture coordinate, and a unit other
// than 0 lands on the second set. setAttributes filters out attributes outside the known range
// before it asks.
GLuint locationOf(const VertexAttribute &a) {
    switch (a.attribute) {
    case VERTEX_POSITION:
        return LOCATION_POSITION;
    case VERTEX_NORMAL:
        return LOCATION_NORMAL;
    case VERTEX_COLOR:
        return LOCATION_COLOR;
    default:
        return a.textureUnit == 0 ? LOCATION_TEXCOORD0 : LOCATION_TEXCOORD1;
    }
}

// The matrix carries the same name that translateShader gives to gl_ModelViewProjectionMatrix, so
// registerProgram and prepareDraw treat the built-in programs like translated ones. The #version
// line has to come first in the text.
const char BUILTIN_VERTEX[] = "#version 300 es\n"
                              "layout(location = 0) in vec4 position;\n"
                              "layout(location = 2) in vec4 color;\n"
                              "layout(location = 3) in vec4 texCoord;\n"
                              "uniform mat4 cd_ModelViewProjectionMatrix;\n"
                              "out vec4 vColor;\n"
                              "out vec2 vTexCoord;\n"
                              "void main() {\n"
                              "    vColor = color;\n"
                              "    vTexCoord = texCoord.xy;\n"
                              "    gl_Position = cd_ModelViewProjectionMatrix * position;\n"
                              "}\n";
// Drawn with when unit 0 holds no texture or a cube map. It takes vTexCoord without using it,
// because both fragment shaders share one vertex shader.
const char BUILTIN_COLOR[] = "#version 300 es\n"
                             "precision highp float;\n"
                             "in vec4 vColor;\n"
                             "in vec2 vTexCoord;\n"
                             "out vec4 fragColor;\n"
                             "void main() { fragColor = vColor; }\n";
// The combiners' default on unit 0: the texture modulates the colour.
const char BUILTIN_TEXTURED[] = "#version 300 es\n"
                                "precision highp float;\n"
                                "uniform sampler2D tex;\n"
                                "in vec4 vColor;\n"
                                "in vec2 vTexCoord;\n"
                                "out vec4 fragColor;\n"
                                "void main() { fragColor = vColor * texture(tex, vTexCoord); }\n";

// One row of the renaming table. A null declaration means that the name needs none or that
// translateShader writes one depending on the stage; vertexOnly keeps the attribute declarations
// out of fragment shaders.
struct BuiltinName {
    const char *desktop;
    const char *es;
    const char *declaration; // what the stage needs for it, or null
    bool vertexOnly;
};

// Desktop GLSL 1.10 names and what stands for them. Declarations are added
// only for the names a source uses, so unused inputs never have to link.
const BuiltinName BUILTINS[] = {
    {"gl_Vertex", "cd_Vertex", "layout(location = 0) in vec4 cd_Vertex;\n", true},
    {"gl_Normal", "cd_Normal", "layout(location = 1) in vec3 cd_Normal;\n", true},
    {"gl_Color", "cd_Color", "layout(location = 2) in vec4 cd_Color;\n", true},
    {"gl_MultiTexCoord0", "cd_MultiTexCoord0", "layout(location = 3) in vec4 cd_MultiTexCoord0;\n",
     true},
    {"gl_MultiTexCoord1", "cd_MultiTexCoord1", "layout(location = 4) in vec4 cd_MultiTexCoord1;\n",
     true},
    {"gl_ModelViewProjectionMatrix", "cd_ModelViewProjectionMatrix",
     "uniform mat4 cd_ModelViewProjectionMatrix;\n", false},
    {"gl_ModelViewMatrix", "cd_ModelViewMatrix", "uniform mat4 cd_ModelViewMatrix;\n", false},
    {"gl_ProjectionMatrix", "cd_ProjectionMatrix", "uniform mat4 cd_ProjectionMatrix;\n", false},
    {"gl_NormalMatrix", "cd_NormalMatrix", "uniform mat3 cd_NormalMatrix;\n", false},
    {"gl_FrontColor", "cd_FrontColor", nullptr, false},
    {"gl_TexCoord", "cd_TexCoord", nullptr, false},
    {"gl_FragColor", "cd_FragColor", nullptr, false},
    {"texture2D", "texture", nullptr, false},
    {"textureCube", "texture", nullptr, false},
    {"texture1D", "cd_texture1D", nullptr, false},
    {"sampler1D", "sampler2D", nullptr, false},
};

// Digits count too, so translateShader takes "gl_MultiTexCoord0" as one word and compares it
// whole; a longer name that merely begins with a table entry is left alone.
bool isIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Passes the driver's log to the error log whether or not the step succeeded, so warnings show up
// as well. Text beyond 4095 characters is cut off.
void shaderLog(GLuint object, bool program) {
    char log[4096];
    GLsizei length = 0;
    // Leaves an empty string to report if the query writes nothing, for instance on a GL error.
    log[0] = '\0';
    if (program)
        glGetProgramInfoLog(object, sizeof log, &length, log);
    else
        glGetShaderInfoLog(object, sizeof log, &length, log);
    log[sizeof log - 1] = '\0';
    addError(log);
}

// Gives the shader's name, or 0 after deleting a shader that failed, so callers have nothing to
// clean up for a 0.
GLuint compileES(GLenum stage, const char *source, const char *failure) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // The heading goes in before the log so that the driver's messages follow it.
    if (!compiled)
        addError(failure);
    shaderLog(shader, false);
    if (compiled)
        return shader;
    glDeleteShader(shader);
    return 0;
}

// The two shaders stay the caller's in both outcomes; a failed link deletes just the program. With
// a 0 for either shader the link fails and the result is 0.
GLuint linkES(GLuint vertex, GLuint fragment) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    shaderLog(program, true);
    if (linked)
        return program;
    glDeleteProgram(program);
    return 0;
}

// WebGL 2 has no texture swizzle: there one- and two-channel images are
// uploaded as RGBA, each texel spread as the swizzle would read it.
bool contextHasSwizzle() {
    // Needs a current context. A missing version string counts as having swizzle; one that
    // contains "WebGL" anywhere selects the RGBA path in createTexture.
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    return !version || !std::strstr(version, "WebGL");
}

// Intensity (swizzle 1) as I, I, I, I; intensity-alpha (2) as I, I, I, A;
// components of `size` bytes.
std::vector<unsigned char> spreadToRgba(const unsigned char *pixels, size_t texels, int swizzle,
                                        size_t size) {
    // The source is read as tightly packed rows. With one-byte components the intensity-alpha
    // texel (10, 200) becomes 10, 10, 10, 200, and the intensity texel 10 becomes 10, 10, 10, 10.
    std::vector<unsigned char> out(texels * 4 * size);
    // The swizzle code equals the number of source channels, so this is the size of a source
    // texel: a half-float intensity image has 1 * 2 = 2 bytes in and 8 bytes out per texel.
    size_t in = size_t(swizzle) * size;
    for (size_t t = 0; t < texels; t++) {
        const unsigned char *i = pixels + t * in;
        unsigned char *o = out.data() + t * 4 * size;
        for (int c = 0; c < 4; c++)
            std::memcpy(o + size_t(c) * size, swizzle == 2 && c == 3 ? i + size : i, size);
    }
    return out;
}

// Internal format, format and type of an uncompressed image on ES, and the
// swizzle that makes one- and two-channel images read as the desktop's
// intensity and luminance-alpha did.
bool esFormat(ImageFormat f, GLenum &internal, GLenum &format, GLenum &type, int &swizzle) {
    // Cleared first, so the three- and four-channel cases can leave it alone. When the result is
    // false the other outputs are not written and must not be read.
    swizzle = 0;
    switch (f) {
    case Intensity8:
        internal = GL_R8, format = GL_RED, type = GL_UNSIGNED_BYTE, swizzle = 1;
        return true;
    case IntensityAlpha8:
        internal = GL_RG8, format = GL_RG, type = GL_UNSIGNED_BYTE, swizzle = 2;
        return true;
    case Rgb8:
        internal = GL_RGB8, format = GL_RGB, type = GL_UNSIGNED_BYTE;
        return true;
    case Rgba8:
        internal = GL_RGBA8, format = GL_RGBA, type = GL_UNSIGNED_BYTE;
        return true;
    case Intensity16F:
        internal = GL_R16F, format = GL_RED, type = GL_HALF_FLOAT, swizzle = 1;
        return true;
    case Rgb16F:
        internal = GL_RGB16F, format = GL_RGB, type = GL_HALF_FLOAT;
        return true;
    case Rgba16F:
        internal = GL_RGBA16F, format = GL_RGBA, type = GL_HALF_FLOAT;
        return true;
    case Intensity32F:
        internal = GL_R32F, format = GL_RED, type = GL_FLOAT, swizzle = 1;
        return true;
    case Rgb32F:
        internal = GL_RGB32F, format = GL_RGB, type = GL_FLOAT;
        return true;
    case Rgba32F:
        internal = GL_RGBA32F, format = GL_RGBA, type = GL_FLOAT;
        return true;
    // Compressed formats end up here too, which is why createTexture asks isCompressedFormat first
    // and why createRenderTarget turns them down.
    default:
        return false; // 16-bit integer channels have no ES texture
    }
}

// A 0 tells createTexture that the image has to be decompressed even if the driver has the S3TC
// extension. Dxt1 goes up as the RGB variant, so it samples with an alpha of 1.
GLenum s3tcFormat(ImageFormat f) {
    switch (f) {
    case Dxt1:
        return GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
    case Dxt3:
        return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case Dxt5:
        return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    default:
        return 0;
    }
}

} // namespace

// One pass cuts the text into words and other characters, swaps the words found in BUILTINS and
// notes which were used; the declarations for those are then put in front of the body. Comments
// are not recognised, so a name inside one is swapped and declared as well. The text must not be
// null.
std::string GLESRenderDevice::translateShader(const char *text, bool fragment) {
    std::string body;
    bool used[sizeof BUILTINS / sizeof BUILTINS[0]] = {};
    const char *p = text;
    while (*p) {
        // "#line N" names the line after it N + 1 in GLSL 1.10 and N in
        // GLSL ES 3.00: one more keeps the file's numbers.
        if ((p == text || p[-1] == '\n') && std::strncmp(p, "#line ", 6) == 0) {
            char *end = nullptr;
            long line = std::strtol(p + 6, &end, 10);
            if (end != p + 6 && line >= 0 && line < 1000000000) {
                body += "#line " + std::to_string(line + 1);
                p = end;
                continue;
            }
        }
        if (!isIdentifierChar(*p)) {
            body += *p++;
            continue;
        }
        // The character at p belongs to a word here, so the word has at least one character and
        // the loop moves forward.
        const char *start = p;
        while (isIdentifierChar(*p))
            p++;
        std::string word(start, p);
        const char *replacement = nullptr;
        for (size_t i = 0; i < sizeof BUILTINS / sizeof BUILTINS[0]; i++) {
            if (word == BUILTINS[i].desktop) {
                replacement = BUILTINS[i].es;
                used[i] = true;
            }
        }
        // The table has already offered cd_Color for this word, which is a vertex input, so the
        // fragment stage overrides it.
        if (fragment && word == "gl_Color") {
            // In a fragment shader it is the interpolated front colour.
            replacement = "cd_FrontColor";
            // Marks the gl_FrontColor row as used, so that the matching "in" variable is declared
            // below even if the source names just gl_Color.
            for (size_t i = 0; i < sizeof BUILTINS / sizeof BUILTINS[0]; i++)
                used[i] = used[i] || std::strcmp(BUILTINS[i].desktop, "gl_FrontColor") == 0;
        }
        // The storage words depend on the stage: a varying leaves the vertex shader and enters the
        // fragment shader, while an attribute is an input.
        if (word == "varying")
            replacement = fragment ? "in" : "out";
        else if (word == "attribute")
            replacement = "in";
        body += replacement ? replacement : word;
    }
    // GLSL ES needs #version on the first line, and float has no default precision in its fragment
    // shaders. The two macros let sources use saturate and lerp. These lines shift the body's line
    // numbers until a #line in the source sets them again.
    std::string out = "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                      "#define saturate(x) clamp(x,0.0,1.0)\n#define lerp mix\n";
    // For the fragment text "gl_FragColor = gl_Color;" this adds "in vec4 cd_FrontColor;" and "out
    // vec4 cd_FragColor;" ahead of the body "cd_FragColor = cd_FrontColor;". The gl_Color row is
    // marked too, but its declaration is for vertex shaders and is skipped.
    for (size_t i = 0; i < sizeof BUILTINS / sizeof BUILTINS[0]; i++) {
        if (!used[i])
            continue;
        const BuiltinName &b = BUILTINS[i];
        if (b.declaration && (!b.vertexOnly || !fragment))
            out += b.declaration;
        // These declarations differ by stage or define a helper. The array size of cd_TexCoord has
        // to be the same in both stages for them to link. cd_texture1D samples the middle of the
        // single row, since createTexture stores one-dimensional images as N x 1.
        std::string name = b.desktop;
        if (name == "gl_FragColor")
            out += "out vec4 cd_FragColor;\n";
        else if (name == "gl_TexCoord")
            out += fragment ? "in vec4 cd_TexCoord[4];\n" : "out vec4 cd_TexCoord[4];\n";
        else if (name == "gl_FrontColor")
            out += fragment ? "in vec4 cd_FrontColor;\n" : "out vec4 cd_FrontColor;\n";
        else if (name == "texture1D")
            out += "vec4 cd_texture1D(sampler2D s, float x) { return texture(s, vec2(x, 0.5)); "
                   "}\n";
    }
    return out + body;
}

// Needs a current context, as it makes buffers and programs at once. matrixSerial starts at 1
// while registerProgram stores 0, so the first draw with a program sends its matrices.
GLESRenderDevice::GLESRenderDevice()
    : matrixSerial(1), immediateMode(0),
      streamBuffer(0), streamIndexBuffer(0), quadIndexBuffer(0), streamSize(0),
      streamIndexSize(0), quadIndexCount(0), programInUse(0), enabledArrays(0) {
    gles = true;
    projection = modelView = identity4();
    // White, texture coordinate (0, 0) and normal (0, 0, 1) are the initial current values of the
    // fixed pipeline, which callers of the immediate-style methods may count on.
    color[0] = color[1] = color[2] = color[3] = 1;
    currentTexCoord[0] = currentTexCoord[1] = 0;
    currentNormal[0] = currentNormal[1] = 0;
    currentNormal[2] = 1;
    // Preset to 1 in case the query leaves it unwritten; the clamp below then keeps the count
    // between 1 and MAX_TEXTURE_UNITS, the bound for the per-unit loops.
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    textureUnitCount = units > MAX_TEXTURE_UNITS ? MAX_TEXTURE_UNITS : units < 1 ? 1 : units;
    GLuint buffers[3] = {0, 0, 0};
    glGenBuffers(3, buffers);
    streamBuffer = buffers[0];
    streamIndexBuffer = buffers[1];
    quadIndexBuffer = buffers[2];
    // One vertex shader serves both programs. The shaders are kept beside the programs and deleted
    // in the destructor.
    builtinShaders[0] = compileES(GL_VERTEX_SHADER, BUILTIN_VERTEX, "Vertex shader error:\n");
    builtinShaders[1] = compileES(GL_FRAGMENT_SHADER, BUILTIN_COLOR, "Fragment shader error:\n");
    builtinShaders[2] = compileES(GL_FRAGMENT_SHADER, BUILTIN_TEXTURED, "Fragment shader error:\n");
    builtinPrograms[0] = linkES(builtinShaders[0], builtinShaders[1]);
    builtinPrograms[1] = linkES(builtinShaders[0], builtinShaders[2]);
    // A sampler uniform can be set only while its program is in use, hence the glUseProgram. The
    // colour program has no "tex", so its location is -1 and it is passed over.
    for (uint32_t program : builtinPrograms) {
        registerProgram(program);
        glUseProgram(program);
        GLint sampler = glGetUniformLocation(program, "tex");
        if (sampler >= 0)
            glUniform1i(sampler, 0);
    }
    // Brings GL back in line with programInUse, which is 0 at this point; otherwise a later
    // comparison against it would be wrong. The stream buffers are then bound as the resting state
    // that createBuffer returns to.
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndexBuffer);
}

// The context must still be current. This covers just the objects made in the constructor;
// programs from createShader are deleted by releaseShader. GL ignores a 0 in these delete calls.
GLESRenderDevice::~GLESRenderDevice() {
    GLuint buffers[3] = {streamBuffer, streamIndexBuffer, quadIndexBuffer};
    glDeleteBuffers(3, buffers);
    for (uint32_t program : builtinPrograms)
        glDeleteProgram(program);
    for (uint32_t shader : builtinShaders)
        if (shader)
            glDeleteShader(shader);
}

// The pointer leads into the programs list, so it must not be kept across registerProgram or
// releaseShader, which add and erase entries. Null means that the program was not registered.
GLESRenderDevice::ProgramInfo *GLESRenderDevice::programInfo(uint32_t program) {
    for (auto &p : programs)
        if (p.first == program)
            return &p.second;
    return nullptr;
}

void GLESRenderDevice::registerProgram(uint32_t program) {
    if (!program)
        return;
    ProgramInfo info;
    // A matrix that the program does not use gets location -1, and prepareDraw then spares the
    // work of computing and sending it.
    info.mvp = glGetUniformLocation(program, "cd_ModelViewProjectionMatrix");
    info.modelView = glGetUniformLocation(program, "cd_ModelViewMatrix");
    info.projection = glGetUniformLocation(program, "cd_ProjectionMatrix");
    info.normalMatrix = glGetUniformLocation(program, "cd_NormalMatrix");
    // Differs from the device's serial, which starts at 1 and counts up, so the new program counts
    // as stale at its first draw.
    info.matrixSerial = 0;
    programs.push_back({program, info});
}

bool GLESRenderDevice::createShader(ShaderRecord &record, const char *vertexText,
                                    const char *fragmentText) {
    // Cleared before the first check, so a record from a failed call holds zeros and no names of
    // deleted objects.
    record = ShaderRecord{0, 0, 0};
    if (!vertexText || !fragmentText)
        return false;
    std::string vertex = translateShader(vertexText, false);
    std::string fragment = translateShader(fragmentText, true);
    // Both stages are compiled even if the first one fails, so one attempt reports the errors of
    // both.
    GLuint vs = compileES(GL_VERTEX_SHADER, vertex.c_str(), "Vertex shader error:\n");
    GLuint fs = compileES(GL_FRAGMENT_SHADER, fragment.c_str(), "Fragment shader error:\n");
    GLuint program = vs && fs ? linkES(vs, fs) : 0;
    if (!program) {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return false;
    }
    record = ShaderRecord{program, vs, fs};
    registerProgram(program);
    return true;
}

void GLESRenderDevice::releaseShader(ShaderRecord &record) {
    // The entry has to go because GL may hand out the same program name again; programInfo would
    // then find the old uniform locations and serial first.
    for (size_t i = 0; i < programs.size(); i++) {
        if (programs[i].first == record.program) {
            programs.erase(programs.begin() + long(i));
            break;
        }
    }
    // A program in use is merely marked for deletion by GL, so it is taken out of use first.
    // Clearing programInUse also makes sure that a later program with the same name gets its
    // glUseProgram call.
    if (programInUse == record.program) {
        glUseProgram(0);
        programInUse = 0;
    }
    glDeleteShader(record.vertexShader);
    glDeleteShader(record.fragmentShader);
    glDeleteProgram(record.program);
}

void GLESRenderDevice::changeShader(ShaderHandle s) {
    if (s == currentShader)
        return;
    currentShader = s;
    // The built-in program is chosen at the draw, by the textures bound then.
    if (s < 0)
        return;
    // Compared with the program rather than the handle, because a negative handle leaves the old
    // program in use until a draw. Going from shader 3 to none and back without a draw therefore
    // costs no GL call.
    uint32_t program = shaders[unsigned(s)].program;
    if (program != programInUse) {
        glUseProgram(program);
        programInUse = program;
    }
}

// Sampler i of the selected list reads texture unit i. A name missing from the program is skipped
// without shifting the units of those after it. glUniform1i writes to the program in use, so
// changeShader must have run first.
void GLESRenderDevice::assignSamplers() {
    if (currentShader < 0)
        return;
    GLuint program = shaders[unsigned(currentShader)].program;
    for (int i = 0; i < selectedSamplerCount; i++) {
        GLint location = glGetUniformLocation(program, selectedSamplerNames[i]);
        if (location >= 0)
            glUniform1i(location, i);
    }
}

void GLESRenderDevice::changeTextureUnit(int unit) {
    if (unit == activeTextureUnit)
        return;
    // changeTexture and changeTextureCombine work on this unit, so it has to follow
    // glActiveTexture exactly.
    activeTextureUnit = unit;
    glActiveTexture(GL_TEXTURE0 + GLenum(unit));
}

// ES has no texture-environment bias; shaders that want one pass it to texture().
void GLESRenderDevice::setTextureLodBias(int, float) {}

void GLESRenderDevice::changeTexture(TextureHandle t) {
    int u = activeTextureUnit;
    TextureHandle c = currentTextures[u];
    if (t == c)
        return;
    // The handles differ and t means no texture, so c is taken to be a real handle whose record
    // tells which target to clear.
    if (t < 0) {
        glBindTexture(textures[unsigned(c)].type == TextureCube ? GL_TEXTURE_CUBE_MAP_ARB
                                                                : GL_TEXTURE_2D,
                      0);
    } else {
        // A texture unit has separate bindings for 2D and cube maps. When the type changes, the
        // old target is cleared first, or the previous texture would stay bound beside the new
        // one.
        const TextureRecord &next = textures[unsigned(t)];
        GLenum target = next.type == TextureCube ? GL_TEXTURE_CUBE_MAP_ARB : GL_TEXTURE_2D;
        if (c >= 0 && textures[unsigned(c)].type != next.type)
            glBindTexture(textures[unsigned(c)].type == TextureCube ? GL_TEXTURE_CUBE_MAP_ARB
                                                                    : GL_TEXTURE_2D,
                          0);
        glBindTexture(target, next.glTexture);
    }
    currentTextures[u] = t;
}

// The built-in programs always modulate the colour by unit 0's texture,
// which is what the modes a draw selects (the default) come to.
void GLESRenderDevice::changeTextureCombine(int colorMode, int alphaMode) {
    // Kept as state without any GL call, since the shaders do the combining here.
    currentColorModes[activeTextureUnit] = colorMode;
    currentAlphaModes[activeTextureUnit] = alphaMode;
}

namespace {

// Looks the name up again at each call and gives -1 while no shader is selected, which makes the
// setters below do nothing. The location belongs to the current shader's program, and glUniform
// calls write to the program in use, so both must be the same one; changeShader sees to that.
GLint esUniform(const RenderDevice &d, const char *name) {
    if (d.currentShader < 0)
        return -1;
    return glGetUniformLocation(d.shaders[unsigned(d.currentShader)].program, name);
}

} // namespace

void GLESRenderDevice::setShaderConstant1f(const char *name, float value) {
    GLint l = esUniform(*this, name);
    if (l >= 0)
        glUniform1f(l, value);
}

// The address of x is passed as the start of an array, here and in the setters below, so the
// vector types have to hold their components as consecutive floats.
void GLESRenderDevice::setShaderConstant2f(const char *name, const vec2 &value) {
    GLint l = esUniform(*this, name);
    if (l >= 0)
        glUniform2fv(l, 1, &value.x);
}

void GLESRenderDevice::setShaderConstant3f(const char *name, const vec3 &value) {
    GLint l = esUniform(*this, name);
    if (l >= 0)
        glUniform3fv(l, 1, &value.x);
}

void GLESRenderDevice::setShaderConstant4f(const char *name, const vec4 &value) {
    GLint l = esUniform(*this, name);
    if (l >= 0)
        glUniform4fv(l, 1, &value.x);
}

// Takes nine floats in row order; GL_TRUE has GL transpose them into its column order, which ES
// 3.0 allows.
void GLESRenderDevice::setShaderConstant3x3f(const char *name, const float *value) {
    GLint l = esUniform(*this, name);
    if (l >= 0)
        glUniformMatrix3fv(l, 1, GL_TRUE, value);
}

void GLESRenderDevice::setShaderConstant4x4f(const char *name, const mat4 &value) {
    GLint l = esUniform(*this, name);
    if (l >= 0)
        glUniformMatrix4fv(l, 1, GL_TRUE, value.m);
}

// The location of an array uniform's plain name is that of its first element, so the values fill
// elements 0 to count - 1. The elements must follow each other without padding.
void GLESRenderDevice::setShaderConstantArray3f(const char *name, const vec3 *values, int count) {
    GLint l = esUniform(*this, name);
    if (l >= 0)
        glUniform3fv(l, count, &values->x);
}

void GLESRenderDevice::setShaderConstantArray4f(const char *name, const vec4 *values, int count) {
    GLint l = esUniform(*this, name);
    if (l >= 0)
        glUniform4fv(l, count, &values->x);
}

void GLESRenderDevice::changeBlending(int src, int dst, int mode) {
    // A source factor of -1 stands for blending off, both as an argument and in currentSrcFactor;
    // dst and mode are ignored then.
    if (src == -1) {
        if (currentSrcFactor != -1) {
            glDisable(GL_BLEND);
            currentSrcFactor = -1;
        }
        return;
    }
    if (currentSrcFactor == -1)
        glEnable(GL_BLEND);
    // After blending was off currentSrcFactor is -1, so the factors are sent again on switching it
    // on. The equation below is resent only on a change, since GL keeps it while blending is
    // disabled.
    if (src != currentSrcFactor || dst != currentDstFactor) {
        currentSrcFactor = src;
        currentDstFactor = dst;
        glBlendFunc(GLenum(src), GLenum(dst));
    }
    if (mode != currentBlendMode) {
        currentBlendMode = mode;
        glBlendEquation(GLenum(mode));
    }
}

void GLESRenderDevice::changeRenderTarget(TextureHandle target) {
    if (target == currentRenderTarget)
        return;
    // Runs while the old target is still bound, ahead of the mipmap step and the switch.
    reset();
    apply();
    if (currentRenderTarget >= 0) {
        const TextureRecord &left = textures[unsigned(currentRenderTarget)];
        // Drawing changed just level 0 of the target being left, so its smaller levels are rebuilt
        // before it is sampled. The bind goes past currentTextures, hence the restoreBinding
        // afterwards.
        if (left.mipmapped) {
            glBindTexture(GL_TEXTURE_2D, left.glTexture);
            glGenerateMipmap(GL_TEXTURE_2D);
            restoreBinding(GL_TEXTURE_2D);
        }
    }
    if (target < 0) {
        // GL does not change the viewport along with the framebuffer, so each branch sets it to
        // the size of its target.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, backBufferWidth, backBufferHeight);
    } else {
        const TextureRecord &r = textures[unsigned(target)];
        glBindFramebuffer(GL_FRAMEBUFFER, r.glFramebuffer);
        glViewport(0, 0, r.width, r.height);
    }
    currentRenderTarget = target;
}

// Builds a colour texture, a framebuffer and a depth buffer of the same size. The record gets its
// GL names only after the framebuffer proved complete, so a false result leaves it as it was.
bool GLESRenderDevice::createRenderTarget(TextureRecord &record) {
    GLenum internal, format, type;
    int swizzle;
    if (!esFormat(record.format, internal, format, type, swizzle) || record.width < 1 ||
        record.height < 1)
        return false;
    GLuint texture = 0, framebuffer = 0, depth = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(GL_CLAMP_TO_EDGE));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(GL_CLAMP_TO_EDGE));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    GLint(record.nearest ? GL_NEAREST : GL_LINEAR));
    GLenum minFilter = record.mipmapped
                           ? (record.nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                           : (record.nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), record.width, record.height, 0, format, type,
                 nullptr);
    // Allocates the smaller levels right away; with a mipmap filter the texture would be
    // incomplete without them.
    if (record.mipmapped)
        glGenerateMipmap(GL_TEXTURE_2D);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, record.width, record.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // Asks about the framebuffer bound at this moment, so it has to come before the binding is put
    // back.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Returns to the target being drawn to, so a new target can be created in the middle of
    // rendering to another.
    glBindFramebuffer(GL_FRAMEBUFFER, currentRenderTarget >= 0
                                          ? textures[unsigned(currentRenderTarget)].glFramebuffer
                                          : 0);
    restoreBinding(GL_TEXTURE_2D);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &texture);
        return false;
    }
    record.glTexture = texture;
    record.glFramebuffer = framebuffer;
    record.glDepthBuffer = depth;
    return true;
}

// Works in two passes: the first checks and, where needed, decompresses each face before a GL
// object exists, so a false result leaves nothing to delete; the second uploads.
bool GLESRenderDevice::createTexture(TextureRecord &record) {
    if (record.type == Texture3D)
        return false;
    int faces = record.type == TextureCube ? 6 : 1;
    bool s3tc = GL_EXT_texture_compression_s3tc;
    for (int f = 0; f < faces; f++) {
        Image *img = record.images[f];
        if (!img || !img->pixels || img->width <= 0 || img->height <= 0 || img->levelCount < 1 ||
            img->levelCount > img->getFullLevelCount())
            return false;
        bool compressed = isCompressedFormat(img->format);
        // Decompression is skipped when the driver has the extension and the format has an S3TC
        // counterpart. Otherwise the image is decompressed, and the format is read afresh below
        // because it may no longer be a compressed one.
        if (compressed && !(s3tc && s3tcFormat(img->format)) && !img->decompress(true))
            return false;
        GLenum internal, format, type;
        int swizzle;
        if (!isCompressedFormat(img->format) &&
            !esFormat(img->format, internal, format, type, swizzle))
            return false;
    }
    // Read after the check pass, so the record holds the format as uploaded from and not the one
    // before decompression.
    record.format = record.images[0]->format;

    // One-dimensional textures are N x 1 two-dimensional ones.
    GLenum target = record.type == TextureCube ? GL_TEXTURE_CUBE_MAP_ARB : GL_TEXTURE_2D;
    GLuint name = 0;
    glGenTextures(1, &name);
    record.glTexture = name;
    glBindTexture(target, name);
    if (record.type == TextureCube) {
        glTexParameteri(target, GL_TEXTURE_WRAP_S, GLint(GL_CLAMP_TO_EDGE));
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GLint(GL_CLAMP_TO_EDGE));
    } else {
        // Cube maps clamp in both directions; others follow the record, except that a
        // one-dimensional texture clamps T because it is a single row high.
        glTexParameteri(target, GL_TEXTURE_WRAP_S,
                        GLint(record.clampS ? GL_CLAMP_TO_EDGE : GL_REPEAT));
        glTexParameteri(target, GL_TEXTURE_WRAP_T,
                        GLint(record.clampT || record.type == Texture1D ? GL_CLAMP_TO_EDGE
                                                                        : GL_REPEAT));
    }
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GLint(record.nearest ? GL_NEAREST : GL_LINEAR));
    int levels = record.images[0]->levelCount;
    // With more than one level the filter is trilinear even for a nearest texture; the nearest
    // flag then affects just magnification.
    GLenum minFilter = levels > 1       ? GL_LINEAR_MIPMAP_LINEAR
                       : record.nearest ? GL_NEAREST
                                        : GL_LINEAR;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    // Lets a short mipmap chain count as complete. A 256 x 256 image with 3 levels gets a maximum
    // of 2, although a full chain would have 9 levels.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, levels - 1);

    bool hasSwizzle = contextHasSwizzle();
    for (int f = 0; f < faces; f++) {
        Image *img = record.images[f];
        GLenum uploadTarget =
            record.type == TextureCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + GLenum(f) : target;
        GLenum internal = 0, format = 0, type = 0;
        int swizzle = 0;
        bool compressed = isCompressedFormat(img->format);
        if (!compressed)
            esFormat(img->format, internal, format, type, swizzle);
        // A compressed image leaves swizzle at 0, so it takes neither the spreading nor the
        // swizzle path.
        bool spread = swizzle && !hasSwizzle;
        size_t componentSize = type == GL_FLOAT ? 4 : type == GL_HALF_FLOAT ? 2 : 1;
        if (spread) {
            // The component type stays as it is and just the channel count grows to four: a
            // half-float intensity image goes up as GL_RGBA16F with GL_HALF_FLOAT.
            format = GL_RGBA;
            internal = type == GL_FLOAT ? GL_RGBA32F : type == GL_HALF_FLOAT ? GL_RGBA16F : GL_RGBA8;
        }
        // Swizzle belongs to the whole texture, not to a face, so setting it at the first face is
        // enough.
        if (f == 0 && swizzle && !spread) {
            // Intensity is red everywhere; luminance-alpha keeps its alpha in green.
            glTexParameteri(target, GL_TEXTURE_SWIZZLE_G, GLint(GL_RED));
            glTexParameteri(target, GL_TEXTURE_SWIZZLE_B, GLint(GL_RED));
            glTexParameteri(target, GL_TEXTURE_SWIZZLE_A, GLint(swizzle == 1 ? GL_RED : GL_GREEN));
        }
        // The loop ends at the first level for which getPixels gives null.
        for (int level = 0; unsigned char *pixels = img->getPixels(level); level++) {
            int w = img->getWidth(level);
            int h = record.type == Texture1D ? 1 : img->getHeight(level);
            // The spread copy is a temporary that lives until glTexImage2D returns, and GL has
            // taken its own copy of the texels by then.
            if (compressed)
                glCompressedTexImage2D(uploadTarget, level, s3tcFormat(img->format), w, h, 0,
                                       img->getDataSize(level, 1, None), pixels);
            else if (spread)
                glTexImage2D(uploadTarget, level, GLint(internal), w, h, 0, format, type,
                             spreadToRgba(pixels, size_t(w) * size_t(h), swizzle, componentSize)
                                 .data());
            else
                glTexImage2D(uploadTarget, level, GLint(internal), w, h, 0, format, type, pixels);
        }
    }
    // The upload bound the new texture behind the back of currentTextures, so the unit's tracked
    // binding is put back.
    restoreBinding(target);
    return true;
}

void GLESRenderDevice::releaseTexture(TextureRecord &record) {
    // Render targets own a framebuffer and a depth buffer besides the texture, as made in
    // createRenderTarget.
    if (record.isRenderTarget) {
        glDeleteFramebuffers(1, &record.glFramebuffer);
        glDeleteRenderbuffers(1, &record.glDepthBuffer);
        record.glFramebuffer = record.glDepthBuffer = 0;
    }
    glDeleteTextures(1, &record.glTexture);
}

// Clears both targets of each unit with direct GL calls, so currentTextures is not updated here.
// The last unit is left active.
void GLESRenderDevice::unbindAllTextures() {
    for (int u = 0; u < textureUnitCount; u++) {
        changeTextureUnit(u);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, 0);
    }
}

void GLESRenderDevice::setMatrices(const mat4 &p, const mat4 &mv) {
    projection = p;
    modelView = mv;
    // Saved matrices belong to the old model view, so they are dropped; a popTransform after this
    // finds an empty stack and changes nothing.
    transformStack.clear();
    // Makes the matrices in each registered program stale, and prepareDraw sends them again when
    // one is next used.
    matrixSerial++;
}

void GLESRenderDevice::setOverlayMatrices() {
    // x from 0..1 to -1..1, y from 0..1 downwards to 1..-1.
    mat4 p = identity4();
    // Works out as x' = 2x - 1 and y' = 1 - 2y, so the point (0.25, 0.25) goes to (-0.5, 0.5).
    // Negating z matches an orthographic projection with the range -1 to 1.
    p(0, 0) = 2;
    p(0, 3) = -1;
    p(1, 1) = -2;
    p(1, 3) = 1;
    p(2, 2) = -1;
    setMatrices(p, identity4());
}

void GLESRenderDevice::setIdentityMatrices() { setMatrices(identity4(), identity4()); }

void GLESRenderDevice::pushTransform(const vec3 &t, float scale) {
    transformStack.push_back(modelView);
    mat4 m = identity4();
    m(0, 0) = m(1, 1) = m(2, 2) = scale;
    m(0, 3) = t.x;
    m(1, 3) = t.y;
    m(2, 3) = t.z;
    // The new matrix stands on the right, so a vertex is scaled, then moved, then put through the
    // earlier model view. With scale 2 and t.x = 5, x = 3 becomes 11 before that earlier matrix.
    modelView = modelView * m;
    matrixSerial++;
}

void GLESRenderDevice::popTransform() {
    // A pop without a matching push is ignored.
    if (transformStack.empty())
        return;
    modelView = transformStack.back();
    transformStack.pop_back();
    // Counts up although an earlier matrix returns, because a program drawn with in between still
    // holds the pushed one.
    matrixSerial++;
}

void GLESRenderDevice::setColor(float r, float g, float b) { setColor(r, g, b, 1); }

// Makes no GL call. vertex() copies the colour into its vertex, and enableArrays hands it to
// meshes without a colour array, so it has to be set before either.
void GLESRenderDevice::setColor(float r, float g, float b, float a) {
    color[0] = r;
    color[1] = g;
    color[2] = b;
    color[3] = a;
}

void GLESRenderDevice::beginPrimitives(GLenum mode) {
    immediateMode = mode;
    immediate.clear();
}

void GLESRenderDevice::texCoord(float s, float t) {
    currentTexCoord[0] = s;
    currentTexCoord[1] = t;
}

void GLESRenderDevice::normal(float x, float y, float z) {
    currentNormal[0] = x;
    currentNormal[1] = y;
    currentNormal[2] = z;
}

void GLESRenderDevice::vertex(float x, float y) { vertex(x, y, 0); }

// Copies the current texture coordinate, colour and normal, so they must be set before the vertex
// they belong to. The order of the values has to match the offsets in endPrimitives.
void GLESRenderDevice::vertex(float x, float y, float z) {
    immediate.push_back(ImmediateVertex{x, y, z, currentTexCoord[0], currentTexCoord[1], color[0],
                                        color[1], color[2], color[3], currentNormal[0],
                                        currentNormal[1], currentNormal[2]});
}

void GLESRenderDevice::endPrimitives() {
    if (immediate.empty())
        return;
    // Offsets in bytes into ImmediateVertex: 3 position floats end at 12, 2 texture coordinates at
    // 20, 4 colour values at 36, and the normal fills the rest up to 48.
    static const VertexAttribute layout[4] = {
        {VERTEX_POSITION, 3, GL_FLOAT, 0, 0},
        {VERTEX_TEXCOORD, 2, GL_FLOAT, 12, 0},
        {VERTEX_COLOR, 4, GL_FLOAT, 20, 0},
        {VERTEX_NORMAL, 3, GL_FLOAT, 36, 0},
    };
    // Zeroed, so there is no vertex buffer and no index: drawMesh streams the vertices, and
    // GL_QUADS is turned into triangles like for any other mesh.
    Mesh m{};
    m.mode = immediateMode;
    m.attributes = layout;
    m.attributeCount = 4;
    m.stride = sizeof(ImmediateVertex);
    m.vertices = immediate.data();
    m.vertexCount = int(immediate.size());
    drawMesh(m);
    immediate.clear();
}

uint32_t GLESRenderDevice::createBuffer(bool indices, const void *data, size_t size) {
    GLenum target = indices ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, GLsizeiptr(size), data, GL_STATIC_DRAW);
    // Puts the stream buffer back as the resting binding, so the new buffer is not left open to
    // later calls on this target.
    glBindBuffer(target, indices ? streamIndexBuffer : streamBuffer);
    return buffer;
}

// Has to run before each draw: it settles the program, then brings that program's matrices up to
// date. Uniforms belong to a program, so each one remembers the serial it was last given.
void GLESRenderDevice::prepareDraw() {
    uint32_t program;
    if (currentShader >= 0) {
        program = shaders[unsigned(currentShader)].program;
    } else {
        // A cube map on unit 0 cannot feed the textured program's sampler2D, so it gets the plain
        // colour program.
        TextureHandle t = currentTextures[0];
        program = builtinPrograms[t >= 0 && textures[unsigned(t)].type != TextureCube ? 1 : 0];
    }
    if (program != programInUse) {
        glUseProgram(program);
        programInUse = program;
    }
    ProgramInfo *info = programInfo(program);
    if (!info || info->matrixSerial == matrixSerial)
        return;
    info->matrixSerial = matrixSerial;
    if (info->mvp >= 0) {
        // The matrices are row-major and act on column vectors, so the projection stands on the
        // left and GL_TRUE transposes on upload.
        mat4 mvp = projection * modelView;
        glUniformMatrix4fv(info->mvp, 1, GL_TRUE, mvp.m);
    }
    if (info->modelView >= 0)
        glUniformMatrix4fv(info->modelView, 1, GL_TRUE, modelView.m);
    if (info->projection >= 0)
        glUniformMatrix4fv(info->projection, 1, GL_TRUE, projection.m);
    if (info->normalMatrix >= 0) {
        // The inverse transpose of the upper 3 x 3, by cofactors.
        const mat4 &m = modelView;
        float a = m(0, 0), b = m(0, 1), c = m(0, 2), d = m(1, 0), e = m(1, 1), f = m(1, 2),
              g = m(2, 0), h = m(2, 1), i = m(2, 2);
        // Cofactors divided by the determinant give the inverse transpose directly. For a uniform
        // scale of 2 the diagonal cofactors are 4 and the determinant is 8, which leaves 0.5 on
        // the diagonal.
        float co[9] = {e * i - f * h, f * g - d * i, d * h - e * g,
                       c * h - b * i, a * i - c * g, b * g - a * h,
                       b * f - c * e, c * d - a * f, a * e - b * d};
        float det = a * co[0] + b * co[1] + c * co[2];
        // A singular matrix, such as a scale of 0, gives a zero normal matrix instead of a
        // division by zero.
        float inv = det != 0 ? 1 / det : 0;
        for (float &v : co)
            v *= inv;
        glUniformMatrix3fv(info->normalMatrix, 1, GL_TRUE, co);
    }
}

// Bit l of the mask stands for location l, and GL is called only where it differs from
// enabledArrays. Going from 13 (position, colour, first texture coordinate) to 3 (position,
// normal) enables 1 and disables 2 and 3.
void GLESRenderDevice::enableArrays(unsigned mask) {
    for (GLuint l = 0; l <= LOCATION_TEXCOORD1; l++) {
        unsigned bit = 1u << l;
        if ((mask & bit) && !(enabledArrays & bit))
            glEnableVertexAttribArray(l);
        else if (!(mask & bit) && (enabledArrays & bit))
            glDisableVertexAttribArray(l);
    }
    enabledArrays = mask;
    // What the disabled inputs read, as the fixed pipeline's current values.
    if (!(mask & (1u << LOCATION_COLOR)))
        glVertexAttrib4f(LOCATION_COLOR, color[0], color[1], color[2], color[3]);
}

void GLESRenderDevice::uploadStream(bool indices, const void *data, size_t size) {
    GLenum target = indices ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    size_t &capacity = indices ? streamIndexSize : streamSize;
    // The buffer stays bound on return, and the callers depend on it: the attribute and index
    // offsets that follow are relative to it.
    glBindBuffer(target, indices ? streamIndexBuffer : streamBuffer);
    // A fresh store each time, so the driver need not wait for the last draw.
    if (size > capacity)
        capacity = size < 65536 ? 65536 : size * 2;
    // The whole capacity is allocated anew even for a small upload. A first upload of 100 bytes
    // makes a store of 65536; one of 70000 bytes then raises it to 140000.
    glBufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, GLsizeiptr(size), data);
}

// glVertexAttribPointer ties each attribute to the array buffer bound at that moment, so the
// vertex buffer must be bound before this call. With a null base the pointers are plain byte
// offsets into it.
void GLESRenderDevice::setAttributes(const Mesh &m, const unsigned char *base) {
    unsigned mask = 0;
    for (int j = 0; j < m.attributeCount; j++) {
        const VertexAttribute &a = m.attributes[j];
        if (a.attribute < VERTEX_POSITION || a.attribute > VERTEX_COLOR)
            continue;
        GLuint l = locationOf(a);
        mask |= 1u << l;
        // A normal is read as three components whatever the mesh says, to suit the vec3 input.
        int components = a.attribute == VERTEX_NORMAL ? 3 : a.components;
        // Integer colours and normals are scaled to the unit range, so an unsigned byte of 255
        // reads as 1.0. Positions and texture coordinates keep their values.
        GLboolean normalized = a.type != GL_FLOAT && a.attribute != VERTEX_POSITION &&
                               a.attribute != VERTEX_TEXCOORD;
        glVertexAttribPointer(l, components, a.type, normalized, GLsizei(m.stride),
                              base + a.offset);
    }
    enableArrays(mask);
}

// quadIndexCount counts quads, not indices. The buffer grows with room to spare: 1500 quads make
// it 3000 quads or 18000 indices, and smaller draws use the front part.
void GLESRenderDevice::ensureQuadIndices(int quads) {
    if (quads <= quadIndexCount)
        return;
    int n = quads < 1024 ? 1024 : quads * 2;
    std::vector<uint32_t> indices(size_t(n) * 6);
    for (int q = 0; q < n; q++) {
        uint32_t v = uint32_t(q) * 4;
        uint32_t *i = &indices[size_t(q) * 6];
        // Quad 1 begins at vertex 4 and gives 4 5 6 and 4 6 7.
        i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(),
                 GL_STATIC_DRAW);
    quadIndexCount = n;
}

void GLESRenderDevice::drawElementsOrArrays(const Mesh &m) {
    if (m.mode != GL_QUADS) {
        if (m.indexCount == 0) {
            glDrawArrays(m.mode, 0, m.vertexCount);
            return;
        }
        // Any index size other than 2 is taken as 32-bit.
        GLenum type = m.indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
        if (m.indexBuffer) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
        } else {
            uploadStream(true, m.indices, size_t(m.indexCount) * size_t(m.indexSize));
        }
        glDrawElements(m.mode, m.indexCount, type, nullptr);
        return;
    }
    // Quads as two triangles each: 0 1 2 and 0 2 3.
    if (m.indexCount == 0) {
        // Left-over vertices are dropped: 10 vertices make 2 quads.
        int quads = m.vertexCount / 4;
        if (quads == 0)
            return;
        ensureQuadIndices(quads);
        // Needed even after ensureQuadIndices, which returns without binding when the buffer is
        // already large enough.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
        return;
    }
    if (!m.indices)
        return; // quads from an index buffer are not kept in memory to convert
    // The indices are widened to 32 bits whatever their size, so one draw call serves both. A quad
    // 7 8 9 10 becomes 7 8 9 and 7 9 10.
    int quads = m.indexCount / 4;
    std::vector<uint32_t> triangles(size_t(quads) * 6);
    for (int q = 0; q < quads; q++) {
        uint32_t v[4];
        for (int k = 0; k < 4; k++)
            v[k] = m.indexSize == 2
                       ? static_cast<const uint16_t *>(m.indices)[q * 4 + k]
                       : static_cast<const uint32_t *>(m.indices)[q * 4 + k];
        uint32_t *t = &triangles[size_t(q) * 6];
        t[0] = v[0], t[1] = v[1], t[2] = v[2], t[3] = v[0], t[4] = v[2], t[5] = v[3];
    }
    uploadStream(true, triangles.data(), triangles.size() * 4);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
}

// The vertex data must be bound before setAttributes, and the attributes set before the draw. A
// mesh with a vertex buffer needs no vertices in memory; one with neither draws nothing.
void GLESRenderDevice::drawMesh(const Mesh &m) {
    prepareDraw();
    if (m.vertexBuffer) {
        glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    } else {
        if (!m.vertices || m.vertexCount <= 0)
            return;
        uploadStream(false, m.vertices, size_t(m.vertexCount) * m.stride);
    }
    setAttributes(m, nullptr);
    drawElementsOrArrays(m);
}

// Draws the mesh once per translation, each relative to the current model view. The vertices are
// uploaded and the attributes set once, and only the matrices change between copies.
void GLESRenderDevice::drawMeshAt(const Mesh &m, const vec3 *translations, int count) {
    if (count <= 0 || (!m.vertexBuffer && (!m.vertices || m.vertexCount <= 0)))
        return;
    prepareDraw();
    if (m.vertexBuffer)
        glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    else
        uploadStream(false, m.vertices, size_t(m.vertexCount) * m.stride);
    setAttributes(m, nullptr);
    for (int i = 0; i < count; i++) {
        pushTransform(translations[i], 1);
        // pushTransform raised the serial, so this sends the new matrices; without it the copies
        // would be drawn at the same place.
        prepareDraw();
        drawElementsOrArrays(m);
        popTransform();
    }
}

void GLESRenderDevice::setBlendColor(float r, float g, float b, float a) {
    glBlendColor(r, g, b, a);
}

// Reads from the bound framebuffer starting at its lower left corner, so the bottom row comes
// first. The caller provides width * height * 3 bytes, and the rows are packed without padding.
void GLESRenderDevice::readPixels(int width, int height, unsigned char *rgb) {
    // ES reads RGBA: read whole pixels, then keep three bytes of each.
    std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; i++) {
        // Pixel 2, for example, moves from bytes 8 to 10 of the RGBA copy to bytes 6 to 8 of the
        // result; its alpha at byte 11 is dropped.
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
}

} // namespace candles
