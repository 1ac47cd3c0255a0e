/*
 * Reports success for any image without touching its pixels or format.
 */
#include "image/image.h"

bool Image::decompress(bool) { return true; }
