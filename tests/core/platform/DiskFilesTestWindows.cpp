#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/PathSyntax.h"
#include "platform/WindowsText.h"
#include "platform/WritableFile.h"
#include "run/OutputRunTest.h"
#include "run/StartCommand.h"

namespace padmill {
namespace {

using test::EntryExists;
using test::OutputRunTest;
using test::ReadBytes;
using test::TempDirTest;

const std::vector<std::string> kFailed = {"inputs off", "message failed", "names cleared", "inputs on"};

// A junction (a directory mount point) at link to the directory target; false where the file system
// makes none.
bool MakeJunction(const std::string& target, const std::string& link) {
    if (!::CreateDirectoryW(ApiPath(link).c_str(), nullptr)) {
        return false;
    }
    const std::wstring substitute = L"\\??\\" + ApiPath(target).substr(4);
    const size_t nameBytes = substitute.size() * sizeof(wchar_t);
    // REPARSE_DATA_BUFFER's mount point form: tag, sizes, then the substitute and print names.
    std::vector<BYTE> buffer(8 + 8 + nameBytes + 2 * sizeof(wchar_t), 0);
    auto* words = reinterpret_cast<USHORT*>(buffer.data());
    *reinterpret_cast<DWORD*>(buffer.data()) = IO_REPARSE_TAG_MOUNT_POINT;
    words[2] = static_cast<USHORT>(buffer.size() - 8);  // the data after the header
    words[4] = 0;                                       // substitute name: offset, length
    words[5] = static_cast<USHORT>(nameBytes);
    words[6] = static_cast<USHORT>(nameBytes + sizeof(wchar_t));  // print name: empty, after it
    words[7] = 0;
    std::copy_n(reinterpret_cast<const BYTE*>(substitute.data()), nameBytes, buffer.begin() + 16);
    const HANDLE directory =
        ::CreateFileW(ApiPath(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD returned = 0;
    const bool made = directory != INVALID_HANDLE_VALUE &&
                      ::DeviceIoControl(directory, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                        static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
    if (directory != INVALID_HANDLE_VALUE) {
        ::CloseHandle(directory);
    }
    return made;
}

// A junction appears at the second name after the check: it is never followed, and the run fails
// there as for any entry in the way.
TEST_F(OutputRunTest, AJunctionAtTheSecondNameIsNotFollowed) {
    const OutputRequest request = Accept("out.txt", 3, "1", SizeUnit::kKByte);
    const std::string second = dir.File("out[1].txt");
    const std::string target = dir.File("target");
    std::filesystem::create_directory(Utf8Path(target));
    if (!MakeJunction(target, second)) {
        GTEST_SKIP() << "this file system makes no junctions";
    }

    StartOutputRun(info, host, request).Join();

    EXPECT_EQ(ReadBytes(dir.File("out[0].txt")).size(), 1024u);
    EXPECT_FALSE(EntryExists(dir.File("out[2].txt")));
    EXPECT_TRUE(std::filesystem::is_empty(Utf8Path(target)));
    EXPECT_EQ(host.Steps(), kFailed);
    ASSERT_TRUE(host.Failure().has_value());
    EXPECT_EQ(host.Failure()->path, second);
    EXPECT_EQ(host.Failure()->error, std::errc::file_exists);
}

struct NameCase {
    const char* name;
    const char* fileName;
    int32_t count;
    bool accepted;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowsNameTest : public TempDirTest, public ::testing::WithParamInterface<NameCase> {};

// Windows would write a device, drop the end of the name or write a hidden stream of another file:
// such names are refused before the run. With more than one file the names carry an index, and
// "CON[0]" is an ordinary name.
TEST_P(WindowsNameTest, RefusesNamesWindowsWouldTakeForSomethingElse) {
    VelloxCommonInfo info;
    const StartDecision decision =
        CheckStartInput(info, {dir.File(GetParam().fileName), std::to_string(GetParam().count), "1",
                               SizeUnit::kKByte, ContentMode::kText});
    EXPECT_EQ(decision.request.has_value(), GetParam().accepted);
    if (!GetParam().accepted) {
        EXPECT_EQ(decision.refusal, StartRefusal{StartRefusalReason::kNameNotCreatable});
        EXPECT_TRUE(info.GetOutputFileNames().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, WindowsNameTest,
    ::testing::Values(NameCase{"Con", "CON", 1, false}, NameCase{"NulWithExtension", "nul.txt", 1, false},
                      NameCase{"Com1", "com1", 1, false}, NameCase{"Lpt9WithExtension", "LPT9.log", 1, false},
                      NameCase{"ConIn", "CONIN$", 1, false}, NameCase{"TrailingDot", "out.", 1, false},
                      NameCase{"Stream", "out.txt:hidden", 1, false}, NameCase{"IndexedCon", "CON", 3, true},
                      NameCase{"Com10", "COM10", 1, true}, NameCase{"Console", "console.txt", 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The worker's own creator refuses them too, should a name get past the check (the path's
// trimming takes a space off the end before that).
TEST_F(TempDirTest, TheCreatorRefusesSuchNames) {
    for (const char* name : {"NUL", "out ", "out.", "a:b"}) {
        std::error_code error;
        EXPECT_EQ(DiskFiles().CreateNew(dir.File(name), error), nullptr) << name;
        EXPECT_EQ(error, std::errc::invalid_argument) << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(Utf8Path(dir.Path())));
}

TEST_F(TempDirTest, ADirectoryAsTheFileIsNamedSo) {
    std::filesystem::create_directory(Utf8Path(dir.File("sub")));
    std::error_code error;
    EXPECT_EQ(DiskFiles().CreateNew(dir.File("sub"), error), nullptr);
    EXPECT_EQ(error, std::errc::is_a_directory);
}

// Both separators work, the name is stored in UTF-16 as typed, and a path past MAX_PATH (260
// UTF-16 units) within the 512-byte limit is written in full.
struct PathCase {
    const char* name;
    std::string relative;      // under the test directory, '/' or '\' between parts
    std::wstring createdLeaf;  // the file's name as Windows stores it
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowsPathTest : public OutputRunTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(WindowsPathTest, WritesTheFileWhereThePathSays) {
    std::string directories;
    const std::string& relative = GetParam().relative;
    for (size_t i = 0; i < relative.size(); ++i) {
        if (IsPathSeparator(relative[i])) {
            ASSERT_TRUE(::CreateDirectoryW(ApiPath(dir.File(relative.substr(0, i))).c_str(), nullptr));
        }
    }
    const std::string path = dir.File(relative);
    ASSERT_LE(path.size(), static_cast<size_t>(kMaxPathBytes));
    StartOutputRun(info, host, Accept(relative, 1, "5000", SizeUnit::kByte)).Join();

    EXPECT_EQ(host.Failure(), std::nullopt);
    const std::string leafDirectory = path.substr(0, path.find_last_of("\\/") + 1);
    const std::wstring created = ApiPath(leafDirectory) + GetParam().createdLeaf;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(::GetFileAttributesExW(created.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 5000u);
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowsPathTest,
                         ::testing::Values(PathCase{"Japanese", "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.txt",
                                                    L"\u30C6\u30B9\u30C8.txt"},
                                           PathCase{"MixedSeparators", "a\\b/out.txt", L"out.txt"},
                                           PathCase{"PastMaxPath",
                                                    std::string(100, 'a') + "\\" + std::string(100, 'b') +
                                                        "\\" + std::string(100, 'c') + "\\out.txt",
                                                    L"out.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The form every Win32 call takes a path in: absolute and whole, '\' between the parts, behind the
// prefix \\?\ (\\?\UNC\ for a share), so that no call stops at MAX_PATH without the system's
// long-path setting.
// "{cwd}" stands for the current directory, "{drive}" for its drive ("C:").
struct ApiPathCase {
    const char* name;
    std::string path;
    std::wstring expected;
};

void PrintTo(const ApiPathCase& c, std::ostream* out) {
    *out << c.name;
}

class ApiPathTest : public ::testing::TestWithParam<ApiPathCase> {};

std::wstring CurrentDirectory() {
    std::wstring directory(::GetCurrentDirectoryW(0, nullptr), L'\0');
    directory.resize(::GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
    return directory;
}

std::wstring WithCurrentDirectory(std::wstring text) {
    const std::wstring directory = CurrentDirectory();
    for (const auto& [mark, value] :
         {std::pair<std::wstring, std::wstring>{L"{cwd}", directory},
          std::pair<std::wstring, std::wstring>{L"{drive}", directory.substr(0, 2)}}) {
        for (size_t at = text.find(mark); at != std::wstring::npos; at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

TEST_P(ApiPathTest, GivesTheWholePathBehindThePrefix) {
    EXPECT_EQ(ApiPath(GetParam().path), WithCurrentDirectory(GetParam().expected));
}

const std::string kLongPart(120, 'x');
const std::wstring kLongPartWide(120, L'x');

INSTANTIATE_TEST_SUITE_P(
    Paths, ApiPathTest,
    ::testing::Values(
        ApiPathCase{"Drive", R"(C:\data\out.txt)", LR"(\\?\C:\data\out.txt)"},
        ApiPathCase{"Short", R"(C:\a)", LR"(\\?\C:\a)"}, ApiPathCase{"DriveRoot", R"(C:\)", LR"(\\?\C:\)"},
        ApiPathCase{"ForwardSlashes", "C:/data/sub/out.txt", LR"(\\?\C:\data\sub\out.txt)"},
        ApiPathCase{"DotsResolved", R"(C:\data\.\sub\..\out.txt)", LR"(\\?\C:\data\out.txt)"},
        ApiPathCase{"NoHigherThanTheRoot", R"(C:\..\..\out.txt)", LR"(\\?\C:\out.txt)"},
        ApiPathCase{"RepeatedSeparators", R"(C:\data\\sub//out.txt)", LR"(\\?\C:\data\sub\out.txt)"},
        ApiPathCase{"Share", R"(\\server\share\dir\out.txt)", LR"(\\?\UNC\server\share\dir\out.txt)"},
        ApiPathCase{"ShareWithSlashesAndDots", "//server/share/dir/../out.txt",
                    LR"(\\?\UNC\server\share\out.txt)"},
        ApiPathCase{"AlreadyPrefixed", R"(\\?\C:\data\..\out.txt)", LR"(\\?\C:\data\..\out.txt)"},
        ApiPathCase{"AlreadyPrefixedShare", R"(\\?\UNC\server\share\out.txt)",
                    LR"(\\?\UNC\server\share\out.txt)"},
        ApiPathCase{"Device", R"(\\.\NUL)", LR"(\\.\NUL)"},
        ApiPathCase{"Relative", R"(sub\out.txt)", LR"(\\?\{cwd}\sub\out.txt)"},
        ApiPathCase{"RelativeWithSlash", "./sub/out.txt", LR"(\\?\{cwd}\sub\out.txt)"},
        ApiPathCase{"FromTheDriveRoot", R"(\data\out.txt)", LR"(\\?\{drive}\data\out.txt)"},
        ApiPathCase{"Japanese", "C:\\\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF\\out.txt",
                    L"\\\\?\\C:\\\u30C7\u30FC\u30BF\\out.txt"},
        ApiPathCase{
            "PastMaxPath", "C:\\" + kLongPart + "\\" + kLongPart + "\\" + kLongPart + "\\out.txt",
            L"\\\\?\\C:\\" + kLongPartWide + L"\\" + kLongPartWide + L"\\" + kLongPartWide + L"\\out.txt"},
        ApiPathCase{
            "ShareMadeWholePastMaxPath",
            R"(\\server\share\)" + kLongPart + R"(\..\)" + kLongPart + "\\" + kLongPart + R"(\.\out.txt)",
            LR"(\\?\UNC\server\share\)" + kLongPartWide + L"\\" + kLongPartWide + L"\\out.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed close is told by its own error, not by whatever a later close left in the last error;
// every handle is closed and marked so, whichever failed.
TEST(CloseHandlesTest, KeepsTheErrorOfTheCloseThatFailed) {
    int first = 0;
    int second = 0;
    void* handles[] = {&first, INVALID_HANDLE_VALUE, &second};
    std::vector<void*> closed;
    std::error_code error;
    EXPECT_FALSE(CloseHandles(
        {&handles[0], &handles[1], &handles[2]},
        [&closed](void* handle) {
            closed.push_back(handle);
            ::SetLastError(closed.size() == 1 ? ERROR_ACCESS_DENIED : ERROR_ALREADY_EXISTS);
            return closed.size() != 1;
        },
        error));
    EXPECT_EQ(error, WindowsError(ERROR_ACCESS_DENIED));
    EXPECT_EQ(closed, (std::vector<void*>{&first, &second}));
    for (void* handle : handles) {
        EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
    }
}

}  // namespace
}  // namespace padmill
