/*
 * Every conversion here reports failure and leaves pixels and size untouched.
 */
#include "image/image.h"

bool Image::createMipMaps() { return false; }
bool Image::resize(int, int, ResizeFilter) { return false; }
bool Image::toNormalMap(bool, bool) { return false; }
bool Image::toGrayscale(bool, bool) { return false; }
