#include "gui/HfcSeqPlayer.h"

#include "foundation/HfcMacCompat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// The header chunk (14 bytes) and the first track chunk's header (8 bytes).
constexpr size_t kTrackDataOffset = 22;
constexpr int32_t kDefaultTempo = 500000;  // microseconds per quarter, 120 BPM
constexpr double kMicrosPerMinute = 60000000.0;
// A variable-length number has at most four bytes (28 bits).
constexpr int32_t kMaxVlqBytes = 4;
// Microseconds converted in one step; a longer span would overflow the
// scaled count. It is over four years, so clamping changes no real use.
constexpr int64_t kMaxMicrosPerCall = std::numeric_limits<int64_t>::max() / 131072;

int32_t ReadBig16(const unsigned char* p) { return (p[0] << 8) | p[1]; }

uint32_t ReadBig32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The time base and the track length of the 22 header bytes, checked against
// the bytes that follow them.
bool ReadHeader(const unsigned char* head, size_t available, int32_t* timeBase, int32_t* length) {
  uint32_t trackLength = ReadBig32(head + 18);
  if (trackLength > uint32_t{CHfcSeqPlayer::sm_iMaxSeqDataLen} || trackLength > available) return false;
  *timeBase = ReadBig16(head + 12);
  // A division of 0 would never let a tick pass.
  if (*timeBase == 0) return false;
  *length = static_cast<int32_t>(trackLength);
  return true;
}

// The playing tempo for bpm beats per minute, when it is a positive 32-bit count.
bool TempoFromBpm(float bpm, int32_t* tempo) {
  double micros = kMicrosPerMinute / bpm;
  if (!(micros >= 1.0 && micros <= std::numeric_limits<int32_t>::max())) return false;
  *tempo = static_cast<int32_t>(micros);
  return true;
}

bool IsTwoByteStatus(unsigned char status) { return status >= 0xC0 && status <= 0xDF; }

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

CHfcSeqPlayer::~CHfcSeqPlayer() { Unload(); }

bool CHfcSeqPlayer::LoadSmfFromFile(const char* path) {
  Unload();
  if (!path) return false;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
  if (!file) return false;
  unsigned char head[kTrackDataOffset];
  if (std::fread(head, 1, sizeof head, file.get()) != sizeof head) return false;
  // The track may claim no more than the file still holds, so a lying length
  // never makes us allocate for it.
  long here = std::ftell(file.get());
  if (here < 0 || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
  long end = std::ftell(file.get());
  if (end < here || std::fseek(file.get(), here, SEEK_SET) != 0) return false;
  int32_t timeBase = 0;
  int32_t length = 0;
  if (!ReadHeader(head, static_cast<size_t>(end - here), &timeBase, &length)) return false;
  std::unique_ptr<unsigned char[]> data(new unsigned char[length > 0 ? length : 1]);
  if (std::fread(data.get(), 1, static_cast<size_t>(length), file.get()) != static_cast<size_t>(length)) return false;
  mTimeBase = timeBase;
  mLength = length;
  mData = data.release();
  mOwnsData = true;
  SearchTitle();
  return true;
}

bool CHfcSeqPlayer::LoadSmfFromResource(const char* type, int32_t id) {
  Unload();
  if (!type || std::strlen(type) < 4) return false;
  uint32_t code = 0;
  std::memcpy(&code, type, sizeof code);
  // A resource handle does not tell the image's size, which every read of an
  // untrusted image needs, so a resource is looked up but never read (classic
  // resources are not found here in any case).
  HfcGetResource(code, static_cast<int16_t>(id));
  return false;
}

bool CHfcSeqPlayer::SetSmf(const unsigned char* image, size_t size) {
  Unload();
  if (!image || size < kTrackDataOffset) return false;
  int32_t timeBase = 0;
  int32_t length = 0;
  if (!ReadHeader(image, size - kTrackDataOffset, &timeBase, &length)) return false;
  mTimeBase = timeBase;
  mLength = length;
  mData = image + kTrackDataOffset;
  mOwnsData = false;
  SearchTitle();
  return true;
}

bool CHfcSeqPlayer::Unload() {
  if (!mData) return false;
  Stop();
  if (mOwnsData) delete[] mData;
  mData = nullptr;
  mOwnsData = false;
  mLength = 0;
  mPosition = 0;
  delete[] mTitle;
  mTitle = nullptr;
  return true;
}

bool CHfcSeqPlayer::Rewind() {
  mPosition = 0;
  mRunningStatus = 0;
  int32_t delta = 0;
  if (!GetVariableLengthNumber(mData, mLength, &mPosition, &delta)) return false;
  mTicksToNext = delta;
  mRemainder = 0;
  mTempo = kDefaultTempo;
  return true;
}

void CHfcSeqPlayer::Start() {
  if (!mData) return;
  // A track without a first event has nothing to play.
  if (!Rewind()) return;
  mPaused = false;
  mPlaying = true;
}

void CHfcSeqPlayer::Stop() {
  mPlaying = false;
  SoundOff();
}

void CHfcSeqPlayer::Pause(bool on) {
  // Notes held when the sequence halts would otherwise hang until it goes on.
  if (on && !mPaused && mPlaying) SoundOff();
  mPaused = on;
}

void CHfcSeqPlayer::SoundOff() {
  for (unsigned char channel = 0; channel < 16; ++channel) {
    const unsigned char message[3] = {static_cast<unsigned char>(0xB0 | channel), 0x78, 0x00};
    SendToListener(message, 3, 0);
  }
}

void CHfcSeqPlayer::AddTimeByTicks(int32_t ticks) {
  if (ticks > 0) AdvanceTicks(ticks);
}

void CHfcSeqPlayer::AddTimeByMilliseconds(int32_t ms) {
  if (ms > 0) AdvanceMicros(int64_t{ms} * 1000 * mTimeBase);
}

void CHfcSeqPlayer::AddTimeBySamples(int32_t samples) {
  if (samples <= 0) return;
  double micros = std::floor(static_cast<double>(samples) * 1000000.0 / mSampleRate);
  int64_t whole = micros >= static_cast<double>(kMaxMicrosPerCall) ? kMaxMicrosPerCall : static_cast<int64_t>(micros);
  AdvanceMicros(whole * mTimeBase);
}

// scaledMicros is microseconds times the time base; a tick passes for every
// tempo's worth, and what is left over carries to the next call.
void CHfcSeqPlayer::AdvanceMicros(int64_t scaledMicros) {
  if (!mPlaying || mPaused) return;
  int64_t x = scaledMicros + mRemainder;
  int64_t ticks = x / mTempo;
  mRemainder = x % mTempo;
  if (ticks > 0) AdvanceTicks(ticks);
}

void CHfcSeqPlayer::AdvanceTicks(int64_t ticks) {
  if (!mPlaying || mPaused) return;
  mTicksToNext -= ticks;
  while (mTicksToNext < 0) {
    if (!Decode()) {
      // A malformed or cut-off event ends the sequence where it stands.
      Stop();
      return;
    }
    if (mPosition >= mLength) {
      if (mLoop && Rewind()) return;
      Stop();
      return;
    }
    int32_t delta = 0;
    if (!GetVariableLengthNumber(mData, mLength, &mPosition, &delta)) {
      Stop();
      return;
    }
    mTicksToNext += delta;
  }
}

bool CHfcSeqPlayer::ReadByte(unsigned char* byte) {
  if (mPosition >= mLength) return false;
  *byte = mData[mPosition++];
  return true;
}

bool CHfcSeqPlayer::Decode() {
  unsigned char status = 0;
  if (!ReadByte(&status)) return false;
  if (status == 0xF0 || status == 0xF7) return DecodeSysEx();
  if (status == 0xFF) return DecodeMetaEvent();
  if (status & 0x80) return DecodeNormalEvent(status);
  return DecodeRunningStatus(status);
}

bool CHfcSeqPlayer::DecodeSysEx() {
  int32_t length = 0;
  if (!GetVariableLengthNumber(mData, mLength, &mPosition, &length)) return false;
  if (length > mLength - mPosition) return false;
  mPosition += length;
  return true;
}

bool CHfcSeqPlayer::DecodeMetaEvent() {
  unsigned char type = 0;
  int32_t length = 0;
  if (!ReadByte(&type) || !GetVariableLengthNumber(mData, mLength, &mPosition, &length)) return false;
  if (length > mLength - mPosition) return false;
  const unsigned char* body = mData + mPosition;
  mPosition += length;
  if (type == 0x51 && length >= 3) {
    int32_t tempo = (body[0] << 16) | (body[1] << 8) | body[2];
    // A tempo of zero would stop time and divide by zero; it is ignored.
    if (tempo > 0) {
      mSongTempo = static_cast<float>(kMicrosPerMinute / tempo);
      if (mTempoMode == kTempoModeSong) mTempo = tempo;
    }
  }
  return true;
}

bool CHfcSeqPlayer::DecodeNormalEvent(unsigned char status) {
  unsigned char message[3] = {status, 0, 0};
  int32_t length = IsTwoByteStatus(status) ? 2 : 3;
  for (int32_t i = 1; i < length; ++i) {
    if (!ReadByte(&message[i])) return false;
  }
  mRunningStatus = status;
  SendToListener(message, length, 0);
  return true;
}

bool CHfcSeqPlayer::DecodeRunningStatus(unsigned char first) {
  // A data byte with no status before it has no meaning.
  if (mRunningStatus == 0) return false;
  unsigned char message[3] = {mRunningStatus, first, 0};
  int32_t length = IsTwoByteStatus(mRunningStatus) ? 2 : 3;
  if (length == 3 && !ReadByte(&message[2])) return false;
  SendToListener(message, length, 0);
  return true;
}

void CHfcSeqPlayer::SendToListener(const unsigned char* message, int32_t length, int32_t time) {
  if (mListener) mListener->OnHfcSeqPlayerMidiOut(message, length, time);
}

bool CHfcSeqPlayer::SetTempoMode(int32_t mode) {
  if (mode != kTempoModeSong && mode != kTempoModeManual) return false;
  mTempoMode = mode;
  int32_t tempo = 0;
  if (TempoFromBpm(mode == kTempoModeManual ? mManualTempo : mSongTempo, &tempo)) mTempo = tempo;
  return true;
}

bool CHfcSeqPlayer::SetTempo(float bpm) {
  int32_t tempo = 0;
  if (!TempoFromBpm(bpm, &tempo)) return false;
  mManualTempo = bpm;
  if (mTempoMode == kTempoModeManual) mTempo = tempo;
  return true;
}

float CHfcSeqPlayer::GetTempo(int32_t mode) const {
  if (mode < 0) mode = mTempoMode;
  if (mode == kTempoModeManual) return mManualTempo;
  if (mode == kTempoModeSong) return mSongTempo;
  return 0.0f;
}

int32_t CHfcSeqPlayer::UpdateTempoBase(float bpm) {
  int32_t tempo = 0;
  if (TempoFromBpm(bpm, &tempo)) mTempo = tempo;
  return mTempo;
}

bool CHfcSeqPlayer::SetSampleRate(float rate) {
  if (!(rate >= 1.0f) || !std::isfinite(rate)) return false;
  mSampleRate = rate;
  return true;
}

void CHfcSeqPlayer::GetTitle(char* buffer, int32_t size) const {
  if (!buffer || size <= 0) return;
  const char* title = mTitle ? mTitle : "";
  std::strncpy(buffer, title, static_cast<size_t>(size) - 1);
  buffer[size - 1] = '\0';
}

bool CHfcSeqPlayer::GetVariableLengthNumber(const unsigned char* data, int32_t length, int32_t* position,
                                            int32_t* value) {
  int32_t number = 0;
  int32_t at = *position;
  for (int32_t count = 0; count < kMaxVlqBytes; ++count) {
    if (at < 0 || at >= length) return false;
    unsigned char byte = data[at++];
    number = (number << 7) | (byte & 0x7F);
    if (!(byte & 0x80)) {
      *position = at;
      *value = number;
      return true;
    }
  }
  return false;
}

void CHfcSeqPlayer::SearchTitle() {
  int32_t at = 0;
  for (;;) {
    int32_t delta = 0;
    int32_t length = 0;
    if (!GetVariableLengthNumber(mData, mLength, &at, &delta)) return;
    if (at + 1 >= mLength || mData[at] != 0xFF) return;
    unsigned char type = mData[at + 1];
    at += 2;
    if (!GetVariableLengthNumber(mData, mLength, &at, &length) || length > mLength - at) return;
    if (type == 0x03) {
      mTitle = new char[static_cast<size_t>(length) + 1];
      std::memcpy(mTitle, mData + at, static_cast<size_t>(length));
      mTitle[length] = '\0';
      return;
    }
    at += length;
  }
}
