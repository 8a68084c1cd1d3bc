#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "Sha256.h"
#include "content/IsaLevel.h"
#include "settings/Choices.h"
#include "support/TempDir.h"

// A table of padmill-cli runs, every mode with the settings that change its bytes, and the SHA-256
// of each file a run writes. Every build writes the table it got beside its tests, named after the
// instruction-set level it ran at (content-table-<level>.txt), and compares it with the table
// stored in the sources, so that builds for other processors, and the same build held to plainer
// code, show that they write the same bytes. After a deliberate change of content, copy a written
// table over the stored one.

namespace padmill::test {
namespace {

struct TableRun {
    std::vector<std::string> arguments;  // besides the output path
    int count;
};

std::string Joined(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        line += (line.empty() ? "" : " ") + word;
    }
    return line;
}

// Random runs of a mega block again with 1, 2, 3 and 7 drawing threads, which share the draws of a
// mega block: every line gives the digests of the run without --threads.
void AddDrawThreadRuns(std::vector<TableRun>& runs) {
    std::vector<TableRun> threaded;
    for (const TableRun& run : runs) {
        const std::string line = Joined(run.arguments);
        if (line.find("-S 4242") != std::string::npos && line.find("-s 1049607") != std::string::npos) {
            for (const char* threads : {"1", "2", "3", "7"}) {
                TableRun again = run;
                again.arguments.insert(again.arguments.end(), {"--threads", threads});
                threaded.push_back(again);
            }
        }
    }
    runs.insert(runs.end(), threaded.begin(), threaded.end());
}

// The settings besides --random that change the bytes of a mode, one list of arguments a run.
std::vector<std::vector<std::string>> SettingsOf(ContentMode mode) {
    if (mode == ContentMode::kByteFormat) {
        return {{"-b", "A5"}};
    }
    // Noise is always drawn: each run names its seed, and the shares combine.
    if (mode == ContentMode::kNoise) {
        return {{"-S", "1"},
                {"-S", "4242"},
                {"-S", "4294967295"},
                {"-S", "4242", "--compressible", "50"},
                {"-S", "4242", "--duplicate", "50", "--block", "512"},
                {"-S", "4242", "--compressible", "25", "--duplicate", "90", "--block", "64K"}};
    }
    if (mode != ContentMode::kText) {
        return {{}};
    }
    std::vector<std::vector<std::string>> settings;
    for (const char* newline : {"lf", "cr", "crlf"}) {
        for (const char* chars : {"all", "a-c,newline"}) {
            settings.push_back({"-l", newline, "-c", chars});
        }
    }
    return settings;
}

// Sizes in bytes: one byte; a few KBytes and a tail, in two files so the second carries on from
// the first; a mega block, KBytes and a tail. Every mode, with its settings, and drawn at random
// from three seeds where --random draws it.
std::vector<TableRun> TableOfRuns() {
    std::vector<std::vector<std::string>> contents;
    for (const ContentModeFacts& facts : kContentModes) {
        for (const std::vector<std::string>& settings : SettingsOf(facts.mode)) {
            std::vector<std::string> content{"-m", std::string(facts.word)};
            content.insert(content.end(), settings.begin(), settings.end());
            contents.push_back(content);
            if (facts.draw != RandomDraw::kWithRandomWrite) {
                continue;
            }
            for (const char* seed : {"1", "4242", "4294967295"}) {
                contents.push_back(content);
                contents.back().insert(contents.back().end(), {"-r", "-S", seed});
            }
        }
    }
    std::vector<TableRun> runs;
    for (const char* kilo : {"1024", "1000"}) {
        for (const char* size : {"1", "4099", "1049607"}) {
            const int count = std::string(size) == "4099" ? 2 : 1;
            for (const std::vector<std::string>& content : contents) {
                TableRun run{content, count};
                run.arguments.insert(run.arguments.end(),
                                     {"-k", kilo, "-s", size, "-n", std::to_string(count), "-q"});
                runs.push_back(run);
            }
        }
    }
    AddDrawThreadRuns(runs);
    return runs;
}

// "<arguments> = <digest of each file>", or what went wrong.
std::string TableLine(const TableRun& run) {
    TempDir dir;
    std::vector<std::string> arguments{dir.File("out.bin")};
    arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
    const CliResult result = RunCli(arguments);
    std::string line = Joined(run.arguments) + " =";
    if (result.exitCode != 0) {
        return line + " exit status " + std::to_string(result.exitCode) + ": " + result.err;
    }
    for (int i = 0; i < run.count; ++i) {
        const std::string name = run.count == 1 ? "out.bin" : "out[" + std::to_string(i) + "].bin";
        line += " " + Sha256Hex(ReadBytes(dir.File(name)));
    }
    return line;
}

// Each line's arguments mapped to the whole line.
std::map<std::string, std::string> ReadTable(const std::string& path) {
    std::map<std::string, std::string> table;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        table[line.substr(0, line.find(" ="))] = line;
    }
    return table;
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex(std::string(1000, 'a')),
              "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST(ContentTable, EveryRunWritesTheStoredDigests) {
    const std::map<std::string, std::string> stored = ReadTable(PADMILL_CONTENT_TABLE_STORED);
    const std::string writtenPath = std::string(PADMILL_CONTENT_TABLE_WRITTEN_DIR) + "/content-table-" +
                                    std::string(IsaLevelName(ActiveIsaLevel())) + ".txt";
    std::ofstream written(writtenPath, std::ios::trunc | std::ios::binary);
    std::map<std::string, std::string> digestsOf;  // arguments to what follows them on the line
    for (const TableRun& run : TableOfRuns()) {
        const std::string line = TableLine(run);
        written << line << "\n";
        const std::string arguments = Joined(run.arguments);
        digestsOf[arguments] = line.substr(arguments.size());
        if (const size_t threads = arguments.find(" --threads "); threads != std::string::npos) {
            EXPECT_EQ(digestsOf[arguments], digestsOf[arguments.substr(0, threads)]) << line;
        }
        const auto expected = stored.find(Joined(run.arguments));
        if (expected == stored.end()) {
            ADD_FAILURE() << "no stored line for " << line;
            continue;
        }
        EXPECT_EQ(line, expected->second);
    }
    ASSERT_TRUE(written.flush().good()) << writtenPath;
}

}  // namespace
}  // namespace padmill::test
