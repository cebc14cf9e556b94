// SPDX-License-Identifier: MIT
// The Documents folder the launcher asks for at start-up: the XDG folder, for a native qpt.exe, and
// for a Windows qpt.exe from its Wine prefix's registry files, with the prefix there and not yet.
// The prefix has registry files of a fresh Wine 8 prefix's size (user.reg 28 KB, system.reg 1.7 MB).
#include "platform/accountfolders.h"
#include "platform/win32.h"
#include "tests/support/testenvironment.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void writeFile(const std::string &path, const std::string &bytes)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0)
        std::abort();
}

// Keys of no interest, as many as a fresh prefix has around the ones that matter.
std::string fillerKeys(int count)
{
    std::string text;
    for (int n = 0; n < count; ++n)
        text += "[Software\\\\Classes\\\\CLSID\\\\{" + std::to_string(100000 + n) +
                "}] 1798097991\n#time=1dd938eb6af1a88\n@=\"Some class\"\n\"ThreadingModel\"=\"Both\"\n\n";
    return text;
}

// A prefix below the private home, made once.
std::string prefixFolder()
{
    static std::string prefix;
    if (!prefix.empty())
        return prefix;
    prefix = makePrivateFolder("bench prefix");
    makePrivateFolder("bench prefix/dosdevices");
    makePrivateFolder("bench prefix/drive_c/users/root/Documents");
    if (::symlink("../drive_c", (prefix + "/dosdevices/c:").c_str()) != 0)
        std::abort();
    const std::string header = "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\";
    writeFile(prefix + "/user.reg",
              header + "User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n\n" + fillerKeys(230) +
                  "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\User Shell Folders] 1798097991\n"
                  "\"Personal\"=str(2):\"%USERPROFILE%\\\\Documents\"\n\n" +
                  fillerKeys(40));
    writeFile(prefix + "/system.reg",
              header + "Machine\n\n#arch=win64\n\n" + fillerKeys(12000) +
                  "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\ProfileList\\\\S-1-5-21-0-0-0-1000] "
                  "1798097991\n\"ProfileImagePath\"=\"C:\\\\users\\\\root\"\n\n" +
                  fillerKeys(3000));
    writeFile(prefix + "/qpt.exe", "MZ\x90");
    return prefix;
}

// args: 0 the XDG folder; 1 a Windows qpt.exe and its prefix; 2 a Windows qpt.exe
// before its prefix exists.
void BM_DocumentsFolder(benchmark::State &state)
{
    const std::string prefix = prefixFolder();
    const int form = static_cast<int>(state.range(0));
    setDocumentsFolderReader(form == 0 ? "" : prefix + "/qpt.exe");
    setenv("WINEPREFIX", (form == 2 ? prefix + "/not yet" : prefix).c_str(), 1);
    char path[MAX_PATH];
    for (auto _ : state) {
        const HRESULT result = SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path);
        benchmark::DoNotOptimize(result);
        if (result != S_OK)
            state.SkipWithError("no Documents folder");
    }
    setDocumentsFolderReader("");
    unsetenv("WINEPREFIX");
}

BENCHMARK(BM_DocumentsFolder)->ArgName("form")->Arg(0)->Arg(1)->Arg(2)->UseRealTime();

} // namespace
