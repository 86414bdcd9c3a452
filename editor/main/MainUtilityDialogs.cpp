#include "editor/main/Z52407BackgroundLayer.h"

// The utility dialogs come with the utility menu; until then nothing opens.
void Z52407BackgroundLayer::OpenCopyOSCBrowser() {}
void Z52407BackgroundLayer::OpenCopyLFOBrowser() {}
void Z52407BackgroundLayer::OpenCopyEGBrowser() {}
void Z52407BackgroundLayer::OpenCopyIFXBrowser() {}
void Z52407BackgroundLayer::OpenSwapIFXBrowser() {}
void Z52407BackgroundLayer::OpenCopyMFXBrowser() {}
void Z52407BackgroundLayer::OpenCopyARPBrowser() {}
void Z52407BackgroundLayer::OpenCopyArpPatternBrowser() {}
void Z52407BackgroundLayer::OpenCopyDKITBrowser() {}
void Z52407BackgroundLayer::OpenCopyScaleBrowser() {}
void Z52407BackgroundLayer::OpenResetCCAsgnBrowser() {}
void Z52407BackgroundLayer::OpenCopyFromSongBrowser() {}
void Z52407BackgroundLayer::OpenCopyFromCombiBrowser() {}
void Z52407BackgroundLayer::OpenCopyFromProgramBrowser() {}
void Z52407BackgroundLayer::OpenInitializeStepsBrowser() {}
void Z52407BackgroundLayer::OpenCopyStepBrowser() {}
void Z52407BackgroundLayer::OpenRotateStepBrowser() {}
void Z52407BackgroundLayer::OpenDKitCopyKeySetupBrowser() {}
void Z52407BackgroundLayer::OpenDKitSwapKeySetupBrowser() {}
