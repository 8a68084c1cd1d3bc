#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/NoiseShape.h"
#include "content/RandomSource.h"
#include "platform/ThreadAnnotations.h"
#include "settings/BlockPlan.h"
#include "settings/Choices.h"
#include "settings/FileBlock.h"

namespace padmill {

inline constexpr int kCharTableSize = 97;
// The worker's progress modes, as the record keeps them.
inline constexpr uint8_t kFineProgress = 1;    // 1024 steps a mega block, one a kilo block
inline constexpr uint8_t kCoarseProgress = 2;  // one step a block
// The directory separator of output paths.
inline constexpr char kPathSeparator = '/';

struct CharTableEntry {
    uint8_t code;
    uint8_t enabled;  // 1 = text content uses the character; only 0 and 1 are stored
};

using CharTable = std::array<CharTableEntry, kCharTableSize>;

// The character table as the program starts with it: codes 9, 10, 32, then 33 to 126, all enabled.
CharTable DefaultCharTable();

// The settings and run-state record. The program holds exactly one, owned by the main window (or the
// command-line front end), which the function settings dialog and the worker reach by reference.
//
// Where its parts live:
//   Velloxinfo.cpp             construction, SetDefaults, the character table and its pool
//   VelloxinfoNaming.cpp       SetOutputPath and the output names
//   VelloxinfoPlan.cpp         PlanSize (with the free PlanBlocks and FileByteCount, BlockPlan.h)
//   VelloxinfoGenerators.cpp   the Fill generators (one a kind of content), NewlineBytes,
//                              RandomPoolIndex, ResetGenerators
//
// Threads: no lock; the order of a run decides who touches what.
//   The settings (character table and pool, newline type, kilo size, random write, byte format):
//     the host's thread while no run is in progress; during a run the worker and the generating
//     thread read them, and nobody writes them.
//   The output directory and names: the host's thread (the Start command's SetOutputPath) until
//     StartOutputRun; during a run the worker, which clears them before its unlock.
//   The run role's parts (the block plan, the progress mode, the generators with their random
//     source): whoever holds RunRole(), checked by clang's thread-safety analysis. The host's
//     thread takes it between runs; during a run the worker takes it to plan the run and, once the
//     generating thread has ended, to put the random source back; the generating thread holds it
//     while it makes blocks (outputFiles, GenerateRunBlocks).
class VelloxCommonInfo {
public:
    VelloxCommonInfo();
    VelloxCommonInfo(const VelloxCommonInfo&) = delete;
    VelloxCommonInfo& operator=(const VelloxCommonInfo&) = delete;

    // Every option and the run state to its default; seeds the random source from the clock.
    void SetDefaults() PADMILL_REQUIRES(runRole);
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
    // The shares of noise content; they must be valid (IsValidNoiseShares).
    void SetNoiseShares(const NoiseShares& shares) { noiseShares = shares; }
    const NoiseShares& GetNoiseShares() const { return noiseShares; }
    // The worker's choice of progress steps for the run (kFineProgress or kCoarseProgress; 0 before
    // the first run). The worker reads it back; otherwise only the tests look at it.
    void SetProgressMode(uint8_t mode) PADMILL_REQUIRES(runRole) { progressMode = mode; }
    uint8_t GetProgressMode() const PADMILL_REQUIRES(runRole) { return progressMode; }

    // The capability of the record's run parts: see "Threads" above.
    Role& RunRole() const PADMILL_RETURN_CAPABILITY(runRole) { return runRole; }

    // How many characters the pool holds: the enabled entries of the table.
    int32_t GetCharCount() const { return charCount; }

    // Output naming. SetOutputPath sets the directory afresh (the path up to and including its last
    // separator) and appends the names of count files: the file name itself for one file, otherwise the
    // name with "[i]" put in front of its last dot. The full path of file i is directory + name i.
    void SetOutputPath(const std::string& path, int32_t count);
    std::vector<std::string> GetOutputFileNames() const { return outputFileNames; }
    std::string GetOutputDirectory() const { return outputDirectory; }
    void ClearOutputFileNames();

    // Size plan: stores PlanBlocks of size in unit with the record's kiloSize; a value outside the
    // four units leaves the plan unchanged.
    void PlanSize(uint32_t size, SizeUnit unit) PADMILL_REQUIRES(runRole);
    BlockPlan GetBlockPlan() const PADMILL_REQUIRES(runRole) {
        return {megaBlockCount, kiloBlockCount, restByteCount};
    }

    // Content generators, one for each kind of content. Each fills the caller's buffer in place with
    // one block and returns the bytes written: block.Bytes(kiloSize). lastBlock is true only for the
    // block that writes the last bytes of a file. Text needs GetCharCount() >= 1.
    uint32_t FillSequentialText(uint8_t* buffer, FileBlock block, bool lastBlock) PADMILL_REQUIRES(runRole);
    uint32_t FillRandomText(uint8_t* buffer, FileBlock block, bool lastBlock) PADMILL_REQUIRES(runRole);
    uint32_t FillCountingBytes(uint8_t* buffer, FileBlock block) PADMILL_REQUIRES(runRole);
    uint32_t FillRandomBytes(uint8_t* buffer, FileBlock block) PADMILL_REQUIRES(runRole);
    uint32_t FillByteFormat(uint8_t* buffer, FileBlock block) PADMILL_REQUIRES(runRole);
    // Noise of the record's shares: each file a stream of its own, keyed by the random source's state
    // at the file's first byte, which steps the source once.
    uint32_t FillNoiseBytes(uint8_t* buffer, FileBlock block) PADMILL_REQUIRES(runRole);

    // Writes the bytes one newline entry of the pool stands for; returns 1 (LF or CR) or 2 (CR LF).
    int NewlineBytes(uint8_t bytes[2]) const;
    // A random index below charCount; draws nothing when the pool holds one character.
    int32_t RandomPoolIndex() PADMILL_REQUIRES(runRole);
    // Every file starts its content afresh: position, owed LF, counter and noise offset back to 0.
    void ResetGenerators() PADMILL_REQUIRES(runRole);
    void SeedRandom(uint32_t seed) PADMILL_REQUIRES(runRole) { generators.randomSource.Seed(seed); }
    int32_t NextRandom() PADMILL_REQUIRES(runRole) { return generators.randomSource.Next(); }
    // The random source as a value, so that a run can put it back where the blocks it wrote left it.
    RandomSource GetRandomSource() const PADMILL_REQUIRES(runRole) { return generators.randomSource; }
    void SetRandomSource(const RandomSource& source) PADMILL_REQUIRES(runRole) {
        generators.randomSource = source;
    }
    // The threads that share the long draws of random content while a run makes its blocks; the
    // caller keeps the team alive until it sets nullptr again.
    void SetDrawTeam(DrawTeam* team) PADMILL_REQUIRES(runRole) { generators.drawTeam = team; }

private:
    // Bytes of text ready to copy, derived from the pool and the newline type. Built when a text
    // generator first finds either changed since, so a run builds it once.
    struct TextTables {
        static constexpr uint32_t kRoundsSize = 8192;
        std::array<uint8_t, kCharTableSize> pool{};
        int32_t charCount = -1;
        NewlineStyle newlineType = NewlineStyle::kLf;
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
    // content, the offset of noise and its file's key), the random source, and the text tables
    // built from the pool.
    struct GeneratorState {
        int32_t textPosition = 0;
        uint8_t pendingLf = 0;
        uint8_t binaryCounter = 0;
        uint64_t noiseOffset = 0;
        uint64_t noiseKey = 0;
        RandomSource randomSource;
        TextTables textTables;
        DrawTeam* drawTeam = nullptr;  // threads that share long draws; none: this thread alone
        // The pool bytes of a block's draws, made before random CR LF text places them; taken on
        // first use.
        std::unique_ptr<uint8_t[]> drawnBytes;
    };

    uint32_t KiloBytes() const { return BytesIn(kiloSize); }
    void AdvanceTextPosition() PADMILL_REQUIRES(runRole);
    // Fills the final slot of a text call when a CR LF does not fit; returns true when it wrote
    // a byte there, false when the slot must be filled again with another character.
    bool FillFinalNewlineSlot(uint8_t* slot, bool lastBlock) PADMILL_REQUIRES(runRole);
    // Writes the pool entry at the text position into slot i of n: its character, or for the
    // newline its one byte, a CR LF where two slots are left, or what the final slot takes;
    // returns the next slot.
    uint32_t PutPoolCharacter(uint8_t* buffer, uint32_t i, uint32_t n, bool lastBlock)
        PADMILL_REQUIRES(runRole);
    // One text call of n bytes: a rest block, a kilo block, or a mega block made as one call.
    uint32_t FillSequentialTextCall(uint8_t* buffer, uint32_t n, bool lastBlock) PADMILL_REQUIRES(runRole);
    uint32_t FillRandomTextCall(uint8_t* buffer, uint32_t n, bool lastBlock) PADMILL_REQUIRES(runRole);
    // A mega block of random text: kiloSize kilo calls in a row, only the last one carrying lastBlock.
    uint32_t FillRandomTextMega(uint8_t* buffer, bool lastBlock) PADMILL_REQUIRES(runRole);
    // The plain slot-by-slot forms, for slots from..n-1: they settle the final slot of a call.
    void FillSequentialTextSlots(uint8_t* buffer, uint32_t from, uint32_t n, bool lastBlock)
        PADMILL_REQUIRES(runRole);
    void FillRandomTextSlots(uint8_t* buffer, uint32_t from, uint32_t n, bool lastBlock)
        PADMILL_REQUIRES(runRole);
    // Random CR LF text: calls kilo calls of k bytes mid-file, the draws made first; false when
    // that cannot be done (one character, no memory), and nothing was made.
    bool FillPairedCalls(uint8_t* buffer, uint32_t k, uint32_t calls) PADMILL_REQUIRES(runRole);
    const TextTables& CurrentTextTables() PADMILL_REQUIRES(runRole);
    void BuildTextTables() PADMILL_REQUIRES(runRole);

    // The settings.
    int32_t charCount = 0;
    std::array<uint8_t, kCharTableSize> charPool{};
    CharTable charTable{};
    NewlineStyle newlineType = NewlineStyle::kLf;
    KiloSize kiloSize = KiloSize::kBytes1024;
    bool randomWrite = false;
    std::string outputDirectory;
    std::vector<std::string> outputFileNames;
    uint8_t byteFormatCode = 0;
    NoiseShares noiseShares;

    // The run role's parts.
    mutable Role runRole;
    uint32_t megaBlockCount PADMILL_GUARDED_BY(runRole) = 0;
    uint32_t kiloBlockCount PADMILL_GUARDED_BY(runRole) = 0;
    uint32_t restByteCount PADMILL_GUARDED_BY(runRole) = 0;
    uint8_t progressMode PADMILL_GUARDED_BY(runRole) = 0;
    GeneratorState generators PADMILL_GUARDED_BY(runRole);
};

}  // namespace padmill
