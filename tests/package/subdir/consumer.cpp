// The smallest application on the framework, taken in by add_subdirectory.
#include <candles/image/image.h>
#include <candles/framework/gl_application.h>
#include <candles/framework/shell.h>

using namespace candles;

namespace {

struct Creator {
    Creator() { app = new GLApplication; }
} creator;

} // namespace

int main(int argc, char **argv) {
    setApplicationName("consumer", nullptr, "1.2.3");
    return runApplication(argc, argv);
}
