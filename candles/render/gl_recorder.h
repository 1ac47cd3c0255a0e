// A GL entry-point table for tests and measurements: every pointer of
// candles/render/gl_entry_points.def becomes a stub that records the call with its arguments
// (or only counts it), answers the queries the project makes from scripted
// values, and can forward each call to the driver underneath.
#pragma once

#include <candles/render/gl_api.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace candles {

struct GLCall {
    int function; // index into the recorder's function table
    const char *name;
    std::vector<double> args;         // numbers as passed; pointers as addresses
    std::vector<std::string> strings; // string arguments (names, shader sources)
    std::vector<float> values;        // float arrays (matrices, uniform vectors)

    // "glBindTexture(3553, 1)": the name and the arguments in decimal.
    std::string text() const;
    bool is(const char *functionName) const;
    double arg(size_t i) const { return i < args.size() ? args[i] : 0.0; }
};

// The text GLCall::text gives for a call with these arguments.
std::string glCallText(const char *name, std::initializer_list<double> args);

class GLRecorder {
public:
    // Off: only counters move (cheap enough to leave on while measuring).
    bool recordCalls = true;

    std::vector<GLCall> calls;
    uint64_t totalCalls = 0;
    std::vector<uint64_t> callCounts; // per function index

    // Scripted answers (ignored when forwarding to the driver).
    std::map<GLenum, std::vector<GLint>> integers; // glGetIntegerv
    std::map<GLenum, std::string> glStrings;       // glGetString
    std::map<std::string, GLint> uniformLocations; // glGetUniformLocationARB; else -1
    std::map<std::string, GLint> attribLocations;  // glGetAttribLocationARB; else -1
    // glGetObjectParameterivARB: by (object, pname), else by pname, else 1.
    std::map<std::pair<GLhandleARB, GLenum>, GLint> objectParameters;
    std::map<GLenum, GLint> objectParameterDefaults;
    std::map<GLhandleARB, std::string> infoLogs; // glGetInfoLogARB; else empty
    GLenum framebufferStatus = GL_FRAMEBUFFER_COMPLETE_EXT;
    GLenum error = 0;                 // glGetError
    unsigned char readPixelsFill = 0; // byte glReadPixels writes

    // Names handed out by the gen and create calls, from 1 upwards per kind,
    // and the ones alive now (gen minus delete).
    GLuint nextTexture = 1, nextFramebuffer = 1, nextRenderbuffer = 1, nextBuffer = 1;
    GLhandleARB nextObject = 1; // programs and shaders share one name space
    std::set<GLuint> liveTextures, liveFramebuffers, liveRenderbuffers, liveBuffers;
    std::set<GLhandleARB> liveObjects;

    // glGetTexParameteriv by (target, pname), glGetTexLevelParameteriv by
    // (level, pname); 0 when absent.
    std::map<std::pair<GLenum, GLenum>, GLint> texParameters;
    std::map<std::pair<GLint, GLenum>, GLint> texLevelParameters;

    GLRecorder();

    void clear(); // forgets the calls and counters, keeps the scripts and names
    uint64_t count(const char *functionName) const;
    std::vector<std::string> trace() const; // GLCall::text of every call
    std::vector<std::string> trace(const char *functionName) const;
    const GLCall *find(const char *functionName, size_t occurrence = 0) const;
    uint64_t liveObjectCount() const;
};

// Puts the recorder's stubs into every entry point. With passThrough the
// pointers found there before are kept and every stub also calls the driver
// (whose answers then win over the scripts). Flags are not touched.
void installGLRecorder(GLRecorder &recorder, bool passThrough = false);
// Puts back the pointers found at install.
void removeGLRecorder();
// The stub for a name, for loadExtensions and loadCoreEntryPoints; null
// for names outside the table.
void *glRecorderProcAddress(const char *name);
// Index of a function in the recorder's table, -1 if unknown.
int glRecorderFunctionIndex(const char *name);

} // namespace candles
