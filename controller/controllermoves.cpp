// SPDX-License-Identifier: MIT
#include "controller/controllermoves.h"

#include "controller/ccontroller.h"

#include <algorithm>
#include <cstring>

namespace {

// The bindings the controls file holds: the preset-only ones are never written back.
bool writtenToTheFile(const DrivingAction &action) { return !(action.quirks & DrivingAction::PresetOnly); }

// A binding that names an input of its joystick; one without (button -1, an axis past slider 1)
// reads released or 0 on any controller.
bool namesAnInput(const DrivingAction &action, const ControlBinding &binding)
{
    // The two kinds have different ranges, so a number can be valid for one and not for the other:
    // input 9 is a button, but no axis, since the axes end at 7.
    if (action.kind == DrivingAction::Button)
        return binding.input >= 0 && binding.input < 128;
    return binding.input >= 0 && binding.input < 8;
}

// The actions in the words of the dialog's targets, by the file's section.
const char *plainWords(const DrivingAction &action)
{
    static const struct {
        const char *section;
        const char *words;
    } words[] = {
        {"STEER", "steering"},
        {"THROTTLE", "throttle"},
        {"BRAKES", "brake"},
        {"CLUTCH", "clutch"},
        {"CBUTTON", "the CBUTTON button"},
        {"BALANCEUP", "brake balance up"},
        {"BALANCEDN", "brake balance down"},
        {"GEARUP", "gear up"},
        {"GEARDN", "gear down"},
        {"PADDLEUP", "paddle up"},
        {"PADDLEDN", "paddle down"},
        {"DRS", "DRS"},
        {"KERS", "KERS"},
    };
    // The entries are matched by the text of the section, not by their position, so this table
    // need not follow the order of drivingActions.
    for (const auto &entry : words)
        if (std::strcmp(entry.section, action.section) == 0)
            return entry.words;
    // A section without an entry is shown under its own name, so a new driving action still gets a
    // readable text in the question.
    return action.section;
}

// The flag picks both the words and the separator: GEARUP and DRS become "gear up, DRS" for the
// question and "GEARUP DRS" for the line in the file's terms. An empty list gives an empty string.
std::string listed(const std::vector<const DrivingAction *> &actions, bool plain)
{
    std::string text;
    for (const DrivingAction *action : actions) {
        if (!text.empty())
            text += plain ? ", " : " ";
        text += plain ? plainWords(*action) : action->section;
    }
    return text;
}

// The indices of one name, in list order.
template <typename Names> std::vector<int> indicesOf(const Names &names, const std::string &name)
{
    // Works on the saved map as well as on a list from numbered, because both iterate as pairs of
    // index and name. Both run in ascending index order, which is what lets a position in one
    // result be matched with the same position in the other.
    std::vector<int> found;
    for (const auto &[index, listedName] : names)
        if (listedName == name)
            found.push_back(index);
    return found;
}

// Gives the attached names the same shape as the saved section, so that indicesOf can search
// either.
std::vector<std::pair<int, std::string>> numbered(const std::vector<std::string> &names)
{
    std::vector<std::pair<int, std::string>> list;
    for (size_t i = 0; i < names.size(); ++i)
        list.emplace_back(static_cast<int>(i), names[i]);
    return list;
}

// As the dialog lists them: the first controller is controller 1.
std::string controllerNumber(int index) { return "controller " + std::to_string(index + 1); }

} // namespace

// Each saved index is settled on its own: first the actions bound to it are gathered, then its
// place follows from where its name occurs in both lists. The actions are kept as pointers to the
// rows of drivingActions, not as copies. An empty attached list is allowed and makes each bound
// controller Missing.
ControllerMoves::ControllerMoves(const std::map<int, std::string> &saved, const std::vector<std::string> &attached,
                                 const CController &bindings)
{
    // The saved names are in the form the writer gives them, so the devices' names are brought to
    // that form before comparing; a name that the writer changes would otherwise not be found
    // again.
    for (const std::string &name : attached)
        attachedNames.push_back(CController::controllerLineName(name));
    const auto attachedList = numbered(attachedNames);

    for (const auto &[index, name] : saved) {
        // Missing and -1 are the starting values and stay when no attached device has the name.
        BoundController controller{name, index, -1, Place::Missing, {}};
        for (const DrivingAction &action : drivingActions) {
            const ControlBinding &binding = bindings.*action.binding;
            if (writtenToTheFile(action) && binding.joy == index && namesAnInput(action, binding))
                controller.actions.push_back(&action);
        }
        // A controller that nothing is bound to is left out, so its move alone does not lead to a
        // question.
        if (controller.actions.empty())
            continue;
        // The whole saved section is searched, including controllers without bindings, since they
        // too count towards the number and order of devices of one name.
        const std::vector<int> savedOfName = indicesOf(saved, name);
        const std::vector<int> attachedOfName = indicesOf(attachedList, name);
        // The saved list holds at least this controller, so equal counts also mean that at least
        // one device of the name is attached and the rank below stays within both lists.
        if (attachedOfName.size() == savedOfName.size()) {
            // With one name saved at 0 and 2 and now attached at 1 and 2, saved index 0 has rank 0
            // and is found at 1 (Moved), while saved index 2 has rank 1 and is found at 2 (Same).
            const auto rank = std::find(savedOfName.begin(), savedOfName.end(), index) - savedOfName.begin();
            controller.currentIndex = attachedOfName[static_cast<size_t>(rank)];
            controller.place = controller.currentIndex == index ? Place::Same : Place::Moved;
        } else if (!attachedOfName.empty()) {
            controller.place = Place::Unclear;
        }
        bound.push_back(controller);
    }
}

bool ControllerMoves::anyMoved() const
{
    return std::any_of(bound.begin(), bound.end(), [](const BoundController &c) { return c.place == Place::Moved; });
}

// Both places leave currentIndex at -1, so there is no new index to give to their bindings.
bool ControllerMoves::anyUnfound() const
{
    return std::any_of(bound.begin(), bound.end(),
                       [](const BoundController &c) { return c.place == Place::Missing || c.place == Place::Unclear; });
}

// Only the joystick index changes; the input number and the calibration stay. The model must still
// hold the indices of the file: after a swap of 0 and 1, a second call on the same model would
// swap them back.
void ControllerMoves::keepOnTheirControllers(CController &model) const
{
    std::map<int, int> newIndex;
    for (const BoundController &controller : bound)
        if (controller.place == Place::Moved)
            newIndex[controller.savedIndex] = controller.currentIndex;
    // Each binding is looked up once, by the index it had, so controllers that swapped places
    // swap their bindings. One that names no input stays as it is, as it reads nothing anywhere.
    for (const DrivingAction &action : drivingActions) {
        ControlBinding &binding = model.*action.binding;
        const auto found = newIndex.find(binding.joy);
        if (writtenToTheFile(action) && namesAnInput(action, binding) && found != newIndex.end())
            binding.joy = found->second;
    }
}

// What a binding left on an index reads from now.
std::string ControllerMoves::nowAt(int index) const
{
    // The index comes from the file, so it may be negative or past the end of the present list.
    if (index >= 0 && index < static_cast<int>(attachedNames.size()))
        return ", which is now " + attachedNames[static_cast<size_t>(index)];
    return ", where there is no controller now";
}

std::string ControllerMoves::question() const
{
    std::string moves;
    std::string unchanged;
    for (const BoundController &c : bound) {
        const std::string actions = listed(c.actions, true);
        const std::string stays =
            "its bindings (" + actions + ") stay on " + controllerNumber(c.savedIndex) + nowAt(c.savedIndex) + ".\n";
        if (c.place == Place::Moved)
            moves += c.name + ": " + controllerNumber(c.savedIndex) + " is now " + controllerNumber(c.currentIndex) +
                     " (" + actions + ")\n";
        else if (c.place == Place::Missing)
            unchanged += c.name + " (" + controllerNumber(c.savedIndex) + ") is not attached: " + stays;
        else if (c.place == Place::Unclear)
            unchanged += c.name + " (" + controllerNumber(c.savedIndex) + ") cannot be told apart from the other " +
                         "controllers of that name, since not as many are attached as when the controls were " +
                         "saved: " + stays;
    }
    // Moves and unchanged controllers were collected apart, so the moves come first whatever their
    // saved indices. The opening sentence presumes at least one move, which the caller checks with
    // anyMoved.
    std::string text = "The game controllers are not in the order in which the controls were saved.\n\n" + moves;
    if (!unchanged.empty())
        text += "\n" + unchanged;
    return text + "\nKeep the bindings on their controllers?\n"
                  "Yes: they move with their controllers. No: nothing is changed.";
}

// Stays empty when every bound controller is at its old index, and the caller relies on that to
// print nothing.
std::string ControllerMoves::foundLine() const
{
    std::string line;
    for (const BoundController &c : bound) {
        if (c.place == Place::Same)
            continue;
        if (!line.empty())
            line += ", ";
        line += "\"" + c.name + "\" ";
        if (c.place == Place::Moved)
            line += "moved from joystick " + std::to_string(c.savedIndex) + " to " + std::to_string(c.currentIndex);
        else
            line += "(joystick " + std::to_string(c.savedIndex) + ") " +
                    (c.place == Place::Missing ? "not attached" : "not told apart from others of its name");
        line += " (" + listed(c.actions, false) + ")";
    }
    return line;
}
