#include "platform/X11Clipboard.h"

#include "platform/RunLoop.h"
#include "platform/X11ErrorTrap.h"
#include "platform/X11Selection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace platform {

namespace {

// Another program's answer is waited for this long at most: the editor's
// loop waits meanwhile. An owner that let the time pass is not asked again
// until its answer comes or for a while, so that the few questions of one
// paste cost one wait; the answer that comes late is kept for the next
// question of its target, so that a paste tried again gets it.
constexpr uint64_t kAnswerWaitMicros = 50'000;
constexpr std::chrono::seconds kLateAnswerTime{2};
using SteadyTime = std::chrono::steady_clock::time_point;

struct SClipboardConnection {
  std::string name;
  Display* display = nullptr;
  Window window = 0;
  Atom clipboard = 0;
  std::unique_ptr<SX11Targets> targets;
  uint64_t watch = 0;
  bool lost = false;
  bool owner = false;
  Window silentOwner = 0;
  SteadyTime silentUntil;
  Window lateOwner = 0;
  SteadyTime lateUntil;
  std::map<Atom, SX11SelectionData> late;
  ClipboardFlavorSource source;
  ClipboardFlavorList list;

  ~SClipboardConnection() {
    if (watch) RemoveReadWatch(watch);
    if (!display) return;
    CloseTrapped(display);
  }

  bool Provide(Atom target, SX11SelectionData* out) {
    if (!owner || !list) return false;
    const std::vector<Atom> offered = TargetsOfFlavors(display, *targets, list());
    if (target == targets->targets) {
      out->type = XA_ATOM;
      out->format = 32;
      out->atoms = offered;
      out->atoms.push_back(targets->targets);
      return true;
    }
    if (std::find(offered.begin(), offered.end(), target) == offered.end()) return false;
    std::vector<uint8_t> data;
    if (!source(FlavorOfTarget(display, *targets, target), &data)) return false;
    out->type = target;
    out->bytes = ToTarget(*targets, target, data);
    return true;
  }

  void Answer(const XSelectionRequestEvent& request) {
    X11AnswerSelection(display, request, [this](Atom target, SX11SelectionData* out) { return Provide(target, out); });
  }

  void Dispatch() {
    while (!lost && XPending(display) > 0) {
      XEvent ev;
      XNextEvent(display, &ev);
      if (ev.type == SelectionRequest && ev.xselectionrequest.selection == clipboard) Answer(ev.xselectionrequest);
      if (ev.type == SelectionClear && ev.xselectionclear.selection == clipboard) owner = false;
      if (ev.type == SelectionNotify && ev.xselection.requestor == window && ev.xselection.selection == clipboard) {
        TakeLate(ev.xselection);
      }
    }
  }

  // The answer of an owner we stopped waiting for: it is alive after all.
  void TakeLate(const XSelectionEvent& answer) {
    if (!silentOwner) return;
    SX11SelectionData data;
    if (X11TakeSelectionAnswer(display, answer, &data)) {
      if (lateOwner != silentOwner) late.clear();
      lateOwner = silentOwner;
      lateUntil = std::chrono::steady_clock::now() + kLateAnswerTime;
      late[answer.target] = std::move(data);
    }
    silentOwner = 0;
  }
};

// Kept to the end of the process: the run loop's watch must not outlive it.
std::unique_ptr<SClipboardConnection>& Current() {
  static auto* connection = new std::unique_ptr<SClipboardConnection>();
  return *connection;
}

// The connection to $DISPLAY, made afresh when that names another display
// or the last one went away; null without a display.
SClipboardConnection* Connection() {
  const char* env = getenv("DISPLAY");
  const std::string name = env ? env : "";
  std::unique_ptr<SClipboardConnection>& c = Current();
  if (c && c->name == name) c->Dispatch();  // finds a display that went away, and a request waiting
  if (c && (c->lost || c->name != name)) c.reset();
  if (c || name.empty()) return c.get();
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return nullptr;
  auto made = std::make_unique<SClipboardConnection>();
  made->name = name;
  made->display = display;
  TrapErrorsOf(display, [m = made.get()] { m->lost = true; });
  made->window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                               0, nullptr);
  made->clipboard = XInternAtom(display, "CLIPBOARD", False);
  made->targets = std::make_unique<SX11Targets>(display);
  made->watch = AddReadWatch(ConnectionNumber(display), [m = made.get()] { m->Dispatch(); });
  if (Failed(display)) return nullptr;
  c = std::move(made);
  return c.get();
}

bool Read(SClipboardConnection* c, Atom target, SX11SelectionData* out) {
  const Window owner = XGetSelectionOwner(c->display, c->clipboard);
  const auto now = std::chrono::steady_clock::now();
  const auto kept = c->late.find(target);
  if (kept != c->late.end() && owner == c->lateOwner && now < c->lateUntil) {
    *out = std::move(kept->second);
    c->late.erase(kept);
    return true;
  }
  if (owner == c->silentOwner && now < c->silentUntil) return false;
  const EX11SelectionRead read = X11ReadSelection(c->display, c->window, c->clipboard, target, CurrentTime,
                                                  kAnswerWaitMicros, out,
                                                  [c](const XSelectionRequestEvent& r) { c->Answer(r); });
  if (read == EX11SelectionRead::kNoAnswer) {
    c->silentOwner = owner;
    c->silentUntil = std::chrono::steady_clock::now() + kLateAnswerTime;
  }
  return read == EX11SelectionRead::kRead && !c->lost;
}

std::vector<std::pair<Atom, uint32_t>> OfferedFlavors(SClipboardConnection* c) {
  SX11SelectionData offered;
  if (!Read(c, c->targets->targets, &offered) || offered.format != 32) return {};
  return FlavorsOfTargets(c->display, *c->targets, offered.atoms);
}

}  // namespace

bool X11ClipboardOwn(ClipboardFlavorSource source, ClipboardFlavorList list) {
  SClipboardConnection* c = Connection();
  if (!c) return false;
  c->source = std::move(source);
  c->list = std::move(list);
  XSetSelectionOwner(c->display, c->clipboard, c->window, CurrentTime);
  c->owner = XGetSelectionOwner(c->display, c->clipboard) == c->window && !c->lost;
  return c->owner;
}

bool X11ClipboardHeldElsewhere() {
  SClipboardConnection* c = Connection();
  if (!c) return false;
  const Window owner = XGetSelectionOwner(c->display, c->clipboard);
  return !c->lost && owner != None && owner != c->window;
}

std::vector<uint32_t> X11ClipboardFlavors() {
  std::vector<uint32_t> flavors;
  SClipboardConnection* c = Connection();
  if (!c) return flavors;
  for (const auto& [target, flavor] : OfferedFlavors(c)) flavors.push_back(flavor);
  return flavors;
}

bool X11ClipboardRead(uint32_t flavor, std::vector<uint8_t>* data) {
  SClipboardConnection* c = Connection();
  if (!c) return false;
  for (const auto& [target, offered] : OfferedFlavors(c)) {
    SX11SelectionData answer;
    if (offered != flavor || !Read(c, target, &answer) || answer.format != 8) continue;
    *data = FromTarget(*c->targets, target, answer.bytes);
    return true;
  }
  return false;
}

}  // namespace platform
