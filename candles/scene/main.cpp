// The demo's entry: the single CandleApp, built during static
// initialisation, and the shell's entry function.
#include <candles/scene/candle_app.h>
#include <candles/framework/shell.h>

using namespace candles;

namespace {

struct AppCreator {
    AppCreator() { app = new CandleApp; }
} appCreator;

} // namespace

int main(int argc, char **argv) {
    // The settings stay where the demo has always kept them: $XDG_CONFIG_HOME/Orvax.
    setApplicationName("candles", "Orvax");
    return runApplication(argc, argv);
}
