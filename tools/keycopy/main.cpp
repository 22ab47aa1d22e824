#include "keyferry.h"

int main(int argc, char** argv) {
    return keyferry::Run(argc, argv);
}
