// Tokenizer: splits a command line into numbers, identifiers and single
// punctuation characters, each returned in the next buffer of a small ring.
#pragma once

#include <cstdint>

namespace candles {

class Tokenizer {
public:
    struct Buffer {
        char *data;
        unsigned capacity;
    };

    char *text;
    uint32_t length;
    uint32_t start;
    uint32_t pos;
    uint32_t bufferCount;
    Buffer *buffers;
    uint32_t bufferIndex;

    explicit Tokenizer(unsigned bufferCount);
    ~Tokenizer();
    Tokenizer(const Tokenizer &) = delete;
    Tokenizer &operator=(const Tokenizer &) = delete;

    void setText(const char *text);
    // A returned token stays valid until bufferCount more tokens are taken.
    const char *next(bool (*isIdentifier)(char c));
    const char *restOfLine();

private:
    const char *store(uint32_t from, uint32_t to);
};

bool isLetterOrUnderscore(char c);

} // namespace candles
