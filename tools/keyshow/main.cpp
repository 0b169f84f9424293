/*
 * Passes the command line to keyShowMain and returns its exit status.
 */
#include "tools/keyshow/key_show.h"

int main(int argc, char** argv) { return keyshow::keyShowMain(argc, argv); }
