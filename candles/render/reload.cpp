// Reloading shaders and textures from their files while the program runs:
// the new objects are built beside the old ones and take their handles only
// once complete, so a file that fails to build leaves the old ones in use.
#include <candles/render/render_device.h>

#include <candles/core/error_log.h>

#include <cctype>
#include <cstring>

namespace candles {

namespace {

bool readDigits(const char *&p, std::string &digits) {
    const char *start = p;
    while (std::isdigit((unsigned char)*p))
        p++;
    digits.assign(start, size_t(p - start));
    return p > start;
}

bool skip(const char *&p, const char *text) {
    size_t n = std::strlen(text);
    if (std::strncmp(p, text, n) != 0)
        return false;
    p += n;
    return true;
}

// The error-log entries from first on, moved into lines; with a file name,
// each names it.
void takeErrors(unsigned first, const std::string &fileName, std::vector<std::string> &lines) {
    for (unsigned i = first; i < errorCount(); i++)
        lines.push_back(fileName.empty() ? errorLine(i) : shaderLogLine(fileName, errorLine(i)));
    truncateErrors(first);
}

} // namespace

std::string shaderLogLine(const std::string &fileName, const char *line) {
    std::string source, number, column;
    const char *p = line;
    // Mesa: "0:32(12): error: ..."
    if (readDigits(p, source) && skip(p, ":") && readDigits(p, number) && skip(p, "(") &&
        readDigits(p, column) && skip(p, "): "))
        return fileName + ":" + number + ":" + column + ": " + p;
    // NVIDIA: "0(32) : error C1008: ..."
    p = line;
    if (readDigits(p, source) && skip(p, "(") && readDigits(p, number) && skip(p, ") : "))
        return fileName + ":" + number + ": " + p;
    // AMD: "ERROR: 0:32: ..."
    p = line;
    const char *severity = skip(p, "ERROR: ") ? "error: " : skip(p, "WARNING: ") ? "warning: " : "";
    if (*severity && readDigits(p, source) && skip(p, ":") && readDigits(p, number) &&
        skip(p, ": "))
        return fileName + ":" + number + ": " + severity + p;
    return fileName + ": " + line;
}

bool RenderDevice::reloadShaderFile(const std::string &fileName, std::vector<std::string> &lines) {
    std::vector<ShaderHandle> handles;
    for (unsigned i = 0; i < shaders.count; i++)
        if (shaders[i].program != 0 && shaderFiles[i].fileName == fileName)
            handles.push_back(ShaderHandle(i));
    if (handles.empty())
        return true;

    unsigned firstError = errorCount();
    std::vector<ShaderRecord> fresh;
    for (ShaderHandle s : handles) {
        const ShaderFile &file = shaderFiles[unsigned(s)];
        ShaderRecord record = {0, 0, 0};
        if (!buildShader(fileName.c_str(), file.hasDefines ? file.defines.c_str() : nullptr,
                         record))
            break;
        fresh.push_back(record);
    }
    if (fresh.size() < handles.size()) {
        for (ShaderRecord &record : fresh)
            releaseShader(record);
        lines.push_back("Couldn't reload \"" + fileName + "\", the previous program stays:");
        takeErrors(firstError, "", lines); // the build named the file in each line
        return false;
    }
    // Warnings of a build that worked stay out of the way.
    truncateErrors(firstError);
    for (size_t i = 0; i < handles.size(); i++) {
        // The cache must not take the new program for the one bound now.
        if (handles[i] == currentShader)
            changeShader(-1);
        releaseShader(shaders[unsigned(handles[i])]);
        shaders[unsigned(handles[i])] = fresh[i];
    }
    lines.push_back("Reloaded \"" + fileName + "\"");
    return true;
}

bool RenderDevice::reloadTexture(TextureHandle t, std::vector<std::string> &lines) {
    const TextureFile file = textureFiles[unsigned(t)];
    if (textures[unsigned(t)].glTexture == 0 || file.fileName.empty())
        return true;
    unsigned firstError = errorCount();
    TextureRecord record;
    Image *image = readTextureImage(file.fileName.c_str(), file.flags);
    if (!image || !makeTextureRecord(image, file.flags, record)) {
        lines.push_back("Couldn't reload \"" + file.fileName + "\", the previous texture stays");
        takeErrors(firstError, file.fileName, lines);
        return false;
    }
    truncateErrors(firstError);
    // Creation bound the new texture and then the cached one again; the old
    // name is about to go.
    unbindTexture(t);
    TextureRecord &old = textures[unsigned(t)];
    releaseTexture(old);
    for (Image *&oldImage : old.images) {
        delete oldImage;
        oldImage = nullptr;
    }
    old = record;
    applyAnisotropy(t);
    lines.push_back("Reloaded \"" + file.fileName + "\"");
    return true;
}

bool RenderDevice::reloadChangedShaders(std::vector<std::string> &lines) {
    bool ok = true;
    if (shaderWatcher)
        for (const std::string &name : shaderWatcher->changedFiles())
            ok = reloadShaderFile(name, lines) && ok;
    return ok;
}

bool RenderDevice::reloadAll(std::vector<std::string> &lines) {
    bool ok = true;
    std::vector<std::string> done;
    for (unsigned i = 0; i < shaders.count; i++) {
        std::string name = shaderFiles[i].fileName;
        if (shaders[i].program == 0 || name.empty())
            continue;
        bool seen = false;
        for (const std::string &d : done)
            seen = seen || d == name;
        if (seen)
            continue;
        done.push_back(name);
        ok = reloadShaderFile(name, lines) && ok;
    }
    for (unsigned i = 0; i < textures.count; i++)
        ok = reloadTexture(TextureHandle(i), lines) && ok;
    return ok;
}

} // namespace candles
