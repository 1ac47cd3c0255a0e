// The console commands reload, graph and vsync.
#include <candles/framework/tool_commands.h>

#include <candles/core/messages.h>
#include <candles/framework/frame_graph.h>
#include <candles/platform/window_system_extensions.h>
#include <candles/render/render_device.h>
#include <candles/framework/application.h>

#include <cstdio>
#include <cstring>

namespace candles {

// Carries out three console commands on the renderer, the frame graph and the vsync setting, each
// leaving its reply in response. Reloading also prints each reported line through printError. The
// return value is false only for a vsync argument other than 0 or 1.
bool reloadCommand(Application &a, String &response) {
    if (!a.renderer) {
        response.assign("No render device");
        return true;
    }
    std::vector<std::string> lines;
    a.renderer->reloadAll(lines);
    if (lines.empty())
        lines.push_back("Nothing loaded from files");
    for (size_t i = 0; i < lines.size(); i++) {
        printError(lines[i].c_str());
        if (i > 0)
            response.append("\n");
        response.append(lines[i].c_str());
    }
    return true;
}

bool graphCommand(String &response) {
    frameGraph.visible = !frameGraph.visible;
    response.assign(frameGraph.visible ? "Frame-time graph on" : "Frame-time graph off");
    return true;
}

bool vsyncCommand(Application &a, const char *argument, String &response) {
    // A null argument passes this test and only reports the current setting. "2" or "01" is
    // refused before anything changes.
    if (argument && std::strcmp(argument, "0") != 0 && std::strcmp(argument, "1") != 0) {
        response.assign("Usage: vsync 0|1");
        return false;
    }
    if (argument) {
        // The string is exactly "0" or "1" here, so its first character decides. The setting is
        // stored even without a renderer.
        vsync = argument[0] == '1';
        if (a.renderer)
            a.renderer->setVSync(vsync);
    }
    response.assign(vsync ? "VSync 1" : "VSync 0");
    // Without the extension setVSync does nothing; the setting is kept for
    // a driver that has it.
    if (a.renderer && !WGL_EXT_swap_control)
        response.append(" (the driver has no swap control)");
    return true;
}

} // namespace candles
