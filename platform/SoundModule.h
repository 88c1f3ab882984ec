#pragma once
// The interface of the sound module (lib/tallybrook/libtallybrook-sound.so), a
// plain C table so that the program maps the audio libraries only when it first
// plays a sound, and runs silently without the module.
#include <cstddef>

extern "C" {

struct TbSoundModule {
    int version; // kTbSoundModuleVersion of the module's build
    // A player of the WAV data; null without an audio device or with unusable data.
    void* (*open)(const char* wav, std::size_t size);
    void (*play)(void* player);
    void (*close)(void* player);
};

// The module's one exported symbol.
const TbSoundModule* tallybrook_sound_module();
}

constexpr int kTbSoundModuleVersion = 1;
