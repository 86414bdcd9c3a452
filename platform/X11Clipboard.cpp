#include "platform/X11Clipboard.h"

#include "platform/RunLoop.h"
#include "platform/X11ErrorTrap.h"
#include "platform/X11Selection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

namespace {

// Each answer of another program is waited for this long at most (the loop
// runs meanwhile): long enough for a program that writes 16 MB on a busy
// machine.
constexpr uint64_t kAnswerWaitMicros = 5'000'000;

struct SAsk {
  uint32_t flavor = 0;
  X11ClipboardAnswerFn done;
  std::optional<SX11ClipboardAnswer> answer;
};

// The questions asked and not yet answered, by reference, oldest first. They
// outlive a connection: one that goes away answers them.
std::map<uint64_t, SAsk>& Asks() {
  static auto* asks = new std::map<uint64_t, SAsk>();
  return *asks;
}

// Calls back the questions that have their answer. A callback may ask or
// cancel again.
void DeliverAnswered() {
  std::vector<uint64_t> answered;
  for (const auto& [ref, ask] : Asks()) {
    if (ask.answer) answered.push_back(ref);
  }
  for (const uint64_t ref : answered) {
    const auto found = Asks().find(ref);
    if (found == Asks().end()) continue;  // cancelled by an earlier callback
    SAsk ask = std::move(found->second);
    Asks().erase(found);
    ask.done(std::move(*ask.answer));
  }
}

void DeliverLater() {
  static uint64_t timer = 0;
  if (timer) return;
  timer = AddTimer(0, 0, [](uint64_t) {
    timer = 0;
    DeliverAnswered();
  });
}

EClipboardRead ResultOf(CX11AnswerReader::EWhy why) {
  switch (why) {
    case CX11AnswerReader::EWhy::kNotGiven: return EClipboardRead::kMissing;
    case CX11AnswerReader::EWhy::kIncrements: return EClipboardRead::kIncrements;
    case CX11AnswerReader::EWhy::kTooLarge: return EClipboardRead::kTooLarge;
    default: return EClipboardRead::kMalformed;
  }
}

struct SClipboardConnection {
  std::string name;
  Display* display = nullptr;
  Window window = 0;
  Atom clipboard = 0;
  std::unique_ptr<SX11Targets> targets;
  uint64_t watch = 0;
  bool lost = false;
  bool owner = false;
  ClipboardFlavorSource source;
  ClipboardFlavorList list;
  // Cleared when the connection goes: a timer of ours may still be queued.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  // The read going on: the owner's targets, then the target of the flavour
  // asked for (if any).
  struct SRead {
    Window owner = 0;
    uint32_t flavor = 0;
    Atom target = 0;  // asked for, its answer awaited or being read
    bool targetsRead = false;
    std::unique_ptr<CX11AnswerTurns> turns;
    std::vector<Atom> offeredAtoms;
    std::vector<std::pair<Atom, uint32_t>> offered;
    std::vector<uint8_t> data;
    uint64_t deadline = 0;
    SX11ClipboardAnswer answer;
  };
  std::unique_ptr<SRead> read;
  // The last read that ended, answering the questions that follow it until
  // no handler of the loop runs: those of one paste (the flavours, the size,
  // the data), never those of a paste after another copy.
  struct SKept {
    Window owner = 0;
    uint32_t flavor = 0;
    bool targetsRead = false;
    std::vector<std::pair<Atom, uint32_t>> offered;  // its targets and the flavours they give
    SX11ClipboardAnswer answer;

    bool Answers(uint32_t asked) const { return asked == flavor || !targetsRead || asked == 0; }
    SX11ClipboardAnswer AnswerTo(uint32_t asked) const {
      if (asked == flavor || !targetsRead) return answer;
      return {EClipboardRead::kRead, answer.flavors, {}};
    }
  };
  std::optional<SKept> kept;
  uint64_t keptEnd = 0;
  uint64_t serveTimer = 0;
  uint64_t dispatchTimer = 0;

  ~SClipboardConnection() {
    *alive = false;
    if (serveTimer) RemoveTimer(serveTimer);
    if (dispatchTimer) RemoveTimer(dispatchTimer);
    if (keptEnd) CancelDeferred(keptEnd);
    if (read && read->deadline) RemoveTimer(read->deadline);
    read.reset();
    // The questions still open end without an answer.
    for (auto& [ref, ask] : Asks()) {
      if (!ask.answer) ask.answer = SX11ClipboardAnswer{};
    }
    DeliverLater();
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
        TakeAnswer(ev.xselection);
      }
    }
  }

  // Events a round trip of ours read wait in the library's queue, where the
  // loop's watch of the connection does not see them.
  void DispatchQueued() {
    if (dispatchTimer || lost || XQLength(display) == 0) return;
    dispatchTimer = AddTimer(0, 0, [this, alive = alive](uint64_t) {
      if (!*alive) return;
      dispatchTimer = 0;
      Dispatch();
    });
  }

  void ServeLater() {
    if (serveTimer) return;
    serveTimer = AddTimer(0, 0, [this, alive = alive](uint64_t) {
      if (!*alive) return;
      serveTimer = 0;
      Serve();
    });
  }

  // Answers the questions the last read answers, and starts a read for the
  // first that it does not; the rest wait for that one.
  void Serve() {
    const Window of = XGetSelectionOwner(display, clipboard);
    const bool known = kept && kept->owner == of;
    for (auto& [ref, ask] : Asks()) {
      if (ask.answer) continue;
      if (of == None || of == window || lost) {
        ask.answer = SX11ClipboardAnswer{EClipboardRead::kMissing, {}, {}};
      } else if (known && kept->Answers(ask.flavor)) {
        ask.answer = kept->AnswerTo(ask.flavor);
      } else if (!read) {
        StartRead(of, ask.flavor, known ? &*kept : nullptr);
      }
    }
    DispatchQueued();
    DeliverAnswered();  // last: a callback may end this connection
  }

  // A read of what the owner's targets, known from the last read, are not asked again.
  void StartRead(Window of, uint32_t flavor, const SKept* known) {
    read = std::make_unique<SRead>();
    read->owner = of;
    read->flavor = flavor;
    if (known && known->targetsRead) return ReadFlavorOf(known->offered);
    Request(targets->targets);
  }

  void Request(Atom target) {
    read->target = target;
    X11RequestSelection(display, window, clipboard, target, CurrentTime);
    read->deadline = AddTimer(kAnswerWaitMicros, 0, [this, alive = alive](uint64_t) {
      if (!*alive) return;
      read->deadline = 0;
      Finish(EClipboardRead::kNoAnswer);
    });
  }

  void TakeAnswer(const XSelectionEvent& answer) {
    if (!read || read->turns || answer.target != read->target) {
      // Late, after we stopped waiting: what it holds is not kept on our
      // window (a read going on asked afresh, and the property is its own).
      if (!read && answer.property != None) XDeleteProperty(display, window, answer.property);
      return;
    }
    RemoveTimer(read->deadline);
    read->deadline = 0;
    const bool data = read->target != targets->targets;
    read->turns = std::make_unique<CX11AnswerTurns>(
        display, *targets, answer,
        [this, data](SX11SelectionData* piece, size_t size, bool complete) {
          if (piece->format != (data ? 8 : 32)) return false;
          if (!data) {
            read->offeredAtoms.insert(read->offeredAtoms.end(), piece->atoms.begin(), piece->atoms.end());
            piece->atoms.clear();
            return true;
          }
          TakeFromTarget(*targets, read->target, size, complete, &piece->bytes, &read->data);
          return true;
        },
        [this, data](CX11AnswerReader::EStep step, CX11AnswerReader::EWhy why) {
          read->turns.reset();  // keeps no piece of the answer
          if (step != CX11AnswerReader::EStep::kDone) return Finish(ResultOf(why));
          if (data) {
            read->answer.data = std::make_shared<const std::vector<uint8_t>>(std::move(read->data));
            return Finish(EClipboardRead::kRead);
          }
          ReadFlavorOf(FlavorsOfTargets(display, *targets, read->offeredAtoms));
        },
        [this, alive = alive] {
          if (*alive) Dispatch();  // what came meanwhile is in the library's queue
        });
  }

  // The owner's targets are known: the flavour's is asked for.
  void ReadFlavorOf(std::vector<std::pair<Atom, uint32_t>> offered) {
    read->targetsRead = true;
    read->offered = std::move(offered);
    read->answer.flavors.clear();
    Atom wanted = None;
    for (const auto& [target, flavor] : read->offered) {
      read->answer.flavors.push_back(flavor);
      if (flavor == read->flavor && wanted == None) wanted = target;
    }
    if (read->flavor == 0) return Finish(EClipboardRead::kRead);
    if (wanted == None) return Finish(EClipboardRead::kMissing);
    Request(wanted);
  }

  void Finish(EClipboardRead result) {
    read->answer.result = result;
    if (result != EClipboardRead::kRead && result != EClipboardRead::kMissing) {
      fprintf(stderr, "pocketVERSAL clipboard: %s\n", ClipboardReadProblem(result));
    }
    kept = SKept{read->owner, read->flavor, read->targetsRead, std::move(read->offered), read->answer};
    if (!keptEnd) {
      keptEnd = DeferUntilNoHandlerRuns([this, alive = alive] {
        if (!*alive) return;
        keptEnd = 0;
        kept.reset();
      });
    }
    for (auto& [ref, ask] : Asks()) {
      if (!ask.answer && kept->Answers(ask.flavor)) ask.answer = kept->AnswerTo(ask.flavor);
    }
    if (read->deadline) RemoveTimer(read->deadline);
    read.reset();
    ServeLater();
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

}  // namespace

bool X11ClipboardOwn(ClipboardFlavorSource source, ClipboardFlavorList list) {
  SClipboardConnection* c = Connection();
  if (!c) return false;
  c->source = std::move(source);
  c->list = std::move(list);
  XSetSelectionOwner(c->display, c->clipboard, c->window, CurrentTime);
  c->owner = XGetSelectionOwner(c->display, c->clipboard) == c->window && !c->lost;
  c->DispatchQueued();
  return c->owner;
}

bool X11ClipboardHeldElsewhere() {
  SClipboardConnection* c = Connection();
  if (!c) return false;
  const Window owner = XGetSelectionOwner(c->display, c->clipboard);
  c->DispatchQueued();
  return !c->lost && owner != None && owner != c->window;
}

uint64_t X11ClipboardAsk(uint32_t flavor, X11ClipboardAnswerFn done) {
  SClipboardConnection* c = Connection();  // first: a connection that goes answers the questions open
  static uint64_t last = 0;
  const uint64_t ref = ++last;
  SAsk& ask = Asks()[ref];
  ask.flavor = flavor;
  ask.done = std::move(done);
  if (c) {
    c->ServeLater();
  } else {
    ask.answer = SX11ClipboardAnswer{EClipboardRead::kMissing, {}, {}};
    DeliverLater();
  }
  return ref;
}

void X11ClipboardCancel(uint64_t ask) { Asks().erase(ask); }

}  // namespace platform
