#!/usr/bin/env python3
"""Writes render/gl_api.h, render/gl_api_table.cpp and
render/gl_recorder_stubs.cpp from the system's OpenGL API headers.

The project never includes those headers: this script takes the prototypes
and constants it needs from them once, and the generated files are kept in
the tree. Run it from the repository root after changing the lists below.
"""
import os
import re
import sys

GL_H = '/usr/include/GL/gl.h'
GLEXT_H = '/usr/include/GL/glext.h'
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)))


def expand(pattern):
    """Brace and [v] expansion in the order written: gl{A,B}{f,i} gives
    glAf, glAi, glBf, glBi; [v] gives the plain form, then the v form."""
    m = re.search(r'\{([^}]*)\}|\[([^\]]*)\]', pattern)
    if not m:
        return [pattern]
    head, tail = pattern[:m.start()], pattern[m.end():]
    options = m.group(1).split(',') if m.group(1) is not None else ['', m.group(2)]
    out = []
    for o in options:
        out += expand(head + o + tail)
    return out


# The extension table: groups of entry points in load order. The group key
# is what loadExtensions names when it loads a group.
EXTENSION_GROUPS = [
    ('GL_ARB_multisample', ['glSampleCoverageARB']),
    ('GL_ARB_multitexture', ['glActiveTextureARB', 'glClientActiveTextureARB',
                             'glMultiTexCoord{1,2,3,4}f[v]ARB']),
    ('GL_ARB_occlusion_query', ['glGenQueriesARB', 'glDeleteQueriesARB', 'glIsQueryARB',
                                'glBeginQueryARB', 'glEndQueryARB', 'glGetQueryivARB',
                                'glGetQueryObjectivARB', 'glGetQueryObjectuivARB']),
    ('GL_ARB_shader_objects', ['glDeleteObjectARB', 'glGetHandleARB', 'glDetachObjectARB',
                               'glCreateShaderObjectARB', 'glShaderSourceARB',
                               'glCompileShaderARB', 'glCreateProgramObjectARB',
                               'glAttachObjectARB', 'glLinkProgramARB',
                               'glUseProgramObjectARB', 'glValidateProgramARB',
                               'glUniform{1,2,3,4}{f,i}ARB', 'glUniform{1,2,3,4}{f,i}vARB',
                               'glUniformMatrix{2,3,4}fvARB', 'glGetObjectParameter{f,i}vARB',
                               'glGetInfoLogARB', 'glGetAttachedObjectsARB',
                               'glGetUniformLocationARB', 'glGetActiveUniformARB',
                               'glGetUniform{f,i}vARB', 'glGetShaderSourceARB']),
    ('GL_ARB_texture_compression', ['glCompressedTexImage{1D,2D,3D}ARB',
                                    'glCompressedTexSubImage{1D,2D,3D}ARB',
                                    'glGetCompressedTexImageARB']),
    ('GL_ARB_transpose_matrix', ['gl{Load,Mult}TransposeMatrix{f,d}ARB']),
    ('GL_ARB_vertex_blend', ['glWeight{b,s,i,f,d,ub,us,ui}vARB', 'glWeightPointerARB',
                             'glVertexBlendARB']),
    ('GL_ARB_vertex_buffer_object', ['glBindBufferARB', 'glDeleteBuffersARB',
                                     'glGenBuffersARB', 'glIsBufferARB', 'glBufferDataARB',
                                     'glBufferSubDataARB', 'glGetBufferSubDataARB',
                                     'glMapBufferARB', 'glUnmapBufferARB',
                                     'glGetBufferParameterivARB', 'glGetBufferPointervARB']),
    ('GL_ARB_vertex_program', ['glProgramStringARB', 'glBindProgramARB',
                               'glDeleteProgramsARB', 'glGenProgramsARB',
                               'glProgram{Env,Local}Parameter4{d,dv,f,fv}ARB',
                               'glGetProgram{Env,Local}Parameter{d,f}vARB',
                               'glGetProgramivARB', 'glGetProgramStringARB', 'glIsProgramARB']),
    ('GL_ARB_vertex_shader', ['glBindAttribLocationARB', 'glGetActiveAttribARB',
                              'glGetAttribLocationARB']),
    ('vertex_attrib', ['glVertexAttrib{1,2,3}{s,f,d}ARB', 'glVertexAttrib4{s,f,d}ARB',
                       'glVertexAttrib4NubARB', 'glVertexAttrib{1,2,3}{s,f,d}vARB',
                       'glVertexAttrib4{b,s,i,ub,us,ui,f,d}vARB',
                       'glVertexAttrib4N{b,s,i,ub,us,ui}vARB', 'glVertexAttribPointerARB',
                       'gl{Enable,Disable}VertexAttribArrayARB',
                       'glGetVertexAttrib{d,f,i}vARB', 'glGetVertexAttribPointervARB']),
    ('GL_ATI_envmap_bumpmap', ['glTexBumpParameter{iv,fv}ATI',
                               'glGetTexBumpParameter{iv,fv}ATI']),
    ('GL_ATI_fragment_shader', ['glGenFragmentShadersATI', 'glBindFragmentShaderATI',
                                'glDeleteFragmentShaderATI', 'glBeginFragmentShaderATI',
                                'glEndFragmentShaderATI', 'glPassTexCoordATI',
                                'glSampleMapATI', 'glColorFragmentOp{1,2,3}ATI',
                                'glAlphaFragmentOp{1,2,3}ATI',
                                'glSetFragmentShaderConstantATI']),
    ('GL_ATI_pn_triangles', ['glPNTriangles{i,f}ATI']),
    ('GL_ATI_vertex_streams', ['glClientActiveVertexStreamATI', 'glVertexBlendEnv{i,f}ATI',
                               'glVertexStream{2,3,4}{s,i,f,d}[v]ATI',
                               'glNormalStream3{b,s,i,f,d}[v]ATI']),
    ('GL_EXT_blend_color', ['glBlendColorEXT']),
    ('GL_EXT_blend_func_separate', ['glBlendFuncSeparateEXT']),
    ('GL_EXT_blend_minmax', ['glBlendEquationEXT']),
    ('GL_EXT_draw_range_elements', ['glDrawRangeElementsEXT']),
    ('GL_EXT_fog_coord', ['glFogCoord{f,d}[v]EXT', 'glFogCoordPointerEXT']),
    ('GL_EXT_polygon_offset', ['glPolygonOffsetEXT']),
    ('GL_EXT_texture3D', ['glTexImage3DEXT']),
    ('GL_NV_occlusion_query', ['glGenOcclusionQueriesNV', 'glDeleteOcclusionQueriesNV',
                               'glIsOcclusionQueryNV', 'glBeginOcclusionQueryNV',
                               'glEndOcclusionQueryNV', 'glGetOcclusionQuery{iv,uiv}NV']),
    ('GL_NV_register_combiners', ['glCombinerParameter{fv,f,iv,i}NV', 'glCombinerInputNV',
                                  'glCombinerOutputNV', 'glFinalCombinerInputNV',
                                  'glGetCombinerInputParameter{fv,iv}NV',
                                  'glGetCombinerOutputParameter{fv,iv}NV',
                                  'glGetFinalCombinerInputParameter{fv,iv}NV']),
    ('WGL_ARB_pbuffer', ['wglCreatePbufferARB', 'wglGetPbufferDCARB', 'wglReleasePbufferDCARB',
                         'wglDestroyPbufferARB', 'wglQueryPbufferARB']),
    ('WGL_ARB_pixel_format', ['wglGetPixelFormatAttrib{iv,fv}ARB', 'wglChoosePixelFormatARB']),
    ('WGL_ARB_make_current_read', ['wglMakeContextCurrentARB', 'wglGetCurrentReadDCARB']),
    ('WGL_ARB_render_texture', ['wglBindTexImageARB', 'wglReleaseTexImageARB',
                                'wglSetPbufferAttribARB']),
    ('WGL_EXT_swap_control', ['wglSwapIntervalEXT']),
    # Render targets are frame-buffer objects here.
    ('GL_EXT_framebuffer_object', ['glIsRenderbufferEXT', 'glBindRenderbufferEXT',
                                   'glDeleteRenderbuffersEXT', 'glGenRenderbuffersEXT',
                                   'glRenderbufferStorageEXT', 'glGetRenderbufferParameterivEXT',
                                   'glIsFramebufferEXT', 'glBindFramebufferEXT',
                                   'glDeleteFramebuffersEXT', 'glGenFramebuffersEXT',
                                   'glCheckFramebufferStatusEXT', 'glFramebufferTexture1DEXT',
                                   'glFramebufferTexture2DEXT', 'glFramebufferTexture3DEXT',
                                   'glFramebufferRenderbufferEXT',
                                   'glGetFramebufferAttachmentParameterivEXT',
                                   'glGenerateMipmapEXT']),
]

# The 57 flags in the order they are examined, plus the frame-buffer objects.
FLAGS = [
    'GL_ARB_depth_texture', 'GL_ARB_fragment_program', 'GL_ARB_fragment_shader',
    'GL_ARB_multisample', 'GL_ARB_multitexture', 'GL_ARB_occlusion_query',
    'GL_ARB_shader_objects', 'GL_ARB_shading_language_100', 'GL_ARB_shadow',
    'GL_ARB_shadow_ambient', 'GL_ARB_texture_compression', 'GL_ARB_texture_cube_map',
    'GL_ARB_texture_env_add', 'GL_ARB_texture_env_combine', 'GL_ARB_texture_env_crossbar',
    'GL_ARB_texture_env_dot3', 'GL_ARB_transpose_matrix', 'GL_ARB_vertex_blend',
    'GL_ARB_vertex_buffer_object', 'GL_ARB_vertex_program', 'GL_ARB_vertex_shader',
    'GL_ATI_envmap_bumpmap', 'GL_ATI_fragment_shader', 'GL_ATI_pn_triangles',
    'GL_ATI_texture_compression_3dc', 'GL_ATI_texture_float', 'GL_ATI_texture_mirror_once',
    'GL_ATI_vertex_streams', 'GL_EXT_blend_color', 'GL_EXT_blend_func_separate',
    'GL_EXT_blend_minmax', 'GL_EXT_blend_subtract', 'GL_EXT_draw_range_elements',
    'GL_EXT_fog_coord', 'GL_EXT_packed_pixels', 'GL_EXT_polygon_offset',
    'GL_EXT_separate_specular_color', 'GL_EXT_stencil_wrap', 'GL_EXT_texture3D',
    'GL_EXT_texture_compression_s3tc', 'GL_EXT_texture_edge_clamp',
    'GL_EXT_texture_filter_anisotropic', 'GL_EXT_texture_lod_bias',
    'GL_EXT_texture_rectangle', 'GL_HP_occlusion_test', 'GL_NV_blend_square',
    'GL_NV_occlusion_query', 'GL_NV_register_combiners', 'GL_NV_texture_env_combine4',
    'GL_SGIS_generate_mipmap',
    'WGL_ARB_pbuffer', 'WGL_ARB_pixel_format', 'WGL_ARB_make_current_read',
    'WGL_ARB_multisample', 'WGL_ARB_render_texture', 'WGL_ATI_pixel_format_float',
    'WGL_EXT_swap_control',
]
EXTRA_FLAGS = ['GL_EXT_framebuffer_object']

# Window-system prototypes, with the window handles as opaque pointers.
WGL_PROTOS = {
    'wglCreatePbufferARB': ('HPBUFFERARB', 'HDC hDC, int iPixelFormat, int iWidth, int iHeight, const int *piAttribList'),
    'wglGetPbufferDCARB': ('HDC', 'HPBUFFERARB hPbuffer'),
    'wglReleasePbufferDCARB': ('int', 'HPBUFFERARB hPbuffer, HDC hDC'),
    'wglDestroyPbufferARB': ('BOOL', 'HPBUFFERARB hPbuffer'),
    'wglQueryPbufferARB': ('BOOL', 'HPBUFFERARB hPbuffer, int iAttribute, int *piValue'),
    'wglGetPixelFormatAttribivARB': ('BOOL', 'HDC hdc, int iPixelFormat, int iLayerPlane, UINT nAttributes, const int *piAttributes, int *piValues'),
    'wglGetPixelFormatAttribfvARB': ('BOOL', 'HDC hdc, int iPixelFormat, int iLayerPlane, UINT nAttributes, const int *piAttributes, FLOAT *pfValues'),
    'wglChoosePixelFormatARB': ('BOOL', 'HDC hdc, const int *piAttribIList, const FLOAT *pfAttribFList, UINT nMaxFormats, int *piFormats, UINT *nNumFormats'),
    'wglMakeContextCurrentARB': ('BOOL', 'HDC hDrawDC, HDC hReadDC, HGLRC hglrc'),
    'wglGetCurrentReadDCARB': ('HDC', 'void'),
    'wglBindTexImageARB': ('BOOL', 'HPBUFFERARB hPbuffer, int iBuffer'),
    'wglReleaseTexImageARB': ('BOOL', 'HPBUFFERARB hPbuffer, int iBuffer'),
    'wglSetPbufferAttribARB': ('BOOL', 'HPBUFFERARB hPbuffer, const int *piAttribList'),
    'wglSwapIntervalEXT': ('BOOL', 'int interval'),
}

# Constant blocks taken from glext.h besides everything in gl.h.
GLEXT_BLOCKS = set(['GL_VERSION_1_2', 'GL_VERSION_1_3', 'GL_VERSION_1_4', 'GL_VERSION_1_5',
                    'GL_VERSION_2_0', 'GL_VERSION_2_1', 'GL_VERSION_3_0', 'GL_SGIS_texture_edge_clamp',
                    'GL_SGIS_generate_mipmap', 'GL_ATI_texture_float',
                    'GL_ATI_texture_mirror_once', 'GL_ATI_envmap_bumpmap',
                    'GL_ARB_half_float_pixel', 'GL_ARB_texture_rg', 'GL_ARB_texture_float'] +
                   FLAGS + EXTRA_FLAGS)

MANUAL_CONSTANTS = [
    ('GL_COMPRESSED_LUMINANCE_ALPHA_3DC_ATI', '0x8837'),
    ('GL_CLAMP_TO_EDGE_EXT', '0x812F'),
]

# Functions whose recording stubs are written by hand in gl_recorder.cpp
# (they hand out names, answer queries or keep the sources).
HAND_STUBS = set([
    'glGetIntegerv', 'glGetFloatv', 'glGetString', 'glGetError',
    'glGenTextures', 'glDeleteTextures', 'glIsTexture',
    'glGenFramebuffersEXT', 'glDeleteFramebuffersEXT', 'glIsFramebufferEXT',
    'glGenRenderbuffersEXT', 'glDeleteRenderbuffersEXT', 'glIsRenderbufferEXT',
    'glCheckFramebufferStatusEXT',
    'glGenBuffersARB', 'glDeleteBuffersARB', 'glIsBufferARB',
    'glCreateProgramObjectARB', 'glCreateShaderObjectARB', 'glDeleteObjectARB',
    'glShaderSourceARB', 'glGetObjectParameterivARB', 'glGetInfoLogARB',
    'glGetUniformLocationARB', 'glGetTexParameteriv', 'glGetTexLevelParameteriv',
    'glReadPixels', 'glGetAttribLocationARB',
])

# Float arrays worth keeping in a recorded call: name → (argument holding
# the array, number of floats per element or fixed count, count argument).
FLOAT_ARRAYS = {
    'glLoadMatrixf': ('m', 16, None),
    'glMultMatrixf': ('m', 16, None),
    'glUniform1fvARB': ('value', 1, 'count'),
    'glUniform2fvARB': ('value', 2, 'count'),
    'glUniform3fvARB': ('value', 3, 'count'),
    'glUniform4fvARB': ('value', 4, 'count'),
    'glUniformMatrix2fvARB': ('value', 4, 'count'),
    'glUniformMatrix3fvARB': ('value', 9, 'count'),
    'glUniformMatrix4fvARB': ('value', 16, 'count'),
    'glColor3fv': ('v', 3, None),
    'glColor4fv': ('v', 4, None),
    'glVertex3fv': ('v', 3, None),
    'glMultiTexCoord2fvARB': ('v', 2, None),
}


def parse_protos(path, entry_macro):
    text = open(path).read()
    protos = {}
    order = []
    for m in re.finditer(r'GLAPI\s+([^;]*?)\s*\b' + entry_macro + r'\s+(gl\w+)\s*\(([^;]*?)\)\s*;', text):
        ret, name, args = m.group(1).strip(), m.group(2), ' '.join(m.group(3).split())
        ret = ' '.join(ret.split())
        if name not in protos:
            protos[name] = (ret, args, text.count('\n', 0, m.start()) + 1)
            order.append(name)
    return protos, order


def parse_constants(path, take_block):
    consts = []
    block = None
    lines = open(path).read().split('\n')
    for i, line in enumerate(lines):
        m = re.match(r'#ifndef\s+(GL_\w+)\s*$', line)
        if m and i + 1 < len(lines) and re.match(r'#define\s+' + m.group(1) + r'\s+1\s*$', lines[i + 1]):
            block = m.group(1)
            continue
        m = re.match(r'#define\s+(GL_[A-Z0-9_x]+)\s+((?:0x[0-9A-Fa-f]+|[0-9]+)[uU]?[lL]*)\s*$', line)
        if not m:
            continue
        name, value = m.group(1), m.group(2)
        if re.match(r'GL_[A-Z0-9]+_[a-z]', name) or name.startswith('GL_VERSION_'):
            continue
        if take_block(block, i + 1):
            consts.append((name, value))
    return consts


def split_args(args):
    if args in ('', 'void'):
        return []
    out = []
    for a in args.split(','):
        a = a.strip()
        a = re.sub(r'(\w+)\s*\[\s*\d*\s*\]$', r'*\1', a)
        m = re.match(r'(.*?)(\w+)$', a)
        typ, name = m.group(1).strip(), m.group(2)
        out.append((typ, name))
    return out


def main():
    gl_protos, gl_order = parse_protos(GL_H, 'GLAPIENTRY')
    ext_protos, _ = parse_protos(GLEXT_H, 'APIENTRY')

    gl_text = open(GL_H).read().split('\n')
    def line_of(marker):
        for i, l in enumerate(gl_text):
            if marker in l:
                return i + 1
        raise SystemExit('marker not found: ' + marker)
    end_11 = line_of(' * OpenGL 1.2')
    imaging = line_of(' * GL_ARB_imaging')
    gl13 = line_of(' * OpenGL 1.3')
    arb_mt = line_of(' * GL_ARB_multitexture (ARB')

    core = []
    for name in gl_order:
        line = gl_protos[name][2]
        if line < end_11 or (line < imaging) or (gl13 <= line < arb_mt):
            core.append((name,) + gl_protos[name][:2])

    ext = []  # (group, name, ret, args)
    for group, patterns in EXTENSION_GROUPS:
        for p in patterns:
            for name in expand(p):
                if name.startswith('wgl'):
                    ret, args = WGL_PROTOS[name]
                elif name in ext_protos:
                    ret, args = ext_protos[name][:2]
                elif name in gl_protos:
                    ret, args = gl_protos[name][:2]
                else:
                    raise SystemExit('no prototype for ' + name)
                ext.append((group, name, ret, args))

    table_count = sum(1 for e in ext if e[0] != 'GL_EXT_framebuffer_object')
    if table_count != 257:
        raise SystemExit('extension table has %d entry points, expected 257' % table_count)
    if len(FLAGS) != 57:
        raise SystemExit('%d flags, expected 57' % len(FLAGS))

    consts = parse_constants(GL_H, lambda block, line: True)
    consts += parse_constants(GLEXT_H, lambda block, line: block in GLEXT_BLOCKS)
    consts += MANUAL_CONSTANTS
    seen = set()
    uniq = []
    for n, v in consts:
        if n not in seen:
            seen.add(n)
            uniq.append((n, v))
    consts = uniq

    functions = [(n, r, a) for n, r, a in core] + [(n, r, a) for _, n, r, a in ext]
    write_header(core, ext, consts)
    write_table(core, ext)
    write_stubs(functions)
    print('%d core, %d extension entry points, %d constants' % (len(core), len(ext), len(consts)))


HEADER_TOP = '''// The OpenGL API as the project calls it: its own types and constants, one
// process-wide function pointer per entry point (named as the function), the
// extension flags (named as the extensions) and their loaders. Every GL call
// of the project goes through these pointers, so a test can replace them with
// the recorder (render/gl_recorder.h). Never include the system's GL headers
// next to this one. Generated by render/gen_gl_api.py from the API headers.
#pragma once

#include <cstddef>
#include <cstdint>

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
typedef char GLchar;
typedef char GLcharARB;
typedef unsigned int GLhandleARB;
typedef unsigned short GLhalfARB;
typedef ptrdiff_t GLintptr;
typedef ptrdiff_t GLsizeiptr;
typedef ptrdiff_t GLintptrARB;
typedef ptrdiff_t GLsizeiptrARB;
typedef int64_t GLint64;
typedef uint64_t GLuint64;

// Window-system types of the WGL entry points; none are loaded on GLX.
typedef int BOOL;
typedef unsigned int UINT;
typedef float FLOAT;
typedef void *HDC;
typedef void *HGLRC;
typedef void *HPBUFFERARB;

'''

HEADER_BOTTOM = '''
// Looks an entry point up by name in the current context; null if absent.
typedef void *(*GLProcLoader)(const char *name);

struct GLEntryPoint {
    const char *name;
    void **pointer;
    const char *group;  // extension row the entry point belongs to; null for core
};

extern const GLEntryPoint glCoreEntryPoints[];
extern const int glCoreEntryPointCount;
extern const GLEntryPoint glExtensionEntryPoints[];
extern const int glExtensionEntryPointCount;

// Core entry points, loaded once a context is current; the first form
// through the platform.
void loadCoreEntryPoints();
void loadCoreEntryPoints(GLProcLoader loader);

// Sets every flag from the extension strings and loads the entry points of
// the extensions found. The first form reads glGetString(GL_EXTENSIONS) and
// the platform's window-system string and loads through the platform.
void loadExtensions();
void loadExtensions(const char *glExtensions, const char *windowSystemExtensions,
                    GLProcLoader loader);

// True when name occurs in extensions followed by a space or the end.
bool isExtensionSupported(const char *extensions, const char *name);

// Every flag false (what the process starts with).
void clearExtensionFlags();
'''


def write_header(core, ext, consts):
    out = [HEADER_TOP]
    out.append('// Constants.\n')
    for n, v in consts:
        out.append('constexpr GLenum %s = %s;\n' % (n, v))
    out.append('\n// Core entry points.\n')
    for n, r, a in core:
        out.append('extern %s(GL_STDCALL *%s)(%s);\n' % (r + ' ' if not r.endswith('*') else r, n, a))
    out.append('\n// Extension entry points, in the order they are loaded.\n')
    last = None
    for g, n, r, a in ext:
        if g != last:
            out.append('// %s\n' % g)
            last = g
        out.append('extern %s(GL_STDCALL *%s)(%s);\n' % (r + ' ' if not r.endswith('*') else r, n, a))
    out.append('\n// Extension flags, in the order they are examined. The edge-clamp flag\n'
               '// stands for GL_SGIS_texture_edge_clamp and GL_EXT_texture_edge_clamp.\n')
    for f in FLAGS:
        out.append('extern bool %s;\n' % f)
    out.append('// Frame-buffer objects, which the render targets are made of.\n')
    for f in EXTRA_FLAGS:
        out.append('extern bool %s;\n' % f)
    out.append(HEADER_BOTTOM)
    open(os.path.join(OUT, 'gl_api.h'), 'w').write(''.join(out))


def write_table(core, ext):
    out = ['// Definitions of the entry-point pointers, the flags and the tables that\n'
           '// name them. Generated by render/gen_gl_api.py.\n'
           '#include "render/gl_api.h"\n\n']
    for n, r, a in core:
        out.append('%s(GL_STDCALL *%s)(%s) = nullptr;\n' % (r + ' ' if not r.endswith('*') else r, n, a))
    for g, n, r, a in ext:
        out.append('%s(GL_STDCALL *%s)(%s) = nullptr;\n' % (r + ' ' if not r.endswith('*') else r, n, a))
    out.append('\n')
    for f in FLAGS + EXTRA_FLAGS:
        out.append('bool %s = false;\n' % f)
    out.append('\nconst GLEntryPoint glCoreEntryPoints[] = {\n')
    for n, r, a in core:
        out.append('    {"%s", reinterpret_cast<void **>(&%s), nullptr},\n' % (n, n))
    out.append('};\nconst int glCoreEntryPointCount = int(sizeof(glCoreEntryPoints) / sizeof(glCoreEntryPoints[0]));\n\n')
    out.append('const GLEntryPoint glExtensionEntryPoints[] = {\n')
    for g, n, r, a in ext:
        out.append('    {"%s", reinterpret_cast<void **>(&%s), "%s"},\n' % (n, n, g))
    out.append('};\nconst int glExtensionEntryPointCount = int(sizeof(glExtensionEntryPoints) / sizeof(glExtensionEntryPoints[0]));\n\n')
    out.append('void clearExtensionFlags() {\n')
    for f in FLAGS + EXTRA_FLAGS:
        out.append('    %s = false;\n' % f)
    out.append('}\n')
    open(os.path.join(OUT, 'gl_api_table.cpp'), 'w').write(''.join(out))


def arg_expr(typ, name):
    t = typ.replace(' ', '')
    if '*' in t or t in ('HDC', 'HGLRC', 'HPBUFFERARB'):
        return '(double)(uintptr_t)%s' % name
    return '(double)%s' % name


def write_stubs(functions):
    out = ['// Recording stubs for every entry point the recorder does not answer by\n'
           '// hand, and the table that installs them. Generated by render/gen_gl_api.py.\n'
           '#include "render/gl_recorder_internal.h"\n\n']
    out.append('const int glRecorderFunctionCount = %d;\n\n' % len(functions))
    out.append('void *glRecorderReal[%d] = {};\n\n' % len(functions))
    out.append('const char *const glRecorderFunctionNames[] = {\n')
    for n, r, a in functions:
        out.append('    "%s",\n' % n)
    out.append('};\n\n')
    for n, r, a in functions:
        if n in HAND_STUBS:
            params = ', '.join('%s %s' % (t, nm) for t, nm in split_args(a))
            out.append('%s GL_STDCALL rec_%s(%s);\n' % (r, n, params if params else 'void'))
    out.append('\nnamespace {\n\n')
    for idx, (n, r, a) in enumerate(functions):
        if n in HAND_STUBS:
            continue
        args = split_args(a)
        params = ', '.join('%s %s' % (t, nm) for t, nm in args)
        names = ', '.join(nm for t, nm in args)
        rett = r
        out.append('%s GL_STDCALL rec_%s(%s) {\n' % (rett, n, params if params else 'void'))
        body = []
        if args:
            body.append('        call->args = {%s};\n' % ', '.join(arg_expr(t, nm) for t, nm in args))
        for t, nm in args:
            if t.replace(' ', '') in ('constGLchar*', 'constGLcharARB*'):
                body.append('        if (%s) call->strings.push_back(%s);\n' % (nm, nm))
        fa = FLOAT_ARRAYS.get(n)
        if fa:
            arr, per, cnt = fa
            count = '%d * (%s > 0 ? %s : 0)' % (per, cnt, cnt) if cnt else '%d' % per
            body.append('        if (%s) call->values.assign(%s, %s + %s);\n' % (arr, arr, arr, count))
        if body:
            out.append('    if (GLCall *call = recordCall(%d)) {\n' % idx)
            out += body
            out.append('    }\n')
        else:
            out.append('    recordCall(%d);\n' % idx)
        real = 'reinterpret_cast<%s(GL_STDCALL *)(%s)>(glRecorderReal[%d])' % (
            rett + ' ' if not rett.endswith('*') else rett, a, idx)
        if rett == 'void':
            out.append('    if (glRecorderReal[%d]) %s(%s);\n' % (idx, real, names))
        else:
            out.append('    if (glRecorderReal[%d]) return %s(%s);\n' % (idx, real, names))
            out.append('    return %s;\n' % ('nullptr' if rett.endswith('*') else '0'))
        out.append('}\n\n')
    out.append('}  // namespace\n\n')
    out.append('void *const glRecorderStubs[] = {\n')
    for n, r, a in functions:
        out.append('    reinterpret_cast<void *>(&rec_%s),\n' % n)
    out.append('};\n\n')
    out.append('void **const glRecorderPointers[] = {\n')
    for n, r, a in functions:
        out.append('    reinterpret_cast<void **>(&%s),\n' % n)
    out.append('};\n')
    open(os.path.join(OUT, 'gl_recorder_stubs.cpp'), 'w').write(''.join(out))


if __name__ == '__main__':
    main()
