// The demo's entry: the single CandleApp, built during static
// initialisation, and the shell's entry function.
#include "scene/candle_app.h"
#include "shell/shell.h"

namespace {

struct AppCreator {
    AppCreator() { app = new CandleApp; }
} appCreator;

} // namespace

int main(int argc, char **argv) { return runApplication(argc, argv); }
