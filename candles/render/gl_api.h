// The OpenGL API as the project calls it: its own types and constants, one
// process-wide function pointer per entry point of candles/render/gl_entry_points.def
// (named as the function), the extension flags (named as the extensions) and
// their loaders. Every GL call of the project goes through these pointers, so
// a test can replace them with the recorder (candles/render/gl_recorder.h). Never
// include the system's GL headers next to this one: their prototypes and
// macros collide with these names.
#pragma once

#include <candles/core/extension_string.h>

#include <cstddef>

#if defined(_WIN32)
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
typedef double GLclampd;
typedef char GLcharARB;
typedef unsigned int GLhandleARB;
typedef ptrdiff_t GLintptrARB;
typedef ptrdiff_t GLsizeiptrARB;
typedef char GLchar;
typedef ptrdiff_t GLintptr;
typedef ptrdiff_t GLsizeiptr;

// Constants, values as the OpenGL registry gives them: all of OpenGL 1.0
// and 1.1, grouped as the system gl.h groups them, then those of later
// versions and extensions that the code uses.

// Boolean values.
constexpr GLenum GL_FALSE = 0;
constexpr GLenum GL_TRUE = 1;

// Data types.
constexpr GLenum GL_BYTE = 0x1400;
constexpr GLenum GL_UNSIGNED_BYTE = 0x1401;
constexpr GLenum GL_SHORT = 0x1402;
constexpr GLenum GL_UNSIGNED_SHORT = 0x1403;
constexpr GLenum GL_INT = 0x1404;
constexpr GLenum GL_UNSIGNED_INT = 0x1405;
constexpr GLenum GL_FLOAT = 0x1406;
constexpr GLenum GL_2_BYTES = 0x1407;
constexpr GLenum GL_3_BYTES = 0x1408;
constexpr GLenum GL_4_BYTES = 0x1409;
constexpr GLenum GL_DOUBLE = 0x140A;

// Primitives.
constexpr GLenum GL_POINTS = 0x0000;
constexpr GLenum GL_LINES = 0x0001;
constexpr GLenum GL_LINE_LOOP = 0x0002;
constexpr GLenum GL_LINE_STRIP = 0x0003;
constexpr GLenum GL_TRIANGLES = 0x0004;
constexpr GLenum GL_TRIANGLE_STRIP = 0x0005;
constexpr GLenum GL_TRIANGLE_FAN = 0x0006;
constexpr GLenum GL_QUADS = 0x0007;
constexpr GLenum GL_QUAD_STRIP = 0x0008;
constexpr GLenum GL_POLYGON = 0x0009;

// Vertex arrays.
constexpr GLenum GL_VERTEX_ARRAY = 0x8074;
constexpr GLenum GL_NORMAL_ARRAY = 0x8075;
constexpr GLenum GL_COLOR_ARRAY = 0x8076;
constexpr GLenum GL_INDEX_ARRAY = 0x8077;
constexpr GLenum GL_TEXTURE_COORD_ARRAY = 0x8078;
constexpr GLenum GL_EDGE_FLAG_ARRAY = 0x8079;
constexpr GLenum GL_VERTEX_ARRAY_SIZE = 0x807A;
constexpr GLenum GL_VERTEX_ARRAY_TYPE = 0x807B;
constexpr GLenum GL_VERTEX_ARRAY_STRIDE = 0x807C;
constexpr GLenum GL_NORMAL_ARRAY_TYPE = 0x807E;
constexpr GLenum GL_NORMAL_ARRAY_STRIDE = 0x807F;
constexpr GLenum GL_COLOR_ARRAY_SIZE = 0x8081;
constexpr GLenum GL_COLOR_ARRAY_TYPE = 0x8082;
constexpr GLenum GL_COLOR_ARRAY_STRIDE = 0x8083;
constexpr GLenum GL_INDEX_ARRAY_TYPE = 0x8085;
constexpr GLenum GL_INDEX_ARRAY_STRIDE = 0x8086;
constexpr GLenum GL_TEXTURE_COORD_ARRAY_SIZE = 0x8088;
constexpr GLenum GL_TEXTURE_COORD_ARRAY_TYPE = 0x8089;
constexpr GLenum GL_TEXTURE_COORD_ARRAY_STRIDE = 0x808A;
constexpr GLenum GL_EDGE_FLAG_ARRAY_STRIDE = 0x808C;
constexpr GLenum GL_VERTEX_ARRAY_POINTER = 0x808E;
constexpr GLenum GL_NORMAL_ARRAY_POINTER = 0x808F;
constexpr GLenum GL_COLOR_ARRAY_POINTER = 0x8090;
constexpr GLenum GL_INDEX_ARRAY_POINTER = 0x8091;
constexpr GLenum GL_TEXTURE_COORD_ARRAY_POINTER = 0x8092;
constexpr GLenum GL_EDGE_FLAG_ARRAY_POINTER = 0x8093;
constexpr GLenum GL_V2F = 0x2A20;
constexpr GLenum GL_V3F = 0x2A21;
constexpr GLenum GL_C4UB_V2F = 0x2A22;
constexpr GLenum GL_C4UB_V3F = 0x2A23;
constexpr GLenum GL_C3F_V3F = 0x2A24;
constexpr GLenum GL_N3F_V3F = 0x2A25;
constexpr GLenum GL_C4F_N3F_V3F = 0x2A26;
constexpr GLenum GL_T2F_V3F = 0x2A27;
constexpr GLenum GL_T4F_V4F = 0x2A28;
constexpr GLenum GL_T2F_C4UB_V3F = 0x2A29;
constexpr GLenum GL_T2F_C3F_V3F = 0x2A2A;
constexpr GLenum GL_T2F_N3F_V3F = 0x2A2B;
constexpr GLenum GL_T2F_C4F_N3F_V3F = 0x2A2C;
constexpr GLenum GL_T4F_C4F_N3F_V4F = 0x2A2D;

// Matrix mode.
constexpr GLenum GL_MATRIX_MODE = 0x0BA0;
constexpr GLenum GL_MODELVIEW = 0x1700;
constexpr GLenum GL_PROJECTION = 0x1701;
constexpr GLenum GL_TEXTURE = 0x1702;

// Points.
constexpr GLenum GL_POINT_SMOOTH = 0x0B10;
constexpr GLenum GL_POINT_SIZE = 0x0B11;
constexpr GLenum GL_POINT_SIZE_GRANULARITY = 0x0B13;
constexpr GLenum GL_POINT_SIZE_RANGE = 0x0B12;

// Lines.
constexpr GLenum GL_LINE_SMOOTH = 0x0B20;
constexpr GLenum GL_LINE_STIPPLE = 0x0B24;
constexpr GLenum GL_LINE_STIPPLE_PATTERN = 0x0B25;
constexpr GLenum GL_LINE_STIPPLE_REPEAT = 0x0B26;
constexpr GLenum GL_LINE_WIDTH = 0x0B21;
constexpr GLenum GL_LINE_WIDTH_GRANULARITY = 0x0B23;
constexpr GLenum GL_LINE_WIDTH_RANGE = 0x0B22;

// Polygons.
constexpr GLenum GL_POINT = 0x1B00;
constexpr GLenum GL_LINE = 0x1B01;
constexpr GLenum GL_FILL = 0x1B02;
constexpr GLenum GL_CW = 0x0900;
constexpr GLenum GL_CCW = 0x0901;
constexpr GLenum GL_FRONT = 0x0404;
constexpr GLenum GL_BACK = 0x0405;
constexpr GLenum GL_POLYGON_MODE = 0x0B40;
constexpr GLenum GL_POLYGON_SMOOTH = 0x0B41;
constexpr GLenum GL_POLYGON_STIPPLE = 0x0B42;
constexpr GLenum GL_EDGE_FLAG = 0x0B43;
constexpr GLenum GL_CULL_FACE = 0x0B44;
constexpr GLenum GL_CULL_FACE_MODE = 0x0B45;
constexpr GLenum GL_FRONT_FACE = 0x0B46;
constexpr GLenum GL_POLYGON_OFFSET_FACTOR = 0x8038;
constexpr GLenum GL_POLYGON_OFFSET_UNITS = 0x2A00;
constexpr GLenum GL_POLYGON_OFFSET_POINT = 0x2A01;
constexpr GLenum GL_POLYGON_OFFSET_LINE = 0x2A02;
constexpr GLenum GL_POLYGON_OFFSET_FILL = 0x8037;

// Display lists.
constexpr GLenum GL_COMPILE = 0x1300;
constexpr GLenum GL_COMPILE_AND_EXECUTE = 0x1301;
constexpr GLenum GL_LIST_BASE = 0x0B32;
constexpr GLenum GL_LIST_INDEX = 0x0B33;
constexpr GLenum GL_LIST_MODE = 0x0B30;

// Depth buffer.
constexpr GLenum GL_NEVER = 0x0200;
constexpr GLenum GL_LESS = 0x0201;
constexpr GLenum GL_EQUAL = 0x0202;
constexpr GLenum GL_LEQUAL = 0x0203;
constexpr GLenum GL_GREATER = 0x0204;
constexpr GLenum GL_NOTEQUAL = 0x0205;
constexpr GLenum GL_GEQUAL = 0x0206;
constexpr GLenum GL_ALWAYS = 0x0207;
constexpr GLenum GL_DEPTH_TEST = 0x0B71;
constexpr GLenum GL_DEPTH_BITS = 0x0D56;
constexpr GLenum GL_DEPTH_CLEAR_VALUE = 0x0B73;
constexpr GLenum GL_DEPTH_FUNC = 0x0B74;
constexpr GLenum GL_DEPTH_RANGE = 0x0B70;
constexpr GLenum GL_DEPTH_WRITEMASK = 0x0B72;
constexpr GLenum GL_DEPTH_COMPONENT = 0x1902;

// Lighting.
constexpr GLenum GL_LIGHTING = 0x0B50;
constexpr GLenum GL_LIGHT0 = 0x4000;
constexpr GLenum GL_LIGHT1 = 0x4001;
constexpr GLenum GL_LIGHT2 = 0x4002;
constexpr GLenum GL_LIGHT3 = 0x4003;
constexpr GLenum GL_LIGHT4 = 0x4004;
constexpr GLenum GL_LIGHT5 = 0x4005;
constexpr GLenum GL_LIGHT6 = 0x4006;
constexpr GLenum GL_LIGHT7 = 0x4007;
constexpr GLenum GL_SPOT_EXPONENT = 0x1205;
constexpr GLenum GL_SPOT_CUTOFF = 0x1206;
constexpr GLenum GL_CONSTANT_ATTENUATION = 0x1207;
constexpr GLenum GL_LINEAR_ATTENUATION = 0x1208;
constexpr GLenum GL_QUADRATIC_ATTENUATION = 0x1209;
constexpr GLenum GL_AMBIENT = 0x1200;
constexpr GLenum GL_DIFFUSE = 0x1201;
constexpr GLenum GL_SPECULAR = 0x1202;
constexpr GLenum GL_SHININESS = 0x1601;
constexpr GLenum GL_EMISSION = 0x1600;
constexpr GLenum GL_POSITION = 0x1203;
constexpr GLenum GL_SPOT_DIRECTION = 0x1204;
constexpr GLenum GL_AMBIENT_AND_DIFFUSE = 0x1602;
constexpr GLenum GL_COLOR_INDEXES = 0x1603;
constexpr GLenum GL_LIGHT_MODEL_TWO_SIDE = 0x0B52;
constexpr GLenum GL_LIGHT_MODEL_LOCAL_VIEWER = 0x0B51;
constexpr GLenum GL_LIGHT_MODEL_AMBIENT = 0x0B53;
constexpr GLenum GL_FRONT_AND_BACK = 0x0408;
constexpr GLenum GL_SHADE_MODEL = 0x0B54;
constexpr GLenum GL_FLAT = 0x1D00;
constexpr GLenum GL_SMOOTH = 0x1D01;
constexpr GLenum GL_COLOR_MATERIAL = 0x0B57;
constexpr GLenum GL_COLOR_MATERIAL_FACE = 0x0B55;
constexpr GLenum GL_COLOR_MATERIAL_PARAMETER = 0x0B56;
constexpr GLenum GL_NORMALIZE = 0x0BA1;

// User clipping planes.
constexpr GLenum GL_CLIP_PLANE0 = 0x3000;
constexpr GLenum GL_CLIP_PLANE1 = 0x3001;
constexpr GLenum GL_CLIP_PLANE2 = 0x3002;
constexpr GLenum GL_CLIP_PLANE3 = 0x3003;
constexpr GLenum GL_CLIP_PLANE4 = 0x3004;
constexpr GLenum GL_CLIP_PLANE5 = 0x3005;

// Accumulation buffer.
constexpr GLenum GL_ACCUM_RED_BITS = 0x0D58;
constexpr GLenum GL_ACCUM_GREEN_BITS = 0x0D59;
constexpr GLenum GL_ACCUM_BLUE_BITS = 0x0D5A;
constexpr GLenum GL_ACCUM_ALPHA_BITS = 0x0D5B;
constexpr GLenum GL_ACCUM_CLEAR_VALUE = 0x0B80;
constexpr GLenum GL_ACCUM = 0x0100;
constexpr GLenum GL_ADD = 0x0104;
constexpr GLenum GL_LOAD = 0x0101;
constexpr GLenum GL_MULT = 0x0103;
constexpr GLenum GL_RETURN = 0x0102;

// Alpha testing.
constexpr GLenum GL_ALPHA_TEST = 0x0BC0;
constexpr GLenum GL_ALPHA_TEST_REF = 0x0BC2;
constexpr GLenum GL_ALPHA_TEST_FUNC = 0x0BC1;

// Blending.
constexpr GLenum GL_BLEND = 0x0BE2;
constexpr GLenum GL_BLEND_SRC = 0x0BE1;
constexpr GLenum GL_BLEND_DST = 0x0BE0;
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

// Render mode.
constexpr GLenum GL_FEEDBACK = 0x1C01;
constexpr GLenum GL_RENDER = 0x1C00;
constexpr GLenum GL_SELECT = 0x1C02;

// Feedback.
constexpr GLenum GL_2D = 0x0600;
constexpr GLenum GL_3D = 0x0601;
constexpr GLenum GL_3D_COLOR = 0x0602;
constexpr GLenum GL_3D_COLOR_TEXTURE = 0x0603;
constexpr GLenum GL_4D_COLOR_TEXTURE = 0x0604;
constexpr GLenum GL_POINT_TOKEN = 0x0701;
constexpr GLenum GL_LINE_TOKEN = 0x0702;
constexpr GLenum GL_LINE_RESET_TOKEN = 0x0707;
constexpr GLenum GL_POLYGON_TOKEN = 0x0703;
constexpr GLenum GL_BITMAP_TOKEN = 0x0704;
constexpr GLenum GL_DRAW_PIXEL_TOKEN = 0x0705;
constexpr GLenum GL_COPY_PIXEL_TOKEN = 0x0706;
constexpr GLenum GL_PASS_THROUGH_TOKEN = 0x0700;
constexpr GLenum GL_FEEDBACK_BUFFER_POINTER = 0x0DF0;
constexpr GLenum GL_FEEDBACK_BUFFER_SIZE = 0x0DF1;
constexpr GLenum GL_FEEDBACK_BUFFER_TYPE = 0x0DF2;

// Selection.
constexpr GLenum GL_SELECTION_BUFFER_POINTER = 0x0DF3;
constexpr GLenum GL_SELECTION_BUFFER_SIZE = 0x0DF4;

// Fog.
constexpr GLenum GL_FOG = 0x0B60;
constexpr GLenum GL_FOG_MODE = 0x0B65;
constexpr GLenum GL_FOG_DENSITY = 0x0B62;
constexpr GLenum GL_FOG_COLOR = 0x0B66;
constexpr GLenum GL_FOG_INDEX = 0x0B61;
constexpr GLenum GL_FOG_START = 0x0B63;
constexpr GLenum GL_FOG_END = 0x0B64;
constexpr GLenum GL_LINEAR = 0x2601;
constexpr GLenum GL_EXP = 0x0800;
constexpr GLenum GL_EXP2 = 0x0801;

// Logic ops.
constexpr GLenum GL_LOGIC_OP = 0x0BF1;
constexpr GLenum GL_INDEX_LOGIC_OP = 0x0BF1;
constexpr GLenum GL_COLOR_LOGIC_OP = 0x0BF2;
constexpr GLenum GL_LOGIC_OP_MODE = 0x0BF0;
constexpr GLenum GL_CLEAR = 0x1500;
constexpr GLenum GL_SET = 0x150F;
constexpr GLenum GL_COPY = 0x1503;
constexpr GLenum GL_COPY_INVERTED = 0x150C;
constexpr GLenum GL_NOOP = 0x1505;
constexpr GLenum GL_INVERT = 0x150A;
constexpr GLenum GL_AND = 0x1501;
constexpr GLenum GL_NAND = 0x150E;
constexpr GLenum GL_OR = 0x1507;
constexpr GLenum GL_NOR = 0x1508;
constexpr GLenum GL_XOR = 0x1506;
constexpr GLenum GL_EQUIV = 0x1509;
constexpr GLenum GL_AND_REVERSE = 0x1502;
constexpr GLenum GL_AND_INVERTED = 0x1504;
constexpr GLenum GL_OR_REVERSE = 0x150B;
constexpr GLenum GL_OR_INVERTED = 0x150D;

// Stencil.
constexpr GLenum GL_STENCIL_BITS = 0x0D57;
constexpr GLenum GL_STENCIL_TEST = 0x0B90;
constexpr GLenum GL_STENCIL_CLEAR_VALUE = 0x0B91;
constexpr GLenum GL_STENCIL_FUNC = 0x0B92;
constexpr GLenum GL_STENCIL_VALUE_MASK = 0x0B93;
constexpr GLenum GL_STENCIL_FAIL = 0x0B94;
constexpr GLenum GL_STENCIL_PASS_DEPTH_FAIL = 0x0B95;
constexpr GLenum GL_STENCIL_PASS_DEPTH_PASS = 0x0B96;
constexpr GLenum GL_STENCIL_REF = 0x0B97;
constexpr GLenum GL_STENCIL_WRITEMASK = 0x0B98;
constexpr GLenum GL_STENCIL_INDEX = 0x1901;
constexpr GLenum GL_KEEP = 0x1E00;
constexpr GLenum GL_REPLACE = 0x1E01;
constexpr GLenum GL_INCR = 0x1E02;
constexpr GLenum GL_DECR = 0x1E03;

// Buffers, pixel drawing and reading.
constexpr GLenum GL_NONE = 0;
constexpr GLenum GL_LEFT = 0x0406;
constexpr GLenum GL_RIGHT = 0x0407;

constexpr GLenum GL_FRONT_LEFT = 0x0400;
constexpr GLenum GL_FRONT_RIGHT = 0x0401;
constexpr GLenum GL_BACK_LEFT = 0x0402;
constexpr GLenum GL_BACK_RIGHT = 0x0403;
constexpr GLenum GL_AUX0 = 0x0409;
constexpr GLenum GL_AUX1 = 0x040A;
constexpr GLenum GL_AUX2 = 0x040B;
constexpr GLenum GL_AUX3 = 0x040C;
constexpr GLenum GL_COLOR_INDEX = 0x1900;
constexpr GLenum GL_RED = 0x1903;
constexpr GLenum GL_GREEN = 0x1904;
constexpr GLenum GL_BLUE = 0x1905;
constexpr GLenum GL_ALPHA = 0x1906;
constexpr GLenum GL_LUMINANCE = 0x1909;
constexpr GLenum GL_LUMINANCE_ALPHA = 0x190A;
constexpr GLenum GL_ALPHA_BITS = 0x0D55;
constexpr GLenum GL_RED_BITS = 0x0D52;
constexpr GLenum GL_GREEN_BITS = 0x0D53;
constexpr GLenum GL_BLUE_BITS = 0x0D54;
constexpr GLenum GL_INDEX_BITS = 0x0D51;
constexpr GLenum GL_SUBPIXEL_BITS = 0x0D50;
constexpr GLenum GL_AUX_BUFFERS = 0x0C00;
constexpr GLenum GL_READ_BUFFER = 0x0C02;
constexpr GLenum GL_DRAW_BUFFER = 0x0C01;
constexpr GLenum GL_DOUBLEBUFFER = 0x0C32;
constexpr GLenum GL_STEREO = 0x0C33;
constexpr GLenum GL_BITMAP = 0x1A00;
constexpr GLenum GL_COLOR = 0x1800;
constexpr GLenum GL_DEPTH = 0x1801;
constexpr GLenum GL_STENCIL = 0x1802;
constexpr GLenum GL_DITHER = 0x0BD0;
constexpr GLenum GL_RGB = 0x1907;
constexpr GLenum GL_RGBA = 0x1908;

// Implementation limits.
constexpr GLenum GL_MAX_LIST_NESTING = 0x0B31;
constexpr GLenum GL_MAX_EVAL_ORDER = 0x0D30;
constexpr GLenum GL_MAX_LIGHTS = 0x0D31;
constexpr GLenum GL_MAX_CLIP_PLANES = 0x0D32;
constexpr GLenum GL_MAX_TEXTURE_SIZE = 0x0D33;
constexpr GLenum GL_MAX_PIXEL_MAP_TABLE = 0x0D34;
constexpr GLenum GL_MAX_ATTRIB_STACK_DEPTH = 0x0D35;
constexpr GLenum GL_MAX_MODELVIEW_STACK_DEPTH = 0x0D36;
constexpr GLenum GL_MAX_NAME_STACK_DEPTH = 0x0D37;
constexpr GLenum GL_MAX_PROJECTION_STACK_DEPTH = 0x0D38;
constexpr GLenum GL_MAX_TEXTURE_STACK_DEPTH = 0x0D39;
constexpr GLenum GL_MAX_VIEWPORT_DIMS = 0x0D3A;
constexpr GLenum GL_MAX_CLIENT_ATTRIB_STACK_DEPTH = 0x0D3B;

// Gets.
constexpr GLenum GL_ATTRIB_STACK_DEPTH = 0x0BB0;
constexpr GLenum GL_CLIENT_ATTRIB_STACK_DEPTH = 0x0BB1;
constexpr GLenum GL_COLOR_CLEAR_VALUE = 0x0C22;
constexpr GLenum GL_COLOR_WRITEMASK = 0x0C23;
constexpr GLenum GL_CURRENT_INDEX = 0x0B01;
constexpr GLenum GL_CURRENT_COLOR = 0x0B00;
constexpr GLenum GL_CURRENT_NORMAL = 0x0B02;
constexpr GLenum GL_CURRENT_RASTER_COLOR = 0x0B04;
constexpr GLenum GL_CURRENT_RASTER_DISTANCE = 0x0B09;
constexpr GLenum GL_CURRENT_RASTER_INDEX = 0x0B05;
constexpr GLenum GL_CURRENT_RASTER_POSITION = 0x0B07;
constexpr GLenum GL_CURRENT_RASTER_TEXTURE_COORDS = 0x0B06;
constexpr GLenum GL_CURRENT_RASTER_POSITION_VALID = 0x0B08;
constexpr GLenum GL_CURRENT_TEXTURE_COORDS = 0x0B03;
constexpr GLenum GL_INDEX_CLEAR_VALUE = 0x0C20;
constexpr GLenum GL_INDEX_MODE = 0x0C30;
constexpr GLenum GL_INDEX_WRITEMASK = 0x0C21;
constexpr GLenum GL_MODELVIEW_MATRIX = 0x0BA6;
constexpr GLenum GL_MODELVIEW_STACK_DEPTH = 0x0BA3;
constexpr GLenum GL_NAME_STACK_DEPTH = 0x0D70;
constexpr GLenum GL_PROJECTION_MATRIX = 0x0BA7;
constexpr GLenum GL_PROJECTION_STACK_DEPTH = 0x0BA4;
constexpr GLenum GL_RENDER_MODE = 0x0C40;
constexpr GLenum GL_RGBA_MODE = 0x0C31;
constexpr GLenum GL_TEXTURE_MATRIX = 0x0BA8;
constexpr GLenum GL_TEXTURE_STACK_DEPTH = 0x0BA5;
constexpr GLenum GL_VIEWPORT = 0x0BA2;

// Evaluators.
constexpr GLenum GL_AUTO_NORMAL = 0x0D80;
constexpr GLenum GL_MAP1_COLOR_4 = 0x0D90;
constexpr GLenum GL_MAP1_INDEX = 0x0D91;
constexpr GLenum GL_MAP1_NORMAL = 0x0D92;
constexpr GLenum GL_MAP1_TEXTURE_COORD_1 = 0x0D93;
constexpr GLenum GL_MAP1_TEXTURE_COORD_2 = 0x0D94;
constexpr GLenum GL_MAP1_TEXTURE_COORD_3 = 0x0D95;
constexpr GLenum GL_MAP1_TEXTURE_COORD_4 = 0x0D96;
constexpr GLenum GL_MAP1_VERTEX_3 = 0x0D97;
constexpr GLenum GL_MAP1_VERTEX_4 = 0x0D98;
constexpr GLenum GL_MAP2_COLOR_4 = 0x0DB0;
constexpr GLenum GL_MAP2_INDEX = 0x0DB1;
constexpr GLenum GL_MAP2_NORMAL = 0x0DB2;
constexpr GLenum GL_MAP2_TEXTURE_COORD_1 = 0x0DB3;
constexpr GLenum GL_MAP2_TEXTURE_COORD_2 = 0x0DB4;
constexpr GLenum GL_MAP2_TEXTURE_COORD_3 = 0x0DB5;
constexpr GLenum GL_MAP2_TEXTURE_COORD_4 = 0x0DB6;
constexpr GLenum GL_MAP2_VERTEX_3 = 0x0DB7;
constexpr GLenum GL_MAP2_VERTEX_4 = 0x0DB8;
constexpr GLenum GL_MAP1_GRID_DOMAIN = 0x0DD0;
constexpr GLenum GL_MAP1_GRID_SEGMENTS = 0x0DD1;
constexpr GLenum GL_MAP2_GRID_DOMAIN = 0x0DD2;
constexpr GLenum GL_MAP2_GRID_SEGMENTS = 0x0DD3;
constexpr GLenum GL_COEFF = 0x0A00;
constexpr GLenum GL_ORDER = 0x0A01;
constexpr GLenum GL_DOMAIN = 0x0A02;

// Hints.
constexpr GLenum GL_PERSPECTIVE_CORRECTION_HINT = 0x0C50;
constexpr GLenum GL_POINT_SMOOTH_HINT = 0x0C51;
constexpr GLenum GL_LINE_SMOOTH_HINT = 0x0C52;
constexpr GLenum GL_POLYGON_SMOOTH_HINT = 0x0C53;
constexpr GLenum GL_FOG_HINT = 0x0C54;
constexpr GLenum GL_DONT_CARE = 0x1100;
constexpr GLenum GL_FASTEST = 0x1101;
constexpr GLenum GL_NICEST = 0x1102;

// Scissor box.
constexpr GLenum GL_SCISSOR_BOX = 0x0C10;
constexpr GLenum GL_SCISSOR_TEST = 0x0C11;

// Pixel mode and transfer.
constexpr GLenum GL_MAP_COLOR = 0x0D10;
constexpr GLenum GL_MAP_STENCIL = 0x0D11;
constexpr GLenum GL_INDEX_SHIFT = 0x0D12;
constexpr GLenum GL_INDEX_OFFSET = 0x0D13;
constexpr GLenum GL_RED_SCALE = 0x0D14;
constexpr GLenum GL_RED_BIAS = 0x0D15;
constexpr GLenum GL_GREEN_SCALE = 0x0D18;
constexpr GLenum GL_GREEN_BIAS = 0x0D19;
constexpr GLenum GL_BLUE_SCALE = 0x0D1A;
constexpr GLenum GL_BLUE_BIAS = 0x0D1B;
constexpr GLenum GL_ALPHA_SCALE = 0x0D1C;
constexpr GLenum GL_ALPHA_BIAS = 0x0D1D;
constexpr GLenum GL_DEPTH_SCALE = 0x0D1E;
constexpr GLenum GL_DEPTH_BIAS = 0x0D1F;
constexpr GLenum GL_PIXEL_MAP_S_TO_S_SIZE = 0x0CB1;
constexpr GLenum GL_PIXEL_MAP_I_TO_I_SIZE = 0x0CB0;
constexpr GLenum GL_PIXEL_MAP_I_TO_R_SIZE = 0x0CB2;
constexpr GLenum GL_PIXEL_MAP_I_TO_G_SIZE = 0x0CB3;
constexpr GLenum GL_PIXEL_MAP_I_TO_B_SIZE = 0x0CB4;
constexpr GLenum GL_PIXEL_MAP_I_TO_A_SIZE = 0x0CB5;
constexpr GLenum GL_PIXEL_MAP_R_TO_R_SIZE = 0x0CB6;
constexpr GLenum GL_PIXEL_MAP_G_TO_G_SIZE = 0x0CB7;
constexpr GLenum GL_PIXEL_MAP_B_TO_B_SIZE = 0x0CB8;
constexpr GLenum GL_PIXEL_MAP_A_TO_A_SIZE = 0x0CB9;
constexpr GLenum GL_PIXEL_MAP_S_TO_S = 0x0C71;
constexpr GLenum GL_PIXEL_MAP_I_TO_I = 0x0C70;
constexpr GLenum GL_PIXEL_MAP_I_TO_R = 0x0C72;
constexpr GLenum GL_PIXEL_MAP_I_TO_G = 0x0C73;
constexpr GLenum GL_PIXEL_MAP_I_TO_B = 0x0C74;
constexpr GLenum GL_PIXEL_MAP_I_TO_A = 0x0C75;
constexpr GLenum GL_PIXEL_MAP_R_TO_R = 0x0C76;
constexpr GLenum GL_PIXEL_MAP_G_TO_G = 0x0C77;
constexpr GLenum GL_PIXEL_MAP_B_TO_B = 0x0C78;
constexpr GLenum GL_PIXEL_MAP_A_TO_A = 0x0C79;
constexpr GLenum GL_PACK_ALIGNMENT = 0x0D05;
constexpr GLenum GL_PACK_LSB_FIRST = 0x0D01;
constexpr GLenum GL_PACK_ROW_LENGTH = 0x0D02;
constexpr GLenum GL_PACK_SKIP_PIXELS = 0x0D04;
constexpr GLenum GL_PACK_SKIP_ROWS = 0x0D03;
constexpr GLenum GL_PACK_SWAP_BYTES = 0x0D00;
constexpr GLenum GL_UNPACK_ALIGNMENT = 0x0CF5;
constexpr GLenum GL_UNPACK_LSB_FIRST = 0x0CF1;
constexpr GLenum GL_UNPACK_ROW_LENGTH = 0x0CF2;
constexpr GLenum GL_UNPACK_SKIP_PIXELS = 0x0CF4;
constexpr GLenum GL_UNPACK_SKIP_ROWS = 0x0CF3;
constexpr GLenum GL_UNPACK_SWAP_BYTES = 0x0CF0;
constexpr GLenum GL_ZOOM_X = 0x0D16;
constexpr GLenum GL_ZOOM_Y = 0x0D17;

// Texture mapping.
constexpr GLenum GL_TEXTURE_ENV = 0x2300;
constexpr GLenum GL_TEXTURE_ENV_MODE = 0x2200;
constexpr GLenum GL_TEXTURE_1D = 0x0DE0;
constexpr GLenum GL_TEXTURE_2D = 0x0DE1;
constexpr GLenum GL_TEXTURE_WRAP_S = 0x2802;
constexpr GLenum GL_TEXTURE_WRAP_T = 0x2803;
constexpr GLenum GL_TEXTURE_MAG_FILTER = 0x2800;
constexpr GLenum GL_TEXTURE_MIN_FILTER = 0x2801;
constexpr GLenum GL_TEXTURE_ENV_COLOR = 0x2201;
constexpr GLenum GL_TEXTURE_GEN_S = 0x0C60;
constexpr GLenum GL_TEXTURE_GEN_T = 0x0C61;
constexpr GLenum GL_TEXTURE_GEN_R = 0x0C62;
constexpr GLenum GL_TEXTURE_GEN_Q = 0x0C63;
constexpr GLenum GL_TEXTURE_GEN_MODE = 0x2500;
constexpr GLenum GL_TEXTURE_BORDER_COLOR = 0x1004;
constexpr GLenum GL_TEXTURE_WIDTH = 0x1000;
constexpr GLenum GL_TEXTURE_HEIGHT = 0x1001;
constexpr GLenum GL_TEXTURE_BORDER = 0x1005;
constexpr GLenum GL_TEXTURE_COMPONENTS = 0x1003;
constexpr GLenum GL_TEXTURE_RED_SIZE = 0x805C;
constexpr GLenum GL_TEXTURE_GREEN_SIZE = 0x805D;
constexpr GLenum GL_TEXTURE_BLUE_SIZE = 0x805E;
constexpr GLenum GL_TEXTURE_ALPHA_SIZE = 0x805F;
constexpr GLenum GL_TEXTURE_LUMINANCE_SIZE = 0x8060;
constexpr GLenum GL_TEXTURE_INTENSITY_SIZE = 0x8061;
constexpr GLenum GL_NEAREST_MIPMAP_NEAREST = 0x2700;
constexpr GLenum GL_NEAREST_MIPMAP_LINEAR = 0x2702;
constexpr GLenum GL_LINEAR_MIPMAP_NEAREST = 0x2701;
constexpr GLenum GL_LINEAR_MIPMAP_LINEAR = 0x2703;
constexpr GLenum GL_OBJECT_LINEAR = 0x2401;
constexpr GLenum GL_OBJECT_PLANE = 0x2501;
constexpr GLenum GL_EYE_LINEAR = 0x2400;
constexpr GLenum GL_EYE_PLANE = 0x2502;
constexpr GLenum GL_SPHERE_MAP = 0x2402;
constexpr GLenum GL_DECAL = 0x2101;
constexpr GLenum GL_MODULATE = 0x2100;
constexpr GLenum GL_NEAREST = 0x2600;
constexpr GLenum GL_REPEAT = 0x2901;
constexpr GLenum GL_CLAMP = 0x2900;
constexpr GLenum GL_S = 0x2000;
constexpr GLenum GL_T = 0x2001;
constexpr GLenum GL_R = 0x2002;
constexpr GLenum GL_Q = 0x2003;

// Strings.
constexpr GLenum GL_VENDOR = 0x1F00;
constexpr GLenum GL_RENDERER = 0x1F01;
constexpr GLenum GL_VERSION = 0x1F02;
constexpr GLenum GL_EXTENSIONS = 0x1F03;

// Errors.
constexpr GLenum GL_NO_ERROR = 0;
constexpr GLenum GL_INVALID_ENUM = 0x0500;
constexpr GLenum GL_INVALID_VALUE = 0x0501;
constexpr GLenum GL_INVALID_OPERATION = 0x0502;
constexpr GLenum GL_STACK_OVERFLOW = 0x0503;
constexpr GLenum GL_STACK_UNDERFLOW = 0x0504;
constexpr GLenum GL_OUT_OF_MEMORY = 0x0505;

// glPushAttrib bits.
constexpr GLenum GL_CURRENT_BIT = 0x00000001;
constexpr GLenum GL_POINT_BIT = 0x00000002;
constexpr GLenum GL_LINE_BIT = 0x00000004;
constexpr GLenum GL_POLYGON_BIT = 0x00000008;
constexpr GLenum GL_POLYGON_STIPPLE_BIT = 0x00000010;
constexpr GLenum GL_PIXEL_MODE_BIT = 0x00000020;
constexpr GLenum GL_LIGHTING_BIT = 0x00000040;
constexpr GLenum GL_FOG_BIT = 0x00000080;
constexpr GLenum GL_DEPTH_BUFFER_BIT = 0x00000100;
constexpr GLenum GL_ACCUM_BUFFER_BIT = 0x00000200;
constexpr GLenum GL_STENCIL_BUFFER_BIT = 0x00000400;
constexpr GLenum GL_VIEWPORT_BIT = 0x00000800;
constexpr GLenum GL_TRANSFORM_BIT = 0x00001000;
constexpr GLenum GL_ENABLE_BIT = 0x00002000;
constexpr GLenum GL_COLOR_BUFFER_BIT = 0x00004000;
constexpr GLenum GL_HINT_BIT = 0x00008000;
constexpr GLenum GL_EVAL_BIT = 0x00010000;
constexpr GLenum GL_LIST_BIT = 0x00020000;
constexpr GLenum GL_TEXTURE_BIT = 0x00040000;
constexpr GLenum GL_SCISSOR_BIT = 0x00080000;
constexpr GLenum GL_ALL_ATTRIB_BITS = 0xFFFFFFFF;

// OpenGL 1.1.
constexpr GLenum GL_PROXY_TEXTURE_1D = 0x8063;
constexpr GLenum GL_PROXY_TEXTURE_2D = 0x8064;
constexpr GLenum GL_TEXTURE_PRIORITY = 0x8066;
constexpr GLenum GL_TEXTURE_RESIDENT = 0x8067;
constexpr GLenum GL_TEXTURE_BINDING_1D = 0x8068;
constexpr GLenum GL_TEXTURE_BINDING_2D = 0x8069;
constexpr GLenum GL_TEXTURE_INTERNAL_FORMAT = 0x1003;
constexpr GLenum GL_ALPHA4 = 0x803B;
constexpr GLenum GL_ALPHA8 = 0x803C;
constexpr GLenum GL_ALPHA12 = 0x803D;
constexpr GLenum GL_ALPHA16 = 0x803E;
constexpr GLenum GL_LUMINANCE4 = 0x803F;
constexpr GLenum GL_LUMINANCE8 = 0x8040;
constexpr GLenum GL_LUMINANCE12 = 0x8041;
constexpr GLenum GL_LUMINANCE16 = 0x8042;
constexpr GLenum GL_LUMINANCE4_ALPHA4 = 0x8043;
constexpr GLenum GL_LUMINANCE6_ALPHA2 = 0x8044;
constexpr GLenum GL_LUMINANCE8_ALPHA8 = 0x8045;
constexpr GLenum GL_LUMINANCE12_ALPHA4 = 0x8046;
constexpr GLenum GL_LUMINANCE12_ALPHA12 = 0x8047;
constexpr GLenum GL_LUMINANCE16_ALPHA16 = 0x8048;
constexpr GLenum GL_INTENSITY = 0x8049;
constexpr GLenum GL_INTENSITY4 = 0x804A;
constexpr GLenum GL_INTENSITY8 = 0x804B;
constexpr GLenum GL_INTENSITY12 = 0x804C;
constexpr GLenum GL_INTENSITY16 = 0x804D;
constexpr GLenum GL_R3_G3_B2 = 0x2A10;
constexpr GLenum GL_RGB4 = 0x804F;
constexpr GLenum GL_RGB5 = 0x8050;
constexpr GLenum GL_RGB8 = 0x8051;
constexpr GLenum GL_RGB10 = 0x8052;
constexpr GLenum GL_RGB12 = 0x8053;
constexpr GLenum GL_RGB16 = 0x8054;
constexpr GLenum GL_RGBA2 = 0x8055;
constexpr GLenum GL_RGBA4 = 0x8056;
constexpr GLenum GL_RGB5_A1 = 0x8057;
constexpr GLenum GL_RGBA8 = 0x8058;
constexpr GLenum GL_RGB10_A2 = 0x8059;
constexpr GLenum GL_RGBA12 = 0x805A;
constexpr GLenum GL_RGBA16 = 0x805B;
constexpr GLenum GL_CLIENT_PIXEL_STORE_BIT = 0x00000001;
constexpr GLenum GL_CLIENT_VERTEX_ARRAY_BIT = 0x00000002;
constexpr GLenum GL_ALL_CLIENT_ATTRIB_BITS = 0xFFFFFFFF;
constexpr GLenum GL_CLIENT_ALL_ATTRIB_BITS = 0xFFFFFFFF;

// Later versions and extensions: data types.
constexpr GLenum GL_HALF_FLOAT_ARB = 0x140B;

// Multisampling.
constexpr GLenum GL_MULTISAMPLE_ARB = 0x809D;
constexpr GLenum GL_SAMPLES = 0x80A9;

// Blend factors and equations.
constexpr GLenum GL_CONSTANT_COLOR_EXT = 0x8001;
constexpr GLenum GL_FUNC_ADD = 0x8006;
constexpr GLenum GL_MIN = 0x8007;
constexpr GLenum GL_MAX = 0x8008;
constexpr GLenum GL_FUNC_SUBTRACT = 0x800A;
constexpr GLenum GL_FUNC_REVERSE_SUBTRACT = 0x800B;

// Texture targets, parameters and wrapping.
constexpr GLenum GL_TEXTURE_3D_EXT = 0x806F;
constexpr GLenum GL_TEXTURE_CUBE_MAP_ARB = 0x8513;
constexpr GLenum GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB = 0x8515;
constexpr GLenum GL_TEXTURE0_ARB = 0x84C0;
constexpr GLenum GL_MAX_TEXTURE_UNITS_ARB = 0x84E2;
constexpr GLenum GL_TEXTURE_MAX_LEVEL = 0x813D;
constexpr GLenum GL_GENERATE_MIPMAP_SGIS = 0x8191;
constexpr GLenum GL_TEXTURE_MAX_ANISOTROPY_EXT = 0x84FE;
constexpr GLenum GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT = 0x84FF;
constexpr GLenum GL_TEXTURE_FILTER_CONTROL_EXT = 0x8500;
constexpr GLenum GL_TEXTURE_LOD_BIAS_EXT = 0x8501;
constexpr GLenum GL_CLAMP_TO_EDGE = 0x812F;

// Pixel formats, internal formats and compressed formats.
constexpr GLenum GL_RG = 0x8227;
constexpr GLenum GL_R8 = 0x8229;
constexpr GLenum GL_R16 = 0x822A;
constexpr GLenum GL_RG8 = 0x822B;
constexpr GLenum GL_RG16 = 0x822C;
constexpr GLenum GL_R16F = 0x822D;
constexpr GLenum GL_R32F = 0x822E;
constexpr GLenum GL_RG16F = 0x822F;
constexpr GLenum GL_RG32F = 0x8230;
constexpr GLenum GL_RGB16F = 0x881B;
constexpr GLenum GL_RGB32F = 0x8815;
constexpr GLenum GL_RGBA16F = 0x881A;
constexpr GLenum GL_RGBA32F = 0x8814;
constexpr GLenum GL_RGBA_FLOAT32_ATI = 0x8814;
constexpr GLenum GL_RGB_FLOAT32_ATI = 0x8815;
constexpr GLenum GL_INTENSITY_FLOAT32_ATI = 0x8817;
constexpr GLenum GL_RGBA_FLOAT16_ATI = 0x881A;
constexpr GLenum GL_RGB_FLOAT16_ATI = 0x881B;
constexpr GLenum GL_INTENSITY_FLOAT16_ATI = 0x881D;
constexpr GLenum GL_DEPTH_COMPONENT24 = 0x81A6;
constexpr GLenum GL_COMPRESSED_RGB_S3TC_DXT1_EXT = 0x83F0;
constexpr GLenum GL_COMPRESSED_RGBA_S3TC_DXT3_EXT = 0x83F2;
constexpr GLenum GL_COMPRESSED_RGBA_S3TC_DXT5_EXT = 0x83F3;
constexpr GLenum GL_COMPRESSED_LUMINANCE_ALPHA_3DC_ATI = 0x8837;

// Texture environment and combiners.
constexpr GLenum GL_COMBINE_ARB = 0x8570;
constexpr GLenum GL_COMBINE_RGB_ARB = 0x8571;
constexpr GLenum GL_COMBINE_ALPHA_ARB = 0x8572;
constexpr GLenum GL_INTERPOLATE_ARB = 0x8575;
constexpr GLenum GL_PRIMARY_COLOR_ARB = 0x8577;
constexpr GLenum GL_PREVIOUS_ARB = 0x8578;
constexpr GLenum GL_SOURCE0_RGB_ARB = 0x8580;
constexpr GLenum GL_SOURCE0_ALPHA_ARB = 0x8588;
constexpr GLenum GL_SOURCE1_ALPHA_ARB = 0x8589;
constexpr GLenum GL_OPERAND0_RGB_ARB = 0x8590;
constexpr GLenum GL_OPERAND0_ALPHA_ARB = 0x8598;
constexpr GLenum GL_OPERAND1_ALPHA_ARB = 0x8599;
constexpr GLenum GL_DOT3_RGBA_ARB = 0x86AF;

// Vertex buffers, shaders and frame-buffer objects.
constexpr GLenum GL_ARRAY_BUFFER_ARB = 0x8892;
constexpr GLenum GL_ELEMENT_ARRAY_BUFFER_ARB = 0x8893;
constexpr GLenum GL_STATIC_DRAW_ARB = 0x88E4;
constexpr GLenum GL_FRAGMENT_SHADER_ARB = 0x8B30;
constexpr GLenum GL_VERTEX_SHADER_ARB = 0x8B31;
constexpr GLenum GL_OBJECT_COMPILE_STATUS_ARB = 0x8B81;
constexpr GLenum GL_OBJECT_LINK_STATUS_ARB = 0x8B82;
constexpr GLenum GL_FRAMEBUFFER_COMPLETE_EXT = 0x8CD5;
constexpr GLenum GL_FRAMEBUFFER_UNSUPPORTED_EXT = 0x8CDD;
constexpr GLenum GL_COLOR_ATTACHMENT0_EXT = 0x8CE0;
constexpr GLenum GL_DEPTH_ATTACHMENT_EXT = 0x8D00;
constexpr GLenum GL_FRAMEBUFFER_EXT = 0x8D40;
constexpr GLenum GL_RENDERBUFFER_EXT = 0x8D41;

// OpenGL ES 3.0 names of the render device's GLES path.
constexpr GLenum GL_TEXTURE0 = 0x84C0;
constexpr GLenum GL_CONSTANT_COLOR = 0x8001;
constexpr GLenum GL_ARRAY_BUFFER = 0x8892;
constexpr GLenum GL_ELEMENT_ARRAY_BUFFER = 0x8893;
constexpr GLenum GL_STREAM_DRAW = 0x88E0;
constexpr GLenum GL_STATIC_DRAW = 0x88E4;
constexpr GLenum GL_FRAGMENT_SHADER = 0x8B30;
constexpr GLenum GL_VERTEX_SHADER = 0x8B31;
constexpr GLenum GL_COMPILE_STATUS = 0x8B81;
constexpr GLenum GL_LINK_STATUS = 0x8B82;
constexpr GLenum GL_HALF_FLOAT = 0x140B;
constexpr GLenum GL_TEXTURE_SWIZZLE_R = 0x8E42;
constexpr GLenum GL_TEXTURE_SWIZZLE_G = 0x8E43;
constexpr GLenum GL_TEXTURE_SWIZZLE_B = 0x8E44;
constexpr GLenum GL_TEXTURE_SWIZZLE_A = 0x8E45;
constexpr GLenum GL_MAX_TEXTURE_IMAGE_UNITS = 0x8872;
constexpr GLenum GL_NUM_EXTENSIONS = 0x821D;
constexpr GLenum GL_FRAMEBUFFER_COMPLETE = 0x8CD5;
constexpr GLenum GL_COLOR_ATTACHMENT0 = 0x8CE0;
constexpr GLenum GL_DEPTH_ATTACHMENT = 0x8D00;
constexpr GLenum GL_FRAMEBUFFER = 0x8D40;
constexpr GLenum GL_RENDERBUFFER = 0x8D41;

// The entry points and flags of the list.
#define GL_CORE(ret, name, params) extern ret(GL_STDCALL *name) params;
#define GL_EXTENSION(group, ret, name, params) extern ret(GL_STDCALL *name) params;
#define GL_FLAG(name) extern bool name;
#include <candles/render/gl_entry_points.def>

namespace candles {

// Looks an entry point up by name in the current context; null if absent.
typedef void *(*GLProcLoader)(const char *name);

struct GLEntryPoint {
    const char *name;
    void **pointer;
    const char *group; // extension group the entry point belongs to; null for core
};

extern const GLEntryPoint glCoreEntryPoints[];
extern const int glCoreEntryPointCount;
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
