/*
 * Carries both ends of XDND drags for one X window: drops that other programs make on it and drags
 * it sends out. Handle feeds in the display's events and says which ones belonged to a drag. On
 * the receiving side, enter records what is offered, the first position or drop starts reading the
 * data through the selection, and the messages held meanwhile are answered when reading ends. On
 * the sending side, BeginSend takes the grabs, pointer motion drives enter, position and leave
 * messages, and EndSend cleans up once SendDone is true or the caller gives up. Receiver callbacks
 * may destroy the object, so the shared alive flag is checked after them.
 */
#include "platform/X11Xdnd.h"

#include "platform/RunLoop.h"
#include "platform/UriListReader.h"
#include "platform/X11Keys.h"
#include "platform/X11Selection.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The highest protocol version spoken here. It is announced in XdndAware and caps what a target
// claims, so a target stating 7 is treated as 5 and one stating 4 stays at 4.
constexpr long kVersion = 5;
// A drag's data is waited for this long at most, all its targets together.
constexpr uint64_t kDataWaitMicros = 1'000'000;
// Of the flavours of ours a drag offers, no more than these are read.
constexpr size_t kMostFlavorsRead = 16;

}  // namespace

struct CX11Xdnd::SImpl {
  // The protocol's atoms, interned once.
  struct SAtoms {
    explicit SAtoms(Display* display) {
      // The order must match the indexes used below: a name inserted in the middle shifts each
      // atom after it.
      const char* names[] = {"XdndAware", "XdndProxy",     "XdndEnter",      "XdndPosition",   "XdndStatus",
                             "XdndLeave", "XdndDrop",      "XdndFinished",   "XdndSelection",  "XdndTypeList",
                             "XdndActionCopy", "XdndActionMove", "XdndActionLink"};
      Atom atoms[std::size(names)] = {};
      // One round trip interns the whole set; False makes the server create the names it does not
      // know yet.
      XInternAtoms(display, const_cast<char**>(names), static_cast<int>(std::size(names)), False, atoms);
      aware = atoms[0], proxy = atoms[1], enter = atoms[2], position = atoms[3], status = atoms[4];
      leave = atoms[5], drop = atoms[6], finished = atoms[7], selection = atoms[8], typeList = atoms[9];
      copy = atoms[10], move = atoms[11], link = atoms[12];
    }
    Atom aware, proxy, enter, position, status, leave, drop, finished, selection, typeList, copy, move, link;
  };

  SImpl(Display* d, Window w, std::function<void()> requested)
      : display(d), window(w), afterRequests(std::move(requested)), atoms(d), targets(d) {}

  Display* display;
  Window window;
  // Run after work that a timer or an answer's later pieces did outside Handle, and only while the
  // object is still alive.
  std::function<void()> afterRequests;
  SAtoms atoms;
  SX11Targets targets;
  IHostDragReceiver* receiver = nullptr;
  // Cleared when the window goes: a receiver may close it, and a timer of
  // ours may still be queued.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  // Receiving: the drag over the window, its source and what it offers.
  Window source = 0;
  std::vector<Atom> offered;
  // The drag's data is asked of the source at the first position, one
  // target after the other, without waiting: the position and the drop that
  // come before all is in are answered once it is (or the time is up). An
  // answer is read a piece at each turn of the loop, a URI list parsed as
  // its pieces come.
  enum class EFetch { kNotStarted, kReading, kDone };
  EFetch fetch = EFetch::kNotStarted;
  // The front entry is the one being asked for or read; it is erased when its answer ends.
  std::vector<std::pair<Atom, uint32_t>> toRead;  // flavour 0: the URI list
  // Taken from the source's own message and used for each request of the drag.
  Time fetchTime = CurrentTime;
  uint64_t fetchTimer = 0;
  std::unique_ptr<CX11AnswerTurns> answer;  // the answer being read
  std::vector<uint8_t> flavorData;
  CUriListReader uriList;
  // Holds one position only; a newer one replaces it.
  std::optional<XClientMessageEvent> pendingPosition;
  bool dropPending = false;
  bool tracking = false;  // the receiver has heard the drag enter
  SHostDrag incoming;
  // Reset just before a drop is handed over, then set by the receiver through SetDropAction; Drop
  // reads it to report the outcome.
  int32_t dropAction = kHostDropNone;

  // Sending.
  bool sending = false;
  bool done = false;
  SHostDrag outgoing;
  std::vector<Atom> outgoingTypes;
  Window target = 0;       // the window under the pointer that takes drops
  Window targetProxy = 0;  // where its messages go
  long targetVersion = 0;
  // Set from a position's sending until its status arrives, so that no more than one position is
  // unanswered at a time.
  bool waitingStatus = false;
  bool positionPending = false;
  int pendingX = 0, pendingY = 0;
  Time pendingTime = CurrentTime;
  bool accepted = false;
  // Kept from the last status because targets below version 5 do not name the action when they
  // finish.
  Atom acceptedAction = 0;
  bool dropSent = false;
  bool releasePending = false;
  Time releaseTime = CurrentTime;
  int32_t result = kHostDropNone;

  int32_t HostAction(Atom action) const {
    if (action == atoms.move) return kHostDropMove;
    if (action == atoms.link) return kHostDropAlias;
    return action == atoms.copy ? kHostDropCopy : kHostDropNone;
  }

  // Several bits may be set, and the first match wins: copy before move before alias. Copy and
  // move together give the copy atom.
  Atom XAction(int32_t action) const {
    if (action & kHostDropCopy) return atoms.copy;
    if (action & kHostDropMove) return atoms.move;
    if (action & kHostDropAlias) return atoms.link;
    return None;
  }

  // The event is delivered to one window while naming another: a proxy receives messages whose
  // window field is still the real target. The first data slot is always our window, by which the
  // other side tells who is speaking.
  void Send(Window to, Window about, Atom type, long l1, long l2, long l3, long l4) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.display = display;
    ev.xclient.window = about;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(window);
    ev.xclient.data.l[1] = l1;
    ev.xclient.data.l[2] = l2;
    ev.xclient.data.l[3] = l3;
    ev.xclient.data.l[4] = l4;
    XSendEvent(display, to, False, NoEventMask, &ev);
    // Flushed at once, because the other program's reply is what moves the drag on.
    XFlush(display);
  }

  // ---- Receiving ----

  uint32_t Modifiers() {
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned state = 0;
    XQueryPointer(display, window, &root, &child, &rx, &ry, &wx, &wy, &state);
    return X11HostModifiers(state);
  }

  bool Offers(Atom type) const { return std::find(offered.begin(), offered.end(), type) != offered.end(); }

  // Builds the list of targets to read and asks for the first. With nothing to read the state
  // becomes kDone at once, so the caller goes straight on to answer the source.
  void StartFetch(Time time) {
    fetch = EFetch::kReading;
    incoming.items.clear();
    toRead.clear();
    if (sending && source == window) {  // a drag of our own, dropped back on us
      // No selection request is needed here: the items are at hand and are copied, since the
      // sending side still owns its own.
      incoming.items = outgoing.items;
    } else {
      if (Offers(targets.uriList)) toRead.emplace_back(targets.uriList, 0);
      auto flavors = FlavorsOfTargets(display, targets, offered);
      // The cap applies to flavours alone; with a URI list on offer as well, up to 17 targets are
      // read.
      if (flavors.size() > kMostFlavorsRead) flavors.resize(kMostFlavorsRead);
      toRead.insert(toRead.end(), flavors.begin(), flavors.end());
    }
    if (toRead.empty()) {
      fetch = EFetch::kDone;
      return;
    }
    fetchTime = time;
    fetchTimer = AddTimer(kDataWaitMicros, 0, [this, alive = alive](uint64_t) {
      if (!*alive) return;
      // Cleared first, so that StopFetch does not try to remove the timer that is now running.
      fetchTimer = 0;
      EndFetch();  // with what came in time
      if (*alive) afterRequests();
    });
    X11RequestSelection(display, window, atoms.selection, toRead.front().first, fetchTime);
  }

  void OnSelectionNotify(const XSelectionEvent& e) {
    // Drops answers nobody waits for: those arriving after the time ran out, during another
    // answer, or for a target other than the front one.
    if (fetch != EFetch::kReading || answer || toRead.empty() || e.target != toRead.front().first) return;
    flavorData.clear();
    uriList = {};
    answer = std::make_unique<CX11AnswerTurns>(
        display, targets, e, [this](SX11SelectionData* read, size_t size, bool complete) { return TakePiece(read, size, complete); },
        [this](CX11AnswerReader::EStep step, CX11AnswerReader::EWhy) { EndAnswer(step); },
        [this, alive = alive] {
          if (*alive) afterRequests();
        });
  }

  // A piece of the answer: the list's bytes go as they are parsed, never the
  // whole list at once; a flavour's are turned into its form as they come.
  bool TakePiece(SX11SelectionData* read, size_t size, bool complete) {
    // Only byte data is taken; a piece in 16 or 32 bit units is passed over without ending the
    // read.
    if (read->format != 8) return true;
    const Atom target = toRead.front().first;
    if (target != targets.uriList) {
      TakeFromTarget(targets, target, size, complete, &read->bytes, &flavorData);
      return true;
    }
    const bool fed = uriList.Feed(reinterpret_cast<const char*>(read->bytes.data()), read->bytes.size());
    read->bytes.clear();
    return fed;
  }

  // The answer is in (or refused): the next target is asked for.
  void EndAnswer(CX11AnswerReader::EStep step) {
    answer.reset();
    if (step == CX11AnswerReader::EStep::kDone) {
      if (toRead.front().first == targets.uriList) {
        for (std::string& path : uriList.Finish()) {
          SHostDragFlavor file;
          file.isFile = true;
          file.filePath = std::move(path);
          incoming.items.push_back({std::move(file)});
        }
      } else {
        SHostDragFlavor flavor;
        flavor.type = toRead.front().second;
        flavor.data = std::move(flavorData);
        incoming.items.push_back({std::move(flavor)});
      }
    }
    flavorData.clear();
    uriList = {};
    toRead.erase(toRead.begin());
    if (toRead.empty()) return EndFetch();
    X11RequestSelection(display, window, atoms.selection, toRead.front().first, fetchTime);
  }

  // Stops reading the drag's data.
  void StopFetch() {
    if (fetchTimer) RemoveTimer(fetchTimer);
    fetchTimer = 0;
    answer.reset();
    flavorData.clear();
    uriList = {};
    toRead.clear();
  }

  // The data is in, or the time is up: the position and drop held meanwhile
  // are answered.
  void EndFetch() {
    StopFetch();
    // Must be set before the held messages are replayed, as the data now counts as read even if
    // only part of it came.
    fetch = EFetch::kDone;
    const std::shared_ptr<bool> stillAlive = alive;
    // The position goes before the drop, so that the receiver hears the drag enter before it is
    // told of the leave and the drop. It is copied out and cleared before Track calls the
    // receiver.
    if (pendingPosition) {
      const XClientMessageEvent e = *pendingPosition;
      pendingPosition.reset();
      Track(e);
      if (!*stillAlive) return;
    }
    if (dropPending) {
      dropPending = false;
      Drop();
    }
  }

  void CancelFetch() {
    StopFetch();
    pendingPosition.reset();
    dropPending = false;
    fetch = EFetch::kNotStarted;
  }

  void OnEnter(const XClientMessageEvent& e) {
    // A source still set means the previous drag never sent its leave, so it is closed here before
    // its state is overwritten.
    if (source) {
      const std::shared_ptr<bool> stillAlive = alive;
      Leave();
      if (!*stillAlive) return;
    }
    source = static_cast<Window>(e.data.l[0]);
    offered.clear();
    if (e.data.l[1] & 1) {  // more than three types: the list is on the source
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* list = nullptr;
      if (XGetWindowProperty(display, source, atoms.typeList, 0, 4096, False, XA_ATOM, &type, &format, &count, &after,
                             &list) == Success && format == 32) {
        // Xlib returns 32 bit properties as an array of unsigned long, even where long has 64
        // bits. The read length of 4096 is in 32 bit units, so at most 4096 types are taken.
        const auto* items = reinterpret_cast<const unsigned long*>(list);
        offered.assign(items, items + count);
      }
      if (list) XFree(list);
    } else {
      for (int i = 2; i <= 4; ++i) {
        // Zero marks an unused slot when the source offers fewer than three types.
        if (e.data.l[i]) offered.push_back(static_cast<Atom>(e.data.l[i]));
      }
    }
  }

  void OnPosition(const XClientMessageEvent& e) {
    if (!source || static_cast<Window>(e.data.l[0]) != source) return;
    if (fetch == EFetch::kNotStarted) StartFetch(static_cast<Time>(e.data.l[3]));
    if (fetch == EFetch::kReading) {
      pendingPosition = e;  // the source waits for our status before it sends the next
      return;
    }
    Track(e);
  }

  // Tells the receiver where the drag is and answers the source with a status. It runs only when
  // the fetch is done, so the items are complete for this drag.
  void Track(const XClientMessageEvent& e) {
    const bool first = !tracking;
    tracking = true;
    // Both coordinates share one word, x in the upper 16 bits: 19661000 is 300 * 65536 + 200,
    // giving x 300 and y 200. The cast to int16_t brings back negative values.
    incoming.x = static_cast<int16_t>((e.data.l[2] >> 16) & 0xFFFF);
    incoming.y = static_cast<int16_t>(e.data.l[2] & 0xFFFF);
    incoming.modifiers = Modifiers();
    // A drag of which nothing could be read is refused, even when there is a receiver; items that
    // came before the time ran out are enough to accept.
    const bool accept = receiver && !incoming.items.empty();
    if (receiver) {
      const std::shared_ptr<bool> stillAlive = alive;
      receiver->OnHostDragTracking(first ? EHostDragMessage::kEnterWindow : EHostDragMessage::kInWindow, incoming);
      if (!*stillAlive) return;
    }
    const Atom proposed = static_cast<Atom>(e.data.l[4]);
    // The source's proposal is echoed if it is copy, move or link; any other action is answered
    // with copy.
    const Atom action = HostAction(proposed) != kHostDropNone ? proposed : atoms.copy;
    // Positions are wanted all over the window: the controls under the pointer change.
    Send(source, source, atoms.status, accept ? 3 : 2, 0, 0, accept ? static_cast<long>(action) : 0);
  }

  // The drag leaves the window: the drag as it was, for a drop (its items
  // are moved, never copied).
  SHostDrag Leave() {
    CancelFetch();
    const bool heard = tracking;
    // All members are reset before the receiver is called, so it finds no drag in progress, and
    // the returned local outlives the object if the callback destroys it.
    SHostDrag left = std::move(incoming);
    source = 0;
    offered.clear();
    tracking = false;
    incoming = {};
    if (receiver && heard) receiver->OnHostDragTracking(EHostDragMessage::kLeaveWindow, left);
    return left;
  }

  void OnDrop(const XClientMessageEvent& e) {
    if (!source || static_cast<Window>(e.data.l[0]) != source) return;
    // A drop can arrive without any position before it. Its data is fetched now, and since
    // tracking was never set the receiver gets the drop with no enter or leave.
    if (fetch == EFetch::kNotStarted) StartFetch(static_cast<Time>(e.data.l[2]));
    if (fetch == EFetch::kReading) {
      dropPending = true;
      return;
    }
    Drop();
  }

  // Receiving side: the receiver hears the leave first, then the drop, and the source is always
  // told the result while the object lives.
  void Drop() {
    // Saved because Leave clears source, and the finished message still has to reach it.
    const Window from = source;
    dropAction = kHostDropNone;
    const std::shared_ptr<bool> stillAlive = alive;
    SHostDrag drop = Leave();
    if (!*stillAlive) return;
    drop.modifiers = Modifiers();
    if (receiver && !drop.items.empty()) receiver->OnHostDragReceive(drop);
    if (!*stillAlive) return;
    const Atom action = XAction(dropAction);
    // With no action set by the receiver, the drop is reported as failed with no action.
    Send(from, from, atoms.finished, action != None ? 1 : 0, static_cast<long>(action), 0, 0);
  }

  // ---- Sending ----

  // The deepest window under the point that takes drops, and where its
  // messages go; 0 for none.
  Window FindTarget(int x, int y, Window* proxy, long* version) {
    const Window root = DefaultRootWindow(display);
    Window w = root, found = 0;
    for (;;) {
      int cx = 0, cy = 0;
      Window child = 0;
      if (!XTranslateCoordinates(display, root, w, x, y, &cx, &cy, &child) || !child) break;
      w = child;
      Window via = w;
      long v = 0;
      if (Aware(w, &via, &v)) found = w, *proxy = via, *version = v;
    }
    return found;
  }

  bool Aware(Window w, Window* via, long* version) {
    Window proxy = 0;
    if (ReadWindowProperty(w, atoms.proxy, XA_WINDOW, reinterpret_cast<long*>(&proxy)) && proxy) {
      Window again = 0;  // a proxy names itself, or it is left over from a program that went away
      if (!ReadWindowProperty(proxy, atoms.proxy, XA_WINDOW, reinterpret_cast<long*>(&again)) || again != proxy) {
        proxy = 0;
      }
    }
    long v = 0;
    // The version is read from the proxy when there is one. Versions below 3 are not spoken, so
    // such a window counts as taking no drops.
    if (!ReadWindowProperty(proxy ? proxy : w, atoms.aware, XA_ATOM, &v) || v < 3) return false;
    *via = proxy ? proxy : w;
    *version = std::min(v, kVersion);
    return true;
  }

  // Accepts a value only if type and format match and one element came back; otherwise the
  // caller's variable keeps what it held.
  bool ReadWindowProperty(Window w, Atom property, Atom type, long* value) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool ok = XGetWindowProperty(display, w, property, 0, 1, False, type, &actual, &format, &count, &after,
                                       &data) == Success &&
                    actual == type && format == 32 && count == 1;
    if (ok) *value = *reinterpret_cast<const long*>(data);
    if (data) XFree(data);
    return ok;
  }

  // The pointers lead into outgoing and hold only until BeginSend or EndSend replaces it.
  std::vector<const SHostDragFlavor*> OutgoingOf(uint32_t type, bool files) const {
    std::vector<const SHostDragFlavor*> out;
    for (const auto& item : outgoing.items) {
      for (const SHostDragFlavor& f : item) {
        if (files ? f.isFile : (!f.isFile && f.type == type)) out.push_back(&f);
      }
    }
    return out;
  }

  // Fills in the data for one requested target; false means we have nothing for it. All file paths
  // go out as one URI list, but of several items with the same flavour only the first one's data
  // is sent.
  bool Provide(Atom target, SX11SelectionData* out) {
    if (target == targets.targets) {
      out->type = XA_ATOM;
      out->format = 32;
      out->atoms = outgoingTypes;
      out->atoms.push_back(targets.targets);
      return true;
    }
    if (target == targets.uriList) {
      std::vector<std::string> paths;
      for (const SHostDragFlavor* f : OutgoingOf(0, true)) paths.push_back(f->filePath);
      if (paths.empty()) return false;
      const std::string list = UriListFromPaths(paths);
      out->type = target;
      out->bytes.assign(list.begin(), list.end());
      return true;
    }
    const uint32_t flavorType = FlavorOfTarget(display, targets, target);
    // A target is served only if this drag offered it, even when its name maps to a flavour.
    if (!flavorType || std::find(outgoingTypes.begin(), outgoingTypes.end(), target) == outgoingTypes.end()) return false;
    const auto flavors = OutgoingOf(flavorType, false);
    if (flavors.empty()) return false;
    out->type = target;
    out->bytes = ToTarget(targets, target, flavors.front()->data);
    return true;
  }

  void Answer(const XSelectionRequestEvent& r) {
    X11AnswerSelection(display, r, [this](Atom target, SX11SelectionData* out) {
      // Once EndSend has run, requests get no data.
      return sending && Provide(target, out);
    });
  }

  // While a status is outstanding only the newest point is kept: motions to x 10, 20 and 30 during
  // the wait lead to a single further position, at 30.
  void SendPosition(int x, int y, Time time) {
    if (waitingStatus) {
      positionPending = true;
      pendingX = x, pendingY = y, pendingTime = time;
      return;
    }
    positionPending = false;
    waitingStatus = true;
    // Packs root coordinates, x in the upper half; y is masked so that a negative one does not
    // spill into x. 300 and 200 become 19661000.
    Send(targetProxy, target, atoms.position, 0, (static_cast<long>(x) << 16) | (y & 0xFFFF),
         static_cast<long>(time), static_cast<long>(atoms.copy));
  }

  void LeaveTarget() {
    if (target) Send(targetProxy, target, atoms.leave, 0, 0, 0, 0);
    target = targetProxy = 0;
    // Clearing the wait lets the next target's first position go out at once; a late status from
    // the old target is then ignored by OnStatus.
    waitingStatus = positionPending = accepted = false;
    acceptedAction = 0;
  }

  void OnMotion(int x, int y, Time time) {
    Window proxy = 0;
    long version = 0;
    const Window under = FindTarget(x, y, &proxy, &version);
    // The enter message must precede the first position to a new target, and the old target must
    // hear the leave before that.
    if (under != target) {
      LeaveTarget();
      if (under) {
        target = under, targetProxy = proxy, targetVersion = version;
        long types[3] = {0, 0, 0};
        for (size_t i = 0; i < std::min<size_t>(3, outgoingTypes.size()); ++i) types[i] = static_cast<long>(outgoingTypes[i]);
        // The version sits in the top byte and bit 0 says that more types are in XdndTypeList.
        // Version 5 with four types gives 5 * 16777216 + 1 = 83886081.
        Send(targetProxy, target, atoms.enter, (targetVersion << 24) | (outgoingTypes.size() > 3 ? 1 : 0), types[0],
             types[1], types[2]);
      }
    }
    if (target) SendPosition(x, y, time);
  }

  // Sending side: without an accepting target the drag ends here with no action. Otherwise it
  // stays open until the target's finished message or until the caller gives up.
  void Drop(Time time) {
    if (!target || !accepted) {
      LeaveTarget();
      Finish(kHostDropNone);
      return;
    }
    dropSent = true;
    Send(targetProxy, target, atoms.drop, 0, static_cast<long>(time), 0, 0);
  }

  void OnRelease(Time time) {
    if (waitingStatus) {  // the answer to the last position decides
      releasePending = true;
      releaseTime = time;
      return;
    }
    Drop(time);
  }

  void OnStatus(const XClientMessageEvent& e) {
    // The target is compared because a window left a moment ago may still answer.
    if (!sending || static_cast<Window>(e.data.l[0]) != target) return;
    waitingStatus = false;
    accepted = e.data.l[1] & 1;
    acceptedAction = accepted ? static_cast<Atom>(e.data.l[4]) : 0;
    // A held release takes precedence: the drop is decided by this status, and a position still
    // queued is not sent.
    if (releasePending) {
      releasePending = false;
      Drop(releaseTime);
    } else if (positionPending) {
      SendPosition(pendingX, pendingY, pendingTime);
    }
  }

  void OnFinished(const XClientMessageEvent& e) {
    if (!sending || !dropSent || static_cast<Window>(e.data.l[0]) != target) return;
    // Only version 5 carries the success flag and the action taken; for older targets the drop
    // counts as successful with the action last accepted.
    const bool success = targetVersion < 5 || (e.data.l[1] & 1);
    const Atom action = targetVersion < 5 ? acceptedAction : static_cast<Atom>(e.data.l[2]);
    target = targetProxy = 0;
    Finish(success ? HostAction(action) : kHostDropNone);
  }

  void Finish(int32_t actions) {
    result = actions;
    done = true;
  }
};

CX11Xdnd::CX11Xdnd(Display* display, Window window, std::function<void()> afterRequests)
    : m(std::make_unique<SImpl>(display, window, std::move(afterRequests))) {}

CX11Xdnd::~CX11Xdnd() {
  *m->alive = false;
  // A fetch may be under way; its timer and reader both call back into the implementation that is
  // about to go.
  if (m->fetchTimer) RemoveTimer(m->fetchTimer);
  m->answer.reset();
}

void CX11Xdnd::SetReceiver(IHostDragReceiver* receiver) {
  // Done while the old receiver is still set, so that it hears the drag leave.
  if (m->source && !receiver) m->Leave();
  m->receiver = receiver;
  if (receiver) {
    const long version = kVersion;
    // Sources look for this property to find windows that take drops, so setting or deleting it
    // turns dropping on or off. Xlib expects 32 bit values as long, which is why the version is
    // one.
    XChangeProperty(m->display, m->window, m->atoms.aware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
  } else {
    XDeleteProperty(m->display, m->window, m->atoms.aware);
  }
  XFlush(m->display);
}

void CX11Xdnd::SetDropAction(int32_t action) { m->dropAction = action; }

// Returns true when the event belonged to a drag, so the caller need not treat it as ordinary
// input. After a receiving handler no member is touched, because the receiver may have destroyed
// the object.
bool CX11Xdnd::Handle(const XEvent& ev) {
  switch (ev.type) {
    case ClientMessage: {
      const XClientMessageEvent& e = ev.xclient;
      if (e.window != m->window || e.format != 32) return false;
      if (e.message_type == m->atoms.enter) m->OnEnter(e);
      else if (e.message_type == m->atoms.position) m->OnPosition(e);
      else if (e.message_type == m->atoms.leave) { if (m->source == static_cast<Window>(e.data.l[0])) m->Leave(); }
      else if (e.message_type == m->atoms.drop) m->OnDrop(e);
      else if (e.message_type == m->atoms.status) m->OnStatus(e);
      else if (e.message_type == m->atoms.finished) m->OnFinished(e);
      else return false;
      return true;
    }
    case SelectionRequest:
      if (ev.xselectionrequest.selection != m->atoms.selection) return false;
      m->Answer(ev.xselectionrequest);
      return true;
    case SelectionNotify:
      if (ev.xselection.requestor != m->window || ev.xselection.selection != m->atoms.selection) return false;
      m->OnSelectionNotify(ev.xselection);
      return true;
    case MotionNotify:
      if (!m->sending || m->done) return false;
      // After the release the target is settled, so motion is swallowed without effect.
      if (!m->dropSent && !m->releasePending) m->OnMotion(ev.xmotion.x_root, ev.xmotion.y_root, ev.xmotion.time);
      return true;
    case ButtonPress:
      return m->sending && !m->done;
    case ButtonRelease:
      if (!m->sending || m->done) return false;
      // Buttons above 3 include the wheel's notches, which must not drop the drag; they are
      // swallowed all the same.
      if (ev.xbutton.button <= 3 && !m->dropSent && !m->releasePending) m->OnRelease(ev.xbutton.time);
      return true;
    case KeyPress:
    case KeyRelease: {
      if (!m->sending || m->done) return false;
      // Index 0 is the unshifted symbol, so Escape cancels whatever modifiers are held. Once the
      // drop is sent it no longer does, as the target may already be acting on it.
      if (ev.type == KeyPress && XLookupKeysym(const_cast<XKeyEvent*>(&ev.xkey), 0) == XK_Escape && !m->dropSent) {
        m->LeaveTarget();
        m->Finish(kHostDropNone);
      }
      return true;
    }
    default:
      return false;
  }
}

// Starts a drag, or returns false if one is running, nothing can be offered or the pointer cannot
// be grabbed. A false return leaves sending unset, so EndSend need not follow.
bool CX11Xdnd::BeginSend(const SHostDrag& drag) {
  if (m->sending || drag.items.empty()) return false;
  m->outgoing = drag;
  m->outgoingTypes.clear();
  // Files come first, which puts the URI list among the three types carried in the enter message
  // itself.
  if (!m->OutgoingOf(0, true).empty()) m->outgoingTypes.push_back(m->targets.uriList);
  std::vector<uint32_t> flavors;
  for (const auto& item : drag.items) {
    for (const SHostDragFlavor& f : item) {
      // A flavour found in several items is offered once.
      if (!f.isFile && std::find(flavors.begin(), flavors.end(), f.type) == flavors.end()) flavors.push_back(f.type);
    }
  }
  for (const Atom a : TargetsOfFlavors(m->display, m->targets, flavors)) m->outgoingTypes.push_back(a);
  if (m->outgoingTypes.empty()) return false;
  const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  if (XGrabPointer(m->display, m->window, False, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) !=
      GrabSuccess) {
    return false;
  }
  XGrabKeyboard(m->display, m->window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  // The type list and the selection ownership must be in place before the first enter message,
  // since the target may read both as soon as it hears of the drag.
  XChangeProperty(m->display, m->window, m->atoms.typeList, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(m->outgoingTypes.data()),
                  static_cast<int>(m->outgoingTypes.size()));
  XSetSelectionOwner(m->display, m->atoms.selection, m->window, CurrentTime);
  m->sending = true;
  m->done = false;
  m->dropSent = m->releasePending = false;
  m->result = kHostDropNone;
  Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned state = 0;
  XQueryPointer(m->display, m->window, &root, &child, &rx, &ry, &wx, &wy, &state);
  // Treats the present pointer position as a first motion, so a window already under it is entered
  // without waiting for the pointer to move.
  m->OnMotion(rx, ry, CurrentTime);
  return true;
}

bool CX11Xdnd::SendDone() const { return m->done; }

bool CX11Xdnd::WaitingForAnswer() const { return m->sending && m->dropSent && !m->done; }

void CX11Xdnd::GiveUpWaiting() {
  if (!m->sending || m->done) return;
  // After a drop the target gets no leave; the drag just ends for us with no action.
  if (!m->dropSent) m->LeaveTarget();
  m->Finish(kHostDropNone);
}

// Ends the drag in whatever state it is, cancelling it if it is not done, and releases both grabs.
// Without a drag under way it does nothing and returns no action.
int32_t CX11Xdnd::EndSend() {
  if (!m->sending) return kHostDropNone;
  if (!m->done) GiveUpWaiting();
  m->sending = false;
  m->outgoing = {};
  m->target = m->targetProxy = 0;
  XUngrabPointer(m->display, CurrentTime);
  XUngrabKeyboard(m->display, CurrentTime);
  XFlush(m->display);
  return m->result;
}

}  // namespace platform
