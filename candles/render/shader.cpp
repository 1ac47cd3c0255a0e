// Shaders: the .shd file with its vertex and fragment sections, the sources
// built from it, and compiling and linking through the ARB shader objects.
#include <candles/render/render_device.h>
#include <candles/render/shader_file.h>

#include <candles/core/asset_path.h>
#include <candles/core/error_log.h>
#include <candles/core/file.h>
#include <candles/core/string.h>

#include <cstring>
#include <string>
#include <vector>

namespace candles {

namespace {

// Both markers are found by an exact, case-sensitive search. The first occurrence in the text
// counts, even one inside a shader comment.
const char VERTEX_MARKER[] = "[Vertex shader]";
const char FRAGMENT_MARKER[] = "[Fragment shader]";

// Given to the driver as the first of two source strings of every stage.
const char COMMON_HEADER[] = "#define saturate(x) clamp(x,0.0,1.0)\n#define lerp mix\n";

const int INFO_LOG_SIZE = 4096;

void addInfoLog(GLhandleARB object) {
    char log[INFO_LOG_SIZE];
    GLsizei length = 0;
    // Keeps the string valid if the query writes nothing.
    log[0] = '\0';
    glGetInfoLogARB(object, INFO_LOG_SIZE, &length, log);
    log[INFO_LOG_SIZE - 1] = '\0';
    addError(log);
}

// Compiles one stage; attaches it when it compiled. The log goes to the
// error log either way.
bool compileStage(GLhandleARB program, GLhandleARB shader, const char *text, const char *failure) {
    const GLcharARB *sources[2] = {COMMON_HEADER, text};
    // Null lengths mean that both strings are NUL-terminated. The header's two lines do not shift
    // the reported line numbers, because splitShaderFile puts a #line ahead of the section text.
    glShaderSourceARB(shader, 2, sources, nullptr);
    glCompileShaderARB(shader);
    GLint compiled = 0;
    glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    if (compiled)
        glAttachObjectARB(program, shader);
    else
        addError(failure);
    // Logged after the failure heading, so the driver's messages follow it.
    addInfoLog(shader);
    return compiled != 0;
}

unsigned lineFeedsBefore(const char *buffer, const char *end) {
    unsigned n = 0;
    for (const char *p = buffer; p < end; p++)
        n += *p == '\n';
    return n;
}

} // namespace

bool splitShaderFile(char *text, const char *fileName, const char *extraDefines,
                     String &vertexSource, String &fragmentSource) {
    // Both searches must run before either cut: strstr stops at a NUL, so a marker behind the
    // first cut would not be found. Text ahead of the first marker goes into neither source.
    char *vertexMarker = strstr(text, VERTEX_MARKER);
    char *fragmentMarker = strstr(text, FRAGMENT_MARKER);
    if (!vertexMarker || !fragmentMarker) {
        String message("Shader file \"");
        message.append(fileName);
        message.append("\" has no ");
        message.append(vertexMarker ? FRAGMENT_MARKER : VERTEX_MARKER);
        message.append(" section");
        addError(message.c_str());
        return false;
    }
    char *vertexStart = vertexMarker + strlen(VERTEX_MARKER);
    char *fragmentStart = fragmentMarker + strlen(FRAGMENT_MARKER);
    unsigned vertexLine = lineFeedsBefore(text, vertexMarker);
    unsigned fragmentLine = lineFeedsBefore(text, fragmentMarker);
    // Each marker ends the section before it.
    *vertexMarker = '\0';
    *fragmentMarker = '\0';

    vertexSource.assign("");
    fragmentSource.assign("");
    // The defines go before the #line so that they do not move the line numbers. Non-empty defines
    // must end in a line feed, since the directive needs a line of its own.
    if (extraDefines) {
        vertexSource.append(extraDefines);
        fragmentSource.append(extraDefines);
    }
    vertexSource.appendFormat("#line %d\n", int(vertexLine));
    vertexSource.append(vertexStart);
    fragmentSource.appendFormat("#line %d\n", int(fragmentLine));
    fragmentSource.append(fragmentStart);
    return true;
}

bool readShaderSources(const char *fileName, const char *extraDefines, String &vertexSource,
                       String &fragmentSource) {
    String path, missing;
    if (!findAsset(fileName, path, &missing)) {
        addError(missing.c_str());
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!readFile(path.c_str(), bytes)) {
        addError((String("Couldn't load \"") + fileName + "\"").c_str());
        return false;
    }
    // The string searches need a terminator. An empty file thus becomes an empty string and is
    // reported as having no vertex section.
    bytes.push_back('\0');
    return splitShaderFile(reinterpret_cast<char *>(bytes.data()), fileName, extraDefines,
                           vertexSource, fragmentSource);
}

bool RenderDevice::buildShader(const char *fileName, const char *extraDefines,
                               ShaderRecord &record) {
    String vertexSource, fragmentSource;
    if (!readShaderSources(fileName, extraDefines, vertexSource, fragmentSource))
        return false;
    String found;
    findAsset(fileName, found);
    // With three entries already logged and two added by createShader, this is 3: entries 3 and 4
    // are rewritten, 0 to 2 stay.
    unsigned firstError = errorCount();
    bool ok = createShader(record, vertexSource.c_str(), fragmentSource.c_str());
    // The rewritten lines are collected before truncateErrors drops the originals. This happens on
    // success too, since the stages log either way.
    std::vector<std::string> lines;
    for (unsigned i = firstError; i < errorCount(); i++)
        lines.push_back(shaderLogLine(found.c_str(), errorLine(i)));
    truncateErrors(firstError);
    for (const std::string &line : lines)
        addError(line.c_str());
    return ok;
}

ShaderHandle RenderDevice::loadShader(const char *fileName, const char *extraDefines) {
    ShaderRecord record = {0, 0, 0};
    if (!buildShader(fileName, extraDefines, record))
        return -1;
    ShaderHandle s = insertShader(record);
    // Reloads read the file that was found, beside the executable or in the
    // data folder as well as in the working directory.
    String found;
    findAsset(fileName, found);
    // The handle is the index. The last field tells null defines from empty ones, which the stored
    // text alone cannot.
    shaderFiles[unsigned(s)] =
        ShaderFile{found.c_str(), extraDefines ? extraDefines : "", extraDefines != nullptr};
    if (watchShaderFiles) {
        if (!shaderWatcher)
            shaderWatcher = new FileWatcher();
        shaderWatcher->watch(found.c_str());
    }
    return s;
}

// Compiles both stages even when the first fails, so that one attempt logs the messages of both. A
// failed compile or link deletes all three objects and zeroes the record.
bool GLRenderDevice::createShader(ShaderRecord &record, const char *vertexText,
                                  const char *fragmentText) {
    if (!vertexText || !fragmentText)
        return false;
    record.program = glCreateProgramObjectARB();
    record.vertexShader = glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    bool vertexOk =
        compileStage(record.program, record.vertexShader, vertexText, "Vertex shader error:\n");
    record.fragmentShader = glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    bool fragmentOk = compileStage(record.program, record.fragmentShader, fragmentText,
                                   "Fragment shader error:\n");
    if (vertexOk && fragmentOk) {
        glLinkProgramARB(record.program);
        GLint linked = 0;
        glGetObjectParameterivARB(record.program, GL_OBJECT_LINK_STATUS_ARB, &linked);
        // Read before the result is tested, so the log of a failed link is kept as well.
        addInfoLog(record.program);
        if (linked)
            return true;
    }
    releaseShader(record);
    record = ShaderRecord{0, 0, 0};
    return false;
}

// GL ignores a zero handle, and a shader still attached is only marked for deletion until its
// program goes, so this also serves a half-built record.
void GLRenderDevice::releaseShader(ShaderRecord &record) {
    glDeleteObjectARB(record.vertexShader);
    glDeleteObjectARB(record.fragmentShader);
    glDeleteObjectARB(record.program);
}

} // namespace candles
