/*
 * Checks the table that turns a listing of ALSA sequencer ports into MIDI sources, destinations,
 * entities and devices. The table tests build it with our own client number, hand a complete
 * listing to Update, and read the outcome through At, Count, Find and the property calls. No
 * sequencer is opened: PortAt makes up the ports, and a null pointer or a lambda takes the place
 * of the card lookup. Update and Forget return the endpoints that ended, and references taken
 * before such a call are compared with what is found after it, so the order of calls within a test
 * matters.
 */
#include "platform/AlsaEndpointTable.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

// A source needs both bits, the right to read and the right to subscribe for reading. The first
// test lists a port with the read bit alone and expects it to be left out.
constexpr unsigned kIn = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned kOut = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr int kOwn = 128;

// The default card of -1 makes the port a program's. A card of 0 or more also marks it as the
// kernel's, so card 2 gives kernel = true and the table takes it for a driver's port.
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
  // The marker tells a call that succeeds without writing from one that writes an empty string,
  // which is the expected maker of a program's port.
  std::string s = "(unset)";
  EXPECT_EQ(kMidiOk, t.StringProperty(ref, p, &s));
  return s;
}

TEST(AlsaEndpointTable, ShowsOtherClientsPortsByTheirCapabilitiesInAddressOrder) {
  CAlsaEndpointTable t(kOwn);
  // Listed out of address order on purpose. Sorted, the sources are 20:0 "a" and 24:1 "b", the
  // destinations 24:0 "c" and 24:1 "b". The two ports of client 30 lack a matching pair of bits,
  // 128 is the table's own client, and the system client's port is left out although it is
  // readable.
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
  // An index past the end gives 0, which is no object's reference, rather than an error.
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
    // Fails if the table asks about the program's client as well, whose card is -1.
    EXPECT_EQ(2, card);
    return AlsaCardInfo{"pocketVERSAL", "pocketVERSAL", "TAVO INC. pocketVERSAL at usb-0000:00:14.0-2, full speed"};
  };
  t.Update({PortAt(24, 0, kIn | kOut, "pocketVERSAL MIDI 1", "pocketVERSAL", 2), PortAt(129, 0, kIn, "out", "Sequencer")},
           cards);
  // Client 24 yields a source and a destination from one port, yet its card is looked up once.
  EXPECT_EQ(1, asked);
  const MidiRef source = t.At(true, 0), destination = t.At(false, 0);
  MidiRef entity = 0, device = 0, other = 0;
  ASSERT_EQ(kMidiOk, t.EndpointEntity(source, &entity));
  ASSERT_EQ(kMidiOk, t.EndpointEntity(destination, &other));
  EXPECT_EQ(entity, other);
  ASSERT_EQ(kMidiOk, t.EntityDevice(entity, &device));
  EXPECT_NE(entity, device);
  // Maker and model are the card's and read the same at all three levels. The name differs: device
  // and entity give the client's name, an endpoint gives its port's.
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
  // Port 20:0 is a source and also the first destination; 21:0 takes writes only and is the second
  // destination.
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
  // Greater, not merely different: references go upwards, so one still held for the old port
  // cannot come to mean the new one.
  EXPECT_GT(t.At(false, 0), b);

  // A client that has gone takes its device along.
  const std::vector<MidiRef> gone = t.Forget(20, -1);
  // Port -1 stands for the whole client. The list names the endpoint alone, although the entity is
  // invalid from here on too.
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
  // The codes differ by call. For a property, reference 0 or a null result is a bad argument and
  // an unknown reference is invalid; EndpointEntity answers invalid for 0 and for a null result
  // alike.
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
  // The maker is what precedes the card's name where the long name, cut at " at ", ends in that
  // name as a whole word. "Maker Box Box at usb-1" gives "Maker Box"; "Box 2 at pci-1" does not
  // end in "Box" and gives none.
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

int32_t Id(const CAlsaEndpointTable& t, MidiRef ref) {
  int32_t id = 0;
  EXPECT_EQ(kMidiOk, t.IntegerProperty(ref, MidiIntProperty::UniqueId, &id));
  return id;
}

TEST(AlsaEndpointTable, UniqueIdsFollowTheNamesNotTheClientNumber) {
  CAlsaEndpointTable t(kOwn);
  t.Update({PortAt(20, 0, kIn | kOut, "Synth Port", "Synth"), PortAt(24, 0, kIn, "MIDI 1", "pocketVERSAL", 1),
            PortAt(24, 1, kIn, "MIDI 1", "pocketVERSAL", 1)},
           nullptr);
  // In address order the sources are 20:0, 24:0 and 24:1, hence the indexes 0, 1 and 2.
  const int32_t synthIn = Id(t, t.At(true, 0)), synthOut = Id(t, t.At(false, 0));
  const int32_t first = Id(t, t.At(true, 1)), second = Id(t, t.At(true, 2));
  for (int32_t id : {synthIn, synthOut, first, second}) EXPECT_GT(id, 0);
  // Both directions of a port, and ports that differ only in their number.
  EXPECT_NE(synthIn, synthOut);
  EXPECT_NE(first, second);

  // The program starts again under another number, and a second copy of it
  // runs beside: the first to come back reads its old ids, the copy others.
  t.Forget(20, -1);
  t.Update({PortAt(24, 0, kIn, "MIDI 1", "pocketVERSAL", 1), PortAt(24, 1, kIn, "MIDI 1", "pocketVERSAL", 1),
            PortAt(131, 0, kIn | kOut, "Synth Port", "Synth"), PortAt(132, 0, kIn | kOut, "Synth Port", "Synth")},
           nullptr);
  // The sources are now 24:0, 24:1, 131:0 and 132:0, so the returning program is at index 2 and
  // its copy at index 3.
  EXPECT_EQ(synthIn, Id(t, t.At(true, 2)));
  EXPECT_EQ(synthOut, Id(t, t.At(false, 0)));
  const int32_t copyIn = Id(t, t.At(true, 3));
  EXPECT_NE(0, copyIn);
  EXPECT_NE(synthIn, copyIn);
  EXPECT_NE(first, copyIn);
  EXPECT_NE(second, copyIn);

  // A rename keeps the id for the endpoint's life.
  t.Update({PortAt(24, 0, kIn, "MIDI One", "pocketVERSAL", 1), PortAt(24, 1, kIn, "MIDI 1", "pocketVERSAL", 1)},
           nullptr);
  EXPECT_EQ(first, Id(t, t.At(true, 0)));

  // Another table (our program started again) reads the same ids.
  CAlsaEndpointTable again(kOwn + 1);
  // This table knows nothing of the first one and even has another client number, so equal ids can
  // come only from the listing.
  again.Update({PortAt(24, 0, kIn, "MIDI 1", "pocketVERSAL", 1), PortAt(24, 1, kIn, "MIDI 1", "pocketVERSAL", 1)},
               nullptr);
  EXPECT_EQ(first, Id(again, again.At(true, 0)));
  EXPECT_EQ(second, Id(again, again.At(true, 1)));

  int32_t id = 0;
  MidiRef entity = 0;
  ASSERT_EQ(kMidiOk, t.EndpointEntity(t.At(true, 0), &entity));
  // An entity exists but has no unique id, which differs from a reference that names no object,
  // such as a number fresh from NewRef.
  EXPECT_EQ(kMidiErrNoProperty, t.IntegerProperty(entity, MidiIntProperty::UniqueId, &id));
  EXPECT_EQ(kMidiErrInvalidRef, t.IntegerProperty(t.NewRef(), MidiIntProperty::UniqueId, &id));
  EXPECT_EQ(kMidiErrBadArgument, t.IntegerProperty(t.At(true, 0), MidiIntProperty::UniqueId, nullptr));
}

TEST(AlsaEndpointTable, CountsTheChangesClientsAreToldOf) {
  CAlsaEndpointTable t(kOwn);
  struct Case {
    const char* what;
    std::vector<AlsaPortInfo> ports;
    bool changed;
  };
  // The rows run in order on one table, and a row's flag is about the step from the row before it.
  // Moving a row changes what is expected of its neighbours.
  const std::vector<Case> cases = {
      {"a port appears", {PortAt(20, 0, kIn, "a", "Synth")}, true},
      {"the same again", {PortAt(20, 0, kIn, "a", "Synth")}, false},
      {"a client without endpoints", {PortAt(20, 0, kIn, "a", "Synth"), PortAt(30, 0, 0, "x", "Timer")}, false},
      {"the port is renamed", {PortAt(20, 0, kIn, "b", "Synth")}, true},
      {"its client is renamed", {PortAt(20, 0, kIn, "b", "Synth 2")}, true},
      {"it takes writes too", {PortAt(20, 0, kIn | kOut, "b", "Synth 2")}, true},
      {"it goes", {}, true},
      {"nothing there still", {}, false},
  };
  for (const Case& c : cases) {
    // The test compares for inequality, so the counter may rise by more than one for a single
    // listing.
    const uint64_t before = t.Changes();
    t.Update(c.ports, nullptr);
    EXPECT_EQ(c.changed, t.Changes() != before) << c.what;
  }
  t.Update({PortAt(20, 0, kIn, "a", "Synth")}, nullptr);
  const uint64_t before = t.Changes();
  t.Forget(20, 0);
  EXPECT_NE(before, t.Changes());
}

}  // namespace
}  // namespace platform
