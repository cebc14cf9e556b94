// SPDX-License-Identifier: MIT
#include "tests/faults/settingswriters.h"

#include "controller/ccontroller.h"
#include "settings/controltypefile.h"
#include "settings/languagesettingsfile.h"
#include "settings/videosettingsfile.h"
#include "tests/support/tempfolder.h"

namespace {

// Everything but bpp changes with content: 1 saves 1920x1080 at 144, 0 saves 800x600 at 60, so the
// two files can't be mistaken for each other.
bool saveVideo(const std::string &path, int content, std::string &error)
{
    VideoSettings values;
    values.width = content ? 1920 : 800;
    values.height = content ? 1080 : 600;
    values.bpp = 32;
    values.refresh = content ? 144 : 60;
    values.fullscreen = content;
    values.antialias = content ? 4 : 0;
    return VideoSettingsFile().save(path, values, &error);
}

bool saveLanguage(const std::string &path, int content, std::string &error)
{
    return LanguageSettingsFile().save(path, content ? 2 : 0, &error);
}

bool saveControls(const std::string &path, int content, std::string &error)
{
    CController model;
    // Only these two values tell the contents apart; the throttle below is the same in both, and
    // the other fields stay as constructed.
    model.keyboardConf = content ? 2 : -1;
    model.steerLock = content ? 540.0f : 900.0f;
    model.throttle = {1, 2, -0.25f, 0.75f};
    return model.writeControls(path, &error);
}

bool saveControlType(const std::string &path, int content, std::string &error)
{
    return ControlTypeFile().save(path, content ? "Wheel and pedals" : "CUSTOM..", &error);
}

} // namespace

const std::vector<SettingsWriter> &settingsWriters()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<SettingsWriter> writers = {
        {"video.ini", saveVideo},
        {"lang.ini", saveLanguage},
        {"controls.ini", saveControls},
        {"ctype.ini", saveControlType},
    };
    return writers;
}

// Saves through the writer itself and reads the result back. The "expected-" file stays in folder,
// so a test that counts a folder's entries must pass a different one.
std::string expectedBytes(const SettingsWriter &writer, const std::string &folder, int content)
{
    const std::string path = folder + "/expected-" + writer.file;
    std::string error;
    // A failed save yields its error in angle brackets, which then shows up in the caller's
    // comparison.
    if (!writer.save(path, content, error))
        return "<" + error + ">";
    return readFileBytes(path);
}
