#include "platform/Clipboard.h"

#include "platform/RunLoop.h"
#include "platform/X11Clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <functional>

namespace platform {

namespace {

// A question that runs the loop waits this long at most: far beyond the
// reads' own bounds (an answer waited for a second, read 256 KB a turn).
constexpr uint64_t kQuestionMicros = 30'000'000;

struct SFlavor {
  uint32_t type;
  std::vector<uint8_t> data;
};

std::vector<SFlavor> gFlavors;

const SFlavor* Find(uint32_t flavor) {
  auto found = std::find_if(gFlavors.begin(), gFlavors.end(), [flavor](const SFlavor& f) { return f.type == flavor; });
  return found == gFlavors.end() ? nullptr : &*found;
}

std::vector<uint32_t> OwnFlavors() {
  std::vector<uint32_t> types;
  for (const SFlavor& f : gFlavors) types.push_back(f.type);
  return types;
}

// The display's clipboard speaks for what we hold.
void Publish() {
  X11ClipboardOwn(
      [](uint32_t flavor, std::vector<uint8_t>* data) {
        const SFlavor* found = Find(flavor);
        if (found) *data = found->data;
        return found != nullptr;
      },
      OwnFlavors);
}

// Runs the loop until a read that start begins is answered (the window
// answers meanwhile); a read that never is is cancelled.
void RunUntilAnswered(const std::function<uint64_t(std::function<void()> answered)>& start,
                      void (*cancel)(uint64_t)) {
  bool done = false;
  const uint64_t read = start([&done] { done = true; });
  if (!RunUntil([&done] { return done; }, kQuestionMicros)) cancel(read);
}

// Lends the flavour to take, from the program that holds the display's
// clipboard when another does, else from ours; false when it is missing or
// could not be read.
bool Fetch(uint32_t flavor, const std::function<void(const std::vector<uint8_t>&)>& take) {
  if (!X11ClipboardHeldElsewhere()) {
    const SFlavor* found = Find(flavor);
    if (found) take(found->data);
    return found != nullptr;
  }
  bool read = false;
  RunUntilAnswered(
      [&](std::function<void()> answered) {
        return ReadClipboardFlavor(flavor, [&, answered](EClipboardRead result, const std::vector<uint8_t>& data) {
          read = result == EClipboardRead::kRead;
          if (read) take(data);
          answered();
        });
      },
      CancelClipboardRead);
  return read;
}

// The reads of ReadClipboardFlavor: of ours a timer, of another program's a
// question.
struct SRead {
  uint64_t timer = 0;
  uint64_t ask = 0;
};
std::map<uint64_t, SRead> gReads;
const std::vector<uint8_t> kNoData;

}  // namespace

void ClearClipboard() {
  gFlavors.clear();
  Publish();
}

bool PutClipboardFlavor(uint32_t flavor, const void* data, size_t size) {
  if (X11ClipboardHeldElsewhere()) gFlavors.clear();  // what we held was replaced meanwhile
  if (Find(flavor) || (size > 0 && !data)) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  gFlavors.push_back({flavor, std::vector<uint8_t>(bytes, bytes + size)});
  Publish();
  return true;
}

bool HasClipboardFlavor(uint32_t flavor) {
  const std::vector<uint32_t> types = ClipboardFlavors();
  return std::find(types.begin(), types.end(), flavor) != types.end();
}

bool GetClipboardFlavorSize(uint32_t flavor, size_t* size) {
  return size && Fetch(flavor, [size](const std::vector<uint8_t>& data) { *size = data.size(); });
}

bool GetClipboardFlavorData(uint32_t flavor, void* buffer, size_t* size) {
  if (!size || (*size > 0 && !buffer)) return false;
  return Fetch(flavor, [buffer, size](const std::vector<uint8_t>& data) {
    *size = std::min(*size, data.size());
    if (*size > 0) std::memcpy(buffer, data.data(), *size);
  });
}

std::vector<uint32_t> ClipboardFlavors() {
  if (!X11ClipboardHeldElsewhere()) return OwnFlavors();
  std::vector<uint32_t> flavors;
  RunUntilAnswered(
      [&flavors](std::function<void()> answered) {
        return X11ClipboardAsk(0, [&flavors, answered](SX11ClipboardAnswer answer) {
          flavors = std::move(answer.flavors);
          answered();
        });
      },
      X11ClipboardCancel);
  return flavors;
}

const char* ClipboardReadProblem(EClipboardRead result) {
  switch (result) {
    case EClipboardRead::kRead: return "";
    case EClipboardRead::kMissing: return "The clipboard holds nothing that can be pasted here.";
    case EClipboardRead::kNoAnswer: return "The program holding the clipboard did not answer: nothing was pasted.";
    case EClipboardRead::kTooLarge:
      return "The program holding the clipboard offered more than 16 MB: nothing was pasted.";
    case EClipboardRead::kIncrements:
      return "The program holding the clipboard sent its data in increments, which are not read: nothing was "
             "pasted.";
    case EClipboardRead::kMalformed:
      return "The program holding the clipboard sent data that could not be read: nothing was pasted.";
  }
  return "";
}

uint64_t ReadClipboardFlavor(uint32_t flavor, ClipboardReadDone done) {
  static uint64_t last = 0;
  const uint64_t ref = ++last;
  SRead& read = gReads[ref];
  if (X11ClipboardHeldElsewhere()) {
    read.ask = X11ClipboardAsk(flavor, [ref, done = std::move(done)](SX11ClipboardAnswer answer) {
      gReads.erase(ref);
      done(answer.result, answer.data ? *answer.data : kNoData);
    });
    return ref;
  }
  read.timer = AddTimer(0, 0, [ref, flavor, done = std::move(done)](uint64_t) {
    gReads.erase(ref);
    const SFlavor* found = Find(flavor);
    done(found ? EClipboardRead::kRead : EClipboardRead::kMissing, found ? found->data : kNoData);
  });
  return ref;
}

void CancelClipboardRead(uint64_t read) {
  const auto found = gReads.find(read);
  if (found == gReads.end()) return;
  if (found->second.timer) RemoveTimer(found->second.timer);
  if (found->second.ask) X11ClipboardCancel(found->second.ask);
  gReads.erase(found);
}

}  // namespace platform
