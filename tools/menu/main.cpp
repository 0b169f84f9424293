#include "tools/menu/menu_program.h"

int main(int argc, char** argv) { return menu::runMenuProgram(argc, argv); }
