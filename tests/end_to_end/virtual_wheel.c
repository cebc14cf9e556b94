// SPDX-License-Identifier: MIT
// Preloaded into the real tool by the end-to-end tests (LD_PRELOAD): once the tool's joystick
// module has started SDL's joystick subsystem, a virtual wheel of the tests' own is attached to it,
// named by QPT_TEST_WHEEL_NAME, and its axes are set by lines "AXIS VALUE" (VALUE -32768..32767)
// that the test writes into the FIFO QPT_TEST_WHEEL_FIFO. No device of the machine is touched.
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>

static int wheel = -1;

static void *readCommands(void *unused)
{
    (void)unused;
    // Opened for writing too, so that the read never sees an end while the test has it closed.
    FILE *commands = fdopen(open(getenv("QPT_TEST_WHEEL_FIFO"), O_RDWR), "r");
    int axis, value;
    while (commands && fscanf(commands, "%d %d", &axis, &value) == 2) {
        SDL_Joystick *joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(wheel));
        if (joystick)
            SDL_JoystickSetVirtualAxis(joystick, axis, (Sint16)value);
    }
    return NULL;
}

static void attachWheel(void)
{
    SDL_VirtualJoystickDesc wheelDesc;
    SDL_zero(wheelDesc);
    wheelDesc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    wheelDesc.type = SDL_JOYSTICK_TYPE_WHEEL;
    wheelDesc.naxes = 6;
    wheelDesc.nbuttons = 32;
    wheelDesc.name = getenv("QPT_TEST_WHEEL_NAME");
    wheel = SDL_JoystickAttachVirtualEx(&wheelDesc);
    pthread_t thread;
    if (wheel >= 0 && getenv("QPT_TEST_WHEEL_FIFO"))
        pthread_create(&thread, NULL, readCommands, NULL);
}

int SDL_InitSubSystem(Uint32 flags)
{
    static int (*initSubSystem)(Uint32) = NULL;
    if (!initSubSystem)
        initSubSystem = (int (*)(Uint32))dlsym(RTLD_NEXT, "SDL_InitSubSystem");
    const int result = initSubSystem(flags);
    if (result == 0 && (flags & SDL_INIT_JOYSTICK) && wheel < 0)
        attachWheel();
    return result;
}
