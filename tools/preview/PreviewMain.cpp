/*
 * Passes the command line to RunPreview and returns its exit code.
 */
#include "tools/preview/StadiumPreview.h"

int main(int argc, char** argv) {
    return Tools::RunPreview(argc, argv);
}
