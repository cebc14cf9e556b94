// SPDX-License-Identifier: MIT
// The video and language loaders on any file text; what they read, saved through the real
// writers, must load back as the same values.
#include "fuzz/fuzzfile.h"
#include "fuzz/scratchfolder.h"
#include "settings/languagesettingsfile.h"
#include "settings/videosettingsfile.h"

#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzFile file;
    static ScratchFolder scratch;
    static const std::string videoPath = scratch.file("video.ini");
    static const std::string languagePath = scratch.file("lang.ini");
    file.set(data, size);

    VideoSettingsFile video;
    const std::optional<VideoSettings> values = video.load(file.path());
    require(values.has_value());
    require(video.save(videoPath, *values));
    const std::optional<VideoSettings> reread = video.load(videoPath);
    require(reread.has_value());
    require(reread->width == values->width && reread->height == values->height && reread->bpp == values->bpp &&
            reread->refresh == values->refresh && reread->antialias == values->antialias);
    // The two switches are written as 0 or 1.
    require(reread->fullscreen == (values->fullscreen != 0 ? 1 : 0));
    require(reread->disableReflections == (values->disableReflections != 0 ? 1 : 0));

    LanguageSettingsFile language;
    const std::optional<int> code = language.load(file.path());
    require(code.has_value());
    require(language.save(languagePath, *code));
    require(language.load(languagePath) == code);
    return 0;
}
