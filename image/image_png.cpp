/*
 * Refuses every PNG load, emptying the image first, and every save.
 */
#include "image/image.h"

bool Image::loadPNGFromMemory(const void *, size_t, bool, bool) { clear(); return false; }
bool Image::savePNGToMemory(std::vector<unsigned char> &, bool) const { return false; }
