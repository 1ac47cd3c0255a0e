// The render device: texture and shader tables handed out as integer
// handles, and the two-sided state cache (what the next draw selects, what
// OpenGL has now) that apply reconciles. GLRenderDevice is the OpenGL
// implementation; render targets are frame-buffer objects.
#pragma once

#include <candles/core/array.h>
#include <candles/core/file_watcher.h>
#include <candles/core/string.h>
#include <candles/core/vec.h>
#include <candles/image/image.h>
#include <candles/render/gl_api.h>

#include <cstdint>
#include <string>
#include <vector>

namespace candles {

typedef int TextureHandle;
typedef int ShaderHandle;

// Blend factors, equations and depth functions carry their OpenGL values.
const int BLEND_ZERO = GL_ZERO;
const int BLEND_ONE = GL_ONE;
const int BLEND_SRC_COLOR = GL_SRC_COLOR;
const int BLEND_ONE_MINUS_SRC_COLOR = GL_ONE_MINUS_SRC_COLOR;
const int BLEND_DST_COLOR = GL_DST_COLOR;
const int BLEND_ONE_MINUS_DST_COLOR = GL_ONE_MINUS_DST_COLOR;
const int BLEND_SRC_ALPHA = GL_SRC_ALPHA;
const int BLEND_ONE_MINUS_SRC_ALPHA = GL_ONE_MINUS_SRC_ALPHA;
const int BLEND_DST_ALPHA = GL_DST_ALPHA;
const int BLEND_ONE_MINUS_DST_ALPHA = GL_ONE_MINUS_DST_ALPHA;
const int BLEND_SRC_ALPHA_SATURATE = GL_SRC_ALPHA_SATURATE;

const int EQUATION_ADD = GL_FUNC_ADD;
const int EQUATION_SUBTRACT = GL_FUNC_SUBTRACT;
const int EQUATION_REVERSE_SUBTRACT = GL_FUNC_REVERSE_SUBTRACT;
const int EQUATION_MIN = GL_MIN;
const int EQUATION_MAX = GL_MAX;

const int DEPTH_NEVER = GL_NEVER;
const int DEPTH_LESS = GL_LESS;
const int DEPTH_EQUAL = GL_EQUAL;
const int DEPTH_LEQUAL = GL_LEQUAL;
const int DEPTH_GREATER = GL_GREATER;
const int DEPTH_NOTEQUAL = GL_NOTEQUAL;
const int DEPTH_GEQUAL = GL_GEQUAL;
const int DEPTH_ALWAYS = GL_ALWAYS;

// Write mask bits.
const int MASK_DEPTH = 1;
const int MASK_RED = 2;
const int MASK_GREEN = 4;
const int MASK_BLUE = 8;
const int MASK_ALPHA = 16;
const int MASK_ALL = 31;

// Texture flags; 0 is a repeating, trilinear, fully mipmapped 2D texture.
const unsigned TF_NORMAL_MAP = 0x1;
const unsigned TF_NORMAL_HEIGHT = 0x2;
const unsigned TF_NO_MIPMAPS = 0x4;
const unsigned TF_NEAREST = 0x8;
const unsigned TF_NO_ANISOTROPY = 0x10;
const unsigned TF_CLAMP_S = 0x100;
const unsigned TF_CLAMP_T = 0x200;
const unsigned TF_1D = 0x800;

const int MAX_TEXTURE_UNITS = 16;

enum TextureType : int32_t {
    Texture2D = 0,
    TextureCube = 1,
    Texture3D = 2,
    Texture1D = 3,
};

// The OpenGL target of a texture type.
GLenum textureTarget(TextureType type);

struct TextureRecord {
    uint32_t glTexture; // 0 marks a free slot
    TextureType type;
    int32_t width, height;
    int32_t depth; // always 1
    ImageFormat format;
    Image *images[6]; // owned; [0] for 1D and 2D, the six faces +X, -X, +Y, -Y, +Z, -Z of a cube
    int32_t anisotropy;
    bool clampS, clampT;
    bool mipmapped;
    bool nearest;
    bool isRenderTarget;
    // Render targets: the frame buffer and its 24-bit depth renderbuffer.
    uint32_t glFramebuffer;
    uint32_t glDepthBuffer;
};

// Vertex attributes of drawn geometry (the model file's numbering).
const int VERTEX_POSITION = 0;
const int VERTEX_NORMAL = 1;
const int VERTEX_TEXCOORD = 2;
const int VERTEX_COLOR = 3;

struct VertexAttribute {
    int attribute; // VERTEX_*
    int components;
    GLenum type;     // GL_FLOAT, or GL_UNSIGNED_BYTE (read as 0..1 for colours and normals)
    unsigned offset; // bytes from the start of a vertex
    int textureUnit; // texture coordinates: the unit they are for
};

// Vertices to draw, from a buffer of createBuffer or from client memory,
// and their indices (16 or 32 bits) when they have any.
struct Mesh {
    GLenum mode; // GL_TRIANGLES, GL_QUADS, GL_TRIANGLE_STRIP, GL_LINES, GL_POINTS
    const VertexAttribute *attributes;
    int attributeCount;
    unsigned stride;
    const void *vertices;  // client copy; used when vertexBuffer is 0
    uint32_t vertexBuffer; // 0: none
    int vertexCount;
    const void *indices; // client copy; used when indexBuffer is 0
    uint32_t indexBuffer;
    int indexCount; // 0: the vertices in order
    int indexSize;  // 2 or 4
};

struct ShaderRecord {
    uint32_t program; // 0 marks a free slot
    uint32_t vertexShader;
    uint32_t fragmentShader;
};

// Where a loaded shader or texture came from, so it can be read again.
struct ShaderFile {
    std::string fileName; // empty for a shader that no file made
    std::string defines;
    bool hasDefines;
};
struct TextureFile {
    std::string fileName; // empty for render targets and added images
    unsigned flags;
};

class RenderDevice {
public:
    Array<TextureRecord> textures;
    int textureUnitCount;
    int activeTextureUnit;
    int maxAnisotropy;
    TextureHandle selectedTextures[MAX_TEXTURE_UNITS];
    TextureHandle currentTextures[MAX_TEXTURE_UNITS];
    int selectedColorModes[MAX_TEXTURE_UNITS], currentColorModes[MAX_TEXTURE_UNITS];
    int selectedAlphaModes[MAX_TEXTURE_UNITS], currentAlphaModes[MAX_TEXTURE_UNITS];
    const char *selectedSamplerNames[MAX_TEXTURE_UNITS];
    int selectedSamplerCount;
    Array<ShaderRecord> shaders;
    ShaderHandle currentShader, selectedShader;
    TextureHandle currentRenderTarget;
    int currentSrcFactor, selectedSrcFactor;
    int currentDstFactor, selectedDstFactor;
    int currentBlendMode, selectedBlendMode;
    int currentDepthFunc, selectedDepthFunc;
    int currentMask, selectedMask;
    bool rgbOrder;
    // OpenGL ES 3.0 (WebGL 2) underneath instead of desktop OpenGL.
    bool gles;
    // The window's client size, the viewport of changeRenderTarget(-1); the
    // application keeps it as the window is sized.
    int backBufferWidth, backBufferHeight;
    // By handle, as long as the tables.
    std::vector<ShaderFile> shaderFiles;
    std::vector<TextureFile> textureFiles;
    // Shader files are watched from the first loadShader on; clear this
    // before loading to leave them alone.
    bool watchShaderFiles;
    FileWatcher *shaderWatcher; // owned

    RenderDevice();

    // Virtual operations, in their fixed order.
    virtual bool createRenderTarget(TextureRecord &record) = 0;
    virtual bool createTexture(TextureRecord &record) = 0;
    virtual void releaseTexture(TextureRecord &record) = 0;
    virtual void unbindAllTextures() = 0;
    virtual bool createShader(ShaderRecord &record, const char *vertexText,
                              const char *fragmentText) = 0;
    virtual void releaseShader(ShaderRecord &record) = 0;
    virtual ~RenderDevice();
    virtual void setDefaultState() = 0;
    virtual void changeRenderTarget(TextureHandle target) = 0;
    virtual void changeToBackBuffer() = 0;
    virtual void assignSamplers() = 0;
    virtual void changeTextureUnit(int unit) = 0;
    virtual void setTextureLodBias(int unit, float bias) = 0;
    virtual void changeTexture(TextureHandle texture) = 0;
    virtual void changeTextureCombine(int colorMode, int alphaMode) = 0;
    virtual void changeShader(ShaderHandle shader) = 0;
    virtual void setShaderConstant1f(const char *name, float value) = 0;
    virtual void setShaderConstant2f(const char *name, const vec2 &value) = 0;
    virtual void setShaderConstant3f(const char *name, const vec3 &value) = 0;
    virtual void setShaderConstant4f(const char *name, const vec4 &value) = 0;
    virtual void setShaderConstant3x3f(const char *name, const float *value) = 0;
    virtual void setShaderConstant4x4f(const char *name, const mat4 &value) = 0;
    virtual void setShaderConstantArray3f(const char *name, const vec3 *values, int count) = 0;
    virtual void setShaderConstantArray4f(const char *name, const vec4 *values, int count) = 0;
    virtual void changeBlending(int srcFactor, int dstFactor, int mode) = 0;
    virtual void changeDepthFunc(int depthFunc) = 0;
    virtual void changeMask(int mask) = 0;
    virtual void setVSync(bool on) = 0;
    virtual void applyAnisotropy(TextureHandle texture) = 0;

    // Transforms: projection and model-view (row order, as mat4 keeps them)
    // for the draws that follow. setOverlayMatrices gives overlay
    // coordinates, (0, 0) top left and (1, 1) bottom right; the model-view
    // transform can be moved and scaled for one draw between push and pop.
    virtual void setMatrices(const mat4 &projection, const mat4 &modelView) = 0;
    virtual void setOverlayMatrices() = 0;
    virtual void setIdentityMatrices() = 0;
    virtual void pushTransform(const vec3 &translation, float scale) = 0;
    virtual void popTransform() = 0;
    // The colour of vertices that bring none of their own; it stays.
    virtual void setColor(float r, float g, float b) = 0;
    virtual void setColor(float r, float g, float b, float a) = 0;
    // Immediate geometry: beginPrimitives, then per vertex its texture
    // coordinates, normal and colour before its position, then endPrimitives.
    virtual void beginPrimitives(GLenum mode) = 0;
    virtual void texCoord(float s, float t) = 0;
    virtual void normal(float x, float y, float z) = 0;
    virtual void vertex(float x, float y) = 0;
    virtual void vertex(float x, float y, float z) = 0;
    virtual void endPrimitives() = 0;
    // A static vertex (or index) buffer with a copy of data; 0 when none can be made.
    virtual uint32_t createBuffer(bool indices, const void *data, size_t size) = 0;
    virtual void drawMesh(const Mesh &mesh) = 0;
    // The same vertices once at each translation of the model-view transform.
    virtual void drawMeshAt(const Mesh &mesh, const vec3 *translations, int count) = 0;
    // The constant colour of the GL_CONSTANT_COLOR blend factors.
    virtual void setBlendColor(float r, float g, float b, float a) = 0;
    // The window's pixels, RGB, bottom row first.
    virtual void readPixels(int width, int height, unsigned char *rgb) = 0;

    // Selection for the next apply.
    void setShader(ShaderHandle shader) { selectedShader = shader; }
    void setTexture(int unit, TextureHandle texture) { selectedTextures[unit] = texture; }
    // The next free unit, assigned to the sampler of that name at apply; the
    // name is kept by pointer. Names beyond the last unit are dropped.
    void setTexture(const char *samplerName, TextureHandle texture) {
        if (selectedSamplerCount >= MAX_TEXTURE_UNITS)
            return;
        selectedSamplerNames[selectedSamplerCount] = samplerName;
        selectedTextures[selectedSamplerCount] = texture;
        selectedSamplerCount++;
    }
    void setBlending(int srcFactor, int dstFactor, int mode = EQUATION_ADD) {
        selectedSrcFactor = srcFactor;
        selectedDstFactor = dstFactor;
        selectedBlendMode = mode;
    }
    void setDepthFunc(int depthFunc) { selectedDepthFunc = depthFunc; }
    void setMask(int mask) { selectedMask = mask; }

    // Makes OpenGL match the selection, then resets it.
    void apply();
    void reset();
    // Everything unbound and released; called before destruction.
    void finish();

    // Tables: a finished record goes to the first free slot, else the end.
    TextureHandle insertTexture(const TextureRecord &record);
    ShaderHandle insertShader(const ShaderRecord &record);
    void deleteTexture(TextureHandle texture);
    void deleteShader(ShaderHandle shader);

    // Loaders; -1 on failure, with a line in the error log where the reason
    // is the caller's (a missing file, a malformed shader).
    TextureHandle loadTexture(const char *fileName, unsigned flags);
    // Takes ownership of image: it lives with the texture, or dies at once
    // on failure.
    TextureHandle addTexture(Image *image, unsigned flags);
    TextureHandle addRenderTarget(int width, int height, ImageFormat format, bool mipmapped);
    ShaderHandle loadShader(const char *fileName, const char *extraDefines);

    // Reloading between frames. Each appends what happened to lines: one
    // line per file read again, or the reasons it could not be, after which
    // the old program or texture stays in use under the same handle. All
    // shaders of one file are replaced together or not at all. The messages
    // go to lines instead of the error log. False when anything failed.
    bool reloadShaderFile(const std::string &fileName, std::vector<std::string> &lines);
    bool reloadTexture(TextureHandle texture, std::vector<std::string> &lines);
    // The shader files written since the last call.
    bool reloadChangedShaders(std::vector<std::string> &lines);
    // Every shader and texture file.
    bool reloadAll(std::vector<std::string> &lines);

    // Reads a .shd file and compiles and links it into record; false with
    // the reasons in the error log. Every compile and link message names the
    // file found and its own line (shaderLogLine), at start-up as in a reload.
    bool buildShader(const char *fileName, const char *extraDefines, ShaderRecord &record);
    // Takes ownership of image: the record to insert, or false (and the
    // image deleted) when it cannot be made.
    bool makeTextureRecord(Image *image, unsigned flags, TextureRecord &record);
    Image *readTextureImage(const char *fileName, unsigned flags);
    // No texture unit keeps the texture bound, in OpenGL or in the cache.
    void unbindTexture(TextureHandle texture);

    // The GL objects the device holds now (textures, frame buffers, depth
    // buffers, programs and shader objects), for leak checks.
    int liveObjectCount() const;
};

// The two stage sources of a .shd file: extraDefines (may be null), a #line
// directive that keeps the file's line numbers, then the section. False, with
// the reason in the error log, when the file cannot be read or lacks a section.
bool readShaderSources(const char *fileName, const char *extraDefines, String &vertexSource,
                       String &fragmentSource);

// One line of a driver's compile or link log as "file:line:column: message",
// for the log formats of Mesa, NVIDIA and AMD; other lines get the file name
// in front. The line numbers are the file's own through readShaderSources.
std::string shaderLogLine(const std::string &fileName, const char *line);

class GLRenderDevice : public RenderDevice {
public:
    // The context must be current; queries the limits and sets the default state.
    GLRenderDevice();
    ~GLRenderDevice() override;

    bool createRenderTarget(TextureRecord &record) override;
    bool createTexture(TextureRecord &record) override;
    void releaseTexture(TextureRecord &record) override;
    void unbindAllTextures() override;
    bool createShader(ShaderRecord &record, const char *vertexText,
                      const char *fragmentText) override;
    void releaseShader(ShaderRecord &record) override;
    void setDefaultState() override;
    void changeRenderTarget(TextureHandle target) override;
    void changeToBackBuffer() override;
    void assignSamplers() override;
    void changeTextureUnit(int unit) override;
    void setTextureLodBias(int unit, float bias) override;
    void changeTexture(TextureHandle texture) override;
    void changeTextureCombine(int colorMode, int alphaMode) override;
    void changeShader(ShaderHandle shader) override;
    void setShaderConstant1f(const char *name, float value) override;
    void setShaderConstant2f(const char *name, const vec2 &value) override;
    void setShaderConstant3f(const char *name, const vec3 &value) override;
    void setShaderConstant4f(const char *name, const vec4 &value) override;
    void setShaderConstant3x3f(const char *name, const float *value) override;
    void setShaderConstant4x4f(const char *name, const mat4 &value) override;
    void setShaderConstantArray3f(const char *name, const vec3 *values, int count) override;
    void setShaderConstantArray4f(const char *name, const vec4 *values, int count) override;
    void changeBlending(int srcFactor, int dstFactor, int mode) override;
    void changeDepthFunc(int depthFunc) override;
    void changeMask(int mask) override;
    // The swap interval is the window system's: this device, which knows
    // no window, leaves it alone; GLApplication's sets it through the platform.
    void setVSync(bool on) override;
    void applyAnisotropy(TextureHandle texture) override;
    void setMatrices(const mat4 &projection, const mat4 &modelView) override;
    void setOverlayMatrices() override;
    void setIdentityMatrices() override;
    void pushTransform(const vec3 &translation, float scale) override;
    void popTransform() override;
    void setColor(float r, float g, float b) override;
    void setColor(float r, float g, float b, float a) override;
    void beginPrimitives(GLenum mode) override;
    void texCoord(float s, float t) override;
    void normal(float x, float y, float z) override;
    void vertex(float x, float y) override;
    void vertex(float x, float y, float z) override;
    void endPrimitives() override;
    uint32_t createBuffer(bool indices, const void *data, size_t size) override;
    void drawMesh(const Mesh &mesh) override;
    void drawMeshAt(const Mesh &mesh, const vec3 *translations, int count) override;
    void setBlendColor(float r, float g, float b, float a) override;
    void readPixels(int width, int height, unsigned char *rgb) override;

protected:
    // Rebinds the cached texture of the active unit after creation bound another.
    void restoreBinding(GLenum target);
    void uploadLevels(const TextureRecord &record, Image *image, GLenum uploadTarget);
};

// The device on OpenGL ES 3.0 (and WebGL 2): the transforms are uniforms,
// geometry goes through buffers (a streaming one for what the caller keeps
// in memory), built-in shaders stand for the texture combiners, and .shd
// files compile as GLSL ES 3.00 through a prefix that supplies the desktop
// built-in names they use. The context must be current and the ES entry
// points loaded.
class GLESRenderDevice : public GLRenderDevice {
public:
    GLESRenderDevice();
    ~GLESRenderDevice() override;

    bool createRenderTarget(TextureRecord &record) override;
    bool createTexture(TextureRecord &record) override;
    void releaseTexture(TextureRecord &record) override;
    void unbindAllTextures() override;
    bool createShader(ShaderRecord &record, const char *vertexText,
                      const char *fragmentText) override;
    void releaseShader(ShaderRecord &record) override;
    void changeRenderTarget(TextureHandle target) override;
    void assignSamplers() override;
    void changeTextureUnit(int unit) override;
    void setTextureLodBias(int unit, float bias) override;
    void changeTexture(TextureHandle texture) override;
    void changeTextureCombine(int colorMode, int alphaMode) override;
    void changeShader(ShaderHandle shader) override;
    void setShaderConstant1f(const char *name, float value) override;
    void setShaderConstant2f(const char *name, const vec2 &value) override;
    void setShaderConstant3f(const char *name, const vec3 &value) override;
    void setShaderConstant4f(const char *name, const vec4 &value) override;
    void setShaderConstant3x3f(const char *name, const float *value) override;
    void setShaderConstant4x4f(const char *name, const mat4 &value) override;
    void setShaderConstantArray3f(const char *name, const vec3 *values, int count) override;
    void setShaderConstantArray4f(const char *name, const vec4 *values, int count) override;
    void changeBlending(int srcFactor, int dstFactor, int mode) override;
    void setMatrices(const mat4 &projection, const mat4 &modelView) override;
    void setOverlayMatrices() override;
    void setIdentityMatrices() override;
    void pushTransform(const vec3 &translation, float scale) override;
    void popTransform() override;
    void setColor(float r, float g, float b) override;
    void setColor(float r, float g, float b, float a) override;
    void beginPrimitives(GLenum mode) override;
    void texCoord(float s, float t) override;
    void normal(float x, float y, float z) override;
    void vertex(float x, float y) override;
    void vertex(float x, float y, float z) override;
    void endPrimitives() override;
    uint32_t createBuffer(bool indices, const void *data, size_t size) override;
    void drawMesh(const Mesh &mesh) override;
    void drawMeshAt(const Mesh &mesh, const vec3 *translations, int count) override;
    void setBlendColor(float r, float g, float b, float a) override;
    void readPixels(int width, int height, unsigned char *rgb) override;

    // The GLSL ES 3.00 source the device compiles for one stage of a .shd
    // file: version, precision, the declarations of the desktop built-ins
    // the text uses, and the text with those names replaced.
    static std::string translateShader(const char *text, bool fragment);

private:
    struct ImmediateVertex {
        float x, y, z, s, t, r, g, b, a, nx, ny, nz;
    };
    struct ProgramInfo {
        int mvp, modelView, projection, normalMatrix; // uniform locations, -1 unused
        unsigned matrixSerial;                        // the transforms it holds
    };

    mat4 projection, modelView;
    std::vector<mat4> transformStack;
    unsigned matrixSerial;
    float color[4];
    float currentTexCoord[2];
    float currentNormal[3];
    GLenum immediateMode;
    std::vector<ImmediateVertex> immediate;
    uint32_t streamBuffer, streamIndexBuffer, quadIndexBuffer;
    size_t streamSize, streamIndexSize;
    int quadIndexCount; // quads the quad index buffer covers
    uint32_t builtinPrograms[2]; // vertex colour; vertex colour times texture unit 0
    uint32_t builtinShaders[3]; // the vertex stage and the two fragment stages
    uint32_t programInUse;
    std::vector<std::pair<uint32_t, ProgramInfo>> programs;
    unsigned enabledArrays; // bit per attribute location

    ProgramInfo *programInfo(uint32_t program);
    void registerProgram(uint32_t program);
    // Selects the program of the draw (the built-in one when no shader is
    // current) and gives it the transforms.
    void prepareDraw();
    void enableArrays(unsigned mask);
    void setAttributes(const Mesh &mesh, const unsigned char *base);
    void uploadStream(bool indices, const void *data, size_t size);
    // Issues the draw; quads become triangles through indices.
    void drawElementsOrArrays(const Mesh &mesh);
    void ensureQuadIndices(int quads);
};

} // namespace candles
