#pragma once
// Moving data through X selections, for the clipboard and for drags: asking
// an owner for a target and reading its answer a piece at each turn of the
// run loop, answering requests as an owner, and the forms our data takes
// there (text as UTF-8 with LF line ends, files as a URI list, other
// flavours under targets of our own).

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The names of the targets both sides use.
struct SX11Targets {
  explicit SX11Targets(Display* display);
  Atom targets, utf8, textUtf8, textPlain, string, uriList, incr, transfer;
};

// What one request for a target gives: its type and bytes (format 8), or
// atoms (format 32, for TARGETS).
struct SX11SelectionData {
  Atom type = 0;
  int format = 8;
  std::vector<uint8_t> bytes;
  std::vector<Atom> atoms;
};

// Asks the selection's owner for the target, into a property of the
// requestor; the owner's answer comes as a SelectionNotify event.
void X11RequestSelection(Display* display, Window requestor, Atom selection, Atom target, Time time);
// Reads the answer to such a request a piece at a time, so that a caller can
// let other work run between the pieces of an answer of many megabytes. An
// answer the owner sent in increments (INCR) or larger than 16 MB is refused
// before any of it is read; of a list of targets the first 1,024 are read.
class CX11AnswerReader {
public:
  // The size of a piece, in 32-bit units: 256 KB.
  static constexpr long kPieceLongs = 64 * 1024;
  enum class EStep { kMore, kDone, kRefused };
  // Why an answer was refused.
  enum class EWhy { kNone, kNotGiven, kIncrements, kTooLarge, kMalformed };

  CX11AnswerReader(Display* display, const SX11Targets& names, const XSelectionEvent& answer);
  CX11AnswerReader(const CX11AnswerReader&) = delete;
  CX11AnswerReader& operator=(const CX11AnswerReader&) = delete;

  // Appends the next piece to *out (the same out for every piece): kMore
  // while some is left; the property is deleted once the answer is read or
  // refused.
  EStep ReadPiece(SX11SelectionData* out);
  // Stops reading, deleting what is left (while the connection is open).
  void Abandon();
  EWhy Why() const { return mWhy; }
  // The bytes an answer of bytes holds, known from its first piece on.
  size_t Size() const { return mSize; }

private:
  EStep Refuse(EWhy why);

  Display* mDisplay;
  Window mWindow;
  Atom mProperty;
  Atom mIncr;
  long mMostLongs;
  long mOffset = 0;
  size_t mSize = 0;
  EStep mStep;
  EWhy mWhy;
};

// Reads an answer over turns of the run loop, a piece at each turn, so that
// the loop handles whatever else waits between two pieces. Each piece goes to
// onPiece with what was read and not yet taken, the bytes the whole answer
// holds, and whether the last piece is in; onPiece may take the bytes, and
// refuses the rest by answering false.
// Then onEnd is called once, with kDone or kRefused. afterTurn runs after
// each turn (the caller's events read meanwhile). Destroying the object
// stops the reading; onEnd may destroy it.
class CX11AnswerTurns {
public:
  using PieceFn = std::function<bool(SX11SelectionData* read, size_t size, bool complete)>;
  using EndFn = std::function<void(CX11AnswerReader::EStep step, CX11AnswerReader::EWhy why)>;

  CX11AnswerTurns(Display* display, const SX11Targets& names, const XSelectionEvent& answer, PieceFn onPiece,
                  EndFn onEnd, std::function<void()> afterTurn);
  ~CX11AnswerTurns();
  CX11AnswerTurns(const CX11AnswerTurns&) = delete;
  CX11AnswerTurns& operator=(const CX11AnswerTurns&) = delete;

private:
  void NextTurn();
  void Turn();

  CX11AnswerReader mReader;
  SX11SelectionData mRead;
  PieceFn mOnPiece;
  EndFn mOnEnd;
  std::function<void()> mAfterTurn;
  uint64_t mTimer = 0;
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

// Answers a request to an owner: provide fills in the data of a target and
// answers false for a target it does not have. TARGETS and MULTIPLE are the
// caller's provide's business too (TARGETS), or refused (MULTIPLE).
void X11AnswerSelection(Display* display, const XSelectionRequestEvent& request,
                        const std::function<bool(Atom target, SX11SelectionData* out)>& provide);

// The framework's text (Mac Roman, CR line ends) as UTF-8 with LF line ends,
// and back.
std::string TextToUtf8(const std::vector<uint8_t>& macText);
std::vector<uint8_t> TextFromUtf8(const std::string& utf8);

// A URI list of paths (platform/UriListReader.h reads one).
std::string UriListFromPaths(const std::vector<std::string>& paths);

// The target that carries a flavour of ours that has no common form, and the
// flavour of such a target's name (0 for other names).
std::string FlavorTargetName(uint32_t flavor);
uint32_t FlavorOfTargetName(const std::string& name);

// The targets that offer the flavours: text ('TEXT') as UTF-8 text, the
// others under targets of ours.
std::vector<Atom> TargetsOfFlavors(Display* display, const SX11Targets& names, const std::vector<uint32_t>& flavors);
// Of the targets an owner offers, the ones to read for our flavours (the best
// text target, then ours), each with the flavour it gives.
std::vector<std::pair<Atom, uint32_t>> FlavorsOfTargets(Display* display, const SX11Targets& names,
                                                        const std::vector<Atom>& offered);
// The flavour a target of TargetsOfFlavors carries (0: none).
uint32_t FlavorOfTarget(Display* display, const SX11Targets& names, Atom target);
// A flavour's bytes in a target's form.
std::vector<uint8_t> ToTarget(const SX11Targets& names, Atom target, const std::vector<uint8_t>& flavorData);
// And back, as the target's bytes come in: moves what is whole of *read (all
// of it once complete) onto the end of *flavorData in the flavour's form, and
// leaves in *read a character or a line end cut by a piece's end. size, the
// bytes of the whole answer, is what the flavour takes at most: it is
// reserved at once, so that no piece moves what came before it.
void TakeFromTarget(const SX11Targets& names, Atom target, size_t size, bool complete, std::vector<uint8_t>* read,
                    std::vector<uint8_t>* flavorData);

}  // namespace platform
