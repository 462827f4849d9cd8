#include <exception>
#include <iostream>

#include "sondump/sondump.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    try {
        return son::runSondump(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "sondump: " << e.what() << '\n';
        return son::failed;
    }
}
