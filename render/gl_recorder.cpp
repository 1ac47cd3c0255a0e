// The recorder's state, its install and the stubs that answer queries: name
// generation, object tracking, scripted limits, strings and locations.
#include "render/gl_recorder_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The recorder that receives the calls. It is not owned here and must stay alive until it is
// replaced or removed; null means the stubs are not installed.
GLRecorder *active = nullptr;
bool passing = false;
// The pointer values found at installation, by function index. The name, pointer, stub and real
// tables all use this same index.
std::vector<void *> saved;

// Both conditions matter: an entry point the driver lacks was saved as null, so even in
// pass-through mode its stub has to answer by itself.
bool forwarding(int index) { return passing && glRecorderReal[index]; }

// The installed recorder, or an idle one for stubs reached without install.
GLRecorder &recorder() {
    // The idle recorder lives as long as the process, so names generated through it keep counting
    // up between calls.
    static GLRecorder idle;
    return active ? *active : idle;
}

// F must repeat the exact signature and calling convention of the function. Call the result only
// after forwarding(index) returned true, because the table entry is null otherwise.
template <typename F> F real(int index) { return reinterpret_cast<F>(glRecorderReal[index]); }

// The map is built from the name table on the first lookup. Unknown names give -1, which callers
// must test before indexing.
int indexOf(const char *name) {
    static std::map<std::string, int> byName;
    if (byName.empty()) {
        for (int i = 0; i < glRecorderFunctionCount; i++)
            byName[glRecorderFunctionNames[i]] = i;
    }
    auto it = byName.find(name);
    return it == byName.end() ? -1 : it->second;
}

// Index of a hand-answered function, looked up once.
#define FUNCTION_INDEX(fn) static const int index = indexOf(#fn)

// Whole numbers print without an exponent, so 1000000 stays 1000000 where %g would give 1e+06.
// Fractions keep six significant digits: 0.123456789 prints as 0.123457.
std::string formatNumber(double v) {
    char buf[64];
    if (v == (double)(long long)v)
        snprintf(buf, sizeof buf, "%lld", (long long)v);
    else
        snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// next is the recorder's own counter, passed by reference: with next = 5 and n = 3 the caller gets
// 5, 6 and 7, and the counter is left at 8. A null array or a count of zero or less uses up no
// names.
void genNames(GLCall *c, GLsizei n, GLuint *names, GLuint &next, std::set<GLuint> &live) {
    for (GLsizei i = 0; names && i < n; i++) {
        names[i] = next++;
        live.insert(names[i]);
    }
    // c is null while call recording is off; the live set above is updated regardless.
    if (c && names && n > 0)
        for (GLsizei i = 0; i < n; i++)
            c->values.push_back((float)names[i]);
}

// Erasing a name that is not live, 0 included, changes nothing in the set, but the name is still
// listed in the record's values.
void deleteNames(GLCall *c, GLsizei n, const GLuint *names, std::set<GLuint> &live) {
    for (GLsizei i = 0; names && i < n; i++) {
        live.erase(names[i]);
        if (c)
            c->values.push_back((float)names[i]);
    }
}

} // namespace

// Adds the call to the statistics and returns the new record for the stub to fill in. The result
// is null without a recorder or with recordCalls off, so each use needs a check. The record
// belongs to calls and is gone after clear(), so do not keep the pointer.
GLCall *recordCall(int function) {
    if (!active)
        return nullptr;
    // Counting comes before the recordCalls test, so totals stay right when individual calls are
    // not stored.
    active->totalCalls++;
    active->callCounts[function]++;
    if (!active->recordCalls)
        return nullptr;
    active->calls.push_back(GLCall());
    GLCall &c = active->calls.back();
    c.function = function;
    c.name = glRecorderFunctionNames[function];
    return &c;
}

// Only args appear in the text, not strings or values. A call with arguments 3553 and 5 reads
// glBindTexture(3553, 5): constants show as decimal numbers.
std::string GLCall::text() const {
    std::string s = name;
    s += '(';
    for (size_t i = 0; i < args.size(); i++) {
        if (i)
            s += ", ";
        s += formatNumber(args[i]);
    }
    s += ')';
    return s;
}

bool GLCall::is(const char *functionName) const { return strcmp(name, functionName) == 0; }

// Builds an expected line with the same formatter as the trace, so the two can be compared as
// plain strings.
std::string glCallText(const char *name, std::initializer_list<double> args) {
    GLCall c;
    c.name = name;
    c.args = args;
    return c.text();
}

// The counters get their full size here because recordCall indexes them without a range check.
GLRecorder::GLRecorder() : callCounts(glRecorderFunctionCount, 0) {}

// Forgets the calls only. Scripted answers, live objects and the name counters stay, so objects
// created earlier still show in liveObjectCount.
void GLRecorder::clear() {
    calls.clear();
    totalCalls = 0;
    callCounts.assign(glRecorderFunctionCount, 0);
}

// Reads the counters, not the stored calls, so it also works with recordCalls off. A misspelt name
// gives 0, just like a function that was not called.
uint64_t GLRecorder::count(const char *functionName) const {
    int i = indexOf(functionName);
    return i < 0 ? 0 : callCounts[i];
}

std::vector<std::string> GLRecorder::trace() const {
    std::vector<std::string> out;
    for (const GLCall &c : calls)
        out.push_back(c.text());
    return out;
}

// Depends on stored calls: with recordCalls off this is empty even where count() is not.
std::vector<std::string> GLRecorder::trace(const char *functionName) const {
    std::vector<std::string> out;
    for (const GLCall &c : calls)
        if (c.is(functionName))
            out.push_back(c.text());
    return out;
}

// occurrence counts from zero and goes down only on a matching name, because && tests the name
// first. With 1, the first match lowers it to 0 and the second match is returned. The pointer
// refers into calls and does not survive clear().
const GLCall *GLRecorder::find(const char *functionName, size_t occurrence) const {
    for (const GLCall &c : calls)
        if (c.is(functionName) && occurrence-- == 0)
            return &c;
    return nullptr;
}

// Shaders and programs share liveObjects, so five sets cover everything tracked. The sets are
// maintained with recordCalls off too, which makes this usable as a leak check.
uint64_t GLRecorder::liveObjectCount() const {
    return liveTextures.size() + liveFramebuffers.size() + liveRenderbuffers.size() +
           liveBuffers.size() + liveObjects.size();
}

// May be called again without a removal in between, to change the recorder or the mode.
void installGLRecorder(GLRecorder &recorder, bool passThrough) {
    // The pointers are saved only on the first installation. On a repeat they already hold the
    // stubs; saving those would make a forwarding stub call itself endlessly and leave
    // removeGLRecorder nothing real to restore.
    if (!active) {
        saved.assign(glRecorderFunctionCount, nullptr);
        for (int i = 0; i < glRecorderFunctionCount; i++)
            saved[i] = *glRecorderPointers[i];
    }
    active = &recorder;
    passing = passThrough;
    for (int i = 0; i < glRecorderFunctionCount; i++) {
        // Written in both modes, so switching from pass-through to scripted answers also clears
        // the driver pointers set earlier.
        glRecorderReal[i] = passThrough ? saved[i] : nullptr;
        *glRecorderPointers[i] = glRecorderStubs[i];
    }
}

// Does nothing when no recorder is installed, so a second call is harmless. Pointers return to
// their values from the first installation, and any loaded in the meantime are lost.
void removeGLRecorder() {
    if (!active)
        return;
    for (int i = 0; i < glRecorderFunctionCount; i++) {
        *glRecorderPointers[i] = saved[i];
        glRecorderReal[i] = nullptr;
    }
    active = nullptr;
    passing = false;
}

// Has the shape of a GLProcLoader, so it can be handed to loadCoreEntryPoints or loadExtensions.
// It returns stubs whether or not a recorder is installed, and null for an unknown name, which a
// loader reads as an absent entry point.
void *glRecorderProcAddress(const char *name) {
    int i = indexOf(name);
    return i < 0 ? nullptr : glRecorderStubs[i];
}

int glRecorderFunctionIndex(const char *name) { return indexOf(name); }

// Hand-answered stubs. Each records like the generated ones, then either
// forwards to the driver or answers from the recorder's scripts.

void GL_STDCALL rec_glGetIntegerv(GLenum pname, GLint *params) {
    FUNCTION_INDEX(glGetIntegerv);
    // Only pname is kept; leaving out the address of params keeps the trace text the same from run
    // to run.
    if (GLCall *c = recordCall(index))
        c->args = {(double)pname};
    if (forwarding(index))
        return real<void(GL_STDCALL *)(GLenum, GLint *)>(index)(pname, params);
    if (!params)
        return;
    // An unscripted query writes a single 0. A scripted one writes all its values, so a script for
    // GL_VIEWPORT should hold four and the caller's array must have room for as many as the script
    // holds.
    auto it = recorder().integers.find(pname);
    if (it == recorder().integers.end())
        *params = 0;
    else
        for (size_t i = 0; i < it->second.size(); i++)
            params[i] = it->second[i];
}

void GL_STDCALL rec_glGetFloatv(GLenum pname, GLfloat *params) {
    FUNCTION_INDEX(glGetFloatv);
    if (GLCall *c = recordCall(index))
        c->args = {(double)pname};
    if (forwarding(index))
        return real<void(GL_STDCALL *)(GLenum, GLfloat *)>(index)(pname, params);
    if (!params)
        return;
    // Same rules as for the integers, from a separate table: a limit scripted there is not found
    // here.
    auto it = recorder().floats.find(pname);
    if (it == recorder().floats.end())
        *params = 0;
    else
        for (size_t i = 0; i < it->second.size(); i++)
            params[i] = it->second[i];
}

const GLubyte *GL_STDCALL rec_glGetString(GLenum name) {
    FUNCTION_INDEX(glGetString);
    if (GLCall *c = recordCall(index))
        c->args = {(double)name};
    if (forwarding(index))
        return real<const GLubyte *(GL_STDCALL *)(GLenum)>(index)(name);
    // The returned pointer refers to the scripted string itself, so it is good only while that
    // entry stays unchanged. An unscripted name gives null.
    auto it = recorder().glStrings.find(name);
    return it == recorder().glStrings.end() ? nullptr
                                            : reinterpret_cast<const GLubyte *>(it->second.c_str());
}

GLenum GL_STDCALL rec_glGetError(void) {
    FUNCTION_INDEX(glGetError);
    recordCall(index);
    if (forwarding(index))
        return real<GLenum(GL_STDCALL *)()>(index)();
    // Reading resets the error, as in OpenGL: a scripted code is returned once and then 0, so a
    // loop that drains errors comes to an end.
    GLenum e = recorder().error;
    recorder().error = 0;
    return e;
}

// next and live are member names of the recorder. When forwarding, the driver picks the names and
// they are entered in the live set afterwards, leaving the recorder's counter alone. The array
// address is among the arguments, so the text of these calls can differ between runs.
#define GEN_STUB(fn, next, live)                                                                   \
    void GL_STDCALL rec_##fn(GLsizei n, GLuint *names) {                                           \
        FUNCTION_INDEX(fn);                                                                        \
        GLCall *c = recordCall(index);                                                             \
        if (c)                                                                                     \
            c->args = {(double)n, (double)(uintptr_t)names};                                       \
        if (forwarding(index)) {                                                                   \
            real<void(GL_STDCALL *)(GLsizei, GLuint *)>(index)(n, names);                          \
            for (GLsizei i = 0; names && i < n; i++) {                                             \
                recorder().live.insert(names[i]);                                                  \
                if (c)                                                                             \
                    c->values.push_back((float)names[i]);                                          \
            }                                                                                      \
            return;                                                                                \
        }                                                                                          \
        genNames(c, n, names, recorder().next, recorder().live);                                   \
    }

// The live set is updated in both modes, before the driver is called, so leak counts work the same
// with and without one.
#define DELETE_STUB(fn, live)                                                                      \
    void GL_STDCALL rec_##fn(GLsizei n, const GLuint *names) {                                     \
        FUNCTION_INDEX(fn);                                                                        \
        GLCall *c = recordCall(index);                                                             \
        if (c)                                                                                     \
            c->args = {(double)n, (double)(uintptr_t)names};                                       \
        deleteNames(c, n, names, recorder().live);                                                 \
        if (forwarding(index))                                                                     \
            real<void(GL_STDCALL *)(GLsizei, const GLuint *)>(index)(n, names);                    \
    }

// Without a driver a name counts as an object as soon as it is generated, whereas OpenGL itself
// waits until the name is first bound.
#define IS_STUB(fn, live)                                                                          \
    GLboolean GL_STDCALL rec_##fn(GLuint name) {                                                   \
        FUNCTION_INDEX(fn);                                                                        \
        if (GLCall *c = recordCall(index))                                                         \
            c->args = {(double)name};                                                              \
        if (forwarding(index))                                                                     \
            return real<GLboolean(GL_STDCALL *)(GLuint)>(index)(name);                             \
        return recorder().live.count(name) ? 1 : 0;                                                \
    }

// The first line defines rec_glGenTextures. Each kind of object has its own counter and set, so
// the same number can be live as a texture and as a buffer at once.
GEN_STUB(glGenTextures, nextTexture, liveTextures)
DELETE_STUB(glDeleteTextures, liveTextures)
IS_STUB(glIsTexture, liveTextures)
GEN_STUB(glGenFramebuffersEXT, nextFramebuffer, liveFramebuffers)
DELETE_STUB(glDeleteFramebuffersEXT, liveFramebuffers)
IS_STUB(glIsFramebufferEXT, liveFramebuffers)
GEN_STUB(glGenRenderbuffersEXT, nextRenderbuffer, liveRenderbuffers)
DELETE_STUB(glDeleteRenderbuffersEXT, liveRenderbuffers)
IS_STUB(glIsRenderbufferEXT, liveRenderbuffers)
GEN_STUB(glGenBuffersARB, nextBuffer, liveBuffers)
DELETE_STUB(glDeleteBuffersARB, liveBuffers)
IS_STUB(glIsBufferARB, liveBuffers)

GLenum GL_STDCALL rec_glCheckFramebufferStatusEXT(GLenum target) {
    FUNCTION_INDEX(glCheckFramebufferStatusEXT);
    if (GLCall *c = recordCall(index))
        c->args = {(double)target};
    if (forwarding(index))
        return real<GLenum(GL_STDCALL *)(GLenum)>(index)(target);
    // One scripted status serves every target and every framebuffer.
    return recorder().framebufferStatus;
}

GLhandleARB GL_STDCALL rec_glCreateProgramObjectARB(void) {
    FUNCTION_INDEX(glCreateProgramObjectARB);
    GLCall *c = recordCall(index);
    // Programs and shaders draw from the same counter, so their handles differ. That matters
    // because deletion, parameters and info logs take either kind by handle alone.
    GLhandleARB h =
        forwarding(index) ? real<GLhandleARB(GL_STDCALL *)()>(index)() : recorder().nextObject++;
    // A driver reports failure with handle 0, which must not count as a live object.
    if (h)
        recorder().liveObjects.insert(h);
    if (c)
        c->values.push_back((float)h);
    return h;
}

GLhandleARB GL_STDCALL rec_glCreateShaderObjectARB(GLenum shaderType) {
    FUNCTION_INDEX(glCreateShaderObjectARB);
    GLCall *c = recordCall(index);
    if (c)
        c->args = {(double)shaderType};
    // Continues the counter that programs use; the shader type goes into args and the handle into
    // values.
    GLhandleARB h = forwarding(index) ? real<GLhandleARB(GL_STDCALL *)(GLenum)>(index)(shaderType)
                                      : recorder().nextObject++;
    if (h)
        recorder().liveObjects.insert(h);
    if (c)
        c->values.push_back((float)h);
    return h;
}

void GL_STDCALL rec_glDeleteObjectARB(GLhandleARB obj) {
    FUNCTION_INDEX(glDeleteObjectARB);
    if (GLCall *c = recordCall(index))
        c->args = {(double)obj};
    // The handle leaves the set at once, although a driver keeps a shader alive while it is still
    // attached to a program.
    recorder().liveObjects.erase(obj);
    if (forwarding(index))
        real<void(GL_STDCALL *)(GLhandleARB)>(index)(obj);
}

void GL_STDCALL rec_glShaderSourceARB(GLhandleARB shaderObj, GLsizei count,
                                      const GLcharARB **string, const GLint *length) {
    FUNCTION_INDEX(glShaderSourceARB);
    if (GLCall *c = recordCall(index)) {
        c->args = {(double)shaderObj, (double)count, (double)(uintptr_t)string,
                   (double)(uintptr_t)length};
        // The sources are copied, since the caller may free them after the call. A missing or
        // negative length means null-terminated: lengths 3 and -1 keep three characters of the
        // first string and all of the second. A null string is stored as an empty one, so
        // positions still match the caller's array.
        for (GLsizei i = 0; string && i < count; i++) {
            if (!string[i])
                c->strings.push_back(std::string());
            else if (length && length[i] >= 0)
                c->strings.push_back(std::string(string[i], length[i]));
            else
                c->strings.push_back(string[i]);
        }
    }
    if (forwarding(index))
        real<void(GL_STDCALL *)(GLhandleARB, GLsizei, const GLcharARB **, const GLint *)>(index)(
            shaderObj, count, string, length);
}

void GL_STDCALL rec_glGetObjectParameterivARB(GLhandleARB obj, GLenum pname, GLint *params) {
    FUNCTION_INDEX(glGetObjectParameterivARB);
    if (GLCall *c = recordCall(index))
        c->args = {(double)obj, (double)pname};
    if (forwarding(index))
        return real<void(GL_STDCALL *)(GLhandleARB, GLenum, GLint *)>(index)(obj, pname, params);
    if (!params)
        return;
    // The most specific answer wins: first this object and parameter, then the default for the
    // parameter, then 1. Unscripted compile and link checks therefore succeed, and a 0 scripted
    // for one handle fails that object alone.
    auto it = recorder().objectParameters.find({obj, pname});
    if (it != recorder().objectParameters.end()) {
        *params = it->second;
        return;
    }
    auto d = recorder().objectParameterDefaults.find(pname);
    *params = d != recorder().objectParameterDefaults.end() ? d->second : 1;
}

void GL_STDCALL rec_glGetInfoLogARB(GLhandleARB obj, GLsizei maxLength, GLsizei *length,
                                    GLcharARB *infoLog) {
    FUNCTION_INDEX(glGetInfoLogARB);
    if (GLCall *c = recordCall(index))
        c->args = {(double)obj, (double)maxLength};
    if (forwarding(index))
        return real<void(GL_STDCALL *)(GLhandleARB, GLsizei, GLsizei *, GLcharARB *)>(index)(
            obj, maxLength, length, infoLog);
    auto it = recorder().infoLogs.find(obj);
    std::string log = it == recorder().infoLogs.end() ? std::string() : it->second;
    GLsizei n = 0;
    if (infoLog && maxLength > 0) {
        // One byte is reserved for the terminator: a log of "error" with maxLength 4 yields "err"
        // and a length of 3. Without a buffer the reported length is 0, not the size of the log.
        n = (GLsizei)std::min<size_t>(log.size(), (size_t)maxLength - 1);
        memcpy(infoLog, log.data(), n);
        infoLog[n] = 0;
    }
    if (length)
        *length = n;
}

GLint GL_STDCALL rec_glGetUniformLocationARB(GLhandleARB programObj, const GLcharARB *name) {
    FUNCTION_INDEX(glGetUniformLocationARB);
    if (GLCall *c = recordCall(index)) {
        c->args = {(double)programObj};
        if (name)
            c->strings.push_back(name);
    }
    if (forwarding(index))
        return real<GLint(GL_STDCALL *)(GLhandleARB, const GLcharARB *)>(index)(programObj, name);
    // The lookup goes by name alone, so all programs share one location per name. Unscripted names
    // give -1, OpenGL's answer for a uniform that is not active.
    auto it = recorder().uniformLocations.find(name ? name : "");
    return it == recorder().uniformLocations.end() ? -1 : it->second;
}

GLint GL_STDCALL rec_glGetAttribLocationARB(GLhandleARB programObj, const GLcharARB *name) {
    FUNCTION_INDEX(glGetAttribLocationARB);
    if (GLCall *c = recordCall(index)) {
        c->args = {(double)programObj};
        if (name)
            c->strings.push_back(name);
    }
    if (forwarding(index))
        return real<GLint(GL_STDCALL *)(GLhandleARB, const GLcharARB *)>(index)(programObj, name);
    // Attributes have a table of their own, so a name may have different locations as uniform and
    // as attribute.
    auto it = recorder().attribLocations.find(name ? name : "");
    return it == recorder().attribLocations.end() ? -1 : it->second;
}

void GL_STDCALL rec_glGetTexParameteriv(GLenum target, GLenum pname, GLint *params) {
    FUNCTION_INDEX(glGetTexParameteriv);
    if (GLCall *c = recordCall(index))
        c->args = {(double)target, (double)pname};
    if (forwarding(index))
        return real<void(GL_STDCALL *)(GLenum, GLenum, GLint *)>(index)(target, pname, params);
    // The key is target and parameter. The bound texture plays no part, so all textures of a
    // target give the same answer.
    auto it = recorder().texParameters.find({target, pname});
    if (params)
        *params = it == recorder().texParameters.end() ? 0 : it->second;
}

void GL_STDCALL rec_glGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname,
                                             GLint *params) {
    FUNCTION_INDEX(glGetTexLevelParameteriv);
    if (GLCall *c = recordCall(index))
        c->args = {(double)target, (double)level, (double)pname};
    if (forwarding(index))
        return real<void(GL_STDCALL *)(GLenum, GLint, GLenum, GLint *)>(index)(target, level, pname,
                                                                               params);
    // Here the key is level and parameter; the target is recorded but does not affect the answer.
    auto it = recorder().texLevelParameters.find({level, pname});
    if (params)
        *params = it == recorder().texLevelParameters.end() ? 0 : it->second;
}

void GL_STDCALL rec_glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                                 GLenum type, GLvoid *pixels) {
    FUNCTION_INDEX(glReadPixels);
    if (GLCall *c = recordCall(index))
        c->args = {(double)x,
                   (double)y,
                   (double)width,
                   (double)height,
                   (double)format,
                   (double)type,
                   (double)(uintptr_t)pixels};
    if (forwarding(index))
        return real<void(GL_STDCALL *)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid *)>(
            index)(x, y, width, height, format, type, pixels);
    // Only the formats the project reads back: 1 byte per channel, packed rows.
    int channels = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 1;
    // Widening width first makes the whole product size_t. A 5 by 2 read of GL_RGB fills 30 bytes,
    // 15 a row with no padding, whatever the pack alignment. A null buffer or an empty area writes
    // nothing.
    if (pixels && width > 0 && height > 0)
        memset(pixels, recorder().readPixelsFill, (size_t)width * height * channels);
}
