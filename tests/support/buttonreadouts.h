// SPDX-License-Identifier: MIT
#pragma once

#include "controller/ccontroller.h"

// Every button action's readout once, as a tick of the simulator would ask for them; for tests
// and fuzz targets whose point is that none of them fails on odd bindings.
inline void readEveryButtonAction(CController &model)
{
    model.getGearUp();
    model.getGearDown();
    model.getPaddleUp();
    model.getPaddleDown();
    model.getBalanceUp();
    model.getBalanceDown();
    model.getCButton();
    model.getDRS();
    model.getKERS();
    model.getStarter();
    model.getVirtualNext();
    model.getVirtualAction();
}
