/*
 * Refuses every DDS load, emptying the image first, and every save.
 */
#include "image/image.h"

bool Image::loadDDSFromMemory(const void *, size_t, bool, bool) { clear(); return false; }
bool Image::saveDDSToMemory(std::vector<unsigned char> &, bool) const { return false; }
