#include "editor/browsers/EffectCategories.h"

const char* const sTheFxCatList[kFxCategoryCount] = {
    "Dynamics",
    "EQ/Filter",
    "Overdrive/Amp/Mic",
    "Phaser/Modulation",
    "Mono - Mono (Dyn/EQ/Phs)",
    "Organ FX",
    "Chorus/Flanger/Pitch Mod",
    "Mono - Mono (Cho/Flng)",
    "Delay",
    "Reverb/ER",
    "Mono-Mono Delay(Delay)",
    "Double Size",
};

const int32_t numCategoryItems[kFxCategoryCount] = {
    7,   // Dynamics                   0-6
    13,  // EQ/Filter                  7-19
    9,   // Overdrive/Amp/Mic         20-28
    14,  // Phaser/Modulation         29-42
    19,  // Mono - Mono (Dyn/EQ/Phs)  43-61
    2,   // Organ FX                  62-63
    18,  // Chorus/Flanger/Pitch Mod  64-81
    6,   // Mono - Mono (Cho/Flng)    82-87
    17,  // Delay                     88-104
    9,   // Reverb/ER                105-113
    7,   // Mono-Mono Delay(Delay)   114-120
    14,  // Double Size              121-134
};
