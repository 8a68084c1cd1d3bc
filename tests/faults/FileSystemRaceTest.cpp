// The file system changes between the Start command's checks and the worker's open: the worker
// never writes through what appeared, and a vanished directory fails the run without a trace.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "FaultRun.h"
#include "TempDir.h"
#include "outputFilesThread.h"

namespace padmill::test {
namespace {

// Three small files of 5000 bytes: kilo blocks and rest bytes.
const RunRequest kRequest{3, "5000", SizeUnit::Byte, ContentMode::Binary, false};
const std::string kBystander = "left alone";

struct Planted {
    const char* name;
    // Puts an entry at path (the second output file) just before the worker opens it...
    void (*plant)(const std::string& path, const std::string& victim);
    // ...and what the entry must still be afterwards.
    std::string (*entryAfterwards)(const std::string& victim);
};

const Planted kPlanted[] = {
    {"File", [](const std::string& path, const std::string&) { WriteBytes(path, "planted"); },
     [](const std::string&) { return std::string("planted"); }},
    {"LinkToAFile",
     [](const std::string& path, const std::string& victim) {
         ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
     },
     [](const std::string& victim) { return "-> " + victim; }},
    {"DanglingLink",
     [](const std::string& path, const std::string& victim) {
         ASSERT_EQ(::symlink((victim + ".missing").c_str(), path.c_str()), 0);
     },
     [](const std::string& victim) { return "-> " + victim + ".missing"; }},
};

void PrintTo(const Planted& planted, std::ostream* out) {
    *out << planted.name;
}

class EntryAppears : public ::testing::TestWithParam<Planted> {};

TEST_P(EntryAppears, StaysUntouchedAndTheRunFails) {
    TempDir dir;
    TempDir elsewhere;
    const std::string victim = elsewhere.File("victim");
    WriteBytes(victim, kBystander);
    WriteBytes(dir.File("bystander"), kBystander);
    HookedFiles files([&](int index) {
        if (index == 1) {
            GetParam().plant(dir.File("dummy[1].dat"), victim);
        }
    });

    EXPECT_EQ(RunChecked(dir.Path(), kRequest, files), StepsEndingWith(kMessageFailed));

    const std::map<std::string, std::string> expected{{"bystander", kBystander},
                                                      {"dummy[0].dat", ReferenceContents(kRequest)[0]},
                                                      {"dummy[1].dat", GetParam().entryAfterwards(victim)}};
    EXPECT_EQ(Snapshot(dir.Path()), expected);
    const std::map<std::string, std::string> untouchedElsewhere{{"victim", kBystander}};
    EXPECT_EQ(Snapshot(elsewhere.Path()), untouchedElsewhere);
}

INSTANTIATE_TEST_SUITE_P(Faults, EntryAppears, ::testing::ValuesIn(kPlanted),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DirectoryVanishes, BeforeTheFirstFileNothingIsCreated) {
    TempDir parent;
    const std::string directory = parent.File("out");
    std::filesystem::create_directory(directory);

    const std::vector<std::string> steps =
        RunChecked(directory, kRequest, DiskFiles(), [&] { std::filesystem::remove(directory); });

    EXPECT_EQ(steps, StepsEndingWith(kMessageFailed));
    EXPECT_TRUE(Snapshot(parent.Path()).empty());
}

TEST(DirectoryVanishes, BetweenFilesTheWrittenFileStaysAndNoLaterOneIsCreated) {
    TempDir parent;
    const std::string directory = parent.File("out");
    std::filesystem::create_directory(directory);
    WriteBytes(directory + "/bystander", kBystander);
    HookedFiles files([&](int index) {
        if (index == 1) {
            std::filesystem::rename(directory, parent.File("moved"));
        }
    });

    EXPECT_EQ(RunChecked(directory, kRequest, files), StepsEndingWith(kMessageFailed));

    const std::map<std::string, std::string> expected{{"bystander", kBystander},
                                                      {"dummy[0].dat", ReferenceContents(kRequest)[0]}};
    EXPECT_EQ(Snapshot(parent.File("moved")), expected);
    const std::map<std::string, std::string> movedOnly{{"moved", "<directory>"}};
    EXPECT_EQ(Snapshot(parent.Path()), movedOnly);
}

}  // namespace
}  // namespace padmill::test
