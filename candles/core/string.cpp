/*
 * Keeps a string in a malloc'ed buffer and edits, searches and formats it there. The writing
 * methods ask grow for room for the text plus its terminator, then store the bytes and update
 * length, so length stays below capacity. A source inside the object's own buffer is copied first,
 * because grow may free or move that buffer. appendFormat cuts a format into literal runs and
 * conversions, and has snprintf format each conversion before append takes the result. Running out
 * of memory aborts.
 */
#include <candles/core/string.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace candles {

// Blocks come from malloc because grow resizes them with realloc and the destructor frees them;
// new would not match. The bytes are unset, so the caller must write the terminator.
static char *allocate(unsigned n) {
    char *p = static_cast<char *>(std::malloc(n));
    if (!p)
        std::abort();
    return p;
}

String::String() : data(allocate(32)), length(0), capacity(32) { data[0] = 0; }

String::String(const char *s) : String(s, unsigned(std::strlen(s))) {}

// The capacity is an exact fit, so the first append needs a larger block: "abc" gets 4 bytes, and
// one more character needs 5 and grows it to 8. memcpy keeps NULs inside s, unlike assign and
// append.
String::String(const char *s, unsigned n) : data(allocate(n + 1)), length(n), capacity(n + 1) {
    std::memcpy(data, s, n);
    data[n] = 0;
}

String::String(const String &other)
    : data(allocate(other.capacity)), length(other.length), capacity(other.capacity) {
    std::memcpy(data, other.data, length + 1);
}

String::~String() { std::free(data); }

String &String::operator=(const String &other) {
    if (this != &other)
        assign(other);
    return *this;
}

// Doubles until the capacity exceeds need - 1; an exact fit still grows.
void String::grow(unsigned need, bool keep) {
    // With capacity 32, a need of 31 changes nothing, 32 gives 64 and 100 gives 128.
    if (need < capacity)
        return;
    unsigned newCapacity = capacity;
    while (newCapacity < need)
        newCapacity *= 2;
    if (newCapacity == capacity)
        newCapacity *= 2;
    if (keep) {
        char *p = static_cast<char *>(std::realloc(data, newCapacity));
        if (!p)
            std::abort();
        data = p;
    } else {
        std::free(data);
        data = allocate(newCapacity);
    }
    capacity = newCapacity;
}

// Copies at most n characters; a NUL inside s stops the copy and the rest of
// the n positions are zero.
static void copyPadded(char *dst, const char *s, unsigned n) {
    unsigned i = 0;
    for (; i < n && s[i]; i++)
        dst[i] = s[i];
    for (; i < n; i++)
        dst[i] = 0;
}

void String::assign(const char *s, unsigned n) {
    if (s >= data && s < data + capacity) {
        // Assigning from our own buffer: copy first, the buffer may be replaced.
        String copy(s, n);
        assign(copy.data, n);
        return;
    }
    grow(n + 1, false);
    copyPadded(data, s, n);
    data[n] = 0;
    // length is n even when a NUL cut the copy short, so the zero padding counts as text.
    length = n;
}

void String::assign(const char *s) { assign(s, unsigned(std::strlen(s))); }
void String::assign(const String &s) { assign(s.data, s.length); }

void String::append(const char *s, unsigned n) {
    if (s >= data && s < data + capacity) {
        String copy(s, n);
        append(copy.data, n);
        return;
    }
    grow(length + n + 1, true);
    copyPadded(data + length, s, n);
    length += n;
    data[length] = 0;
}

void String::append(const char *s) { append(s, unsigned(std::strlen(s))); }
void String::append(const String &s) { append(s.data, s.length); }

bool String::insert(unsigned pos, const char *s, unsigned n) {
    if (pos > length)
        return false;
    if (s >= data && s < data + capacity) {
        String copy(s, n);
        return insert(pos, copy.data, n);
    }
    grow(length + n + 1, true);
    // The tail moves with its terminator, hence the + 1: inserting 2 bytes at 1 into "abcd" moves
    // 4 bytes from 1 to 3. The ranges can overlap, so memcpy would not do.
    std::memmove(data + pos + n, data + pos, length - pos + 1);
    std::memcpy(data + pos, s, n);
    length += n;
    return true;
}

bool String::remove(unsigned pos, unsigned n) {
    // Comparing n with length - pos avoids the sum pos + n, which could wrap; the first test keeps
    // the subtraction from going below zero.
    if (pos > length || n > length - pos)
        return false;
    std::memmove(data + pos, data + pos + n, length - pos - n + 1);
    length -= n;
    return true;
}

// The search ends at length, so the terminator is never matched; without a match *index keeps its
// old value.
bool String::find(char c, unsigned pos, unsigned *index) const {
    for (unsigned i = pos; i < length; i++) {
        if (data[i] == c) {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

namespace {

// Widths and precisions beyond this drop their conversion (its argument is
// still taken), so a format cannot ask for gigabytes.
const long FORMAT_FIELD_LIMIT = 65535;

// One conversion of printf's with its argument, whatever length it takes.
template <class T> void appendPrintf(String &out, const char *spec, T value) {
    char buffer[512];
    // snprintf returns the full length without the terminator even when it had to cut, so 511
    // still fits the buffer and 512 takes the second pass into an exact heap block.
    int needed = std::snprintf(buffer, sizeof buffer, spec, value);
    if (needed < 0)
        return;
    if (needed < int(sizeof buffer)) {
        out.append(buffer, unsigned(needed));
        return;
    }
    char *big = allocate(unsigned(needed) + 1);
    std::snprintf(big, size_t(needed) + 1, spec, value);
    out.append(big, unsigned(needed));
    std::free(big);
}

// Digits from p on, or '*' for the next int argument; false past the limit.
bool readField(const char *&p, va_list &args, long &value, bool &given) {
    given = false;
    value = 0;
    if (*p == '*') {
        p++;
        given = true;
        value = va_arg(args, int);
        return value <= FORMAT_FIELD_LIMIT && value >= -FORMAT_FIELD_LIMIT;
    }
    bool fits = true;
    while (*p >= '0' && *p <= '9') {
        given = true;
        // value stops growing once past the limit, so a long digit run cannot overflow it, yet p
        // still passes every digit: for 99999999 it stays at 99999.
        if (value <= FORMAT_FIELD_LIMIT)
            value = value * 10 + (*p - '0');
        fits = fits && value <= FORMAT_FIELD_LIMIT;
        p++;
    }
    return fits;
}

} // namespace

void String::appendFormat(const char *format, ...) {
    va_list args;
    va_start(args, format);
    const char *p = format;
    while (*p) {
        const char *run = p;
        while (*p && *p != '%')
            p++;
        if (p > run)
            append(run, unsigned(p - run));
        if (!*p)
            break;
        p++;
        // Flags, width and precision as printf's: "%-8s", "%05d", "%.2f",
        // "%*d" (a negative width from the argument left-justifies, a
        // negative precision is none).
        char flags[8];
        unsigned flagCount = 0;
        // strchr also matches the terminating NUL, so *p is tested first or the loop would run
        // past the end of the format.
        while (*p && std::strchr("-+ 0#", *p)) {
            if (flagCount < sizeof flags - 1)
                flags[flagCount++] = *p;
            p++;
        }
        long width, precision = 0;
        bool hasWidth, hasPrecision = false, fits = readField(p, args, width, hasWidth);
        if (hasWidth && width < 0) {
            if (flagCount < sizeof flags - 1)
                flags[flagCount++] = '-';
            width = -width;
        }
        if (*p == '.') {
            p++;
            // readField comes first so that a '*' argument is taken even when the width was
            // already too large.
            fits = readField(p, args, precision, hasPrecision) && fits;
            // "%.f" is "%.0f"; a negative precision from '*' is none.
            hasPrecision = precision >= 0;
        }
        flags[flagCount] = 0;
        char conversion = *p;
        if (!conversion)
            break;
        p++;
        char spec[48];
        // spec is rebuilt from the parsed parts, with each '*' replaced by its number: "%-*.2f"
        // with width 8 becomes "%-8.2f", which leaves one argument for snprintf.
        int n = std::snprintf(spec, sizeof spec, "%%%s", flags);
        if (hasWidth)
            n += std::snprintf(spec + n, sizeof spec - size_t(n), "%ld", width);
        if (hasPrecision)
            n += std::snprintf(spec + n, sizeof spec - size_t(n), ".%ld", precision);
        spec[n] = conversion;
        spec[n + 1] = 0;
        switch (conversion) {
        case '%':
            append("%", 1);
            break;
        case 'd': {
            int v = va_arg(args, int);
            if (fits)
                appendPrintf(*this, spec, v);
            break;
        }
        case 'X':
        case 'x': {
            unsigned v = va_arg(args, unsigned);
            if (fits)
                appendPrintf(*this, spec, v);
            break;
        }
        case 'f':
        case 'g': {
            double v = va_arg(args, double);
            if (fits)
                appendPrintf(*this, spec, v);
            break;
        }
        case 's': {
            const char *v = va_arg(args, const char *);
            if (fits)
                appendPrintf(*this, spec, v ? v : "(null)");
            break;
        }
        // The argument type of an unlisted conversion is unknown, so none is taken; one passed for
        // it would go to the next conversion.
        default:
            break;
        }
    }
    va_end(args);
}

// The temporary starts with exactly the total length + 1 bytes, and the copy
// keeps whatever capacity the temporary ended with.
static String concatenate(const char *a, unsigned an, const char *b, unsigned bn) {
    String t;
    std::free(t.data);
    t.capacity = an + bn + 1;
    t.data = allocate(t.capacity);
    t.data[0] = 0;
    t.assign(a, an);
    // After this the capacity is twice the starting one: "ab" + "c" starts with 4 bytes, the
    // append needs all 4, and grow makes it 8.
    t.append(b, bn);
    return String(t);
}

String operator+(const String &a, const char *b) {
    return concatenate(a.data, a.length, b, unsigned(std::strlen(b)));
}

String operator+(const char *a, const String &b) {
    return concatenate(a, unsigned(std::strlen(a)), b.data, b.length);
}

char *copyString(const char *s, size_t n) {
    char *p = static_cast<char *>(std::malloc(n + 1));
    if (!p)
        std::abort();
    // s must have n readable bytes; a NUL among them is copied like the rest.
    std::memcpy(p, s, n);
    p[n] = 0;
    return p;
}

} // namespace candles
