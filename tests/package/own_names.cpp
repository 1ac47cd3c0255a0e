// A program's own names beside an installed header (HEADER, given with -D):
// none of them may meet a name of the framework's.
#include HEADER

static bool loaded;
static int keys[256];
static void *app;
static const char *settings = "mine";
static bool fullscreen;
enum Filter { Nearest, Linear, None };
struct Image {
    int width;
};
struct String {};

int main() {
    Image image = {fullscreen ? 1 : 2};
    Filter filter = loaded ? Nearest : None;
    return keys[0] + image.width + int(filter) + (app ? 1 : 0) + settings[0] - 'm' - 4;
}
