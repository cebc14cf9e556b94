// SPDX-License-Identifier: MIT
// SHGetFolderPathA's stand-in: the Documents folder from the source the GUI installs, whole or
// not at all.
#include "platform/standin.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string answer;
std::string documentsFromTest() { return answer; }

struct FolderCase {
    const char *name;
    bool withSource;
    int csidl;
    std::string answer;
    HRESULT result;
};

void PrintTo(const FolderCase &c, std::ostream *os) { *os << c.name; }

class DocumentsFolderCases : public testing::TestWithParam<FolderCase> {
protected:
    void TearDown() override { standin::setDocumentsFolderSource(nullptr); }
};

TEST_P(DocumentsFolderCases, GiveTheWholePathOrNone)
{
    const FolderCase &c = GetParam();
    answer = c.answer;
    standin::setDocumentsFolderSource(c.withSource ? documentsFromTest : nullptr);
    char path[MAX_PATH];
    std::fill(path, path + MAX_PATH, 'x');
    EXPECT_EQ(SHGetFolderPathA(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path), c.result);
    EXPECT_EQ(std::string(path), c.result == S_OK ? c.answer : std::string());
}

const int csidlAppData = 0x001a;

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentsFolderCases,
    testing::Values(FolderCase{"NoSource", false, CSIDL_PERSONAL, "", E_FAIL},
                    FolderCase{"SourceWithoutFolder", true, CSIDL_PERSONAL, "", E_FAIL},
                    FolderCase{"Folder", true, CSIDL_PERSONAL, "/home/driver/Documents", S_OK},
                    FolderCase{"LongestThatFits", true, CSIDL_PERSONAL, "/" + std::string(MAX_PATH - 2, 'd'), S_OK},
                    FolderCase{"OneTooLong", true, CSIDL_PERSONAL, "/" + std::string(MAX_PATH - 1, 'd'), E_FAIL},
                    FolderCase{"AnotherFolder", true, csidlAppData, "/home/driver/Documents", E_INVALIDARG}),
    [](const testing::TestParamInfo<FolderCase> &info) { return std::string(info.param.name); });

TEST(DocumentsFolder, NoBufferIsAnInvalidArgument)
{
    answer = "/home/driver/Documents";
    standin::setDocumentsFolderSource(documentsFromTest);
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, nullptr), E_INVALIDARG);
    standin::setDocumentsFolderSource(nullptr);
}

} // namespace
