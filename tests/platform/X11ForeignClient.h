#pragma once
// Another program on the test's display, on a thread and a connection of its
// own: it owns selections and answers their requests with the data it was
// given, asks for selections, and hears the XDND messages sent to its window.

#include "tests/platform/XvfbServer.h"
#include "tests/support/BoundedWait.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace xtest {

// A message of the drag and drop protocol from another program's window
// (from) to the window `to`, sent on the connection and waited for.
inline void SendXdnd(Display* d, Window to, const char* type, Window from, long l1, long l2, long l3, long l4) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = to;
  ev.xclient.message_type = XInternAtom(d, type, False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(from);
  ev.xclient.data.l[1] = l1;
  ev.xclient.data.l[2] = l2;
  ev.xclient.data.l[3] = l3;
  ev.xclient.data.l[4] = l4;
  XSendEvent(d, to, False, NoEventMask, &ev);
  XSync(d, False);
}

// Tells the requestor of a selection that its answer is in the property
// (None: refused).
inline void NotifySelection(Display* d, const XSelectionRequestEvent& r, Atom property) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.requestor = r.requestor;
  reply.selection = r.selection;
  reply.target = r.target;
  reply.time = r.time;
  reply.property = property;
  XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(d);
}

// Writes the bytes into the property the requestor named, in requests of
// 4 MB (a request holds less than 16 MB), after what is there if asked.
inline void PutAnswer(Display* d, const XSelectionRequestEvent& r, Atom type, int format, const std::string& bytes,
                      bool append = false) {
  constexpr size_t kAtOnce = size_t{4} << 20;
  const size_t unit = static_cast<size_t>(format / 8);
  size_t at = 0;
  do {
    const size_t n = std::min(kAtOnce, bytes.size() - at);
    XChangeProperty(d, r.requestor, r.property, type, format, append || at > 0 ? PropModeAppend : PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data() + at), static_cast<int>(n / unit));
    at += n;
  } while (at < bytes.size());
}

// A selection request's handler of the program: answers as it likes, or never.
using Answerer = std::function<void(Display*, const XSelectionRequestEvent&)>;

// Answers with the bytes under the target's own type.
inline Answerer AnswerBytes(const std::string& bytes) {
  return [bytes](Display* d, const XSelectionRequestEvent& r) {
    PutAnswer(d, r, r.target, 8, bytes);
    NotifySelection(d, r, r.property);
  };
}

// An answer that never ends: a piece, then the requestor is told it is in,
// then more pieces go on being appended until it is a piece beyond most.
inline Answerer AnswerGrowing(size_t pieceBytes, size_t most) {
  return [pieceBytes, most](Display* d, const XSelectionRequestEvent& r) {
    const std::string piece(pieceBytes, 'y');
    PutAnswer(d, r, r.target, 8, piece);
    NotifySelection(d, r, r.property);
    for (size_t sent = piece.size(); sent <= most + piece.size(); sent += piece.size()) {
      PutAnswer(d, r, r.target, 8, piece, true);
      XSync(d, False);
    }
  };
}

// UTF-8 text of at most the bytes: "abc", e acute, CR LF over and over, so
// that pieces of 256 KB cut it after each of its seven bytes (256 KB is 1
// more than a multiple of 7). As Mac Roman it is "abc\x8E\r" each time.
inline std::string TextCutByPieces(size_t bytes) {
  std::string text;
  text.reserve(bytes);
  while (text.size() + 7 <= bytes) text += "abc\xC3\xA9\r\n";
  return text;
}

class CForeignClient {
public:
  explicit CForeignClient(const char* displayName) {
    mDisplay = XOpenDisplay(displayName);
    if (!mDisplay) return;
    mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 300, 200, 100, 100, 0, 0, 0xFFFFFF);
    XSync(mDisplay, False);
    mThread = std::thread([this] { Run(); });
  }
  ~CForeignClient() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
    if (mDisplay) XCloseDisplay(mDisplay);
  }
  CForeignClient(const CForeignClient&) = delete;
  CForeignClient& operator=(const CForeignClient&) = delete;

  Window WindowId() const { return mWindow; }
  Display* Dpy() const { return mDisplay; }

  // Runs a call on the client's thread, with its connection, and waits for it.
  void Do(const std::function<void(Display*)>& call) {
    std::unique_lock<std::mutex> lock(mMutex);
    mCalls.push_back(call);
    const size_t target = ++mQueued;
    testsupport::AwaitCondition(mChanged, lock, [&] { return mDone >= target; }, "the other program to run a call");
  }

  // Owns the selection, answering each target (by name) with its bytes.
  void Own(const std::string& selection, std::map<std::string, std::string> data) {
    Do([&, data](Display* d) {
      const Atom s = XInternAtom(d, selection.c_str(), False);
      mOwned[s] = data;
      XSetSelectionOwner(d, s, mWindow, CurrentTime);
    });
  }
  // Atoms its answers to TARGETS offer after the targets it has data for.
  void OfferMore(std::vector<Atom> atoms) {
    std::lock_guard<std::mutex> guard(mMutex);
    mMoreTargets = std::move(atoms);
  }
  // Answers selection requests this much later: a busy program.
  void AnswerAfter(std::chrono::milliseconds delay) { mAnswerDelay = delay; }
  // Handles the selection requests of the targets named instead (a
  // misbehaving program), on its thread.
  void AnswerWith(std::map<std::string, Answerer> answerers) {
    std::lock_guard<std::mutex> guard(mMutex);
    mAnswerers = std::move(answerers);
  }
  bool LostSelection() {
    std::lock_guard<std::mutex> guard(mMutex);
    return mCleared;
  }

  // The client messages its window received, by type name: the l[] words.
  std::vector<std::vector<long>> Messages(const std::string& type) {
    std::lock_guard<std::mutex> guard(mMutex);
    return mMessages[type];
  }
  // The answers to its selection requests, by the property it named: the
  // type's name, a colon and the bytes (atoms' names a line each); the type
  // is empty for a refusal.
  std::map<std::string, std::string> Answers() {
    std::lock_guard<std::mutex> guard(mMutex);
    return mAnswers;
  }
  // Called on the client's thread for every client message, after recording.
  void OnMessage(std::function<void(Display*, const XClientMessageEvent&)> handler) {
    std::lock_guard<std::mutex> guard(mMutex);
    mOnMessage = std::move(handler);
  }

private:
  void Run() {
    while (!mStop) {
      std::vector<std::function<void(Display*)>> calls;
      {
        std::lock_guard<std::mutex> guard(mMutex);
        calls.swap(mCalls);
      }
      for (auto& call : calls) {
        call(mDisplay);
        XSync(mDisplay, False);
        std::lock_guard<std::mutex> guard(mMutex);
        ++mDone;
      }
      if (!calls.empty()) mChanged.notify_all();
      while (XPending(mDisplay) > 0) {
        XEvent ev;
        XNextEvent(mDisplay, &ev);
        Handle(ev);
      }
      pollfd p = {ConnectionNumber(mDisplay), POLLIN, 0};
      poll(&p, 1, 5);
    }
  }

  void Handle(XEvent& ev) {
    if (ev.type == SelectionRequest) {
      std::this_thread::sleep_for(mAnswerDelay.load());
      const XSelectionRequestEvent& r = ev.xselectionrequest;
      Atom answered = None;
      // The selections it owns change on its own thread alone: the lock is not
      // held while the answer, of megabytes maybe, goes out, so that the test
      // asking what it heard meanwhile is not held up.
      const auto& data = mOwned[r.selection];
      std::vector<Atom> more;
      {
        std::lock_guard<std::mutex> guard(mMutex);
        more = mMoreTargets;
      }
      char* name = XGetAtomName(mDisplay, r.target);
      const std::string target = name ? name : "";
      if (name) XFree(name);
      Answerer answerer;
      {
        std::lock_guard<std::mutex> guard(mMutex);
        const auto found = mAnswerers.find(target);
        if (found != mAnswerers.end()) answerer = found->second;
      }
      if (answerer) {
        answerer(mDisplay, r);
        XFlush(mDisplay);
        return;
      }
      if (target == "TARGETS") {
        std::vector<Atom> atoms;
        for (const auto& [t, bytes] : data) atoms.push_back(XInternAtom(mDisplay, t.c_str(), False));
        atoms.insert(atoms.end(), more.begin(), more.end());
        XChangeProperty(mDisplay, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
        answered = r.property;
      } else if (data.count(target)) {
        PutAnswer(mDisplay, r, r.target, 8, data.at(target));
        answered = r.property;
      }
      NotifySelection(mDisplay, r, answered);
    } else if (ev.type == SelectionClear) {
      std::lock_guard<std::mutex> guard(mMutex);
      mCleared = true;
    } else if (ev.type == SelectionNotify) {
      std::string answer, type;
      char* property = XGetAtomName(mDisplay, ev.xselection.property != None ? ev.xselection.property : ev.xselection.target);
      const std::string key = property ? property : "";
      if (property) XFree(property);
      if (ev.xselection.property != None) {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* bytes = nullptr;
        XGetWindowProperty(mDisplay, mWindow, ev.xselection.property, 0, 1 << 20, True, AnyPropertyType, &actual,
                           &format, &count, &after, &bytes);
        if (bytes && format == 8) answer.assign(reinterpret_cast<char*>(bytes), count);
        if (bytes && format == 32) {
          for (unsigned long i = 0; i < count; ++i) {
            char* n = XGetAtomName(mDisplay, reinterpret_cast<Atom*>(bytes)[i]);
            answer += std::string(n ? n : "?") + "\n";
            if (n) XFree(n);
          }
        }
        if (bytes) XFree(bytes);
        char* n = XGetAtomName(mDisplay, actual);
        type = n ? n : "";
        if (n) XFree(n);
      }
      std::lock_guard<std::mutex> guard(mMutex);
      mAnswers[key] = type + ":" + answer;
    } else if (ev.type == ClientMessage) {
      char* n = XGetAtomName(mDisplay, ev.xclient.message_type);
      const std::string type = n ? n : "";
      if (n) XFree(n);
      std::function<void(Display*, const XClientMessageEvent&)> handler;
      {
        std::lock_guard<std::mutex> guard(mMutex);
        mMessages[type].push_back(std::vector<long>(ev.xclient.data.l, ev.xclient.data.l + 5));
        handler = mOnMessage;
      }
      if (handler) handler(mDisplay, ev.xclient);
    }
  }

  Display* mDisplay = nullptr;
  Window mWindow = 0;
  std::thread mThread;
  std::atomic<bool> mStop{false};
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::vector<std::function<void(Display*)>> mCalls;
  size_t mQueued = 0, mDone = 0;
  std::map<Atom, std::map<std::string, std::string>> mOwned;  // the client's thread alone
  std::vector<Atom> mMoreTargets;
  std::map<std::string, Answerer> mAnswerers;
  std::atomic<std::chrono::milliseconds> mAnswerDelay{std::chrono::milliseconds(0)};
  bool mCleared = false;
  std::map<std::string, std::vector<std::vector<long>>> mMessages;
  std::function<void(Display*, const XClientMessageEvent&)> mOnMessage;
  std::map<std::string, std::string> mAnswers;
};

}  // namespace xtest
