// The device's tables and its state cache: selection, apply, and the change
// operations that call OpenGL only when the cached value differs.
#include <candles/render/render_device.h>

#include <cstdint>

namespace candles {

// Keeps what the next draw selects apart from what OpenGL has now, and calls OpenGL only where the
// two differ. Callers fill the selected fields; apply passes them to the change operations, which
// compare with the current fields, issue the calls and record the new value, and then reset
// empties the selection, so state is selected again for each apply. Textures and shaders live in
// tables indexed by handle, where a zero OpenGL name marks a free slot that a later insert reuses.
// Code that binds a texture past the cache must put the cached one back with restoreBinding. The
// OpenGL half also loads matrices, sets uniforms on the current program and draws meshes from
// buffers or client memory.
GLenum textureTarget(TextureType type) {
    switch (type) {
    case TextureCube:
        return GL_TEXTURE_CUBE_MAP_ARB;
    case Texture3D:
        return GL_TEXTURE_3D_EXT;
    case Texture1D:
        return GL_TEXTURE_1D;
    default:
        return GL_TEXTURE_2D;
    }
}

// The current values must describe a fresh context once setDefaultState has run: no texture, no
// program, blending off, depth test on with DEPTH_LEQUAL, all writes on. A wrong one would make a
// change operation skip a call that is needed.
RenderDevice::RenderDevice()
    : textureUnitCount(1), activeTextureUnit(0), maxAnisotropy(1), selectedSamplerCount(0),
      currentShader(-1), selectedShader(-1), currentRenderTarget(-1), currentSrcFactor(-1),
      selectedSrcFactor(-1), currentDstFactor(-1), selectedDstFactor(-1),
      currentBlendMode(EQUATION_ADD), selectedBlendMode(EQUATION_ADD),
      currentDepthFunc(DEPTH_LEQUAL), selectedDepthFunc(DEPTH_LEQUAL), currentMask(MASK_ALL),
      selectedMask(MASK_ALL), rgbOrder(true), gles(false), backBufferWidth(0), backBufferHeight(0),
      watchShaderFiles(true), shaderWatcher(nullptr) {
    for (int u = 0; u < MAX_TEXTURE_UNITS; u++) {
        currentTextures[u] = -1;
        // Mode 1 is GL_MODULATE, the texture environment OpenGL starts with.
        currentColorModes[u] = currentAlphaModes[u] = 1;
        selectedSamplerNames[u] = nullptr;
    }
    reset();
}

// Textures and shaders are not released here: the virtual release operations of the derived class
// are gone by now, which is why finish has to run first.
RenderDevice::~RenderDevice() { delete shaderWatcher; }

// Touches the selection alone and makes no OpenGL call. The sampler names may keep old pointers,
// since a count of 0 stops them from being read.
void RenderDevice::reset() {
    for (int u = 0; u < MAX_TEXTURE_UNITS; u++) {
        selectedTextures[u] = -1;
        selectedColorModes[u] = selectedAlphaModes[u] = 0;
    }
    selectedSamplerCount = 0;
    selectedSrcFactor = selectedDstFactor = -1;
    selectedBlendMode = EQUATION_ADD;
    selectedShader = -1;
    selectedDepthFunc = DEPTH_LEQUAL;
    selectedMask = MASK_ALL;
}

// The order matters: the program goes in first because assignSamplers sets uniforms on the program
// in use, and each unit is made active before its texture and combiner are changed. The check for
// stale handles sees just free or out-of-range slots; a handle whose slot has been reused selects
// the new occupant.
void RenderDevice::apply() {
    // A handle this device never gave or has freed (one kept from the last
    // window's device, say) selects nothing rather than a stale record.
    if (selectedShader >= 0 &&
        (unsigned(selectedShader) >= shaders.count || shaders[unsigned(selectedShader)].program == 0))
        selectedShader = -1;
    for (int u = 0; u < textureUnitCount; u++) {
        TextureHandle t = selectedTextures[u];
        if (t >= 0 && (unsigned(t) >= textures.count || textures[unsigned(t)].glTexture == 0))
            selectedTextures[u] = -1;
    }
    changeShader(selectedShader);
    assignSamplers();
    for (int u = 0; u < textureUnitCount; u++) {
        changeTextureUnit(u);
        changeTexture(selectedTextures[u]);
        changeTextureCombine(selectedColorModes[u], selectedAlphaModes[u]);
    }
    changeBlending(selectedSrcFactor, selectedDstFactor, selectedBlendMode);
    changeDepthFunc(selectedDepthFunc);
    changeMask(selectedMask);
    // The selection lasts for one apply. Whatever the next draw needs must be selected again, or
    // it falls back to no shader, no textures, no blending and the default depth function and
    // mask.
    reset();
}

// Applying an empty selection first brings the cache to no texture and no shader.
// unbindAllTextures then binds zero without touching the cache, so the two agree only in this
// order.
void RenderDevice::finish() {
    reset();
    apply();
    unbindAllTextures();
    for (int t = int(textures.count) - 1; t >= 0; t--)
        deleteTexture(t);
    for (int s = int(shaders.count) - 1; s >= 0; s--)
        deleteShader(s);
}

// Takes the lowest free slot. With handles 0, 1 and 2 given and 1 deleted, the next insert returns
// 1 again, so a kept copy of the old handle 1 now names the new texture.
TextureHandle RenderDevice::insertTexture(const TextureRecord &record) {
    unsigned i = 0;
    while (i < textures.count && textures[i].glTexture != 0)
        i++;
    if (i < textures.count)
        textures[i] = record;
    else
        textures.add(record);
    textureFiles.resize(textures.count);
    // Clears what the slot's last occupant left, or reloadTexture would read that old file into
    // the new texture.
    textureFiles[i] = TextureFile{std::string(), 0};
    // Works by handle, so the record has to be in the table already.
    applyAnisotropy(int(i));
    return int(i);
}

// Reuses slots as insertTexture does, and clears the file entry so that a reload by file name
// cannot match the former shader.
ShaderHandle RenderDevice::insertShader(const ShaderRecord &record) {
    unsigned i = 0;
    while (i < shaders.count && shaders[i].program != 0)
        i++;
    if (i < shaders.count)
        shaders[i] = record;
    else
        shaders.add(record);
    shaderFiles.resize(shaders.count);
    shaderFiles[i] = ShaderFile{std::string(), std::string(), false};
    return int(i);
}

// Frees the slot but keeps the table's length, so other handles stay valid. If the texture is the
// current render target, the switch to the back buffer also drops any selection pending for the
// next apply.
void RenderDevice::deleteTexture(TextureHandle t) {
    // -1, what a failed load returns, and a handle never given are no-ops.
    if (t < 0 || unsigned(t) >= textures.count)
        return;
    TextureRecord &r = textures[unsigned(t)];
    if (r.glTexture == 0)
        return;
    // The slot will be reused: nothing may still name it as current.
    if (t == currentRenderTarget)
        changeToBackBuffer();
    // Has to come before the release and before the record changes: changeTexture reads the old
    // record's type to know which target to disable.
    unbindTexture(t);
    releaseTexture(r);
    // The record owns its source images. They are deleted and set to null for ordinary textures; a
    // render target's entries are left alone.
    if (!r.isRenderTarget) {
        for (Image *&image : r.images) {
            delete image;
            image = nullptr;
        }
    }
    r.glTexture = 0;
}

// Visits every unit the cache says holds the texture, since one texture can be on several, then
// makes the unit active that was active before.
void RenderDevice::unbindTexture(TextureHandle t) {
    int unit = activeTextureUnit;
    for (int u = 0; u < textureUnitCount; u++) {
        if (currentTextures[u] != t)
            continue;
        changeTextureUnit(u);
        changeTexture(-1);
    }
    changeTextureUnit(unit);
}

void RenderDevice::deleteShader(ShaderHandle s) {
    if (s < 0 || unsigned(s) >= shaders.count)
        return;
    ShaderRecord &r = shaders[unsigned(s)];
    if (r.program == 0)
        return;
    // Without this the cache would still hold s, and a new program put in the same slot would look
    // as if it were already in use.
    if (s == currentShader)
        changeShader(-1);
    releaseShader(r);
    r.program = 0;
}

// Counts from the records, without asking OpenGL. A render target with a frame buffer and depth
// buffer counts 3, as does a program with both shader objects; buffers from createBuffer are not
// included.
int RenderDevice::liveObjectCount() const {
    int n = 0;
    for (unsigned i = 0; i < textures.count; i++) {
        const TextureRecord &r = textures[i];
        if (r.glTexture == 0)
            continue;
        n += 1 + (r.glFramebuffer != 0) + (r.glDepthBuffer != 0);
    }
    for (unsigned i = 0; i < shaders.count; i++) {
        const ShaderRecord &r = shaders[i];
        if (r.program == 0)
            continue;
        n += 1 + (r.vertexShader != 0) + (r.fragmentShader != 0);
    }
    return n;
}

GLRenderDevice::GLRenderDevice() {
    rgbOrder = true;
    textureUnitCount = 1;
    if (GL_ARB_multitexture) {
        GLint units = 1;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        // Keeps the count within the cache arrays and at least 1: a driver reporting 32 units
        // gives 16, one reporting 0 gives 1.
        textureUnitCount = units > MAX_TEXTURE_UNITS ? MAX_TEXTURE_UNITS : units < 1 ? 1 : units;
    }
    maxAnisotropy = 1;
    if (GL_EXT_texture_filter_anisotropic) {
        GLint a = 1;
        glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &a);
        maxAnisotropy = a;
    }
    // A virtual call in a constructor runs this class's version, even while a derived device is
    // being built.
    setDefaultState();
}

GLRenderDevice::~GLRenderDevice() {}

// Must agree with the depth state the base constructor put in the cache. Alignment 1 means image
// rows follow each other without padding: a row of 5 RGB pixels takes 15 bytes, where OpenGL's
// default of 4 would step 16.
void GLRenderDevice::setDefaultState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glFrontFace(GL_CW);
}

// Switching discards the pending selection, so select state after this call. The empty apply
// unbinds the textures, which keeps the new target from being sampled while it is drawn into, and
// turns all write masks on. Asking for the current target returns early, so a changed back buffer
// size is not taken up then.
void GLRenderDevice::changeRenderTarget(TextureHandle target) {
    if (target == currentRenderTarget)
        return;
    reset();
    apply();
    // A mipmapped target's levels follow what was drawn into it.
    if (currentRenderTarget >= 0) {
        // Drawing fills level 0; the smaller levels are built from it when the target is left. The
        // bind goes past the cache, hence the restoreBinding afterwards.
        const TextureRecord &left = textures[unsigned(currentRenderTarget)];
        if (left.mipmapped && GL_SGIS_generate_mipmap && glGenerateMipmapEXT) {
            glBindTexture(GL_TEXTURE_2D, left.glTexture);
            glGenerateMipmapEXT(GL_TEXTURE_2D);
            restoreBinding(GL_TEXTURE_2D);
        }
    }
    if (target < 0) {
        if (glBindFramebufferEXT)
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glViewport(0, 0, backBufferWidth, backBufferHeight);
    } else {
        const TextureRecord &r = textures[unsigned(target)];
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, r.glFramebuffer);
        glViewport(0, 0, r.width, r.height);
    }
    currentRenderTarget = target;
}

void GLRenderDevice::changeToBackBuffer() { changeRenderTarget(-1); }

// Name i belongs to unit i, because setTexture by name stores the name and the texture at the same
// index. Does nothing without a current shader.
void GLRenderDevice::assignSamplers() {
    if (currentShader < 0)
        return;
    GLhandleARB program = shaders[unsigned(currentShader)].program;
    for (int i = 0; i < selectedSamplerCount; i++) {
        GLint location = glGetUniformLocationARB(program, selectedSamplerNames[i]);
        // The location is -1 for a name the linked program does not use, and that sampler is
        // skipped.
        if (location >= 0)
            glUniform1iARB(location, i);
    }
}

void GLRenderDevice::changeTextureUnit(int unit) {
    if (unit == activeTextureUnit)
        return;
    activeTextureUnit = unit;
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
}

// The bias belongs to the unit, not to the texture, and is not cached: it stays through apply and
// reset until set again. The unit is left active.
void GLRenderDevice::setTextureLodBias(int unit, float bias) {
    changeTextureUnit(unit);
    glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, bias);
}

// Works on the active unit, so changeTextureUnit comes first. The record of the outgoing texture
// is still read for its type and must not have been overwritten yet.
void GLRenderDevice::changeTexture(TextureHandle t) {
    int u = activeTextureUnit;
    TextureHandle c = currentTextures[u];
    if (t == c)
        return;
    if (t < 0) {
        // Disables the target but leaves the OpenGL name bound to it. With the cache at -1, the
        // next texture on this unit is bound whatever its handle.
        glDisable(textureTarget(textures[unsigned(c)].type));
    } else {
        const TextureRecord &next = textures[unsigned(t)];
        GLenum target = textureTarget(next.type);
        if (c < 0) {
            glEnable(target);
        } else if (textures[unsigned(c)].type != next.type) {
            // Fixed-function texturing lets a cube map win over 3D, 3D over 2D and 2D over 1D when
            // several targets are enabled. Going from a cube map to a 2D texture would still show
            // the cube map if its target stayed on.
            glDisable(textureTarget(textures[unsigned(c)].type));
            glEnable(target);
        }
        glBindTexture(target, next.glTexture);
    }
    currentTextures[u] = t;
}

namespace {

// Writes the combiner function, sources and operands of one part (colour
// or alpha) for a mode of the table; modes outside 1..9 write nothing.
void setupCombiner(bool alpha, int mode, int unit) {
    const GLenum combine = alpha ? GL_COMBINE_ALPHA_ARB : GL_COMBINE_RGB_ARB;
    const GLenum source0 = alpha ? GL_SOURCE0_ALPHA_ARB : GL_SOURCE0_RGB_ARB;
    const GLenum operand0 = alpha ? GL_OPERAND0_ALPHA_ARB : GL_OPERAND0_RGB_ARB;
    const GLenum op = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    GLenum function;
    GLenum sources[3] = {0, 0, 0};
    GLenum operands[3] = {op, op, op};
    int count;
    switch (mode) {
    case 1:
        function = GL_MODULATE;
        sources[0] = GL_PREVIOUS_ARB;
        sources[1] = GL_TEXTURE;
        count = 2;
        break;
    // The RGBA dot product writes its result to alpha as well, so modes 2 and 3 have no alpha
    // part.
    case 2:
        if (alpha)
            return;
        function = GL_DOT3_RGBA_ARB;
        sources[0] = GL_PREVIOUS_ARB;
        sources[1] = GL_TEXTURE;
        count = 2;
        break;
    // Combines this unit's texture with the next unit's, so unit + 1 must have a texture too.
    case 3:
        if (alpha)
            return;
        function = GL_DOT3_RGBA_ARB;
        sources[0] = GL_TEXTURE0_ARB + unit;
        sources[1] = GL_TEXTURE0_ARB + unit + 1;
        count = 2;
        break;
    case 4:
        function = GL_ADD;
        sources[0] = GL_PREVIOUS_ARB;
        sources[1] = GL_TEXTURE;
        count = 2;
        break;
    case 5:
        function = GL_REPLACE;
        sources[0] = GL_TEXTURE;
        count = 1;
        break;
    case 6:
        function = GL_REPLACE;
        sources[0] = GL_PREVIOUS_ARB;
        count = 1;
        break;
    // Interpolation gives source0 * source2 + source1 * (1 - source2). With a primary colour of
    // 0.25, a quarter comes from the texture and three quarters from the previous unit.
    case 7:
        function = GL_INTERPOLATE_ARB;
        sources[0] = GL_TEXTURE;
        sources[1] = GL_PREVIOUS_ARB;
        sources[2] = GL_PRIMARY_COLOR_ARB;
        count = 3;
        break;
    // Here the texture is the weight: where it is 1 the primary colour shows, where it is 0 the
    // previous result.
    case 8:
        function = GL_INTERPOLATE_ARB;
        sources[0] = GL_PRIMARY_COLOR_ARB;
        sources[1] = GL_PREVIOUS_ARB;
        sources[2] = GL_TEXTURE;
        count = 3;
        break;
    // The texture's alpha is the weight for both parts: alpha 1 keeps the previous result, alpha 0
    // shows the texture. This needs the third operand to be GL_SRC_ALPHA even for colour.
    case 9:
        function = GL_INTERPOLATE_ARB;
        sources[0] = GL_PREVIOUS_ARB;
        sources[1] = GL_TEXTURE;
        sources[2] = GL_TEXTURE;
        operands[2] = GL_SRC_ALPHA;
        count = 3;
        break;
    default:
        return;
    }
    glTexEnvi(GL_TEXTURE_ENV, combine, GLint(function));
    for (int i = 0; i < count; i++) {
        // The source and operand names for arguments 0 to 2 have consecutive values, so adding i
        // reaches each.
        glTexEnvi(GL_TEXTURE_ENV, source0 + GLenum(i), GLint(sources[i]));
        glTexEnvi(GL_TEXTURE_ENV, operand0 + GLenum(i), GLint(operands[i]));
    }
}

} // namespace

void GLRenderDevice::changeTextureCombine(int colorMode, int alphaMode) {
    int u = activeTextureUnit;
    if (colorMode == currentColorModes[u] && alphaMode == currentAlphaModes[u])
        return;
    // When both parts share mode 1, 4 or 5, a single plain environment mode is enough. Other
    // pairs, including the 0 and 0 that reset selects, use the combiner environment.
    if (colorMode == alphaMode && (colorMode == 1 || colorMode == 4 || colorMode == 5)) {
        GLenum mode = colorMode == 1 ? GL_MODULATE : colorMode == 4 ? GL_ADD : GL_REPLACE;
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(mode));
    } else {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(GL_COMBINE_ARB));
        if (colorMode != currentColorModes[u])
            setupCombiner(false, colorMode, u);
        if (alphaMode != currentAlphaModes[u])
            setupCombiner(true, alphaMode, u);
    }
    currentColorModes[u] = colorMode;
    currentAlphaModes[u] = alphaMode;
}

// A negative handle selects program 0, which is the fixed-function pipeline.
void GLRenderDevice::changeShader(ShaderHandle s) {
    if (s == currentShader)
        return;
    glUseProgramObjectARB(s < 0 ? 0 : shaders[unsigned(s)].program);
    currentShader = s;
}

namespace {

// Looks the name up in the program in use now, not the selected one, so constants belong after the
// apply that brings their shader in. Without a shader, or for a name the program does not use, the
// result is -1 and the setters do nothing.
GLint uniformLocation(const RenderDevice &d, const char *name) {
    if (d.currentShader < 0)
        return -1;
    return glGetUniformLocationARB(d.shaders[unsigned(d.currentShader)].program, name);
}

} // namespace

void GLRenderDevice::setShaderConstant1f(const char *name, float value) {
    GLint l = uniformLocation(*this, name);
    if (l >= 0)
        glUniform1fARB(l, value);
}

void GLRenderDevice::setShaderConstant2f(const char *name, const vec2 &value) {
    GLint l = uniformLocation(*this, name);
    // Passing the address of x relies on the vector's components lying next to each other in
    // memory; the other vector setters do the same.
    if (l >= 0)
        glUniform2fvARB(l, 1, &value.x);
}

void GLRenderDevice::setShaderConstant3f(const char *name, const vec3 &value) {
    GLint l = uniformLocation(*this, name);
    if (l >= 0)
        glUniform3fvARB(l, 1, &value.x);
}

void GLRenderDevice::setShaderConstant4f(const char *name, const vec4 &value) {
    GLint l = uniformLocation(*this, name);
    if (l >= 0)
        glUniform4fvARB(l, 1, &value.x);
}

// Matrices are stored by rows: OpenGL transposes them.
void GLRenderDevice::setShaderConstant3x3f(const char *name, const float *value) {
    GLint l = uniformLocation(*this, name);
    if (l >= 0)
        glUniformMatrix3fvARB(l, 1, GL_TRUE, value);
}

void GLRenderDevice::setShaderConstant4x4f(const char *name, const mat4 &value) {
    GLint l = uniformLocation(*this, name);
    if (l >= 0)
        glUniformMatrix4fvARB(l, 1, GL_TRUE, value.m);
}

// count is in vectors, not floats, and the elements must be packed: three floats each, with no gap
// between them.
void GLRenderDevice::setShaderConstantArray3f(const char *name, const vec3 *values, int count) {
    GLint l = uniformLocation(*this, name);
    if (l >= 0)
        glUniform3fvARB(l, count, &values->x);
}

void GLRenderDevice::setShaderConstantArray4f(const char *name, const vec4 *values, int count) {
    GLint l = uniformLocation(*this, name);
    if (l >= 0)
        glUniform4fvARB(l, count, &values->x);
}

// A source factor of -1 means blending off; dst and mode are then ignored, and the cache keeps
// their last values just as OpenGL does.
void GLRenderDevice::changeBlending(int src, int dst, int mode) {
    if (src == -1) {
        if (currentSrcFactor != -1) {
            glDisable(GL_BLEND);
            currentSrcFactor = -1;
        }
        return;
    }
    if (currentSrcFactor == -1)
        glEnable(GL_BLEND);
    // After blending was off the cached source is -1, so the factors are sent again even if they
    // are the ones used before.
    if (src != currentSrcFactor || dst != currentDstFactor) {
        currentSrcFactor = src;
        currentDstFactor = dst;
        glBlendFunc(GLenum(src), GLenum(dst));
    }
    if (mode != currentBlendMode) {
        currentBlendMode = mode;
        glBlendEquationEXT(GLenum(mode));
    }
}

// -1 turns the depth test off, and OpenGL then writes no depth either, whatever the mask says.
// Coming back from -1, the function is sent again because it differs from the cached -1.
void GLRenderDevice::changeDepthFunc(int f) {
    if (f == currentDepthFunc)
        return;
    if (f == -1) {
        glDisable(GL_DEPTH_TEST);
    } else {
        if (currentDepthFunc == -1)
            glEnable(GL_DEPTH_TEST);
        glDepthFunc(GLenum(f));
    }
    currentDepthFunc = f;
}

// The XOR leaves the bits that differ, so depth and colour masks are sent separately. From 31 to 1
// it is 30: the depth bit is unchanged, and the colour call gets four zeros.
void GLRenderDevice::changeMask(int m) {
    if (m == currentMask)
        return;
    if ((m ^ currentMask) & MASK_DEPTH)
        glDepthMask(GLboolean(m & MASK_DEPTH));
    if ((m ^ currentMask) & (MASK_RED | MASK_GREEN | MASK_BLUE | MASK_ALPHA))
        glColorMask(GLboolean((m >> 1) & 1), GLboolean((m >> 2) & 1), GLboolean((m >> 3) & 1),
                    GLboolean((m >> 4) & 1));
    currentMask = m;
}

void GLRenderDevice::setVSync(bool) {}

// Binds on the active unit past the cache, then restores the cached texture. Textures other than
// 2D ones are left as they are.
void GLRenderDevice::applyAnisotropy(TextureHandle t) {
    const TextureRecord &r = textures[unsigned(t)];
    if (!GL_EXT_texture_filter_anisotropic || r.type != Texture2D)
        return;
    glBindTexture(GL_TEXTURE_2D, r.glTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, r.anisotropy);
    restoreBinding(GL_TEXTURE_2D);
}

// Does not update currentTextures: callers bring the cache to -1 first, as finish does, or later
// changeTexture calls would skip binds that are needed.
void GLRenderDevice::unbindAllTextures() {
    for (int u = 0; u < textureUnitCount; u++) {
        changeTextureUnit(u);
        glBindTexture(GL_TEXTURE_1D, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        if (GL_EXT_texture3D)
            glBindTexture(GL_TEXTURE_3D_EXT, 0);
        if (GL_ARB_texture_cube_map)
            glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, 0);
    }
}

// glLoadMatrixf reads columns while mat4 keeps rows, hence the transposes. The model-view matrix
// is left current for pushTransform.
void GLRenderDevice::setMatrices(const mat4 &projection, const mat4 &modelView) {
    mat4 p = transpose(projection), mv = transpose(modelView);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(p.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(mv.m);
}

// Leaves the projection matrix current, unlike the other two matrix setters. pushTransform then
// moves the projection, which places vertices the same way because the model-view matrix is
// identity.
void GLRenderDevice::setOverlayMatrices() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // y grows downwards: (0, 0) is the top left of the client area.
    glOrtho(0, 1, 1, 0, -1, 1);
}

void GLRenderDevice::setIdentityMatrices() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Acts on whichever matrix is current and needs a matching popTransform. A vertex is scaled first
// and then moved: x = 2 with scale 3 and translation 10 lands at 16.
void GLRenderDevice::pushTransform(const vec3 &t, float scale) {
    glPushMatrix();
    glTranslatef(t.x, t.y, t.z);
    if (scale != 1)
        glScalef(scale, scale, scale);
}

void GLRenderDevice::popTransform() { glPopMatrix(); }

void GLRenderDevice::setColor(float r, float g, float b) { glColor3f(r, g, b); }

void GLRenderDevice::setColor(float r, float g, float b, float a) { glColor4f(r, g, b, a); }

// Until endPrimitives OpenGL accepts little more than vertex data, so apply and the other state
// changes belong before this call.
void GLRenderDevice::beginPrimitives(GLenum mode) { glBegin(mode); }

// Sets the coordinates of texture unit 0.
void GLRenderDevice::texCoord(float s, float t) { glTexCoord2f(s, t); }

void GLRenderDevice::normal(float x, float y, float z) { glNormal3f(x, y, z); }

void GLRenderDevice::vertex(float x, float y) { glVertex2f(x, y); }

void GLRenderDevice::vertex(float x, float y, float z) { glVertex3f(x, y, z); }

void GLRenderDevice::endPrimitives() { glEnd(); }

// A result of 0 suits a Mesh directly, whose draw then reads client memory. The device keeps no
// record of the buffer, so finish does not release it.
uint32_t GLRenderDevice::createBuffer(bool indices, const void *data, size_t size) {
    if (!GL_ARB_vertex_buffer_object)
        return 0;
    GLenum target = indices ? GL_ELEMENT_ARRAY_BUFFER_ARB : GL_ARRAY_BUFFER_ARB;
    GLuint buffer = 0;
    glGenBuffersARB(1, &buffer);
    glBindBufferARB(target, buffer);
    glBufferDataARB(target, GLsizeiptrARB(size), data, GL_STATIC_DRAW_ARB);
    // While an array buffer stays bound, OpenGL takes client pointers as offsets into it, which
    // would break the next draw from client memory.
    glBindBufferARB(target, 0);
    return buffer;
}

namespace {

// Indexed by the VERTEX_ constants, so the order has to follow their values 0 to 3.
const GLenum clientArrayOf[4] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY,
                                 GL_COLOR_ARRAY};

void clientPointer(const VertexAttribute &a, GLsizei stride, const void *pointer) {
    switch (a.attribute) {
    case VERTEX_POSITION:
        glVertexPointer(a.components, a.type, stride, pointer);
        break;
    case VERTEX_NORMAL:
        // Normals have three components by definition, so a.components is not used here.
        glNormalPointer(a.type, stride, pointer);
        break;
    case VERTEX_TEXCOORD:
        glTexCoordPointer(a.components, a.type, stride, pointer);
        break;
    default:
        glColorPointer(a.components, a.type, stride, pointer);
        break;
    }
}

// With a vertex buffer, OpenGL expects a byte offset in place of an address: offset 12 becomes the
// pointer value 12. That buffer must be bound when clientPointer is called. Without one the offset
// is added to the client copy.
const void *attributePointer(const Mesh &m, const VertexAttribute &a) {
    if (m.vertexBuffer)
        return reinterpret_cast<const void *>(uintptr_t(a.offset));
    return m.vertices ? static_cast<const unsigned char *>(m.vertices) + a.offset : nullptr;
}

} // namespace

void GLRenderDevice::drawMesh(const Mesh &m) {
    if (m.vertexBuffer)
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, m.vertexBuffer);
    for (int j = 0; j < m.attributeCount; j++) {
        const VertexAttribute &a = m.attributes[j];
        // Attributes outside the table are skipped here and in the disabling loop below, which
        // keeps the clientArrayOf index in range.
        if (a.attribute < VERTEX_POSITION || a.attribute > VERTEX_COLOR)
            continue;
        if (a.attribute == VERTEX_TEXCOORD)
            glClientActiveTextureARB(GL_TEXTURE0_ARB + GLenum(a.textureUnit));
        clientPointer(a, GLsizei(m.stride), attributePointer(m, a));
        glEnableClientState(clientArrayOf[a.attribute]);
    }
    if (m.indexCount == 0) {
        glDrawArrays(m.mode, 0, m.vertexCount);
    } else {
        const void *indices = m.indices;
        if (m.indexBuffer != 0) {
            glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, m.indexBuffer);
            // With an index buffer bound, null means offset 0, so drawing starts at the buffer's
            // first index.
            indices = nullptr;
        }
        glDrawElements(m.mode, m.indexCount, m.indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                       indices);
        if (m.indexBuffer != 0)
            glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    }
    // An array left enabled would be read by the next draw through this mesh's pointers, so each
    // one enabled above is disabled on its own texture unit.
    for (int j = 0; j < m.attributeCount; j++) {
        const VertexAttribute &a = m.attributes[j];
        if (a.attribute < VERTEX_POSITION || a.attribute > VERTEX_COLOR)
            continue;
        if (a.attribute == VERTEX_TEXCOORD)
            glClientActiveTextureARB(GL_TEXTURE0_ARB + GLenum(a.textureUnit));
        glDisableClientState(clientArrayOf[a.attribute]);
    }
    if (m.vertexBuffer)
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

// The arrays are set once for all the translations; indices are not used.
void GLRenderDevice::drawMeshAt(const Mesh &m, const vec3 *translations, int count) {
    // One unit serves the whole mesh, taken from its last texture-coordinate attribute, so this
    // path suits meshes with a single set of coordinates. Unlike drawMesh it does not skip unknown
    // attributes and expects 0 to 3.
    int unit = 0;
    for (int j = 0; j < m.attributeCount; j++)
        if (m.attributes[j].attribute == VERTEX_TEXCOORD)
            unit = m.attributes[j].textureUnit;
    glClientActiveTextureARB(GL_TEXTURE0_ARB + GLenum(unit));
    for (int j = 0; j < m.attributeCount; j++)
        glEnableClientState(clientArrayOf[m.attributes[j].attribute & 3]);
    if (m.vertexBuffer)
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, m.vertexBuffer);
    for (int j = 0; j < m.attributeCount; j++)
        clientPointer(m.attributes[j], GLsizei(m.stride), attributePointer(m, m.attributes[j]));
    for (int i = 0; i < count; i++) {
        // Each copy starts from the same matrix because the transform is popped after its draw;
        // the translations do not add up.
        pushTransform(translations[i], 1);
        glDrawArrays(m.mode, 0, m.vertexCount);
        popTransform();
    }
    if (m.vertexBuffer)
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    for (int j = 0; j < m.attributeCount; j++)
        glDisableClientState(clientArrayOf[m.attributes[j].attribute & 3]);
}

void GLRenderDevice::setBlendColor(float r, float g, float b, float a) {
    glBlendColorEXT(r, g, b, a);
}

// Rows are packed without padding, so rgb must hold width * height * 3 bytes. The pixels come from
// the frame buffer bound now, which has to be the back buffer to get the window's.
void GLRenderDevice::readPixels(int width, int height, unsigned char *rgb) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

// Acts on the active unit. If the cached texture uses another target, this one gets 0: with a cube
// map cached and a 2D texture just created, the 2D binding is cleared and the cube map's was not
// disturbed.
void GLRenderDevice::restoreBinding(GLenum target) {
    TextureHandle c = currentTextures[activeTextureUnit];
    GLuint name = 0;
    // On ES a one-dimensional texture is a two-dimensional one.
    TextureType type = c >= 0 ? textures[unsigned(c)].type : Texture2D;
    GLenum bound = gles && type == Texture1D ? GL_TEXTURE_2D : textureTarget(type);
    if (c >= 0 && bound == target)
        name = textures[unsigned(c)].glTexture;
    glBindTexture(target, name);
}

} // namespace candles
