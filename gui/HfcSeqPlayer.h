#pragma once
// Plays the first track of a Standard MIDI File in step with an outside clock.
// The player has no thread and no timer: its owner advances it by ticks,
// milliseconds or audio samples, and every channel message that falls due is
// sent as raw bytes to the listener, in file order, inside the advancing call.
//
// Files are untrusted: every read of the track stays inside it, variable-length
// numbers have at most four bytes, a track may not claim more bytes than the
// file holds, and no tempo of zero is ever taken. A track that ends in the
// middle of an event, or holds a malformed one, ends playback as its end does.

#include <cstddef>
#include <cstdint>

class CHfcSeqPlayerListener {
public:
  virtual ~CHfcSeqPlayerListener() = default;
  // One complete MIDI message; the player passes a time of 0.
  virtual void OnHfcSeqPlayerMidiOut(const unsigned char* message, int32_t length, int32_t time) = 0;
};

class CHfcSeqPlayer {
public:
  // The largest track accepted, in bytes.
  static const int32_t sm_iMaxSeqDataLen = 268435456;
  // Tempo modes: follow the song's Set Tempo events, or the manual tempo.
  enum : int32_t { kTempoModeSong = 0, kTempoModeManual = 1 };

  CHfcSeqPlayer() = default;
  CHfcSeqPlayer(const CHfcSeqPlayer&) = delete;
  CHfcSeqPlayer& operator=(const CHfcSeqPlayer&) = delete;
  virtual ~CHfcSeqPlayer();

  // Loading; each load unloads first and leaves the player empty on failure.
  bool LoadSmfFromFile(const char* path);
  // A whole file image held as a classic resource of the four-character type.
  bool LoadSmfFromResource(const char* type, int32_t id);
  // Uses the image in place (size bytes); it must outlive the player's use.
  bool SetSmf(const unsigned char* image, size_t size);
  bool Unload();
  bool IsLoaded() const { return mData != nullptr; }

  void Start();
  // Ends playing and sends All Sound Off on the 16 channels.
  void Stop();
  // While paused the time calls do nothing; pausing silences the 16 channels.
  void Pause(bool on);
  bool IsPlaying() const { return mPlaying; }
  bool IsPaused() const { return mPaused; }
  void SetLoop(bool on) { mLoop = on; }
  bool GetLoop() const { return mLoop; }

  void AddTimeByTicks(int32_t ticks);
  void AddTimeByMilliseconds(int32_t ms);
  void AddTimeBySamples(int32_t samples);

  void SendToListener(const unsigned char* message, int32_t length, int32_t time);
  void SetListener(CHfcSeqPlayerListener* listener) { mListener = listener; }

  // Accepts 0 and 1 only; true when taken.
  bool SetTempoMode(int32_t mode);
  int32_t GetTempoMode() const { return mTempoMode; }
  // Beats per minute; refused (false, nothing changed) when the tempo it
  // makes would not be a positive 32-bit number of microseconds per quarter.
  bool SetTempo(float bpm);
  // The manual tempo for mode 1, the song tempo for mode 0, the current mode's
  // for a negative mode, 0 for any other.
  float GetTempo(int32_t mode) const;
  // Sets the playing tempo whatever the mode and answers it (microseconds per
  // quarter); a tempo that would not be positive leaves it as it was.
  int32_t UpdateTempoBase(float bpm);
  // Microseconds per quarter note now in force.
  int32_t GetTempoBase() const { return mTempo; }
  // Samples per second, at least 1; refused otherwise.
  bool SetSampleRate(float rate);
  int32_t GetTimeBase() const { return mTimeBase; }

  // The sequence's name (the first track-name event before any other kind of
  // event), cut to fit and always terminated; empty when it has none.
  void GetTitle(char* buffer, int32_t size) const;

  // Reads one variable-length number at *position, at most four bytes and
  // never past length; moves the position past it. False when malformed.
  static bool GetVariableLengthNumber(const unsigned char* data, int32_t length, int32_t* position,
                                      int32_t* value);

private:
  // Back to the first event; false when the track has none.
  bool Rewind();
  void AdvanceTicks(int64_t ticks);
  void AdvanceMicros(int64_t scaledMicros);
  // Decodes and sends the event at the position; false when malformed.
  bool Decode();
  bool DecodeMetaEvent();
  bool DecodeSysEx();
  bool DecodeNormalEvent(unsigned char status);
  bool DecodeRunningStatus(unsigned char first);
  bool ReadByte(unsigned char* byte);
  void SearchTitle();
  void SoundOff();

  bool mPlaying = false;
  bool mPaused = false;
  bool mLoop = false;
  float mSampleRate = 44100.0f;
  int32_t mTimeBase = 480;
  float mManualTempo = 120.0f;
  float mSongTempo = 120.0f;
  int32_t mTempoMode = kTempoModeSong;
  const unsigned char* mData = nullptr;
  int32_t mPosition = 0;
  int32_t mLength = 0;
  bool mOwnsData = false;
  unsigned char mRunningStatus = 0;
  int32_t mTempo = 500000;
  int64_t mTicksToNext = 0;
  int64_t mRemainder = 0;
  CHfcSeqPlayerListener* mListener = nullptr;
  char* mTitle = nullptr;
};
