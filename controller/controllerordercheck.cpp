// SPDX-License-Identifier: MIT
#include "controller/controllerordercheck.h"

#include "controller/controllermoves.h"
#include "joystick/zdirectinput.h"
#include "platform/settingsfiles.h"
#include "settings/nbinireader.h"

#include <cstdio>
#include <vector>

namespace {

const char *const caption = "Controllers moved";

} // namespace

// The flag starts false and is set only by the last step, so each early return leaves run with
// nothing to ask.
ControllerOrderCheck::ControllerOrderCheck(const std::string &controlsPath) : path(controlsPath), comparable(false)
{
    std::string text;
    if (!platform::readRegularFile(path, NBINIReader::largestFile, text))
        return;
    saved = CController::readControllerNames(text);
    if (saved.empty())
        return;
    bindings.readControls(path);
    // The keyboard and the pad read no joystick.
    if (bindings.inputSource() != CController::InputSource::Joystick)
        return;
    // No attached names are passed, since which controllers are bound depends only on the file.
    // This way the answer is known before a joystick list exists.
    comparable = !ControllerMoves(saved, {}, bindings).boundControllers().empty();
}

bool ControllerOrderCheck::needsJoystickList() const { return comparable; }

ControllerOrderCheck::Outcome ControllerOrderCheck::run(ZDirectInput &joysticks, HWND owner)
{
    if (!comparable)
        return Outcome::NothingToAsk;
    // Cleared before anything is asked, so a second call returns NothingToAsk and
    // needsJoystickList turns false.
    comparable = false;
    std::vector<std::string> attached;
    for (int i = 0; i < joysticks.getJoystickCount(); ++i)
        attached.push_back(joysticks.getJoystick(i)->name);
    const ControllerMoves moves(saved, attached, bindings);
    const std::string found = moves.foundLine();
    // A controller that is only missing or unclear is reported but not asked about, as there is no
    // new index to write for it.
    if (!moves.anyMoved()) {
        if (!found.empty())
            report(found + "; nothing asked, as none moved");
        return Outcome::NothingToAsk;
    }

    // Any result other than IDYES counts as No, including the 0 that MessageBoxA returns when it
    // cannot show the box.
    if (MessageBoxA(owner, moves.question().c_str(), caption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        report(found + "; asked, and left as they are");
        return Outcome::Declined;
    }
    // The new indices go into the model before the file is written from it.
    moves.keepOnTheirControllers(bindings);
    bindings.setJoystickManager(&joysticks);
    std::string error;
    if (!bindings.writeControls(path, &error)) {
        report(found + "; asked, but not rewritten: " + error);
        const std::string message =
            "The controls could not be saved with the new controller numbers:\n\n" + path + ": " + error;
        MessageBoxA(owner, message.c_str(), caption, MB_OK | MB_ICONWARNING);
        return Outcome::NotWritten;
    }
    report(found + "; asked, and the bindings kept on their controllers: rewritten");
    return Outcome::Kept;
}

void ControllerOrderCheck::report(const std::string &what) const
{
    std::printf("controllers of %s: %s\n", path.c_str(), what.c_str());
    // Output to a pipe or file is usually buffered, so without the flush the line could appear
    // late, or not at all if the process ends abnormally.
    std::fflush(stdout);
}
