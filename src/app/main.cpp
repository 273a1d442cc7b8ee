#include "app/start.h"

int main(int argc, char** argv) {
    return pw::runPagewright(argc, argv);
}
