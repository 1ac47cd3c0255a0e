// Definitions of the entry-point pointers and the flags, and the tables that
// name them for the loaders, all expanded from candles/render/gl_entry_points.def.
#include <candles/render/gl_api.h>

namespace candles {

#define GL_CORE(ret, name, params) ret(GL_STDCALL *name) params = nullptr;
#define GL_EXTENSION(group, ret, name, params) ret(GL_STDCALL *name) params = nullptr;
#define GL_FLAG(name) bool name = false;
#include <candles/render/gl_entry_points.def>

const GLEntryPoint glCoreEntryPoints[] = {
#define GL_CORE(ret, name, params) {#name, reinterpret_cast<void **>(&name), nullptr},
#include <candles/render/gl_entry_points.def>
};
const int glCoreEntryPointCount = int(sizeof(glCoreEntryPoints) / sizeof(glCoreEntryPoints[0]));

const GLEntryPoint glExtensionEntryPoints[] = {
#define GL_EXTENSION(group, ret, name, params) {#name, reinterpret_cast<void **>(&name), #group},
#include <candles/render/gl_entry_points.def>
};
const int glExtensionEntryPointCount =
    int(sizeof(glExtensionEntryPoints) / sizeof(glExtensionEntryPoints[0]));

void clearExtensionFlags() {
#define GL_FLAG(name) name = false;
#include <candles/render/gl_entry_points.def>
}

} // namespace candles
