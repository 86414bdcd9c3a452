/*
 * Checks the ALSA audio system against the machine the test runs on: with a sound card the listed
 * devices are examined, without one the list must be empty, and unknown ids are refused either
 * way.
 */
#include "platform/AlsaAudio.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;

bool HasSoundCard() {
  // -1 asks for the first card, and card comes back as -1 when there is none.
  int card = -1;
  return snd_card_next(&card) == 0 && card >= 0;
}

TEST(AlsaAudio, ListsEveryPlaybackDeviceWithOneOutputStreamOrNoneWithoutACard) {
  CAlsaAudioSystem alsa;
  std::vector<AudioObjectId> devices;
  ASSERT_EQ(alsa.Devices(&devices), kAudioOk);
  if (!HasSoundCard()) {
    EXPECT_TRUE(devices.empty());
    GTEST_SKIP() << "no sound card here: the list is empty";
  }
  for (AudioObjectId device : devices) {
    std::string name;
    EXPECT_EQ(alsa.DeviceName(device, &name), kAudioOk);
    EXPECT_FALSE(name.empty());
    std::vector<AudioObjectId> inputs, outputs;
    ASSERT_EQ(alsa.Streams(device, true, &inputs), kAudioOk);
    ASSERT_EQ(alsa.Streams(device, false, &outputs), kAudioOk);
    EXPECT_TRUE(inputs.empty());
    // Asserted, since outputs[0] is read below.
    ASSERT_EQ(outputs.size(), 1u);
    std::vector<SAudioFormat> formats;
    ASSERT_EQ(alsa.PhysicalFormats(outputs[0], &formats), kAudioOk);
    for (const SAudioFormat& f : formats) {
      EXPECT_EQ(f.formatId, kAudioFormatLinearPCM);
      EXPECT_EQ(f.framesPerPacket, 1u);
      EXPECT_GT(f.sampleRate, 0.0);
    }
    bool writable = false;
    EXPECT_EQ(alsa.ClockSourceWritable(device, &writable), kAudioErrUnknownProperty);
  }
}

TEST(AlsaAudio, UnknownObjectsAreRefused) {
  CAlsaAudioSystem alsa;
  std::string name;
  SAudioFormat format;
  EXPECT_EQ(alsa.DeviceName(0xFFFF, &name), kAudioErrBadObject);
  EXPECT_EQ(alsa.PhysicalFormat(0xFFFF, &format), kAudioErrBadObject);
  // The unknown id has to be what is reported, even with a null second argument.
  EXPECT_EQ(alsa.Start(0xFFFF, nullptr), kAudioErrBadObject);
}

}  // namespace
