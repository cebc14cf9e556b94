// SPDX-License-Identifier: MIT
#include "platform/sdl/sdlinputmodule.h"

#include "platform/win32.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>

namespace {

// Beside the program, as Windows looks for a DLL in the program's folder first. The folder is the
// program's own, not a run path: dlopen searches the run path of its caller, which a sanitizer's
// interceptor replaces with its own.
std::string besideProgram(const char *name)
{
    char program[4096];
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    if (length == 0 || length == sizeof program)
        return std::string();
    const std::string path(program, length);
    return path.substr(0, path.rfind('/') + 1) + name;
}

// Says on standard error why the module is not there: DirectInput's own message to the user
// names no cause, and the loader's text (a missing file, a missing library of SDL's, a wrong
// architecture) is the one thing that tells someone how to mend it.
const SdlInputEntryPoints *notLoaded(const char *why)
{
    std::fprintf(stderr, "joystick module not loaded: %s\n", why);
    std::fflush(stderr);
    return nullptr;
}

// Without the module DirectInput reports its failure to the user as it does when SDL cannot
// start.
const SdlInputEntryPoints *load()
{
    const std::string path = besideProgram(QPT_SDL_INPUT_MODULE);
    if (path.empty())
        return notLoaded("the program's own folder is not known");
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return notLoaded(dlerror());
    dlerror();
    auto entryPoints = reinterpret_cast<decltype(&qptSdlInputEntryPoints)>(dlsym(module, QPT_SDL_INPUT_ENTRY_POINTS));
    if (!entryPoints) {
        const char *error = dlerror();
        const std::string why = error ? error : path + ": " QPT_SDL_INPUT_ENTRY_POINTS " is null";
        dlclose(module);
        return notLoaded(why.c_str());
    }
    return entryPoints();
}

} // namespace

const SdlInputEntryPoints *SdlInputModule::entryPoints()
{
    // Loaded once, and kept until the process ends: the stand-ins inside close SDL at exit.
    static const SdlInputEntryPoints *const loaded = load();
    return loaded;
}

// Without the module DirectInput fails as it does when SDL's joystick subsystem cannot start.
HRESULT WINAPI DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID *ppvOut, LPUNKNOWN punkOuter)
{
    const SdlInputEntryPoints *module = SdlInputModule::entryPoints();
    if (!module) {
        if (ppvOut)
            *ppvOut = nullptr;
        return DIERR_GENERIC;
    }
    return module->directInput8Create(hinst, dwVersion, riidltf, ppvOut, punkOuter);
}

// Without the module no pad is connected.
DWORD WINAPI XInputGetState(DWORD dwUserIndex, XINPUT_STATE *pState)
{
    const SdlInputEntryPoints *module = SdlInputModule::entryPoints();
    return module ? module->xInputGetState(dwUserIndex, pState) : ERROR_DEVICE_NOT_CONNECTED;
}

DWORD WINAPI XInputSetState(DWORD dwUserIndex, XINPUT_VIBRATION *pVibration)
{
    const SdlInputEntryPoints *module = SdlInputModule::entryPoints();
    return module ? module->xInputSetState(dwUserIndex, pVibration) : ERROR_DEVICE_NOT_CONNECTED;
}

void WINAPI XInputEnable(BOOL enable)
{
    if (const SdlInputEntryPoints *module = SdlInputModule::entryPoints())
        module->xInputEnable(enable);
}
