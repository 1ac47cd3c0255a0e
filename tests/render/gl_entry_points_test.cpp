// Keeps candles/render/gl_entry_points.def in step with the code and with OpenGL:
// every gl* function the sources call is in the list, and the core entries
// are OpenGL 1.1 exactly, as the system's gl.h declares it, with all of its
// constants in candles/render/gl_api.h. The sources are read from the tree at run
// time, so the check sees tests, benchmarks and fuzzers as well as the
// libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::set<std::string> &listedNames() {
    static const std::set<std::string> names = {
#define GL_CORE(ret, name, params) #name,
#define GL_EXTENSION(group, ret, name, params) #name,
#include "candles/render/gl_entry_points.def"
    };
    return names;
}

const std::vector<std::string> &coreNames() {
    static const std::vector<std::string> names = {
#define GL_CORE(ret, name, params) #name,
#include "candles/render/gl_entry_points.def"
    };
    return names;
}

// The source with comments and string and character literals blanked out
// (newlines kept, so line numbers hold).
std::string codeOnly(const std::string &s) {
    std::string out = s;
    size_t i = 0;
    auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < out.size(); k++)
            if (out[k] != '\n')
                out[k] = ' ';
    };
    while (i < s.size()) {
        if (s.compare(i, 2, "//") == 0) {
            size_t end = s.find('\n', i);
            end = end == std::string::npos ? s.size() : end;
            blank(i, end);
            i = end;
        } else if (s.compare(i, 2, "/*") == 0) {
            size_t end = s.find("*/", i + 2);
            end = end == std::string::npos ? s.size() : end + 2;
            blank(i, end);
            i = end;
        } else if (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"' &&
                   (i == 0 || !(isalnum((unsigned char)s[i - 1]) || s[i - 1] == '_') ||
                    s[i - 1] == '8' || s[i - 1] == 'u' || s[i - 1] == 'U' || s[i - 1] == 'L')) {
            size_t open = s.find('(', i + 2);
            if (open == std::string::npos)
                return out;
            std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            size_t end = s.find(close, open);
            end = end == std::string::npos ? s.size() : end + close.size();
            blank(i, end);
            i = end;
        } else if (s[i] == '"' || s[i] == '\'') {
            // A digit separator (1'000) is not a character literal.
            if (s[i] == '\'' && i > 0 && isxdigit((unsigned char)s[i - 1])) {
                i++;
                continue;
            }
            size_t end = i + 1;
            while (end < s.size() && s[end] != s[i] && s[end] != '\n')
                end += s[end] == '\\' ? 2 : 1;
            blank(i, end + 1);
            i = end + 1;
        } else {
            i++;
        }
    }
    return out;
}

bool isIdentifierChar(char c) { return isalnum((unsigned char)c) || c == '_'; }

struct Occurrence {
    std::string name;
    int line;
    bool declaration; // the project's own function of that name, declared or defined here
};

// Every gl*/wgl* name followed by "(": calls, and the declarations of
// functions of the project's own that happen to start with gl. Member calls
// (a.glX(), a->glX(), A::glX()) are neither.
std::vector<Occurrence> scanCalls(const std::string &source) {
    static const std::set<std::string> keywords = {"return", "else", "do", "case", "throw"};
    const std::string code = codeOnly(source);
    std::vector<Occurrence> found;
    int line = 1;
    for (size_t i = 0; i < code.size(); i++) {
        if (code[i] == '\n')
            line++;
        if (!isIdentifierChar(code[i]) || (i > 0 && isIdentifierChar(code[i - 1])))
            continue;
        size_t end = i;
        while (end < code.size() && isIdentifierChar(code[end]))
            end++;
        std::string name = code.substr(i, end - i);
        size_t prefix = name.compare(0, 2, "gl") == 0 ? 2 : name.compare(0, 3, "wgl") == 0 ? 3 : 0;
        bool glName = prefix && name.size() > prefix && isupper((unsigned char)name[prefix]);
        size_t next = code.find_first_not_of(" \t\r\n", end);
        if (!glName || next == std::string::npos || code[next] != '(') {
            i = end - 1;
            continue;
        }
        size_t before = code.find_last_not_of(" \t\r\n", i == 0 ? 0 : i - 1);
        bool member = false, declaration = false;
        if (i > 0 && before != std::string::npos) {
            char p = code[before];
            member = p == '.' || (p == '>' && before > 0 && code[before - 1] == '-') ||
                     (p == ':' && before > 0 && code[before - 1] == ':' && before > 1 &&
                      isIdentifierChar(code[before - 2]));
            size_t typeEnd = before;
            while (typeEnd > 0 && (code[typeEnd] == '*' || code[typeEnd] == '&' ||
                                   code[typeEnd] == ' ' || code[typeEnd] == '\t'))
                typeEnd--;
            // A template return type (std::vector<int> glNames()) ends in '>'.
            if (!member && p == '>')
                declaration = true;
            else if (!member && isIdentifierChar(code[typeEnd])) {
                size_t typeStart = typeEnd;
                while (typeStart > 0 && isIdentifierChar(code[typeStart - 1]))
                    typeStart--;
                declaration = !keywords.count(code.substr(typeStart, typeEnd - typeStart + 1));
            }
        }
        if (!member)
            found.push_back({name, line, declaration});
        i = end - 1;
    }
    return found;
}

TEST(GLEntryPointScan, FindsCallsOutsideCommentsAndStrings) {
    struct Case {
        const char *source;
        std::vector<std::string> calls; // name, or "decl:name" for a declaration
    };
    const Case cases[] = {
        {"glEnable(GL_BLEND);\n  if (x) glDisable (GL_BLEND);", {"glEnable", "glDisable"}},
        {"return glGetError();\nelse glFinish();", {"glGetError", "glFinish"}},
        {"x = a.glTexture(1) + b->glCount() + A::glIndex(2) + ::glClear(0);", {"glClear"}},
        {"// glBegin(GL_QUADS);\n/* glEnd(); */ \"glVertex2f(1, 2)\" 'g'", {}},
        {"s = R\"x(glColor3f(1, 1, 1) )\" )x\"; glColor4f(1, 1, 1, 1);", {"glColor4f"}},
        {"glGlobal; f(glPointer); int n = 1'000; glScissor(0, 0, n, n);", {"glScissor"}},
        {"std::string glCallText(const char *n);\nvoid *glLookup(int);\nint **glTwo();\n"
         "std::vector<int> glNames();",
         {"decl:glCallText", "decl:glLookup", "decl:glTwo", "decl:glNames"}},
        {"wglSwapIntervalEXT(1); glx(); gl_thing(); glXQuery();",
         {"wglSwapIntervalEXT", "glXQuery"}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> got;
        for (const Occurrence &o : scanCalls(c.source))
            got.push_back(o.declaration ? "decl:" + o.name : o.name);
        EXPECT_EQ(got, c.calls) << c.source;
    }
}

struct SourceFile {
    std::string path; // relative to the tree
    std::string text;
};

// The C++ sources of the tree, skipping hidden folders and build trees.
std::vector<SourceFile> treeSources(const fs::path &root) {
    static const std::set<std::string> extensions = {".cpp", ".cc", ".h", ".hpp", ".inl"};
    std::vector<SourceFile> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path &p = it->path();
        if (it->is_directory()) {
            if (p.filename().string()[0] == '.' || fs::exists(p / "CMakeCache.txt"))
                it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !extensions.count(p.extension().string()))
            continue;
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files.push_back({fs::relative(p, root).generic_string(), text.str()});
    }
    return files;
}

TEST(GLEntryPointList, MatchesTheCallsInTheTree) {
    const fs::path root = CANDLES_SOURCE_DIR;
    ASSERT_TRUE(fs::exists(root / "candles" / "render" / "gl_entry_points.def")) << root;
    std::vector<SourceFile> files = treeSources(root);
    ASSERT_GT(files.size(), 50u) << "the source tree was not found under " << root;

    std::set<std::string> own; // the project's own functions named gl*
    for (const SourceFile &f : files)
        for (const Occurrence &o : scanCalls(f.text))
            if (o.declaration)
                own.insert(o.name);

    // A file on <windows.h> calls WGL's own functions (wglCreateContext,
    // wglGetProcAddress) as opengl32 exports; it never sees the list's pointers.
    std::map<std::string, std::string> called; // name -> first place it is called
    for (const SourceFile &f : files) {
        if (f.text.find("#include <windows.h>") != std::string::npos)
            continue;
        for (const Occurrence &o : scanCalls(f.text))
            if (!o.declaration && !own.count(o.name))
                called.emplace(o.name, f.path + ":" + std::to_string(o.line));
    }

    for (const auto &c : called)
        EXPECT_TRUE(listedNames().count(c.first))
            << c.second << ": " << c.first
            << " is called but is not in candles/render/gl_entry_points.def; add its line there";
}

// The part of the system's gl.h that declares OpenGL 1.0 and 1.1: what
// comes before its OpenGL 1.2 section. Empty when there is no such header.
std::string systemGL11Header() {
    std::ifstream in(SYSTEM_GL_HEADER, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    size_t end = std::string::npos;
    for (const char *marker : {" * OpenGL 1.2\n", "#ifndef GL_VERSION_1_2\n"})
        end = std::min(end, s.find(marker));
    return end == std::string::npos ? std::string() : s.substr(0, end);
}

// Names declared as GLAPI ... glName( in that text.
std::set<std::string> prototypeNames(const std::string &header) {
    std::set<std::string> names;
    for (size_t at = header.find("GLAPI"); at != std::string::npos;
         at = header.find("GLAPI", at + 5)) {
        size_t open = header.find('(', at), semicolon = header.find(';', at);
        if (open == std::string::npos || open > semicolon)
            continue;
        size_t end = header.find_last_not_of(" \t\r\n", open - 1) + 1, start = end;
        while (start > at && isIdentifierChar(header[start - 1]))
            start--;
        if (header.compare(start, 2, "gl") == 0)
            names.insert(header.substr(start, end - start));
    }
    return names;
}

// name -> value of every "#define GL_NAME value" line, leaving out those
// between "#if defined(_WIN32)" and its "#else" (Windows' own spellings).
std::map<std::string, unsigned long> constantsOf(const std::string &text) {
    std::map<std::string, unsigned long> constants;
    std::istringstream lines(text);
    std::string line;
    bool windowsOnly = false;
    while (std::getline(lines, line)) {
        if (line == "#if defined(_WIN32)")
            windowsOnly = true;
        else if (windowsOnly && line == "#else")
            windowsOnly = false;
        std::istringstream words(line);
        std::string first, name, value;
        words >> first >> name >> value;
        if (first != "#define" || windowsOnly)
            continue;
        // Feature macros (GL_VERSION_1_1, GL_ARB_imaging) are not constants.
        if (name.compare(0, 3, "GL_") != 0 || value.empty() ||
            name.compare(0, 11, "GL_VERSION_") == 0 ||
            std::any_of(name.begin(), name.end(), [](char c) { return islower((unsigned char)c); }))
            continue;
        char *end = nullptr;
        unsigned long v = strtoul(value.c_str(), &end, 0);
        if (*end == '\0')
            constants[name] = v;
    }
    return constants;
}

TEST(GLEntryPointList, CoreIsAllOfOpenGL11OfTheSystemHeader) {
    const std::string header = systemGL11Header();
    if (header.empty())
        GTEST_SKIP() << SYSTEM_GL_HEADER << " is missing or has no OpenGL 1.2 section";
    const std::set<std::string> gl11 = prototypeNames(header);
    EXPECT_EQ(gl11.size(), 336u) << "OpenGL 1.0 and 1.1 have 336 functions";
    const std::set<std::string> core(coreNames().begin(), coreNames().end());
    EXPECT_EQ(core.size(), coreNames().size()) << "a core line is written twice";
    for (const std::string &name : gl11)
        EXPECT_TRUE(core.count(name)) << name << " of OpenGL 1.1 has no GL_CORE line";
    // opengl32.dll exports 1.1 and nothing later: a later function listed
    // as core would be looked up there and never found.
    for (const std::string &name : core)
        EXPECT_TRUE(gl11.count(name)) << name << " is not OpenGL 1.1; make it a GL_EXTENSION";
}

TEST(GLEntryPointList, ApiHeaderHasEveryOpenGL11ConstantWithItsValue) {
    const std::string header = systemGL11Header();
    if (header.empty())
        GTEST_SKIP() << SYSTEM_GL_HEADER << " is missing or has no OpenGL 1.2 section";
    std::ifstream in(fs::path(CANDLES_SOURCE_DIR) / "candles" / "render" / "gl_api.h",
                     std::ios::binary);
    std::ostringstream api;
    api << in.rdbuf();
    const auto ours = constantsOf(api.str());
    const auto theirs = constantsOf(header);
    EXPECT_GT(theirs.size(), 500u);
    for (const auto &c : theirs) {
        auto it = ours.find(c.first);
        if (it == ours.end())
            ADD_FAILURE() << c.first << " is missing from candles/render/gl_api.h";
        else
            EXPECT_EQ(it->second, c.second) << c.first;
    }
}

// gl.h defines each extension's name as a macro: gl_api.h sets aside the
// macro of every flag's name while it declares the flag, or a program that
// includes gl.h first would declare "extern bool 1;".
TEST(GLEntryPointList, EveryFlagNameIsSetAsideFromTheMacros) {
    std::ifstream in(fs::path(CANDLES_SOURCE_DIR) / "candles" / "render" / "gl_api.h",
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string api = text.str();
    const std::vector<std::string> flags = {
#define GL_FLAG(name) #name,
#include "candles/render/gl_entry_points.def"
    };
    EXPECT_GT(flags.size(), 50u);
    for (const std::string &f : flags)
        for (const std::string &line : {"#pragma push_macro(\"" + f + "\")\n", "#undef " + f + "\n",
                                        "#pragma pop_macro(\"" + f + "\")\n"})
            EXPECT_NE(api.find(line), std::string::npos) << "gl_api.h lacks: " << line;
}

} // namespace
