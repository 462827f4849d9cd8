#include <iostream>

#include "tools/sondump/sondump.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return son::runSondump(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
