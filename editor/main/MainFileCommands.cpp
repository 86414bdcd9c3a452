#include "editor/main/Z52407BackgroundLayer.h"

// The file dialogs come with their own concern; until then the commands open nothing.
void Z52407BackgroundLayer::RunFileCommand(int, int) {}
