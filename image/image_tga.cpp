/*
 * Refuses every TGA load, emptying the image first, and every save.
 */
#include "image/image.h"

bool Image::loadTGAFromMemory(const void *, size_t, bool, bool) { clear(); return false; }
bool Image::saveTGAToMemory(std::vector<unsigned char> &, bool) const { return false; }
