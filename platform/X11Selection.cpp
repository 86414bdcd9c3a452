#include "platform/X11Selection.h"

#include "platform/Graphics2D.h"
#include "platform/RunLoop.h"
#include "platform/Utf8Char.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

constexpr char kFlavorTargetPrefix[] = "application/x-pocketversal-flavor-";
// What is read of an answer, in 32-bit units: the first 1,024 targets an
// owner offers (whatever it offers beyond them: asking the server for their
// names costs time), and data up to 16 MB (larger data is refused, never cut).
constexpr long kMaxTargets = 1024;
constexpr long kMaxDataLongs = 4L << 20;

}  // namespace

SX11Targets::SX11Targets(Display* display) {
  const char* names[] = {"TARGETS", "UTF8_STRING", "text/plain;charset=utf-8", "text/plain",
                         "STRING",  "text/uri-list", "INCR",                   "POCKETVERSAL_TRANSFER"};
  Atom atoms[std::size(names)] = {};
  XInternAtoms(display, const_cast<char**>(names), static_cast<int>(std::size(names)), False, atoms);
  targets = atoms[0], utf8 = atoms[1], textUtf8 = atoms[2], textPlain = atoms[3];
  string = atoms[4], uriList = atoms[5], incr = atoms[6], transfer = atoms[7];
}

void X11RequestSelection(Display* display, Window requestor, Atom selection, Atom target, Time time) {
  const SX11Targets names(display);
  XDeleteProperty(display, requestor, names.transfer);
  XConvertSelection(display, selection, target, names.transfer, requestor, time);
  XFlush(display);
}

CX11AnswerReader::CX11AnswerReader(Display* display, const SX11Targets& names, const XSelectionEvent& answer)
    : mDisplay(display),
      mWindow(answer.requestor),
      mProperty(answer.property),
      mIncr(names.incr),
      mMostLongs(answer.target == names.targets ? kMaxTargets : kMaxDataLongs),
      mStep(answer.property != None ? EStep::kMore : EStep::kRefused),
      mWhy(answer.property != None ? EWhy::kNone : EWhy::kNotGiven) {}

void CX11AnswerReader::Abandon() {
  if (mStep == EStep::kMore) Refuse(EWhy::kMalformed);
}

CX11AnswerReader::EStep CX11AnswerReader::ReadPiece(SX11SelectionData* out) {
  if (mStep != EStep::kMore) return mStep;
  const bool first = mOffset == 0;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const long length = std::min(kPieceLongs, mMostLongs - mOffset);
  if (XGetWindowProperty(mDisplay, mWindow, mProperty, mOffset, length, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) != Success) {
    return Refuse(EWhy::kNotGiven);
  }
  // An owner that changes the property while it is read gives nothing.
  const bool same = first ? type != None && type != mIncr && (format == 8 || format == 32)
                          : type == out->type && format == out->format;
  // A list of atoms may be cut; bytes cut would be wrong data.
  const bool whole = format == 32 || static_cast<unsigned long>(mOffset) * 4 + count + after <=
                                         static_cast<unsigned long>(mMostLongs) * 4;
  if (!same || !whole) {
    if (data) XFree(data);
    if (first && type == mIncr) return Refuse(EWhy::kIncrements);
    if (first && type == None) return Refuse(EWhy::kNotGiven);
    return Refuse(same ? EWhy::kTooLarge : EWhy::kMalformed);
  }
  out->type = type;
  out->format = format;
  if (first && format == 8) mSize = count + after;
  if (format == 8) {
    out->bytes.insert(out->bytes.end(), data, data + count);
    mOffset += static_cast<long>(count / 4);
  } else {
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);  // 32-bit items come as longs
    out->atoms.insert(out->atoms.end(), atoms, atoms + count);
    mOffset += static_cast<long>(count);
  }
  if (data) XFree(data);
  if (after == 0 || mOffset >= mMostLongs) {
    XDeleteProperty(mDisplay, mWindow, mProperty);
    mStep = EStep::kDone;
  }
  return mStep;
}

CX11AnswerReader::EStep CX11AnswerReader::Refuse(EWhy why) {
  if (mProperty != None) XDeleteProperty(mDisplay, mWindow, mProperty);  // what was not read stays otherwise
  mStep = EStep::kRefused;
  mWhy = why;
  return mStep;
}

CX11AnswerTurns::CX11AnswerTurns(Display* display, const SX11Targets& names, const XSelectionEvent& answer,
                                 PieceFn onPiece, EndFn onEnd, std::function<void()> afterTurn)
    : mReader(display, names, answer),
      mOnPiece(std::move(onPiece)),
      mOnEnd(std::move(onEnd)),
      mAfterTurn(std::move(afterTurn)) {
  // The first piece too waits for a turn of its own: the caller's handler
  // ends first, and onEnd never runs inside the constructor.
  NextTurn();
}

void CX11AnswerTurns::NextTurn() {
  mTimer = AddTimer(0, 0, [this, alive = mAlive](uint64_t) {
    if (!*alive) return;
    mTimer = 0;
    const std::function<void()> after = mAfterTurn;  // this may be gone after the turn
    Turn();
    if (after) after();
  });
}

CX11AnswerTurns::~CX11AnswerTurns() {
  *mAlive = false;
  if (mTimer) RemoveTimer(mTimer);
  mReader.Abandon();
}

void CX11AnswerTurns::Turn() {
  CX11AnswerReader::EStep step = mReader.ReadPiece(&mRead);
  if (step != CX11AnswerReader::EStep::kRefused &&
      !mOnPiece(&mRead, mReader.Size(), step == CX11AnswerReader::EStep::kDone)) {
    mReader.Abandon();
    step = CX11AnswerReader::EStep::kRefused;
  }
  if (step != CX11AnswerReader::EStep::kMore) {
    const EndFn onEnd = std::move(mOnEnd);  // may destroy this
    return onEnd(step, mReader.Why());
  }
  NextTurn();
}

void X11AnswerSelection(Display* display, const XSelectionRequestEvent& request,
                        const std::function<bool(Atom target, SX11SelectionData* out)>& provide) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  // Clients from before the conventions name no property: the target is used.
  const Atom property = request.property != None ? request.property : request.target;
  SX11SelectionData data;
  if (provide(request.target, &data)) {
    if (data.format == 32) {
      XChangeProperty(display, request.requestor, property, data.type, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(data.atoms.data()), static_cast<int>(data.atoms.size()));
    } else {
      XChangeProperty(display, request.requestor, property, data.type, 8, PropModeReplace, data.bytes.data(),
                      static_cast<int>(data.bytes.size()));
    }
    reply.property = property;
  }
  XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(display);
}

std::string TextToUtf8(const std::vector<uint8_t>& macText) {
  std::string text = MacRomanToUtf8(reinterpret_cast<const char*>(macText.data()), macText.size());
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  return text;
}

std::vector<uint8_t> TextFromUtf8(const std::string& utf8) {
  std::vector<uint8_t> out;
  const std::string mac = Utf8ToMacRoman(utf8);
  out.reserve(mac.size());
  for (size_t i = 0; i < mac.size(); ++i) {
    if (mac[i] == '\r' && i + 1 < mac.size() && mac[i + 1] == '\n') continue;  // CR LF is one line end
    out.push_back(mac[i] == '\n' ? '\r' : static_cast<uint8_t>(mac[i]));
  }
  return out;
}

std::string UriListFromPaths(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& path : paths) {
    list += "file://";
    for (const char c : path) {
      const auto u = static_cast<unsigned char>(c);
      const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                         u == '/' || u == '-' || u == '_' || u == '.' || u == '~';
      if (plain) {
        list.push_back(c);
      } else {
        char hex[4];
        snprintf(hex, sizeof hex, "%%%02X", u);
        list += hex;
      }
    }
    list += "\r\n";
  }
  return list;
}

std::string FlavorTargetName(uint32_t flavor) {
  char hex[9];
  snprintf(hex, sizeof hex, "%08x", flavor);
  return kFlavorTargetPrefix + std::string(hex);
}

uint32_t FlavorOfTargetName(const std::string& name) {
  const size_t prefix = sizeof kFlavorTargetPrefix - 1;
  if (name.size() != prefix + 8 || name.compare(0, prefix, kFlavorTargetPrefix) != 0) return 0;
  uint32_t flavor = 0;
  const char* last = name.data() + name.size();
  const auto [end, error] = std::from_chars(name.data() + prefix, last, flavor, 16);
  return error == std::errc() && end == last ? flavor : 0;
}

namespace {

constexpr uint32_t kText = 0x54455854;  // 'TEXT'

bool IsText(const SX11Targets& names, Atom target) {
  return target == names.utf8 || target == names.textUtf8 || target == names.textPlain || target == names.string;
}

std::string Latin1ToUtf8(const uint8_t* latin, size_t size) {
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t u = latin[i];
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

// How many of the bytes read so far turn into text that no byte after them
// changes, read character by character as the conversion reads them: up to a
// character whose bytes the piece cut, and up to a CR whose LF may still
// come, however many NULs (which the text drops) stand between them.
size_t SettledText(const std::vector<uint8_t>& read, bool latin) {
  const auto* bytes = reinterpret_cast<const char*>(read.data());
  // What comes before an ASCII character other than NUL and CR is settled:
  // the character is one of its own and stays. Only the rest is read.
  size_t at = read.size();
  while (at > 0 && (read[at - 1] >= 0x80 || read[at - 1] == 0 || read[at - 1] == '\r')) --at;
  size_t lineEnd = read.size();  // a CR not yet followed by a character that stays
  while (at < read.size()) {
    SUtf8Char c;
    if (latin) {
      c.unicode = read[at];
      c.ok = true;
    } else {
      c = ReadUtf8Char(bytes + at, read.size() - at);
    }
    if (c.cut) break;
    if (!c.ok || c.unicode != 0) lineEnd = c.ok && c.unicode == '\r' ? at : read.size();
    at += c.length;
  }
  return std::min(at, lineEnd);
}

}  // namespace

std::vector<Atom> TargetsOfFlavors(Display* display, const SX11Targets& names, const std::vector<uint32_t>& flavors) {
  std::vector<Atom> targets;
  for (const uint32_t flavor : flavors) {
    if (flavor == kText) {
      targets.push_back(names.utf8);
      targets.push_back(names.textUtf8);
    } else {
      targets.push_back(XInternAtom(display, FlavorTargetName(flavor).c_str(), False));
    }
  }
  return targets;
}

uint32_t FlavorOfTarget(Display* display, const SX11Targets& names, Atom target) {
  if (IsText(names, target)) return kText;
  char* name = XGetAtomName(display, target);
  const uint32_t flavor = name ? FlavorOfTargetName(name) : 0;
  if (name) XFree(name);
  return flavor;
}

std::vector<std::pair<Atom, uint32_t>> FlavorsOfTargets(Display* display, const SX11Targets& names,
                                                        const std::vector<Atom>& offered) {
  std::vector<std::pair<Atom, uint32_t>> out;
  for (const Atom text : {names.utf8, names.textUtf8, names.textPlain, names.string}) {
    if (std::find(offered.begin(), offered.end(), text) != offered.end()) {
      out.emplace_back(text, kText);
      break;
    }
  }
  // The other targets' names, asked of the server together.
  std::vector<Atom> others;
  for (const Atom target : offered) {
    if (IsText(names, target) || target == names.targets || target == names.uriList) continue;
    if (others.size() == static_cast<size_t>(kMaxTargets)) break;
    others.push_back(target);
  }
  // In pieces: the library's time for one call grows with the square of its atoms.
  constexpr size_t kNamesAtOnce = 256;
  std::vector<char*> otherNames(others.size(), nullptr);
  for (size_t i = 0; i < others.size(); i += kNamesAtOnce) {
    const int n = static_cast<int>(std::min(kNamesAtOnce, others.size() - i));
    XGetAtomNames(display, others.data() + i, n, otherNames.data() + i);
  }
  for (size_t i = 0; i < others.size(); ++i) {
    const uint32_t flavor = otherNames[i] ? FlavorOfTargetName(otherNames[i]) : 0;
    if (flavor && flavor != kText) out.emplace_back(others[i], flavor);
    if (otherNames[i]) XFree(otherNames[i]);
  }
  return out;
}

std::vector<uint8_t> ToTarget(const SX11Targets& names, Atom target, const std::vector<uint8_t>& flavorData) {
  if (!IsText(names, target)) return flavorData;
  const std::string text = TextToUtf8(flavorData);
  return {text.begin(), text.end()};
}

void TakeFromTarget(const SX11Targets& names, Atom target, size_t size, bool complete, std::vector<uint8_t>* read,
                    std::vector<uint8_t>* flavorData) {
  // Text is never longer as a flavour: each character gives one byte at most.
  if (flavorData->capacity() < size) flavorData->reserve(size);
  if (!IsText(names, target)) {
    flavorData->insert(flavorData->end(), read->begin(), read->end());
    read->clear();
    return;
  }
  // STRING is Latin-1; plain text is ASCII, and UTF-8 in practice where it is not.
  const bool latin = target == names.string;
  const size_t whole = complete ? read->size() : SettledText(*read, latin);
  const std::vector<uint8_t> text =
      latin ? TextFromUtf8(Latin1ToUtf8(read->data(), whole))
            : TextFromUtf8(std::string(reinterpret_cast<const char*>(read->data()), whole));
  flavorData->insert(flavorData->end(), text.begin(), text.end());
  read->erase(read->begin(), read->begin() + static_cast<std::ptrdiff_t>(whole));
}

}  // namespace platform
