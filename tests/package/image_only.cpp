// A program on the image library alone, built with pkg-config candles-image.
#include <candles/image/image.h>
#include <cstdio>

using namespace candles;

int main(int argc, char **argv) {
    Image image;
    if (argc != 2 || !image.loadImage(argv[1], true, NoMipMaps))
        return 1;
    std::printf("%d x %d\n", image.width, image.height);
    return 0;
}
