/*
 * Passes the arguments to keyShowMain and exits with its result.
 */
#include "suite/host/keyshow/key_show.h"

int main(int argc, char** argv) { return suite::host::keyShowMain(argc, argv); }
