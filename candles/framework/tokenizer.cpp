// Tokenizer of console command lines.
#include <candles/framework/tokenizer.h>

#include <cstring>

namespace candles {

// Cuts a copied command line into tokens with a cursor. setText copies the text and rewinds, next
// skips blanks and takes one token, and restOfLine takes what remains up to the line end. Both
// pass their range to store, which copies it into the next buffer of the ring, so a result is
// overwritten only when the ring comes round to it.
static bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
static bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isLetterOrUnderscore(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// A count of 0 becomes 1. bufferIndex starts on the last slot so that the first store wraps to
// slot 0.
Tokenizer::Tokenizer(unsigned count)
    : text(nullptr), length(0), start(0), pos(0), bufferCount(count ? count : 1),
      buffers(new Buffer[bufferCount]), bufferIndex(bufferCount - 1) {
    for (uint32_t i = 0; i < bufferCount; i++)
        buffers[i] = Buffer{nullptr, 0};
    setText("");
}

Tokenizer::~Tokenizer() {
    for (uint32_t i = 0; i < bufferCount; i++)
        delete[] buffers[i].data;
    delete[] buffers;
    delete[] text;
}

void Tokenizer::setText(const char *newText) {
    size_t n = std::strlen(newText);
    // The copy is made before the old text is freed, so newText may point into the current text.
    char *copy = new char[n + 1];
    std::memcpy(copy, newText, n + 1);
    delete[] text;
    text = copy;
    length = uint32_t(n);
    start = 0;
    pos = 0;
}

const char *Tokenizer::store(uint32_t from, uint32_t to) {
    bufferIndex = bufferIndex + 1 >= bufferCount ? 0 : bufferIndex + 1;
    Buffer &b = buffers[bufferIndex];
    uint32_t n = to - from;
    if (b.capacity < n + 1) {
        delete[] b.data;
        b.data = new char[n + 1];
        b.capacity = n + 1;
    }
    std::memcpy(b.data, text + from, n);
    b.data[n] = 0;
    return b.data;
}

const char *Tokenizer::next(bool (*isIdentifier)(char c)) {
    start = pos;
    while (start < length && isWhitespace(text[start]))
        start++;
    // One character is taken whatever it is, so "-5" gives "-" and then "5". At the end of the
    // text pos becomes length + 1, which the >= test in restOfLine allows for.
    pos = start + 1;
    if (start >= length)
        return nullptr;

    char c = text[start];
    if (isDigit(c)) {
        while (pos < length && (isDigit(text[pos]) || text[pos] == '.'))
            pos++;
    } else if (isIdentifier(c)) {
        while (pos < length && (isIdentifier(text[pos]) || isDigit(text[pos])))
            pos++;
    }
    return store(start, pos);
}

const char *Tokenizer::restOfLine() {
    if (pos >= length)
        return nullptr;
    uint32_t end = pos;
    while (end < length && text[end] != '\r' && text[end] != '\n')
        end++;
    const char *line = store(pos, end);
    pos = end;
    // "\r\n" is consumed as one line end, while "\n\n" leaves the second for an empty line.
    if (pos < length) {
        char first = text[pos++];
        if (pos < length && (text[pos] == '\r' || text[pos] == '\n') && text[pos] != first)
            pos++;
    }
    return line;
}

} // namespace candles
