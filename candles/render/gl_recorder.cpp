// The recorder's state and its install, the recording stub of every entry
// point of candles/render/gl_entry_points.def (expanded from the list at compile
// time), and the stubs that answer queries: name generation, object
// tracking, scripted limits, strings and locations.
#include <candles/render/gl_recorder.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace candles {

namespace {

// One index per entry point, in the order of the list.
enum GLFunction : int {
// Core and extension entries each become one enumerator, counted from 0. The name, pointer and
// stub tables expand the same list in the same way, so one index means the same function in all of
// them.
#define GL_CORE(ret, name, params) IDX_##name,
#define GL_EXTENSION(group, ret, name, params) IDX_##name,
#include <candles/render/gl_entry_points.def>
    functionCount
};

// These are string literals, so the pointer that recordCall puts in GLCall::name stays valid for
// the whole run.
const char *const functionNames[] = {
#define GL_CORE(ret, name, params) #name,
#define GL_EXTENSION(group, ret, name, params) #name,
#include <candles/render/gl_entry_points.def>
};

// Holds the addresses of the global pointer variables, not their values, so that install and
// remove can both read and replace what callers call through.
void **const functionPointers[] = {
#define GL_CORE(ret, name, params) reinterpret_cast<void **>(&name),
#define GL_EXTENSION(group, ret, name, params) reinterpret_cast<void **>(&name),
#include <candles/render/gl_entry_points.def>
};

// Not owned: the recorder must outlive its installation. A non-null value also means that saved
// already holds the pointers from before the stubs.
GLRecorder *active = nullptr;
bool passing = false;
// The global pointers as they stood before the first install, kept until removeGLRecorder puts
// them back.
std::vector<void *> saved;
// Driver entry points the stubs forward to; all null unless passing through.
void *realFunctions[functionCount] = {};

// Also false in pass-through mode when the saved pointer was null, in which case the stub falls
// back to its scripted answer.
bool forwarding(int index) { return passing && realFunctions[index]; }

// The installed recorder, or an idle one for stubs reached without install.
GLRecorder &recorder() {
    // Stubs can be reached through glRecorderProcAddress with nothing installed. This instance
    // then supplies answers and name counters, and it keeps its state between calls.
    static GLRecorder idle;
    return active ? *active : idle;
}

// F must be the pointer type of the function at index, and forwarding(index) must have been true,
// as nothing here checks for null.
template <typename F> F real(int index) { return reinterpret_cast<F>(realFunctions[index]); }

// Gives -1 for a name outside the list. name must not be null, since it is turned into a
// std::string key.
int indexOf(const char *name) {
    static std::map<std::string, int> byName;
    // The map is filled on the first lookup and reused afterwards.
    if (byName.empty()) {
        for (int i = 0; i < functionCount; i++)
            byName[functionNames[i]] = i;
    }
    auto it = byName.find(name);
    return it == byName.end() ? -1 : it->second;
}

// Whole numbers print without a decimal point, so 5.0 gives "5". Others get six significant
// digits, which hides float rounding: 0.1f widened to double still gives "0.1".
std::string formatNumber(double v) {
    char buf[64];
    if (v == (double)(long long)v)
        snprintf(buf, sizeof buf, "%lld", (long long)v);
    else
        snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Counts the call; returns the record to fill, or null when only counting.
GLCall *recordCall(int function) {
    // Without an installed recorder nothing is counted, not even in the idle one; the stub still
    // answers.
    if (!active)
        return nullptr;
    // Counting comes before the recordCalls test, so the totals keep growing while the detailed
    // records are switched off.
    active->totalCalls++;
    active->callCounts[function]++;
    if (!active->recordCalls)
        return nullptr;
    // The returned pointer refers to an element of calls, so a stub must finish with it before
    // another call is recorded or the list is cleared.
    active->calls.push_back(GLCall());
    GLCall &c = active->calls.back();
    c.function = function;
    c.name = functionNames[function];
    return &c;
}

// Arguments as recorded: numbers as they are, pointers and handles as addresses.
template <typename T> double argValue(T v) {
    // The branch is chosen at compile time because a pointer cannot be cast straight to double. A
    // double holds integers exactly up to 2^53, so larger addresses would be rounded.
    if constexpr (std::is_pointer_v<T>)
        return (double)(uintptr_t)v;
    else
        return (double)v;
}

// Returning null for non-pointers lets Stub put all its arguments in one array and pick the float
// pointer by position.
template <typename T> const void *argPointer(T v) {
    if constexpr (std::is_pointer_v<T>)
        return v;
    else
        return nullptr;
}

// String arguments (attribute names) are kept; output buffers are not.
void keepString(GLCall *c, const char *s) {
    // A null string adds nothing, so strings can hold fewer entries than the call had string
    // arguments.
    if (s)
        c->strings.push_back(s);
}
// Takes all other types, char * included: the template matches that exactly, while the overload
// above would have to add const. That is how output buffers are kept from being read as text.
template <typename T> void keepString(GLCall *, T) {}

// Calls whose float array is kept in GLCall::values: the argument holding
// it, the floats per element and the argument counting the elements (-1
// for one element).
struct FloatArray {
    // pointerArg and countArg are zero-based positions in the entry point's parameter list.
    int function, pointerArg, perElement, countArg;
};
// For glUniform3fvARB(location, count, value) the row 2, 3, 1 reads from argument 2, three floats
// for each of the count in argument 1: a count of 2 keeps 6 floats. The matrix uniforms have their
// pointer at 3 because the transpose flag sits before it.
constexpr FloatArray floatArrays[] = {
    {IDX_glLoadMatrixf, 0, 16, -1},        {IDX_glMultMatrixf, 0, 16, -1},
    {IDX_glMultiTexCoord2fvARB, 1, 2, -1}, {IDX_glUniform1fvARB, 2, 1, 1},
    {IDX_glUniform2fvARB, 2, 2, 1},        {IDX_glUniform3fvARB, 2, 3, 1},
    {IDX_glUniform4fvARB, 2, 4, 1},        {IDX_glUniformMatrix2fvARB, 3, 4, 1},
    {IDX_glUniformMatrix3fvARB, 3, 9, 1},  {IDX_glUniformMatrix4fvARB, 3, 16, 1},
};

// Runs at compile time, so the stub of a function missing from the table carries no array code; -1
// marks that case.
constexpr int floatArrayOf(int function) {
    for (size_t i = 0; i < sizeof floatArrays / sizeof floatArrays[0]; i++)
        if (floatArrays[i].function == function)
            return int(i);
    return -1;
}

// The stub of every entry point not answered by hand below: records the
// call, then forwards it to the driver when passing through.
template <int Index, typename R, typename... A> struct Stub {
    // A static member has a plain function address, and with GL_STDCALL it can stand in for the
    // driver's function.
    static R GL_STDCALL call(A... a) {
        if (GLCall *c = recordCall(Index)) {
            // The arguments are stored first because the element count is read back from them
            // below.
            c->args = {argValue(a)...};
            (keepString(c, a), ...);
            // It has to be if constexpr: for an unlisted function the constant below would index
            // the table with -1 and fail to compile.
            if constexpr (floatArrayOf(Index) >= 0) {
                constexpr FloatArray f = floatArrays[floatArrayOf(Index)];
                const void *pointers[] = {argPointer(a)...};
                const GLfloat *v = static_cast<const GLfloat *>(pointers[f.pointerArg]);
                long n = f.perElement;
                // A zero or negative count gives n = 0 and keeps no floats. glUniform4fvARB with a
                // count of 3 gives 4 * 3 = 12.
                if (f.countArg >= 0)
                    n *= c->args[f.countArg] > 0 ? (long)c->args[f.countArg] : 0;
                if (v)
                    c->values.assign(v, v + n);
            }
        }
        // Needs no test of passing, because installGLRecorder leaves these pointers null unless it
        // passes calls through.
        if (realFunctions[Index])
            return reinterpret_cast<R(GL_STDCALL *)(A...)>(realFunctions[Index])(a...);
        // Gives zero or null for a value type and is also valid when R is void.
        return R();
    }
};

// The argument serves only to deduce R and A from the entry point's type; its value is not used,
// so a null pointer will do.
template <int Index, typename R, typename... A> void *stubOf(R(GL_STDCALL *)(A...)) {
    return reinterpret_cast<void *>(&Stub<Index, R, A...>::call);
}

// next is the recorder's counter, taken by reference: with next at 5 and n at 3 the names are 5, 6
// and 7, and next ends at 8. Deleted names are not handed out again. Null names or an n of 0 or
// less uses up nothing.
void genNames(GLCall *c, GLsizei n, GLuint *names, GLuint &next, std::set<GLuint> &live) {
    for (GLsizei i = 0; names && i < n; i++) {
        names[i] = next++;
        live.insert(names[i]);
    }
    if (c && names && n > 0)
        for (GLsizei i = 0; i < n; i++)
            c->values.push_back((float)names[i]);
}

// Zero, unknown and repeated names are harmless to the set but still appear in the recorded
// values.
void deleteNames(GLCall *c, GLsizei n, const GLuint *names, std::set<GLuint> &live) {
    for (GLsizei i = 0; names && i < n; i++) {
        live.erase(names[i]);
        if (c)
            c->values.push_back((float)names[i]);
    }
}

// Stubs that answer by hand: each records like the generic one, then either
// forwards to the driver or answers from the recorder's scripts.

void GL_STDCALL rec_glGetIntegerv(GLenum pname, GLint *params) {
    constexpr int index = IDX_glGetIntegerv;
    if (GLCall *c = recordCall(index))
        c->args = {(double)pname};
    if (forwarding(index))
        return real<decltype(glGetIntegerv)>(index)(pname, params);
    if (!params)
        return;
    // A scripted entry writes as many integers as it holds, so four values for a viewport query
    // need room for four in params. An unscripted pname writes a single 0.
    auto it = recorder().integers.find(pname);
    if (it == recorder().integers.end())
        *params = 0;
    else
        for (size_t i = 0; i < it->second.size(); i++)
            params[i] = it->second[i];
}

const GLubyte *GL_STDCALL rec_glGetString(GLenum name) {
    constexpr int index = IDX_glGetString;
    if (GLCall *c = recordCall(index))
        c->args = {(double)name};
    if (forwarding(index))
        return real<decltype(glGetString)>(index)(name);
    // The returned text belongs to the glStrings entry and is valid only while that entry is
    // unchanged. An unscripted name gives null.
    auto it = recorder().glStrings.find(name);
    return it == recorder().glStrings.end() ? nullptr
                                            : reinterpret_cast<const GLubyte *>(it->second.c_str());
}

GLenum GL_STDCALL rec_glGetError(void) {
    constexpr int index = IDX_glGetError;
    recordCall(index);
    if (forwarding(index))
        return real<decltype(glGetError)>(index)();
    // Reading clears the error, as in OpenGL, so a scripted error is reported once and a loop that
    // drains errors comes to an end.
    GLenum e = recorder().error;
    recorder().error = 0;
    return e;
}

// When forwarding, the driver picks the names and the recorder's counter stays put, but the names
// still enter the live set, so liveObjectCount works in both modes. The next and live parameters
// are names of GLRecorder members.
#define GEN_STUB(fn, next, live)                                                                   \
    void GL_STDCALL rec_##fn(GLsizei n, GLuint *names) {                                           \
        constexpr int index = IDX_##fn;                                                            \
        GLCall *c = recordCall(index);                                                             \
        if (c)                                                                                     \
            c->args = {(double)n, (double)(uintptr_t)names};                                       \
        if (forwarding(index)) {                                                                   \
            real<decltype(fn)>(index)(n, names);                                                   \
            for (GLsizei i = 0; names && i < n; i++) {                                             \
                recorder().live.insert(names[i]);                                                  \
                if (c)                                                                             \
                    c->values.push_back((float)names[i]);                                          \
            }                                                                                      \
            return;                                                                                \
        }                                                                                          \
        genNames(c, n, names, recorder().next, recorder().live);                                   \
    }

// The live set is updated whether or not the call is forwarded, and the names are recorded before
// the driver sees them.
#define DELETE_STUB(fn, live)                                                                      \
    void GL_STDCALL rec_##fn(GLsizei n, const GLuint *names) {                                     \
        constexpr int index = IDX_##fn;                                                            \
        GLCall *c = recordCall(index);                                                             \
        if (c)                                                                                     \
            c->args = {(double)n, (double)(uintptr_t)names};                                       \
        deleteNames(c, n, names, recorder().live);                                                 \
        if (forwarding(index))                                                                     \
            real<decltype(fn)>(index)(n, names);                                                   \
    }

// A scripted name counts as live as soon as it is generated, whereas OpenGL itself reports it only
// after the first bind. When forwarding, the driver's answer is used and the live set is not
// consulted.
#define IS_STUB(fn, live)                                                                          \
    GLboolean GL_STDCALL rec_##fn(GLuint name) {                                                   \
        constexpr int index = IDX_##fn;                                                            \
        if (GLCall *c = recordCall(index))                                                         \
            c->args = {(double)name};                                                              \
        if (forwarding(index))                                                                     \
            return real<decltype(fn)>(index)(name);                                                \
        return recorder().live.count(name) ? 1 : 0;                                                \
    }

// Each kind has its own counter and live set, so a texture and a buffer can carry the same number.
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
    constexpr int index = IDX_glCheckFramebufferStatusEXT;
    if (GLCall *c = recordCall(index))
        c->args = {(double)target};
    if (forwarding(index))
        return real<decltype(glCheckFramebufferStatusEXT)>(index)(target);
    // One scripted status answers for any target and stays until it is changed.
    return recorder().framebufferStatus;
}

// A created program or shader object: live until deleted, its handle
// recorded as the call's value.
GLhandleARB trackObject(GLCall *c, GLhandleARB h) {
    // A handle of 0 means that creation failed: it is not tracked, though it is still recorded as
    // the result.
    if (h)
        recorder().liveObjects.insert(h);
    if (c)
        c->values.push_back((float)h);
    return h;
}

GLhandleARB GL_STDCALL rec_glCreateProgramObjectARB(void) {
    constexpr int index = IDX_glCreateProgramObjectARB;
    GLCall *c = recordCall(index);
    // nextObject advances only when the driver is not asked. Programs and shaders share this
    // counter and one live set because glDeleteObjectARB deletes both by handle alone.
    return trackObject(c, forwarding(index) ? real<decltype(glCreateProgramObjectARB)>(index)()
                                            : recorder().nextObject++);
}

GLhandleARB GL_STDCALL rec_glCreateShaderObjectARB(GLenum shaderType) {
    constexpr int index = IDX_glCreateShaderObjectARB;
    GLCall *c = recordCall(index);
    if (c)
        c->args = {(double)shaderType};
    return trackObject(c, forwarding(index)
                              ? real<decltype(glCreateShaderObjectARB)>(index)(shaderType)
                              : recorder().nextObject++);
}

void GL_STDCALL rec_glDeleteObjectARB(GLhandleARB obj) {
    constexpr int index = IDX_glDeleteObjectARB;
    if (GLCall *c = recordCall(index))
        c->args = {(double)obj};
    // The handle leaves the set at once, even where a driver would keep an attached shader alive
    // until it is detached.
    recorder().liveObjects.erase(obj);
    if (forwarding(index))
        real<decltype(glDeleteObjectARB)>(index)(obj);
}

void GL_STDCALL rec_glShaderSourceARB(GLhandleARB shaderObj, GLsizei count,
                                      const GLcharARB **string, const GLint *length) {
    constexpr int index = IDX_glShaderSourceARB;
    if (GLCall *c = recordCall(index)) {
        c->args = {(double)shaderObj, (double)count, (double)(uintptr_t)string,
                   (double)(uintptr_t)length};
        // Each source string yields one entry. A null string becomes an empty entry to keep
        // positions aligned, a non-negative length takes exactly that many characters, and
        // otherwise the text runs to its terminator. Lengths 3 and -1 for "abcdef" and "xy" record
        // "abc" and "xy".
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
        real<decltype(glShaderSourceARB)>(index)(shaderObj, count, string, length);
}

void GL_STDCALL rec_glGetObjectParameterivARB(GLhandleARB obj, GLenum pname, GLint *params) {
    constexpr int index = IDX_glGetObjectParameterivARB;
    if (GLCall *c = recordCall(index))
        c->args = {(double)obj, (double)pname};
    if (forwarding(index))
        return real<decltype(glGetObjectParameterivARB)>(index)(obj, pname, params);
    if (!params)
        return;
    // The answer for this very object comes first, then the default for pname, and finally 1,
    // which makes compile and link status read as success without any script.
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
    constexpr int index = IDX_glGetInfoLogARB;
    if (GLCall *c = recordCall(index))
        c->args = {(double)obj, (double)maxLength};
    if (forwarding(index))
        return real<decltype(glGetInfoLogARB)>(index)(obj, maxLength, length, infoLog);
    auto it = recorder().infoLogs.find(obj);
    std::string log = it == recorder().infoLogs.end() ? std::string() : it->second;
    GLsizei n = 0;
    if (infoLog && maxLength > 0) {
        // One byte is held back for the terminator: "error" with maxLength 4 is cut to "err", and
        // n is 3. The reported length leaves the terminator out, and stays 0 when there is no
        // buffer.
        n = (GLsizei)std::min<size_t>(log.size(), (size_t)maxLength - 1);
        memcpy(infoLog, log.data(), n);
        infoLog[n] = 0;
    }
    if (length)
        *length = n;
}

// Uniform and attribute lookups: recorded with the name, answered from the
// scripted table (-1 for a name it lacks) unless the call is forwarded.
template <typename Fn>
GLint recordLocation(int index, GLhandleARB programObj, const GLcharARB *name,
                     const std::map<std::string, GLint> &answers) {
    if (GLCall *c = recordCall(index)) {
        c->args = {(double)programObj};
        if (name)
            c->strings.push_back(name);
    }
    if (forwarding(index))
        return real<Fn>(index)(programObj, name);
    // The program takes no part in the lookup, so a name has the same scripted location in every
    // program.
    auto it = answers.find(name ? name : "");
    return it == answers.end() ? -1 : it->second;
}

GLint GL_STDCALL rec_glGetUniformLocationARB(GLhandleARB programObj, const GLcharARB *name) {
    return recordLocation<decltype(glGetUniformLocationARB)>(
        IDX_glGetUniformLocationARB, programObj, name, recorder().uniformLocations);
}

GLint GL_STDCALL rec_glGetAttribLocationARB(GLhandleARB programObj, const GLcharARB *name) {
    return recordLocation<decltype(glGetAttribLocationARB)>(IDX_glGetAttribLocationARB, programObj,
                                                            name, recorder().attribLocations);
}

void GL_STDCALL rec_glGetTexParameteriv(GLenum target, GLenum pname, GLint *params) {
    constexpr int index = IDX_glGetTexParameteriv;
    if (GLCall *c = recordCall(index))
        c->args = {(double)target, (double)pname};
    if (forwarding(index))
        return real<decltype(glGetTexParameteriv)>(index)(target, pname, params);
    // Keyed by target and parameter, not by the bound texture: binding another texture does not
    // change the answer.
    auto it = recorder().texParameters.find({target, pname});
    if (params)
        *params = it == recorder().texParameters.end() ? 0 : it->second;
}

void GL_STDCALL rec_glGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname,
                                             GLint *params) {
    constexpr int index = IDX_glGetTexLevelParameteriv;
    if (GLCall *c = recordCall(index))
        c->args = {(double)target, (double)level, (double)pname};
    if (forwarding(index))
        return real<decltype(glGetTexLevelParameteriv)>(index)(target, level, pname, params);
    // target is recorded but is not part of the key, so all faces of a cube map give the same
    // answer for a level.
    auto it = recorder().texLevelParameters.find({level, pname});
    if (params)
        *params = it == recorder().texLevelParameters.end() ? 0 : it->second;
}

void GL_STDCALL rec_glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                                 GLenum type, GLvoid *pixels) {
    constexpr int index = IDX_glReadPixels;
    if (GLCall *c = recordCall(index))
        c->args = {(double)x,
                   (double)y,
                   (double)width,
                   (double)height,
                   (double)format,
                   (double)type,
                   (double)(uintptr_t)pixels};
    if (forwarding(index))
        return real<decltype(glReadPixels)>(index)(x, y, width, height, format, type, pixels);
    // Only the formats the project reads back: 1 byte per channel, packed rows.
    int channels = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : 1;
    // A 2 by 2 read as GL_RGB fills 2 * 2 * 3 = 12 bytes. type and the pack alignment are ignored,
    // and the first cast makes the product a size_t so that it is not computed in int.
    if (pixels && width > 0 && height > 0)
        memset(pixels, recorder().readPixelsFill, (size_t)width * height * channels);
}

// Every entry point's stub, by index: the generic one, or the one above.
void *const *stubs() {
    // Starts with the generic stub in every slot; the entry points are passed only for their
    // types.
    static void *table[functionCount] = {
#define GL_CORE(ret, name, params) stubOf<IDX_##name>(name),
#define GL_EXTENSION(group, ret, name, params) stubOf<IDX_##name>(name),
#include <candles/render/gl_entry_points.def>
    };
    // A static initialiser runs once, on the first call. It must stay below the table, whose own
    // initialiser would otherwise overwrite these slots with the generic stubs.
    static const bool answered = [] {
// The explicit type makes a stub that does not match its entry point fail to compile.
#define ANSWER(fn) table[IDX_##fn] = reinterpret_cast<void *>(static_cast<decltype(fn)>(&rec_##fn))
        // A hand-written stub takes effect only through a line here. Without one, the generic stub
        // would leave output parameters unwritten when not forwarding.
        ANSWER(glGetIntegerv);
        ANSWER(glGetString);
        ANSWER(glGetError);
        ANSWER(glGenTextures);
        ANSWER(glDeleteTextures);
        ANSWER(glIsTexture);
        ANSWER(glGenFramebuffersEXT);
        ANSWER(glDeleteFramebuffersEXT);
        ANSWER(glIsFramebufferEXT);
        ANSWER(glGenRenderbuffersEXT);
        ANSWER(glDeleteRenderbuffersEXT);
        ANSWER(glIsRenderbufferEXT);
        ANSWER(glGenBuffersARB);
        ANSWER(glDeleteBuffersARB);
        ANSWER(glIsBufferARB);
        ANSWER(glCheckFramebufferStatusEXT);
        ANSWER(glCreateProgramObjectARB);
        ANSWER(glCreateShaderObjectARB);
        ANSWER(glDeleteObjectARB);
        ANSWER(glShaderSourceARB);
        ANSWER(glGetObjectParameterivARB);
        ANSWER(glGetInfoLogARB);
        ANSWER(glGetUniformLocationARB);
        ANSWER(glGetAttribLocationARB);
        ANSWER(glGetTexParameteriv);
        ANSWER(glGetTexLevelParameteriv);
        ANSWER(glReadPixels);
#undef ANSWER
        return true;
    }();
    (void)answered;
    return table;
}

} // namespace

// Shows args alone, as in "glViewport(0, 0, 640, 480)"; strings and values are left out. Some
// hand-written stubs omit output pointers, so glGetIntegerv prints just its pname.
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

// Goes through GLCall::text so that expected and recorded calls are formatted alike.
std::string glCallText(const char *name, std::initializer_list<double> args) {
    GLCall c;
    c.name = name;
    c.args = args;
    return c.text();
}

// Sized up front because recordCall indexes callCounts without a check.
GLRecorder::GLRecorder() : callCounts(functionCount, 0) {}

// Only the records and counts are reset. Scripts, live sets and name counters stay, so objects
// created before a clear still count as live.
void GLRecorder::clear() {
    calls.clear();
    totalCalls = 0;
    callCounts.assign(functionCount, 0);
}

// An unknown name gives 0, just like a function that was not called. Unlike trace and find, this
// also works while recordCalls is off.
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

std::vector<std::string> GLRecorder::trace(const char *functionName) const {
    std::vector<std::string> out;
    for (const GLCall &c : calls)
        if (c.is(functionName))
            out.push_back(c.text());
    return out;
}

// occurrence is zero-based, so 1 asks for the second match. The decrement runs only when the name
// matches, and null means there were too few. The result points into calls, so clear invalidates
// it.
const GLCall *GLRecorder::find(const char *functionName, size_t occurrence) const {
    for (const GLCall &c : calls)
        if (c.is(functionName) && occurrence-- == 0)
            return &c;
    return nullptr;
}

// Covers objects made through the stubs and not yet deleted, so comparing it before and after some
// work shows what was left behind.
uint64_t GLRecorder::liveObjectCount() const {
    return liveTextures.size() + liveFramebuffers.size() + liveRenderbuffers.size() +
           liveBuffers.size() + liveObjects.size();
}

void installGLRecorder(GLRecorder &recorder, bool passThrough) {
    // Pointers are saved only when no recorder is installed. On a second install they already hold
    // stubs, and saving those would make a pass-through stub forward to itself without end.
    if (!active) {
        saved.assign(functionCount, nullptr);
        for (int i = 0; i < functionCount; i++)
            saved[i] = *functionPointers[i];
    }
    active = &recorder;
    passing = passThrough;
    // Each pointer gets a stub, even one that was null before. For pass-through the driver's
    // pointers must be loaded before the first install, as saved is what the stubs forward to.
    for (int i = 0; i < functionCount; i++) {
        realFunctions[i] = passThrough ? saved[i] : nullptr;
        *functionPointers[i] = stubs()[i];
    }
}

void removeGLRecorder() {
    // Makes a repeated remove harmless and keeps saved from being used before an install has
    // filled it.
    if (!active)
        return;
    for (int i = 0; i < functionCount; i++) {
        *functionPointers[i] = saved[i];
        // Cleared so that a stub whose address is still held somewhere no longer reaches the
        // driver.
        realFunctions[i] = nullptr;
    }
    active = nullptr;
    passing = false;
}

// Works without an installed recorder; a name outside the list gives null, as a loader does for a
// missing function.
void *glRecorderProcAddress(const char *name) {
    int i = indexOf(name);
    return i < 0 ? nullptr : stubs()[i];
}

// The index matches GLCall::function and the positions in callCounts, with -1 for an unknown name.
int glRecorderFunctionIndex(const char *name) { return indexOf(name); }

} // namespace candles
