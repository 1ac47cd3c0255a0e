// The program's entry: start-up, the window passes with their frame loops and
// shutdown, for the application object `app` built during static
// initialisation. main() is `return runApplication(argc, argv);`.
#pragma once

int runApplication(int argc, char **argv);
