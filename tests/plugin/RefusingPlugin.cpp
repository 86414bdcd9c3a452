// A plug-in that every host must reject: its entry gives no effect.
struct AEffect;

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(void*) { return nullptr; }
