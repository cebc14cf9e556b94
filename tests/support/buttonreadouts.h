// SPDX-License-Identifier: MIT
#pragma once

#include "controller/ccontroller.h"

// Every button action's readout of the model's table once, as a tick of the simulator would ask
// for them; for tests and fuzz targets whose point is that none of them fails on odd bindings.
inline void readEveryButtonAction(CController &model)
{
    for (const DrivingAction &action : drivingActions)
        if (action.kind == DrivingAction::Button)
            action.readout(model);
}
