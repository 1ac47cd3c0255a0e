// Extension discovery: the flags from the OpenGL extension string by the
// matching rule, and the entry points of the extensions found.
#include <candles/render/gl_api.h>

#include <cstring>

namespace candles {

// Fills the global entry-point pointers through the caller's loader and sets the extension flags
// from the extension string. Core pointers are loaded unconditionally, while extension pointers
// are loaded a group at a time, once a flag or a combination of flags calls for the group. The
// flag pass walks one table from top to bottom, and its combined conditions read flags written by
// earlier rows, so the table's order is part of the logic. Whatever the loader returns is stored
// as it is, null included.
void loadCoreEntryPoints(GLProcLoader loader) {
    for (int i = 0; i < glCoreEntryPointCount; i++)
        *glCoreEntryPoints[i].pointer = loader(glCoreEntryPoints[i].name);
}

namespace {

// Scans the whole table, so the entries of a group need not be adjacent. A group name that matches
// nothing loads nothing, and loading a group twice just asks the loader again.
void loadGroup(const char *group, GLProcLoader loader) {
    for (int i = 0; i < glExtensionEntryPointCount; i++) {
        const GLEntryPoint &e = glExtensionEntryPoints[i];
        // group is set in each row of this table; the core table holds null there and could not go
        // through strcmp.
        if (strcmp(e.group, group) == 0)
            *e.pointer = loader(e.name);
    }
}

// The flag's address also serves as the row's identity: loadExtensions compares it to find the
// rows with extra conditions.
struct GLFlagRow {
    bool *flag;
    const char *name;
    const char *group; // entry points loaded when the flag holds, or null
};

// Keep GL_ARB_fragment_program above GL_ARB_vertex_program, that one above GL_ARB_vertex_shader,
// and GL_EXT_blend_minmax above GL_EXT_blend_subtract: the later row of each pair tests both
// flags. GL_ARB_vertex_program and the two blend rows have a null group because those conditions
// load their entry points.
const GLFlagRow glFlagRows[] = {
    {&GL_ARB_depth_texture, "GL_ARB_depth_texture", nullptr},
    {&GL_ARB_fragment_program, "GL_ARB_fragment_program", nullptr},
    {&GL_ARB_fragment_shader, "GL_ARB_fragment_shader", nullptr},
    {&GL_ARB_multisample, "GL_ARB_multisample", "GL_ARB_multisample"},
    {&GL_ARB_multitexture, "GL_ARB_multitexture", "GL_ARB_multitexture"},
    {&GL_ARB_occlusion_query, "GL_ARB_occlusion_query", "GL_ARB_occlusion_query"},
    {&GL_ARB_shader_objects, "GL_ARB_shader_objects", "GL_ARB_shader_objects"},
    {&GL_ARB_shading_language_100, "GL_ARB_shading_language_100", nullptr},
    {&GL_ARB_shadow, "GL_ARB_shadow", nullptr},
    {&GL_ARB_shadow_ambient, "GL_ARB_shadow_ambient", nullptr},
    {&GL_ARB_texture_compression, "GL_ARB_texture_compression", "GL_ARB_texture_compression"},
    {&GL_ARB_texture_cube_map, "GL_ARB_texture_cube_map", nullptr},
    {&GL_ARB_texture_env_add, "GL_ARB_texture_env_add", nullptr},
    {&GL_ARB_texture_env_combine, "GL_ARB_texture_env_combine", nullptr},
    {&GL_ARB_texture_env_crossbar, "GL_ARB_texture_env_crossbar", nullptr},
    {&GL_ARB_texture_env_dot3, "GL_ARB_texture_env_dot3", nullptr},
    {&GL_ARB_transpose_matrix, "GL_ARB_transpose_matrix", "GL_ARB_transpose_matrix"},
    {&GL_ARB_vertex_blend, "GL_ARB_vertex_blend", "GL_ARB_vertex_blend"},
    {&GL_ARB_vertex_buffer_object, "GL_ARB_vertex_buffer_object", "GL_ARB_vertex_buffer_object"},
    {&GL_ARB_vertex_program, "GL_ARB_vertex_program", nullptr},
    {&GL_ARB_vertex_shader, "GL_ARB_vertex_shader", "GL_ARB_vertex_shader"},
    {&GL_ATI_envmap_bumpmap, "GL_ATI_envmap_bumpmap", "GL_ATI_envmap_bumpmap"},
    {&GL_ATI_fragment_shader, "GL_ATI_fragment_shader", "GL_ATI_fragment_shader"},
    {&GL_ATI_pn_triangles, "GL_ATI_pn_triangles", "GL_ATI_pn_triangles"},
    {&GL_ATI_texture_compression_3dc, "GL_ATI_texture_compression_3dc", nullptr},
    {&GL_ATI_texture_float, "GL_ATI_texture_float", nullptr},
    {&GL_ATI_texture_mirror_once, "GL_ATI_texture_mirror_once", nullptr},
    {&GL_ATI_vertex_streams, "GL_ATI_vertex_streams", "GL_ATI_vertex_streams"},
    {&GL_EXT_blend_color, "GL_EXT_blend_color", "GL_EXT_blend_color"},
    {&GL_EXT_blend_func_separate, "GL_EXT_blend_func_separate", "GL_EXT_blend_func_separate"},
    {&GL_EXT_blend_minmax, "GL_EXT_blend_minmax", nullptr},
    {&GL_EXT_blend_subtract, "GL_EXT_blend_subtract", nullptr},
    {&GL_EXT_draw_range_elements, "GL_EXT_draw_range_elements", "GL_EXT_draw_range_elements"},
    {&GL_EXT_fog_coord, "GL_EXT_fog_coord", "GL_EXT_fog_coord"},
    {&GL_EXT_packed_pixels, "GL_EXT_packed_pixels", nullptr},
    {&GL_EXT_polygon_offset, "GL_EXT_polygon_offset", "GL_EXT_polygon_offset"},
    {&GL_EXT_separate_specular_color, "GL_EXT_separate_specular_color", nullptr},
    {&GL_EXT_stencil_wrap, "GL_EXT_stencil_wrap", nullptr},
    {&GL_EXT_texture3D, "GL_EXT_texture3D", "GL_EXT_texture3D"},
    {&GL_EXT_texture_compression_s3tc, "GL_EXT_texture_compression_s3tc", nullptr},
    {&GL_EXT_texture_edge_clamp, "GL_SGIS_texture_edge_clamp", nullptr},
    {&GL_EXT_texture_filter_anisotropic, "GL_EXT_texture_filter_anisotropic", nullptr},
    {&GL_EXT_texture_lod_bias, "GL_EXT_texture_lod_bias", nullptr},
    {&GL_EXT_texture_rectangle, "GL_EXT_texture_rectangle", nullptr},
    {&GL_HP_occlusion_test, "GL_HP_occlusion_test", nullptr},
    {&GL_NV_blend_square, "GL_NV_blend_square", nullptr},
    {&GL_NV_occlusion_query, "GL_NV_occlusion_query", "GL_NV_occlusion_query"},
    {&GL_NV_register_combiners, "GL_NV_register_combiners", "GL_NV_register_combiners"},
    {&GL_NV_texture_env_combine4, "GL_NV_texture_env_combine4", nullptr},
    {&GL_SGIS_generate_mipmap, "GL_SGIS_generate_mipmap", nullptr},
    {&GL_EXT_framebuffer_object, "GL_EXT_framebuffer_object", "GL_EXT_framebuffer_object"},
};

} // namespace

// No flag row names this group, so loadExtensions does not load it.
void loadGLES3EntryPoints(GLProcLoader loader) { loadGroup("GL_ES_VERSION_3_0", loader); }

// Each flag in the table is rewritten, true or false, but the pointers of an extension that is not
// found keep their former values.
void loadExtensions(const char *glExtensions, GLProcLoader loader) {
    for (const GLFlagRow &row : glFlagRows) {
        bool found = isExtensionSupported(glExtensions, row.name);
        // This row's name is the SGIS spelling, so the EXT spelling is tried as well and either
        // one sets the flag.
        if (row.flag == &GL_EXT_texture_edge_clamp)
            found = found || isExtensionSupported(glExtensions, "GL_EXT_texture_edge_clamp");
        *row.flag = found;
        if (found && row.group)
            loadGroup(row.group, loader);
        // With only GL_ARB_fragment_program in the string, found is false on this row, yet the
        // group is still loaded because the fragment flag was set further up.
        if (row.flag == &GL_ARB_vertex_program &&
            (GL_ARB_vertex_program || GL_ARB_fragment_program))
            loadGroup("GL_ARB_vertex_program", loader);
        // The vertex_attrib entry points serve both extensions. With GL_ARB_vertex_shader alone,
        // its own group is loaded above and this one follows.
        if (row.flag == &GL_ARB_vertex_shader && (GL_ARB_vertex_program || GL_ARB_vertex_shader))
            loadGroup("vertex_attrib", loader);
        // Either blend extension needs the same group, so loading waits for the row where both
        // flags are known.
        if (row.flag == &GL_EXT_blend_subtract && (GL_EXT_blend_minmax || GL_EXT_blend_subtract))
            loadGroup("GL_EXT_blend_minmax", loader);
    }
}

} // namespace candles
