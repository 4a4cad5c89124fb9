// Entry point: the game proper starts in WinMain.
#include "app/winmain.h"

int main(int argc, char** argv) { return QmMain(argc, argv); }
