// The OpenGL API as the project calls it: its types and constants, one
// process-wide function pointer per entry point of
// candles/render/gl_entry_points.def (named as the function) and one flag per
// extension (named as the extension), and their loaders. Every GL call of the
// project goes through these pointers, so a test can replace them with the
// recorder (candles/render/gl_recorder.h).
//
// It lives beside the system's <GL/gl.h>, included before or after it: the
// types are gl.h's own typedefs and the constants its macros, spelled as it
// spells them (each defined only where gl.h has not), while the pointers and
// flags are in namespace candles, so candles::glClear is never gl.h's glClear.
// gl.h also defines each extension's name as a macro (1); the flags keep
// those names, which are set aside while the flags are declared, so in a file
// that includes gl.h such a name means gl.h's macro.
#pragma once

#include <candles/core/extension_string.h>

#include <cstddef>

#ifndef GL_STDCALL
#if defined(_WIN32)
// OpenGL functions on 32-bit Windows pop their own arguments, so a pointer declared without this
// convention would leave the stack unbalanced after a call. 64-bit Windows compilers accept the
// keyword and ignore it. The outer guard lets a build supply its own definition first.
#define GL_STDCALL __stdcall
#else
#define GL_STDCALL
#endif
#endif

// C++ lets a typedef be repeated in the same scope when it names exactly the same type, which is
// what allows this list to coexist with gl.h in either order. Changing an underlying type here,
// say GLenum to unsigned long, would stop files that include both from compiling.
typedef unsigned int GLenum;
// One byte, not a C++ bool. Arrays handed to glGetBooleanv must be made of this type, because GL
// writes one byte per element.
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
// The sign is spelled out because plain char may be signed or unsigned depending on the compiler,
// and it is a distinct type from signed char in either case.
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
// Signed, so a negative count or width compiles and reaches GL, which answers with
// GL_INVALID_VALUE instead of treating it as a huge size. Check subtractions that feed a size
// before the call.
typedef int GLsizei;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef float GLfloat;
// The clamping to 0..1 is done by GL for the calls that take this type; the typedef is a plain
// float, so passing 1.5 compiles and no conversion happens on the way.
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;
typedef char GLcharARB;
// ARB_shader_objects uses this one handle type for shaders and programs alike. It is the same type
// as GLuint here, so the compiler can neither tell the two apart nor choose an overload by them.
typedef unsigned int GLhandleARB;
typedef char GLchar;
// As glext.h has them (through khrplatform.h).
#if defined(_WIN64)
typedef signed long long int GLintptrARB;
// Offsets and sizes of buffer objects must be as wide as a pointer. On 64-bit Windows long stays
// 32 bits, hence long long in this branch.
typedef signed long long int GLsizeiptrARB;
typedef signed long long int GLintptr;
typedef signed long long int GLsizeiptr;
#else
// Outside 64-bit Windows, long already has the pointer's width: 4 bytes on 32-bit Windows, 8 on
// 64-bit Linux. long and long long are different types even where their sizes agree, so using long
// long here as well would clash with a system header that says long.
typedef signed long int GLintptrARB;
typedef signed long int GLsizeiptrARB;
typedef signed long int GLintptr;
typedef signed long int GLsizeiptr;
#endif

// Constants, values as the OpenGL registry gives them and spelled as the
// system's gl.h and glext.h spell them: all of OpenGL 1.0 and 1.1, grouped as
// gl.h groups them, then those of later versions and extensions that the code
// uses. Windows' gl.h spells four of them its own way.

// Boolean values.
#ifndef GL_FALSE
#define GL_FALSE 0
#endif
#ifndef GL_TRUE
// Compare a GLboolean with GL_FALSE rather than with this where possible: a C++ condition treats
// nonzero as true, while an equality test against 1 accepts just that one value.
#define GL_TRUE 1
#endif

// Data types.
#ifndef GL_BYTE
#define GL_BYTE 0x1400
#endif
#ifndef GL_UNSIGNED_BYTE
// Signed and unsigned forms of a width sit next to each other, so from GL_BYTE to GL_UNSIGNED_INT
// the unsigned type is the signed one plus 1: GL_SHORT 0x1402, GL_UNSIGNED_SHORT 0x1403. GL_FLOAT
// at 0x1406 ends the pattern.
#define GL_UNSIGNED_BYTE 0x1401
#endif
#ifndef GL_SHORT
#define GL_SHORT 0x1402
#endif
#ifndef GL_UNSIGNED_SHORT
#define GL_UNSIGNED_SHORT 0x1403
#endif
#ifndef GL_INT
#define GL_INT 0x1404
#endif
#ifndef GL_UNSIGNED_INT
#define GL_UNSIGNED_INT 0x1405
#endif
#ifndef GL_FLOAT
#define GL_FLOAT 0x1406
#endif
#ifndef GL_2_BYTES
// The three n_BYTES types are for glCallLists, which builds each list number from bytes with the
// most significant first, whatever the machine's byte order. With GL_2_BYTES the bytes 1, 2 mean 1
// * 256 + 2 = list 258, before the list base is added.
#define GL_2_BYTES 0x1407
#endif
#ifndef GL_3_BYTES
#define GL_3_BYTES 0x1408
#endif
#ifndef GL_4_BYTES
#define GL_4_BYTES 0x1409
#endif
#ifndef GL_DOUBLE
#define GL_DOUBLE 0x140A
#endif

// Primitives.
#ifndef GL_POINTS
#define GL_POINTS 0x0000
#endif
#ifndef GL_LINES
// Enum values are unique only within the parameter they are meant for. This 1 is also GL_ONE and
// GL_TRUE, and 0 is GL_POINTS, GL_ZERO, GL_NONE, GL_FALSE and GL_NO_ERROR, so neither the compiler
// nor GL notices when one is passed for another.
#define GL_LINES 0x0001
#endif
#ifndef GL_LINE_LOOP
// A loop adds the segment from the last vertex back to the first. Four vertices draw 4 segments as
// a loop, 3 as a strip and 2 as GL_LINES.
#define GL_LINE_LOOP 0x0002
#endif
#ifndef GL_LINE_STRIP
#define GL_LINE_STRIP 0x0003
#endif
#ifndef GL_TRIANGLES
#define GL_TRIANGLES 0x0004
#endif
#ifndef GL_TRIANGLE_STRIP
// After the first two vertices each further one adds a triangle, and GL flips the order of every
// second triangle so that the facing stays the same. Six vertices give 4 triangles here and 2 with
// GL_TRIANGLES.
#define GL_TRIANGLE_STRIP 0x0005
#endif
#ifndef GL_TRIANGLE_FAN
#define GL_TRIANGLE_FAN 0x0006
#endif
#ifndef GL_QUADS
// Quads, quad strips and polygons exist in desktop OpenGL but not in OpenGL ES, where drawing with
// them fails with GL_INVALID_ENUM. Geometry meant for both needs triangles: a quad 0,1,2,3 becomes
// 0,1,2 and 0,2,3.
#define GL_QUADS 0x0007
#endif
#ifndef GL_QUAD_STRIP
#define GL_QUAD_STRIP 0x0008
#endif
#ifndef GL_POLYGON
#define GL_POLYGON 0x0009
#endif

// Vertex arrays.
#ifndef GL_VERTEX_ARRAY
#define GL_VERTEX_ARRAY 0x8074
#endif
#ifndef GL_NORMAL_ARRAY
// The array names up to GL_EDGE_FLAG_ARRAY are switched with glEnableClientState and
// glDisableClientState, not with glEnable. An array left enabled is read by the next draw, so its
// pointer must still be valid then.
#define GL_NORMAL_ARRAY 0x8075
#endif
#ifndef GL_COLOR_ARRAY
#define GL_COLOR_ARRAY 0x8076
#endif
#ifndef GL_INDEX_ARRAY
#define GL_INDEX_ARRAY 0x8077
#endif
#ifndef GL_TEXTURE_COORD_ARRAY
// With multitexturing this array exists once per texture unit, and the enable and the pointer act
// on the unit chosen by glClientActiveTextureARB, which is separate from the one chosen by
// glActiveTextureARB.
#define GL_TEXTURE_COORD_ARRAY 0x8078
#endif
#ifndef GL_EDGE_FLAG_ARRAY
#define GL_EDGE_FLAG_ARRAY 0x8079
#endif
#ifndef GL_VERTEX_ARRAY_SIZE
// The numbers from here to GL_EDGE_FLAG_ARRAY_STRIDE skip values such as 0x807D and 0x8080. Those
// belong to the element counts of EXT_vertex_array, which OpenGL 1.1 arrays do not have, so the
// gaps are not to be filled by renumbering.
#define GL_VERTEX_ARRAY_SIZE 0x807A
#endif
#ifndef GL_VERTEX_ARRAY_TYPE
#define GL_VERTEX_ARRAY_TYPE 0x807B
#endif
#ifndef GL_VERTEX_ARRAY_STRIDE
#define GL_VERTEX_ARRAY_STRIDE 0x807C
#endif
#ifndef GL_NORMAL_ARRAY_TYPE
#define GL_NORMAL_ARRAY_TYPE 0x807E
#endif
#ifndef GL_NORMAL_ARRAY_STRIDE
#define GL_NORMAL_ARRAY_STRIDE 0x807F
#endif
#ifndef GL_COLOR_ARRAY_SIZE
#define GL_COLOR_ARRAY_SIZE 0x8081
#endif
#ifndef GL_COLOR_ARRAY_TYPE
#define GL_COLOR_ARRAY_TYPE 0x8082
#endif
#ifndef GL_COLOR_ARRAY_STRIDE
#define GL_COLOR_ARRAY_STRIDE 0x8083
#endif
#ifndef GL_INDEX_ARRAY_TYPE
#define GL_INDEX_ARRAY_TYPE 0x8085
#endif
#ifndef GL_INDEX_ARRAY_STRIDE
#define GL_INDEX_ARRAY_STRIDE 0x8086
#endif
#ifndef GL_TEXTURE_COORD_ARRAY_SIZE
#define GL_TEXTURE_COORD_ARRAY_SIZE 0x8088
#endif
#ifndef GL_TEXTURE_COORD_ARRAY_TYPE
#define GL_TEXTURE_COORD_ARRAY_TYPE 0x8089
#endif
#ifndef GL_TEXTURE_COORD_ARRAY_STRIDE
#define GL_TEXTURE_COORD_ARRAY_STRIDE 0x808A
#endif
#ifndef GL_EDGE_FLAG_ARRAY_STRIDE
#define GL_EDGE_FLAG_ARRAY_STRIDE 0x808C
#endif
#ifndef GL_VERTEX_ARRAY_POINTER
// The array addresses are read with glGetPointerv. While a buffer object is bound to the array,
// the value is a byte offset into that buffer and must not be dereferenced.
#define GL_VERTEX_ARRAY_POINTER 0x808E
#endif
#ifndef GL_NORMAL_ARRAY_POINTER
#define GL_NORMAL_ARRAY_POINTER 0x808F
#endif
#ifndef GL_COLOR_ARRAY_POINTER
#define GL_COLOR_ARRAY_POINTER 0x8090
#endif
#ifndef GL_INDEX_ARRAY_POINTER
#define GL_INDEX_ARRAY_POINTER 0x8091
#endif
#ifndef GL_TEXTURE_COORD_ARRAY_POINTER
#define GL_TEXTURE_COORD_ARRAY_POINTER 0x8092
#endif
#ifndef GL_EDGE_FLAG_ARRAY_POINTER
#define GL_EDGE_FLAG_ARRAY_POINTER 0x8093
#endif
#ifndef GL_V2F
// The interleaved names, GL_V2F to GL_T4F_C4F_N3F_V4F, describe a vertex in memory order for
// glInterleavedArrays. That call also enables the arrays the format contains and disables the
// other ones it covers, so client state set earlier does not survive it.
#define GL_V2F 0x2A20
#endif
#ifndef GL_V3F
#define GL_V3F 0x2A21
#endif
#ifndef GL_C4UB_V2F
#define GL_C4UB_V2F 0x2A22
#endif
#ifndef GL_C4UB_V3F
#define GL_C4UB_V3F 0x2A23
#endif
#ifndef GL_C3F_V3F
#define GL_C3F_V3F 0x2A24
#endif
#ifndef GL_N3F_V3F
#define GL_N3F_V3F 0x2A25
#endif
#ifndef GL_C4F_N3F_V3F
#define GL_C4F_N3F_V3F 0x2A26
#endif
#ifndef GL_T2F_V3F
#define GL_T2F_V3F 0x2A27
#endif
#ifndef GL_T4F_V4F
#define GL_T4F_V4F 0x2A28
#endif
#ifndef GL_T2F_C4UB_V3F
// Read the name from left to right as the layout: 2 floats of texture coordinate, 4 colour bytes,
// 3 floats of position, which makes 8 + 4 + 12 = 24 bytes per vertex. A C++ struct used with it
// must have that order and no padding.
#define GL_T2F_C4UB_V3F 0x2A29
#endif
#ifndef GL_T2F_C3F_V3F
#define GL_T2F_C3F_V3F 0x2A2A
#endif
#ifndef GL_T2F_N3F_V3F
#define GL_T2F_N3F_V3F 0x2A2B
#endif
#ifndef GL_T2F_C4F_N3F_V3F
#define GL_T2F_C4F_N3F_V3F 0x2A2C
#endif
#ifndef GL_T4F_C4F_N3F_V4F
#define GL_T4F_C4F_N3F_V4F 0x2A2D
#endif

// Matrix mode.
#ifndef GL_MATRIX_MODE
#define GL_MATRIX_MODE 0x0BA0
#endif
#ifndef GL_MODELVIEW
#define GL_MODELVIEW 0x1700
#endif
#ifndef GL_PROJECTION
#define GL_PROJECTION 0x1701
#endif
#ifndef GL_TEXTURE
// As a matrix mode this selects the texture matrix stack of the active texture unit, so the active
// unit has to be set before the matrix is loaded.
#define GL_TEXTURE 0x1702
#endif

// Points.
#ifndef GL_POINT_SMOOTH
#define GL_POINT_SMOOTH 0x0B10
#endif
#ifndef GL_POINT_SIZE
#define GL_POINT_SIZE 0x0B11
#endif
#ifndef GL_POINT_SIZE_GRANULARITY
#define GL_POINT_SIZE_GRANULARITY 0x0B13
#endif
#ifndef GL_POINT_SIZE_RANGE
// Queries of a range return two numbers, smallest and largest, so the destination needs room for
// two even though the neighbouring size and granularity return one. GL_LINE_WIDTH_RANGE behaves
// the same way.
#define GL_POINT_SIZE_RANGE 0x0B12
#endif

// Lines.
#ifndef GL_LINE_SMOOTH
#define GL_LINE_SMOOTH 0x0B20
#endif
#ifndef GL_LINE_STIPPLE
#define GL_LINE_STIPPLE 0x0B24
#endif
#ifndef GL_LINE_STIPPLE_PATTERN
#define GL_LINE_STIPPLE_PATTERN 0x0B25
#endif
#ifndef GL_LINE_STIPPLE_REPEAT
#define GL_LINE_STIPPLE_REPEAT 0x0B26
#endif
#ifndef GL_LINE_WIDTH
#define GL_LINE_WIDTH 0x0B21
#endif
#ifndef GL_LINE_WIDTH_GRANULARITY
#define GL_LINE_WIDTH_GRANULARITY 0x0B23
#endif
#ifndef GL_LINE_WIDTH_RANGE
#define GL_LINE_WIDTH_RANGE 0x0B22
#endif

// Polygons.
#ifndef GL_POINT
#define GL_POINT 0x1B00
#endif
#ifndef GL_LINE
// A fill style for glPolygonMode, not the primitive GL_LINES. Singular and plural differ in value
// (0x1B01 against 0x0001), so mixing them up gives GL_INVALID_ENUM; GL_POINT and GL_POINTS are the
// same trap.
#define GL_LINE 0x1B01
#endif
#ifndef GL_FILL
#define GL_FILL 0x1B02
#endif
#ifndef GL_CW
#define GL_CW 0x0900
#endif
#ifndef GL_CCW
#define GL_CCW 0x0901
#endif
#ifndef GL_FRONT
// Used both as a polygon face, for culling and materials, and as a colour buffer name for
// glDrawBuffer and glReadBuffer. GL_BACK and GL_FRONT_AND_BACK have the same double use.
#define GL_FRONT 0x0404
#endif
#ifndef GL_BACK
#define GL_BACK 0x0405
#endif
#ifndef GL_POLYGON_MODE
// The desktop query writes two values, the front mode and then the back mode, so one GLint is too
// small a destination.
#define GL_POLYGON_MODE 0x0B40
#endif
#ifndef GL_POLYGON_SMOOTH
#define GL_POLYGON_SMOOTH 0x0B41
#endif
#ifndef GL_POLYGON_STIPPLE
#define GL_POLYGON_STIPPLE 0x0B42
#endif
#ifndef GL_EDGE_FLAG
#define GL_EDGE_FLAG 0x0B43
#endif
#ifndef GL_CULL_FACE
#define GL_CULL_FACE 0x0B44
#endif
#ifndef GL_CULL_FACE_MODE
#define GL_CULL_FACE_MODE 0x0B45
#endif
#ifndef GL_FRONT_FACE
#define GL_FRONT_FACE 0x0B46
#endif
#ifndef GL_POLYGON_OFFSET_FACTOR
#define GL_POLYGON_OFFSET_FACTOR 0x8038
#endif
#ifndef GL_POLYGON_OFFSET_UNITS
#define GL_POLYGON_OFFSET_UNITS 0x2A00
#endif
#ifndef GL_POLYGON_OFFSET_POINT
#define GL_POLYGON_OFFSET_POINT 0x2A01
#endif
#ifndef GL_POLYGON_OFFSET_LINE
#define GL_POLYGON_OFFSET_LINE 0x2A02
#endif
#ifndef GL_POLYGON_OFFSET_FILL
// Offsetting is enabled separately for each polygon mode: filled polygons need this one, and those
// drawn as lines or points need GL_POLYGON_OFFSET_LINE or GL_POLYGON_OFFSET_POINT. The factor and
// units are shared by all three.
#define GL_POLYGON_OFFSET_FILL 0x8037
#endif

// Display lists.
#ifndef GL_COMPILE
#define GL_COMPILE 0x1300
#endif
#ifndef GL_COMPILE_AND_EXECUTE
#define GL_COMPILE_AND_EXECUTE 0x1301
#endif
#ifndef GL_LIST_BASE
#define GL_LIST_BASE 0x0B32
#endif
#ifndef GL_LIST_INDEX
#define GL_LIST_INDEX 0x0B33
#endif
#ifndef GL_LIST_MODE
#define GL_LIST_MODE 0x0B30
#endif

// Depth buffer.
#ifndef GL_NEVER
#define GL_NEVER 0x0200
#endif
#ifndef GL_LESS
// The low three bits of a comparison say which outcomes pass: 1 for less, 2 for equal, 4 for
// greater. So GL_LEQUAL is 1 + 2 = 3, GL_NOTEQUAL 1 + 4 = 5, GL_GEQUAL 2 + 4 = 6 and GL_ALWAYS 7.
// The depth, alpha and stencil tests share these names.
#define GL_LESS 0x0201
#endif
#ifndef GL_EQUAL
#define GL_EQUAL 0x0202
#endif
#ifndef GL_LEQUAL
#define GL_LEQUAL 0x0203
#endif
#ifndef GL_GREATER
#define GL_GREATER 0x0204
#endif
#ifndef GL_NOTEQUAL
#define GL_NOTEQUAL 0x0205
#endif
#ifndef GL_GEQUAL
#define GL_GEQUAL 0x0206
#endif
#ifndef GL_ALWAYS
#define GL_ALWAYS 0x0207
#endif
#ifndef GL_DEPTH_TEST
// Disabling the test also stops depth writes, whatever the write mask says. To write depth without
// rejecting anything, keep the test enabled and set the function to GL_ALWAYS.
#define GL_DEPTH_TEST 0x0B71
#endif
#ifndef GL_DEPTH_BITS
#define GL_DEPTH_BITS 0x0D56
#endif
#ifndef GL_DEPTH_CLEAR_VALUE
#define GL_DEPTH_CLEAR_VALUE 0x0B73
#endif
#ifndef GL_DEPTH_FUNC
#define GL_DEPTH_FUNC 0x0B74
#endif
#ifndef GL_DEPTH_RANGE
#define GL_DEPTH_RANGE 0x0B70
#endif
#ifndef GL_DEPTH_WRITEMASK
// The mask applies to glClear too. If it is still GL_FALSE from drawing transparent geometry,
// clearing the depth buffer has no effect and the previous frame's depths remain.
#define GL_DEPTH_WRITEMASK 0x0B72
#endif
#ifndef GL_DEPTH_COMPONENT
#define GL_DEPTH_COMPONENT 0x1902
#endif

// Lighting.
#ifndef GL_LIGHTING
#define GL_LIGHTING 0x0B50
#endif
#ifndef GL_LIGHT0
// Lights are consecutive, so light i is GL_LIGHT0 + i. OpenGL guarantees at least the eight named
// here; GL_MAX_LIGHTS gives the real limit, and a number past it is GL_INVALID_ENUM.
#define GL_LIGHT0 0x4000
#endif
#ifndef GL_LIGHT1
#define GL_LIGHT1 0x4001
#endif
#ifndef GL_LIGHT2
#define GL_LIGHT2 0x4002
#endif
#ifndef GL_LIGHT3
#define GL_LIGHT3 0x4003
#endif
#ifndef GL_LIGHT4
#define GL_LIGHT4 0x4004
#endif
#ifndef GL_LIGHT5
#define GL_LIGHT5 0x4005
#endif
#ifndef GL_LIGHT6
#define GL_LIGHT6 0x4006
#endif
#ifndef GL_LIGHT7
#define GL_LIGHT7 0x4007
#endif
#ifndef GL_SPOT_EXPONENT
#define GL_SPOT_EXPONENT 0x1205
#endif
#ifndef GL_SPOT_CUTOFF
// Accepts 0 to 90 degrees, measured from the axis to the edge of the cone, or the special value
// 180 for a light that shines in every direction. 180 is the default, so a light is no spotlight
// until this is set.
#define GL_SPOT_CUTOFF 0x1206
#endif
#ifndef GL_CONSTANT_ATTENUATION
#define GL_CONSTANT_ATTENUATION 0x1207
#endif
#ifndef GL_LINEAR_ATTENUATION
#define GL_LINEAR_ATTENUATION 0x1208
#endif
#ifndef GL_QUADRATIC_ATTENUATION
#define GL_QUADRATIC_ATTENUATION 0x1209
#endif
#ifndef GL_AMBIENT
#define GL_AMBIENT 0x1200
#endif
#ifndef GL_DIFFUSE
#define GL_DIFFUSE 0x1201
#endif
#ifndef GL_SPECULAR
#define GL_SPECULAR 0x1202
#endif
#ifndef GL_SHININESS
#define GL_SHININESS 0x1601
#endif
#ifndef GL_EMISSION
#define GL_EMISSION 0x1600
#endif
#ifndef GL_POSITION
// GL multiplies the position by the modelview matrix current at the moment of the glLight call and
// stores the result. A light fixed in the world must therefore be set again after the camera
// matrix changes. A fourth component of 0 makes it directional.
#define GL_POSITION 0x1203
#endif
#ifndef GL_SPOT_DIRECTION
#define GL_SPOT_DIRECTION 0x1204
#endif
#ifndef GL_AMBIENT_AND_DIFFUSE
#define GL_AMBIENT_AND_DIFFUSE 0x1602
#endif
#ifndef GL_COLOR_INDEXES
#define GL_COLOR_INDEXES 0x1603
#endif
#ifndef GL_LIGHT_MODEL_TWO_SIDE
#define GL_LIGHT_MODEL_TWO_SIDE 0x0B52
#endif
#ifndef GL_LIGHT_MODEL_LOCAL_VIEWER
#define GL_LIGHT_MODEL_LOCAL_VIEWER 0x0B51
#endif
#ifndef GL_LIGHT_MODEL_AMBIENT
#define GL_LIGHT_MODEL_AMBIENT 0x0B53
#endif
#ifndef GL_FRONT_AND_BACK
#define GL_FRONT_AND_BACK 0x0408
#endif
#ifndef GL_SHADE_MODEL
#define GL_SHADE_MODEL 0x0B54
#endif
#ifndef GL_FLAT
#define GL_FLAT 0x1D00
#endif
#ifndef GL_SMOOTH
#define GL_SMOOTH 0x1D01
#endif
#ifndef GL_COLOR_MATERIAL
// While this is enabled, each glColor call overwrites the tracked material property, and the value
// stays after disabling. Call glColorMaterial to pick the property before enabling, or the current
// colour goes first into whatever was tracked until then.
#define GL_COLOR_MATERIAL 0x0B57
#endif
#ifndef GL_COLOR_MATERIAL_FACE
#define GL_COLOR_MATERIAL_FACE 0x0B55
#endif
#ifndef GL_COLOR_MATERIAL_PARAMETER
#define GL_COLOR_MATERIAL_PARAMETER 0x0B56
#endif
#ifndef GL_NORMALIZE
// Scaling in the modelview matrix scales normals as well, which makes lighting too bright or too
// dark. Enabling this rescales them to unit length after the transformation.
#define GL_NORMALIZE 0x0BA1
#endif

// User clipping planes.
#ifndef GL_CLIP_PLANE0
#define GL_CLIP_PLANE0 0x3000
#endif
#ifndef GL_CLIP_PLANE1
// Plane i is GL_CLIP_PLANE0 + i, for glEnable and glClipPlane alike. As with light positions, the
// equation is transformed by the modelview matrix current when it is set.
#define GL_CLIP_PLANE1 0x3001
#endif
#ifndef GL_CLIP_PLANE2
#define GL_CLIP_PLANE2 0x3002
#endif
#ifndef GL_CLIP_PLANE3
#define GL_CLIP_PLANE3 0x3003
#endif
#ifndef GL_CLIP_PLANE4
#define GL_CLIP_PLANE4 0x3004
#endif
#ifndef GL_CLIP_PLANE5
#define GL_CLIP_PLANE5 0x3005
#endif

// Accumulation buffer.
#ifndef GL_ACCUM_RED_BITS
#define GL_ACCUM_RED_BITS 0x0D58
#endif
#ifndef GL_ACCUM_GREEN_BITS
#define GL_ACCUM_GREEN_BITS 0x0D59
#endif
#ifndef GL_ACCUM_BLUE_BITS
#define GL_ACCUM_BLUE_BITS 0x0D5A
#endif
#ifndef GL_ACCUM_ALPHA_BITS
#define GL_ACCUM_ALPHA_BITS 0x0D5B
#endif
#ifndef GL_ACCUM_CLEAR_VALUE
#define GL_ACCUM_CLEAR_VALUE 0x0B80
#endif
#ifndef GL_ACCUM
#define GL_ACCUM 0x0100
#endif
#ifndef GL_ADD
#define GL_ADD 0x0104
#endif
#ifndef GL_LOAD
// GL_LOAD replaces the accumulation buffer while GL_ACCUM adds to it, both scaling the colour
// first. Averaging four passes takes GL_LOAD with 0.25, GL_ACCUM with 0.25 three times, then
// GL_RETURN with 1.0. Starting with GL_ACCUM instead would need a cleared buffer.
#define GL_LOAD 0x0101
#endif
#ifndef GL_MULT
#define GL_MULT 0x0103
#endif
#ifndef GL_RETURN
#define GL_RETURN 0x0102
#endif

// Alpha testing.
#ifndef GL_ALPHA_TEST
#define GL_ALPHA_TEST 0x0BC0
#endif
#ifndef GL_ALPHA_TEST_REF
#define GL_ALPHA_TEST_REF 0x0BC2
#endif
#ifndef GL_ALPHA_TEST_FUNC
#define GL_ALPHA_TEST_FUNC 0x0BC1
#endif

// Blending.
#ifndef GL_BLEND
#define GL_BLEND 0x0BE2
#endif
#ifndef GL_BLEND_SRC
#define GL_BLEND_SRC 0x0BE1
#endif
#ifndef GL_BLEND_DST
#define GL_BLEND_DST 0x0BE0
#endif
#ifndef GL_ZERO
#define GL_ZERO 0
#endif
#ifndef GL_ONE
#define GL_ONE 1
#endif
#ifndef GL_SRC_COLOR
// From 0x0300 to 0x0307 the factors come in pairs in which the odd value is one minus the even
// one: GL_SRC_ALPHA 0x0302, GL_ONE_MINUS_SRC_ALPHA 0x0303. GL_SRC_ALPHA_SATURATE at 0x0308 has no
// partner.
#define GL_SRC_COLOR 0x0300
#endif
#ifndef GL_ONE_MINUS_SRC_COLOR
#define GL_ONE_MINUS_SRC_COLOR 0x0301
#endif
#ifndef GL_SRC_ALPHA
#define GL_SRC_ALPHA 0x0302
#endif
#ifndef GL_ONE_MINUS_SRC_ALPHA
#define GL_ONE_MINUS_SRC_ALPHA 0x0303
#endif
#ifndef GL_DST_ALPHA
#define GL_DST_ALPHA 0x0304
#endif
#ifndef GL_ONE_MINUS_DST_ALPHA
#define GL_ONE_MINUS_DST_ALPHA 0x0305
#endif
#ifndef GL_DST_COLOR
#define GL_DST_COLOR 0x0306
#endif
#ifndef GL_ONE_MINUS_DST_COLOR
#define GL_ONE_MINUS_DST_COLOR 0x0307
#endif
#ifndef GL_SRC_ALPHA_SATURATE
// The colour factor is the smaller of source alpha and one minus destination alpha: with alphas
// 0.75 and 0.5 it is min(0.75, 0.5) = 0.5. The alpha factor is 1. It needs a colour buffer that
// stores alpha.
#define GL_SRC_ALPHA_SATURATE 0x0308
#endif

// Render mode.
#ifndef GL_FEEDBACK
#define GL_FEEDBACK 0x1C01
#endif
#ifndef GL_RENDER
// Returning to this mode is also how results are collected: glRenderMode returns the number of
// hits or feedback values of the mode being left, or a negative number if the buffer was too
// small.
#define GL_RENDER 0x1C00
#endif
#ifndef GL_SELECT
#define GL_SELECT 0x1C02
#endif

// Feedback.
#ifndef GL_2D
#define GL_2D 0x0600
#endif
#ifndef GL_3D
#define GL_3D 0x0601
#endif
#ifndef GL_3D_COLOR
#define GL_3D_COLOR 0x0602
#endif
#ifndef GL_3D_COLOR_TEXTURE
#define GL_3D_COLOR_TEXTURE 0x0603
#endif
#ifndef GL_4D_COLOR_TEXTURE
#define GL_4D_COLOR_TEXTURE 0x0604
#endif
#ifndef GL_POINT_TOKEN
// Tokens arrive in the feedback buffer as floats among the coordinates. 0x0701 is stored as
// 1793.0, which a float holds exactly, so comparing after conversion works; reading the bits as an
// integer does not.
#define GL_POINT_TOKEN 0x0701
#endif
#ifndef GL_LINE_TOKEN
#define GL_LINE_TOKEN 0x0702
#endif
#ifndef GL_LINE_RESET_TOKEN
#define GL_LINE_RESET_TOKEN 0x0707
#endif
#ifndef GL_POLYGON_TOKEN
// Unlike a point or line token, this one is followed by a vertex count and then that many
// vertices, so a parser has to read the count to find the next token.
#define GL_POLYGON_TOKEN 0x0703
#endif
#ifndef GL_BITMAP_TOKEN
#define GL_BITMAP_TOKEN 0x0704
#endif
#ifndef GL_DRAW_PIXEL_TOKEN
#define GL_DRAW_PIXEL_TOKEN 0x0705
#endif
#ifndef GL_COPY_PIXEL_TOKEN
#define GL_COPY_PIXEL_TOKEN 0x0706
#endif
#ifndef GL_PASS_THROUGH_TOKEN
#define GL_PASS_THROUGH_TOKEN 0x0700
#endif
#ifndef GL_FEEDBACK_BUFFER_POINTER
#define GL_FEEDBACK_BUFFER_POINTER 0x0DF0
#endif
#ifndef GL_FEEDBACK_BUFFER_SIZE
#define GL_FEEDBACK_BUFFER_SIZE 0x0DF1
#endif
#ifndef GL_FEEDBACK_BUFFER_TYPE
#define GL_FEEDBACK_BUFFER_TYPE 0x0DF2
#endif

// Selection.
#ifndef GL_SELECTION_BUFFER_POINTER
#define GL_SELECTION_BUFFER_POINTER 0x0DF3
#endif
#ifndef GL_SELECTION_BUFFER_SIZE
#define GL_SELECTION_BUFFER_SIZE 0x0DF4
#endif

// Fog.
#ifndef GL_FOG
#define GL_FOG 0x0B60
#endif
#ifndef GL_FOG_MODE
#define GL_FOG_MODE 0x0B65
#endif
#ifndef GL_FOG_DENSITY
#define GL_FOG_DENSITY 0x0B62
#endif
#ifndef GL_FOG_COLOR
#define GL_FOG_COLOR 0x0B66
#endif
#ifndef GL_FOG_INDEX
#define GL_FOG_INDEX 0x0B61
#endif
#ifndef GL_FOG_START
// Start and end matter only in GL_LINEAR mode, where the share of the original colour is (end -
// distance) / (end - start), clamped to 0..1. With start 10 and end 50, a fragment at 20 keeps (50
// - 20) / 40 = 0.75 of it. The exponential modes use the density.
#define GL_FOG_START 0x0B63
#endif
#ifndef GL_FOG_END
#define GL_FOG_END 0x0B64
#endif
#ifndef GL_LINEAR
// Shared between fog modes and texture filters, and the same number in both.
#define GL_LINEAR 0x2601
#endif
#ifndef GL_EXP
#define GL_EXP 0x0800
#endif
#ifndef GL_EXP2
#define GL_EXP2 0x0801
#endif

// Logic ops.
#ifndef GL_LOGIC_OP
#if defined(_WIN32)
#define GL_LOGIC_OP GL_INDEX_LOGIC_OP
#else
// Both branches come to the same number; only the spelling differs. A macro may be defined twice
// only with identical tokens, so when gl.h is included after this header, a different spelling of
// an equal value would already draw a diagnostic.
#define GL_LOGIC_OP 0x0BF1
#endif
#endif
#ifndef GL_INDEX_LOGIC_OP
// The Windows form of GL_LOGIC_OP above names this macro before it exists. That works because a
// macro body is expanded where it is used, and by then this definition is in place.
#define GL_INDEX_LOGIC_OP 0x0BF1
#endif
#ifndef GL_COLOR_LOGIC_OP
// While the colour logic operation is enabled, GL skips blending even if GL_BLEND is on, so
// leaving it enabled changes how later transparent draws look.
#define GL_COLOR_LOGIC_OP 0x0BF2
#endif
#ifndef GL_LOGIC_OP_MODE
#define GL_LOGIC_OP_MODE 0x0BF0
#endif
#ifndef GL_CLEAR
// The last hexadecimal digit is a sum of four cases: 1 both bits set, 2 source only, 4 destination
// only, 8 neither. GL_COPY is 1 + 2 = 3, GL_XOR 2 + 4 = 6, GL_OR 1 + 2 + 4 = 7, and GL_INVERT 2 +
// 8 = 10, hence 0x150A.
#define GL_CLEAR 0x1500
#endif
#ifndef GL_SET
#define GL_SET 0x150F
#endif
#ifndef GL_COPY
#define GL_COPY 0x1503
#endif
#ifndef GL_COPY_INVERTED
#define GL_COPY_INVERTED 0x150C
#endif
#ifndef GL_NOOP
#define GL_NOOP 0x1505
#endif
#ifndef GL_INVERT
#define GL_INVERT 0x150A
#endif
#ifndef GL_AND
#define GL_AND 0x1501
#endif
#ifndef GL_NAND
#define GL_NAND 0x150E
#endif
#ifndef GL_OR
#define GL_OR 0x1507
#endif
#ifndef GL_NOR
#define GL_NOR 0x1508
#endif
#ifndef GL_XOR
#define GL_XOR 0x1506
#endif
#ifndef GL_EQUIV
#define GL_EQUIV 0x1509
#endif
#ifndef GL_AND_REVERSE
#define GL_AND_REVERSE 0x1502
#endif
#ifndef GL_AND_INVERTED
#define GL_AND_INVERTED 0x1504
#endif
#ifndef GL_OR_REVERSE
#define GL_OR_REVERSE 0x150B
#endif
#ifndef GL_OR_INVERTED
#define GL_OR_INVERTED 0x150D
#endif

// Stencil.
#ifndef GL_STENCIL_BITS
#define GL_STENCIL_BITS 0x0D57
#endif
#ifndef GL_STENCIL_TEST
#define GL_STENCIL_TEST 0x0B90
#endif
#ifndef GL_STENCIL_CLEAR_VALUE
#define GL_STENCIL_CLEAR_VALUE 0x0B91
#endif
#ifndef GL_STENCIL_FUNC
#define GL_STENCIL_FUNC 0x0B92
#endif
#ifndef GL_STENCIL_VALUE_MASK
// This mask is applied to both the reference and the stored value before they are compared.
// GL_STENCIL_WRITEMASK is independent of it and limits which bits the operations and glClear may
// change.
#define GL_STENCIL_VALUE_MASK 0x0B93
#endif
#ifndef GL_STENCIL_FAIL
#define GL_STENCIL_FAIL 0x0B94
#endif
#ifndef GL_STENCIL_PASS_DEPTH_FAIL
// The stencil operations cover three outcomes: stencil fails, stencil passes but depth fails, and
// both pass. With the depth test disabled or no depth buffer present, depth counts as passed, so
// this middle one is not used.
#define GL_STENCIL_PASS_DEPTH_FAIL 0x0B95
#endif
#ifndef GL_STENCIL_PASS_DEPTH_PASS
#define GL_STENCIL_PASS_DEPTH_PASS 0x0B96
#endif
#ifndef GL_STENCIL_REF
#define GL_STENCIL_REF 0x0B97
#endif
#ifndef GL_STENCIL_WRITEMASK
#define GL_STENCIL_WRITEMASK 0x0B98
#endif
#ifndef GL_STENCIL_INDEX
#define GL_STENCIL_INDEX 0x1901
#endif
#ifndef GL_KEEP
#define GL_KEEP 0x1E00
#endif
#ifndef GL_REPLACE
#define GL_REPLACE 0x1E01
#endif
#ifndef GL_INCR
// Stops at the largest value instead of wrapping: in an 8-bit buffer 255 stays 255, and GL_DECR
// keeps 0 at 0. Counts that go past either end are therefore lost, and a later decrement will not
// cancel an earlier increment.
#define GL_INCR 0x1E02
#endif
#ifndef GL_DECR
#define GL_DECR 0x1E03
#endif

// Buffers, pixel drawing and reading.
#ifndef GL_NONE
#define GL_NONE 0
#endif
#ifndef GL_LEFT
#define GL_LEFT 0x0406
#endif
#ifndef GL_RIGHT
#define GL_RIGHT 0x0407
#endif

#ifndef GL_FRONT_LEFT
// These four name one buffer each, whereas GL_FRONT, GL_BACK, GL_LEFT and GL_RIGHT can select two
// at once for drawing in a stereo context.
#define GL_FRONT_LEFT 0x0400
#endif
#ifndef GL_FRONT_RIGHT
#define GL_FRONT_RIGHT 0x0401
#endif
#ifndef GL_BACK_LEFT
#define GL_BACK_LEFT 0x0402
#endif
#ifndef GL_BACK_RIGHT
#define GL_BACK_RIGHT 0x0403
#endif
#ifndef GL_AUX0
// Auxiliary buffer i is GL_AUX0 + i, below the count GL_AUX_BUFFERS reports. That count may be 0,
// in which case none of these names can be used.
#define GL_AUX0 0x0409
#endif
#ifndef GL_AUX1
#define GL_AUX1 0x040A
#endif
#ifndef GL_AUX2
#define GL_AUX2 0x040B
#endif
#ifndef GL_AUX3
#define GL_AUX3 0x040C
#endif
#ifndef GL_COLOR_INDEX
#define GL_COLOR_INDEX 0x1900
#endif
#ifndef GL_RED
#define GL_RED 0x1903
#endif
#ifndef GL_GREEN
#define GL_GREEN 0x1904
#endif
#ifndef GL_BLUE
#define GL_BLUE 0x1905
#endif
#ifndef GL_ALPHA
#define GL_ALPHA 0x1906
#endif
#ifndef GL_LUMINANCE
// A luminance texture is sampled with its value in red, green and blue and alpha 1. Reading pixels
// back in this format adds red, green and blue together, so a grey of 0.25 comes back as 0.75.
#define GL_LUMINANCE 0x1909
#endif
#ifndef GL_LUMINANCE_ALPHA
#define GL_LUMINANCE_ALPHA 0x190A
#endif
#ifndef GL_ALPHA_BITS
#define GL_ALPHA_BITS 0x0D55
#endif
#ifndef GL_RED_BITS
#define GL_RED_BITS 0x0D52
#endif
#ifndef GL_GREEN_BITS
#define GL_GREEN_BITS 0x0D53
#endif
#ifndef GL_BLUE_BITS
#define GL_BLUE_BITS 0x0D54
#endif
#ifndef GL_INDEX_BITS
#define GL_INDEX_BITS 0x0D51
#endif
#ifndef GL_SUBPIXEL_BITS
#define GL_SUBPIXEL_BITS 0x0D50
#endif
#ifndef GL_AUX_BUFFERS
#define GL_AUX_BUFFERS 0x0C00
#endif
#ifndef GL_READ_BUFFER
#define GL_READ_BUFFER 0x0C02
#endif
#ifndef GL_DRAW_BUFFER
#define GL_DRAW_BUFFER 0x0C01
#endif
#ifndef GL_DOUBLEBUFFER
#define GL_DOUBLEBUFFER 0x0C32
#endif
#ifndef GL_STEREO
#define GL_STEREO 0x0C33
#endif
#ifndef GL_BITMAP
#define GL_BITMAP 0x1A00
#endif
#ifndef GL_COLOR
#define GL_COLOR 0x1800
#endif
#ifndef GL_DEPTH
// GL_COLOR, GL_DEPTH and GL_STENCIL tell glCopyPixels what to copy. glReadPixels and texture
// uploads take GL_DEPTH_COMPONENT instead.
#define GL_DEPTH 0x1801
#endif
#ifndef GL_STENCIL
#define GL_STENCIL 0x1802
#endif
#ifndef GL_DITHER
#define GL_DITHER 0x0BD0
#endif
#ifndef GL_RGB
#define GL_RGB 0x1907
#endif
#ifndef GL_RGBA
#define GL_RGBA 0x1908
#endif

// Implementation limits.
#ifndef GL_MAX_LIST_NESTING
#define GL_MAX_LIST_NESTING 0x0B31
#endif
#ifndef GL_MAX_EVAL_ORDER
#define GL_MAX_EVAL_ORDER 0x0D30
#endif
#ifndef GL_MAX_LIGHTS
#define GL_MAX_LIGHTS 0x0D31
#endif
#ifndef GL_MAX_CLIP_PLANES
#define GL_MAX_CLIP_PLANES 0x0D32
#endif
#ifndef GL_MAX_TEXTURE_SIZE
#define GL_MAX_TEXTURE_SIZE 0x0D33
#endif
#ifndef GL_MAX_PIXEL_MAP_TABLE
#define GL_MAX_PIXEL_MAP_TABLE 0x0D34
#endif
#ifndef GL_MAX_ATTRIB_STACK_DEPTH
// Pushing onto a full stack sets GL_STACK_OVERFLOW and leaves the stack as it was, so the matching
// pop then removes an outer entry. The guaranteed depths differ a lot: 16 for attributes, 32 for
// modelview and only 2 for projection.
#define GL_MAX_ATTRIB_STACK_DEPTH 0x0D35
#endif
#ifndef GL_MAX_MODELVIEW_STACK_DEPTH
#define GL_MAX_MODELVIEW_STACK_DEPTH 0x0D36
#endif
#ifndef GL_MAX_NAME_STACK_DEPTH
#define GL_MAX_NAME_STACK_DEPTH 0x0D37
#endif
#ifndef GL_MAX_PROJECTION_STACK_DEPTH
#define GL_MAX_PROJECTION_STACK_DEPTH 0x0D38
#endif
#ifndef GL_MAX_TEXTURE_STACK_DEPTH
#define GL_MAX_TEXTURE_STACK_DEPTH 0x0D39
#endif
#ifndef GL_MAX_VIEWPORT_DIMS
// Writes two values, the largest width and the largest height. Larger viewport sizes are clamped
// silently rather than reported as errors.
#define GL_MAX_VIEWPORT_DIMS 0x0D3A
#endif
#ifndef GL_MAX_CLIENT_ATTRIB_STACK_DEPTH
#define GL_MAX_CLIENT_ATTRIB_STACK_DEPTH 0x0D3B
#endif

// Gets.
#ifndef GL_ATTRIB_STACK_DEPTH
#define GL_ATTRIB_STACK_DEPTH 0x0BB0
#endif
#ifndef GL_CLIENT_ATTRIB_STACK_DEPTH
#define GL_CLIENT_ATTRIB_STACK_DEPTH 0x0BB1
#endif
#ifndef GL_COLOR_CLEAR_VALUE
#define GL_COLOR_CLEAR_VALUE 0x0C22
#endif
#ifndef GL_COLOR_WRITEMASK
// Returns four booleans in the order red, green, blue, alpha. The mask holds for glClear as well
// as for drawing, so a channel switched off keeps its old contents through a clear.
#define GL_COLOR_WRITEMASK 0x0C23
#endif
#ifndef GL_CURRENT_INDEX
#define GL_CURRENT_INDEX 0x0B01
#endif
#ifndef GL_CURRENT_COLOR
// After a draw call that read an enabled colour array, the current colour is undefined. Set it
// again before drawing something that relies on glColor.
#define GL_CURRENT_COLOR 0x0B00
#endif
#ifndef GL_CURRENT_NORMAL
#define GL_CURRENT_NORMAL 0x0B02
#endif
#ifndef GL_CURRENT_RASTER_COLOR
#define GL_CURRENT_RASTER_COLOR 0x0B04
#endif
#ifndef GL_CURRENT_RASTER_DISTANCE
#define GL_CURRENT_RASTER_DISTANCE 0x0B09
#endif
#ifndef GL_CURRENT_RASTER_INDEX
#define GL_CURRENT_RASTER_INDEX 0x0B05
#endif
#ifndef GL_CURRENT_RASTER_POSITION
#define GL_CURRENT_RASTER_POSITION 0x0B07
#endif
#ifndef GL_CURRENT_RASTER_TEXTURE_COORDS
#define GL_CURRENT_RASTER_TEXTURE_COORDS 0x0B06
#endif
#ifndef GL_CURRENT_RASTER_POSITION_VALID
// When glRasterPos lands outside the clip volume, the position becomes invalid and glBitmap and
// glDrawPixels draw nothing, without an error.
#define GL_CURRENT_RASTER_POSITION_VALID 0x0B08
#endif
#ifndef GL_CURRENT_TEXTURE_COORDS
#define GL_CURRENT_TEXTURE_COORDS 0x0B03
#endif
#ifndef GL_INDEX_CLEAR_VALUE
#define GL_INDEX_CLEAR_VALUE 0x0C20
#endif
#ifndef GL_INDEX_MODE
#define GL_INDEX_MODE 0x0C30
#endif
#ifndef GL_INDEX_WRITEMASK
#define GL_INDEX_WRITEMASK 0x0C21
#endif
#ifndef GL_MODELVIEW_MATRIX
// The query writes 16 values column by column, so the translation is in elements 12, 13 and 14.
// C++ code that indexes by row and then column sees the matrix transposed.
#define GL_MODELVIEW_MATRIX 0x0BA6
#endif
#ifndef GL_MODELVIEW_STACK_DEPTH
#define GL_MODELVIEW_STACK_DEPTH 0x0BA3
#endif
#ifndef GL_NAME_STACK_DEPTH
#define GL_NAME_STACK_DEPTH 0x0D70
#endif
#ifndef GL_PROJECTION_MATRIX
#define GL_PROJECTION_MATRIX 0x0BA7
#endif
#ifndef GL_PROJECTION_STACK_DEPTH
#define GL_PROJECTION_STACK_DEPTH 0x0BA4
#endif
#ifndef GL_RENDER_MODE
#define GL_RENDER_MODE 0x0C40
#endif
#ifndef GL_RGBA_MODE
#define GL_RGBA_MODE 0x0C31
#endif
#ifndef GL_TEXTURE_MATRIX
#define GL_TEXTURE_MATRIX 0x0BA8
#endif
#ifndef GL_TEXTURE_STACK_DEPTH
#define GL_TEXTURE_STACK_DEPTH 0x0BA5
#endif
#ifndef GL_VIEWPORT
#define GL_VIEWPORT 0x0BA2
#endif

// Evaluators.
#ifndef GL_AUTO_NORMAL
#define GL_AUTO_NORMAL 0x0D80
#endif
#ifndef GL_MAP1_COLOR_4
#define GL_MAP1_COLOR_4 0x0D90
#endif
#ifndef GL_MAP1_INDEX
#define GL_MAP1_INDEX 0x0D91
#endif
#ifndef GL_MAP1_NORMAL
#define GL_MAP1_NORMAL 0x0D92
#endif
#ifndef GL_MAP1_TEXTURE_COORD_1
#define GL_MAP1_TEXTURE_COORD_1 0x0D93
#endif
#ifndef GL_MAP1_TEXTURE_COORD_2
#define GL_MAP1_TEXTURE_COORD_2 0x0D94
#endif
#ifndef GL_MAP1_TEXTURE_COORD_3
#define GL_MAP1_TEXTURE_COORD_3 0x0D95
#endif
#ifndef GL_MAP1_TEXTURE_COORD_4
#define GL_MAP1_TEXTURE_COORD_4 0x0D96
#endif
#ifndef GL_MAP1_VERTEX_3
#define GL_MAP1_VERTEX_3 0x0D97
#endif
#ifndef GL_MAP1_VERTEX_4
#define GL_MAP1_VERTEX_4 0x0D98
#endif
#ifndef GL_MAP2_COLOR_4
// A two-dimensional map is its one-dimensional counterpart plus 0x20: GL_MAP1_VERTEX_3 is 0x0D97
// and GL_MAP2_VERTEX_3 is 0x0DB7. The digit at the end of a name is the number of components per
// control point.
#define GL_MAP2_COLOR_4 0x0DB0
#endif
#ifndef GL_MAP2_INDEX
#define GL_MAP2_INDEX 0x0DB1
#endif
#ifndef GL_MAP2_NORMAL
#define GL_MAP2_NORMAL 0x0DB2
#endif
#ifndef GL_MAP2_TEXTURE_COORD_1
#define GL_MAP2_TEXTURE_COORD_1 0x0DB3
#endif
#ifndef GL_MAP2_TEXTURE_COORD_2
#define GL_MAP2_TEXTURE_COORD_2 0x0DB4
#endif
#ifndef GL_MAP2_TEXTURE_COORD_3
#define GL_MAP2_TEXTURE_COORD_3 0x0DB5
#endif
#ifndef GL_MAP2_TEXTURE_COORD_4
#define GL_MAP2_TEXTURE_COORD_4 0x0DB6
#endif
#ifndef GL_MAP2_VERTEX_3
#define GL_MAP2_VERTEX_3 0x0DB7
#endif
#ifndef GL_MAP2_VERTEX_4
#define GL_MAP2_VERTEX_4 0x0DB8
#endif
#ifndef GL_MAP1_GRID_DOMAIN
#define GL_MAP1_GRID_DOMAIN 0x0DD0
#endif
#ifndef GL_MAP1_GRID_SEGMENTS
#define GL_MAP1_GRID_SEGMENTS 0x0DD1
#endif
#ifndef GL_MAP2_GRID_DOMAIN
// Returns four numbers, the u range and then the v range, where GL_MAP1_GRID_DOMAIN returns two.
#define GL_MAP2_GRID_DOMAIN 0x0DD2
#endif
#ifndef GL_MAP2_GRID_SEGMENTS
#define GL_MAP2_GRID_SEGMENTS 0x0DD3
#endif
#ifndef GL_COEFF
#define GL_COEFF 0x0A00
#endif
#ifndef GL_ORDER
#define GL_ORDER 0x0A01
#endif
#ifndef GL_DOMAIN
#define GL_DOMAIN 0x0A02
#endif

// Hints.
#ifndef GL_PERSPECTIVE_CORRECTION_HINT
#define GL_PERSPECTIVE_CORRECTION_HINT 0x0C50
#endif
#ifndef GL_POINT_SMOOTH_HINT
// Hints only express a preference. A driver may ignore them, so nothing may depend on the chosen
// quality for a correct result.
#define GL_POINT_SMOOTH_HINT 0x0C51
#endif
#ifndef GL_LINE_SMOOTH_HINT
#define GL_LINE_SMOOTH_HINT 0x0C52
#endif
#ifndef GL_POLYGON_SMOOTH_HINT
#define GL_POLYGON_SMOOTH_HINT 0x0C53
#endif
#ifndef GL_FOG_HINT
#define GL_FOG_HINT 0x0C54
#endif
#ifndef GL_DONT_CARE
#define GL_DONT_CARE 0x1100
#endif
#ifndef GL_FASTEST
#define GL_FASTEST 0x1101
#endif
#ifndef GL_NICEST
#define GL_NICEST 0x1102
#endif

// Scissor box.
#ifndef GL_SCISSOR_BOX
#define GL_SCISSOR_BOX 0x0C10
#endif
#ifndef GL_SCISSOR_TEST
// The scissor box also limits glClear, unlike the viewport. Disable the test, or set the box to
// the full size, before clearing a whole target.
#define GL_SCISSOR_TEST 0x0C11
#endif

// Pixel mode and transfer.
#ifndef GL_MAP_COLOR
#define GL_MAP_COLOR 0x0D10
#endif
#ifndef GL_MAP_STENCIL
#define GL_MAP_STENCIL 0x0D11
#endif
#ifndef GL_INDEX_SHIFT
#define GL_INDEX_SHIFT 0x0D12
#endif
#ifndef GL_INDEX_OFFSET
#define GL_INDEX_OFFSET 0x0D13
#endif
#ifndef GL_RED_SCALE
// Pixel transfer computes value * scale + bias per channel and then clamps: 0.5 with scale 2 and
// bias -0.25 becomes 0.75. The state also applies to texture uploads, so it has to be restored to
// 1 and 0 after use.
#define GL_RED_SCALE 0x0D14
#endif
#ifndef GL_RED_BIAS
#define GL_RED_BIAS 0x0D15
#endif
#ifndef GL_GREEN_SCALE
// Green does not follow red directly, because 0x0D16 and 0x0D17 are GL_ZOOM_X and GL_ZOOM_Y. Code
// that steps from GL_RED_SCALE to the next channel by adding 2 would hit the zoom values.
#define GL_GREEN_SCALE 0x0D18
#endif
#ifndef GL_GREEN_BIAS
#define GL_GREEN_BIAS 0x0D19
#endif
#ifndef GL_BLUE_SCALE
#define GL_BLUE_SCALE 0x0D1A
#endif
#ifndef GL_BLUE_BIAS
#define GL_BLUE_BIAS 0x0D1B
#endif
#ifndef GL_ALPHA_SCALE
#define GL_ALPHA_SCALE 0x0D1C
#endif
#ifndef GL_ALPHA_BIAS
#define GL_ALPHA_BIAS 0x0D1D
#endif
#ifndef GL_DEPTH_SCALE
#define GL_DEPTH_SCALE 0x0D1E
#endif
#ifndef GL_DEPTH_BIAS
#define GL_DEPTH_BIAS 0x0D1F
#endif
#ifndef GL_PIXEL_MAP_S_TO_S_SIZE
// The size query for a table is the table's own number plus 0x40: GL_PIXEL_MAP_I_TO_R is 0x0C72
// and its size 0x0CB2. Tables looked up by a colour or stencil index need a power of two as their
// size.
#define GL_PIXEL_MAP_S_TO_S_SIZE 0x0CB1
#endif
#ifndef GL_PIXEL_MAP_I_TO_I_SIZE
#define GL_PIXEL_MAP_I_TO_I_SIZE 0x0CB0
#endif
#ifndef GL_PIXEL_MAP_I_TO_R_SIZE
#define GL_PIXEL_MAP_I_TO_R_SIZE 0x0CB2
#endif
#ifndef GL_PIXEL_MAP_I_TO_G_SIZE
#define GL_PIXEL_MAP_I_TO_G_SIZE 0x0CB3
#endif
#ifndef GL_PIXEL_MAP_I_TO_B_SIZE
#define GL_PIXEL_MAP_I_TO_B_SIZE 0x0CB4
#endif
#ifndef GL_PIXEL_MAP_I_TO_A_SIZE
#define GL_PIXEL_MAP_I_TO_A_SIZE 0x0CB5
#endif
#ifndef GL_PIXEL_MAP_R_TO_R_SIZE
#define GL_PIXEL_MAP_R_TO_R_SIZE 0x0CB6
#endif
#ifndef GL_PIXEL_MAP_G_TO_G_SIZE
#define GL_PIXEL_MAP_G_TO_G_SIZE 0x0CB7
#endif
#ifndef GL_PIXEL_MAP_B_TO_B_SIZE
#define GL_PIXEL_MAP_B_TO_B_SIZE 0x0CB8
#endif
#ifndef GL_PIXEL_MAP_A_TO_A_SIZE
#define GL_PIXEL_MAP_A_TO_A_SIZE 0x0CB9
#endif
#ifndef GL_PIXEL_MAP_S_TO_S
#define GL_PIXEL_MAP_S_TO_S 0x0C71
#endif
#ifndef GL_PIXEL_MAP_I_TO_I
#define GL_PIXEL_MAP_I_TO_I 0x0C70
#endif
#ifndef GL_PIXEL_MAP_I_TO_R
#define GL_PIXEL_MAP_I_TO_R 0x0C72
#endif
#ifndef GL_PIXEL_MAP_I_TO_G
#define GL_PIXEL_MAP_I_TO_G 0x0C73
#endif
#ifndef GL_PIXEL_MAP_I_TO_B
#define GL_PIXEL_MAP_I_TO_B 0x0C74
#endif
#ifndef GL_PIXEL_MAP_I_TO_A
#define GL_PIXEL_MAP_I_TO_A 0x0C75
#endif
#ifndef GL_PIXEL_MAP_R_TO_R
#define GL_PIXEL_MAP_R_TO_R 0x0C76
#endif
#ifndef GL_PIXEL_MAP_G_TO_G
#define GL_PIXEL_MAP_G_TO_G 0x0C77
#endif
#ifndef GL_PIXEL_MAP_B_TO_B
#define GL_PIXEL_MAP_B_TO_B 0x0C78
#endif
#ifndef GL_PIXEL_MAP_A_TO_A
#define GL_PIXEL_MAP_A_TO_A 0x0C79
#endif
#ifndef GL_PACK_ALIGNMENT
// Pack settings govern what GL writes to memory, as in glReadPixels; unpack settings govern what
// it reads from memory, as in glTexImage2D. Setting one has no influence on the other.
#define GL_PACK_ALIGNMENT 0x0D05
#endif
#ifndef GL_PACK_LSB_FIRST
#define GL_PACK_LSB_FIRST 0x0D01
#endif
#ifndef GL_PACK_ROW_LENGTH
#define GL_PACK_ROW_LENGTH 0x0D02
#endif
#ifndef GL_PACK_SKIP_PIXELS
#define GL_PACK_SKIP_PIXELS 0x0D04
#endif
#ifndef GL_PACK_SKIP_ROWS
#define GL_PACK_SKIP_ROWS 0x0D03
#endif
#ifndef GL_PACK_SWAP_BYTES
#define GL_PACK_SWAP_BYTES 0x0D00
#endif
#ifndef GL_UNPACK_ALIGNMENT
// Each source row is taken to start at a multiple of this many bytes, 4 by default. A 5-pixel
// GL_RGB byte image has rows of 15 bytes, which GL steps over as 16; tightly packed data needs
// alignment 1, or the picture shears and the read runs past its end.
#define GL_UNPACK_ALIGNMENT 0x0CF5
#endif
#ifndef GL_UNPACK_LSB_FIRST
#define GL_UNPACK_LSB_FIRST 0x0CF1
#endif
#ifndef GL_UNPACK_ROW_LENGTH
// 0 means that rows are as long as the uploaded width. Any other value gives the length in pixels
// of the whole image, so that, together with the two skip settings, a rectangle can be uploaded
// out of a larger picture. It stays set for later uploads.
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#endif
#ifndef GL_UNPACK_SKIP_PIXELS
#define GL_UNPACK_SKIP_PIXELS 0x0CF4
#endif
#ifndef GL_UNPACK_SKIP_ROWS
#define GL_UNPACK_SKIP_ROWS 0x0CF3
#endif
#ifndef GL_UNPACK_SWAP_BYTES
#define GL_UNPACK_SWAP_BYTES 0x0CF0
#endif
#ifndef GL_ZOOM_X
#define GL_ZOOM_X 0x0D16
#endif
#ifndef GL_ZOOM_Y
#define GL_ZOOM_Y 0x0D17
#endif

// Texture mapping.
#ifndef GL_TEXTURE_ENV
#define GL_TEXTURE_ENV 0x2300
#endif
#ifndef GL_TEXTURE_ENV_MODE
#define GL_TEXTURE_ENV_MODE 0x2200
#endif
#ifndef GL_TEXTURE_1D
#define GL_TEXTURE_1D 0x0DE0
#endif
#ifndef GL_TEXTURE_2D
#define GL_TEXTURE_2D 0x0DE1
#endif
#ifndef GL_TEXTURE_WRAP_S
#define GL_TEXTURE_WRAP_S 0x2802
#endif
#ifndef GL_TEXTURE_WRAP_T
#define GL_TEXTURE_WRAP_T 0x2803
#endif
#ifndef GL_TEXTURE_MAG_FILTER
#define GL_TEXTURE_MAG_FILTER 0x2800
#endif
#ifndef GL_TEXTURE_MIN_FILTER
// The default minification filter uses mipmaps. A texture with only level 0 is then incomplete,
// and fixed-function drawing behaves as if texturing were off, until the filter is GL_NEAREST or
// GL_LINEAR or GL_TEXTURE_MAX_LEVEL is 0.
#define GL_TEXTURE_MIN_FILTER 0x2801
#endif
#ifndef GL_TEXTURE_ENV_COLOR
#define GL_TEXTURE_ENV_COLOR 0x2201
#endif
#ifndef GL_TEXTURE_GEN_S
#define GL_TEXTURE_GEN_S 0x0C60
#endif
#ifndef GL_TEXTURE_GEN_T
#define GL_TEXTURE_GEN_T 0x0C61
#endif
#ifndef GL_TEXTURE_GEN_R
#define GL_TEXTURE_GEN_R 0x0C62
#endif
#ifndef GL_TEXTURE_GEN_Q
#define GL_TEXTURE_GEN_Q 0x0C63
#endif
#ifndef GL_TEXTURE_GEN_MODE
#define GL_TEXTURE_GEN_MODE 0x2500
#endif
#ifndef GL_TEXTURE_BORDER_COLOR
#define GL_TEXTURE_BORDER_COLOR 0x1004
#endif
#ifndef GL_TEXTURE_WIDTH
#define GL_TEXTURE_WIDTH 0x1000
#endif
#ifndef GL_TEXTURE_HEIGHT
#define GL_TEXTURE_HEIGHT 0x1001
#endif
#ifndef GL_TEXTURE_BORDER
#define GL_TEXTURE_BORDER 0x1005
#endif
#ifndef GL_TEXTURE_COMPONENTS
#if defined(_WIN32)
// Refers to a macro that is defined further down, in the OpenGL 1.1 group; it is expanded only
// where used, so the order does no harm. Either branch yields 0x1003.
#define GL_TEXTURE_COMPONENTS GL_TEXTURE_INTERNAL_FORMAT
#else
#define GL_TEXTURE_COMPONENTS 0x1003
#endif
#endif
#ifndef GL_TEXTURE_RED_SIZE
#define GL_TEXTURE_RED_SIZE 0x805C
#endif
#ifndef GL_TEXTURE_GREEN_SIZE
#define GL_TEXTURE_GREEN_SIZE 0x805D
#endif
#ifndef GL_TEXTURE_BLUE_SIZE
#define GL_TEXTURE_BLUE_SIZE 0x805E
#endif
#ifndef GL_TEXTURE_ALPHA_SIZE
#define GL_TEXTURE_ALPHA_SIZE 0x805F
#endif
#ifndef GL_TEXTURE_LUMINANCE_SIZE
#define GL_TEXTURE_LUMINANCE_SIZE 0x8060
#endif
#ifndef GL_TEXTURE_INTENSITY_SIZE
#define GL_TEXTURE_INTENSITY_SIZE 0x8061
#endif
#ifndef GL_NEAREST_MIPMAP_NEAREST
#define GL_NEAREST_MIPMAP_NEAREST 0x2700
#endif
#ifndef GL_NEAREST_MIPMAP_LINEAR
// The first word is the filter inside a level and the last word the one between levels. In the
// number, adding 1 makes the first linear and adding 2 the second: 0x2702 takes the nearest texel
// in two levels and blends them, 0x2703 is trilinear.
#define GL_NEAREST_MIPMAP_LINEAR 0x2702
#endif
#ifndef GL_LINEAR_MIPMAP_NEAREST
#define GL_LINEAR_MIPMAP_NEAREST 0x2701
#endif
#ifndef GL_LINEAR_MIPMAP_LINEAR
#define GL_LINEAR_MIPMAP_LINEAR 0x2703
#endif
#ifndef GL_OBJECT_LINEAR
#define GL_OBJECT_LINEAR 0x2401
#endif
#ifndef GL_OBJECT_PLANE
#define GL_OBJECT_PLANE 0x2501
#endif
#ifndef GL_EYE_LINEAR
#define GL_EYE_LINEAR 0x2400
#endif
#ifndef GL_EYE_PLANE
// The plane is multiplied by the inverse of the modelview matrix current when glTexGen is called,
// and then stored. GL_OBJECT_PLANE is stored as given, so only the eye plane depends on when it is
// set.
#define GL_EYE_PLANE 0x2502
#endif
#ifndef GL_SPHERE_MAP
#define GL_SPHERE_MAP 0x2402
#endif
#ifndef GL_DECAL
#define GL_DECAL 0x2101
#endif
#ifndef GL_MODULATE
#define GL_MODULATE 0x2100
#endif
#ifndef GL_NEAREST
#define GL_NEAREST 0x2600
#endif
#ifndef GL_REPEAT
#define GL_REPEAT 0x2901
#endif
#ifndef GL_CLAMP
// Coordinates are limited to 0..1, but with linear filtering a sample at the very edge still mixes
// in half of the border colour. GL_CLAMP_TO_EDGE keeps samples half a texel inside and avoids such
// seams.
#define GL_CLAMP 0x2900
#endif
#ifndef GL_S
#define GL_S 0x2000
#endif
#ifndef GL_T
#define GL_T 0x2001
#endif
#ifndef GL_R
#define GL_R 0x2002
#endif
#ifndef GL_Q
#define GL_Q 0x2003
#endif

// Strings.
#ifndef GL_VENDOR
#define GL_VENDOR 0x1F00
#endif
#ifndef GL_RENDERER
#define GL_RENDERER 0x1F01
#endif
#ifndef GL_VERSION
#define GL_VERSION 0x1F02
#endif
#ifndef GL_EXTENSIONS
// The result is one string of names separated by spaces, and some names are prefixes of others,
// such as GL_ARB_shadow and GL_ARB_shadow_ambient. A plain substring search would therefore find
// extensions that are not there. Without a current context the query returns null.
#define GL_EXTENSIONS 0x1F03
#endif

// Errors.
#ifndef GL_NO_ERROR
#define GL_NO_ERROR 0
#endif
#ifndef GL_INVALID_ENUM
// GL records an error and goes on; glGetError returns it and resets it. What a check reports may
// thus come from a much earlier call, and an error found before a call has to be read away before
// that call can be judged.
#define GL_INVALID_ENUM 0x0500
#endif
#ifndef GL_INVALID_VALUE
#define GL_INVALID_VALUE 0x0501
#endif
#ifndef GL_INVALID_OPERATION
#define GL_INVALID_OPERATION 0x0502
#endif
#ifndef GL_STACK_OVERFLOW
#define GL_STACK_OVERFLOW 0x0503
#endif
#ifndef GL_STACK_UNDERFLOW
#define GL_STACK_UNDERFLOW 0x0504
#endif
#ifndef GL_OUT_OF_MEMORY
// After this error the GL state is undefined, whereas the other errors leave it as if the
// offending call had not been made.
#define GL_OUT_OF_MEMORY 0x0505
#endif

// glPushAttrib bits.
#ifndef GL_CURRENT_BIT
#define GL_CURRENT_BIT 0x00000001
#endif
#ifndef GL_POINT_BIT
#define GL_POINT_BIT 0x00000002
#endif
#ifndef GL_LINE_BIT
#define GL_LINE_BIT 0x00000004
#endif
#ifndef GL_POLYGON_BIT
#define GL_POLYGON_BIT 0x00000008
#endif
#ifndef GL_POLYGON_STIPPLE_BIT
#define GL_POLYGON_STIPPLE_BIT 0x00000010
#endif
#ifndef GL_PIXEL_MODE_BIT
#define GL_PIXEL_MODE_BIT 0x00000020
#endif
#ifndef GL_LIGHTING_BIT
#define GL_LIGHTING_BIT 0x00000040
#endif
#ifndef GL_FOG_BIT
#define GL_FOG_BIT 0x00000080
#endif
#ifndef GL_DEPTH_BUFFER_BIT
// This bit, the accumulation, stencil and colour buffer bits are also the ones glClear takes:
// colour and depth together are 0x4000 | 0x0100 = 0x4100. Given to glPushAttrib they save settings
// such as the test function and write mask, not the contents of the buffers.
#define GL_DEPTH_BUFFER_BIT 0x00000100
#endif
#ifndef GL_ACCUM_BUFFER_BIT
#define GL_ACCUM_BUFFER_BIT 0x00000200
#endif
#ifndef GL_STENCIL_BUFFER_BIT
#define GL_STENCIL_BUFFER_BIT 0x00000400
#endif
#ifndef GL_VIEWPORT_BIT
#define GL_VIEWPORT_BIT 0x00000800
#endif
#ifndef GL_TRANSFORM_BIT
#define GL_TRANSFORM_BIT 0x00001000
#endif
#ifndef GL_ENABLE_BIT
#define GL_ENABLE_BIT 0x00002000
#endif
#ifndef GL_COLOR_BUFFER_BIT
#define GL_COLOR_BUFFER_BIT 0x00004000
#endif
#ifndef GL_HINT_BIT
#define GL_HINT_BIT 0x00008000
#endif
#ifndef GL_EVAL_BIT
#define GL_EVAL_BIT 0x00010000
#endif
#ifndef GL_LIST_BIT
#define GL_LIST_BIT 0x00020000
#endif
#ifndef GL_TEXTURE_BIT
#define GL_TEXTURE_BIT 0x00040000
#endif
#ifndef GL_SCISSOR_BIT
#define GL_SCISSOR_BIT 0x00080000
#endif
#ifndef GL_ALL_ATTRIB_BITS
#if defined(_WIN32)
// Covers the twenty bits from GL_CURRENT_BIT to GL_SCISSOR_BIT, whose sum is 0x000fffff. The other
// branch sets all 32, so the value compares differently between platforms and should be used only
// as a mask.
#define GL_ALL_ATTRIB_BITS 0x000fffff
#else
#define GL_ALL_ATTRIB_BITS 0xFFFFFFFF
#endif
#endif

// OpenGL 1.1.
#ifndef GL_PROXY_TEXTURE_1D
#define GL_PROXY_TEXTURE_1D 0x8063
#endif
#ifndef GL_PROXY_TEXTURE_2D
// Uploading to a proxy target with null data tests whether a size and format would be accepted,
// without storing a texture. If they would not, the queried width reads back as 0 and no error is
// raised.
#define GL_PROXY_TEXTURE_2D 0x8064
#endif
#ifndef GL_TEXTURE_PRIORITY
#define GL_TEXTURE_PRIORITY 0x8066
#endif
#ifndef GL_TEXTURE_RESIDENT
#define GL_TEXTURE_RESIDENT 0x8067
#endif
#ifndef GL_TEXTURE_BINDING_1D
#define GL_TEXTURE_BINDING_1D 0x8068
#endif
#ifndef GL_TEXTURE_BINDING_2D
#define GL_TEXTURE_BINDING_2D 0x8069
#endif
#ifndef GL_TEXTURE_INTERNAL_FORMAT
// The same number as GL_TEXTURE_COMPONENTS.
#define GL_TEXTURE_INTERNAL_FORMAT 0x1003
#endif
#ifndef GL_ALPHA4
#define GL_ALPHA4 0x803B
#endif
#ifndef GL_ALPHA8
#define GL_ALPHA8 0x803C
#endif
#ifndef GL_ALPHA12
#define GL_ALPHA12 0x803D
#endif
#ifndef GL_ALPHA16
#define GL_ALPHA16 0x803E
#endif
#ifndef GL_LUMINANCE4
#define GL_LUMINANCE4 0x803F
#endif
#ifndef GL_LUMINANCE8
#define GL_LUMINANCE8 0x8040
#endif
#ifndef GL_LUMINANCE12
#define GL_LUMINANCE12 0x8041
#endif
#ifndef GL_LUMINANCE16
#define GL_LUMINANCE16 0x8042
#endif
#ifndef GL_LUMINANCE4_ALPHA4
#define GL_LUMINANCE4_ALPHA4 0x8043
#endif
#ifndef GL_LUMINANCE6_ALPHA2
#define GL_LUMINANCE6_ALPHA2 0x8044
#endif
#ifndef GL_LUMINANCE8_ALPHA8
#define GL_LUMINANCE8_ALPHA8 0x8045
#endif
#ifndef GL_LUMINANCE12_ALPHA4
#define GL_LUMINANCE12_ALPHA4 0x8046
#endif
#ifndef GL_LUMINANCE12_ALPHA12
#define GL_LUMINANCE12_ALPHA12 0x8047
#endif
#ifndef GL_LUMINANCE16_ALPHA16
#define GL_LUMINANCE16_ALPHA16 0x8048
#endif
#ifndef GL_INTENSITY
// An intensity texture supplies its one value for red, green, blue and also alpha, whereas
// luminance leaves alpha at 1. Swapping the two formats changes the result of blending and alpha
// testing.
#define GL_INTENSITY 0x8049
#endif
#ifndef GL_INTENSITY4
#define GL_INTENSITY4 0x804A
#endif
#ifndef GL_INTENSITY8
#define GL_INTENSITY8 0x804B
#endif
#ifndef GL_INTENSITY12
#define GL_INTENSITY12 0x804C
#endif
#ifndef GL_INTENSITY16
#define GL_INTENSITY16 0x804D
#endif
#ifndef GL_R3_G3_B2
#define GL_R3_G3_B2 0x2A10
#endif
#ifndef GL_RGB4
#define GL_RGB4 0x804F
#endif
#ifndef GL_RGB5
#define GL_RGB5 0x8050
#endif
#ifndef GL_RGB8
#define GL_RGB8 0x8051
#endif
#ifndef GL_RGB10
#define GL_RGB10 0x8052
#endif
#ifndef GL_RGB12
#define GL_RGB12 0x8053
#endif
#ifndef GL_RGB16
#define GL_RGB16 0x8054
#endif
#ifndef GL_RGBA2
#define GL_RGBA2 0x8055
#endif
#ifndef GL_RGBA4
#define GL_RGBA4 0x8056
#endif
#ifndef GL_RGB5_A1
#define GL_RGB5_A1 0x8057
#endif
#ifndef GL_RGBA8
#define GL_RGBA8 0x8058
#endif
#ifndef GL_RGB10_A2
// Alpha has only two bits and so four levels: 0, 1/3, 2/3 and 1.
#define GL_RGB10_A2 0x8059
#endif
#ifndef GL_RGBA12
#define GL_RGBA12 0x805A
#endif
#ifndef GL_RGBA16
#define GL_RGBA16 0x805B
#endif
#ifndef GL_CLIENT_PIXEL_STORE_BIT
// Belongs to glPushClientAttrib. Its value equals GL_CURRENT_BIT, so handing it to glPushAttrib is
// accepted and saves the current colour and normal instead of the pixel store settings.
#define GL_CLIENT_PIXEL_STORE_BIT 0x00000001
#endif
#ifndef GL_CLIENT_VERTEX_ARRAY_BIT
#define GL_CLIENT_VERTEX_ARRAY_BIT 0x00000002
#endif
#ifndef GL_ALL_CLIENT_ATTRIB_BITS
#define GL_ALL_CLIENT_ATTRIB_BITS 0xFFFFFFFF
#endif
#ifndef GL_CLIENT_ALL_ATTRIB_BITS
#if defined(_WIN32)
// The case of the digits matters: the preprocessor compares definitions by spelling, so 0xffffffff
// and 0xFFFFFFFF count as different although they are equal numbers.
#define GL_CLIENT_ALL_ATTRIB_BITS 0xffffffff
#else
#define GL_CLIENT_ALL_ATTRIB_BITS 0xFFFFFFFF
#endif
#endif

// Later versions and extensions: data types.
#ifndef GL_HALF_FLOAT_ARB
#define GL_HALF_FLOAT_ARB 0x140B
#endif

// Multisampling.
#ifndef GL_MULTISAMPLE_ARB
#define GL_MULTISAMPLE_ARB 0x809D
#endif
#ifndef GL_SAMPLES
#define GL_SAMPLES 0x80A9
#endif

// Blend factors and equations.
#ifndef GL_CONSTANT_COLOR_EXT
#define GL_CONSTANT_COLOR_EXT 0x8001
#endif
#ifndef GL_FUNC_ADD
#define GL_FUNC_ADD 0x8006
#endif
#ifndef GL_MIN
#define GL_MIN 0x8007
#endif
#ifndef GL_MAX
#define GL_MAX 0x8008
#endif
#ifndef GL_FUNC_SUBTRACT
#define GL_FUNC_SUBTRACT 0x800A
#endif
#ifndef GL_FUNC_REVERSE_SUBTRACT
// Computes destination minus source, while GL_FUNC_SUBTRACT computes source minus destination.
// With factors of one, source 0.25 and destination 0.75 give 0.5 here; the other way round gives
// -0.5, which a normalized buffer clamps to 0.
#define GL_FUNC_REVERSE_SUBTRACT 0x800B
#endif

// Texture targets, parameters and wrapping.
#ifndef GL_TEXTURE_3D_EXT
#define GL_TEXTURE_3D_EXT 0x806F
#endif
#ifndef GL_TEXTURE_CUBE_MAP_ARB
#define GL_TEXTURE_CUBE_MAP_ARB 0x8513
#endif
#ifndef GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB
// The six faces follow one another as +X, -X, +Y, -Y, +Z, -Z, so face i is this value plus i,
// ending at 0x851A. Images are uploaded to the faces, while binding and filtering use
// GL_TEXTURE_CUBE_MAP_ARB.
#define GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB 0x8515
#endif
#ifndef GL_TEXTURE0_ARB
// Unit i is GL_TEXTURE0_ARB + i. The active unit is global state: a glBindTexture after a switch
// affects the new unit, so code that switches has to switch back.
#define GL_TEXTURE0_ARB 0x84C0
#endif
#ifndef GL_MAX_TEXTURE_UNITS_ARB
#define GL_MAX_TEXTURE_UNITS_ARB 0x84E2
#endif
#ifndef GL_TEXTURE_MAX_LEVEL
#define GL_TEXTURE_MAX_LEVEL 0x813D
#endif
#ifndef GL_GENERATE_MIPMAP_SGIS
// Must be set before level 0 is uploaded, because it is a change to the base level that makes GL
// rebuild the smaller ones. Turning it on afterwards leaves them untouched until the next upload.
#define GL_GENERATE_MIPMAP_SGIS 0x8191
#endif
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif
#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
// The implementation's limit, queried with glGetFloatv and available only with the anisotropic
// filter extension. GL_TEXTURE_MAX_ANISOTROPY_EXT is the setting per texture, where 1 means
// ordinary filtering and less than 1 is an error.
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif
#ifndef GL_TEXTURE_FILTER_CONTROL_EXT
#define GL_TEXTURE_FILTER_CONTROL_EXT 0x8500
#endif
#ifndef GL_TEXTURE_LOD_BIAS_EXT
// Set through glTexEnv with GL_TEXTURE_FILTER_CONTROL_EXT as the target, so the bias belongs to
// the texture unit and not to the texture that happens to be bound.
#define GL_TEXTURE_LOD_BIAS_EXT 0x8501
#endif
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

// Pixel formats, internal formats and compressed formats.
#ifndef GL_RG
#define GL_RG 0x8227
#endif
#ifndef GL_R8
#define GL_R8 0x8229
#endif
#ifndef GL_R16
#define GL_R16 0x822A
#endif
#ifndef GL_RG8
#define GL_RG8 0x822B
#endif
#ifndef GL_RG16
#define GL_RG16 0x822C
#endif
#ifndef GL_R16F
#define GL_R16F 0x822D
#endif
#ifndef GL_R32F
#define GL_R32F 0x822E
#endif
#ifndef GL_RG16F
#define GL_RG16F 0x822F
#endif
#ifndef GL_RG32F
#define GL_RG32F 0x8230
#endif
#ifndef GL_RGB16F
#define GL_RGB16F 0x881B
#endif
#ifndef GL_RGB32F
#define GL_RGB32F 0x8815
#endif
#ifndef GL_RGBA16F
#define GL_RGBA16F 0x881A
#endif
#ifndef GL_RGBA32F
#define GL_RGBA32F 0x8814
#endif
#ifndef GL_RGBA_FLOAT32_ATI
// Equal to GL_RGBA32F, as the RGB and the 16-bit ATI names equal their unprefixed forms. A switch
// cannot list both names of a pair. The two intensity formats have no unprefixed counterpart in
// this list.
#define GL_RGBA_FLOAT32_ATI 0x8814
#endif
#ifndef GL_RGB_FLOAT32_ATI
#define GL_RGB_FLOAT32_ATI 0x8815
#endif
#ifndef GL_INTENSITY_FLOAT32_ATI
#define GL_INTENSITY_FLOAT32_ATI 0x8817
#endif
#ifndef GL_RGBA_FLOAT16_ATI
#define GL_RGBA_FLOAT16_ATI 0x881A
#endif
#ifndef GL_RGB_FLOAT16_ATI
#define GL_RGB_FLOAT16_ATI 0x881B
#endif
#ifndef GL_INTENSITY_FLOAT16_ATI
#define GL_INTENSITY_FLOAT16_ATI 0x881D
#endif
#ifndef GL_DEPTH_COMPONENT24
#define GL_DEPTH_COMPONENT24 0x81A6
#endif
#ifndef GL_COMPRESSED_RGB_S3TC_DXT1_EXT
// Compressed data comes in 4x4 blocks, 8 bytes each for DXT1 and 16 for DXT3 and DXT5, with sizes
// rounded up to whole blocks. A 5x5 image takes 2 x 2 blocks, so 32 bytes in DXT1 and 64 in DXT5.
// The value 0x83F1, skipped here, is DXT1 with alpha.
#define GL_COMPRESSED_RGB_S3TC_DXT1_EXT 0x83F0
#endif
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT3_EXT 0x83F2
#endif
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif
#ifndef GL_COMPRESSED_LUMINANCE_ALPHA_3DC_ATI
#define GL_COMPRESSED_LUMINANCE_ALPHA_3DC_ATI 0x8837
#endif

// Texture environment and combiners.
#ifndef GL_COMBINE_ARB
#define GL_COMBINE_ARB 0x8570
#endif
#ifndef GL_COMBINE_RGB_ARB
#define GL_COMBINE_RGB_ARB 0x8571
#endif
#ifndef GL_COMBINE_ALPHA_ARB
#define GL_COMBINE_ALPHA_ARB 0x8572
#endif
#ifndef GL_INTERPOLATE_ARB
#define GL_INTERPOLATE_ARB 0x8575
#endif
#ifndef GL_PRIMARY_COLOR_ARB
#define GL_PRIMARY_COLOR_ARB 0x8577
#endif
#ifndef GL_PREVIOUS_ARB
// The result of the preceding texture unit. On unit 0, which has none before it, it equals
// GL_PRIMARY_COLOR_ARB.
#define GL_PREVIOUS_ARB 0x8578
#endif
#ifndef GL_SOURCE0_RGB_ARB
// Source i is this value plus i, and the alpha sources start anew at 0x8588. Colour and alpha are
// combined independently, so setting only the RGB side leaves alpha on whatever function and
// sources it had.
#define GL_SOURCE0_RGB_ARB 0x8580
#endif
#ifndef GL_SOURCE0_ALPHA_ARB
#define GL_SOURCE0_ALPHA_ARB 0x8588
#endif
#ifndef GL_SOURCE1_ALPHA_ARB
#define GL_SOURCE1_ALPHA_ARB 0x8589
#endif
#ifndef GL_OPERAND0_RGB_ARB
#define GL_OPERAND0_RGB_ARB 0x8590
#endif
#ifndef GL_OPERAND0_ALPHA_ARB
#define GL_OPERAND0_ALPHA_ARB 0x8598
#endif
#ifndef GL_OPERAND1_ALPHA_ARB
#define GL_OPERAND1_ALPHA_ARB 0x8599
#endif
#ifndef GL_DOT3_RGBA_ARB
// Writes the dot product to alpha as well as to the colour channels, so whatever the alpha
// combiner computes on that unit is discarded.
#define GL_DOT3_RGBA_ARB 0x86AF
#endif

// Vertex buffers, shaders and frame-buffer objects.
#ifndef GL_ARRAY_BUFFER_ARB
#define GL_ARRAY_BUFFER_ARB 0x8892
#endif
#ifndef GL_ELEMENT_ARRAY_BUFFER_ARB
// While a buffer is bound here, the index pointer of glDrawElements is a byte offset into it, and
// a real address would be taken as a huge offset. Bind 0 before drawing from client memory.
#define GL_ELEMENT_ARRAY_BUFFER_ARB 0x8893
#endif
#ifndef GL_STATIC_DRAW_ARB
#define GL_STATIC_DRAW_ARB 0x88E4
#endif
#ifndef GL_FRAGMENT_SHADER_ARB
#define GL_FRAGMENT_SHADER_ARB 0x8B30
#endif
#ifndef GL_VERTEX_SHADER_ARB
#define GL_VERTEX_SHADER_ARB 0x8B31
#endif
#ifndef GL_OBJECT_COMPILE_STATUS_ARB
#define GL_OBJECT_COMPILE_STATUS_ARB 0x8B81
#endif
#ifndef GL_OBJECT_LINK_STATUS_ARB
#define GL_OBJECT_LINK_STATUS_ARB 0x8B82
#endif
#ifndef GL_FRAMEBUFFER_COMPLETE_EXT
// The one status that permits drawing; the others, including GL_FRAMEBUFFER_UNSUPPORTED_EXT, make
// draws fail with an invalid framebuffer operation. Check after the attachments change, since
// support depends on the combination of formats.
#define GL_FRAMEBUFFER_COMPLETE_EXT 0x8CD5
#endif
#ifndef GL_FRAMEBUFFER_UNSUPPORTED_EXT
#define GL_FRAMEBUFFER_UNSUPPORTED_EXT 0x8CDD
#endif
#ifndef GL_COLOR_ATTACHMENT0_EXT
#define GL_COLOR_ATTACHMENT0_EXT 0x8CE0
#endif
#ifndef GL_DEPTH_ATTACHMENT_EXT
#define GL_DEPTH_ATTACHMENT_EXT 0x8D00
#endif
#ifndef GL_FRAMEBUFFER_EXT
#define GL_FRAMEBUFFER_EXT 0x8D40
#endif
#ifndef GL_RENDERBUFFER_EXT
#define GL_RENDERBUFFER_EXT 0x8D41
#endif

// OpenGL ES 3.0 names of the render device's GLES path.
#ifndef GL_TEXTURE0
#define GL_TEXTURE0 0x84C0
#endif
#ifndef GL_CONSTANT_COLOR
// Most names in this group repeat a number defined above under an ARB or EXT suffix: 0x8001 is
// also GL_CONSTANT_COLOR_EXT. The value is shared, but the entry points that take it are separate
// and loaded by different functions.
#define GL_CONSTANT_COLOR 0x8001
#endif
#ifndef GL_ARRAY_BUFFER
#define GL_ARRAY_BUFFER 0x8892
#endif
#ifndef GL_ELEMENT_ARRAY_BUFFER
#define GL_ELEMENT_ARRAY_BUFFER 0x8893
#endif
#ifndef GL_STREAM_DRAW
#define GL_STREAM_DRAW 0x88E0
#endif
#ifndef GL_STATIC_DRAW
#define GL_STATIC_DRAW 0x88E4
#endif
#ifndef GL_FRAGMENT_SHADER
#define GL_FRAGMENT_SHADER 0x8B30
#endif
#ifndef GL_VERTEX_SHADER
#define GL_VERTEX_SHADER 0x8B31
#endif
#ifndef GL_COMPILE_STATUS
#define GL_COMPILE_STATUS 0x8B81
#endif
#ifndef GL_LINK_STATUS
#define GL_LINK_STATUS 0x8B82
#endif
#ifndef GL_HALF_FLOAT
// The same number as GL_HALF_FLOAT_ARB, and not that of the older ES extension's half-float type,
// which differs.
#define GL_HALF_FLOAT 0x140B
#endif
#ifndef GL_TEXTURE_SWIZZLE_R
// The four swizzles choose what a sampled channel returns. Setting R, G and B to GL_RED and A to
// GL_ONE makes a GL_R8 texture read like luminance, a format without a sized, renderable core form
// in ES 3.0.
#define GL_TEXTURE_SWIZZLE_R 0x8E42
#endif
#ifndef GL_TEXTURE_SWIZZLE_G
#define GL_TEXTURE_SWIZZLE_G 0x8E43
#endif
#ifndef GL_TEXTURE_SWIZZLE_B
#define GL_TEXTURE_SWIZZLE_B 0x8E44
#endif
#ifndef GL_TEXTURE_SWIZZLE_A
#define GL_TEXTURE_SWIZZLE_A 0x8E45
#endif
#ifndef GL_MAX_TEXTURE_IMAGE_UNITS
// The limit for fragment shaders. GL_MAX_TEXTURE_UNITS_ARB counts fixed-function units and is
// often smaller, so the two must not be exchanged.
#define GL_MAX_TEXTURE_IMAGE_UNITS 0x8872
#endif
#ifndef GL_NUM_EXTENSIONS
// Gives the count for glGetStringi, which returns one name per index from 0 to count - 1.
#define GL_NUM_EXTENSIONS 0x821D
#endif
#ifndef GL_FRAMEBUFFER_COMPLETE
#define GL_FRAMEBUFFER_COMPLETE 0x8CD5
#endif
#ifndef GL_COLOR_ATTACHMENT0
#define GL_COLOR_ATTACHMENT0 0x8CE0
#endif
#ifndef GL_DEPTH_ATTACHMENT
#define GL_DEPTH_ATTACHMENT 0x8D00
#endif
#ifndef GL_FRAMEBUFFER
#define GL_FRAMEBUFFER 0x8D40
#endif
#ifndef GL_RENDERBUFFER
#define GL_RENDERBUFFER 0x8D41
#endif

namespace candles {

// The entry points of the list.
#define GL_CORE(ret, name, params) extern ret(GL_STDCALL *name) params;
// The group argument is dropped, since a declaration needs only the type and name. With extern
// these lines create no storage, so many files can include the header while each pointer is
// defined once. A new row has to carry the exact GL signature, because calls through the pointer
// are checked against nothing else.
#define GL_EXTENSION(group, ret, name, params) extern ret(GL_STDCALL *name) params;
#include <candles/render/gl_entry_points.def>

} // namespace candles

// The flags of the list, with gl.h's macros of the same names set aside.
#pragma push_macro("GL_ARB_depth_texture")
#pragma push_macro("GL_ARB_fragment_program")
#pragma push_macro("GL_ARB_fragment_shader")
#pragma push_macro("GL_ARB_multisample")
#pragma push_macro("GL_ARB_multitexture")
#pragma push_macro("GL_ARB_occlusion_query")
#pragma push_macro("GL_ARB_shader_objects")
#pragma push_macro("GL_ARB_shading_language_100")
#pragma push_macro("GL_ARB_shadow")
#pragma push_macro("GL_ARB_shadow_ambient")
#pragma push_macro("GL_ARB_texture_compression")
#pragma push_macro("GL_ARB_texture_cube_map")
#pragma push_macro("GL_ARB_texture_env_add")
#pragma push_macro("GL_ARB_texture_env_combine")
#pragma push_macro("GL_ARB_texture_env_crossbar")
#pragma push_macro("GL_ARB_texture_env_dot3")
#pragma push_macro("GL_ARB_transpose_matrix")
#pragma push_macro("GL_ARB_vertex_blend")
#pragma push_macro("GL_ARB_vertex_buffer_object")
#pragma push_macro("GL_ARB_vertex_program")
#pragma push_macro("GL_ARB_vertex_shader")
#pragma push_macro("GL_ATI_envmap_bumpmap")
#pragma push_macro("GL_ATI_fragment_shader")
#pragma push_macro("GL_ATI_pn_triangles")
#pragma push_macro("GL_ATI_texture_compression_3dc")
#pragma push_macro("GL_ATI_texture_float")
#pragma push_macro("GL_ATI_texture_mirror_once")
#pragma push_macro("GL_ATI_vertex_streams")
#pragma push_macro("GL_EXT_blend_color")
#pragma push_macro("GL_EXT_blend_func_separate")
#pragma push_macro("GL_EXT_blend_minmax")
#pragma push_macro("GL_EXT_blend_subtract")
#pragma push_macro("GL_EXT_draw_range_elements")
#pragma push_macro("GL_EXT_fog_coord")
#pragma push_macro("GL_EXT_packed_pixels")
#pragma push_macro("GL_EXT_polygon_offset")
#pragma push_macro("GL_EXT_separate_specular_color")
#pragma push_macro("GL_EXT_stencil_wrap")
#pragma push_macro("GL_EXT_texture3D")
#pragma push_macro("GL_EXT_texture_compression_s3tc")
#pragma push_macro("GL_EXT_texture_edge_clamp")
#pragma push_macro("GL_EXT_texture_filter_anisotropic")
#pragma push_macro("GL_EXT_texture_lod_bias")
#pragma push_macro("GL_EXT_texture_rectangle")
#pragma push_macro("GL_HP_occlusion_test")
#pragma push_macro("GL_NV_blend_square")
#pragma push_macro("GL_NV_occlusion_query")
#pragma push_macro("GL_NV_register_combiners")
#pragma push_macro("GL_NV_texture_env_combine4")
#pragma push_macro("GL_SGIS_generate_mipmap")
#pragma push_macro("GL_EXT_framebuffer_object")
#undef GL_ARB_depth_texture
#undef GL_ARB_fragment_program
#undef GL_ARB_fragment_shader
#undef GL_ARB_multisample
#undef GL_ARB_multitexture
#undef GL_ARB_occlusion_query
#undef GL_ARB_shader_objects
#undef GL_ARB_shading_language_100
#undef GL_ARB_shadow
#undef GL_ARB_shadow_ambient
#undef GL_ARB_texture_compression
#undef GL_ARB_texture_cube_map
#undef GL_ARB_texture_env_add
#undef GL_ARB_texture_env_combine
#undef GL_ARB_texture_env_crossbar
#undef GL_ARB_texture_env_dot3
#undef GL_ARB_transpose_matrix
#undef GL_ARB_vertex_blend
#undef GL_ARB_vertex_buffer_object
#undef GL_ARB_vertex_program
#undef GL_ARB_vertex_shader
#undef GL_ATI_envmap_bumpmap
#undef GL_ATI_fragment_shader
#undef GL_ATI_pn_triangles
#undef GL_ATI_texture_compression_3dc
#undef GL_ATI_texture_float
#undef GL_ATI_texture_mirror_once
#undef GL_ATI_vertex_streams
#undef GL_EXT_blend_color
#undef GL_EXT_blend_func_separate
#undef GL_EXT_blend_minmax
#undef GL_EXT_blend_subtract
#undef GL_EXT_draw_range_elements
#undef GL_EXT_fog_coord
#undef GL_EXT_packed_pixels
#undef GL_EXT_polygon_offset
#undef GL_EXT_separate_specular_color
#undef GL_EXT_stencil_wrap
#undef GL_EXT_texture3D
#undef GL_EXT_texture_compression_s3tc
#undef GL_EXT_texture_edge_clamp
#undef GL_EXT_texture_filter_anisotropic
#undef GL_EXT_texture_lod_bias
#undef GL_EXT_texture_rectangle
#undef GL_HP_occlusion_test
#undef GL_NV_blend_square
#undef GL_NV_occlusion_query
#undef GL_NV_register_combiners
#undef GL_NV_texture_env_combine4
#undef GL_SGIS_generate_mipmap
#undef GL_EXT_framebuffer_object
namespace candles {
// Had gl.h's macro still been in force, a row for GL_ARB_shadow would expand to extern bool 1; and
// not compile. A new flag therefore needs its own push, undef and pop lines around this point.
// Saving a name that is not defined is harmless: the pop leaves it undefined again.
#define GL_FLAG(name) extern bool name;
#include <candles/render/gl_entry_points.def>
} // namespace candles
#pragma pop_macro("GL_ARB_depth_texture")
#pragma pop_macro("GL_ARB_fragment_program")
#pragma pop_macro("GL_ARB_fragment_shader")
#pragma pop_macro("GL_ARB_multisample")
#pragma pop_macro("GL_ARB_multitexture")
#pragma pop_macro("GL_ARB_occlusion_query")
#pragma pop_macro("GL_ARB_shader_objects")
#pragma pop_macro("GL_ARB_shading_language_100")
#pragma pop_macro("GL_ARB_shadow")
#pragma pop_macro("GL_ARB_shadow_ambient")
#pragma pop_macro("GL_ARB_texture_compression")
#pragma pop_macro("GL_ARB_texture_cube_map")
#pragma pop_macro("GL_ARB_texture_env_add")
#pragma pop_macro("GL_ARB_texture_env_combine")
#pragma pop_macro("GL_ARB_texture_env_crossbar")
#pragma pop_macro("GL_ARB_texture_env_dot3")
#pragma pop_macro("GL_ARB_transpose_matrix")
#pragma pop_macro("GL_ARB_vertex_blend")
#pragma pop_macro("GL_ARB_vertex_buffer_object")
#pragma pop_macro("GL_ARB_vertex_program")
#pragma pop_macro("GL_ARB_vertex_shader")
#pragma pop_macro("GL_ATI_envmap_bumpmap")
#pragma pop_macro("GL_ATI_fragment_shader")
#pragma pop_macro("GL_ATI_pn_triangles")
#pragma pop_macro("GL_ATI_texture_compression_3dc")
#pragma pop_macro("GL_ATI_texture_float")
#pragma pop_macro("GL_ATI_texture_mirror_once")
#pragma pop_macro("GL_ATI_vertex_streams")
#pragma pop_macro("GL_EXT_blend_color")
#pragma pop_macro("GL_EXT_blend_func_separate")
#pragma pop_macro("GL_EXT_blend_minmax")
#pragma pop_macro("GL_EXT_blend_subtract")
#pragma pop_macro("GL_EXT_draw_range_elements")
#pragma pop_macro("GL_EXT_fog_coord")
#pragma pop_macro("GL_EXT_packed_pixels")
#pragma pop_macro("GL_EXT_polygon_offset")
#pragma pop_macro("GL_EXT_separate_specular_color")
#pragma pop_macro("GL_EXT_stencil_wrap")
#pragma pop_macro("GL_EXT_texture3D")
#pragma pop_macro("GL_EXT_texture_compression_s3tc")
#pragma pop_macro("GL_EXT_texture_edge_clamp")
#pragma pop_macro("GL_EXT_texture_filter_anisotropic")
#pragma pop_macro("GL_EXT_texture_lod_bias")
#pragma pop_macro("GL_EXT_texture_rectangle")
#pragma pop_macro("GL_HP_occlusion_test")
#pragma pop_macro("GL_NV_blend_square")
#pragma pop_macro("GL_NV_occlusion_query")
#pragma pop_macro("GL_NV_register_combiners")
#pragma pop_macro("GL_NV_texture_env_combine4")
#pragma pop_macro("GL_SGIS_generate_mipmap")
#pragma pop_macro("GL_EXT_framebuffer_object")

namespace candles {

// Looks an entry point up by name in the current context; null if absent.
typedef void *(*GLProcLoader)(const char *name);

// One table row, tying an entry point's name to the address of its pointer variable, so that code
// can go through the entry points as data instead of naming each one.
struct GLEntryPoint {
    const char *name;
    // Address of one of the global function pointers, seen as a void * so that one type fits every
    // signature; the row does not own it. Writing through it relies on function and object
    // pointers having the same size and form, which holds on Windows and POSIX systems.
    void **pointer;
    const char *group; // extension group the entry point belongs to; null for core
};

// Declared without a size, so sizeof and a range-based for do not work on it in files that see
// only this header. Loop from 0 up to glCoreEntryPointCount.
extern const GLEntryPoint glCoreEntryPoints[];
// extern is needed here: a const at namespace scope is otherwise private to its source file, and
// the definition would not link with its users.
extern const int glCoreEntryPointCount;
// Same row type as the core table, but here the group says which extension a pointer depends on.
// Test that extension's flag before calling through the pointer.
extern const GLEntryPoint glExtensionEntryPoints[];
extern const int glExtensionEntryPointCount;

// Core entry points, loaded once a context is current (GLApplication
// passes the platform's loader).
void loadCoreEntryPoints(GLProcLoader loader);

// Sets every flag from the extension string (glGetString(GL_EXTENSIONS)) and
// loads the entry points of the extensions found. The window system's flags
// are the platform's (candles/platform/window_system_extensions.h).
void loadExtensions(const char *glExtensions, GLProcLoader loader);

// The OpenGL ES 3.0 entry points, for an ES context.
void loadGLES3EntryPoints(GLProcLoader loader);

// Every flag false (what the process starts with).
void clearExtensionFlags();

} // namespace candles
