// Growable NUL-terminated byte string with its own small printf subset.
#pragma once

#include <cstddef>

namespace candles {

class String {
public:
    char *data;
    unsigned length;
    unsigned capacity; // bytes, terminator included; never 0

    String();
    String(const char *s);
    String(const char *s, unsigned n);
    String(const String &other);
    ~String();
    String &operator=(const String &other);

    void assign(const char *s, unsigned n);
    void assign(const char *s);
    void assign(const String &s);
    void append(const char *s, unsigned n);
    void append(const char *s);
    void append(const String &s);
    bool insert(unsigned pos, const char *s, unsigned n);
    bool remove(unsigned pos, unsigned n);
    bool find(char c, unsigned pos, unsigned *index) const;

    // Conversions: %% %d %X %x %f %g %s, each with printf's flags (- + space
    // 0 #), width and precision ("%-8s", "%5d", "%.2f", "%*.*f"). Any other
    // conversion character is dropped together with the '%' and what came
    // between; a width or precision above 65535 drops its conversion.
    void appendFormat(const char *format, ...);

    const char *c_str() const { return data; }

private:
    void grow(unsigned need, bool keep);
};

String operator+(const String &a, const char *b);
String operator+(const char *a, const String &b);

// The first n bytes of s and a terminator in a new malloc'ed block, for the
// plain C strings that tables own; free() releases it. Aborts when memory is
// exhausted.
char *copyString(const char *s, size_t n);

} // namespace candles
