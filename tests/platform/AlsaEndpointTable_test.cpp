#include "platform/AlsaEndpointTable.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr unsigned kIn = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned kOut = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr int kOwn = 128;

AlsaPortInfo PortAt(int client, int port, unsigned caps, const char* name = "port", const char* clientName = "client",
                    int card = -1) {
  AlsaPortInfo p;
  p.client = client;
  p.port = port;
  p.capability = caps;
  p.portName = name;
  p.clientName = clientName;
  p.card = card;
  p.kernel = card >= 0;
  return p;
}

std::string Prop(const CAlsaEndpointTable& t, MidiRef ref, MidiProperty p) {
  std::string s = "(unset)";
  EXPECT_EQ(kMidiOk, t.StringProperty(ref, p, &s));
  return s;
}

TEST(AlsaEndpointTable, ShowsOtherClientsPortsByTheirCapabilitiesInAddressOrder) {
  CAlsaEndpointTable t(kOwn);
  t.Update({PortAt(24, 1, kIn | kOut, "b"), PortAt(20, 0, kIn, "a"), PortAt(24, 0, kOut, "c"),
            PortAt(30, 0, SND_SEQ_PORT_CAP_READ, "read, no subscription"),
            PortAt(30, 1, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_READ, "write, wrong subscription"),
            PortAt(kOwn, 0, kIn | kOut, "ours"), PortAt(SND_SEQ_CLIENT_SYSTEM, 1, kIn, "Announce")},
           nullptr);
  ASSERT_EQ(2u, t.Count(true));
  ASSERT_EQ(2u, t.Count(false));
  EXPECT_EQ("a", Prop(t, t.At(true, 0), MidiProperty::Name));
  EXPECT_EQ("b", Prop(t, t.At(true, 1), MidiProperty::Name));
  EXPECT_EQ("c", Prop(t, t.At(false, 0), MidiProperty::Name));
  EXPECT_EQ("b", Prop(t, t.At(false, 1), MidiProperty::Name));
  EXPECT_EQ(0u, t.At(true, 2));
  EXPECT_EQ(0u, t.At(false, 2));
  // The port that is both has two endpoints.
  EXPECT_NE(t.At(true, 1), t.At(false, 1));
  EXPECT_TRUE(t.Find(t.At(true, 1))->source);
  EXPECT_FALSE(t.Find(t.At(false, 1))->source);
}

TEST(AlsaEndpointTable, TheClientIsTheDeviceAndItsCardTellsMakerAndModel) {
  CAlsaEndpointTable t(kOwn);
  int asked = 0;
  auto cards = [&](int card) {
    ++asked;
    EXPECT_EQ(2, card);
    return AlsaCardInfo{"pocketVERSAL", "pocketVERSAL", "TAVO INC. pocketVERSAL at usb-0000:00:14.0-2, full speed"};
  };
  t.Update({PortAt(24, 0, kIn | kOut, "pocketVERSAL MIDI 1", "pocketVERSAL", 2), PortAt(129, 0, kIn, "out", "Sequencer")},
           cards);
  EXPECT_EQ(1, asked);
  const MidiRef source = t.At(true, 0), destination = t.At(false, 0);
  MidiRef entity = 0, device = 0, other = 0;
  ASSERT_EQ(kMidiOk, t.EndpointEntity(source, &entity));
  ASSERT_EQ(kMidiOk, t.EndpointEntity(destination, &other));
  EXPECT_EQ(entity, other);
  ASSERT_EQ(kMidiOk, t.EntityDevice(entity, &device));
  EXPECT_NE(entity, device);
  for (MidiRef ref : {source, destination, entity, device}) {
    EXPECT_EQ("TAVO INC.", Prop(t, ref, MidiProperty::Manufacturer));
    EXPECT_EQ("pocketVERSAL", Prop(t, ref, MidiProperty::Model));
  }
  EXPECT_EQ("pocketVERSAL", Prop(t, device, MidiProperty::Name));
  EXPECT_EQ("pocketVERSAL", Prop(t, entity, MidiProperty::Name));
  EXPECT_EQ("pocketVERSAL MIDI 1", Prop(t, source, MidiProperty::Name));
  EXPECT_TRUE(t.IsKernelEndpoint(destination));
  // A program's client has no card: maker and model are empty.
  const MidiRef program = t.At(true, 1);
  EXPECT_EQ("", Prop(t, program, MidiProperty::Manufacturer));
  EXPECT_EQ("", Prop(t, program, MidiProperty::Model));
  EXPECT_FALSE(t.IsKernelEndpoint(program));
  // Listing again asks no card of a client already known.
  t.Update({PortAt(24, 0, kIn | kOut, "pocketVERSAL MIDI 1", "pocketVERSAL", 2)}, cards);
  EXPECT_EQ(1, asked);
}

TEST(AlsaEndpointTable, ReferencesStayWhileAPortLivesAndAreNeverGivenAgain) {
  CAlsaEndpointTable t(kOwn);
  t.Update({PortAt(20, 0, kIn | kOut, "a"), PortAt(21, 0, kOut, "b")}, nullptr);
  const MidiRef a = t.At(true, 0), aOut = t.At(false, 0), b = t.At(false, 1);
  MidiRef entity = 0;
  ASSERT_EQ(kMidiOk, t.EndpointEntity(a, &entity));

  // Renamed: the same endpoint.
  EXPECT_TRUE(t.Update({PortAt(20, 0, kIn | kOut, "a2", "renamed"), PortAt(21, 0, kOut, "b")}, nullptr).empty());
  EXPECT_EQ(a, t.At(true, 0));
  EXPECT_EQ("a2", Prop(t, a, MidiProperty::Name));
  EXPECT_EQ("renamed", Prop(t, entity, MidiProperty::Name));

  // Losing its subscription for writing ends only the destination.
  EXPECT_EQ(std::vector<MidiRef>{aOut}, t.Update({PortAt(20, 0, kIn, "a2"), PortAt(21, 0, kOut, "b")}, nullptr));
  EXPECT_EQ(a, t.At(true, 0));
  EXPECT_EQ(nullptr, t.Find(aOut));

  // Gone, and back at the same address: new.
  EXPECT_EQ(std::vector<MidiRef>{b}, t.Forget(21, 0));
  t.Update({PortAt(20, 0, kIn, "a2"), PortAt(21, 0, kOut, "b")}, nullptr);
  EXPECT_GT(t.At(false, 0), b);

  // A client that has gone takes its device along.
  const std::vector<MidiRef> gone = t.Forget(20, -1);
  EXPECT_EQ(std::vector<MidiRef>{a}, gone);
  std::string s;
  MidiRef device = 0;
  EXPECT_EQ(kMidiErrInvalidRef, t.StringProperty(a, MidiProperty::Name, &s));
  EXPECT_EQ(kMidiErrInvalidRef, t.EntityDevice(entity, &device));
  EXPECT_EQ(kMidiErrInvalidRef, t.EndpointEntity(a, &entity));
  t.Update({PortAt(20, 0, kIn, "a2"), PortAt(21, 0, kOut, "b")}, nullptr);
  MidiRef newEntity = 0;
  ASSERT_EQ(kMidiOk, t.EndpointEntity(t.At(true, 0), &newEntity));
  EXPECT_GT(newEntity, entity);

  // A client no longer listed is gone too.
  EXPECT_EQ(2u, t.Update({}, nullptr).size());
  EXPECT_EQ(0u, t.Count(true) + t.Count(false));
}

TEST(AlsaEndpointTable, RejectsWhatIsNoEndpoint) {
  CAlsaEndpointTable t(kOwn);
  t.Update({PortAt(20, 0, kIn)}, nullptr);
  std::string s;
  MidiRef ref = 0;
  EXPECT_EQ(kMidiErrBadArgument, t.StringProperty(0, MidiProperty::Name, &s));
  EXPECT_EQ(kMidiErrBadArgument, t.StringProperty(t.At(true, 0), MidiProperty::Name, nullptr));
  EXPECT_EQ(kMidiErrInvalidRef, t.StringProperty(9999, MidiProperty::Name, &s));
  EXPECT_EQ(kMidiErrInvalidRef, t.EndpointEntity(0, &ref));
  EXPECT_EQ(kMidiErrInvalidRef, t.EndpointEntity(t.At(true, 0), nullptr));
  MidiRef entity = 0;
  ASSERT_EQ(kMidiOk, t.EndpointEntity(t.At(true, 0), &entity));
  EXPECT_EQ(kMidiErrInvalidRef, t.EndpointEntity(entity, &ref));   // an entity is no endpoint
  EXPECT_EQ(kMidiErrInvalidRef, t.EntityDevice(t.At(true, 0), &ref));  // nor an endpoint an entity
}

TEST(AlsaEndpointTable, CardMakerAndModel) {
  struct Case {
    AlsaCardInfo card;
    const char* manufacturer;
    const char* model;
  };
  const Case cases[] = {
      {{"pocketVERSAL", "pocketVERSAL", "TAVO INC. pocketVERSAL at usb-0000:00:14.0-2, full speed"}, "TAVO INC.", "pocketVERSAL"},
      {{"Box", "Box", "Box at usb-0000:00:14.0-1, full speed"}, "", "Box"},
      {{"Box", "Box", "Maker Box"}, "Maker", "Box"},
      {{"Box", "Box", "Maker Boxes at usb-1"}, "", "Box"},  // the name must stand whole
      {{"Box", "Box", "Maker Box Box at usb-1"}, "Maker Box", "Box"},
      {{"Box", "Box", "Box 2 at pci-1"}, "", "Box"},
      {{"Box", "", "Maker Box at usb-1"}, "Maker", "Box"},  // no name: the id stands for it
      {{"", "", "Maker Box at usb-1"}, "", ""},
      {{"Box", "Box", ""}, "", "Box"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card.longName);
    const MakerAndModel m = CardMakerAndModel(c.card);
    EXPECT_EQ(c.manufacturer, m.manufacturer);
    EXPECT_EQ(c.model, m.model);
  }
}

}  // namespace
}  // namespace platform
