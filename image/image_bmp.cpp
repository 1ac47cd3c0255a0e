/*
 * Refuses every BMP load, emptying the image first, and every save.
 */
#include "image/image.h"

bool Image::loadBMPFromMemory(const void *, size_t, bool, bool) { clear(); return false; }
bool Image::saveBMPToMemory(std::vector<unsigned char> &, bool) const { return false; }
