// Textures from images and render targets as frame-buffer objects: the
// loaders that build texture records and the OpenGL creation and release.
#include <candles/render/render_device.h>

#include <candles/core/asset_path.h>
#include <candles/core/string.h>
#include <candles/core/error_log.h>

#include <cstring>

namespace candles {

namespace {

// Internal format by image format; 0 where the format has no texture.
GLenum internalFormat(ImageFormat f) {
    // A result of 0 makes uploadable() refuse the image before any GL object is created.
    switch (f) {
    case Intensity8:
        return GL_INTENSITY;
    case IntensityAlpha8:
        return GL_LUMINANCE_ALPHA;
    case Rgb8:
        return GL_RGB8;
    case Rgba8:
        return GL_RGBA8;
    case Intensity16:
        return GL_INTENSITY16;
    case Rgb16:
        return GL_RGB16;
    case Rgba16:
        return GL_RGBA16;
    case Intensity16F:
        return GL_INTENSITY_FLOAT16_ATI;
    case Rgb16F:
        return GL_RGB_FLOAT16_ATI;
    case Rgba16F:
        return GL_RGBA_FLOAT16_ATI;
    case Intensity32F:
        return GL_INTENSITY_FLOAT32_ATI;
    case Rgb32F:
        return GL_RGB_FLOAT32_ATI;
    case Rgba32F:
        return GL_RGBA_FLOAT32_ATI;
    case Dxt1:
        return GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
    case Dxt3:
        return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case Dxt5:
        return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    case Ati2:
        return GL_COMPRESSED_LUMINANCE_ALPHA_3DC_ATI;
    default:
        return 0;
    }
}

// One channel is described as GL_LUMINANCE because GL does not accept GL_INTENSITY as a client
// format; an intensity texture takes its value from the red component, which luminance fills.
GLenum clientFormat(ImageFormat f) {
    switch (getChannelCount(f)) {
    case 1:
        return GL_LUMINANCE;
    case 2:
        return GL_LUMINANCE_ALPHA;
    case 3:
        return GL_RGB;
    default:
        return GL_RGBA;
    }
}

// The client type that describes the stored channels, so the driver reads
// exactly the bytes the image holds.
GLenum clientType(ImageFormat f) {
    // The range tests rely on the order of the ImageFormat values: each group has to stay
    // contiguous, from its Intensity to its Rgba member.
    if (f >= Intensity16 && f <= Rgba16)
        return GL_UNSIGNED_SHORT;
    if (f >= Intensity16F && f <= Rgba16F)
        return GL_HALF_FLOAT_ARB;
    if (f >= Intensity32F && f <= Rgba32F)
        return GL_FLOAT;
    return GL_UNSIGNED_BYTE;
}

// An image the upload can walk without reading past its levels.
bool uploadable(const Image *image) {
    return image && image->pixels && image->width > 0 && image->height > 0 &&
           image->levelCount >= 1 && image->levelCount <= image->getFullLevelCount() &&
           internalFormat(image->format) != 0;
}

// True when the driver lacks the extension or the entry point for this compressed format.
// Uncompressed formats give false, so createTexture leaves their images as they are.
bool needsDecompression(ImageFormat f) {
    if (f == Dxt1 || f == Dxt3 || f == Dxt5)
        return !(GL_ARB_texture_compression && GL_EXT_texture_compression_s3tc &&
                 glCompressedTexImage2DARB);
    if (f == Ati2)
        return !(GL_ATI_texture_compression_3dc && glCompressedTexImage2DARB);
    return false;
}

} // namespace

// The file's image with the levels the flags ask for; null, with the
// "Couldn't load" line in the error log, when it cannot be read.
Image *RenderDevice::readTextureImage(const char *fileName, unsigned flags) {
    Image *image = new Image();
    // A normal map is not loaded with BuildMipMaps, because makeTextureRecord creates its levels
    // once the heights have become normals.
    MipMapMode mode = (flags & TF_NO_MIPMAPS)   ? NoMipMaps
                      : (flags & TF_NORMAL_MAP) ? ReserveMipMaps
                                                : BuildMipMaps;
    String path, missing;
    if (!findAsset(fileName, path, &missing)) {
        addError(missing.c_str());
        delete image;
        return nullptr;
    }
    if (!image->loadImage(path.c_str(), rgbOrder, mode)) {
        addError((String("Couldn't load \"") + fileName + "\"").c_str());
        delete image;
        return nullptr;
    }
    return image;
}

// Only a texture that was created gets an entry in textureFiles. The entry keeps the name as the
// caller gave it, not the path that was found, together with the flags needed to load it the same
// way.
TextureHandle RenderDevice::loadTexture(const char *fileName, unsigned flags) {
    Image *image = readTextureImage(fileName, flags);
    if (!image)
        return -1;
    TextureHandle t = addTexture(image, flags);
    if (t >= 0)
        textureFiles[unsigned(t)] = TextureFile{fileName, flags};
    return t;
}

// Takes over the image: the record keeps it on success, and makeTextureRecord deletes it on
// failure. The caller must not use or delete it after a result of -1.
TextureHandle RenderDevice::addTexture(Image *image, unsigned flags) {
    TextureRecord r;
    if (!makeTextureRecord(image, flags, r))
        return -1;
    return insertTexture(r);
}

bool RenderDevice::makeTextureRecord(Image *image, unsigned flags, TextureRecord &r) {
    if (!image)
        return false;
    // The order matters: the image is reduced to grayscale heights unless it is already
    // Intensity8, then turned into normals, and the mip levels come last so that they are made
    // from normals, not heights.
    if (flags & TF_NORMAL_MAP) {
        if (image->format != Intensity8)
            image->toGrayscale(rgbOrder, false);
        image->toNormalMap(rgbOrder, (flags & TF_NORMAL_HEIGHT) != 0);
        image->createMipMaps();
    }
    // Clears what is not set below, such as the GL names and the other image slots. TextureRecord
    // must stay a plain type for this to be valid.
    memset(&r, 0, sizeof r);
    r.type = (flags & TF_1D) ? Texture1D : Texture2D;
    r.width = image->width;
    r.height = image->height;
    r.depth = 1;
    // Provisional: createTexture sets the format again, since it may have to decompress the image.
    r.format = image->format;
    r.images[0] = image;
    r.mipmapped = image->levelCount > 1;
    r.nearest = (flags & TF_NEAREST) != 0;
    r.clampS = (flags & TF_CLAMP_S) != 0;
    r.clampT = (flags & TF_CLAMP_T) != 0;
    // Anisotropy chooses among mip levels; without them a driver may take
    // its samples from level 0 alone, one tap per texel under the footprint
    // (llvmpipe: a frame of seconds for a minified one-level texture).
    r.anisotropy = (flags & TF_NO_ANISOTROPY) || !r.mipmapped ? 1 : maxAnisotropy;
    r.isRenderTarget = false;
    if (createTexture(r))
        return true;
    // The record still points to the deleted image here, so after false the caller has to discard
    // it, as addTexture does.
    delete image;
    return false;
}

// A render target has no image, so its image slots stay null and its size and format come from the
// arguments alone. Gives -1 when createRenderTarget refuses the format or size, or the framebuffer
// is incomplete.
TextureHandle RenderDevice::addRenderTarget(int width, int height, ImageFormat format,
                                            bool mipmapped) {
    TextureRecord r;
    memset(&r, 0, sizeof r);
    r.type = Texture2D;
    r.width = width;
    r.height = height;
    r.depth = 1;
    r.format = format;
    r.anisotropy = 1;
    r.clampS = r.clampT = true;
    r.mipmapped = mipmapped;
    r.nearest = false;
    r.isRenderTarget = true;
    if (createRenderTarget(r))
        return insertTexture(r);
    return -1;
}

// Uploads into the texture currently bound, so the caller binds first. For a cube map
// `uploadTarget` is one face, otherwise the binding target itself.
void GLRenderDevice::uploadLevels(const TextureRecord &record, Image *img, GLenum uploadTarget) {
    GLenum internal = internalFormat(img->format);
    bool compressed = isCompressedFormat(img->format);
    // The loop has no level count: it ends when getPixels returns null for a level the image does
    // not have.
    for (int level = 0; unsigned char *pixels = img->getPixels(level); level++) {
        int w = img->getWidth(level), h = img->getHeight(level);
        if (compressed) {
            // GL rejects a compressed level whose byte size does not fit its blocks. A 5 × 5 DXT1
            // level, for example, covers 2 × 2 blocks of 8 bytes, 32 in all.
            int size = img->getDataSize(level, 1, None);
            if (record.type == Texture1D)
                glCompressedTexImage1DARB(uploadTarget, level, internal, w, 0, size, pixels);
            else
                glCompressedTexImage2DARB(uploadTarget, level, internal, w, h, 0, size, pixels);
        } else if (record.type == Texture1D) {
            glTexImage1D(uploadTarget, level, GLint(internal), w, 0, clientFormat(img->format),
                         clientType(img->format), pixels);
        } else {
            glTexImage2D(uploadTarget, level, GLint(internal), w, h, 0, clientFormat(img->format),
                         clientType(img->format), pixels);
        }
    }
}

// Checks and, where needed, decompresses all the images before the first GL call that creates
// something, so a refusal leaves no texture behind. Images already decompressed by then stay that
// way. 3D textures are refused outright.
bool GLRenderDevice::createTexture(TextureRecord &record) {
    if (record.type == Texture3D)
        return false;
    int faces = record.type == TextureCube ? 6 : 1;
    for (int f = 0; f < faces; f++) {
        Image *img = record.images[f];
        // A null image skips this test and is refused by uploadable() just below.
        if (img && needsDecompression(img->format) && !img->decompress(true))
            return false;
        if (!uploadable(img))
            return false;
    }
    // Decompression may have changed the format since the record was filled.
    record.format = record.images[0]->format;

    GLenum target = textureTarget(record.type);
    GLuint name = 0;
    glGenTextures(1, &name);
    record.glTexture = name;
    glBindTexture(target, name);

    if (record.type == TextureCube) {
        glTexParameteri(target, GL_TEXTURE_WRAP_S, GLint(GL_CLAMP_TO_EDGE));
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GLint(GL_CLAMP_TO_EDGE));
    } else {
        glTexParameteri(target, GL_TEXTURE_WRAP_S,
                        GLint(record.clampS ? GL_CLAMP_TO_EDGE : GL_REPEAT));
        // A 1D texture has no T direction to wrap.
        if (record.type == Texture2D)
            glTexParameteri(target, GL_TEXTURE_WRAP_T,
                            GLint(record.clampT ? GL_CLAMP_TO_EDGE : GL_REPEAT));
    }
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GLint(record.nearest ? GL_NEAREST : GL_LINEAR));
    // Read from the first image alone, so the faces of a cube map must agree in their level count.
    // With 3 levels of a 256 × 256 image, whose full chain has 9, the maximum level set below is
    // 2.
    int levels = record.images[0]->levelCount;
    // A mipmapped texture gets trilinear minification even when `nearest` is set; that flag then
    // affects magnification only. A one-level texture needs a filter without mipmaps, as GL's
    // default would leave it incomplete.
    GLenum minFilter = levels > 1       ? GL_LINEAR_MIPMAP_LINEAR
                       : record.nearest ? GL_NEAREST
                                        : GL_LINEAR;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    // A chain that stops short of 1 × 1 is still complete.
    if (levels > 1 && levels < record.images[0]->getFullLevelCount())
        glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, levels - 1);

    // The six face targets are consecutive, so the images have to be in the order +X, -X, +Y, -Y,
    // +Z, -Z.
    for (int f = 0; f < faces; f++) {
        GLenum uploadTarget =
            record.type == TextureCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + GLenum(f) : target;
        uploadLevels(record, record.images[f], uploadTarget);
    }
    restoreBinding(target);
    return true;
}

namespace {

// Colour-renderable format of a render target from its channels and bits.
bool renderTargetFormat(ImageFormat f, GLenum &internal, GLenum &format, GLenum &type) {
    // Keeps the table index below in range and turns away the compressed formats.
    if (f < Intensity8 || f > Rgba32F)
        return false;
    // These formats sample differently from the ones loaded images use: a one-channel target reads
    // as (r, 0, 0, 1), where an intensity texture repeats its value in all four components.
    static const GLenum formats[4] = {GL_RED, GL_RG, GL_RGB, GL_RGBA};
    static const GLenum byBits[4][4] = {
        {GL_R8, GL_RG8, GL_RGB8, GL_RGBA8},
        {GL_R16, GL_RG16, GL_RGB16, GL_RGBA16},
        {GL_R16F, GL_RG16F, GL_RGB16F, GL_RGBA16F},
        {GL_R32F, GL_RG32F, GL_RGB32F, GL_RGBA32F},
    };
    // Relies on four formats per group in the enumeration, starting at Intensity8. Rgb16F falls in
    // group 2 with 3 channels, which selects GL_RGB16F, GL_RGB and GL_FLOAT.
    int group = (f - Intensity8) / 4; // 8-bit, 16-bit, half float, float
    int channels = getChannelCount(f);
    internal = byBits[group][channels - 1];
    format = formats[channels - 1];
    // No pixels are passed with this type, so it need not match the stored precision; the 16-bit
    // group can use GL_UNSIGNED_BYTE.
    type = group >= 2 ? GL_FLOAT : GL_UNSIGNED_BYTE;
    return true;
}

} // namespace

// Builds a colour texture, a framebuffer and a depth buffer in local names and copies them to the
// record only once the framebuffer is complete. The format, extension and size tests come before
// any object exists.
bool GLRenderDevice::createRenderTarget(TextureRecord &record) {
    GLenum internal, format, type;
    if (!renderTargetFormat(record.format, internal, format, type))
        return false;
    if (!GL_EXT_framebuffer_object || record.width < 1 || record.height < 1)
        return false;
    // Without the extension the target gets a single level, and the minification filter below
    // follows this value so that the texture stays complete.
    bool generateMipmaps = record.mipmapped && GL_SGIS_generate_mipmap;

    GLuint texture = 0, framebuffer = 0, depth = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(GL_CLAMP_TO_EDGE));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(GL_CLAMP_TO_EDGE));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    GLint(record.nearest ? GL_NEAREST : GL_LINEAR));
    GLenum minFilter = generateMipmaps
                           ? (record.nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                           : (record.nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    // Set before the storage is allocated; from then on GL rebuilds the lower levels when the base
    // level is specified.
    if (generateMipmaps)
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, 1);
    // Null pixels allocate the storage only; the contents are undefined until something is drawn
    // or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), record.width, record.height, 0, format, type,
                 nullptr);

    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture,
                              0);
    // The EXT framebuffer rules require attachments of equal size, so the depth buffer takes the
    // width and height of the texture.
    glGenRenderbuffersEXT(1, &depth);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, record.width,
                             record.height);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 depth);
    // The query concerns the bound framebuffer, so it has to come before the previous one is bound
    // again.
    GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);

    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    // Returns drawing to the target in use, or to the window's framebuffer when there is none, so
    // a target can be created while another is being drawn to.
    glBindFramebufferEXT(
        GL_FRAMEBUFFER_EXT,
        currentRenderTarget >= 0 ? textures[unsigned(currentRenderTarget)].glFramebuffer : 0);
    restoreBinding(GL_TEXTURE_2D);

    // Tested only after the bindings are restored, so the failure path leaves the same GL bindings
    // as success.
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
        glDeleteFramebuffersEXT(1, &framebuffer);
        glDeleteRenderbuffersEXT(1, &depth);
        glDeleteTextures(1, &texture);
        return false;
    }
    record.glTexture = texture;
    record.glFramebuffer = framebuffer;
    record.glDepthBuffer = depth;
    return true;
}

// The framebuffer calls are made for render targets only, as a driver without the extension may
// not provide them. The record's images are not freed here.
void GLRenderDevice::releaseTexture(TextureRecord &record) {
    if (record.isRenderTarget) {
        glDeleteFramebuffersEXT(1, &record.glFramebuffer);
        glDeleteRenderbuffersEXT(1, &record.glDepthBuffer);
        record.glFramebuffer = record.glDepthBuffer = 0;
    }
    glDeleteTextures(1, &record.glTexture);
}

} // namespace candles
