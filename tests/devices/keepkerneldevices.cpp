// SPDX-License-Identifier: MIT
// Linked into each device case: the cases make uinput devices and read them through the kernel's
// /dev, which only the throw-away VM of ./test devices gives them (tests/support/testenvironment.h).
#include "tests/support/testenvironment.h"

namespace {
const bool kept = (keepKernelDevicesInsideTheDeviceVm(), true);
} // namespace
