#pragma once

#include <cstdint>
#include <variant>

#include "content/DrawTeam.h"
#include "run/BlockRing.h"
#include "run/OutputRequest.h"
#include "settings/Choices.h"
#include "settings/Velloxinfo.h"

namespace padmill {

// The content of a run, chosen once: the generator of one kind. Text takes lastBlock, so that a
// CR LF is not cut at the end of a file; the byte kinds have no use for it.
using TextFill = uint32_t (VelloxCommonInfo::*)(uint8_t* buffer, FileBlock block, bool lastBlock);
using ByteFill = uint32_t (VelloxCommonInfo::*)(uint8_t* buffer, FileBlock block);
using ContentChoice = std::variant<TextFill, ByteFill>;

// The content of a run: the mode's kind, drawn at random when random is set (byte format is never
// drawn, noise always).
ContentChoice ChooseContent(ContentMode mode, bool random);

// The threads a run draws random content with: requested where it is not 0; otherwise
// PADMILL_THREADS where it holds a whole number from 1 on; otherwise the processors the process may
// run on. Never more than DrawTeam::kMostThreads.
uint32_t DrawThreads(uint32_t requested);

// The blocks of one file under plan: mega blocks, kilo blocks, then one block of the rest bytes.
uint32_t BlocksPerFile(const BlockPlan& plan);

// Whether the ring holds every block of fileCount files under plan at once: such a run is made
// whole before it is written, as a second thread would cost more to start than it could save.
bool RingHoldsWholeRun(const BlockPlan& plan, uint32_t fileCount);

// Makes every block of a run's fileCount files in order into the ring, as the record's generators
// give them, until done or the ring stops. Every file starts its content afresh while the random
// source runs on from one file into the next, so a later file of a random run is made again only by
// making the files before it. drawThreads threads (DrawThreads) share the long draws of random
// content; the bytes are the same for any number. Holds the record's run role throughout: the
// caller must not.
void GenerateRunBlocks(VelloxCommonInfo& info, const ContentChoice& content, const BlockPlan& plan,
                       uint32_t fileCount, BlockRing& ring, uint32_t drawThreads);
// The same with a team of the caller's, which others may Help meanwhile.
void GenerateRunBlocksWith(VelloxCommonInfo& info, const ContentChoice& content, const BlockPlan& plan,
                           uint32_t fileCount, BlockRing& ring, DrawTeam& team);

}  // namespace padmill
