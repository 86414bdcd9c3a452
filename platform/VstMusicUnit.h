#pragma once
// The music unit (MusicUnit.h) over a VST 2.4 plug-in's shared object, opened
// with dlopen. What the unit's description means here:
//   type          kMusicDeviceType: the plug-in says it is an instrument;
//                 kMusicEffectType: it does not; 0: either
//   subType       the effect's unique id ('TQF8' = 1414612536); 0: any
//   manufacturer  the effect's vendor string as four characters ('TAVO'); 0: any
//
// Where units are looked for, in order: the folder of the running program
// (/proc/self/exe), each folder of VST_PATH (colon-separated), ~/.vst,
// /usr/lib/vst. In each folder only the bundle
// pocketVERSAL.vst/Contents/x86_64-linux/pocketVERSAL.so is a candidate:
// other plug-ins are never loaded. A file reached twice (a folder listed
// twice, a link) counts once. A candidate is loaded and asked for its id,
// vendor and kind, then closed again; the search ends at the first that
// matches.
//
// The host the plug-in sees: version 2400, vendor "TAVO", product the
// effect's name followed by "Host" (the plug-in knows its own standalone
// program by it), time info with the render's sample position and the
// tempo and beat of the host callbacks' beat-and-tempo procedure.
//
// The unit's file commands (the unit-side interface table handed out through
// SetInterfaceExchange) keep the plug-in's chunks in files of their own:
//   bank     *.pvbank  "PVBK", chunk size (uint32, little-endian), chunk
//   program  *.pvprog  "PVPG", chunk size (uint32, little-endian), chunk
// written through AtomicFile; chosen through the file dialogs (FileDialog.h)
// and loaded or saved on the main thread when the dialog ends. A file that is
// not such a file, is cut short or that the plug-in refuses is reported in an
// alert (Alert.h) and changes nothing.

#include "platform/MusicUnit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr uint32_t kMusicDeviceType = FourCharCode("aumu");
constexpr uint32_t kMusicEffectType = FourCharCode("aufx");

constexpr const char* kBankFileExtension = ".pvbank";
constexpr const char* kProgramFileExtension = ".pvprog";
constexpr char kBankFileMagic[4] = {'P', 'V', 'B', 'K'};
constexpr char kProgramFileMagic[4] = {'P', 'V', 'P', 'G'};
constexpr size_t kChunkFileHeaderBytes = 8;
// Larger files are not chunks of ours.
constexpr uint32_t kMaxChunkFileBytes = 64u << 20;
// The plug-in's vendor-specific call (index; value the size of the text
// buffer at ptr) that says in words why it refused the last chunk it was
// given: it writes the text with its terminator, cut to the buffer, and
// answers the text's length; 0 when it has nothing to say.
constexpr int32_t kUnitAskChunkRefusal = static_cast<int32_t>(FourCharCode("PVwy"));
// The plug-in's vendor-specific call (index; value the chunk's size, ptr its
// bytes) that checks a chunk read from a file before it is given with
// kEffSetChunk, as the plug-in checks its own files (a host's chunk it takes
// as the host kept it): 1 when it does not load, with why kept for
// kUnitAskChunkRefusal; 0 otherwise, as from a plug-in that knows no such call.
constexpr int32_t kUnitCheckFileChunk = static_cast<int32_t>(FourCharCode("PVfc"));

// The plug-in's vendor-specific call (index; value the size of the text
// buffer at ptr) that makes it take the instrument for the program now, as
// its resume would. It answers kUnitHoldsInstrument when it holds it (as a
// plug-in that knows no such call does); kUnitInstrumentHeld when another
// instance holds it, writing that instance's program ("name (process id)",
// empty when unknown); kUnitInstrumentLockFailed when the lock cannot be
// taken at all, writing why. Texts are cut to the buffer, terminator included.
constexpr int32_t kUnitTakeInstrument = static_cast<int32_t>(FourCharCode("PVti"));
constexpr intptr_t kUnitHoldsInstrument = 0;
constexpr intptr_t kUnitInstrumentHeld = 1;
constexpr intptr_t kUnitInstrumentLockFailed = 2;

// The most MIDI events queued for one render cycle; more are refused.
constexpr uint32_t kMusicUnitEventCapacity = 1024;
// The largest render slice the unit accepts.
constexpr uint32_t kMusicUnitMaxFramesLimit = 8192;

// The search folders in order, from the program's folder and this
// environment (VST_PATH, HOME).
std::vector<std::string> MusicUnitSearchFolders();
// The first candidate of those folders that matches the description (none
// or one).
std::vector<SMusicUnitFound> FindMusicUnitsIn(const SMusicUnitDescription& description,
                                              const std::vector<std::string>& folders);

}  // namespace platform
