// The OpenGL API as the project calls it: its own types and constants, one
// process-wide function pointer per entry point of render/gl_entry_points.def
// (named as the function), the extension flags (named as the extensions) and
// their loaders. Every GL call of the project goes through these pointers, so
// a test can replace them with the recorder (render/gl_recorder.h). Never
// include the system's GL headers next to this one: their prototypes and
// macros collide with these names.
#pragma once

#include <cstddef>

#if defined(_WIN32)
// Part of the type of every pointer declared by the macros at the end. With stdcall on 32-bit x86
// the called function removes its own arguments, so a replacement function must be declared with
// GL_STDCALL too or the stack goes out of balance.
#define GL_STDCALL __stdcall
#else
#define GL_STDCALL
#endif

typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef int GLsizei;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef char GLcharARB;
// Handle of a shader or program object. It is the same C++ type as GLuint, so mixing it up with a
// texture or buffer name compiles.
typedef unsigned int GLhandleARB;
// Pointer-sized, so that buffer offsets and sizes keep their full range in a 64-bit build. A long
// would have 4 bytes on 64-bit Windows.
typedef ptrdiff_t GLintptrARB;
typedef ptrdiff_t GLsizeiptrARB;

// Window-system types of the WGL entry points; none are loaded on GLX.
typedef int BOOL;
typedef unsigned int UINT;
typedef float FLOAT;
// Plain void pointers, so one kind of handle converts to another without a diagnostic. The Windows
// SDK normally declares these names as pointers to distinct structs, which would conflict in the
// same translation unit.
typedef void *HDC;
typedef void *HGLRC;
typedef void *HPBUFFERARB;

// Constants, only those the code uses; values as the OpenGL registry gives them.

// Data types and primitives.
constexpr GLenum GL_TRUE = 1;
constexpr GLenum GL_UNSIGNED_BYTE = 0x1401;
constexpr GLenum GL_UNSIGNED_SHORT = 0x1403;
constexpr GLenum GL_UNSIGNED_INT = 0x1405;
constexpr GLenum GL_FLOAT = 0x1406;
constexpr GLenum GL_HALF_FLOAT_ARB = 0x140B;
constexpr GLenum GL_POINTS = 0x0000;
constexpr GLenum GL_LINES = 0x0001;
constexpr GLenum GL_TRIANGLES = 0x0004;
constexpr GLenum GL_TRIANGLE_STRIP = 0x0005;
constexpr GLenum GL_QUADS = 0x0007;

// Client arrays, matrices, buffers cleared.
constexpr GLenum GL_VERTEX_ARRAY = 0x8074;
constexpr GLenum GL_NORMAL_ARRAY = 0x8075;
constexpr GLenum GL_COLOR_ARRAY = 0x8076;
constexpr GLenum GL_TEXTURE_COORD_ARRAY = 0x8078;
constexpr GLenum GL_MODELVIEW = 0x1700;
constexpr GLenum GL_PROJECTION = 0x1701;
constexpr GLenum GL_TEXTURE = 0x1702;
constexpr GLenum GL_DEPTH_BUFFER_BIT = 0x00000100;
constexpr GLenum GL_COLOR_BUFFER_BIT = 0x00004000;

// Capabilities, face winding and queries.
constexpr GLenum GL_CW = 0x0900;
constexpr GLenum GL_CULL_FACE = 0x0B44;
constexpr GLenum GL_DEPTH_TEST = 0x0B71;
constexpr GLenum GL_BLEND = 0x0BE2;
constexpr GLenum GL_SCISSOR_TEST = 0x0C11;
constexpr GLenum GL_MULTISAMPLE_ARB = 0x809D;
constexpr GLenum GL_VIEWPORT = 0x0BA2;
constexpr GLenum GL_EXTENSIONS = 0x1F03;
constexpr GLenum GL_SAMPLES = 0x80A9;
constexpr GLenum GL_PACK_ALIGNMENT = 0x0D05;
constexpr GLenum GL_UNPACK_ALIGNMENT = 0x0CF5;

// Depth functions.
constexpr GLenum GL_NEVER = 0x0200;
constexpr GLenum GL_LESS = 0x0201;
constexpr GLenum GL_EQUAL = 0x0202;
constexpr GLenum GL_LEQUAL = 0x0203;
constexpr GLenum GL_GREATER = 0x0204;
constexpr GLenum GL_NOTEQUAL = 0x0205;
constexpr GLenum GL_GEQUAL = 0x0206;
constexpr GLenum GL_ALWAYS = 0x0207;

// Blend factors and equations.
constexpr GLenum GL_ZERO = 0;
constexpr GLenum GL_ONE = 1;
constexpr GLenum GL_SRC_COLOR = 0x0300;
constexpr GLenum GL_ONE_MINUS_SRC_COLOR = 0x0301;
constexpr GLenum GL_SRC_ALPHA = 0x0302;
constexpr GLenum GL_ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr GLenum GL_DST_ALPHA = 0x0304;
constexpr GLenum GL_ONE_MINUS_DST_ALPHA = 0x0305;
constexpr GLenum GL_DST_COLOR = 0x0306;
constexpr GLenum GL_ONE_MINUS_DST_COLOR = 0x0307;
constexpr GLenum GL_SRC_ALPHA_SATURATE = 0x0308;
// Blend factors and equations.
constexpr GLenum GL_CONSTANT_COLOR_EXT = 0x8001;
constexpr GLenum GL_FUNC_ADD = 0x8006;
// The minimum and maximum equations ignore the blend factors.
constexpr GLenum GL_MIN = 0x8007;
constexpr GLenum GL_MAX = 0x8008;
// Source minus destination; the reverse form is destination minus source. Terms 0.75 and 0.25 give
// 0.5 here and -0.5, clamped to 0 in a fixed-point buffer, in reverse.
constexpr GLenum GL_FUNC_SUBTRACT = 0x800A;
constexpr GLenum GL_FUNC_REVERSE_SUBTRACT = 0x800B;

// Texture targets, parameters and filters.
constexpr GLenum GL_TEXTURE_1D = 0x0DE0;
constexpr GLenum GL_TEXTURE_2D = 0x0DE1;
constexpr GLenum GL_TEXTURE_3D_EXT = 0x806F;
constexpr GLenum GL_TEXTURE_CUBE_MAP_ARB = 0x8513;
constexpr GLenum GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB = 0x8515;
constexpr GLenum GL_TEXTURE0_ARB = 0x84C0;
constexpr GLenum GL_MAX_TEXTURE_UNITS_ARB = 0x84E2;
constexpr GLenum GL_TEXTURE_WIDTH = 0x1000;
constexpr GLenum GL_TEXTURE_INTERNAL_FORMAT = 0x1003;
constexpr GLenum GL_TEXTURE_MAG_FILTER = 0x2800;
constexpr GLenum GL_TEXTURE_MIN_FILTER = 0x2801;
constexpr GLenum GL_TEXTURE_WRAP_S = 0x2802;
constexpr GLenum GL_TEXTURE_WRAP_T = 0x2803;
constexpr GLenum GL_TEXTURE_MAX_LEVEL = 0x813D;
constexpr GLenum GL_GENERATE_MIPMAP_SGIS = 0x8191;
constexpr GLenum GL_TEXTURE_MAX_ANISOTROPY_EXT = 0x84FE;
constexpr GLenum GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT = 0x84FF;
constexpr GLenum GL_TEXTURE_FILTER_CONTROL_EXT = 0x8500;
constexpr GLenum GL_TEXTURE_LOD_BIAS_EXT = 0x8501;
constexpr GLenum GL_NEAREST = 0x2600;
constexpr GLenum GL_LINEAR = 0x2601;
constexpr GLenum GL_NEAREST_MIPMAP_NEAREST = 0x2700;
constexpr GLenum GL_LINEAR_MIPMAP_LINEAR = 0x2703;
constexpr GLenum GL_REPEAT = 0x2901;
constexpr GLenum GL_CLAMP_TO_EDGE = 0x812F;

// Pixel formats, internal formats and compressed formats.
constexpr GLenum GL_RED = 0x1903;
constexpr GLenum GL_RG = 0x8227;
constexpr GLenum GL_RGB = 0x1907;
constexpr GLenum GL_RGBA = 0x1908;
constexpr GLenum GL_LUMINANCE = 0x1909;
constexpr GLenum GL_LUMINANCE_ALPHA = 0x190A;
constexpr GLenum GL_INTENSITY = 0x8049;
constexpr GLenum GL_INTENSITY16 = 0x804D;
constexpr GLenum GL_R8 = 0x8229;
constexpr GLenum GL_R16 = 0x822A;
constexpr GLenum GL_RG8 = 0x822B;
constexpr GLenum GL_RG16 = 0x822C;
constexpr GLenum GL_RGB8 = 0x8051;
constexpr GLenum GL_RGB16 = 0x8054;
constexpr GLenum GL_RGBA8 = 0x8058;
constexpr GLenum GL_RGBA16 = 0x805B;
constexpr GLenum GL_R16F = 0x822D;
constexpr GLenum GL_R32F = 0x822E;
constexpr GLenum GL_RG16F = 0x822F;
constexpr GLenum GL_RG32F = 0x8230;
constexpr GLenum GL_RGB16F = 0x881B;
constexpr GLenum GL_RGB32F = 0x8815;
constexpr GLenum GL_RGBA16F = 0x881A;
constexpr GLenum GL_RGBA32F = 0x8814;
// The ATI names share values with GL_RGBA32F and its relatives, so a switch can have just one of
// each pair. The intensity formats have no such twin here.
constexpr GLenum GL_RGBA_FLOAT32_ATI = 0x8814;
constexpr GLenum GL_RGB_FLOAT32_ATI = 0x8815;
constexpr GLenum GL_INTENSITY_FLOAT32_ATI = 0x8817;
constexpr GLenum GL_RGBA_FLOAT16_ATI = 0x881A;
constexpr GLenum GL_RGB_FLOAT16_ATI = 0x881B;
constexpr GLenum GL_INTENSITY_FLOAT16_ATI = 0x881D;
constexpr GLenum GL_DEPTH_COMPONENT24 = 0x81A6;
// Compressed in blocks of 4 x 4 pixels, 8 bytes each here and 16 in DXT3 and DXT5. A 256 x 256
// image has 64 * 64 blocks: 32768 bytes in DXT1, 65536 in DXT5. Partial blocks count whole, so a
// width of 6 takes two.
constexpr GLenum GL_COMPRESSED_RGB_S3TC_DXT1_EXT = 0x83F0;
constexpr GLenum GL_COMPRESSED_RGBA_S3TC_DXT3_EXT = 0x83F2;
constexpr GLenum GL_COMPRESSED_RGBA_S3TC_DXT5_EXT = 0x83F3;
constexpr GLenum GL_COMPRESSED_LUMINANCE_ALPHA_3DC_ATI = 0x8837;

// Texture environment and combiners.
constexpr GLenum GL_TEXTURE_ENV = 0x2300;
constexpr GLenum GL_TEXTURE_ENV_MODE = 0x2200;
constexpr GLenum GL_ADD = 0x0104;
constexpr GLenum GL_REPLACE = 0x1E01;
constexpr GLenum GL_MODULATE = 0x2100;
// Texture environment and combiners.
constexpr GLenum GL_COMBINE_ARB = 0x8570;
constexpr GLenum GL_COMBINE_RGB_ARB = 0x8571;
constexpr GLenum GL_COMBINE_ALPHA_ARB = 0x8572;
// Mixes as arg0 * arg2 + arg1 * (1 - arg2): 0.8 and 0.4 with weight 0.25 give 0.2 + 0.3 = 0.5.
constexpr GLenum GL_INTERPOLATE_ARB = 0x8575;
constexpr GLenum GL_PRIMARY_COLOR_ARB = 0x8577;
constexpr GLenum GL_PREVIOUS_ARB = 0x8578;
// Sources and operands are numbered consecutively: argument i is this value + i, and the alpha
// ones start 8 higher. These settings take effect when the environment mode is GL_COMBINE_ARB.
constexpr GLenum GL_SOURCE0_RGB_ARB = 0x8580;
constexpr GLenum GL_SOURCE0_ALPHA_ARB = 0x8588;
constexpr GLenum GL_SOURCE1_ALPHA_ARB = 0x8589;
constexpr GLenum GL_OPERAND0_RGB_ARB = 0x8590;
constexpr GLenum GL_OPERAND0_ALPHA_ARB = 0x8598;
constexpr GLenum GL_OPERAND1_ALPHA_ARB = 0x8599;
constexpr GLenum GL_DOT3_RGBA_ARB = 0x86AF;

// Vertex buffers, shaders and frame-buffer objects.
constexpr GLenum GL_ARRAY_BUFFER_ARB = 0x8892;
// While a buffer is bound here, the pointer argument of glDrawElements is a byte offset into it:
// starting at 16-bit index 10 means offset 20. A real address passed by mistake would be taken as
// an offset.
constexpr GLenum GL_ELEMENT_ARRAY_BUFFER_ARB = 0x8893;
constexpr GLenum GL_STATIC_DRAW_ARB = 0x88E4;
constexpr GLenum GL_FRAGMENT_SHADER_ARB = 0x8B30;
constexpr GLenum GL_VERTEX_SHADER_ARB = 0x8B31;
// Read after compiling each shader; the link status is separate, since shaders that compile can
// still fail to link together.
constexpr GLenum GL_OBJECT_COMPILE_STATUS_ARB = 0x8B81;
constexpr GLenum GL_OBJECT_LINK_STATUS_ARB = 0x8B82;
constexpr GLenum GL_FRAMEBUFFER_COMPLETE_EXT = 0x8CD5;
// The driver refuses this combination of formats although each attachment may be valid, so another
// combination can still work.
constexpr GLenum GL_FRAMEBUFFER_UNSUPPORTED_EXT = 0x8CDD;
// Colour attachment i is this value + i; depth has its own attachment point.
constexpr GLenum GL_COLOR_ATTACHMENT0_EXT = 0x8CE0;
constexpr GLenum GL_DEPTH_ATTACHMENT_EXT = 0x8D00;
constexpr GLenum GL_FRAMEBUFFER_EXT = 0x8D40;
constexpr GLenum GL_RENDERBUFFER_EXT = 0x8D41;

// The entry points and flags of the list.
#define GL_CORE(ret, name, params) extern ret(GL_STDCALL *name) params;
// Declares the same kind of pointer as GL_CORE; the group is unused here. The list is included
// outside the namespace, so the names are global like the real functions. A call looks like a
// normal GL call but goes through the variable.
#define GL_EXTENSION(group, ret, name, params) extern ret(GL_STDCALL *name) params;
// One bool per extension. loadExtensions loads entry points just for extensions it finds, so test
// the flag before calling through a pointer of its group.
#define GL_FLAG(name) extern bool name;
#include <candles/render/gl_entry_points.def>

namespace candles {

// Looks an entry point up by name in the current context; null if absent.
typedef void *(*GLProcLoader)(const char *name);

// One row of the loading tables, which let the loaders treat pointers of different function types
// alike.
struct GLEntryPoint {
    const char *name;
    // Address of the global pointer variable, not of the function: the loader stores what it
    // looked up through it. The real type is lost here, so the declaration in the list must match
    // the function exactly.
    void **pointer;
    const char *group; // extension group the entry point belongs to; null for core
};

// Declared without a size, so sizeof does not work on the tables outside their definition and each
// loop needs the count beside it.
extern const GLEntryPoint glCoreEntryPoints[];
extern const int glCoreEntryPointCount;
extern const GLEntryPoint glExtensionEntryPoints[];
extern const int glExtensionEntryPointCount;

// Core entry points, loaded once a context is current (GLApplication
// passes the platform's loader).
void loadCoreEntryPoints(GLProcLoader loader);

// Sets every flag from the extension strings (glGetString(GL_EXTENSIONS) and
// the window system's) and loads the entry points of the extensions found.
void loadExtensions(const char *glExtensions, const char *windowSystemExtensions,
                    GLProcLoader loader);

// True when name occurs in extensions followed by a space or the end.
bool isExtensionSupported(const char *extensions, const char *name);

// Every flag false (what the process starts with).
void clearExtensionFlags();

} // namespace candles
