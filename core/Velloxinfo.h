#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Choices.h"
#include "RandomSource.h"

namespace padmill {

inline constexpr int kCharTableSize = 97;
// The one buffer of a run; a mega block of either kilo size fits.
inline constexpr uint32_t kBufferSize = 1048576;
// The directory separator of output paths.
inline constexpr char kPathSeparator = '/';

struct CharTableEntry {
    uint8_t code;
    uint8_t enabled;  // 1 = text content uses the character; only 0 and 1 are stored
};

using CharTable = std::array<CharTableEntry, kCharTableSize>;

// The character table as the program starts with it: codes 9, 10, 32, then 33 to 126, all enabled.
CharTable DefaultCharTable();

struct BlockPlan {
    uint32_t megaBlockCount;
    uint32_t kiloBlockCount;
    uint32_t restByteCount;
};

// The plan of one file of size in unit: mega blocks of kiloSize * kiloSize bytes, kilo blocks of
// kiloSize bytes and rest bytes. nullopt for a value outside the four units (only a cast makes one).
std::optional<BlockPlan> PlanBlocks(uint32_t size, SizeUnit unit, KiloSize kiloSize);

// Every byte one file of the plan holds.
uint64_t FileByteCount(const BlockPlan& plan, KiloSize kiloSize);

// Every byte a run of fileCount files of size in unit writes.
uint64_t RunByteTotal(uint32_t size, SizeUnit unit, KiloSize kiloSize, int32_t fileCount);

// The settings and run-state record. The program holds exactly one, owned by the main window (or the
// command-line front end), which the function settings dialog and the worker reach by reference.
//
// Where its parts live:
//   Velloxinfo.cpp         construction, SetDefaults, the character table and its pool
//   OutputNaming.cpp       SetOutputPath and the output names
//   SizePlan.cpp           PlanSize (with the free PlanBlocks and RunByteTotal)
//   ContentGenerators.cpp  the Fill generators, NewlineBytes, RandomPoolIndex, ResetGenerators
//
// Threads: no lock. The user-interface thread changes options and names only while no run is in
// progress; during a run the worker alone uses the record, including its random source. Only the
// run-in-progress flag is read on one thread while the other sets it, and it is atomic.
class VelloxCommonInfo {
public:
    VelloxCommonInfo();
    VelloxCommonInfo(const VelloxCommonInfo&) = delete;
    VelloxCommonInfo& operator=(const VelloxCommonInfo&) = delete;

    // Every option and the run state to its default; seeds the random source from the clock.
    void SetDefaults();
    void SetDefaultCharTable();
    // Packs the codes of the enabled table entries, in table order, at the front of the pool.
    void RebuildCharPool();

    CharTable& GetCharTable() { return charTable; }
    const CharTable& GetCharTable() const { return charTable; }

    void SetNewlineType(NewlineStyle style) { newlineType = style; }
    NewlineStyle GetNewlineType() const { return newlineType; }
    void SetKiloSize(KiloSize size) { kiloSize = size; }
    KiloSize GetKiloSize() const { return kiloSize; }
    void SetRandomWrite(bool random) { randomWrite = random; }
    bool GetRandomWrite() const { return randomWrite; }
    void SetByteFormatCode(uint8_t code) { byteFormatCode = code; }
    uint8_t GetByteFormatCode() const { return byteFormatCode; }
    void SetProgressMode(uint8_t mode) { progressMode = mode; }
    uint8_t GetProgressMode() const { return progressMode; }

    // From StartOutputRun until the worker ends the run. The user-interface thread reads it while
    // the worker may clear it.
    bool RunInProgress() const { return runInProgress; }
    void SetRunInProgress(bool inProgress) { runInProgress = inProgress; }

    // Read-only views of the pool and the run state.
    int32_t GetCharCount() const { return charCount; }
    const std::array<uint8_t, kCharTableSize>& GetCharPool() const { return charPool; }
    int32_t GetTextPosition() const { return generators.textPosition; }
    uint8_t GetPendingLf() const { return generators.pendingLf; }
    uint8_t GetBinaryCounter() const { return generators.binaryCounter; }

    // Output naming. SetOutputPath sets the directory afresh (the path up to and including its last
    // separator) and appends the names of count files: the file name itself for one file, otherwise the
    // name with "[i]" put in front of its last dot. The full path of file i is directory + name i.
    void SetOutputPath(const std::string& path, int32_t count);
    std::vector<std::string> GetOutputFileNames() const { return outputFileNames; }
    std::string GetOutputDirectory() const { return outputDirectory; }
    void ClearOutputFileNames();

    // Size plan: stores PlanBlocks of size in unit with the record's kiloSize; a value outside the
    // four units leaves the plan unchanged.
    void PlanSize(uint32_t size, SizeUnit unit);
    BlockPlan GetBlockPlan() const { return {megaBlockCount, kiloBlockCount, restByteCount}; }

    // Content generators. Each fills the caller's buffer in place and returns the bytes written:
    // exactly n, one kilo block (kiloSize bytes) or one mega block (kiloSize * kiloSize bytes).
    // lastBlock is true only for the call that writes the last bytes of a file. Text needs
    // GetCharCount() >= 1.
    uint32_t FillSequentialText(uint8_t* buffer, uint32_t n, bool lastBlock);
    uint32_t FillSequentialTextKilo(uint8_t* buffer, bool lastBlock);
    uint32_t FillSequentialTextMega(uint8_t* buffer, bool lastBlock);
    uint32_t FillRandomText(uint8_t* buffer, uint32_t n, bool lastBlock);
    uint32_t FillRandomTextKilo(uint8_t* buffer, bool lastBlock);
    uint32_t FillRandomTextMega(uint8_t* buffer, bool lastBlock);
    uint32_t FillCountingBytes(uint8_t* buffer, uint32_t n);
    uint32_t FillCountingBytesKilo(uint8_t* buffer);
    uint32_t FillCountingBytesMega(uint8_t* buffer);
    uint32_t FillRandomBytes(uint8_t* buffer, uint32_t n);
    uint32_t FillRandomBytesKilo(uint8_t* buffer);
    uint32_t FillRandomBytesMega(uint8_t* buffer);
    uint32_t FillByteFormat(uint8_t* buffer, uint32_t n);
    uint32_t FillByteFormatKilo(uint8_t* buffer);
    uint32_t FillByteFormatMega(uint8_t* buffer);

    // Writes the bytes one newline entry of the pool stands for; returns 1 (LF or CR) or 2 (CR LF).
    int NewlineBytes(uint8_t bytes[2]) const;
    // A random index below charCount; draws nothing when the pool holds one character.
    int32_t RandomPoolIndex();
    // Every file starts its content afresh: position, owed LF and counter back to 0.
    void ResetGenerators();
    void SeedRandom(uint32_t seed) { generators.randomSource.Seed(seed); }
    int32_t NextRandom() { return generators.randomSource.Next(); }
    // The random source as a value, so that a run can put it back where the blocks it wrote left it.
    RandomSource GetRandomSource() const { return generators.randomSource; }
    void SetRandomSource(const RandomSource& source) { generators.randomSource = source; }

private:
    // Bytes of text ready to copy, derived from the pool and the newline type. Built when a text
    // generator first finds either changed since, so a run builds it once.
    struct TextTables {
        static constexpr uint32_t kRoundsSize = 8192;
        std::array<uint8_t, kCharTableSize> pool{};
        int32_t charCount = -1;
        NewlineStyle newlineType = NewlineStyle::Lf;
        // The sequential stream: the pool with every newline entry expanded, one round of which is
        // cycleLength bytes, repeated back to back.
        uint32_t cycleLength = 0;
        std::array<uint8_t, kRoundsSize> rounds{};
        // Where the bytes of each pool entry begin within a round.
        std::array<uint16_t, kCharTableSize> roundOffset{};
        // The generator state at each offset of a round: the position, plus kOwedLf at the LF of
        // a CR LF.
        std::array<uint8_t, kCharTableSize + 1> stateAtOffset{};
        // The pool as random text draws it: a newline entry as its first byte, or, in CR LF
        // style, as an LF that stands for the pair.
        PoolBytes poolBytes;
    };
    static constexpr uint8_t kOwedLf = 0x80;

    // The generators' running state: where the content of the file being written stands (the
    // pool position, an LF owed by a CR LF cut at the end of a call, the counter of binary
    // content), the random source, and the text tables built from the pool.
    struct GeneratorState {
        int32_t textPosition = 0;
        uint8_t pendingLf = 0;
        uint8_t binaryCounter = 0;
        RandomSource randomSource;
        TextTables textTables;
    };

    uint32_t KiloBytes() const { return BytesIn(kiloSize); }
    void AdvanceTextPosition();
    // Fills the final slot of a text call when a CR LF does not fit; returns true when it wrote
    // a byte there, false when the slot must be filled again with another character.
    bool FillFinalNewlineSlot(uint8_t* slot, bool lastBlock);
    // The plain slot-by-slot forms, for slots from..n-1: they settle the final slot of a call.
    void FillSequentialTextSlots(uint8_t* buffer, uint32_t from, uint32_t n, bool lastBlock);
    void FillRandomTextSlots(uint8_t* buffer, uint32_t from, uint32_t n, bool lastBlock);
    const TextTables& CurrentTextTables();
    void BuildTextTables();
    // Random text of CR LF style into room bytes (at least 2), as far as every draw still has two
    // slots left; returns the bytes written.
    uint32_t DrawPairedText(uint8_t* out, uint32_t room, const TextTables& tables);

    // The settings.
    int32_t charCount = 0;
    std::array<uint8_t, kCharTableSize> charPool{};
    CharTable charTable{};
    NewlineStyle newlineType = NewlineStyle::Lf;
    KiloSize kiloSize = KiloSize::Bytes1024;
    bool randomWrite = false;
    std::string outputDirectory;
    std::vector<std::string> outputFileNames;
    uint8_t byteFormatCode = 0;

    // The state of a run.
    uint32_t megaBlockCount = 0;
    uint32_t kiloBlockCount = 0;
    uint32_t restByteCount = 0;
    uint8_t progressMode = 0;
    std::atomic<bool> runInProgress{false};
    GeneratorState generators;
};

}  // namespace padmill
