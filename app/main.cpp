/*
 * Passes the arguments, without the program name, to RunMain.
 */
#include <iostream>

#include "app/app_main.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return ss::app::RunMain(args, std::cout, std::cerr);
}
