// cakedock: the program. Everything from the command line on lives in app/App.h.
#include "app/App.h"

int main(int argc, char** argv) { return RunCakedock(argc, argv); }
