// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <vector>

class CController;
struct DrivingAction;

// Where the controllers a controls file binds stand in the list of attached controllers now. A
// binding names a controller by its joystick index, and that order can change between two starts
// (Windows promises none; Wine's follows vendor and product IDs and the kernel's event nodes), so
// the file's CONTROLLERS section, which says which device stood at each index when the file was
// saved, is compared with the list: a device is found again by its name, and devices of one name
// by their order among themselves, as long as as many of that name are attached as were then.
class ControllerMoves {
public:
    enum class Place {
        // At its index still.
        Same,
        // Found at another index.
        Moved,
        // No attached device has its name.
        Missing,
        // Attached devices have its name, but not as many as were saved: which is which is unknown.
        Unclear,
    };
    struct BoundController {
        // As the file holds it (the writer's form of the device's name).
        std::string name;
        int savedIndex;
        // The index it stands at now; -1 when Missing or Unclear.
        int currentIndex;
        Place place;
        // What the file binds to it, in the file's order.
        std::vector<const DrivingAction *> actions;
    };

    // saved: the CONTROLLERS section by index; attached: the names of the attached devices in list
    // order, as the devices give them; bindings: the file's bindings, read into a model.
    ControllerMoves(const std::map<int, std::string> &saved, const std::vector<std::string> &attached,
                    const CController &bindings);

    // Every saved controller that a binding names (a JOY of an axis or button that exists), by
    // saved index.
    const std::vector<BoundController> &boundControllers() const { return bound; }
    bool anyMoved() const;
    bool anyUnfound() const;

    // Every binding of a controller that moved (to an input) gets its new index; the others stay.
    void keepOnTheirControllers(CController &model) const;

    // What the user is asked, in plain words, controllers numbered from 1 as they stand in the
    // dialog's list: each move, then each controller that stays unchanged and why, then the question.
    std::string question() const;
    // What was found, on one line in the file's terms (section names, joystick indices from 0).
    std::string foundLine() const;

private:
    std::string nowAt(int index) const;

    std::vector<BoundController> bound;
    std::vector<std::string> attachedNames;
};
