// The file system changes between the Start command's checks and the worker's open: the worker
// never writes through what appeared, and a vanished directory fails the run without a trace.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "FaultRun.h"
#include "run/outputFilesThread.h"
#include "support/TempDir.h"

namespace padmill::test {
namespace {

// Three small files of a mega block and 5000 bytes: a block that may go around the page cache,
// kilo blocks and rest bytes.
const RunRequest kRequest{3, "1053576", SizeUnit::kByte, ContentMode::kBinary, false};
const std::string kBystander = "left alone";

// The members are plain function pointers, so the lambdas below capture nothing and get the paths
// as arguments. entryAfterwards answers in Snapshot's notation, a link as "-> target".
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
         // A failed ASSERT leaves only this lambda; the run goes on, but the test still counts as
         // failed.
         ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
     },
     [](const std::string& victim) { return "-> " + victim; }},
    {"DanglingLink",
     [](const std::string& path, const std::string& victim) {
         // The target does not exist, so an open that followed the link and created it would leave
         // victim.missing in the other directory, where the second snapshot of the test would show
         // it.
         ASSERT_EQ(::symlink((victim + ".missing").c_str(), path.c_str()), 0);
     },
     [](const std::string& victim) { return "-> " + victim + ".missing"; }},
};

void PrintTo(const Planted& planted, std::ostream* out) {
    *out << planted.name;
}

class EntryAppears : public ::testing::TestWithParam<std::tuple<Planted, IoMode>> {};

// The second of three files meets the planted entry. The maps are compared whole, so an extra
// file, a missing one or a changed byte fails the test.
TEST_P(EntryAppears, StaysUntouchedAndTheRunFails) {
    const Planted& planted = std::get<0>(GetParam());
    const IoMode io = std::get<1>(GetParam());
    TempDir dir;
    // The victim lives outside the output directory, so a write through the link shows up apart
    // from the run's own files.
    TempDir elsewhere;
    const std::string victim = elsewhere.File("victim");
    WriteBytes(victim, kBystander);
    WriteBytes(dir.File("bystander"), kBystander);
    HookedFiles files([&](int index) {
        // Index 1 is dummy[1].dat, so the run has already got past creating dummy[0].dat when the
        // entry appears.
        if (index == 1) {
            planted.plant(dir.File("dummy[1].dat"), victim);
        }
    });

    EXPECT_EQ(RunChecked(dir.Path(), WithIo(kRequest, io), files), StepsEndingWith(RunOutcome::kFailed));

    // No dummy[2].dat is listed: the run must stop at the failed creation, not skip to the next
    // file. The reference is written through the page cache, so the direct case must produce the
    // same bytes for dummy[0].dat.
    const std::map<std::string, std::string> expected{{"bystander", kBystander},
                                                      {"dummy[0].dat", ReferenceContents(kRequest)[0]},
                                                      {"dummy[1].dat", planted.entryAfterwards(victim)}};
    EXPECT_EQ(Snapshot(dir.Path()), expected);
    const std::map<std::string, std::string> untouchedElsewhere{{"victim", kBystander}};
    EXPECT_EQ(Snapshot(elsewhere.Path()), untouchedElsewhere);
}

INSTANTIATE_TEST_SUITE_P(Faults, EntryAppears,
                         ::testing::Combine(::testing::ValuesIn(kPlanted),
                                            ::testing::Values(IoMode::kBuffered, IoMode::kDirect)),
                         [](const auto& info) {
                             // Gives names such as LinkToAFile_Direct. GoogleTest accepts only
                             // letters, digits and underscores here, so a new name in kPlanted
                             // must keep to those.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    IoName(std::get<1>(info.param));
                         });

class DirectoryVanishes : public ::testing::TestWithParam<IoMode> {};

TEST_P(DirectoryVanishes, BeforeTheFirstFileNothingIsCreated) {
    TempDir parent;
    const std::string directory = parent.File("out");
    std::filesystem::create_directory(directory);

    // The directory goes after the checks have accepted it and before the worker starts. remove
    // takes only an empty directory and throws otherwise, so this also shows that the checks left
    // nothing in it.
    const std::vector<std::string> steps = RunChecked(directory, WithIo(kRequest, GetParam()), DiskFiles(),
                                                      [&] { std::filesystem::remove(directory); });

    EXPECT_EQ(steps, StepsEndingWith(RunOutcome::kFailed));
    // An empty parent means that the worker did not make the directory again either.
    EXPECT_TRUE(Snapshot(parent.Path()).empty());
}

TEST_P(DirectoryVanishes, BetweenFilesTheWrittenFileStaysAndNoLaterOneIsCreated) {
    TempDir parent;
    const std::string directory = parent.File("out");
    std::filesystem::create_directory(directory);
    WriteBytes(directory + "/bystander", kBystander);
    HookedFiles files([&](int index) {
        if (index == 1) {
            // Renaming breaks the path for the next creation but keeps the content, so the first
            // file can still be examined under the new name; removing the directory would lose it.
            std::filesystem::rename(directory, parent.File("moved"));
        }
    });

    EXPECT_EQ(RunChecked(directory, WithIo(kRequest, GetParam()), files),
              StepsEndingWith(RunOutcome::kFailed));

    const std::map<std::string, std::string> expected{{"bystander", kBystander},
                                                      {"dummy[0].dat", ReferenceContents(kRequest)[0]}};
    EXPECT_EQ(Snapshot(parent.File("moved")), expected);
    // Snapshot does not descend into directories, so the parent shows just "moved", and its
    // content is compared separately above. An "out" made again by the worker would appear here as
    // a second entry.
    const std::map<std::string, std::string> movedOnly{{"moved", "<directory>"}};
    EXPECT_EQ(Snapshot(parent.Path()), movedOnly);
}

INSTANTIATE_TEST_SUITE_P(Faults, DirectoryVanishes, ::testing::Values(IoMode::kBuffered, IoMode::kDirect),
                         [](const auto& info) { return IoName(info.param); });

}  // namespace
}  // namespace padmill::test
