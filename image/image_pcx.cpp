/*
 * Refuses every PCX load, emptying the image first, and every save.
 */
#include "image/image.h"

bool Image::loadPCXFromMemory(const void *, size_t, bool, bool) { clear(); return false; }
bool Image::savePCXToMemory(std::vector<unsigned char> &, bool) const { return false; }
